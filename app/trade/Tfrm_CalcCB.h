#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include <optional>

#include "platform/db/DbError.h"
#include "platform/db/Value.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The worker of one cost settlement: runs its one statement on a database
// connection of its own (RunSQLOwnConnection), never touching a widget.
// What it gave back or what went wrong is read once the thread has finished.
class cb : public QThread
{
    Q_OBJECT
public:
    cb(QString statement, QList<db::Value> values, QObject *parent);

    [[nodiscard]] const QString &statement() const { return m_statement; }
    // The database's error of a failed run; none after success.
    [[nodiscard]] const std::optional<db::DbError> &error() const { return m_error; }
    // The first value the statement gave back (Null when none).
    [[nodiscard]] const db::Value &result() const { return m_result; }

protected:
    void run() override;

private:
    QString m_statement;
    QList<db::Value> m_values;
    db::Value m_result;
    std::optional<db::DbError> m_error;
};

// "成本核算": settles the costs of one month in one warehouse by the
// database procedure caclCb, run by the worker cb while the operator goes on
// working. Only one run at a time: "开始结算" waits for the run to end. The
// month settled is stored in the options 3002 and 3003 once the run has
// succeeded, and the window names the warehouses the run settled (the one
// chosen and those its transfers link); a failed run shows the database's
// message. Closing the window waits for a running settlement to end.
class Tfrm_CalcCB : public QWidget
{
    Q_OBJECT
public:
    Tfrm_CalcCB(QWidget *owner, int id);
    ~Tfrm_CalcCB() override;

    // "开始结算".
    void BitBtn1Click();
    [[nodiscard]] bool isRunning() const { return m_worker != nullptr; }

    QComboBox *cbND;     // year
    QComboBox *cbQB;     // month
    QComboBox *dcbDepot; // warehouse
    QPushButton *BitBtn1;
    QProgressBar *Animate1;
    QLabel *lblState;
    QLabel *lblStores; // the warehouses the last run settled

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void runStarted();
    // The run has ended: on the main thread, once per worker.
    void runEnded(cb *worker);

    QPointer<cb> m_worker;
    int m_year = 0;
    int m_month = 0;
};
