/*
 * Builds and drives one bill of a registered kind: a master record with its goods lines and, for
 * some kinds, a second set of lines, all read and written through cached data sets that share one
 * write transaction. Descriptors are checked by faults() when registered and kept in a registry. A
 * BillDocument takes one descriptor and in init() builds the lines' select, the lookup lists, the
 * field rules and the reactions that fill dependent fields when goods, a warehouse, a date or an
 * employee is chosen. Saving runs a fixed chain: date check, beforeSave rules and price floor,
 * prepareSave, validate, then write under a row lock, after which the bill is reread. Approval,
 * unapproval and removal each reread the bill and test its state first, and the descriptor's Rules
 * object hooks into every stage.
 */
#include "app/core/bases/BillDocument.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

#include "app/core/bases/BillLines.h"
#include "app/core/bases/BillRefusals.h"
#include "app/core/bases/RecordChanges.h"
#include "app/core/bases/FieldRules.h"
#include "app/core/datamodule/OperatorLimits.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Decimal.h"
#include "platform/db/Transaction.h"

using bill::Outcome;
using bill::text;

namespace {

// %1 the lines table, %2 the descriptor's further columns.
constexpr const char16_t *kLinesSelect =
    u"select d.*, %2w.CODE as F_WARECODE, w.NAME as F_WARENAME, w.SPECS as F_WARESPEC, w.COLOR as F_WARECOLOR, "
    u"w.WEIGHTCODE, w.UNITID, w.UINT2, u1.NAME as UNITNAME, u2.NAME as UNIT2NAME from %1 d "
    u"left join BAS_WAREINF w on w.GOODSID = d.GOODSID left join BAS_UNIT u1 on u1.UNITID = w.UNITID "
    u"left join BAS_UNIT u2 on u2.UNITID = w.UINT2 where d.BILLID = :BILLID order by d.ITEMNO";

// Splits a semicolon-separated column list and drops the empty parts, so "A;;B;" gives {"A", "B"}
// and a trailing semicolon is harmless.
QStringList names(const char16_t *list) { return text(list).split(u';', Qt::SkipEmptyParts); }

// Where a bill and its return share the master table, the list and the find
// keep to the bill's own kind.
QString ownKind(const ::BillType &type)
{
    // Counts the registered bill types whose master table matches this one's, ignoring case; a
    // type listed in kBillTypes counts itself, so a table shared with one other kind gives 2.
    const auto sharing = std::count_if(kBillTypes.begin(), kBillTypes.end(), [&](const ::BillType &t) {
        return t.billTableText().compare(type.billTableText(), Qt::CaseInsensitive) == 0;
    });
    // The filter is added only for a non-zero kind on a shared table; for example kind 2 gives "
    // and a.BILLKIND=2". Otherwise the empty string leaves the query unchanged.
    return type.kind != 0 && sharing > 1 ? QStringLiteral(" and a.BILLKIND=%1").arg(type.kind) : QString();
}

// Keeps every hook as bill::Rules defines it; baseRules() hands this out for descriptors that name
// no rules of their own.
class BaseRules final : public bill::Rules
{
};

} // namespace

// Built fresh on each call from the application's data module and login information.
bill::Context bill::Context::current() { return {*appContext().dataModule(), appContext().logInfo()}; }

// The default approval hook is the stock check, so a kind without its own beforeApprove refuses
// approval on a shortage.
Outcome bill::Rules::beforeApprove(BillDocument &document) const { return document.checkStock(); }

namespace {

// A function-local static, so the list is built on first use whatever order the callers run in.
std::vector<const bill::Descriptor *> &registry()
{
    static std::vector<const bill::Descriptor *> all;
    return all;
}

} // namespace

// A descriptor has goods lines when any line column names GOODSID or F_WARECODE, ignoring case;
// columns without a field are skipped.
bool bill::hasGoods(const Descriptor &descriptor)
{
    for (const LineColumn &c : descriptor.lineColumns)
        if (c.field
            && (text(c.field).compare(QStringLiteral("GOODSID"), Qt::CaseInsensitive) == 0
                || text(c.field).compare(QStringLiteral("F_WARECODE"), Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

// Returns each missing piece once, in the order checked; an empty list means the descriptor is
// complete.
QStringList bill::faults(const Descriptor &d)
{
    QStringList found;
    // Adds the description only when the condition holds and the text isn't listed yet, so several
    // line columns lacking a title give one entry.
    const auto lacks = [&found](bool absent, const char *what) {
        if (absent && !found.contains(QLatin1String(what)))
            found << QString::fromLatin1(what);
    };
    // An unknown bill type returns this single entry and runs none of the other checks.
    if (!BillType::find(d.billType))
        return {QStringLiteral("a known billType")};
    lacks(!d.masterColumns, "masterColumns");
    lacks(d.lineColumns.empty(), "lineColumns");
    for (const LineColumn &c : d.lineColumns)
        lacks(!c.field || !c.title, "a line column's field and title");
    const bool goods = hasGoods(d);
    // The base's own select reads goods lines.
    lacks(!d.lineColumns.empty() && !goods && !d.linesSelect, "linesSelect for lines without goods");
    for (const Lookup &l : d.lookups)
        lacks(!l.field || !l.label || !l.listSql, "a lookup's field, label and list");
    for (const HeaderEdit &e : d.edits)
        lacks(!e.field || !e.label, "a header box's field and label");
    const LineFields &f = d.lineFields;
    lacks(!f.quantity || !f.price || !f.amount, "lineFields' quantity, price and amount");
    // Split quantities hand all three fields to the package quantity rule in init, so each must be
    // named.
    lacks(hasParts(d.quantity) && (!f.packages || !f.perPackage || !f.loose),
          "lineFields' packages, perPackage and loose");
    // cashRule refuses with this text when a payment mode needs a paid amount and none is entered.
    lacks(d.cash.field && !d.cash.refusal, "cash.refusal");
    lacks(d.priceFloor.when != PriceFloor::When::Never && !d.priceFloor.text, "priceFloor.text");
    // The stock check and the price floor both read goods per line, so either one needs goods
    // lines.
    lacks((d.stockShortText || d.priceFloor.when != PriceFloor::When::Never) && !goods,
          "goods lines for the stock check and the price floor");
    // The further lines are read through linesSelect with their kind filled in, so they need it,
    // along with the field to total and the text for unequal totals.
    lacks(d.moreLines.kindField && !d.linesSelect, "linesSelect for the further lines");
    lacks(d.moreLines.kindField && (!d.moreLines.sumField || !d.moreLines.unequalText),
          "moreLines' sumField and unequalText");
    lacks(d.source.select && !d.source.copies, "source.copies");
    return found;
}

// Any fault ends the program through qFatal with the faults joined by "; ". Only a complete
// descriptor is stored, and by address, so it must outlive every use of the registry.
bool bill::registerDescriptor(const Descriptor &descriptor)
{
    if (const QStringList lacking = faults(descriptor); !lacking.isEmpty())
        qFatal("The bill descriptor of type %d lacks %s.", descriptor.billType,
               qPrintable(lacking.join(QStringLiteral("; "))));
    registry().push_back(&descriptor);
    return true;
}

// Descriptors in registration order; the same descriptor registered twice appears twice.
const std::vector<const bill::Descriptor *> &bill::descriptors() { return registry(); }

const bill::Rules &bill::baseRules()
{
    // One shared instance, built on the first call.
    static const BaseRules rules{};
    return rules;
}

// Owning constructor: it makes its own write transaction and master data set, with cached updates
// so that edits stay local until write applies them, and the master selects one bill by :BILLID.
BillDocument::BillDocument(const bill::Descriptor &descriptor, bill::Context context)
    : m_descriptor(descriptor),
      m_context(context),
      m_ownTransaction(std::make_unique<db::Transaction>(context.dm.dbDemo(), db::TransactionOptions::write())),
      m_ownMaster(std::make_unique<db::DataSet>(context.dm.dbDemo())),
      m_master(m_ownMaster.get()),
      m_transaction(m_ownTransaction.get())
{
    m_master->setTransaction(m_transaction);
    m_master->setCachedUpdates(true);
    m_master->setSelectSql(oneBillSelect());
    init();
}

// Borrowing constructor: the master and transaction belong to the caller and must outlive the
// document; nothing is set on the master here beyond what init adds.
BillDocument::BillDocument(const bill::Descriptor &descriptor, bill::Context context, db::DataSet &master,
                           db::Transaction &transaction)
    : m_descriptor(descriptor), m_context(context), m_master(&master), m_transaction(&transaction)
{
    init();
}

BillDocument::~BillDocument()
{
    // The rules follow the data sets; they go first.
    m_masterRules.reset();
    m_lineRules.reset();
    // The lookup lists are raw pointers owned here and deleted explicitly; the data sets held by
    // unique_ptr are released after this body.
    qDeleteAll(m_lookupLists);
}

// Shared by both constructors. rules().couple runs last so that the kind's rules see the data
// sets, lists and reactions already in place.
void BillDocument::init()
{
    m_lines = std::make_unique<db::DataSet>(m_context.dm.dbDemo());
    m_lines->setObjectName(QStringLiteral("qryDetail"));
    // Master and lines are written in one transaction.
    m_lines->setTransaction(m_transaction);
    m_lines->setCachedUpdates(true);
    // The extra columns go in front of the ware columns with a trailing ", ", so "d.X" gives
    // "select d.*, d.X, w.CODE ...".
    const QString extra = m_descriptor.lineExtraColumns ? text(m_descriptor.lineExtraColumns) + QStringLiteral(", ")
                                                        : QString();
    const bill::MoreLines &more = m_descriptor.moreLines;
    if (!m_descriptor.linesSelect)
        m_lines->setSelectSql(QString::fromUtf16(kLinesSelect).arg(linesTable(), extra));
    else
        m_lines->setSelectSql(more.kindField ? text(m_descriptor.linesSelect).arg(0) : text(m_descriptor.linesSelect));
    if (more.kindField) {
        m_moreLines = std::make_unique<db::DataSet>(m_context.dm.dbDemo());
        m_moreLines->setObjectName(QStringLiteral("qryDetail2"));
        m_moreLines->setTransaction(m_transaction);
        m_moreLines->setCachedUpdates(true);
        m_moreLines->setSelectSql(text(m_descriptor.linesSelect).arg(more.kind));
    }
    // One list per lookup, in the same order, so m_lookupLists[i] matches lookups[i]; lookupList,
    // validate and the choice reactions rely on this. The lists are opened only by openLists.
    for (const bill::Lookup &l : m_descriptor.lookups) {
        auto *list = new db::DataSet(m_context.dm.dbDemo());
        list->setSelectSql(text(l.listSql));
        m_lookupLists << list;
    }
    m_masterRules = std::make_unique<FieldRules>(m_master);
    m_lineRules = std::make_unique<FieldRules>(m_lines.get());
    BillRefusals::labelFields(m_descriptor, *m_master, *m_lines);

    // A new line belongs to the bill and comes last.
    m_lines->setAfterInsert([this](db::DataSet &line) {
        line.setValue(u"BILLID", billId());
        // The item number is taken from the row count at the moment of the insert.
        line.setValue(u"ITEMNO", line.rowCount());
    });
    // Every new master record gets its key, number and defaults from fillNewBill.
    m_master->setAfterInsert([this](db::DataSet &) { fillNewBill(); });
    // The operator edits within his edit range; the document's own edits
    // (a save putting the bill back into edit) are none of his.
    m_master->setBeforeEdit([this](db::DataSet &) {
        // save raises m_ownEdit for its whole run, so its own edit() calls pass without the range
        // check.
        if (m_ownEdit)
            return true;
        const Outcome range = mayEdit();
        // When operatorEdit is set it receives the outcome and decides; otherwise the edit goes
        // ahead only when mayEdit allows it.
        return operatorEdit ? operatorEdit(range) : range.isDone();
    });
    m_lineRules->on(QStringLiteral("GOODSID"), [this](db::DataSet &line) {
        BillLines::fillGoods(m_context.dm, m_descriptor, *m_master, line);
        // What a goods chosen reads (the bill's own rules) is read under the
        // bill's warehouse now.
        if (rules().followsStore() && line.fieldIndex(u"STOREID") >= 0)
            line.setValue(u"STOREID", m_master->value(u"STOREID"));
    });
    const bill::LineFields &f = m_descriptor.lineFields;
    // Split quantities tie packages, per package and loose to the total quantity; TypedWithParts
    // also adds the loose quantity rule. The amount rule is added for every kind.
    if (bill::hasParts(m_descriptor.quantity))
        m_lineRules->addPackageQuantity(text(f.packages), text(f.perPackage), text(f.loose), text(f.quantity));
    if (m_descriptor.quantity == bill::QuantityRule::TypedWithParts)
        m_lineRules->addLooseQuantity(text(f.packages), text(f.perPackage), text(f.loose), text(f.quantity));
    m_lineRules->addAmount(text(f.amount), text(f.price), text(f.quantity), text(f.priceCopy));
    // A warehouse change moves the lines' store figures only for kinds whose rules follow the
    // store.
    if (rules().followsStore())
        m_masterRules->on(QStringLiteral("STOREID"), [this](db::DataSet &) { followStore(); });
    m_masterRules->on(QStringLiteral("BILLDATE"), [this](db::DataSet &) { dateChanged(); });
    // An employee chosen brings his department.
    m_masterRules->on(QStringLiteral("EMPID"), [this](db::DataSet &master) {
        const db::Value emp = master.value(u"EMPID");
        // Only a non-null employee is looked up, and only when the master has DEPARTMENTID;
        // clearing the employee leaves the department as it was.
        if (!emp.isNull() && master.fieldIndex(u"DEPARTMENTID") >= 0)
            master.setValue(u"DEPARTMENTID", m_context.dm.SelectValue(
                                                 QStringLiteral("select DEPARTMENTID from BAS_EMP where EMPID=?"), {emp}));
    });
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i) {
        // Lookups without copiesOnChoice get no reaction.
        const QStringList copies = names(m_descriptor.lookups[i].copiesOnChoice);
        if (copies.isEmpty())
            continue;
        // Captures the index and the copy list by value; the index stays valid because the lists
        // were built in the same order.
        m_masterRules->on(text(m_descriptor.lookups[i].field), [this, i, copies](db::DataSet &master) {
            const QString field = text(m_descriptor.lookups[i].field);
            const db::Value key = master.value(field);
            db::DataSet *list = m_lookupLists[i];
            // Nothing is copied before openLists has opened the list or while the key is empty,
            // and a copied field whose lookup gives null keeps its old value.
            if (key.isNull() || !list->isActive())
                return;
            for (const QString &f : copies) {
                const db::Value v = list->lookup(field, {key}, f);
                if (!v.isNull())
                    master.setValue(f, v);
            }
        });
    }
    rules().couple(*this);
}

// Does nothing for a line without goods or when the rules don't follow the store. Afterwards the
// line's STOREID is stamped with the master's, so renewStaleStoreFigures treats the line as
// current.
void BillDocument::readStoreFigures(db::DataSet &line)
{
    if (!rules().followsStore() || line.isNull(u"GOODSID"))
        return;
    rules().readStoreFigures(*this, line);
    if (line.fieldIndex(u"STOREID") >= 0)
        line.setValue(u"STOREID", m_master->value(u"STOREID"));
}

// Only the lines of the bill being edited follow: a new bill's default
// warehouse comes before its lines are read.
void BillDocument::followStore()
{
    db::DataSet &lines = *m_lines;
    // A pending line edit is posted first, so that moving between rows does not lose it.
    if (!lines.isActive() || lines.param(QStringLiteral("BILLID")).toInt() != billId())
        return;
    if (lines.isEditing())
        lines.post();
    // fetchAll makes rowCount cover every row, not only those fetched so far.
    lines.fetchAll();
    // The current row is restored afterwards when it is still in range; a negative position is not
    // restored.
    const int at = lines.recNo();
    for (int row = 0; row < lines.rowCount(); ++row) {
        lines.setRecNo(row);
        lines.edit();
        readStoreFigures(lines);
        lines.post();
    }
    if (at >= 0 && at < lines.rowCount())
        lines.setRecNo(at);
}

// At save, only the lines whose STOREID differs from the master's are reread. This catches a
// warehouse chosen while followStore skipped the lines; for example, with master store 5 and lines
// on 5, 3 and 5, only the second line is reread.
void BillDocument::renewStaleStoreFigures()
{
    db::DataSet &lines = *m_lines;
    const int field = lines.fieldIndex(u"STOREID");
    // Nothing to compare against when the master has no warehouse or the lines have no STOREID
    // column.
    if (!rules().followsStore() || field < 0 || m_master->isNull(u"STOREID"))
        return;
    const db::Value store = m_master->value(u"STOREID");
    lines.fetchAll();
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.value(row, field) == store)
            continue;
        lines.setRecNo(row);
        lines.edit();
        readStoreFigures(lines);
        lines.post();
    }
}

// Main lines first, then the further lines; every loop over the lines covers both sets.
QList<db::DataSet *> BillDocument::allLines() const
{
    QList<db::DataSet *> all{m_lines.get()};
    if (m_moreLines)
        all << m_moreLines.get();
    return all;
}

// Opens a closed set, posts a pending edit and fetches every row before adding; null values are
// skipped, and with no rows the default Decimal is returned.
db::Decimal BillDocument::sum(db::DataSet &lines, const QString &field)
{
    if (!lines.isActive())
        lines.open();
    if (lines.isEditing())
        lines.post();
    lines.fetchAll();
    db::Decimal total;
    const int column = lines.fieldIndex(field);
    for (int row = 0; row < lines.rowCount(); ++row)
        if (!lines.value(row, column).isNull())
            total += lines.value(row, column).toDecimal();
    return total;
}

Outcome BillDocument::checkSumsAgree()
{
    const bill::MoreLines &more = m_descriptor.moreLines;
    if (!m_moreLines)
        return Outcome::done();
    const QString field = text(more.sumField);
    // For example, main lines of 100 and 50 against further lines totalling 150 pass, while 149 is
    // refused with unequalText.
    if (sum(*m_lines, field) != sum(*m_moreLines, field))
        return Outcome::refused(text(more.unequalText));
    return Outcome::done();
}

// Gives 0 when the master is closed, or empty and not being edited, and also for a null field, so
// 0 cannot be told apart from a missing value.
int BillDocument::masterInt(QStringView field) const
{
    if (!m_master->isActive() || (m_master->isEmpty() && !m_master->isEditing()))
        return 0;
    const db::Value v = m_master->value(field);
    return v.isNull() ? 0 : v.toInt();
}

const bill::Rules &BillDocument::rules() const
{
    // Falls back to the shared BaseRules when the descriptor names none.
    return m_descriptor.rules ? *m_descriptor.rules : bill::baseRules();
}

// The master table name is upper-cased for the SQL built here; the lines table name is used as the
// type gives it.
QString BillDocument::masterTable() const { return m_descriptor.type().billTableText().toUpper(); }
QString BillDocument::linesTable() const { return m_descriptor.type().linesTableText(); }

// Gives 0 when there is no bill, including an empty master that is not being edited.
int BillDocument::billId() const
{
    if (!m_master->isActive() || (m_master->isEmpty() && !m_master->isEditing()))
        return 0;
    return m_master->value(u"BILLID").toInt();
}

bool BillDocument::hasBill() const { return m_master->isActive() && !m_master->isEmpty(); }

// -1 stands for a bill without a state.
int BillDocument::state() const
{
    const db::Value s = m_master->value(u"BILLSTATE");
    return s.isNull() ? -1 : s.toInt();
}

QString BillDocument::option(const QString &name) const { return m_context.dm.ReadOption(name); }

// The warehouse counts when the descriptor names no option, or when the first part of the option's
// value equals storeValue.
bool BillDocument::storeCounts() const
{
    return !m_descriptor.storeOption
           || bill::firstOf(option(text(m_descriptor.storeOption))) == text(m_descriptor.storeValue);
}

// A missing or non-numeric option gives 0, which write treats as no limit.
int BillDocument::lineLimit() const { return option(QStringLiteral("DetailRecordNum")).toInt(); }

// Matches the field ignoring case and returns nullptr when no lookup names it.
db::DataSet *BillDocument::lookupList(QStringView field) const
{
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i)
        if (field.compare(text(m_descriptor.lookups[i].field), Qt::CaseInsensitive) == 0)
            return m_lookupLists[i];
    return nullptr;
}

// Opens each lookup list with its own select and reads the default ids; a default without SQL
// stays 0, which fillNewBill skips. It must run before a new bill is appended for the defaults to
// apply.
void BillDocument::openLists()
{
    for (db::DataSet *list : std::as_const(m_lookupLists))
        m_context.dm.OpenSQL(*list, list->selectSql());
    const bill::Defaults &d = m_descriptor.defaults;
    auto read = [this](const char16_t *sql) { return sql ? m_context.dm.SelectValue(text(sql)).toInt() : 0; };
    defaultTrader = read(d.trader);
    defaultPayMode = read(d.payMode);
    defaultStore = read(d.store);
}

void BillDocument::closeLists()
{
    for (db::DataSet *list : std::as_const(m_lookupLists))
        list->close();
}

// For example, a StartNum of " 200" gives "select first 200 ..."; a Seek of 0 limits the list to
// the operator's own bills.
QString BillDocument::listSelect() const
{
    const TLogInfo &info = m_context.login;
    QString sql = QStringLiteral("select ");
    if (const int first = info.StartNum.trimmed().toInt(); first > 0)
        sql += QStringLiteral("first %1 ").arg(first);
    sql += text(m_descriptor.masterColumns) + QStringLiteral(" from ") + masterTable()
           + QStringLiteral(" a where a.billid>0") + ownKind(m_descriptor.type());
    if (info.Seek == 0)
        sql += QStringLiteral(" and opid=%1").arg(info.OpId);
    return sql + text(m_descriptor.listOrder ? m_descriptor.listOrder : bill::kListOrder);
}

QString BillDocument::oneBillSelect() const
{
    return QStringLiteral("select ") + text(m_descriptor.masterColumns) + QStringLiteral(" from ") + masterTable()
           + QStringLiteral(" a where a.billid = :BILLID");
}

// The conditions are appended after "a.billid>0" and the kind filter, so they must join onto them,
// for instance by starting with " and". When Seek is 0 the operator's id is appended after the
// caller's values, matching the last placeholder. The order falls back from findOrder to listOrder
// to kListOrder.
QString BillDocument::findSelect(const QString &conditions, QList<db::Value> &values) const
{
    QString sql = QStringLiteral("select ") + text(m_descriptor.masterColumns) + QStringLiteral(" from ") + masterTable()
                  + QStringLiteral(" a where a.billid>0") + ownKind(m_descriptor.type()) + conditions;
    if (m_context.login.Seek == 0) {
        sql += QStringLiteral(" and opid=?");
        values << m_context.login.OpId;
    }
    const char16_t *order = m_descriptor.findOrder ? m_descriptor.findOrder : m_descriptor.listOrder;
    return sql + text(order ? order : bill::kListOrder);
}

// Must run before a save writes. The master is keyed by BILLID and refreshed through the one-bill
// select; lines with linesWritten use only the listed columns, and otherwise both line sets are
// keyed by BILLID and ITEMNO.
void BillDocument::generateStatements()
{
    m_master->generateStatements(masterTable(), {QStringLiteral("BILLID")});
    m_master->setRefreshSql(oneBillSelect());
    for (db::DataSet *lines : allLines()) {
        if (m_descriptor.linesWritten)
            BillLines::setStatements(*lines, linesTable(), names(m_descriptor.linesWritten));
        else
            lines->generateStatements(linesTable(), {QStringLiteral("BILLID"), QStringLiteral("ITEMNO")});
    }
}

// The master is closed before the parameter is set, so that reopening reads the new id.
void BillDocument::open(int id)
{
    m_master->close();
    m_master->setParam(QStringLiteral("BILLID"), id);
    m_master->open();
    loadLines();
}

void BillDocument::loadLines()
{
    if (m_master->state() == db::DataSet::State::Edit)
        return; // the lines being edited stay
    const int id = billId();
    for (db::DataSet *lines : allLines()) {
        // For example, lines already open on bill 12 with nothing pending are kept when bill 12 is
        // loaded again, while lines open on bill 11 are reopened on 12.
        if (lines->isActive() && lines->param(QStringLiteral("BILLID")).toInt() == id && !lines->hasPendingUpdates())
            continue;
        reopen(*lines);
    }
}

// Uses billId() at the time of the call, so with no bill the lines reopen empty on id 0.
void BillDocument::reopen(db::DataSet &lines)
{
    lines.close();
    lines.setParam(QStringLiteral("BILLID"), billId());
    lines.open();
}

// Opens a closed master first; the append triggers fillNewBill through the afterInsert hook.
Outcome BillDocument::newBill()
{
    if (!m_master->isActive())
        m_master->open();
    m_master->append();
    return Outcome::done();
}

void BillDocument::fillNewBill()
{
    const TLogInfo &info = m_context.login;
    const ::BillType &type = m_descriptor.type();
    // A key that is already set is kept; otherwise a new one is drawn from the key generator for
    // the bill's table.
    if (m_master->isNull(u"BILLID"))
        m_master->setValue(u"BILLID", m_context.dm.GetNewKey(QStringLiteral("fin_fun0021"), type.billTableText()));
    // Remembers the date the number was made for, so dateChanged renumbers only on a real change.
    m_numberDate = QDate::currentDate();
    m_master->setValue(u"billcode", m_context.dm.GetBillCode(info.ShopId, type.number, QDateTime::currentDateTime()));
    m_master->setValue(u"opid", info.OpId);
    m_master->setValue(u"shopid", int(info.ShopId));
    m_master->setValue(u"billdate", m_numberDate);
    // Each default is applied only when it is non-zero and the master has that field.
    for (const auto &[field, id] : {qMakePair(u"STOREID", defaultStore), qMakePair(u"TRADERID", defaultTrader),
                                    qMakePair(u"PAYMETHODID", defaultPayMode)}) {
        if (id != 0 && m_master->fieldIndex(field) >= 0)
            m_master->setValue(field, id);
    }
    for (const bill::HeaderEdit &e : m_descriptor.edits) {
        if (e.initial)
            m_master->setValue(text(e.field), db::Value(text(e.initial)));
    }
    // Order matters here: the kind's afterInsert, then the caller's afterNewBill, then the lines
    // reopened empty on the new id. Last comes a snapshot of the filled-in record, so hasChanges
    // does not count the defaults as changes.
    rules().afterInsert(*this);
    if (afterNewBill)
        afterNewBill();
    for (db::DataSet *lines : allLines())
        reopen(*lines);
    m_untouched = RecordValues(*m_master);
}

// A new number only when the date of an unsaved bill really changes: the
// number's series follows the date, a saved bill keeps its number.
void BillDocument::dateChanged()
{
    // Only an unsaved bill is renumbered, and a null date is ignored.
    if (m_master->state() != db::DataSet::State::Insert)
        return;
    const db::Value v = m_master->value(u"BILLDATE");
    if (v.isNull())
        return;
    const QDate date = v.toDate();
    if (date == m_numberDate)
        return;
    m_numberDate = date;
    m_master->setValue(u"billcode", m_context.dm.GetBillCode(m_context.login.ShopId, m_descriptor.type().number,
                                                            QDateTime(date, QTime())));
}

// Each step can refuse, and the first refusal wins; a master that is not being edited is refused
// with an empty message.
Outcome BillDocument::save()
{
    if (!m_master->isEditing())
        return Outcome::refused({});
    // The scope guard restores the previous flag on every return and on an exception, so the
    // edit() calls inside the save pass without the range check only while it runs.
    const bool wasOwn = std::exchange(m_ownEdit, true);
    const auto restore = qScopeGuard([&] { m_ownEdit = wasOwn; });
    if (Outcome o = BillRefusals::undated(*m_master); !o.isDone())
        return o;
    if (Outcome o = checkBeforeSave(); !o.isDone())
        return o;
    if (Outcome o = prepareSave(); !o.isDone())
        return o;
    if (Outcome o = validate(); !o.isDone())
        return o;
    return write();
}

// The kind's beforeSave runs before the price floor, and its refusal is returned first.
Outcome BillDocument::checkBeforeSave()
{
    if (Outcome o = rules().beforeSave(*this); !o.isDone())
        return o;
    return checkPriceFloor(bill::PriceFloor::When::Save);
}

// Posts the lines and refuses empty lines only when the descriptor gives emptyLinesText; each line
// set is checked by saveRefusal before anything else is changed.
Outcome BillDocument::prepareSave()
{
    for (db::DataSet *lines : allLines())
        if (lines->isEditing())
            lines->post();
    m_lines->fetchAll();
    if (m_lines->rowCount() == 0 && m_descriptor.emptyLinesText)
        return Outcome::refused(text(m_descriptor.emptyLinesText));
    for (db::DataSet *lines : allLines()) {
        if (const std::optional<QString> refusal = BillLines::saveRefusal(m_descriptor, *lines))
            return Outcome::refused(*refusal);
    }
    if (m_lines->isEditing())
        m_lines->post();
    // Rereads the lines left on another warehouse before the master is marked saved.
    renewStaleStoreFigures();
    // The edit passes the beforeEdit hook because save has set m_ownEdit.
    if (m_master->state() == db::DataSet::State::Browse)
        m_master->edit();
    if (m_master->isNull(u"BillKind"))
        m_master->setValue(u"BillKind", m_descriptor.type().kind);
    // Every save puts the bill back into the saved state, which the lock check in write compares
    // against.
    m_master->setValue(u"BillState", int(bsSaved));
    BillLines::prepareForSave(m_descriptor, *m_master, *m_lines);
    numberMoreLines();
    // cashRule runs last, on AMOUNT as it stands after the line preparation.
    return cashRule();
}

// Restamps every further line with the bill's id, a sequential ITEMNO and the kind, and fills the
// zero fields that are null. For example, an itemBase of 1000 numbers three rows 1000, 1001 and
// 1002; both sets write to linesTable, so the base keeps these numbers apart from the main lines'.
void BillDocument::numberMoreLines()
{
    if (!m_moreLines)
        return;
    const bill::MoreLines &more = m_descriptor.moreLines;
    db::DataSet &lines = *m_moreLines;
    if (!lines.isActive())
        return;
    lines.fetchAll();
    const db::Value id = m_master->value(u"BILLID");
    const QStringList zero = names(m_descriptor.lineZeroFields);
    for (int row = 0; row < lines.rowCount(); ++row) {
        lines.setRecNo(row);
        lines.edit();
        for (const QString &f : zero)
            if (lines.fieldIndex(f) >= 0 && lines.isNull(f))
                lines.setValue(f, 0);
        lines.setValue(u"BILLID", id);
        lines.setValue(u"ITEMNO", row + more.itemBase);
        lines.setValue(text(more.kindField), more.kind);
        lines.post();
    }
}

// The cash paid with the bill by its payment mode.
Outcome BillDocument::cashRule()
{
    const bill::CashRule &cash = m_descriptor.cash;
    if (!cash.field)
        return Outcome::done();
    db::Decimal total = m_master->isNull(u"AMOUNT") ? db::Decimal() : m_master->value(u"AMOUNT").toDecimal();
    // An option starting with "1" rounds the total to whole units before the cash rule, so for
    // example 123.4 becomes 123 and AMOUNT is rewritten.
    if (cash.wholeTotalOption && option(text(cash.wholeTotalOption)).trimmed().left(1) == QLatin1String("1")) {
        total = total.rounded(0);
        m_master->setValue(u"AMOUNT", total);
    }
    const db::Value mode = m_master->value(u"PAYMETHODID");
    const int m = mode.isNull() ? 0 : mode.toInt();
    if (m == 1) {
        m_master->setValue(text(cash.field), total);
    } else if (bill::fixesCash(m)) {
        m_master->setValue(text(cash.field), db::Decimal());
    } else {
        const db::Value paid = m_master->value(text(cash.field));
        if (paid.isNull() || paid.toDecimal() <= db::Decimal())
            return Outcome::refused(text(cash.refusal), text(cash.field));
    }
    return Outcome::done();
}

// The checks run in a fixed order: shared refusals, the kind's validate, required lookups in
// descriptor order (the first missing one is refused), the warehouse at save, then required header
// boxes, which are blank after trimming.
Outcome BillDocument::validate()
{
    if (Outcome o = BillRefusals::check(*this); !o.isDone())
        return o;
    if (Outcome o = rules().validate(*this); !o.isDone())
        return o;
    for (const bill::Lookup &l : m_descriptor.lookups) {
        if (!l.required || !m_master->isNull(text(l.field)))
            continue;
        // The label as shown, its colon included: "购买客户:不能为空".
        return Outcome::refused(text(l.label) + QStringLiteral("不能为空"), text(l.field));
    }
    if (Outcome o = checkStoreNeeded(bill::Descriptor::StoreNeeded::AtSave); !o.isDone())
        return o;
    for (const bill::HeaderEdit &e : m_descriptor.edits)
        if (e.required && m_master->value(text(e.field)).toString().trimmed().isEmpty())
            return Outcome::required(text(e.label), text(e.field));
    // The fields a choice keeps: the chosen row's, empty without a choice.
    for (int i = 0; i < int(m_descriptor.lookups.size()); ++i) {
        const bill::Lookup &l = m_descriptor.lookups[i];
        for (const QString &f : names(l.copiesOnSave)) {
            const db::Value key = m_master->value(text(l.field));
            db::DataSet *list = m_lookupLists[i];
            // Each copied field is overwritten on every save, so a value typed by hand does not
            // survive a chosen row.
            m_master->setValue(f, key.isNull() || !list->isActive() ? db::Value()
                                                                   : list->lookup(text(l.field), {key}, f));
        }
    }
    return Outcome::done();
}

// The lines were fully fetched in prepareSave, so rowCount is the real count. For example, a
// DetailRecordNum of 50 refuses 51 lines unless the kind is unlimited.
Outcome BillDocument::write()
{
    const int limit = lineLimit();
    if (limit != 0 && m_lines->rowCount() > limit && !m_descriptor.unlimitedLines)
        return Outcome::refused(QStringLiteral("单据明细记录条数大于规定的记条录数，\r规定记录条数是:")
                                + QString::number(limit));
    const int id = billId();
    db::Transaction &tr = *m_transaction;
    bool approvedMeanwhile = false;
    try {
        tr.run([&] {
            // The bill's row stays locked from this check to the commit, so
            // an approval elsewhere either came before (and is seen) or
            // waits.
            const db::Value state = tr.selectValue(
                QStringLiteral("select billstate from %1 where billid=? with lock").arg(masterTable()), {id});
            // A null state, meaning no row yet for a new bill, counts as not approved; any stored
            // state other than saved counts as moved on.
            approvedMeanwhile = !state.isNull() && state.toInt() != bsSaved;
            if (approvedMeanwhile)
                return;
            // The master row is written before the lines that name it, and everything sits inside
            // the one transaction.
            m_master->post();
            m_master->applyUpdates();
            for (db::DataSet *lines : allLines())
                lines->applyUpdates();
        });
    } catch (const db::DbError &) {
        // Nothing of the bill was written: it stays open as the operator
        // left it, to be corrected and saved again.
        if (m_master->state() == db::DataSet::State::Browse && hasBill())
            m_master->edit();
        throw;
    }
    // The local edit is thrown away and the bill is reloaded as the database now holds it.
    if (approvedMeanwhile) {
        dropEdit();
        return Outcome::changedMeanwhile(QStringLiteral("该单据已经被另一个用户核准，不能保存。"),
                                         QStringLiteral("操作提示"));
    }
    rereadWhole();
    return Outcome::done();
}

// What the database made of the bill (computed columns, the figures of the
// bills its lines name) shows at once.
void BillDocument::rereadWhole()
{
    if (hasBill())
        m_master->refresh();
    for (db::DataSet *lines : allLines())
        reopen(*lines);
}

// Cancels the master's edit and drops every cached update. Only an existing bill is refreshed,
// since an inserted one has no row to refresh. Closing the lines makes loadLines reopen them on
// the current bill.
void BillDocument::dropEdit()
{
    const bool wasInsert = m_master->state() == db::DataSet::State::Insert;
    m_master->cancel();
    m_master->cancelUpdates();
    for (db::DataSet *lines : allLines())
        lines->cancelUpdates();
    if (!wasInsert && hasBill())
        m_master->refresh();
    for (db::DataSet *lines : allLines())
        lines->close();
    loadLines();
}

// An operator whose canedit flag starts with "1" may edit any bill; others may edit only their
// own. With no bill, editing is allowed. Each call queries the operator table.
Outcome BillDocument::mayEdit() const
{
    const TLogInfo &info = m_context.login;
    const QString canEdit =
        m_context.dm.SelectValue(QStringLiteral("select canedit from bas_opter where opid=?"), {info.OpId}).toString();
    if (canEdit.left(1) == QLatin1String("1") || !hasBill() || m_master->value(u"opid").toInt() == info.OpId)
        return Outcome::done();
    return Outcome::refused(QStringLiteral("因您的编辑范围所限，您不能编辑该记录！"));
}

// Refreshes only in Browse, so an edit in progress is not overwritten; with no bill it gives
// false, which the check methods turn into a refusal with an empty message.
bool BillDocument::reread()
{
    if (!hasBill())
        return false;
    if (m_master->state() == db::DataSet::State::Browse)
        m_master->refresh();
    return true;
}

// A CheckorIsSame of "0" forbids approving a bill one made oneself; any other value allows it. The
// kind's beforeApprove runs before the price floor.
Outcome BillDocument::checkApprove()
{
    if (!reread())
        return Outcome::refused({});
    if (state() == bsChecked)
        return Outcome::refused(QStringLiteral("此单据已经核准,不能再进行核准！"));
    if (option(QStringLiteral("CheckorIsSame")) == QLatin1String("0")
        && m_master->value(u"opid").toInt() == m_context.login.OpId)
        return Outcome::refused(QStringLiteral("制单与核准不允许是同一人，不能进行核准操作！"));
    if (Outcome o = rules().beforeApprove(*this); !o.isDone())
        return o;
    return checkPriceFloor(bill::PriceFloor::When::Approve);
}

// The range check comes after the state checks; beforeStateChange runs just before the update, and
// the approving operator becomes the checker.
Outcome BillDocument::approve()
{
    if (Outcome o = checkApprove(); !o.isDone())
        return o;
    if (Outcome o = mayEdit(); !o.isDone())
        return o;
    if (beforeStateChange)
        beforeStateChange();
    return changeState(bsSaved, bsChecked, m_context.login.OpId, QStringLiteral("此单据已经核准,不能再进行核准！"));
}

Outcome BillDocument::checkUnapprove()
{
    if (!reread())
        return Outcome::refused({});
    if (state() == bsSaved)
        return Outcome::refused(QStringLiteral("此单据是保存状态不能进行反核准！"));
    return rules().beforeUnapprove(*this);
}

// Going back to saved clears the checker with a null value.
Outcome BillDocument::unapprove()
{
    if (Outcome o = checkUnapprove(); !o.isDone())
        return o;
    if (Outcome o = mayEdit(); !o.isDone())
        return o;
    if (beforeStateChange)
        beforeStateChange();
    return changeState(bsChecked, bsSaved, db::Value(), QStringLiteral("此单据是保存状态不能进行反核准！"));
}

Outcome BillDocument::checkEdit()
{
    if (!reread())
        return Outcome::refused({});
    if (state() == bsChecked)
        return Outcome::refused(QStringLiteral("此单据已经审核不能修改！"));
    return Outcome::done();
}

// While the master is being edited, loadLines returns at once, so the lines are not reloaded.
void BillDocument::cancelLines()
{
    for (db::DataSet *lines : allLines())
        lines->cancelUpdates();
    loadLines();
}

// Outside an edit nothing counts as changed, and any pending line work counts. A new bill is
// compared with the snapshot taken in fillNewBill, so its defaults alone don't count; an existing
// bill goes by its edit flag or update status.
bool BillDocument::hasChanges() const
{
    if (!m_master->isEditing())
        return false;
    for (db::DataSet *lines : allLines())
        if (lines->isActive() && (lines->isEditing() || lines->hasPendingUpdates()))
            return true;
    if (m_master->state() == db::DataSet::State::Insert)
        return RecordValues(*m_master) != m_untouched;
    return m_master->isEditChanged() || m_master->updateStatus() != db::DataSet::UpdateStatus::Unmodified;
}

void BillDocument::discard()
{
    if (m_master->isEditing())
        dropEdit();
}

Outcome BillDocument::checkRemove()
{
    if (!reread())
        return Outcome::refused({});
    if (m_master->value(u"BillState").toInt() == bsChecked)
        return Outcome::refused(QStringLiteral("此单据已经审核不能删除！"));
    return mayEdit();
}

// With cached updates the delete is applied inside the transaction. Afterwards the lines are
// closed and reloaded on whichever bill the master now points at, or on id 0 when it is empty.
Outcome BillDocument::remove()
{
    if (Outcome o = checkRemove(); !o.isDone())
        return o;
    db::Transaction &tr = *m_transaction;
    try {
        tr.run([&] {
            m_master->deleteRecord();
            if (m_master->cachedUpdates())
                m_master->applyUpdates();
        });
    } catch (const db::DbError &) {
        // Refused (the bill is named elsewhere): nothing stays pending, the
        // bill is shown again as the database holds it.
        if (m_master->cachedUpdates())
            m_master->cancelUpdates();
        for (db::DataSet *lines : allLines())
            lines->close();
        loadLines();
        throw;
    }
    for (db::DataSet *lines : allLines())
        lines->close();
    loadLines();
    return Outcome::done();
}

// The update carries BILLSTATE=from, so it changes only a bill still in the expected state. If two
// workstations approve at once, the first changes one row and the second none, and the second gets
// changedMeanwhile with the refusal text. withinApproval runs in the same transaction only after a
// successful approval, so its bookings commit or fail with the state change.
Outcome BillDocument::changeState(int from, int to, const db::Value &checker, const QString &refusal)
{
    qint64 changed = 0;
    m_transaction->run([&] {
        changed = m_transaction->execute(
            QStringLiteral("update %1 set BILLSTATE=?, CHECKORID=? where BILLID=? and BILLSTATE=?").arg(masterTable()),
            {to, checker, billId(), from});
        if (changed > 0 && to == bsChecked)
            rules().withinApproval(*this, *m_transaction);
    });
    // The database booked the change: the settled amounts of the bill and
    // of the bills its lines name.
    rereadWhole();
    // Another workstation moved the bill meanwhile.
    return changed > 0 ? Outcome::done() : Outcome::changedMeanwhile(refusal);
}

// Each goods and warehouse of the bill, all its lines together, against the
// stock on hand there; a goods without a stock row has none.
Outcome BillDocument::checkStock()
{
    if (!storeCounts())
        return Outcome::done();
    if (Outcome o = checkStoreNeeded(bill::Descriptor::StoreNeeded::AtApproval); !o.isDone())
        return o;
    if (!m_descriptor.stockShortText)
        return Outcome::done();
    if (option(QStringLiteral("ZeroOnhand")) != QLatin1String("0"))
        return Outcome::done();
    if (const std::optional<QString> code = BillLines::stockShortage(m_context.dm, m_descriptor, *m_master, *m_lines))
        return Outcome::refused(QStringLiteral("料号[") + *code + text(m_descriptor.stockShortText));
    return Outcome::done();
}

// The warehouse box's label as shown, its colon included: "出货仓库:不能为空".
Outcome BillDocument::checkStoreNeeded(bill::Descriptor::StoreNeeded when) const
{
    if (m_descriptor.storeNeeded != when || !storeCounts())
        return Outcome::done();
    const db::Value store = m_master->value(u"STOREID");
    if (!store.isNull() && store.toInt() != 0)
        return Outcome::done();
    QString label;
    for (const bill::Lookup &l : m_descriptor.lookups)
        if (text(l.field).compare(QStringLiteral("STOREID"), Qt::CaseInsensitive) == 0)
            label = text(l.label);
    return Outcome::refused(label + QStringLiteral("不能为空"), QStringLiteral("STOREID"));
}

// Acts only at the configured stage and company kind and on open lines, which are posted and fully
// fetched first; operators allowed to override prices are exempt. The first line below its
// reference price is refused, and at save the cursor moves to that line.
Outcome BillDocument::checkPriceFloor(bill::PriceFloor::When when)
{
    const bill::PriceFloor &floor = m_descriptor.priceFloor;
    if (floor.when != when)
        return Outcome::done();
    if (floor.companyKind && bill::firstOf(option(QStringLiteral("CompanyKind"))) != text(floor.companyKind))
        return Outcome::done();
    if (!m_lines->isActive())
        return Outcome::done();
    if (m_lines->isEditing())
        m_lines->post();
    m_lines->fetchAll();
    if (floor.exemptsPriceSetters && OperatorLimits::mayOverridePrice(m_context.login.OpId))
        return Outcome::done();
    const std::optional<int> row = BillLines::belowReferencePrice(m_context.dm, m_descriptor, *m_lines);
    if (!row)
        return Outcome::done();
    if (when == bill::PriceFloor::When::Save)
        m_lines->setRecNo(*row);
    return Outcome::refused(QStringLiteral("料号:【")
                            + m_lines->value(*row, m_lines->fieldIndex(u"F_WARECODE")).toString()
                            + QStringLiteral("】的单价小于其参考单价，") + text(floor.text));
}
