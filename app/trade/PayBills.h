#pragma once

#include <array>
#include <string>

#include "app/core/bases/BillDescriptor.h"
#include "app/core/bases/BillDocument.h"
#include "app/trade/OpenBills.h"
#include "platform/db/DataSet.h"

// What receipts and payments share as data: the header lookups, the list,
// the lines and the find boxes, which differ only in their labels and in
// the bills their lines name.
namespace paybill {

using bill::Decimals;
using grid::ColumnKind;

inline constexpr const char16_t *kTraders =
    u"select TRADERID, NAME, CODE, DEPARTMENTID, EMPID from BAS_COMPANY where TRADERID>0 and CLOSED=0 "
    u"order by CODE, strlen(CODE)";

// The trader (bringing its department and salesman), the kind of
// BAS_DATALIB and the payment mode (whose account the bill keeps). Their
// required checks are the window's (the label with its colon + "不能为空").
// The trader box's find button opens the trader finder in findMode.
constexpr std::array<bill::Lookup, 3> lookups(const char16_t *traderLabel, const char16_t *kindLabel,
                                              const char16_t *kindSql, const char16_t *findMode)
{
    return {{{u"TRADERID", traderLabel, kTraders, u"Tfrm_companyaddtion", u"客户资料", false, u"DEPARTMENTID;EMPID",
              nullptr, findMode},
             {u"BILLKIND", kindLabel, kindSql, nullptr, nullptr, false},
             bill::payModeLookup(u"结算方式:")}};
}

constexpr std::array<bill::ListColumn, 10> listColumns(const char16_t *trader, const char16_t *code,
                                                       const char16_t *date, const char16_t *kind,
                                                       const char16_t *total)
{
    return {{{u"billcode", code, 110, Decimals::None, grid::FooterType::Count},
             {u"BILLDATE", date, 80},
             {u"TRADERID", trader, 120},
             {u"BILLKIND", kind, 70},
             {u"AMOUNT", total, 90, Decimals::Amount, grid::FooterType::Sum},
             {u"PAYMETHODID", u"结算方式", 80},
             {u"EMPID", u"经手人", 70},
             {u"OPID", u"制单人", 70},
             {u"CHECKORID", u"审核人", 70},
             {u"REMARK", u"备注", 150}}};
}

constexpr std::array<bill::LineColumn, 8> lineColumns(const char16_t *amountTitle)
{
    return {{{.field = u"BILLTYPE", .title = u"单据类型", .kind = ColumnKind::Text, .readOnly = true, .width = 90},
             {.field = u"BILLCODE", .title = u"单据编号", .kind = ColumnKind::Text, .readOnly = true, .width = 110},
             {.field = u"BILLDATE", .title = u"开单日期", .kind = ColumnKind::Date, .readOnly = true},
             {.field = u"TOTAL", .title = u"开单金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount,
              .readOnly = true, .width = 90},
             {.field = u"REFERAMT", .title = u"已结算金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount,
              .readOnly = true, .width = 90},
             {.field = u"SHOULDPAYAMT", .title = u"未结算金额", .kind = ColumnKind::Money, .decimals = Decimals::Amount,
              .readOnly = true, .width = 90},
             {u"AMOUNT", amountTitle, ColumnKind::Money, Decimals::Amount, false, true, 90},
             {.field = u"REMARK", .title = u"备注", .kind = ColumnKind::Text, .width = 150}}};
}

// The whole master; the list shows the maker's and approver's names
// through the operators' list.
inline constexpr const char16_t *kMasterColumns = u"a.*";

// The line fields a picked open bill fills (field=picker column).
inline constexpr const char16_t *kCopies =
    u"REFERBILLID=BILLID;REFERBILLTYPE=BILLTYPE;BILLCODE=BILLCODE;BILLDATE=BILLDATE;TOTAL=TOTAL;"
    u"AMOUNT=TOTALUNPAID;REFERAMT=REFERAMT;SHOULDPAYAMT=TOTALUNPAID;BILLTYPE=BILLNAME";

inline constexpr bill::ListColumn kPickerColumns[] = {
    {u"NAME", u"单位名称", 120}, {u"BILLNAME", u"单据类型", 90}, {u"BILLCODE", u"单号", 110},
    {u"BILLDATE", u"单据日期", 80}, {u"TOTAL", u"总金额", 90, Decimals::Amount},
    {u"REFERAMT", u"已结算金额", 90, Decimals::Amount}, {u"TOTALUNPAID", u"未结算金额", 90, Decimals::Amount}};

// The find boxes: trader, dates, the codes of the bills the lines name
// (`sourceTable`), kind, maker, the goods of those bills' lines
// (`sourceLines`), total and state.
constexpr std::array<bill::FindField, 12> findFields(const char16_t *traderLabel, const char16_t *dateLabel,
                                                     const char16_t *codeLabel, const char16_t *codeClause,
                                                     const char16_t *kindLabel, const char16_t *kinds,
                                                     const char16_t *goodsClause, const char16_t *totalLabel)
{
    using K = bill::FindField::Kind;
    return {{{traderLabel, K::Choice, u" and traderid in (select traderid from BAS_COMPANY where name=?)", nullptr,
              false, u"select name from bas_company where traderid>0 and closed=0"},
             {dateLabel, K::DateFrom, u" and BILLDATE >= ?"},
             {u"至", K::DateTo, u" and BILLDATE <= ?"},
             {codeLabel, K::TextFrom, codeClause, u"billCode"},
             {u"至", K::TextTo, nullptr},
             {kindLabel, K::Items, u" and BillKind=?", kinds},
             {u"制单人：", K::Choice, u" and opid in (select opid from bas_opter where %1)", u"opName", false,
              u"select opName from bas_opter"},
             {u"料号:", K::Text, goodsClause, u"code"},
             {u"品名:", K::Text, goodsClause, u"name"},
             {totalLabel, K::AmountFrom, u" and %1", u"amount"},
             {u"至", K::AmountTo, nullptr},
             {u"单据状态：", K::State, u" and BILLSTATE=?"}}};
}

// The rules of receipts and payments: a new one is against open bills
// (BILLKIND 2); a save needs the trader and the kind before anything else,
// and an advance its total; the bill is taken in full (FACTAMT the total,
// DISC 100).
class PayRules final : public bill::Rules
{
public:
    void afterInsert(BillDocument &doc) const override { doc.master().setValue(u"BILLKIND", 2); }
    bill::Outcome beforeSave(BillDocument &doc) const override;
    bill::Outcome validate(BillDocument &doc) const override;
};
inline constexpr PayRules kPayRules{};

// The columns a receipt's or payment's lines write.
inline constexpr const char16_t *kLinesWritten =
    u"BILLID;ITEMNO;REFERCOUNT;REFERBILLTYPE;REFERBILLID;REFERITEMNO;AMOUNT;USERDEF1;USERDEF2;USERDEF3;REMARK";

// The select of a receipt's or payment's lines (of the bill type) with what
// the bill each names in `set` has open, kept for its descriptor.
inline std::u16string linesSelect(int billType, openbills::Set set)
{
    const ::BillType &type = *BillType::find(billType);
    return openbills::linesSelect(set, type.billTableText().toUpper(), type.linesTableText()).toStdU16String();
}

// The descriptor of a receipt or payment over its tables.
// `total` is the total's box, typed for an advance; `defaultTrader` the
// select of the trader in use; `linesSelect` reads the lines with what the
// bill each names has open (paybill::linesSelect).
constexpr bill::Descriptor descriptor(int billType, std::span<const bill::Lookup> lookups,
                                      std::span<const bill::ListColumn> list, std::span<const bill::HeaderEdit> total,
                                      const char16_t *defaultTrader, const char16_t *employeeLabel,
                                      std::span<const bill::LineColumn> lines, std::span<const bill::FindField> find,
                                      const char16_t *printHeaderFields, const char16_t *linesSelect)
{
    return {.billType = billType,
            .masterColumns = kMasterColumns,
            .lookups = lookups,
            .listColumns = list,
            .employeeLabel = employeeLabel,
            .lineColumns = lines,
            .edits = total,
            .defaults = {defaultTrader, bill::kInUsePayMode},
            .lineZeroFields = u"REFERCOUNT",
            .lineFromMaster = nullptr,
            .defaultPriceKind = -1,
            .settledCodeField = u"BILLCODE",
            .find = find,
            .source = {0, u"选择单据", nullptr, nullptr, kPickerColumns, kCopies},
            // Lines name bills, not goods; the trader's card is at hand.
            .lineMenu = {.goods = false, .trader = true},
            .emptyLinesText = nullptr,
            .printHeaderFields = printHeaderFields,
            .linesSelect = linesSelect,
            .linesWritten = kLinesWritten,
            .footerLabelField = nullptr,
            .rules = &kPayRules};
}

} // namespace paybill
