/*
 * Declares the sales and purchase quotation detail reports as constant descriptors and registers
 * them with Tfrm_BaseQry during start-up. Each descriptor joins a quotation master table to its
 * line table, the goods, the partner and the unit. It appends the clauses of the conditions the
 * user fills in after the statement's where, and sorts by partner, goods and effect date. Both
 * reports share the columns and ordering, and differ only in tables, partner list, titles and the
 * quotation window they open; priceListReports hands out the same array.
 */
#include "app/reports/PriceListReports.h"

#include "app/core/bases/Tfrm_BaseQry.h"
#include "app/reports/ReportConditions.h"

// A quotation line is listed only with its goods, its partner and the goods'
// unit (inner joins); the conditions read the joined tables directly.

namespace {

using namespace report_conditions;
using R = ReportDescriptor;
using Field = R::Field;
using Column = R::Column;

// The bill-state list's clause choices; each adds a test on the master's BILLSTATE after the where
// clause, the first for 0 and the second for 1.
constexpr const char16_t *kQuotationStateClauses[] = {u" and a.BILLSTATE=0", u" and a.BILLSTATE=1"};

// The partner, goods name, size and colour by what they contain; the goods
// code too (a pattern, not a range).
#define TARVO_PRICE_CONDITIONS(partnerLabel, partnerList)                                                             \
    {.label = partnerLabel,                                                                                           \
     .control = Control::TextBox,                                                                                     \
     .name = u"cbTrader",                                                                                             \
     .clause = {u" and d.name like ? escape '\\'", nullptr, nullptr, Bind::Contains},                                 \
     .listSql = partnerList},                                                                                         \
        billDates(u"单据日期:"),                                                                                      \
        {.label = u"货物：",                                                                                          \
         .control = Control::TextBox,                                                                                 \
         .name = u"cbWare",                                                                                           \
         .clause = {u" and  c.NAME like ? escape '\\'", nullptr, nullptr, Bind::Contains}},                           \
        {.label = u"型号规格：",                                                                                      \
         .control = Control::Edit,                                                                                    \
         .name = u"cbspec",                                                                                           \
         .clause = {u" and c.SPECS like ? escape '\\'", nullptr, nullptr, Bind::Contains}},                           \
        {.label = u"颜色：",                                                                                          \
         .control = Control::Edit,                                                                                    \
         .name = u"cbColor",                                                                                          \
         .clause = {u" and c.COLOR like ? escape '\\'", nullptr, nullptr, Bind::Contains}},                           \
        {.label = u"货物料号：",                                                                                      \
         .control = Control::Edit,                                                                                    \
         .name = u"edtGoods1",                                                                                        \
         .clause = {u" and c.code like ? escape '\\'", nullptr, nullptr, Bind::Contains}},                            \
        billCodes(),                                                                                                  \
    {                                                                                                                 \
        .label = u"单据状态：", .control = Control::List, .name = u"cbBillState", .items = kStateItems,              \
        .choices = kQuotationStateClauses                                                                             \
    }

// Every clause here names the aliases of TARVO_PRICE_HEAD (d the partner, c the goods, a the
// master), so these arrays only fit statements built by that macro. The doubled backslash in each
// like clause reaches the database as a single one, the pattern's escape character.
constexpr Condition kSalesConditions[] = {TARVO_PRICE_CONDITIONS(u"客户:", kCustomers)};
// The same conditions as kSalesConditions with the supplier label and supplier list query.
constexpr Condition kPurchaseConditions[] = {TARVO_PRICE_CONDITIONS(u"厂商:", kSuppliers)};

// The sales and purchase fields differ only in the partner name title. TRADERID, GOODSID and
// BILLID carry no title and false, and PRICE is the one field given the price number format.
#define TARVO_PRICE_FIELDS(partner)                                                                                   \
    {u"TRADERID", nullptr, R::Number::None, false}, {u"CODE", u"客户编码", R::Number::None, false},                   \
        {u"COMPANYNAME", partner}, {u"BILLCODE", u"报价单号"}, {u"EFFECTDATE", u"生效日期"},                          \
        {u"CLOSED", u"终止否"}, {u"GOODSID", nullptr, R::Number::None, false}, {u"WARECODE", u"料号"},               \
        {u"WARENAME", u"品名"}, {u"SPECS", u"规格"}, {u"COLOR", u"颜色"}, {u"NAME", u"单位"},                        \
        {u"PERNUM", u"单位含数"}, {u"PRICE", u"单价", R::Number::Price},                                             \
    {                                                                                                                 \
        u"BILLID", nullptr, R::Number::None, false                                                                    \
    }

constexpr Field kSalesFields[] = {TARVO_PRICE_FIELDS(u"客户名称")};
constexpr Field kPurchaseFields[] = {TARVO_PRICE_FIELDS(u"厂商名称")};

// The partner's name shows beside the group rows as well.
constexpr Column kColumns[] = {{u"COMPANYNAME"}, {u"BILLCODE"}, {u"EFFECTDATE"}, {.field = u"CLOSED", .flag = true},
                               {u"WARECODE"},    {u"WARENAME"}, {u"SPECS"},      {u"COLOR"},
                               {u"NAME"},        {u"PERNUM"},   {u"PRICE"}};

// Master a joins its lines b by billid, then goods c, partner d and unit e, all inner joins, so a
// line whose goods, partner or unit row is missing drops out. The unit's name comes back as NAME.
// The trailing "where a.billid>0" gives the conditions' " and ..." clauses a where clause to
// attach to.
#define TARVO_PRICE_HEAD(master, lines)                                                                               \
    u"select d.traderid,d.code,d.name as companyName,a.billcode ,a.effectdate,a.closed ,b.goodsid ,c.code as "        \
    u"warecode,c.name as warename,c.specs ,c.color , c.pernum ,e.name ,b.price,b.billid   from " master              \
    u" a join   " lines u" b on a.billid=b.billid join bas_wareinf c on b.goodsid=c.goodsid  join bas_company d on "  \
    u"a.traderid=d.traderid join bas_unit e on c.unitid=e.unitid  where a.billid>0 "

// Builds one grouped descriptor in a write transaction whose rows group on COMPANYNAME under the
// given title, with the columns always kColumns. The tail sorts by a.traderid first, so each
// partner's lines come together, then by goods and effect date; two prices of one goods for one
// customer therefore show the earlier effect date first.
constexpr ReportDescriptor priceList(const char16_t *className, const char16_t *caption, const char16_t *id,
                                     std::span<const Condition> conditions, const char16_t *head,
                                     std::span<const Field> fields, const char16_t *partnerTitle,
                                     R::BillWindow bill)
{
    return {.className = className,
            .caption = caption,
            .reportId = id,
            .base = R::Base::Grouped,
            .transaction = R::Transaction::Write,
            .conditions = conditions,
            .head = head,
            .tail = u" order by a.traderid,b.goodsid,effectdate",
            .fields = fields,
            .columns = kColumns,
            .grouping = {u"COMPANYNAME", partnerTitle},
            .bill = bill,
            .designWidths = true};
}

// Report 7107 reads sal_rpice and its lines and opens Tfrm_SalePrice; report 7108 reads pur_rpice
// and its lines and opens Tfrm_PurPrice.
constexpr ReportDescriptor kReports[] = {
    priceList(u"Tfrm_repSalPriceDetail", u"销售报价明细表", u"7107", kSalesConditions,
              TARVO_PRICE_HEAD(u"sal_rpice", u"sal_rpicedetail"), kSalesFields, u"客户名称",
              {u"Tfrm_SalePrice", u"销售报价"}),
    priceList(u"Tfrm_repPurPriceDetail", u"采购报价明细表", u"7108", kPurchaseConditions,
              TARVO_PRICE_HEAD(u"pur_rpice", u"pur_rpicedetail"), kPurchaseFields, u"厂商名称",
              {u"Tfrm_PurPrice", u"采购报价"}),
};

#undef TARVO_PRICE_CONDITIONS
#undef TARVO_PRICE_FIELDS
#undef TARVO_PRICE_HEAD

// Registers both reports during this file's static initialisation; the bool exists only so the
// call runs, and nothing reads it.
[[maybe_unused]] const bool registered = Tfrm_BaseQry::registerReports(kReports);

} // namespace

// Returns a view of the same static array, valid for the whole run.
std::span<const ReportDescriptor> priceListReports() { return kReports; }
