/*
 * The connection wizard's dialog: a failure label above an editable server box that is filled from
 * the INI file each time the dialog is shown. OK writes the typed name back before closing, and
 * serverName gives the caller that text to try.
 */
#include "app/core/startup/Tfrm_Base0004.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/startup/ConnectIni.h"

Tfrm_Base0004::Tfrm_Base0004(QWidget *owner) : QDialog(owner), m_server(new QComboBox(this)), m_failure(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_Base0004"));
    setWindowTitle(QStringLiteral("连接向导"));
    m_server->setObjectName(QStringLiteral("edtServerName"));
    m_server->setEditable(true);
    m_server->setMinimumWidth(260);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_failure->setObjectName(QStringLiteral("lblFailure"));
    // Plain text keeps a failure reason that holds angle brackets or ampersands from being read as
    // markup.
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(QStringLiteral("color: #b00000"));
    // Hidden until setFailure gets a non-empty reason; an empty reason hides it again.
    m_failure->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_failure);
    layout->addWidget(new QLabel(QStringLiteral("请输入要连接的服务器名"), this));
    layout->addWidget(m_server);
    layout->addWidget(new QLabel(QStringLiteral("单机版请输入Localhost"), this));
    layout->addWidget(buttons);
}

QString Tfrm_Base0004::serverName() const
{
    return m_server->currentText();
}

void Tfrm_Base0004::setFailure(const QString &reason)
{
    m_failure->setText(reason);
    m_failure->setVisible(!reason.isEmpty());
}

void Tfrm_Base0004::EnumServers(QStringList &list)
{
    list.clear();
}

void Tfrm_Base0004::showEvent(QShowEvent *event)
{
    // Set on every show rather than in the constructor, so a reused dialog starts from the name
    // last saved, or "Localhost" when none is stored.
    m_server->setEditText(ConnectIni::serverName(QStringLiteral("Localhost")));
    m_server->setFocus();
    QDialog::showEvent(event);
}

void Tfrm_Base0004::accept()
{
    // The typed server is tried all the same; the operator learns that the
    // next start will not know it.
    if (!ConnectIni::setServerName(serverName()))
        AppMessageBox(QStringLiteral("服务器名没有保存：无法写入文件“%1”。下次启动时需要重新输入。")
                          .arg(QDir::toNativeSeparators(ConnectIni::path())),
                      QStringLiteral("连接向导"), ui::DialogService::OkOnly, ui::DialogService::Icon::Warning);
    // The dialog closes with OK even when saving failed, so the caller still tries the typed
    // server.
    QDialog::accept();
}
