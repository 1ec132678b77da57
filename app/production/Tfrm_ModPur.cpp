#include "app/production/Tfrm_ModPur.h"

#include "app/core/kit/WindowClassRegistry.h"

namespace {

using K = grid::ColumnKind;
using D = bill::Decimals;

constexpr mouldorder::SaveRules kRules{false};

// The finder offers suppliers ("0"), as the box lists them.
constexpr bill::Lookup kLookups[] = {
    mouldorder::traderLookup(u"厂   商:", bill::kVendorList, u"厂商资料", u"0"),
};
constexpr bill::HeaderEdit kEdits[] = {{u"ORDEREMP", u"下单人", bill::HeaderEdit::Kind::Text}};
constexpr bill::ListColumn kList[] = {
    {u"billcode", u"单号", 110, D::None, grid::FooterType::Count},
    {u"BILLDATE", u"单据日期", 80},
    {u"OPID", u"制单", 70},
    {u"CHECKORID", u"核准", 70},
    {u"TRADERID", u"厂商", 120},
    {u"DEPARTMENTID", u"部门", 80},
    {u"EMPID", u"业务员", 70},
    {u"REMARK", u"备注", 100},
};
constexpr bill::LineColumn kLines[] = {
    {u"F_WARECODE", u"料号", K::Text, D::None, true, false, 90},
    {u"F_WARENAME", u"名称", K::Text, D::None, true, false, 120},
    {u"PRICE", u"价格", K::Price, D::Price},
    {u"QUANTITY", u"数量", K::Quantity, D::Quantity},
    {u"AMOUNT", u"金额", K::Money, D::Amount, true, true},
    {u"POSTMODDATE", u"交模日期", K::Date, D::None, false, false, 110},
    {u"IMAGE1", u"模具图片", K::Picture, D::None, false, false, 90},
    {u"TRAIL", u"模具规格", K::Text, D::None, false, false, 150},
};
constexpr auto kFind = mouldorder::findFields<false>(
    u"厂商", u"select name from bas_company where traderid>0 and closed=0 and isVendor=1 ");

constexpr bill::Descriptor kModPur = mouldorder::descriptor(
    btModPur, kLookups, kList, kLines, kEdits, bill::kInUseVendor, kFind,
    u"单号;日期;厂商;厂商代码;地址;电话;仓库;部门;采购员;制单人;审核人;单据备注;单据订货人", &kRules);

} // namespace

TARVO_REGISTER_BILL(kModPur)

Tfrm_ModPur::Tfrm_ModPur(QWidget *owner, int billId) : MouldOrderWindow(owner, kModPur) { InitWindow(billId); }

TARVO_REGISTER_WINDOW(Tfrm_ModPur)
