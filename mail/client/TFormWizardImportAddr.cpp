/*
 * Offers to import another mail client's address book at first run. ShowImportWizard builds the
 * dialog, then offerOnlyWhatExists unticks the Foxmail box when no folder is reported, and the
 * dialog runs modally only if a box is still ticked. Next runs the Foxmail import callback when
 * that box is ticked, then accepts.
 */
#include "mail/client/TFormWizardImportAddr.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFormWizardImportAddr::TFormWizardImportAddr(QWidget *owner, Imports imports)
    : QDialog(owner), m_imports(std::move(imports))
{
    setObjectName(QStringLiteral("FormWizardImportAddr"));
    setWindowTitle(QStringLiteral("向导  导入地址薄"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    m_foxmail = new QCheckBox(QStringLiteral("导入Foxmail地址薄"), this);
    m_foxmail->setObjectName(QStringLiteral("CheckBoxFoxmail"));
    m_foxmail->setChecked(true);
    // The Windows Address Book has no counterpart on this system: nothing to
    // import from, so the box stays unticked.
    m_outlook = new QCheckBox(QStringLiteral("导入OutLook地址薄"), this);
    m_outlook->setObjectName(QStringLiteral("CheckBoxOutlook"));
    m_outlook->setChecked(false);
    m_outlook->setEnabled(false);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *next = buttons->addButton(QStringLiteral("下一步"), QDialogButtonBox::AcceptRole);
    next->setObjectName(QStringLiteral("ButtonNext"));
    next->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(next, &QPushButton::clicked, this, &TFormWizardImportAddr::next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_foxmail);
    layout->addWidget(m_outlook);
    layout->addStretch();
    layout->addWidget(buttons);
}

bool TFormWizardImportAddr::offerOnlyWhatExists()
{
    // A missing folder callback counts the same as an empty folder.
    if (!m_imports.foxmailFolder || m_imports.foxmailFolder().isEmpty())
        m_foxmail->setChecked(false);
    // As built, the Outlook box is unticked and disabled, so the result follows the Foxmail box.
    return m_foxmail->isChecked() || m_outlook->isChecked();
}

void TFormWizardImportAddr::next()
{
    // The import runs before accept, so the dialog stays open while it works.
    if (m_foxmail->isChecked() && m_imports.importFoxmail)
        m_imports.importFoxmail();
    accept();
}

void ShowImportWizard(QWidget *owner, const TFormWizardImportAddr::Imports &imports)
{
    // Deleted when the function returns, whether or not it was shown.
    auto wizard = std::make_unique<TFormWizardImportAddr>(owner, imports);
    if (wizard->offerOnlyWhatExists())
        wizard->exec();
}
