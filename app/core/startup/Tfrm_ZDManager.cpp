/*
 * The account-set chooser. Its grid shows the catalogue table TBL_ZD, read again on each show and
 * after every delete, new or import. Choosing a row connects the data module to that set through
 * connectRow and then asks for a login; only a completed login accepts the dialog, while
 * cancelling ends the program. m_rows holds the rows in grid order, so a grid row number indexes
 * m_rows.
 */
#include "app/core/startup/Tfrm_ZDManager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/startup/AppStartup.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/win/ProgramFolder.h"

namespace {

// The text of the catalogue's connection before the first occurrence of c.
QString catalogueUpTo(QChar c)
{
    const QString text = appContext().dataModule()->zdData().connectionString().text();
    const qsizetype at = text.indexOf(c);
    // Without c the whole text is returned; for "srv/3050:D:/sets/list.fdb", c ':' gives
    // "srv/3050" and c '/' gives "srv".
    return at < 0 ? text : text.left(at);
}

QString defaultDataPath()
{
    // When resolve gives no path, one is built from the program folder anyway, so a row with an
    // empty DATAPATH always has a target.
    return win::ProgramFolder::resolve(u"Data\\tarvo.Fdb")
        .value_or(win::ProgramFolder::path() + QStringLiteral("/Data/tarvo.Fdb"));
}

} // namespace

Tfrm_ZDManager::Tfrm_ZDManager(QWidget *owner)
    : QDialog(owner), m_grid(new QTableView(this)), m_model(new QStandardItemModel(0, 2, this))
{
    setObjectName(QStringLiteral("frm_ZDManager"));
    setWindowTitle(QStringLiteral("选择账套"));

    auto *banner = new QLabel(QStringLiteral("Corvane"), this);
    banner->setObjectName(QStringLiteral("banner"));
    QFont bannerFont = banner->font();
    bannerFont.setPointSize(bannerFont.pointSize() * 2);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);

    m_model->setHorizontalHeaderLabels({QStringLiteral("账套代号"), QStringLiteral("账套名称")});
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    // Read-only, whole-row single selection: the grid is only for choosing, and currentRow reads
    // the row of the current index.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #FFFBF0; }"));
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 292);
    m_grid->setMinimumWidth(400);
    // A double-click works as OK and, like the OK and delete buttons, runs through
    // CommandBoundary; cancel, new and import are connected directly.
    CommandBoundary::connect(m_grid, &QTableView::doubleClicked, this, [this] { accept(); });

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    m_newButton = new QPushButton(QStringLiteral("新增"), this);
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    m_importButton = new QPushButton(QStringLiteral("导入"), this);
    ok->setDefault(true);
    CommandBoundary::connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &Tfrm_ZDManager::reject);
    CommandBoundary::connect(remove, &QPushButton::clicked, this, [this] { deleteAccountSet(); });
    connect(m_newButton, &QPushButton::clicked, this, [this] { runAdminDialog(QStringLiteral("Tfrm_NewZD")); });
    connect(m_importButton, &QPushButton::clicked, this, [this] { runAdminDialog(QStringLiteral("Tfrm_import")); });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ok, cancel, m_newButton, remove, m_importButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

void Tfrm_ZDManager::showEvent(QShowEvent *event)
{
    // New and import are enabled only when their window classes are registered, since
    // runAdminDialog creates them by these names.
    m_newButton->setEnabled(WindowClassRegistry::instance().contains(QStringLiteral("Tfrm_NewZD")));
    m_importButton->setEnabled(WindowClassRegistry::instance().contains(QStringLiteral("Tfrm_import")));
    loadRows();
    QDialog::showEvent(event);
}

void Tfrm_ZDManager::loadRows()
{
    m_rows.clear();
    // Both lists are emptied first so that a repeated load never doubles the rows.
    m_model->removeRows(0, m_model->rowCount());
    CommandBoundary::run([this] {
        Tfrm_Base0003::ReadRows(appContext().dataModule()->tsZDmanager(),
                                QStringLiteral("select CODE, ZDNAME, DATAPATH, SERVERNAME from TBL_ZD order by CODE"),
                                {}, [this](db::Statement &row) {
                                    m_rows.append({row.value(0).toString(), row.value(1).toString(),
                                                   row.value(2).toString(), row.value(3).toString()});
                                });
    });
    for (const Row &r : std::as_const(m_rows))
        m_model->appendRow({new QStandardItem(r.CODE), new QStandardItem(r.ZDNAME)});
    // The first row is made current so that OK works without a click.
    if (!m_rows.isEmpty())
        selectRow(0);
}

void Tfrm_ZDManager::selectRow(int row)
{
    m_grid->selectRow(row);
    m_grid->setCurrentIndex(m_model->index(row, 0));
}

int Tfrm_ZDManager::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    // With no valid current index, row 0 is used when rows exist; -1 means an empty catalogue,
    // which accept and deleteAccountSet refuse.
    return row >= 0 && row < m_rows.size() ? row : (m_rows.isEmpty() ? -1 : 0);
}

bool Tfrm_ZDManager::connectRow(const Row &row)
{
    const QString path = row.DATAPATH.isEmpty() ? defaultDataPath() : row.DATAPATH;
    QString target;
    QString server;
    if (!row.SERVERNAME.isEmpty()) {
        // A row with its own server is reached at that server, "/5078:" and the path, e.g. "db1"
        // and "D:/sets/a.fdb" give "db1/5078:D:/sets/a.fdb".
        target = row.SERVERNAME + QStringLiteral("/5078:") + path;
        server = row.SERVERNAME;
    } else {
        // Otherwise the set lies on the catalogue's server: the catalogue text up to its first ':'
        // is kept, port part included, and ServerName is the part before '/'.
        target = catalogueUpTo(QLatin1Char(':')) + QLatin1Char(':') + path;
        server = catalogueUpTo(QLatin1Char('/'));
    }
    TLogInfo &info = appContext().logInfo();
    // DataPath and ServerName are set before the attempt, so they hold the chosen row's values
    // even when it fails.
    info.DataPath = path;
    info.ServerName = server;
    try {
        // The open set is closed before ZdCode and ZdName change, so a failed close leaves the
        // previous set's code and name in place.
        appContext().dataModule()->closeAccountSet();
        info.ZdCode = row.CODE;
        info.ZdName = row.ZDNAME;
        appContext().dataModule()->connectAccountSet(db::ConnectionString::parse(target));
    } catch (const db::DbError &e) {
        AppMessageBox(ServiceReport::failure(QStringLiteral("无法打开账套“%1”。").arg(row.ZDNAME), e), {},
                      ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
        return false;
    }
    return true;
}

void Tfrm_ZDManager::accept()
{
    const int row = currentRow();
    if (row < 0) {
        AppMessageBox(QStringLiteral("没有可用的账套请新增账套！"));
        return;
    }
    // A failed connection has already been reported by connectRow; the dialog stays open.
    if (!connectRow(m_rows[row]))
        return;
    // The login runs against the newly connected set; cancelling it keeps the chooser open for
    // another choice.
    if (AppStartup::LoginOperator())
        QDialog::accept();
}

void Tfrm_ZDManager::reject()
{
    // A window kept open with its unsaved work (a typed mail) keeps the
    // program running, and so the choice open.
    if (!AppContext::windowsLetProgramEnd())
        return;
    // Closing the chooser without a set ends the program.
    appContext().endProgram();
    QDialog::reject();
}

void Tfrm_ZDManager::deleteAccountSet()
{
    const int row = currentRow();
    if (row < 0) {
        AppMessageBox(QStringLiteral("没有可用的账套！"));
        return;
    }
    // The password is read first and checked only after the chosen set is connected, because the
    // admin operator is looked up in that set's BAS_OPTER.
    const QString typed = PromptText(QStringLiteral("删除操作提示"),
                                     QStringLiteral("请输入管理员的密码") + QString(11, QLatin1Char(' ')),
                                     QString(28, QLatin1Char('*')));
    const Row chosen = m_rows[row];
    if (!connectRow(chosen))
        return;
    CommandBoundary::run([&] {
        Tfrm_Base0003 *dm = appContext().dataModule();
        // Under ExactPassword a set with no admin, or with a NULL admin password, needs "0" typed.
        if (!OperatorPassword::checkAdmin(*dm, typed, OperatorPassword::AdminRule::ExactPassword)) {
            AppMessageBox(QStringLiteral("管理员密码不对，您无权删除此账套！请与系统管理员联系。"));
            return;
        }
        // The question defaults to No, so pressing Enter keeps the set.
        if (AppMessageBox(QStringLiteral("您确定要删除当前账套？"), QStringLiteral("询问"), ui::DialogService::YesNo,
                          ui::DialogService::Icon::Question, ui::DialogService::No)
            != ui::DialogService::Yes)
            return;
        // Only the catalogue row is deleted; the data module stays connected to the chosen set.
        dm->RunListSQL(QStringLiteral("delete from TBL_ZD where CODE=?"), {chosen.CODE});
    });
    // The rows are read again whether or not anything was deleted.
    loadRows();
}

void Tfrm_ZDManager::runAdminDialog(const QString &className)
{
    // The registry builds the window by class name with no owner; the unique_ptr deletes it when
    // the method returns.
    std::unique_ptr<QWidget> dialog(WindowClassRegistry::instance().create(className, nullptr, 0));
    // A created window that is not a QDialog is never shown, only deleted.
    if (auto *d = qobject_cast<QDialog *>(dialog.get()))
        d->exec();
    // The catalogue is read again so that the grid matches TBL_ZD after the dialog.
    loadRows();
}
