/*
 * Runs the checks a save makes on every bill, in a fixed order: the date; then, while the line set
 * is active, negative one-way quantities and quantities beyond an open source line; then settled
 * amounts beyond a named bill. Each check returns a bill::Outcome, and check returns the first one
 * that is not done. Before refusing, a check makes the offending row current with setRecNo. The
 * helpers in the anonymous namespace read source lines and the PAYCHEKVIEW rows through the
 * document's data module. labelFields gives the fields the labels the refusals show.
 */
#include "app/core/bases/BillRefusals.h"

#include <QHash>
#include <QList>

#include "app/core/datamodule/Tfrm_Base0003.h"
#include "platform/db/DataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Statement.h"

using bill::Outcome;
using bill::text;

namespace {

db::Decimal decimalAt(const db::DataSet &lines, int row, int field)
{
    // A missing field (index below 0) or a null value gives a zero Decimal, so callers can sum and
    // compare without null checks.
    const db::Value v = field < 0 ? db::Value() : lines.value(row, field);
    return v.isNull() ? db::Decimal() : v.toDecimal();
}

QString goodsCode(const db::DataSet &lines, int row)
{
    const int code = lines.fieldIndex(u"F_WARECODE");
    // Empty when the line set has no F_WARECODE.
    return code < 0 ? QString() : lines.value(row, code).toString();
}

// Goods go the way the bill type says; a stocktake's difference is signed
// and a cost adjustment moves no quantity.
bool movesGoodsOneWay(const BillType &type)
{
    // Only these three effects count; any other stock effect skips the negative-quantity check.
    return type.stock == StockEffect::In || type.stock == StockEffect::Out || type.stock == StockEffect::Transfer;
}

Outcome negativeLine(const bill::Descriptor &descriptor, db::DataSet &lines)
{
    const int goods = lines.fieldIndex(u"GOODSID");
    const int quantity = lines.fieldIndex(descriptor.lineFields.quantity);
    // Bills of any other stock effect, or line sets lacking GOODSID or the quantity field, are not
    // checked.
    if (!movesGoodsOneWay(descriptor.type()) || goods < 0 || quantity < 0)
        return Outcome::done();
    for (int row = 0; row < lines.rowCount(); ++row) {
        // Lines without goods are skipped. A null quantity reads as 0, and only a value strictly
        // below 0 is refused.
        if (lines.value(row, goods).isNull() || decimalAt(lines, row, quantity) >= db::Decimal())
            continue;
        lines.setRecNo(row);
        return Outcome::refused(QStringLiteral("料号[") + goodsCode(lines, row)
                                + QStringLiteral("]的数量小于零，不能保存！"));
    }
    return Outcome::done();
}

// A source line as the database holds it now.
struct SourceLine
{
    bool found = false;
    db::Decimal quantity, done;
    QString code;
};

SourceLine readSource(Tfrm_Base0003 &dm, const BillType &type, int bill, int item)
{
    // The tables come from the fixed bill-type list, the keys are bound.
    SourceLine source;
    // The table names are formatted into the SQL from the BillType, and the bill and item are
    // bound. When no row matches, `found` stays false.
    Tfrm_Base0003::ReadRows(dm.trRead(),
                            QStringLiteral("select d.QUANTITY, d.REFERQTY, m.BILLCODE from %1 d join %2 m on "
                                           "m.BILLID = d.BILLID where d.BILLID = ? and d.ITEMNO = ?")
                                .arg(type.linesTableText(), type.billTableText()),
                            {bill, item}, [&](db::Statement &row) {
                                source.found = true;
                                // A null QUANTITY or REFERQTY counts as 0, so a source line with
                                // nothing taken has its whole quantity open.
                                source.quantity = row.value(0).isNull() ? db::Decimal() : row.value(0).toDecimal();
                                source.done = row.value(1).isNull() ? db::Decimal() : row.value(1).toDecimal();
                                source.code = row.value(2).toString();
                            });
    return source;
}

// Lines copied from a stock bill take from its lines no more than is still
// open there (their quantity less what approved bills took); order lines
// may be delivered beyond.
Outcome beyondSource(const bill::Descriptor &descriptor, Tfrm_Base0003 &dm, db::DataSet &lines)
{
    const int type = lines.fieldIndex(u"REFERBILLTYPE");
    const int bill = lines.fieldIndex(u"REFERBILLID");
    const int item = lines.fieldIndex(u"REFERITEMNO");
    const int quantity = lines.fieldIndex(descriptor.lineFields.quantity);
    // All three reference fields and the quantity field are needed; otherwise nothing is checked.
    if (type < 0 || bill < 0 || item < 0 || quantity < 0)
        return Outcome::done();
    // By source line: what it holds, and what these lines take of it.
    QHash<QString, std::pair<SourceLine, db::Decimal>> taken;
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.value(row, type).isNull() || lines.value(row, bill).isNull() || lines.value(row, item).isNull())
            continue;
        const int sourceType = lines.value(row, type).toInt();
        const int sourceBill = lines.value(row, bill).toInt();
        const int sourceItem = lines.value(row, item).toInt();
        const BillType *source = BillType::find(sourceType);
        // Unknown bill types and types without a stock effect are not limited.
        if (!source || source->stock == StockEffect::None)
            continue;
        const QString key = QStringLiteral("%1/%2/%3").arg(sourceType).arg(sourceBill).arg(sourceItem);
        auto it = taken.find(key);
        // Each source line is queried once; later lines naming it reuse the cached row.
        if (it == taken.end())
            it = taken.insert(key, {readSource(dm, *source, sourceBill, sourceItem), db::Decimal()});
        if (!it->first.found)
            continue; // the approval names the missing source
        // The check is cumulative. With a source quantity of 10 and 4 done, 6 is open. Lines of 4
        // and 3 total 7 at the second line, which is then refused.
        it->second += decimalAt(lines, row, quantity);
        const db::Decimal open = it->first.quantity - it->first.done;
        if (it->second > open) {
            lines.setRecNo(row);
            return Outcome::refused(QStringLiteral("料号[%1]的数量超过来源单据[%2]第%3行的未执行数量%4，不能保存！")
                                        .arg(goodsCode(lines, row), it->first.code)
                                        .arg(sourceItem)
                                        .arg(open.normalized().toString()));
        }
    }
    return Outcome::done();
}

// The line sets whose amounts settle the bills they name, as the posting
// counts them: a settlement moving open bills between traders (kinds 3, 4)
// settles nothing, and its second grid counts only for kinds 5 and 6.
QList<db::DataSet *> settlingLines(BillDocument &doc)
{
    // The main line set settles bills for every settled-code descriptor except a paycheck.
    QList<db::DataSet *> sets{&doc.lines()};
    if (doc.descriptor().billType != btPaycheck)
        return sets;
    const int kind = doc.masterInt(u"BILLKIND");
    // Kinds 3 and 4 return an empty list, so beyondSettled finds nothing to check.
    if (kind == 3 || kind == 4)
        return {};
    // The second grid is added only when it exists and is active.
    if ((kind == 5 || kind == 6) && doc.moreLines() && doc.moreLines()->isActive())
        sets << doc.moreLines();
    return sets;
}

// Money lines keep each bill they name between nothing settled and its
// amount (either sign).
Outcome beyondSettled(BillDocument &doc)
{
    // Only descriptors with a settled code field name bills to settle.
    if (!doc.descriptor().settledCodeField)
        return Outcome::done();
    struct Named
    {
        db::DataSet *lines;
        int row;
        db::Decimal net;
    };
    QHash<QString, Named> named; // by bill type and id
    // QHash iteration order is unspecified, so this list keeps first-seen order. The earliest
    // named bill is reported first.
    QList<QString> order;
    for (db::DataSet *lines : settlingLines(doc)) {
        lines->fetchAll();
        const int type = lines->fieldIndex(u"REFERBILLTYPE");
        const int bill = lines->fieldIndex(u"REFERBILLID");
        const int amount = lines->fieldIndex(u"AMOUNT");
        if (type < 0 || bill < 0 || amount < 0)
            continue;
        for (int row = 0; row < lines->rowCount(); ++row) {
            const db::Value t = lines->value(row, type);
            const db::Value b = lines->value(row, bill);
            // A bill id of 0 names no bill.
            if (t.isNull() || b.isNull() || b.toInt() == 0)
                continue;
            const QString key = QStringLiteral("%1/%2").arg(t.toInt()).arg(b.toInt());
            if (!named.contains(key)) {
                named.insert(key, {lines, row, db::Decimal()});
                order << key;
            }
            named[key].net += decimalAt(*lines, row, amount);
        }
    }
    Tfrm_Base0003 &dm = doc.context().dm;
    for (const QString &key : std::as_const(order)) {
        const Named &n = named[key];
        bool found = false;
        db::Decimal amount, settled;
        QString code;
        Tfrm_Base0003::ReadRows(dm.trRead(),
                                QStringLiteral("select BAMOUNT, BREFERAMT, BCODE from PAYCHEKVIEW where BTYPE = ? and BID = ?"),
                                {key.section(u'/', 0, 0).toInt(), key.section(u'/', 1, 1).toInt()},
                                [&](db::Statement &row) {
                                    found = true;
                                    amount = row.value(0).isNull() ? db::Decimal() : row.value(0).toDecimal();
                                    settled = row.value(1).isNull() ? db::Decimal() : row.value(1).toDecimal();
                                    code = row.value(2).toString();
                                });
        // A bill missing from the view, or lines that cancel out to 0, pass.
        if (!found || n.net.isZero())
            continue;
        const db::Decimal after = settled + n.net;
        const bool positive = amount >= db::Decimal();
        // The net must push past the bound it moves toward. With an amount of 100, 80 settled and
        // a net of 30, 110 is beyond. With 20 settled and a net of -30, -10 is below nothing. A
        // bill of -100 with -80 settled and a net of -30 reaches -110, which is also beyond. A net
        // of -10 on a bill already settled to 120 of 100 moves back toward the range and passes.
        const bool beyond = positive ? n.net.sign() > 0 && after > amount : n.net.sign() < 0 && after < amount;
        const bool belowNothing = positive ? n.net.sign() < 0 && after < db::Decimal()
                                           : n.net.sign() > 0 && after > db::Decimal();
        if (!beyond && !belowNothing)
            continue;
        // The row may be in either line set; its own set's current record moves.
        n.lines->setRecNo(n.row);
        return Outcome::refused(QStringLiteral("单据[") + code
                                + (beyond ? QStringLiteral("]的本次结算金额超过了其未结算金额，不能保存！")
                                          : QStringLiteral("]的本次结算金额使其已结算金额小于零，不能保存！")));
    }
    return Outcome::done();
}

} // namespace

Outcome BillRefusals::undated(db::DataSet &master)
{
    // Only masters that have a BILLDATE field are checked. The outcome carries the label and the
    // field name.
    if (master.fieldIndex(u"BILLDATE") >= 0 && master.isNull(u"BILLDATE"))
        return Outcome::required(QStringLiteral("日期"), QStringLiteral("BILLDATE"));
    return Outcome::done();
}

Outcome BillRefusals::check(BillDocument &document)
{
    if (Outcome o = undated(document.master()); !o.isDone())
        return o;
    db::DataSet &lines = document.lines();
    if (lines.isActive()) {
        // A pending line edit is posted first, so the row being typed is checked too.
        if (lines.isEditing())
            lines.post();
        lines.fetchAll();
        // The settled check still runs when the line set is inactive.
        if (Outcome o = negativeLine(document.descriptor(), lines); !o.isDone())
            return o;
        if (Outcome o = beyondSource(document.descriptor(), document.context().dm, lines); !o.isDone())
            return o;
    }
    return beyondSettled(document);
}

void BillRefusals::labelFields(const bill::Descriptor &descriptor, db::DataSet &master, db::DataSet &lines)
{
    // BILLDATE is labelled first, so a descriptor entry for the same field overrides it.
    master.setDisplayLabel(QStringLiteral("BILLDATE"), QStringLiteral("日期"));
    for (const bill::Lookup &l : descriptor.lookups)
        master.setDisplayLabel(text(l.field), text(l.label));
    for (const bill::HeaderEdit &e : descriptor.edits)
        master.setDisplayLabel(text(e.field), text(e.label));
    for (const bill::LineColumn &c : descriptor.lineColumns)
        lines.setDisplayLabel(text(c.field), text(c.title));
}
