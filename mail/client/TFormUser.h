#pragma once

#include <QStringList>

#include <functional>
#include <optional>

#include "mail/client/KnownMailServers.h"
#include "mail/client/TMailDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
struct MailModuleState;

// The account dialog "新建邮件帐户" / "修改邮件帐户": identity, servers,
// ports, automatic receive and sorting rules of one account, a section of
// "User.ini" (MailAccountSettings.h). OK means the store holds the account
// under accountName() and has been written to disk, and the account's folder
// exists (renamed along with the account); the caller then renames its box
// paths and rebuilds its tree.
class TFormUser : public TMailDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit };
    // The box picker of the sorting rules: a box path, or nullopt when
    // cancelled.
    using BoxPicker = std::function<std::optional<QString>(QWidget *owner)>;

    // account: the section edited in Mode::Edit.
    TFormUser(QWidget *owner, MailModuleState &state, Mode mode, const QString &account = {},
              BoxPicker boxPicker = {});

    // The account name as confirmed by OK.
    [[nodiscard]] QString accountName() const;
    // The sorting rules, entries sender "=" box path.
    [[nodiscard]] const QStringList &sortingRules() const { return m_rules; }

    // Run with the old name before an edited account's folder is renamed.
    std::function<void(const QString &oldName)> AccountRenaming;

    // Moves an account's folder and then every key of its section to name;
    // false, with why, when it cannot (name taken, the folder cannot be
    // renamed): nothing has changed then.
    static bool RenameAccount(MailModuleState &state, const QString &oldName, const QString &name, QString *why);

private:
    QWidget *generalPage();
    QWidget *serverPage();
    QWidget *advancedPage();
    QWidget *sortingPage();
    void fillLists();
    void showRules();

    // Leaving the e-mail address: a new address fills the user names, and the
    // servers when its domain is known.
    void EditEmailAddressExit();
    void ButtonAddRecvToClick();
    void ButtonDeleteRecvToClick();
    void BtnSelBoxClick();
    void ButtonOkClick();
    // Checks the input in order; false after telling the first refusal.
    bool checkInput();
    // Moves the edited account's section and folder to the new name; false
    // (nothing changed) after telling why it cannot.
    bool renameAccount(const QString &name);

    MailModuleState &m_state;
    Mode m_mode;
    QString m_account;
    BoxPicker m_boxPicker;
    KnownMailServers m_servers;
    QStringList m_rules;
    QString m_rememberedAddress;

    QLineEdit *EditUser;
    QListWidget *ListBoxRecvTo;
    QComboBox *ComboBoxFrom;
    QLineEdit *EditRecvToBox;
};
