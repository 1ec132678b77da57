/*
 * Runs the month-end close ("T") and its reversal (any other mode) of the posting period in the
 * login record. ShowPeriodClose builds the modal dialog, whose year and month are display-only.
 * confirm() first asks refusal() for a reason to stop, then runs STA_FUN0077 with the mode. It
 * rereads posyear and posmonth into the login record even when the procedure failed, and reports
 * the first error after the dialog is done.
 */
#include "app/core/zdadmin/Tfrm_FinishZ.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/CommandRegistry.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

// The main menu's "月末结账" (id 1) and "月末反结账" (id 0).
TARVO_REGISTER_COMMAND(ShowPeriodClose, [](int id) { ShowPeriodClose(id == 1 ? QStringLiteral("T") : QStringLiteral("F")); })

namespace {

// Only the exact text "T" means closing; every other mode reopens.
bool isClose(const QString &mode)
{
    return mode == QLatin1String("T");
}

// The first and last day of the period on the list of account sets, which
// makes the periods of the year first.
std::pair<QDate, QDate> periodDays(int year, int month)
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    // The procedure runs first with the month's first day so that FIN_CYCLE holds the year's
    // periods before they are read.
    dm->RunListSQL(QStringLiteral("execute procedure FIN_FUN0016 ?"), {QDate(year, month, 1)});
    std::pair<QDate, QDate> days;
    // With no matching row both dates stay default-constructed; with several rows the last one
    // read wins.
    Tfrm_Base0003::ReadRows(dm->tsZDmanager(),
                            QStringLiteral("select SDATE, EDATE from FIN_CYCLE where YEARID=? and MONTHID=?"),
                            {year, month},
                            [&](db::Statement &row) { days = {row.value(0).toDate(), row.value(1).toDate()}; });
    return days;
}

} // namespace

Tfrm_FinishZ::Tfrm_FinishZ(QWidget *owner, const QString &mode)
    : QDialog(owner), m_mode(mode), m_year(new QLineEdit(this)), m_month(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_FinishZ"));
    setWindowTitle(isClose(mode) ? QStringLiteral("月末结账") : QStringLiteral("月末反结账"));
    m_year->setObjectName(QStringLiteral("edtYear"));
    m_month->setObjectName(QStringLiteral("edtMonth"));
    // The fields only show the posting period; the operator cannot pick another one.
    m_year->setEnabled(false);
    m_month->setEnabled(false);
    const TLogInfo &info = appContext().logInfo();
    m_year->setText(QString::number(info.PosYear));
    m_month->setText(QString::number(info.PosMonth));

    auto *note = new QLabel(isClose(mode) ? QStringLiteral("结账后本期将不能再录入新的业务单据，"
                                                           "请在结账之前审核并核准本期的所有单据。")
                                          : QStringLiteral("反结账每次只能退回到上一个会计期间。"),
                            this);
    note->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("账套年度"), m_year);
    form->addRow(QStringLiteral("账套月份"), m_month);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tfrm_FinishZ::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QString Tfrm_FinishZ::refusal()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    const TLogInfo &info = appContext().logInfo();
    if (isClose(m_mode)) {
        // Closing is refused while any bill dated from the period's first to its last day, both
        // inclusive, has a zero or NULL state.
        const auto [first, last] = periodDays(info.PosYear, info.PosMonth);
        // A NULL state is a bill not yet approved, as with every flag.
        const int open = dm->SelectValue(QStringLiteral("select count(*) from FULLBILL where coalesce(BSTATE,0)=0"
                                                        " and BDATE>=? and BDATE<=?"),
                                         {first, last})
                             .toString()
                             .toInt();
        if (open > 0)
            return QStringLiteral("本期还有业务单据没有核准，请核准！");
    } else if (info.PosYear == dm->ReadOption(QStringLiteral("StartYear")).trimmed().toInt()
               && info.PosMonth == dm->ReadOption(QStringLiteral("StartMonth")).trimmed().toInt()) {
        return QStringLiteral("不能反结账到系统启用年月之前！");
    }
    return {};
}

void Tfrm_FinishZ::readPostingPeriod()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    TLogInfo &info = appContext().logInfo();
    info.PosYear = qint16(dm->ReadOption(QStringLiteral("posyear")).trimmed().toInt());
    info.PosMonth = qint16(dm->ReadOption(QStringLiteral("posmonth")).trimmed().toInt());
}

bool Tfrm_FinishZ::confirm()
{
    Tfrm_Base0003 *dm = appContext().dataModule();
    QString refused;
    // A false result means refusal() threw and CommandBoundary already dealt with it; the dialog
    // stays open.
    if (!CommandBoundary::run([&] { refused = refusal(); }))
        return false;
    if (!refused.isEmpty()) {
        AppMessageBox(refused);
        return false;
    }

    std::optional<db::DbError> failure;
    // The procedure's error is caught here rather than propagated, so the override cursor is
    // always restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dm->RunSQL(QStringLiteral("execute procedure STA_FUN0077(?)"), {m_mode});
    } catch (const db::DbError &e) {
        failure = e;
    }
    QApplication::restoreOverrideCursor();
    if (!failure) {
        const bool close = isClose(m_mode);
        AppMessageBox(close ? QStringLiteral("结账成功！") : QStringLiteral("反结账成功！"));
        // The operation log is written only on success.
        dm->WriteOpLog(windowTitle(), close ? QStringLiteral("进销存结账") : QStringLiteral("进销存反结账"));
    }
    try {
        // The period is reread after a failure too, so the login record follows the database; an
        // error here is kept only when the procedure itself succeeded.
        readPostingPeriod();
    } catch (const db::DbError &e) {
        if (!failure)
            failure = e;
    }
    // The dialog ends before the error is shown.
    done(failure ? QDialog::Rejected : QDialog::Accepted);
    if (failure)
        DbErrorPresenter::show(*failure);
    return !failure;
}

void ShowPeriodClose(const QString &mode)
{
    Tfrm_FinishZ window(appContext().mainWidget(), mode);
    window.exec();
}
