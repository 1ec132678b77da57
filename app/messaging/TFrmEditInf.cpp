/*
 * Builds the three-field dialog for one postcode entry and reads the edited fields back over a
 * copy of the entry it was given. Any entry field other than name, postcode and area code passes
 * through unchanged.
 */
#include "app/messaging/TFrmEditInf.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Each line edit starts with the matching field of entry. m_entry keeps the whole entry so that
// entry() can return its other fields as given.
TFrmEditInf::TFrmEditInf(const QString &caption, const YbqhEntry &entry, QWidget *parent)
    : QDialog(parent), m_entry(entry), m_name(new QLineEdit(entry.name, this)),
      m_postcode(new QLineEdit(entry.postcode, this)), m_areaCode(new QLineEdit(entry.areaCode, this))
{
    setObjectName(QStringLiteral("FrmEditInf"));
    setWindowTitle(caption);
    setMinimumWidth(280);
    m_name->setObjectName(QStringLiteral("Edtmc"));
    m_postcode->setObjectName(QStringLiteral("Edtyb"));
    m_areaCode->setObjectName(QStringLiteral("Edtqh"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称"), m_name);
    form->addRow(QStringLiteral("邮编"), m_postcode);
    form->addRow(QStringLiteral("区号"), m_areaCode);
    auto *buttons = new QDialogButtonBox(this);
    // "确定" is the default button, so Enter accepts the dialog.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Reads the edits when called, not when the dialog closes, so it returns the typed text whether
// the dialog was accepted or cancelled.
YbqhEntry TFrmEditInf::entry() const
{
    YbqhEntry e = m_entry;
    e.name = m_name->text();
    e.postcode = m_postcode->text();
    e.areaCode = m_areaCode->text();
    return e;
}
