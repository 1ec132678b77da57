/*
 * Creates or edits one mail account, stored as one section of the user ini. The constructor has
 * the TMailDialog base build one control per MailAccountSettings key, places those controls on
 * four tab pages, fills the combo lists and then loads the stored section, or the defaults for a
 * new account. Sorting rules live in m_rules as "sender=box" strings, and showRules redraws the
 * list after each change. OK runs checkInput, then renames the account if an edited name changed,
 * then writes the controls, the rules and the folder, and saves the ini. m_rememberedAddress holds
 * the last handled address, so leaving the address box refills user names and hosts only when the
 * address really changed.
 */
#include "mail/client/TFormUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mail/client/CommaText.h"
#include "mail/client/MailAccountSettings.h"
#include "mail/client/MailModuleState.h"
#include "mail/client/SignatureList.h"
#include "mail/client/TemplateFiles.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/TAddrList.h"
#include "mail/engine/TextFunctions.h"
#include "platform/win/IniFile.h"

namespace {

// Separates sender and box in each list row; ButtonDeleteRecvToClick splits the row text at this
// same string to get the sender back, so both must stay in step.
const QString kSortedTo = QStringLiteral(" 分拣至 ");

// Refusal for a name that is already an ini section; checkInput uses it for new accounts and
// RenameAccount uses it for renames.
QString accountExists(const QString &name)
{
    return QStringLiteral("已存在此邮件帐户") + name + QStringLiteral("，请另取他名");
}

// The trimmed text, left trimmed in the box.
QString trimIn(QLineEdit *edit)
{
    edit->setText(edit->text().trimmed());
    return edit->text();
}

// Combo counterpart, used on the editable host combos so that checks and storage see no
// surrounding spaces.
QString trimIn(QComboBox *combo)
{
    combo->setEditText(combo->currentText().trimmed());
    return combo->currentText();
}

// Sorts ignoring case before dropping duplicates, but removeDuplicates matches exactly, so "Pop.x"
// and "pop.x" both stay; items is a copy, so the caller's list is untouched.
void addSortedUnique(QComboBox *combo, QStringList items)
{
    items.sort(Qt::CaseInsensitive);
    items.removeDuplicates();
    combo->addItems(items);
}

// With autoDefault off, focusing one of these buttons never makes it the default, so Enter keeps
// going to the OK button made default in addOkCancel.
QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Order matters: the controls must exist before the pages look them up by key, and the lists must
// be filled before loadSettings, so combos set by exact text already hold their items.
TFormUser::TFormUser(QWidget *owner, MailModuleState &state, Mode mode, const QString &account, BoxPicker boxPicker)
    : TMailDialog(owner, "FormUser", mode == Mode::New ? QStringLiteral("新建邮件帐户") : QStringLiteral("修改邮件帐户")),
      m_state(state), m_mode(mode), m_account(account), m_boxPicker(std::move(boxPicker)),
      EditUser(new QLineEdit(QStringLiteral("我的邮箱"), this)), ListBoxRecvTo(new QListWidget(this)),
      ComboBoxFrom(new QComboBox(this)), EditRecvToBox(new QLineEdit(this))
{
    EditUser->setObjectName(QStringLiteral("EditUser"));
    createSettingControls(MailAccountSettings::Keys());

    auto *tabs = new QTabWidget(this);
    tabs->addTab(generalPage(), QStringLiteral("常规"));
    tabs->addTab(serverPage(), QStringLiteral("服务器"));
    tabs->addTab(advancedPage(), QStringLiteral("高级"));
    tabs->addTab(sortingPage(), QStringLiteral("自动分拣"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    // OK goes to ButtonOkClick rather than accept, so the dialog closes only after the checks pass
    // and the save has run.
    connect(addOkCancel(layout, "ButtonOk", "ButtonCancel"), &QPushButton::clicked, this, &TFormUser::ButtonOkClick);
    connect(qobject_cast<QLineEdit *>(settingControl(u"EmailAddress")), &QLineEdit::editingFinished, this,
            &TFormUser::EditEmailAddressExit);

    fillLists();
    const bool editing = m_mode == Mode::Edit;
    if (editing)
        EditUser->setText(m_account);
    // In New mode a null ini makes loadSettings show each setting's default value.
    loadSettings(editing ? m_state.UserIni.get() : nullptr, m_account);
    // Recorded after loading, so leaving the box with the loaded address unchanged does not
    // overwrite the stored user names and hosts.
    m_rememberedAddress = qobject_cast<QLineEdit *>(settingControl(u"EmailAddress"))->text().trimmed();
    if (editing)
        m_rules = MailAccountSettings::SortingRules(*m_state.UserIni, m_account);
    showRules();
}

QWidget *TFormUser::generalPage()
{
    auto *page = new QWidget(this);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("帐户名："), EditUser);
    auto *personal = new QGroupBox(QStringLiteral("个人信息"), page);
    addSettingRows(new QFormLayout(personal),
                   {u"Name", u"EmailAddress", u"ReplyAddress", u"DefaultTemplate", u"DefaultSigna"});
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(personal);
    layout->addStretch();
    return page;
}

QWidget *TFormUser::serverPage()
{
    auto *page = new QWidget(this);
    auto *smtp = new QGroupBox(QStringLiteral("发送邮件服务器"), page);
    addSettingRows(new QFormLayout(smtp), {u"SmtpHost", u"SmtpAuth", u"SmtpUser", u"SmtpPwd"});

    auto *pop = new QGroupBox(QStringLiteral("接收邮件服务器"), page);
    auto *popForm = new QFormLayout(pop);
    addSettingRows(popForm, {u"PopHost", u"PopUser", u"PopPwd"});
    // The interval is not placed by addSettingRows; it shares one row with the AutoPop check box
    // and accepts only digits, or nothing.
    auto *interval = qobject_cast<QLineEdit *>(settingControl(u"AutoPopInterval"));
    interval->setMaxLength(4);
    // Wide enough for five digit characters plus a margin.
    interval->setFixedWidth(interval->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    interval->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), interval));
    auto *every = new QHBoxLayout;
    every->addWidget(settingControl(u"AutoPop"));
    every->addWidget(interval);
    every->addWidget(new QLabel(QStringLiteral("分钟自动收取新邮件"), pop));
    every->addStretch();
    popForm->addRow(every);
    // Added after the interval row, so it appears below it.
    addSettingRows(popForm, {u"DelAfterRead"});

    auto *note = new QLabel(QStringLiteral("注意：密码可以不输，如果输了密码将记住密码，以后收发邮件不再询问密码。"), page);
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(smtp);
    layout->addWidget(pop);
    layout->addWidget(note);
    return page;
}

QWidget *TFormUser::advancedPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    addSettingRows(form, {u"SmtpPort", u"PopPort"});
    return page;
}

QWidget *TFormUser::sortingPage()
{
    auto *page = new QWidget(this);
    ListBoxRecvTo->setObjectName(QStringLiteral("ListBoxRecvTo"));
    ComboBoxFrom->setObjectName(QStringLiteral("ComboBoxFrom"));
    ComboBoxFrom->setEditable(true);
    EditRecvToBox->setObjectName(QStringLiteral("EditRecvToBox"));
    // Read-only, so a box path can only come from the picker button.
    EditRecvToBox->setReadOnly(true);
    QPushButton *pick = button(page, QStringLiteral("..."), "BtnSelBox");
    QPushButton *add = button(page, QStringLiteral("添加"), "ButtonAddRecvTo");
    QPushButton *remove = button(page, QStringLiteral("删除"), "ButtonDeleteRecvTo");

    auto *note = new QLabel(QStringLiteral("当收到指定发件人的邮件后自动分拣到收件箱中的某个子文件夹中"), page);
    note->setWordWrap(true);
    auto *grid = new QGridLayout(page);
    grid->addWidget(note, 0, 0, 1, 4);
    grid->addWidget(ListBoxRecvTo, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("发件人"), page), 2, 0);
    grid->addWidget(ComboBoxFrom, 2, 1, 1, 2);
    grid->addWidget(add, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("分拣至"), page), 3, 0);
    grid->addWidget(EditRecvToBox, 3, 1);
    grid->addWidget(pick, 3, 2);
    grid->addWidget(remove, 3, 3);

    connect(pick, &QPushButton::clicked, this, &TFormUser::BtnSelBoxClick);
    connect(add, &QPushButton::clicked, this, &TFormUser::ButtonAddRecvToClick);
    connect(remove, &QPushButton::clicked, this, &TFormUser::ButtonDeleteRecvToClick);
    return page;
}

// m_servers is kept for the domain lookups in EditEmailAddressExit; ProgramFolder is joined
// without a separator, so it must already end with one.
void TFormUser::fillLists()
{
    const QString folder = m_state.ProgramFolder;
    m_servers.load(folder + QStringLiteral("MailServer.txt"));
    QStringList popHosts, smtpHosts;
    for (const KnownMailServers::Servers &servers : m_servers.all()) {
        popHosts.append(servers.popHost);
        smtpHosts.append(servers.smtpHost);
    }
    addSortedUnique(qobject_cast<QComboBox *>(settingControl(u"PopHost")), popHosts);
    addSortedUnique(qobject_cast<QComboBox *>(settingControl(u"SmtpHost")), smtpHosts);

    auto *templates = qobject_cast<QComboBox *>(settingControl(u"DefaultTemplate"));
    for (const QString &file : TemplateFiles::ListTemplateFiles(TemplateFiles::Folder(folder)))
        templates->addItem(mail::FileTitle(file));
    // The empty entry after the template titles lets "no template" be chosen and matched.
    templates->addItem(QString());

    // With no address book, the sender combo only takes typed addresses.
    if (m_state.AddressBook)
        for (qsizetype i = 0; i < m_state.AddressBook->count(); ++i)
            ComboBoxFrom->addItem(m_state.AddressBook->record(i)->value(mail::TAddrList::Email).trimmed());

    SignatureList signatures;
    // The signature combo gets items only when the signature file loads; its empty first entry
    // means none.
    if (signatures.load(folder + QStringLiteral("signature.txt"))) {
        auto *signa = qobject_cast<QComboBox *>(settingControl(u"DefaultSigna"));
        signa->addItem(QString());
        signa->addItems(signatures.names());
    }
}

// Rebuilds the list from m_rules; an entry that does not split or has an empty side stays in
// m_rules, and is saved on OK, but is not shown.
void TFormUser::showRules()
{
    ListBoxRecvTo->clear();
    for (const QString &rule : std::as_const(m_rules)) {
        QString sender, box;
        if (mail::SplitNameValue(rule, sender, box) && !sender.trimmed().isEmpty() && !box.trimmed().isEmpty())
            ListBoxRecvTo->addItem(sender.trimmed() + kSortedTo + box.trimmed());
    }
}

QString TFormUser::accountName() const
{
    return EditUser->text();
}

// Trims the box first; for user@domain both user names become "user", and the hosts are replaced
// only when "domain" is in the server list. Text without '@' becomes the user name whole and
// leaves the hosts as they are.
void TFormUser::EditEmailAddressExit()
{
    const QString address = trimIn(qobject_cast<QLineEdit *>(settingControl(u"EmailAddress")));
    if (address == m_rememberedAddress)
        return;
    m_rememberedAddress = address;
    const qsizetype at = address.indexOf(u'@');
    const QString user = at < 0 ? address : address.left(at);
    if (at >= 0) {
        if (const auto servers = m_servers.find(address.mid(at + 1))) {
            qobject_cast<QComboBox *>(settingControl(u"SmtpHost"))->setEditText(servers->smtpHost);
            qobject_cast<QComboBox *>(settingControl(u"PopHost"))->setEditText(servers->popHost);
        }
    }
    qobject_cast<QLineEdit *>(settingControl(u"SmtpUser"))->setText(user);
    qobject_cast<QLineEdit *>(settingControl(u"PopUser"))->setText(user);
}

void TFormUser::ButtonAddRecvToClick()
{
    const QString sender = ComboBoxFrom->currentText().trimmed();
    if (sender.isEmpty()) {
        ShowMessage(QStringLiteral("请填写要分拣的发件人Email"));
        ComboBoxFrom->setFocus();
        return;
    }
    // The sender must be a valid address, not just non-empty.
    if (!mail::IsEmailAddress(sender)) {
        ShowMessage(QStringLiteral("发件人Email无效"));
        return;
    }
    const QString box = EditRecvToBox->text();
    if (box.isEmpty()) {
        ShowMessage(QStringLiteral("请选择要分拣到哪个邮箱"));
        EditRecvToBox->setFocus();
        return;
    }
    // One rule per sender: a sender given again gets the new box.
    for (QString &entry : m_rules) {
        QString name, value;
        // The match ignores case and keeps the stored spelling: with "A@x=Inbox/a" present, adding
        // "a@x" to "Inbox/b" yields "A@x=Inbox/b".
        if (mail::SplitNameValue(entry, name, value) && name.compare(sender, Qt::CaseInsensitive) == 0) {
            entry = name + u'=' + box;
            showRules();
            return;
        }
    }
    m_rules.append(sender + u'=' + box);
    showRules();
}

void TFormUser::ButtonDeleteRecvToClick()
{
    const QList<QListWidgetItem *> selected = ListBoxRecvTo->selectedItems();
    if (selected.isEmpty()) {
        ShowMessage(QStringLiteral("请选择要删除自动分拣的Email"));
        return;
    }
    // Only the first selected row counts; the sender is the row text before the separator.
    const QString sender = selected.first()->text().section(kSortedTo, 0, 0);
    // Removes every rule whose trimmed sender matches ignoring case, so case variants of one
    // sender all go.
    m_rules.removeIf([&sender](const QString &entry) {
        QString name, value;
        return mail::SplitNameValue(entry, name, value) && name.trimmed().compare(sender, Qt::CaseInsensitive) == 0;
    });
    showRules();
}

void TFormUser::BtnSelBoxClick()
{
    // With no picker, the button does nothing; a cancelled pick (nullopt) leaves the box as it
    // was.
    if (!m_boxPicker)
        return;
    if (const std::optional<QString> path = m_boxPicker(this))
        EditRecvToBox->setText(*path);
}

// Checks run in order and stop at the first refusal; each trimIn writes the trimmed text back, so
// ButtonOkClick reads the trimmed name.
bool TFormUser::checkInput()
{
    const QString name = trimIn(EditUser);
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("请输入邮件帐户名"));
        return false;
    }
    // The name also becomes the account's folder name under MailRoot, hence the file-name rule.
    if (!mail::IsValidFileName(name)) {
        ShowMessage(QStringLiteral("帐户名不能为空，且不能含有") + QString::fromUtf16(mail::kInvalidFileNameChars));
        return false;
    }
    // In Edit mode a clash is checked later by RenameAccount, and only when the name changed.
    if (m_mode == Mode::New && m_state.UserIni->sectionExists(name)) {
        ShowMessage(accountExists(name));
        return false;
    }
    const QString address = trimIn(qobject_cast<QLineEdit *>(settingControl(u"EmailAddress")));
    if (address.isEmpty()) {
        ShowMessage(QStringLiteral("请输入电子邮件地址"));
        return false;
    }
    if (!mail::IsEmailAddress(address)) {
        ShowMessage(QStringLiteral("电子邮件地址不正确"));
        return false;
    }
    // Fills user names and hosts from the address before they are checked; an address that has not
    // changed does nothing.
    EditEmailAddressExit();
    const bool authenticate = qobject_cast<QCheckBox *>(settingControl(u"SmtpAuth"))->isChecked();
    const struct
    {
        bool refused;
        const char16_t *message;
    } checks[] = {
        {trimIn(qobject_cast<QComboBox *>(settingControl(u"SmtpHost"))).isEmpty(), u"请输入发送邮件服务器"},
        {authenticate && trimIn(qobject_cast<QLineEdit *>(settingControl(u"SmtpUser"))).isEmpty(),
         u"请输入发送邮件服务器要求认证时的用户名"},
        {trimIn(qobject_cast<QComboBox *>(settingControl(u"PopHost"))).isEmpty(), u"请输入接收邮件服务器"},
        {trimIn(qobject_cast<QLineEdit *>(settingControl(u"PopUser"))).isEmpty(), u"请输入接收邮件的用户名"},
    };
    for (const auto &check : checks) {
        if (check.refused) {
            ShowMessage(QString::fromUtf16(check.message));
            return false;
        }
    }
    return true;
}

// Static so it can run without a dialog; why must point to a string, because every refusal writes
// to it.
bool TFormUser::RenameAccount(MailModuleState &state, const QString &oldName, const QString &name, QString *why)
{
    win::IniFile &ini = *state.UserIni;
    if (ini.sectionExists(name)) {
        *why = accountExists(name);
        return false;
    }
    // The folder moves first: when it cannot, the account stays as it was,
    // with its mail.
    const QString oldFolder = state.MailRoot + oldName;
    const QString newFolder = state.MailRoot + name;
    // An old folder that is not a directory is skipped and the section still moves; an existing
    // target refuses before any rename is tried.
    if (QFileInfo(oldFolder).isDir()
        && (QFileInfo::exists(newFolder) || !QDir().rename(oldFolder, newFolder))) {
        *why = QStringLiteral("邮件帐户的文件夹无法改名：") + oldFolder;
        return false;
    }
    // Every key moves along, also those the dialog does not show (the lock
    // password among them).
    for (const QString &key : ini.keys(oldName))
        ini.writeString(name, key, ini.readString(oldName, key));
    // The old section is erased only after all its keys have been written under the new name.
    ini.eraseSection(oldName);
    return true;
}

bool TFormUser::renameAccount(const QString &name)
{
    // The callback gets the old name before the rename is tried, even when the rename then fails.
    if (AccountRenaming)
        AccountRenaming(m_account);
    QString why;
    if (!RenameAccount(m_state, m_account, name, &why)) {
        ShowMessage(why);
        return false;
    }
    return true;
}

// Order: checks, rename, controls stored under the final name, FaceFile cleared, rules written as
// comma text, folder made, ini saved.
void TFormUser::ButtonOkClick()
{
    if (!checkInput())
        return;
    const QString name = EditUser->text();
    // A failed rename keeps the dialog open with nothing stored.
    if (m_mode == Mode::Edit && name != m_account && !renameAccount(name))
        return;
    win::IniFile &ini = *m_state.UserIni;
    storeSettings(ini, name);
    ini.writeString(name, u"FaceFile", QString());
    ini.writeString(name, u"AutoRecvTo", WriteCommaText(m_rules));
    mail::MakePrivateFolder(m_state.MailRoot + name);
    // A failed save is reported, but the dialog still accepts.
    if (!m_state.SaveUserIni())
        ShowMessage(QStringLiteral("保存文件失败:") + ini.path());
    accept();
}
