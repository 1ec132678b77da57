#pragma once

#include "app/core/bases/BillDescriptor.h"

// The picker of the goods received ("选择单据"): the lines not completed of
// approved purchase plans or orders, of the supplier, or of all suppliers
// when the bill passes 0. A line added takes the weight, pieces per weight,
// loose pieces and price typed in the four boxes, naming its plan line.
namespace purorderselect {

using bill::Decimals;

inline constexpr bill::ListColumn kColumns[] = {
    {u"BILLCODE", u"单号", 110},          {u"BILLDATE", u"日期", 80},
    {u"ITEMNO", u"项次", 40},             {u"CODE", u"料号", 90},
    {u"NAME", u"品名", 120},              {u"COLOR", u"颜色", 60},
    {u"SPECS", u"规格", 80},              {u"UNITNAME", u"单位", 50},
    {u"QUANTITY", u"数量", 80, Decimals::Quantity}, {u"PRICE", u"价格", 80, Decimals::Price},
    {u"GOODSAMT", u"货款", 90, Decimals::Amount}, {u"REFERQTY", u"执行数量", 80, Decimals::Quantity},
    {u"NEEDDATE", u"出货日期", 80},
};
inline constexpr bill::PickerFilter kFilters[] = {{u"料号：", u"CODE", true}, {u"品名：", u"NAME"}};
inline constexpr bill::PickerBox kBoxes[] = {
    {u"重量：", u"D_PAKAGE"}, {u"重量含数：", u"PAKAGEQTY"}, {u"余数：", u"MODQTY"}, {u"价格：", u"PRICE"}};

} // namespace purorderselect

inline constexpr bill::SourceLines Tfrm_purOrderselect{
    .sourceType = 2,
    .caption = u"选择单据",
    .select = u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, 2 as BILLTYPE, w.CODE, w.NAME, w.COLOR, w.SPECS, "
              u"u.NAME as UNITNAME, b.QUANTITY, b.PRICE, b.GOODSAMT, b.REFERQTY, b.NEEDDATE, b.GOODSID, b.CLOSED, "
              u"b.QUANTITY - coalesce(b.REFERQTY, 0) as LEFTQTY from PUR_ORDER a "
              u"join PUR_ORDERDETAIL b on b.BILLID = a.BILLID left join BAS_WAREINF w on w.GOODSID = b.GOODSID "
              u"left join BAS_UNIT u on u.UNITID = w.UNITID where a.billstate=1 and (b.closed=0 or b.closed is null) "
              u"and (a.traderid=? or cast(? as integer)=0) order by a.BILLCODE, b.ITEMNO",
    .params = u"TRADERID;TRADERID",
    .columns = purorderselect::kColumns,
    .copies = u"MODQTY=LEFTQTY;PRICE=PRICE",
    .missingParam = u"请选择厂商！",
    .filters = purorderselect::kFilters,
    .boxes = purorderselect::kBoxes,
    .oneAtATime = true,
    .onlyOption = u"PurOnlyOrder",
    .viewText = u"查看采购订购单",
    .viewClass = u"Tfrm_PurOrder",
    .viewCaption = u"采购计划单",
    .pickText = u"选择采购订单……",
    .finderText = u"新增明细……",
};
