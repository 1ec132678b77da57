/*
 * Completes or reopens an approved order or one of its lines. completeOrder and completeLine first
 * require the document to be browsing a row. locked() then re-reads BILLSTATE under a row lock
 * inside the document's transaction, runs a check for a target that is already closed, writes
 * CLOSED only when that check passes, and afterwards reloads the order and its lines.
 * OrderCompletion adds the four entries to the lines' popup menu, resets their visibility each
 * time the menu opens, and reports each outcome through ShowBillState and a message box.
 */
#include "app/core/bases/OrderCompletion.h"

#include <QAction>
#include <QMenu>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"

namespace {

// Only 1 counts as closed; null, 0 or any other number does not.
bool flag(const db::Value &v) { return !v.isNull() && v.toInt() == 1; }

bool browsing(const BillDocument &doc)
{
    const db::DataSet &master = doc.master();
    // A row being inserted or edited does not count.
    return master.isActive() && !master.isEmpty() && master.state() == db::DataSet::State::Browse;
}

// The order and its lines as the database holds them now, on the same line.
void reload(BillDocument &doc)
{
    db::DataSet &lines = doc.lines();
    // The current line is remembered so it can be restored after reopening; 0 when the lines are
    // closed.
    const int line = lines.isActive() ? lines.recNo() : 0;
    doc.master().refresh();
    lines.close();
    lines.open();
    // All lines are fetched so the row count covers every line before the position is restored.
    lines.fetchAll();
    // A line number no longer in range is not restored, so the lines stay where reopening put
    // them.
    if (line >= 0 && line < lines.rowCount())
        lines.setRecNo(line);
}

// Under the order's row lock: when it is still approved and `check` passes,
// `write`; then the order is read again.
template<typename Check, typename Write>
bill::Outcome locked(BillDocument &doc, Check check, Write write)
{
    const QString table = doc.masterTable();
    const db::Value id = doc.master().value(u"BILLID");
    // This silent refusal is returned when the order is missing or no longer approved; told()
    // shows no message for an empty text.
    bill::Outcome outcome = bill::Outcome::refused({});
    doc.transaction().run([&] {
        db::Transaction &tr = doc.transaction();
        const db::Value state =
            tr.selectValue(QStringLiteral("select BILLSTATE from %1 where BILLID=? with lock").arg(table), {id});
        // Only state 1 (approved) goes on, as read under the lock, so a change made elsewhere is
        // seen.
        if (state.isNull() || state.toInt() != 1)
            return;
        outcome = check(tr);
        if (outcome.isDone())
            write(tr);
    });
    // The reload runs whether or not anything was written.
    reload(doc);
    return outcome;
}

} // namespace

bill::Outcome ordercompletion::completeOrder(BillDocument &doc, bool closed, const Texts &texts)
{
    if (!browsing(doc))
        return bill::Outcome::refused({});
    // mayEdit can refuse with its own text, which is passed on unchanged.
    if (bill::Outcome o = doc.mayEdit(); !o.isDone())
        return o;
    const QString table = doc.masterTable();
    const QString lines = doc.linesTable().toUpper();
    const db::Value id = doc.master().value(u"BILLID");
    return locked(
        doc,
        [&](db::Transaction &tr) {
            // Only closing checks the current value; reopening an open order just writes 0 again.
            if (closed && flag(tr.selectValue(QStringLiteral("select CLOSED from %1 where BILLID=?").arg(table), {id})))
                return bill::Outcome::refused(bill::text(texts.orderDone));
            return bill::Outcome::done();
        },
        [&](db::Transaction &tr) {
            // The order and, unless the bill alone is completed, its lines are written in the same
            // run.
            tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=?").arg(table), {closed ? 1 : 0, id});
            if (!texts.masterOnly)
                tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=?").arg(lines), {closed ? 1 : 0, id});
        });
}

bill::Outcome ordercompletion::completeLine(BillDocument &doc, bool closed, const Texts &texts)
{
    db::DataSet &detail = doc.lines();
    // When the bill alone is completed, line completion is always refused silently.
    if (texts.masterOnly || !browsing(doc) || !detail.isActive() || detail.isEmpty())
        return bill::Outcome::refused({});
    const QString lines = doc.linesTable().toUpper();
    const db::Value id = doc.master().value(u"BILLID");
    // The focused line's ITEMNO is taken before locking; reload() then restores that position.
    const db::Value item = detail.value(u"ITEMNO");
    return locked(
        doc,
        [&](db::Transaction &tr) {
            // Checked under the lock, so a line closed by another workstation is refused with
            // lineDone.
            if (closed
                && flag(tr.selectValue(QStringLiteral("select CLOSED from %1 where BILLID=? and ITEMNO=?").arg(lines),
                                       {id, item})))
                return bill::Outcome::refused(bill::text(texts.lineDone));
            return bill::Outcome::done();
        },
        [&](db::Transaction &tr) {
            tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=? and ITEMNO=?").arg(lines),
                       {closed ? 1 : 0, id, item});
        });
}

OrderCompletion::OrderCompletion(Tfrm_MasterDetail2 &window, const ordercompletion::Texts &texts)
    : QObject(&window), m_window(window), m_texts(texts)
{
    N30 = MakeWindowAction(&window, bill::text(texts.order), {}, "N30");
    N32 = MakeWindowAction(&window, bill::text(texts.orderBack), {}, "N32");
    N31 = MakeWindowAction(&window, bill::text(texts.line), {}, "N31");
    N39 = MakeWindowAction(&window, bill::text(texts.lineBack), {}, "N39");
    window.pmDetail->addSeparator();
    window.pmDetail->addActions({N30, N32});
    // With masterOnly, the line entries never reach the menu.
    if (!texts.masterOnly)
        window.pmDetail->addActions({N31, N39});
    CommandBoundary::connect(N30, &QAction::triggered, this, [this] { completeOrder(true); });
    CommandBoundary::connect(N32, &QAction::triggered, this, [this] { completeOrder(false); });
    CommandBoundary::connect(N31, &QAction::triggered, this, [this] { completeLine(true); });
    CommandBoundary::connect(N39, &QAction::triggered, this, [this] { completeLine(false); });
    // Refreshing each time the menu opens makes the entries follow the current order and line.
    connect(window.pmDetail, &QMenu::aboutToShow, this, &OrderCompletion::refreshMenu);
    refreshMenu();
}

void OrderCompletion::refreshMenu()
{
    db::DataSet &master = *m_window.qryMaster;
    db::DataSet &lines = *m_window.qryDetail;
    // This reads the loaded row, not the database; locked() checks the state again before writing.
    const bool approved = master.isActive() && !master.isEmpty() && master.state() == db::DataSet::State::Browse
                          && master.value(u"BILLSTATE").toInt() == 1;
    const bool orderClosed = approved && flag(master.value(u"CLOSED"));
    const bool hasLine = approved && !m_texts.masterOnly && lines.isActive() && !lines.isEmpty();
    const bool lineClosed = hasLine && flag(lines.value(u"CLOSED"));
    // Of each pair at most one is shown: for an approved open order N30 shows and N32 hides.
    // wholeOrderEntries false hides both.
    N30->setVisible(approved && wholeOrderEntries && !orderClosed);
    N32->setVisible(approved && wholeOrderEntries && orderClosed);
    N31->setVisible(hasLine && !lineClosed);
    N39->setVisible(hasLine && lineClosed);
    for (QAction *a : {N30, N32, N31, N39})
        a->setEnabled(a->isVisible());
}

void OrderCompletion::completeOrder(bool closed)
{
    told(ordercompletion::completeOrder(m_window.document(), closed, m_texts));
}

void OrderCompletion::completeLine(bool closed)
{
    told(ordercompletion::completeLine(m_window.document(), closed, m_texts));
}

void OrderCompletion::told(const bill::Outcome &outcome)
{
    // The bill state is shown again after every attempt; a message appears only when the outcome
    // has text.
    m_window.ShowBillState();
    if (!outcome.text.isEmpty())
        AppMessageBox(outcome.text);
}
