/*
 * Settings dialog with two tabs. The general options are made from MailOptions::GeneralOptions,
 * loaded from the GeneralSection of the system INI, and stored back into it. The junk filter is a
 * list of rules, each written as "head:text". The constructor loads both; OK writes both back,
 * saves the file, reports a failed save, and accepts the dialog either way. Add appends a rule;
 * Delete removes the first selected one.
 */
#include "mail/client/TFormSetting.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "mail/client/MailOptions.h"
#include "platform/win/IniFile.h"

TFormSetting::TFormSetting(QWidget *owner, win::IniFile &sysIni)
    : TMailDialog(owner, "FormSetting", QStringLiteral("设置")), m_sysIni(sysIni),
      ListBoxCondition(new QListWidget(this)), ComboBoxCondHead(new QComboBox(this)), EditCond(new QLineEdit(this))
{
    auto *tabs = new QTabWidget(this);
    auto *general = new QWidget(tabs);
    auto *form = new QFormLayout(general);
    // The controls are created before the rows and before the FontSize lookup, both of which name
    // them by key.
    createSettingControls(MailOptions::GeneralOptions());
    addSettingRows(form, {u"ClearRecycleWhenClose", u"ReplyPrompt", u"AutoReply", u"MoveSendBox", u"AutoDelVirus",
                          u"PrintHead", u"FontSize"});
    // Five size captions, from the smallest to the largest.
    qobject_cast<QComboBox *>(settingControl(u"FontSize"))
        ->addItems({QStringLiteral("最小"), QStringLiteral("较小"), QStringLiteral("中"), QStringLiteral("较大"),
                    QStringLiteral("最大")});
    tabs->addTab(general, QStringLiteral("常规"));

    auto *junk = new QWidget(tabs);
    auto *grid = new QGridLayout(junk);
    grid->addWidget(new QLabel(QStringLiteral("当收到符合下列条件之一的邮件被认为是垃圾邮件，将直接从服务器删除"), junk), 0, 0, 1, 4);
    ListBoxCondition->setObjectName(QStringLiteral("ListBoxCondition"));
    ListBoxCondition->setToolTip(QStringLiteral("已设定的条件"));
    grid->addWidget(ListBoxCondition, 1, 0, 1, 4);
    ComboBoxCondHead->setObjectName(QStringLiteral("ComboBoxCondHead"));
    ComboBoxCondHead->addItems({QString::fromUtf16(MailOptions::SenderIs), QString::fromUtf16(MailOptions::SubjectContains)});
    EditCond->setObjectName(QStringLiteral("EditCond"));
    EditCond->setToolTip(QStringLiteral("在这里输入过滤条件"));
    auto *add = new QPushButton(QStringLiteral("添加"), junk);
    add->setObjectName(QStringLiteral("ButtonAdd"));
    // With autoDefault off, Add and Delete do not take the default-button role when they have
    // focus.
    add->setAutoDefault(false);
    auto *remove = new QPushButton(QStringLiteral("删除"), junk);
    remove->setObjectName(QStringLiteral("ButtonDelete"));
    remove->setAutoDefault(false);
    grid->addWidget(ComboBoxCondHead, 2, 0);
    grid->addWidget(EditCond, 2, 1);
    grid->addWidget(add, 2, 2);
    grid->addWidget(remove, 2, 3);
    tabs->addTab(junk, QStringLiteral("垃圾过滤器"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    QPushButton *ok = addOkCancel(layout, "ButtonOk", "ButtonCancel");

    // Choosing another condition head clears the typed text.
    connect(ComboBoxCondHead, &QComboBox::currentIndexChanged, EditCond, &QLineEdit::clear);
    connect(add, &QPushButton::clicked, this, &TFormSetting::ButtonAddClick);
    connect(remove, &QPushButton::clicked, this, &TFormSetting::ButtonDeleteClick);
    connect(ok, &QPushButton::clicked, this, &TFormSetting::ButtonOkClick);

    // Settings are loaded only after every control exists. The stored junk rules then fill the
    // list.
    loadSettings(&m_sysIni, QStringView(MailOptions::GeneralSection));
    ListBoxCondition->addItems(MailOptions::JunkRules(m_sysIni));
}

void TFormSetting::ButtonAddClick()
{
    // The trimmed text is written back, so text made only of spaces counts as empty.
    EditCond->setText(EditCond->text().trimmed());
    if (EditCond->text().isEmpty()) {
        ShowMessage(QStringLiteral("请输入过滤条件"));
        EditCond->setFocus();
        return;
    }
    ListBoxCondition->addItem(ComboBoxCondHead->currentText() + u':' + EditCond->text());
}

void TFormSetting::ButtonDeleteClick()
{
    const QList<QListWidgetItem *> selected = ListBoxCondition->selectedItems();
    // Deleting the item takes it out of the list widget. Only the first selected item is removed.
    if (!selected.isEmpty())
        delete selected.first();
}

void TFormSetting::ButtonOkClick()
{
    storeSettings(m_sysIni, QStringView(MailOptions::GeneralSection));
    QStringList rules;
    // Rules are stored in list order, so a reload shows them in the same order.
    for (int i = 0; i < ListBoxCondition->count(); ++i)
        rules.append(ListBoxCondition->item(i)->text());
    MailOptions::SetJunkRules(m_sysIni, rules);
    // If the save fails, the dialog still accepts; the values stay in m_sysIni in memory.
    if (!m_sysIni.save())
        ShowMessage(QStringLiteral("保存文件失败:") + m_sysIni.path());
    accept();
}
