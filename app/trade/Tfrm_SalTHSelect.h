#pragma once

#include "app/core/bases/ReturnPickers.h"

// "销售出货单选择": the customer's approved deliveries.
inline constexpr bill::SourceLines Tfrm_SalTHSelect{
    .sourceType = 14,
    .caption = u"销售出货单选择",
    .select = u"select a.BILLID, a.BILLCODE, a.BILLDATE, b.ITEMNO, 14 as BILLTYPE, w.CODE, w.NAME, w.WEIGHTCODE, "
              u"w.SPECS, w.COLOR, u.NAME as UNITNAME, b.SALQTY as QUANTITY, b.SALPRICE as PRICE, "
              u"b.SALAMOUNT as GOODSAMT, b.REFERQTY, b.GOODSID, b.SALQTY - coalesce(b.REFERQTY, 0) as LEFTQTY "
              u"from SAL_SELL a join SAL_SELLDETAIL b on b.BILLID = a.BILLID "
              u"left join BAS_WAREINF w on w.GOODSID = b.GOODSID left join BAS_UNIT u on u.UNITID = w.UNITID "
              u"where a.billstate=1 and a.traderid=? and a.billkind=1 order by a.BILLCODE, b.ITEMNO",
    .params = u"TRADERID",
    .columns = returnselect::kColumns,
    .copies = u"SALMODQTY=LEFTQTY;SALPRICE=PRICE",
    .missingParam = u"请选择客户！",
    .filters = returnselect::kFilters,
    .oneAtATime = true,
    .onlyOption = u"SalOnlyOrder",
    .viewText = u"查看销售出货",
    .viewClass = u"Tfrm_SaleCH",
    .viewCaption = u"销售出货",
    .pickText = u"选择销售出货单…………",
};
