/*
 * Settles the costs of one month in one warehouse by running the procedure caclCb on a cb worker
 * thread, so the window stays usable during the run. BitBtn1Click checks the year, month and
 * warehouse, works out the month's first and last day, and starts the worker. The worker's started
 * and finished signals reach runStarted and runEnded on the main thread. runEnded resets the
 * controls, then either shows the database error or stores the year and month in BASESYSTEMINFO
 * and lists the warehouses the procedure returned. m_worker is the shared state: it allows one run
 * at a time, and closeEvent and the destructor wait on it.
 */
#include "app/trade/Tfrm_CalcCB.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "platform/db/Statement.h"

TARVO_REGISTER_WINDOW(Tfrm_CalcCB)

cb::cb(QString statement, QList<db::Value> values, QObject *parent)
    : QThread(parent), m_statement(std::move(statement)), m_values(std::move(values))
{
}

void cb::run()
{
    try {
        // Runs on the worker thread. Only db::DbError is caught and kept for runEnded to read;
        // after a failure m_result keeps its initial value.
        m_result = appContext().dataModule()->RunSQLOwnConnection(m_statement, m_values);
    } catch (const db::DbError &e) {
        m_error = e;
    }
}

Tfrm_CalcCB::Tfrm_CalcCB(QWidget *owner, int) : QWidget(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frm_CalcCB"));
    setWindowTitle(QStringLiteral("成本结算"));
    cbND = new QComboBox;
    cbND->setObjectName(QStringLiteral("cbND"));
    // The year is editable so a year outside 2001–2080 can be typed. NoInsert keeps typed years
    // out of the list.
    cbND->setEditable(true);
    cbND->setInsertPolicy(QComboBox::NoInsert);
    for (int year = 2001; year <= 2080; ++year)
        cbND->addItem(QString::number(year));
    // No year is chosen at first, so the required check in BitBtn1Click fires until one is.
    cbND->setCurrentIndex(-1);
    cbQB = new QComboBox;
    cbQB->setObjectName(QStringLiteral("cbQB"));
    for (int month = 1; month <= 12; ++month)
        cbQB->addItem(QStringLiteral("%1月").arg(month));
    cbQB->setCurrentIndex(-1);
    dcbDepot = new QComboBox;
    dcbDepot->setObjectName(QStringLiteral("dcbDepot"));
    // Each warehouse item carries its STOREID as item data; BitBtn1Click reads it through
    // currentData.
    Tfrm_Base0003::ReadRows(appContext().dataModule()->trSpeedRead(), QStringLiteral("select STOREID, NAME from BAS_DEPOT"),
                            {}, [&](db::Statement &row) { dcbDepot->addItem(row.value(1).toString(), row.value(0).toInt()); });
    dcbDepot->setCurrentIndex(-1);

    auto *note = new QLabel(QStringLiteral(
        "说明：月末结账前，以及查询本月的库存汇总表、库存明细表、销售毛利汇总表和明细表之前，请先进行成本结算，"
        "以保证其中的成本正确。结算所需时间视日期范围内的单据多少而定，从十几秒到三至五分钟不等；"
        "结算期间可以录入单据，但审核单据会与结算冲突。"));
    note->setWordWrap(true);
    BitBtn1 = new QPushButton(QStringLiteral("开始结算"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Animate1 = new QProgressBar;
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    // A 0..1 range draws an idle bar. runStarted switches it to 0..0, which Qt shows as a busy
    // indicator.
    Animate1->setRange(0, 1);
    lblState = new QLabel;
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->hide();
    lblStores = new QLabel;
    lblStores->setObjectName(QStringLiteral("lblStores"));
    lblStores->setWordWrap(true);
    lblStores->hide();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("年度："), cbND);
    form->addRow(QStringLiteral("月份："), cbQB);
    form->addRow(QStringLiteral("仓库："), dcbDepot);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(BitBtn1, 0, Qt::AlignLeft);
    layout->addWidget(Animate1);
    layout->addWidget(lblState);
    layout->addWidget(lblStores);
    layout->addStretch();
    CommandBoundary::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

Tfrm_CalcCB::~Tfrm_CalcCB()
{
    // A QThread must not be destroyed while it is still running, and the worker is a child of this
    // window, so the window waits for the procedure first.
    if (m_worker)
        m_worker->wait();
}

void Tfrm_CalcCB::BitBtn1Click()
{
    // A run is already going, so a second click is ignored.
    if (m_worker)
        return;
    // The checks run in order (month, year, warehouse); only the first one missing is reported and
    // focused.
    const struct
    {
        bool missing;
        QWidget *control;
        const char *message;
    } required[] = {{cbQB->currentIndex() < 0, cbQB, "月份不能为空！"},
                    {cbND->currentText().isEmpty(), cbND, "年度不能为空！"},
                    {dcbDepot->currentIndex() < 0, dcbDepot, "仓库不能为空，请选择！"}};
    for (const auto &r : required) {
        if (r.missing) {
            AppMessageBox(QString::fromUtf8(r.message));
            TryFocus(r.control);
            return;
        }
    }
    // The database keeps dates of the years 1 to 9999.
    bool isNumber = false;
    // The text is trimmed before parsing, so " 2024" is accepted and "20x4" is refused.
    const int year = cbND->currentText().trimmed().toInt(&isNumber);
    if (!isNumber || year < 1 || year > 9999) {
        AppMessageBox(QStringLiteral("年度“%1”无效，请输入1至9999之间的年份！").arg(cbND->currentText()));
        TryFocus(cbND);
        return;
    }
    // The month is the box index plus one; for index 1 of a leap year, first is the 1st of
    // February and last is the day before the 1st of March, the 29th.
    const QDate first(year, cbQB->currentIndex() + 1, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // The year and month are kept here because the boxes can change during the run; runEnded
    // stores these values, not the boxes'.
    m_year = year;
    m_month = cbQB->currentIndex() + 1;

    auto *worker = new cb(QStringLiteral("execute procedure caclCb ?, ?, ?"),
                          {first, last, dcbDepot->currentData().toInt()}, this);
    // Set before start so that runStarted and runEnded find the worker current.
    m_worker = worker;
    BitBtn1->setEnabled(false);
    // The worker's signals come here on the main thread, where the controls live.
    connect(worker, &QThread::started, this, &Tfrm_CalcCB::runStarted);
    // The worker is captured so runEnded can ignore a finish that closeEvent has already handled.
    connect(worker, &QThread::finished, this, [this, worker] { runEnded(worker); });
    worker->start();
}

void Tfrm_CalcCB::runStarted()
{
    // If closeEvent has already ended the run, this queued started signal has nothing to update.
    if (!m_worker)
        return; // ended already (the window was closed during the run)
    Animate1->setRange(0, 0);
    lblState->setText(QStringLiteral("系统正在结算成本,请稍候……"));
    lblState->show();
    lblStores->hide();
}

void Tfrm_CalcCB::runEnded(cb *worker)
{
    // runEnded can be reached twice for one worker, directly from closeEvent and later from the
    // queued finished signal; the second call stops here.
    if (worker != m_worker)
        return;
    m_worker = nullptr;
    // deleteLater, not delete, because worker is still read below.
    worker->deleteLater();
    Animate1->setRange(0, 1);
    Animate1->setValue(0);
    BitBtn1->setEnabled(true);
    if (worker->error()) {
        lblState->hide();
        DbErrorPresenter::show(*worker->error());
        return;
    }
    // The options name the month only once it has been settled.
    const bool stored = CommandBoundary::run([this] {
        Tfrm_Base0003 &dm = *appContext().dataModule();
        dm.RunSQL(QStringLiteral("Update BASESYSTEMINFO Set DataValue=? where ParamId=3002"), {QString::number(m_year)});
        dm.RunSQL(QStringLiteral("Update BASESYSTEMINFO Set DataValue=? where ParamId=3003"), {QString::number(m_month)});
    });
    if (!stored) {
        lblState->hide();
        return;
    }
    lblState->setText(QStringLiteral("成本结算完成"));
    lblState->show();
    // A Null result gives an empty text, which keeps the warehouse label hidden.
    const QString stores = worker->result().isNull() ? QString() : worker->result().toString();
    lblStores->setText(QStringLiteral("本次结算的仓库：%1").arg(stores));
    lblStores->setVisible(!stores.isEmpty());
}

void Tfrm_CalcCB::closeEvent(QCloseEvent *event)
{
    // The procedure is not interrupted: closing waits for it to return.
    if (cb *worker = m_worker) {
        // This blocks the window until caclCb returns. runEnded is then called directly because
        // the window is deleted on close, before the queued finished signal could be handled.
        worker->wait();
        runEnded(worker);
    }
    QWidget::closeEvent(event);
}
