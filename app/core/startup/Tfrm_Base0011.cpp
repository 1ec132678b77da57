/*
 * The login dialog. The constructor reads the operators in use into m_operators and puts their
 * names into the combo box in the same order, so an index in the box is an index into m_operators.
 * accept checks the typed password for that one operator through OperatorPassword::checkOperator
 * and keeps the dialog open on a mismatch; chosenOperator then gives the caller the accepted
 * operator.
 */
#include "app/core/startup/Tfrm_Base0011.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/kit/CommandBoundary.h"
#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/AppContext.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/datamodule/OperatorPassword.h"
#include "platform/db/Statement.h"
#include "platform/win/ProgramFolder.h"

Tfrm_Base0011::Tfrm_Base0011(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_picture(new QLabel(this)),
      m_name(new QComboBox(this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_Base0011"));
    setWindowTitle(QStringLiteral("登录系统"));
    m_name->setObjectName(QStringLiteral("cbName"));
    m_password->setObjectName(QStringLiteral("edtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_name->setMinimumWidth(180);
    m_picture->setObjectName(QStringLiteral("imgBackground"));
    m_picture->setAlignment(Qt::AlignCenter);
    if (const auto path = win::ProgramFolder::resolve(u"INIFile\\login.jpg")) {
        const QPixmap picture(*path);
        if (!picture.isNull())
            m_picture->setPixmap(picture.width() > 400 ? picture.scaledToWidth(400, Qt::SmoothTransformation) : picture);
    }
    // With no file, or one that cannot be read, the label has no pixmap and is hidden, so no blank
    // space heads the dialog.
    m_picture->setVisible(!m_picture->pixmap().isNull());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户名"), m_name);
    form->addRow(QStringLiteral("密码"), m_password);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &Tfrm_Base0011::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(form);
    layout->addWidget(buttons);

    loadOperators();
    m_name->setFocus();
    // The operator with the lowest OPID is preselected; with no operators the box stays empty and
    // accept refuses.
    if (m_name->count() > 0)
        m_name->setCurrentIndex(0);
}

void Tfrm_Base0011::loadOperators()
{
    const bool read = CommandBoundary::run([this] {
        // Operators with ISUSE 1 are left out; a NULL ISUSE counts as in use, because "ISUSE<>1"
        // alone is not true for NULL.
        Tfrm_Base0003::ReadRows(appContext().dataModule()->trRead(),
                                QStringLiteral("select OPCODE, OPNAME, OPID from BAS_OPTER "
                                               "where ISUSE<>1 or ISUSE is null order by OPID"),
                                {}, [this](db::Statement &row) {
                                    m_operators.append({row.value(2).toInt(), row.value(0).toString(),
                                                        row.value(1).toString()});
                                });
    });
    // A failed read may already have appended some rows; clearing them keeps the box from offering
    // a partial list.
    if (!read)
        m_operators.clear();
    for (const Operator &op : std::as_const(m_operators))
        m_name->addItem(op.OpName);
}

Tfrm_Base0011::Operator Tfrm_Base0011::chosenOperator() const
{
    const int i = m_name->currentIndex();
    // An index outside the list, as with an empty box, gives a default Operator with OpId 0.
    return i >= 0 && i < m_operators.size() ? m_operators[i] : Operator();
}

void Tfrm_Base0011::accept()
{
    const int i = m_name->currentIndex();
    bool matches = false;
    if (!CommandBoundary::run([&] {
            matches = i >= 0 && i < m_operators.size()
                      && OperatorPassword::checkOperator(*appContext().dataModule(), m_operators[i].OpId,
                                                         m_password->text());
        }))
        return;
    if (!matches) {
        AppMessageBox(QStringLiteral("密码不对,系统无法让您登录,请与系统管理员联系!"), QStringLiteral("提示"),
                      ui::DialogService::OkOnly, ui::DialogService::Icon::Information);
        m_password->setFocus();
        return;
    }
    QDialog::accept();
}
