#pragma once

#include <array>

#include "app/core/bases/BillDocument.h"

// What the customer's mould order and the order placed with a mould maker
// share: a bill of moulds that moves no stock and that nothing completes.
// Its lines come from the goods finder alone ("增加明细"; the goods' code and
// name are read-only in the grid), carry a JPEG picture and the dates the
// mould (and, in the customer's order, the sample board) is due, shown as
// "2024年03月05日"; its remark is a whole number; it has no column settings.
namespace mouldorder {

// A save walks the lines in grid order: the first line without the mould's
// date (then, where the bill asks for it, the board's) stops it, before the
// trader is looked at. Each line keeps its goods' code and name as its own
// CODE and NAME, which the find by code compares.
class SaveRules final : public bill::Rules
{
public:
    constexpr explicit SaveRules(bool boardDate) : m_boardDate(boardDate) {}
    [[nodiscard]] bill::Outcome validate(BillDocument &document) const override;

private:
    bool m_boardDate;
};

// The trader box: its choice brings nothing else (the trader's department
// and salesman stay as they are); its "查找" opens the trader finder in
// findMode.
constexpr bill::Lookup traderLookup(const char16_t *label, const char16_t *listSql, const char16_t *caption,
                                    const char16_t *findMode)
{
    return {u"TRADERID", label, listSql, u"Tfrm_companyaddtion", caption, true, nullptr, nullptr, findMode};
}

// The find boxes: the trader by exact name, the bill dates, the mould dates
// (and, with Board, the board dates) of any one line as a range, the goods'
// name by its beginning, the lines' own codes as a range, the state and the
// bill numbers as a range.
template<bool Board>
constexpr auto findFields(const char16_t *traderLabel, const char16_t *traderChoices)
{
    using K = bill::FindField::Kind;
    constexpr const char16_t *onLines = u" and billid in (select billid from %LINES% where %1)";
    std::array<bill::FindField, Board ? 13 : 11> f{};
    std::size_t i = 0;
    f[i++] = {traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, traderChoices};
    f[i++] = {u"下单日期：", K::DateFrom, u" and BILLDATE >= ?"};
    f[i++] = {u"至", K::DateTo, u" and BILLDATE <= ?"};
    f[i++] = {u"交模日期：", K::DateFrom, onLines, u"POSTMODDATE"};
    f[i++] = {u"至", K::DateTo, nullptr, u"POSTMODDATE"};
    if constexpr (Board) {
        f[i++] = {u"交板日期：", K::DateFrom, onLines, u"POSTBOARDDATE"};
        f[i++] = {u"至", K::DateTo, nullptr, u"POSTBOARDDATE"};
    }
    f[i++] = {u"货物料号：", K::TextFrom, onLines, u"CODE"};
    f[i++] = {u"至", K::TextTo, nullptr};
    f[i++] = {u"品名：", K::Text,
              u" and billid in (select billid from %LINES% where GOODSID in (select GOODSID from BAS_WAREINF where "
              u"%1))",
              u"NAME", true};
    f[i++] = {u"单据状态：", K::State, u" and BILLSTATE=?"};
    f[i++] = {u"单    号：", K::TextFrom, u" and %1", u"billcode"};
    f[i++] = {u"至", K::TextTo, nullptr};
    return f;
}

// The date a line's mould (or sample board) is due, as the lines show it.
inline constexpr const char16_t *kDueDateFormat = u"yyyy年mm月dd日";

// The descriptor of a mould order: the window gives the bill type, trader
// lookup, lists, lines, header boxes, the trader in use, find, print columns
// and rules; this presets all master columns, no amount, payment mode,
// warehouse or cash; lines of typed quantity and price without goods
// defaults (the finder proposes them), no goods finder on Shift+F1, the
// trader's card in the lines' menu, a whole-number remark and no column
// settings.
constexpr bill::Descriptor descriptor(bill::Descriptor d)
{
    using D = bill::Descriptor;
    using bill::preset;
    preset(d, &D::masterColumns, u"a.*");
    preset(d, &D::lineZeroFields, nullptr);
    preset(d, &D::masterZeroFields, nullptr);
    preset(d, &D::lineFromMaster, nullptr);
    preset(d, &D::defaultPriceKind, -1);
    preset(d, &D::goodsTextsOnly, true);
    preset(d.lineMenu, &bill::LineMenu::findGoods, bill::LineMenu::FindGoods::None);
    preset(d.lineMenu, &bill::LineMenu::trader, true);
    preset(d, &D::wholeNumberRemark, true);
    preset(d, &D::columnSettings, false);
    return d;
}

} // namespace mouldorder
