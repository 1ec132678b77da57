/*
 * Dialog that edits a SignatureList owned by the caller: the list box holds the list's names with
 * the same row indexes, and deletion relies on that match. Picking a row first stores a changed
 * memo under the name in EditName, then loads the picked signature. Save stores any pending edit
 * and writes "signature.txt"; closing writes nothing to disk, though edits already stored stay in
 * the caller's list.
 */
#include "mail/client/TFormSigna.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "mail/client/SignatureList.h"
#include "platform/ui/TextEdit.h"

namespace {

QPushButton *addButton(QDialogButtonBox *box, const QString &caption, const char *name, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = box->addButton(caption, role);
    button->setObjectName(QLatin1String(name));
    // Keeps these buttons from becoming the dialog's default, so Enter in a field does not press
    // one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormSigna::TFormSigna(QWidget *owner, SignatureList &signatures, const QString &programFolder, const QString &address)
    : TMailDialog(owner, "FormSigna", QStringLiteral("签名  ") + address), m_signatures(signatures),
      m_file(QDir(programFolder).filePath(QStringLiteral("signature.txt"))), ListBox(new QListWidget(this)),
      EditName(new QLineEdit(this)), MemoContent(new ui::PlainTextEdit(this))
{
    ListBox->setObjectName(QStringLiteral("ListBox"));
    EditName->setObjectName(QStringLiteral("EditName"));
    MemoContent->setObjectName(QStringLiteral("MemoContent"));

    auto *existing = new QGroupBox(QStringLiteral("已有的签名"), this);
    existing->setFixedWidth(170);
    (new QVBoxLayout(existing))->addWidget(ListBox);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), EditName);
    form->addRow(QStringLiteral("签名内容："), MemoContent);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *add = addButton(buttons, QStringLiteral("添加"), "ButtonAdd", QDialogButtonBox::ActionRole);
    QPushButton *remove = addButton(buttons, QStringLiteral("删除"), "ButtonDelete", QDialogButtonBox::ActionRole);
    // AcceptRole alone does not close the dialog here; ButtonSaveClick accepts only after the file
    // is written.
    QPushButton *save = addButton(buttons, QStringLiteral("保存"), "ButtonSave", QDialogButtonBox::AcceptRole);
    QPushButton *close = addButton(buttons, QStringLiteral("关闭"), "Button1", QDialogButtonBox::RejectRole);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(existing);
    layout->addLayout(form, 1);
    setMinimumWidth(560);
    layout->addWidget(buttons);

    connect(ListBox, &QListWidget::currentRowChanged, this, &TFormSigna::ListBoxClick);
    connect(add, &QPushButton::clicked, this, &TFormSigna::ButtonAddClick);
    connect(remove, &QPushButton::clicked, this, &TFormSigna::ButtonDeleteClick);
    connect(save, &QPushButton::clicked, this, &TFormSigna::ButtonSaveClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    fillListBox();
}

void TFormSigna::fillListBox()
{
    // Signals blocked so clearing and refilling does not fire currentRowChanged into ListBoxClick
    // and storeMemo.
    const QSignalBlocker quiet(ListBox);
    ListBox->clear();
    ListBox->addItems(m_signatures.names());
}

void TFormSigna::storeMemo()
{
    // Only text changed since the last load or store is written to the list.
    if (!MemoContent->document()->isModified())
        return;
    // Stored under whatever EditName holds now, which may be a name the user just typed.
    m_signatures.setContent(EditName->text(), MemoContent->toPlainText());
    MemoContent->document()->setModified(false);
    // A new name or a content emptied changes the lines: the list box follows,
    // so that its rows stay the list's.
    if (ListBox->count() != m_signatures.count()) {
        // The selected caption is remembered by text, because refilling loses the selection; it is
        // then selected again with signals blocked so ListBoxClick does not run.
        const QString current = ListBox->currentItem() ? ListBox->currentItem()->text() : QString();
        fillListBox();
        const QList<QListWidgetItem *> found = ListBox->findItems(current, Qt::MatchFixedString);
        if (!found.isEmpty()) {
            const QSignalBlocker quiet(ListBox);
            ListBox->setCurrentItem(found.first());
        }
    }
}

void TFormSigna::ListBoxClick()
{
    // Stores the previous row's edits before the memo is overwritten with the new row's content.
    storeMemo();
    QListWidgetItem *item = ListBox->currentItem();
    if (!item)
        return;
    EditName->setText(item->text());
    MemoContent->setPlainText(m_signatures.content(item->text()));
    // The text just loaded counts as unchanged, so leaving this row stores nothing unless the user
    // edits it.
    MemoContent->document()->setModified(false);
}

void TFormSigna::ButtonAddClick()
{
    // The trimmed name is written back, so the field shows the name that will be stored.
    EditName->setText(EditName->text().trimmed());
    if (EditName->text().isEmpty()) {
        ShowMessage(QStringLiteral("请输入名称"));
        return;
    }
    const QString content = MemoContent->toPlainText().trimmed();
    MemoContent->setPlainText(content);
    if (content.isEmpty()) {
        ShowMessage(QStringLiteral("请输入签名内容"));
        return;
    }
    const QString name = EditName->text();
    // Names must be unique; an existing name is refused instead of overwritten.
    if (m_signatures.indexOfName(name) >= 0) {
        ShowMessage(QStringLiteral("已存在名称：") + name + QStringLiteral(",请另外取个名字"));
        return;
    }
    m_signatures.setContent(name, content);
    ListBox->addItem(name);
    MemoContent->document()->setModified(false);
}

void TFormSigna::ButtonDeleteClick()
{
    const int row = ListBox->currentRow();
    // Needs a current row that is also selected; the row number is used directly as the list
    // index.
    if (row < 0 || !ListBox->currentItem()->isSelected())
        return;
    m_signatures.removeAt(row);
    delete ListBox->takeItem(row);
}

void TFormSigna::ButtonSaveClick()
{
    storeMemo();
    // On a failed write the dialog stays open with the edits kept.
    if (!m_signatures.save(m_file)) {
        ShowMessage(QStringLiteral("保存文件失败:") + m_file);
        return;
    }
    accept();
}
