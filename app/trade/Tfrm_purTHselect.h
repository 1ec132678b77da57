#pragma once

#include "app/core/bases/ReturnPickers.h"

// "选择采购收货单据": the supplier's approved goods received.
inline constexpr bill::SourceLines Tfrm_purTHselect{
    .sourceType = 4,
    .caption = u"选择采购收货单据",
    .select = u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, 4 as BILLTYPE, w.CODE, w.NAME, w.WEIGHTCODE, "
              u"w.SPECS, w.COLOR, u.NAME as UNITNAME, b.QUANTITY, b.PRICE, b.AMOUNT as GOODSAMT, b.REFERQTY, "
              u"b.GOODSID, b.QUANTITY - coalesce(b.REFERQTY, 0) as LEFTQTY "
              u"from PUR_BUY a join PUR_BUYDETAIL b on b.BILLID = a.BILLID "
              u"left join BAS_WAREINF w on w.GOODSID = b.GOODSID left join BAS_UNIT u on u.UNITID = w.UNITID "
              u"where a.billstate=1 and a.traderid=? and a.billkind=1 order by a.BILLCODE, b.ITEMNO",
    .params = u"TRADERID",
    .columns = returnselect::kColumns,
    .copies = u"MODQTY=LEFTQTY;PRICE=PRICE",
    .missingParam = u"请选择厂商！",
    .filters = returnselect::kFilters,
    .oneAtATime = true,
    .onlyOption = u"PurOnlyOrder",
    .viewText = u"查看采购收货",
    .viewClass = u"Tfrm_PurJH",
    .viewCaption = u"采购收货",
    .pickText = u"选择采购收货单……",
};
