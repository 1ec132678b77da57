#include "app/production/Tfrm_Modorder.h"

#include "app/core/kit/WindowClassRegistry.h"

namespace {

using K = grid::ColumnKind;
using D = bill::Decimals;

constexpr mouldorder::SaveRules kRules{true};

constexpr bill::Lookup kLookups[] = {
    mouldorder::traderLookup(u"客   户:", bill::kCustomerList, u"客户资料", u"2"),
};
constexpr bill::HeaderEdit kEdits[] = {{u"ORDEREMP", u"订货人", bill::HeaderEdit::Kind::Text}};
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, D::None, grid::FooterType::Count},
    {u"BILLDATE", u"单据日期", 80},
    {u"DEPARTMENTID", u"部门", 80},
    {u"OPID", u"制单", 70},
    {u"CHECKORID", u"核准", 70},
    {u"TRADERID", u"客户", 120},
    {u"EMPID", u"业务员", 70},
    {u"REMARK", u"备注", 100},
};
constexpr bill::LineColumn kLines[] = {
    {u"F_WARECODE", u"料号", K::Text, D::None, true, false, 90},
    {u"F_WARENAME", u"品名", K::Text, D::None, true, false, 120},
    {u"QUANTITY", u"数量", K::Quantity, D::Quantity},
    {u"PRICE", u"价格", K::Price, D::Price},
    {u"IMAGE1", u"图片", K::Picture, D::None, false, false, 90},
    {u"AMOUNT", u"金额", K::Money, D::Amount, true, true},
    {u"POSTMODDATE", u"交模日期", K::Date, D::None, false, false, 110},
    {u"POSTBOARDDATE", u"交板日期", K::Date, D::None, false, false, 110},
    {u"MOULDQTY", u"模具料数", K::Quantity, D::Quantity},
    {u"REQUEST", u"客户要求", K::Text, D::None, false, false, 120},
    {u"TECHNICS", u"生产工艺", K::Text, D::None, false, false, 120},
    {u"WEIGHT", u"重量", K::Quantity, D::Quantity},
    {u"GRADER", u"质量级别", K::Text},
    {u"MACHINE", u"模具机台", K::Text},
    {u"PANDBREQUEST", u"板板要求", K::Text, D::None, false, false, 120},
    {u"RETURAMOUTQTY", u"退费数", K::Quantity, D::Quantity},
    {u"TRAIL", u"模具跟踪进度", K::Text, D::None, false, false, 150},
};
constexpr auto kFind = mouldorder::findFields<true>(
    u"客户", u"select name from bas_company where traderid>0 and closed=0 and isclient=1 ");

constexpr bill::Descriptor kModorder = mouldorder::descriptor(
    btModOrder, kLookups, kList, kLines, kEdits, bill::kInUseCustomer, kFind,
    u"单号;日期;客户;客户代码;地址;电话;部门;业务员;制单人;审核人;单据备注;单据订货人", &kRules);

} // namespace

TARVO_REGISTER_BILL(kModorder)

Tfrm_Modorder::Tfrm_Modorder(QWidget *owner, int billId) : MouldOrderWindow(owner, kModorder) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_Modorder)
