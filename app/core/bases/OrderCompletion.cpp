#include "app/core/bases/OrderCompletion.h"

#include <QAction>
#include <QMenu>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/bases/StandardActions.h"
#include "app/core/bases/Tfrm_MasterDetail2.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace {

bool flag(const db::Value &v) { return !v.isNull() && v.toInt() == 1; }

// Runs the work in the window's transaction: committed when it returns
// true, rolled back when it returns false or throws.
template <typename Work>
bool inTransaction(db::Transaction &tr, Work work)
{
    tr.start();
    try {
        if (!work()) {
            tr.rollback();
            return false;
        }
        tr.commit();
        return true;
    } catch (...) {
        tr.rollbackQuietly();
        throw;
    }
}

} // namespace

OrderCompletion::OrderCompletion(Tfrm_MasterDetail2 &window) : QObject(&window), m_window(window)
{
    N30 = MakeWindowAction(&window, QStringLiteral("整单完成"), {}, "N30");
    N32 = MakeWindowAction(&window, QStringLiteral("整单反完成"), {}, "N32");
    N31 = MakeWindowAction(&window, QStringLiteral("本条完成"), {}, "N31");
    N39 = MakeWindowAction(&window, QStringLiteral("本条反完成"), {}, "N39");
    window.pmDetail->addSeparator();
    window.pmDetail->addActions({N30, N32, N31, N39});
    CommandBoundary::connect(N30, &QAction::triggered, this, [this] { completeOrder(true); });
    CommandBoundary::connect(N32, &QAction::triggered, this, [this] { completeOrder(false); });
    CommandBoundary::connect(N31, &QAction::triggered, this, [this] { completeLine(true); });
    CommandBoundary::connect(N39, &QAction::triggered, this, [this] { completeLine(false); });
    connect(window.pmDetail, &QMenu::aboutToShow, this, &OrderCompletion::refreshMenu);
    refreshMenu();
}

void OrderCompletion::refreshMenu()
{
    db::DataSet &master = *m_window.qryMaster;
    db::DataSet &lines = *m_window.qryDetail;
    const bool approved = master.isActive() && !master.isEmpty() && master.state() == db::DataSet::State::Browse
                          && master.value(u"BILLSTATE").toInt() == 1;
    const bool orderClosed = approved && flag(master.value(u"CLOSED"));
    const bool hasLine = approved && lines.isActive() && !lines.isEmpty();
    const bool lineClosed = hasLine && flag(lines.value(u"CLOSED"));
    N30->setVisible(approved && wholeOrderEntries && !orderClosed);
    N32->setVisible(approved && wholeOrderEntries && orderClosed);
    N31->setVisible(hasLine && !lineClosed);
    N39->setVisible(hasLine && lineClosed);
    for (QAction *a : {N30, N32, N31, N39})
        a->setEnabled(a->isVisible());
}

void OrderCompletion::completeOrder(bool closed)
{
    db::DataSet &master = *m_window.qryMaster;
    if (!master.isActive() || master.isEmpty() || master.state() != db::DataSet::State::Browse)
        return;
    const QString table = m_window.BillTable.toUpper();
    const QString lines = m_window.descriptor().type().linesTableText().toUpper();
    const db::Value id = master.value(u"BILLID");
    inTransaction(m_window.tsMaster(), [&] {
        db::Transaction &tr = m_window.tsMaster();
        const db::Value state =
            tr.selectValue(QStringLiteral("select BILLSTATE from %1 where BILLID=? with lock").arg(table), {id});
        if (state.isNull() || state.toInt() != 1)
            return false;
        if (closed && flag(tr.selectValue(QStringLiteral("select CLOSED from %1 where BILLID=?").arg(table), {id}))) {
            AppMessageBox(QStringLiteral("本订单已中止执行,不能再进行中止!"));
            return false;
        }
        tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=?").arg(table), {closed ? 1 : 0, id});
        tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=?").arg(lines), {closed ? 1 : 0, id});
        return true;
    });
    reload();
}

void OrderCompletion::completeLine(bool closed)
{
    db::DataSet &master = *m_window.qryMaster;
    db::DataSet &detail = *m_window.qryDetail;
    if (!master.isActive() || master.isEmpty() || master.state() != db::DataSet::State::Browse || !detail.isActive()
        || detail.isEmpty())
        return;
    const QString table = m_window.BillTable.toUpper();
    const QString lines = m_window.descriptor().type().linesTableText().toUpper();
    const db::Value id = master.value(u"BILLID");
    const db::Value item = detail.value(u"ITEMNO");
    inTransaction(m_window.tsMaster(), [&] {
        db::Transaction &tr = m_window.tsMaster();
        const db::Value state =
            tr.selectValue(QStringLiteral("select BILLSTATE from %1 where BILLID=? with lock").arg(table), {id});
        if (state.isNull() || state.toInt() != 1)
            return false;
        if (closed
            && flag(tr.selectValue(QStringLiteral("select CLOSED from %1 where BILLID=? and ITEMNO=?").arg(lines),
                                   {id, item}))) {
            AppMessageBox(QStringLiteral("本条记录已中止执行,不能再进行中止!"));
            return false;
        }
        tr.execute(QStringLiteral("update %1 set CLOSED=? where BILLID=? and ITEMNO=?").arg(lines),
                   {closed ? 1 : 0, id, item});
        return true;
    });
    reload();
}

// The order and its lines as the database holds them now, on the same line.
void OrderCompletion::reload()
{
    db::DataSet &detail = *m_window.qryDetail;
    const int line = detail.isActive() ? detail.recNo() : 0;
    m_window.qryMaster->refresh();
    detail.close();
    detail.open();
    detail.fetchAll();
    if (line >= 0 && line < detail.rowCount())
        detail.setRecNo(line);
    m_window.ShowBillState();
}
