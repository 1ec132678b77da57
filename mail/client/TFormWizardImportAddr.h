#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;

// The first-run wizard that offers to import the address books of other mail
// programs into the address book.
class TFormWizardImportAddr : public QDialog
{
    Q_OBJECT

public:
    // The imports of the address book window the wizard runs.
    struct Imports
    {
        // The other mail client's address book folder; empty when it is not
        // installed.
        std::function<QString()> foxmailFolder;
        // Imports that client's address books into the address book.
        std::function<void()> importFoxmail;
    };

    TFormWizardImportAddr(QWidget *owner, Imports imports);

    // Unticks the boxes of address books that are not there; whether any box
    // is still ticked.
    bool offerOnlyWhatExists();
    [[nodiscard]] QCheckBox *foxmailBox() const { return m_foxmail; }
    [[nodiscard]] QCheckBox *outlookBox() const { return m_outlook; }

private:
    void next();

    Imports m_imports;
    QCheckBox *m_foxmail = nullptr;
    QCheckBox *m_outlook = nullptr;
    Q_DISABLE_COPY(TFormWizardImportAddr)
};

// Shows the wizard modally when there is anything to import, then frees it.
void ShowImportWizard(QWidget *owner, const TFormWizardImportAddr::Imports &imports);
