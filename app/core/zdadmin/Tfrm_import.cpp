/*
 * Registers an existing account-set database file in the account-set list, optionally after
 * copying it to a new file so the copy is registered instead. "引入" checks the code and the
 * required fields, copies when asked and the target differs from the source, and then adds the
 * list entry with the default server. If adding fails, only a copy made in this run is removed. A
 * single message reports the result, and the dialog closes whether the import succeeded or not.
 */
#include "app/core/zdadmin/Tfrm_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/DbErrorPresenter.h"
#include "app/core/kit/ServiceReport.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/zdadmin/AccountSetAdmin.h"
#include "platform/db/DbError.h"
#include "platform/ui/LengthLimit.h"

TARVO_REGISTER_WINDOW(Tfrm_import)

namespace {

QLineEdit *lineEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    ui::setLengthLimit(edit, maxLength);
    return edit;
}

QHBoxLayout *withBrowse(QLineEdit *edit, QToolButton *button)
{
    button->setText(QStringLiteral("..."));
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(button);
    return row;
}

// Both files must exist, and canonical paths resolve links and relative parts. A target that does
// not exist yet counts as a different file, so the copy goes ahead.
bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

// Copies the database file over target (an existing file is replaced).
bool copyDatabase(const QString &source, const QString &target, QString *error)
{
    // The source must be a regular file; a folder or a missing path stops here with a message.
    if (!QFileInfo(source).isFile()) {
        *error = QStringLiteral("找不到账套文件：") + source;
        return false;
    }
    // The target is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    QFile file(source);
    if (!file.copy(target)) {
        // The system error text goes to the log, while the user sees the general advice below.
        ServiceReport::log(QStringLiteral("账套导入：复制“%1”为“%2”").arg(source, target), file.errorString());
        *error = QStringLiteral("不能复制账套文件到：") + target
                 + QStringLiteral("\n请检查文件夹是否存在、是否有写入权限以及磁盘空间是否足够。");
        return false;
    }
    return true;
}

} // namespace

// The limits are 32 characters for the code, 64 for the name and 1024 for each path.
Tfrm_import::Tfrm_import(QWidget *owner, int)
    : QDialog(owner), m_code(lineEdit(QStringLiteral("edtCode"), 32, this)),
      m_name(lineEdit(QStringLiteral("edtName"), 64, this)), m_file(lineEdit(QStringLiteral("edtFile"), 1024, this)),
      m_copy(new QCheckBox(QStringLiteral("以此为基础建立新的账套"), this)),
      m_copyFile(lineEdit(QStringLiteral("edtCopyFile"), 1024, this)), m_copyBrowse(new QToolButton(this))
{
    setObjectName(QStringLiteral("frm_import"));
    setWindowTitle(QStringLiteral("账套导入"));
    m_copy->setObjectName(QStringLiteral("chkCopy"));
    auto *fileBrowse = new QToolButton(this);
    connect(fileBrowse, &QToolButton::clicked, this, &Tfrm_import::browseFile);
    connect(m_copyBrowse, &QToolButton::clicked, this, &Tfrm_import::browseCopyFile);
    const auto enableCopy = [this](bool on) {
        m_copyFile->setEnabled(on);
        m_copyBrowse->setEnabled(on);
    };
    connect(m_copy, &QCheckBox::toggled, this, enableCopy);
    // The check box starts unchecked and toggled is not emitted for that state, so the copy row is
    // disabled by hand.
    enableCopy(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("账套代号"), m_code);
    form->addRow(QStringLiteral("账套名称"), m_name);
    form->addRow(QStringLiteral("账套文件"), withBrowse(m_file, fileBrowse));
    form->addRow(m_copy);
    form->addRow(QStringLiteral("新账套名称"), withBrowse(m_copyFile, m_copyBrowse));

    auto *run = new QPushButton(QStringLiteral("引入"), this);
    auto *close = new QPushButton(QStringLiteral("取消"), this);
    run->setObjectName(QStringLiteral("btnImport"));
    run->setDefault(true);
    connect(run, &QPushButton::clicked, this, &Tfrm_import::importAccountSet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void Tfrm_import::browseFile()
{
    const QString file = ui::dialogs().openFileName(this, QString(), QStringLiteral("账套文件(*.fdb)|*.fdb|所有文件|*.*"),
                                                    AccountSetAdmin::dataFolder());
    if (!file.isEmpty())
        m_file->setText(file);
}

void Tfrm_import::browseCopyFile()
{
    const QString file = ui::dialogs().saveFileName(this, QStringLiteral("请输入新账套的文件名"),
                                                    QStringLiteral("账套文件(*.fdb)|*.fdb|所有文件|*.*"),
                                                    AccountSetAdmin::dataFolder(), QStringLiteral("fdb"));
    if (!file.isEmpty())
        m_copyFile->setText(file);
}

bool Tfrm_import::importAccountSet()
{
    // The code is checked before the required fields; a false result stops here.
    if (!AccountSetAdmin::codeIsFree(m_code))
        return false;
    QStringList labels{QStringLiteral("账套文件"), QStringLiteral("账套名称"), QStringLiteral("账套代号")};
    QList<QWidget *> edits{m_file, m_name, m_code};
    // The new file is required only when copying.
    if (m_copy->isChecked()) {
        labels << QStringLiteral("新账套名称");
        edits << m_copyFile;
    }
    if (CheckRequiredEdits(labels, edits) != 1)
        return false;

    // A copy onto the file itself is no copy: nothing to make or remove.
    const QString path = m_copy->isChecked() ? m_copyFile->text() : m_file->text();
    // Copying onto the source file itself does nothing, and the source is registered as it is.
    const bool copying = m_copy->isChecked() && !sameFile(m_file->text(), path);
    QString error;
    std::optional<db::DbError> dbError;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This short-circuits: without a copy, nothing is copied and ok starts as true.
    bool ok = !copying || copyDatabase(m_file->text(), path, &error);
    if (ok) {
        try {
            AccountSetAdmin::addToList({m_code->text(), m_name->text(), path, AccountSetAdmin::defaultServer()});
        } catch (const db::DbError &e) {
            ok = false;
            dbError = e;
            // Only the copy made in this run is removed; the source file is never touched.
            if (copying)
                QFile::remove(path);
        }
    }
    // The cursor is restored before any message box, so the message is not shown under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    // A list failure is shown through DbErrorPresenter, a copy failure shows the error text, and
    // success shows a completion message.
    if (dbError)
        DbErrorPresenter::show(*dbError);
    else if (!ok)
        AppMessageBox(error, {}, ui::DialogService::OkOnly, ui::DialogService::Icon::Error);
    else
        AppMessageBox(QStringLiteral("账套导入完成！"));
    // Accepted only when the entry was added.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
    return ok;
}
