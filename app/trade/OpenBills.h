#pragma once

#include <QList>
#include <QString>

#include "platform/db/Value.h"

#include <array>

// The bills whose amounts are settled by receipts, payments and settlements:
// approved, with a positive key, of the type's kind, belonging to the
// trader in CTRADERID (which the database keeps, and transfers move), and
// open while AMOUNT less REFERAMT, taken to 6 decimals, lies at least
// 0.0001 away from 0 either way (an over-settled bill stays open).
namespace openbills {

struct Source
{
    int type;               // REFERBILLTYPE of a line naming such a bill
    const char16_t *table;
    int kind;               // BILLKIND in that table
    const char16_t *label;  // what the receipt and payment pickers call it
    const char16_t *lineLabel;   // what their lines call it
    const char16_t *checkLabel;  // what the settlement's picker calls it
};

enum class Set { Receivable, Payable };

inline constexpr std::array<Source, 4> kReceivable = {{
    {14, u"SAL_SELL", 1, u"销售出货", u"销售出货", u"销售出货"},
    {5, u"PUR_BUY", 2, u"采购退货", u"采购退货", u"采购退货"},
    {7041, u"REC_OUT", 1, u"来料加工出货", u"来料加工出货", u"接外出貨"},
    {7046, u"SEN_IN", 2, u"外发退货", u"外发退货", u"外发退货"},
}};

inline constexpr std::array<Source, 4> kPayable = {{
    {4, u"PUR_BUY", 1, u"采购入库", u"采购出货", u"采购进货"},
    {15, u"SAL_SELL", 2, u"销售退货", u"销售退货", u"销售退货"},
    {7042, u"REC_OUT", 2, u"来料加工退货", u"来料加工退货", u"接外退货"},
    {7045, u"SEN_IN", 1, u"外发收货", u"外发收货", u"外发收货"},
}};

[[nodiscard]] constexpr const std::array<Source, 4> &sources(Set set)
{
    return set == Set::Receivable ? kReceivable : kPayable;
}

// Whose label a picker shows.
enum class Labels { Pay, Check };

// The open bills of one trader of the set, one select per source joined by
// "union all", with BILLNAME, BILLID, BILLTYPE, BILLCODE, TRADERID,
// BILLDATE, TOTAL, REFERAMT, TOTALUNPAID, SHOPID, TERMDAYS and NAME (the
// settling trader's), bound as pickerParams() gives them.
[[nodiscard]] QString pickerSelect(Set set, Labels labels);
// The values of pickerSelect's "?" for the trader.
[[nodiscard]] QList<db::Value> pickerParams(Set set, const db::Value &trader);

// The lines of a receipt or payment (:BILLID) with what each names: one
// select per source type joined by "union all", each line shown with its
// type's label (BILLTYPE), the named bill's BILLCODE, BILLDATE, TOTAL,
// REFERAMT and SHOULDPAYAMT (open before this bill), ordered by the label.
[[nodiscard]] QString linesSelect(Set set, const QString &masterTable, const QString &linesTable);

} // namespace openbills
