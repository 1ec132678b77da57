/*
 * Static helpers over a bill's master and line data sets, steered by a bill::Descriptor and
 * reading the database through the data module. fillGoods copies a goods row into the line being
 * edited and seeds its price and quantity. prepareForSave numbers and keys the lines and totals
 * the master. saveRefusal, stockShortage and belowReferencePrice scan the lines and report the
 * first offending one. setStatements and gridColumn build the line set's write statements and grid
 * columns. Every write first checks the field with fieldIndex, so one descriptor serves line sets
 * that lack some of the fields.
 */
#include "app/core/bases/BillLines.h"

#include <QList>
#include <QPair>

#include <algorithm>

#include "app/core/bases/EditRoutines.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"

using bill::text;

void BillLines::fillGoods(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor, const db::DataSet &master,
                          db::DataSet &line)
{
    // Read once. When it is null, `info` stays all null, so the loop below clears every goods
    // field the line has.
    const db::Value goods = line.value(u"GOODSID");
    // Column i of the select feeds fields[i]. For example, column 7 (u1.NAME) goes to UNITNAME and
    // column 9 (w.SPRICE) goes to F_FINPRICE.
    constexpr int kInfo = 11;
    QList<db::Value> info(kInfo);
    if (!goods.isNull()) {
        // The callback runs per row found, so when no goods row matches, `info` stays null. When
        // several rows match, the last one wins.
        Tfrm_Base0003::ReadRows(dm.trRead(),
                                QStringLiteral("select w.CODE, w.NAME, w.SPECS, w.COLOR, w.WEIGHTCODE, w.UNITID, "
                                               "w.UINT2, u1.NAME, u2.NAME, w.SPRICE, w.PERNUM from BAS_WAREINF w left "
                                               "join BAS_UNIT u1 on u1.UNITID = w.UNITID left join BAS_UNIT u2 on "
                                               "u2.UNITID = w.UINT2 where w.GOODSID=?"),
                                {goods}, [&](db::Statement &row) {
                                    for (int i = 0; i < kInfo; ++i)
                                        info[i] = row.value(i);
                                });
    }
    // A line set without one of these (its own select) shows none of it.
    const char16_t *fields[kInfo] = {u"F_WARECODE", u"F_WARENAME", u"F_WARESPEC", u"F_WARECOLOR",
                                     u"WEIGHTCODE", u"UNITID",     u"UINT2",      u"UNITNAME",
                                     u"UNIT2NAME",  u"F_FINPRICE", u"PERNUM"};
    for (int i = 0; i < kInfo; ++i) {
        // A field the line set lacks is skipped instead of written.
        if (line.fieldIndex(fields[i]) >= 0)
            line.setValue(fields[i], info[i]);
    }
    // A null goods stops here once its fields are cleared. goodsTextsOnly also stops here, after
    // the texts, with no price or quantity.
    if (goods.isNull() || descriptor.goodsTextsOnly)
        return;
    // Only the parts the line has: a quotation's lines hold a price alone.
    auto has = [&line](const char16_t *field) { return field && line.fieldIndex(field) >= 0; };
    const bill::LineFields &f = descriptor.lineFields;
    // Only an empty price is replaced, so a price already typed survives a change of goods.
    if (descriptor.defaultPriceKind >= 0 && has(f.price) && line.isNull(f.price)) {
        // A master field that is missing or null becomes 0. For example, a master without STOREID
        // passes 0 as the store.
        auto masterValue = [&master](const char16_t *field) {
            const db::Value v = master.fieldIndex(field) >= 0 ? master.value(field) : db::Value();
            return v.isNull() ? db::Value(0) : v;
        };
        // Price kind 0, or a descriptor that prices without a trader, sends trader 0 instead of
        // the master's TRADERID.
        const bool noTrader = descriptor.defaultPriceKind == 0 || descriptor.priceWithoutTrader;
        const db::Value trader = noTrader ? db::Value(0) : masterValue(u"TRADERID");
        // The arguments are bound as price kind, goods, trader and store; the fourth argument of
        // the function is always 0.
        line.setValue(f.price, dm.SelectValue(
                                   QStringLiteral("select DEFAULTPRICE from fin_fun0139(?, ?, ?, 0, ?)"),
                                   {descriptor.defaultPriceKind, goods, trader, masterValue(u"STOREID")}));
    }
    // Quantities kept in parts start as 1 loose, 0 per package and 0 packages. Plain quantities
    // start at 1. Each field is set only while it is null, so typed values stay.
    if (bill::hasParts(descriptor.quantity)) {
        if (has(f.loose) && line.isNull(f.loose))
            line.setValue(f.loose, 1);
        if (has(f.perPackage) && line.isNull(f.perPackage))
            line.setValue(f.perPackage, 0);
        if (has(f.packages) && line.isNull(f.packages))
            line.setValue(f.packages, 0);
    } else if (has(f.quantity) && line.isNull(f.quantity)) {
        line.setValue(f.quantity, 1);
    }
}

void BillLines::prepareForSave(const bill::Descriptor &descriptor, db::DataSet &master, db::DataSet &lines)
{
    // The list is split on ';' with empty pieces dropped, so "QTY;;AMOUNT" yields QTY and AMOUNT.
    const QStringList zeros = text(descriptor.lineZeroFields).split(u';', Qt::SkipEmptyParts);
    const QString fromMaster = text(descriptor.lineFromMaster);
    // The master's value is read once, outside the row loop.
    const db::Value masterValue = fromMaster.isEmpty() ? db::Value() : master.value(fromMaster);
    // Summing needs both the line amount field and the master's AMOUNT; without either, the master
    // total is left alone.
    const bool sums = lines.fieldIndex(descriptor.lineFields.amount) >= 0 && master.fieldIndex(u"AMOUNT") >= 0;
    db::Decimal sum;
    // All rows are fetched first, so rowCount covers the whole bill before numbering.
    lines.fetchAll();
    const db::Value id = master.value(u"BILLID");
    const int amountField = lines.fieldIndex(descriptor.lineFields.amount);
    for (int row = 0; row < lines.rowCount(); ++row) {
        // What the line must hold; only a line that differs is written.
        QList<QPair<QString, db::Value>> wanted;
        // A value is queued only when the line lacks it. A field the line set lacks is ignored.
        auto want = [&](const QString &field, const db::Value &value) {
            const int f = lines.fieldIndex(field);
            if (f >= 0 && !(lines.value(row, f) == value))
                wanted.append({field, value});
        };
        // Zero fields bypass `want` because only null values are replaced; an existing value, even
        // a different one, stays.
        for (const QString &f : zeros) {
            const int i = lines.fieldIndex(f);
            if (i >= 0 && lines.value(row, i).isNull())
                wanted.append({f, db::Value(0)});
        }
        if (!fromMaster.isEmpty())
            want(fromMaster, masterValue);
        want(QStringLiteral("BILLID"), id);
        // Numbering follows grid order each save. Rows left holding 1, 2 and 4 after a delete
        // become 1, 2 and 3.
        want(QStringLiteral("ITEMNO"), row + 1);
        // Rows needing no change are not put into edit, so unchanged lines are not written back.
        if (!wanted.isEmpty()) {
            // edit and setValue work on the current record, so the row is made current first.
            lines.setRecNo(row);
            lines.edit();
            for (const auto &[field, value] : wanted)
                lines.setValue(field, value);
            lines.post();
        }
        // Null amounts add nothing. A line amount of 12.5 and one of 7 give a master AMOUNT of
        // 19.5.
        if (sums && !lines.value(row, amountField).isNull())
            sum += lines.value(row, amountField).toDecimal();
    }
    // A bill without lines (where it may have none) keeps its typed total.
    if (sums && lines.rowCount() > 0)
        master.setValue(u"AMOUNT", sum);
    // Same split rule as the line zero fields. The master must already be in edit for these
    // writes.
    for (const QString &f : text(descriptor.masterZeroFields).split(u';', Qt::SkipEmptyParts)) {
        if (master.fieldIndex(f) >= 0 && master.isNull(f))
            master.setValue(f, 0);
    }
}

std::optional<QString> BillLines::saveRefusal(const bill::Descriptor &descriptor, db::DataSet &lines)
{
    // An index of -1 turns the price check off. A descriptor without noPriceText never asks for a
    // price.
    const int price = descriptor.noPriceText ? lines.fieldIndex(descriptor.lineFields.price) : -1;
    const int code = descriptor.settledCodeField ? lines.fieldIndex(descriptor.settledCodeField) : -1;
    const int type = lines.fieldIndex(u"REFERBILLTYPE");
    const int bill = lines.fieldIndex(u"REFERBILLID");
    // With neither check possible, it returns before fetching any rows.
    if (price < 0 && (code < 0 || type < 0 || bill < 0))
        return std::nullopt;
    lines.fetchAll();
    // Pairs of (bill type, bill id) already named by earlier lines.
    QList<QPair<int, int>> settled;
    for (int row = 0; row < lines.rowCount(); ++row) {
        // The price check runs first in each row, so the first row without a price is refused even
        // if a later row repeats a bill.
        if (price >= 0 && lines.value(row, price).isNull()) {
            lines.setRecNo(row);
            return text(descriptor.noPriceText);
        }
        // The duplicate check needs all three fields. Lines naming no bill are skipped.
        if (code < 0 || type < 0 || bill < 0 || lines.value(row, bill).isNull())
            continue;
        const QPair<int, int> source{lines.value(row, type).toInt(), lines.value(row, bill).toInt()};
        // Two rows naming type 5, bill 100 refuse at the second row. That row becomes current, and
        // its settled code goes into the message.
        if (settled.contains(source)) {
            lines.setRecNo(row);
            return QStringLiteral("单据[") + lines.value(row, code).toString()
                   + QStringLiteral("]在明细中重复，同一单据只能结算一次！");
        }
        settled << source;
    }
    return std::nullopt;
}

std::optional<QString> BillLines::stockShortage(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor,
                                                const db::DataSet &master, db::DataSet &lines)
{
    // One need per goods and warehouse pair. `code` comes from the first line of the pair.
    struct Need
    {
        db::Value goods, store;
        QString code;
        db::Decimal quantity;
    };
    QList<Need> needs;
    const db::Value billStore = master.value(u"STOREID");
    lines.fetchAll();
    for (int row = 0; row < lines.rowCount(); ++row) {
        const db::Value goods = lines.value(row, lines.fieldIndex(u"GOODSID"));
        if (goods.isNull())
            continue;
        db::Value store = lines.value(row, lines.fieldIndex(u"STOREID"));
        // A line store that is null or 0 falls back to the master's STOREID.
        if (store.isNull() || store.toInt() == 0)
            store = billStore;
        const db::Value qty = lines.value(row, lines.fieldIndex(descriptor.lineFields.quantity));
        // Goods and store are compared as integers, so lines in the same warehouse add into one
        // need.
        auto it = std::find_if(needs.begin(), needs.end(), [&](const Need &n) {
            return n.goods.toInt() == goods.toInt() && n.store.toInt() == store.toInt();
        });
        if (it == needs.end()) {
            needs.append({goods, store, lines.value(row, lines.fieldIndex(u"F_WARECODE")).toString(), {}});
            it = needs.end() - 1;
        }
        // A line below zero (refused at save and at approval) lowers no need.
        if (!qty.isNull() && qty.toDecimal() > db::Decimal())
            it->quantity += qty.toDecimal();
    }
    // One query per goods and warehouse pair, in the order the pairs first appear. A missing stock
    // row counts as 0, so any positive need for that goods is short. Lines of 3 and 4 of goods 7
    // in store 2 need 7; with 6 on hand, that goods' code is returned.
    for (const Need &n : needs) {
        const db::Value stock = dm.SelectValue(
            QStringLiteral("select Quantity from BAS_ONDEPOT where Goodsid=? and storeid=?"), {n.goods, n.store});
        if (n.quantity > (stock.isNull() ? db::Decimal() : stock.toDecimal()))
            return n.code;
    }
    return std::nullopt;
}

std::optional<int> BillLines::belowReferencePrice(Tfrm_Base0003 &dm, const bill::Descriptor &descriptor,
                                                  const db::DataSet &lines)
{
    const int goodsField = lines.fieldIndex(u"GOODSID");
    const int priceField = lines.fieldIndex(descriptor.lineFields.price);
    for (int row = 0; row < lines.rowCount(); ++row) {
        const db::Value goods = lines.value(row, goodsField);
        const db::Value price = lines.value(row, priceField);
        if (goods.isNull() || price.isNull())
            continue;
        // The reference price is queried once per priced line, including repeats of the same
        // goods.
        const db::Value reference =
            dm.SelectValue(QStringLiteral("select SPRICE from BAS_WAREINF where GOODSID=?"), {goods});
        // A reference that is null or not above 0 lets the line pass. With SPRICE 10, a price of
        // 9.5 returns that row's 0-based index.
        if (!reference.isNull() && reference.toDecimal() > db::Decimal() && price.toDecimal() < reference.toDecimal())
            return row;
    }
    return std::nullopt;
}

grid::GridColumn BillLines::gridColumn(const bill::ListColumn &column)
{
    grid::GridColumn g;
    g.fieldName = QString::fromUtf16(column.field);
    g.title = QString::fromUtf16(column.title);
    g.width = column.width;
    g.footerType = column.footer;
    g.kind = column.kind;
    // Decimals::None keeps the grid's default display. Any other kind is formatted with the
    // login's decimal count for that kind.
    if (column.decimals != bill::Decimals::None)
        g.displayFormat = DecimalFormat(LoginDecimals(column.decimals));
    if (column.footerText)
        g.footerValue = QString::fromUtf16(column.footerText);
    return g;
}

// For columns BILLID, ITEMNO and QTY, this builds "insert into T (BILLID, ITEMNO, QTY) values
// (:BILLID, :ITEMNO, :QTY)" and "update T set BILLID = :BILLID, ... where BILLID = :OLD_BILLID and
// ITEMNO = :OLD_ITEMNO".
void BillLines::setStatements(db::DataSet &lines, const QString &table, const QStringList &columns)
{
    QStringList values, sets;
    for (const QString &c : columns) {
        values << u':' + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    // The where clause binds the row's old key values, so a line renumbered by prepareForSave is
    // still matched by the key it was read with.
    const QString key = QStringLiteral(" where BILLID = :OLD_BILLID and ITEMNO = :OLD_ITEMNO");
    lines.setInsertSql(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    lines.setUpdateSql(QStringLiteral("update %1 set %2").arg(table, sets.join(QStringLiteral(", "))) + key);
    lines.setDeleteSql(QStringLiteral("delete from %1").arg(table) + key);
    // An empty refresh statement leaves posted lines unrefreshed.
    lines.setRefreshSql(QString());
}
