#pragma once

#include "app/core/bases/BillDescriptor.h"

// The picker of the sales delivery ("选择销售订单"): the lines not completed
// of the customer's approved sales orders. A line added takes the order's
// price and the quantity typed in the three boxes (packages × per package
// + loose pieces), naming its order line.
namespace saleorderselect {

using bill::Decimals;

inline constexpr bill::ListColumn kColumns[] = {
    {u"BILLCODE", u"单号", 110},          {u"BILLDATE", u"日期", 80},
    {u"ITEMNO", u"项次", 40},             {u"CODE", u"料号", 90},
    {u"NAME", u"品名", 120},              {u"WEIGHTCODE", u"第二品名", 90},
    {u"SPECS", u"规格", 80},              {u"COLOR", u"颜色", 60},
    {u"UNITNAME", u"单位", 50},           {u"QUANTITY", u"数量", 80, Decimals::Quantity},
    {u"PRICE", u"单价", 80, Decimals::Price}, {u"GOODSAMT", u"金额", 90, Decimals::Amount},
    {u"REFERQTY", u"执行数量", 80, Decimals::Quantity}, {u"NEEDDATE", u"需用日期", 80},
};
inline constexpr bill::PickerFilter kFilters[] = {{u"料号：", u"CODE", true}, {u"单号：", u"BILLCODE"}};
inline constexpr bill::PickerBox kBoxes[] = {
    {u"件/包数：", u"SALD_PAKAGE"}, {u"单位含数：", u"SALPAKAGEQTY"}, {u"余数：", u"SALMODQTY"}};

} // namespace saleorderselect

inline constexpr bill::SourceLines Tfrm_SaleOrderselect{
    .sourceType = 12,
    .caption = u"选择销售订单",
    .select = u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, 12 as BILLTYPE, w.CODE, w.NAME, w.WEIGHTCODE, "
              u"w.SPECS, w.COLOR, u.NAME as UNITNAME, b.QUANTITY, b.PRICE, b.GOODSAMT, b.REFERQTY, b.NEEDDATE, "
              u"b.GOODSID, b.QUANTITY - coalesce(b.REFERQTY, 0) as LEFTQTY from SAL_ORDER a "
              u"join SAL_ORDERDETAIL b on b.BILLID = a.BILLID left join BAS_WAREINF w on w.GOODSID = b.GOODSID "
              u"left join BAS_UNIT u on u.UNITID = w.UNITID "
              u"where a.billstate=1 and (b.closed=0 or b.closed is null) and a.traderid=? order by a.BILLCODE, b.ITEMNO",
    .params = u"TRADERID",
    .columns = saleorderselect::kColumns,
    .copies = u"SALMODQTY=LEFTQTY;SALPRICE=PRICE",
    .missingParam = u"请选择客户！",
    .filters = saleorderselect::kFilters,
    .boxes = saleorderselect::kBoxes,
    .oneAtATime = true,
    .onlyOption = u"SalOnlyOrder",
    .viewText = u"查看销售订单",
    .viewClass = u"Tfrm_SaleOrder",
    .viewCaption = u"销售订单",
    .pickText = u"选择销售订单",
};
