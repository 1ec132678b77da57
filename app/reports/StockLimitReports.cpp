/*
 * Two stock alarm reports share one condition list and one field layout, differing only in the
 * limit column and the comparison. Each reads the bas_onDepot rows whose quantity is above the
 * goods' TOPQTY or below its DOWNQTY, and "<> 0" leaves out goods with no limit set. The goods,
 * unit and warehouse tables are left joined for names, and the rows are ordered by warehouse key.
 * The records are registered at static initialisation and also returned by stockLimitReports.
 */
#include "app/reports/StockLimitReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/ReportConditions.h"

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using R::Number::Quantity;

// The warehouse by its whole name; goods, size (规格) and colour by what
// they contain; the codes as a range of texts.
constexpr Condition kConditions[] = {
    {.label = u"仓库:", .control = Control::TextBox, .name = u"cbDepot", .clause = {u" and s.name=?"}, .listSql = kDepots},
    {.label = u"货物：",
     .control = Control::TextBox,
     .name = u"cbWare",
     .clause = {u" and G.NAME like ? escape '\\'", nullptr, nullptr, Bind::Contains}},
    {.label = u"型号规格：",
     .control = Control::Edit,
     .name = u"cbspec",
     .clause = {u" and G.specs like ? escape '\\'", nullptr, nullptr, Bind::Contains}},
    {.label = u"颜色",
     .control = Control::Edit,
     .name = u"cbColor",
     .clause = {u" and g.color like ? escape '\\'", nullptr, nullptr, Bind::Contains}},
    {.label = u"货物料号：",
     .control = Control::Edit,
     .name = u"edtGoods1",
     .name2 = u"edtGoods2",
     .clause = {u" and  G.Code>=? and G.CODE<=?", u" and  G.Code>=?", u" and  G.CODE<=?"}},
};

// Eight fields in the order of the select list, each with its title. Only the limit column and its
// title vary, and the limit and the current quantity use the quantity format.
#define TARVO_LIMIT_FIELDS(limit, title)                                                                               \
    {u"STORENAME", u"仓库"}, {u"GOODSCODE", u"料号"}, {u"GOODSNAME", u"品名"}, {u"SPECS", u"规格"},                  \
        {u"COLOR", u"颜色"}, {u"UNITNAME", u"单位"}, {limit, title, Quantity}, { u"QUANTITY", u"当前库存", Quantity }

// Fields of the upper-limit report, showing TOPQTY as 最高库存.
constexpr Field kTopFields[] = {TARVO_LIMIT_FIELDS(u"TOPQTY", u"最高库存")};
// Fields of the lower-limit report, showing DOWNQTY as 最低库存.
constexpr Field kDownFields[] = {TARVO_LIMIT_FIELDS(u"DOWNQTY", u"最低库存")};
#undef TARVO_LIMIT_FIELDS

// Neither record sets a base, unlike the ledger reports. Each head ends inside its where clause,
// so the condition clauses extend the limit test.
constexpr ReportDescriptor kReports[] = {
    {.className = u"Tfrm_DepotTop",
     .caption = u"高于库存上限报警",
     .reportId = u"7033",
     .conditions = kConditions,
     .head = u"select s.name storename,g.code goodscode,g.name goodsname,g.specs, u.name unitname,g.color ,g.topqty,"
             u"a.quantity from bas_onDepot a   left join bas_depot s on a.storeid = s.storeid  left join bas_wareinf g "
             u"on a.goodsid = g.goodsid  left join bas_unit u on g.unitid = u.unitid  where 1=1 and ( (a.Quantity > "
             u"g.TopQty and g.TopQty <> 0) ) ",
     .tail = u" order By a.StoreID",
     .fields = kTopFields,
     .columnSettings = true},
    {.className = u"Tfrm_DepotDown",
     .caption = u"低于库存下限报警",
     .reportId = u"7034",
     .conditions = kConditions,
     .head = u"select s.name storename,g.code goodscode,g.name goodsname,g.specs, u.name unitname,g.color ,g.DownQty,"
             u"a.quantity from bas_onDepot a   left join bas_depot s on a.storeid = s.storeid  left join bas_wareinf g "
             u"on a.goodsid = g.goodsid  left join bas_unit u on g.unitid = u.unitid  where 1=1 and ( (a.Quantity < "
             u"g.DownQty and g.DownQty <> 0) ) ",
     .tail = u" order By a.StoreID",
     .fields = kDownFields,
     .columnSettings = true},
};

// Registration runs during static initialisation, and the bool only holds the call.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// The two registered records, upper limit first.
std::span<const ReportDescriptor> stockLimitReports() { return kReports; }
