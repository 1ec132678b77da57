#pragma once

#include "app/core/bases/BillDescriptor.h"

// What the pickers of the returns share. They list every line of the
// trader's approved source
// bills (deliveries for the sales return, goods received for the purchase
// return). A line added takes the quantity not yet returned and the source
// price, naming its source line.
namespace returnselect {

using bill::Decimals;

inline constexpr bill::ListColumn kColumns[] = {
    {u"BILLCODE", u"单号", 110},          {u"BILLDATE", u"日期", 80},
    {u"ITEMNO", u"项次", 40},             {u"CODE", u"料号", 90},
    {u"NAME", u"品名", 120},              {u"WEIGHTCODE", u"第二品名", 90},
    {u"SPECS", u"规格", 80},              {u"COLOR", u"颜色", 60},
    {u"UNITNAME", u"单位", 50},           {u"QUANTITY", u"数量", 80, Decimals::Quantity},
    {u"PRICE", u"价格", 80, Decimals::Price}, {u"GOODSAMT", u"货款", 90, Decimals::Amount},
    {u"REFERQTY", u"执行数量", 80, Decimals::Quantity},
};
inline constexpr bill::PickerFilter kFilters[] = {{u"料号：", u"CODE", true}, {u"品名：", u"NAME"}};

} // namespace returnselect
