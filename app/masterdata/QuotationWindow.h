#pragma once

#include <array>

#include "app/core/bases/BillDescriptor.h"
#include "app/core/bases/BillDocument.h"
#include "app/core/bases/OrderCompletion.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"

// What the sales and purchase quotations share: a trader, the date from
// which the prices apply and one price per goods. Quotations move no stock
// and no money; the default-price procedure reads them. An approved
// quotation can be terminated (CLOSED) and reopened while it stays approved.
namespace quotation {

using bill::Decimals;
using grid::ColumnKind;

// Goods, their units (read-only; a goods chosen brings its units per
// package), the quoted price and a remark: a quotation line has no quantity.
inline constexpr auto kLines = bill::withGoods({
    {.field = u"PERNUM", .title = u"单位含数", .kind = ColumnKind::Quantity, .decimals = Decimals::Quantity,
     .readOnly = true},
    bill::kUnitColumn,
    {.field = u"PRICE", .title = u"单价", .kind = ColumnKind::Price, .decimals = Decimals::Price},
    {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 120},
});

inline constexpr std::array<bill::HeaderEdit, 2> kEdits = {{
    {u"EFFECTDATE", u"生效日期", bill::HeaderEdit::Kind::Date},
    {u"CLOSED", u"报价单终止", bill::HeaderEdit::Kind::Flag, true},
}};

constexpr std::array<bill::ListColumn, 10> listColumns(const char16_t *traderTitle)
{
    using grid::FooterType;
    return {{{u"billcode", u"单号", 110, Decimals::None, FooterType::Count, u"##条单据"},
             {u"TRADERID", traderTitle, 120},
             {u"BILLDATE", u"日期", 80},
             {u"EFFECTDATE", u"生效日期", 80},
             {.field = u"CLOSED", .title = u"中止否", .width = 50, .kind = grid::ColumnKind::Check},
             {u"DEPARTMENTID", u"部门", 80},
             {u"EMPID", u"报价员", 70},
             {u"OPID", u"制单", 70},
             {u"CHECKORID", u"核准", 70},
             {u"REMARK", u"备注", 150}}};
}

// The find boxes: the trader by name, the bill and effective dates, the
// goods of the lines by exact name, size and colour, the range of goods
// codes, the state and the range of numbers.
constexpr std::array<bill::FindField, 13> findFields(const char16_t *traderLabel, const char16_t *traderChoices)
{
    using K = bill::FindField::Kind;
    return {{{traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, traderChoices},
             {u"单据日期：", K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {u"生效日期：", K::DateFrom, u" and EFFECTDATE >= ?"},
             {u"至", K::DateTo, u" and EFFECTDATE <= ?"},
             {u"货物：", K::Text,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"NAME=?))"},
             {u"型号规格：", K::Text,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"SPECS=?))"},
             {u"颜色：", K::Text,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"COLOR=?))"},
             {u"货物料号：", K::TextFrom,
              u" and Billid in (select BillID from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"%1))",
              u"CODE"},
             {u"至", K::TextTo, nullptr},
             {u"单据状态：", K::State, u" and BILLSTATE=?"},
             {u"单    号：", K::TextFrom, u" and %1", u"billcode"},
             {u"至", K::TextTo, nullptr}}};
}

// A quotation names the date its prices apply from; the check comes after
// the lines' and before the trader's.
class Rules final : public bill::Rules
{
public:
    bill::Outcome validate(BillDocument &document) const override;
};
inline constexpr Rules kRules{};

// The base's completion, of the quotation alone.
inline constexpr ordercompletion::Texts kTermination{
    .order = u"报价单终止",
    .orderBack = u"取消报价单终止",
    .orderDone = u"本报价单已中止执行,不能再进行中止!",
    .masterOnly = true,
};

// A quotation's descriptor: the window gives the bill type, the trader
// box, list, find, the trader in use and the print columns; this presets
// the rest where the window left it: every master column, the lines of
// goods and price (the goods' texts alone from a goods chosen), the header
// boxes, no line or master zero fields, any number of lines, the trader's
// card in the lines' menu and the rules.
constexpr bill::Descriptor descriptor(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::masterColumns, u"a.*");
    preset(d, &D::employeeLabel, u"报价员");
    preset(d, &D::lineColumns, kLines);
    preset(d, &D::edits, kEdits);
    preset(d, &D::lineZeroFields, nullptr);
    preset(d, &D::masterZeroFields, u"CLOSED");
    preset(d, &D::lineFromMaster, nullptr);
    preset(d, &D::defaultPriceKind, -1);
    // The finder proposes the trader's price; another goods chosen in a
    // line keeps the price typed.
    preset(d, &D::goodsTextsOnly, true);
    // "查看往来单位": the card of the quotation's trader.
    preset(d.lineMenu, &bill::LineMenu::trader, true);
    preset(d, &D::unlimitedLines, true);
    preset(d, &D::lineExtraColumns, u"w.PERNUM");
    preset(d, &D::rules, &kRules);
    return d;
}

} // namespace quotation

// The window of a quotation: the bill window of its descriptor with the
// termination entries "报价单终止" and "取消报价单终止" in the lines' menu of an
// approved quotation.
class QuotationWindow : public Tfrm_MasterDetail2
{
    Q_OBJECT
public:
    QuotationWindow(QWidget *owner, const bill::Descriptor &descriptor);

    OrderCompletion *termination;
};
