/*
 * Registers the password dialog and lays out two masked line edits with a save button and a cancel
 * button. Save compares the two entries, then stores the hash of the new text for the logged-in
 * operator's OPID and closes the dialog with accept. Cancel rejects the dialog without touching
 * the database.
 */
#include "app/core/admin/Tfrm_editPassword.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/datamodule/OperatorPassword.h"

TARVO_REGISTER_WINDOW(Tfrm_editPassword)

Tfrm_editPassword::Tfrm_editPassword(QWidget *owner, int)
    : QDialog(owner), m_new(new QLineEdit(this)), m_confirm(new QLineEdit(this)),
      m_save(new QPushButton(QStringLiteral("确定修改&S"), this))
{
    setObjectName(QStringLiteral("frm_editPassword"));
    setWindowTitle(QStringLiteral("修改密码"));
    for (QLineEdit *edit : {m_new, m_confirm})
        edit->setEchoMode(QLineEdit::Password);
    m_new->setObjectName(QStringLiteral("edtNewPassword"));
    m_confirm->setObjectName(QStringLiteral("edtConfirmPassword"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("请输入新密码"), m_new);
    form->addRow(QStringLiteral("请确认新密码"), m_confirm);
    auto *cancel = new QPushButton(QStringLiteral("放弃修改&C"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    m_save->setDefault(true);
    // Save runs through CommandBoundary::connect as a command, while cancel only rejects the
    // dialog.
    CommandBoundary::connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_editPassword::save()
{
    // Only equality is checked, so two empty entries match and the hash of the empty text is
    // stored.
    if (m_new->text() != m_confirm->text()) {
        AppMessageBox(QStringLiteral("前后两次密码不一致请重新输入!"));
        TryFocus(m_new);
        return;
    }
    appContext().dataModule()->RunSQL(QStringLiteral("update BAS_OPTER set OPPASSWORD=? where OPID=?"),
                                      {OperatorPassword::hash(m_new->text()), appContext().logInfo().OpId});
    accept();
}
