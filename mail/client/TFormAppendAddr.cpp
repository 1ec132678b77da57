/*
 * Shows a delimited import file as rows in a list, lets the operator bind each column to a contact
 * field, and on OK adds the rows to the address book. LoadImportFile picks the filter and
 * separator from the kind, asks for the file, decodes it and hands the text to LoadDelimitedText,
 * which makes one row per line that has values and widens the list to its longest row. A click on
 * a heading stores the column in m_clickedColumn and pops the field menu, whose actions call
 * chooseField to put the field's tag on that heading under TagRole. ButtonOkClick reads those tags
 * back, one per column, to fill a record from each row. The Delete key removes the selected rows
 * before that.
 */
#include "mail/client/TFormAppendAddr.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mail/client/MailModuleState.h"
#include "mail/engine/FileDialogs.h"
#include "mail/engine/FileFunctions.h"
#include "mail/engine/TAddrList.h"
#include "platform/win/Gbk.h"

namespace {

using mail::TAddrList;

// Kept on the header item for each column; chooseField writes it and ButtonOkClick reads it, where
// a column with no data reads as 0 and is skipped.
constexpr int TagRole = Qt::UserRole + 1;   // a column's field number + 1, 0 when not mapped
// Kept on column 0 of each row, so that OK reads no further than the values the line really had.
constexpr int CountRole = Qt::UserRole + 2; // a row's number of values

// The field menu: caption and tag (field number + 1).
constexpr struct
{
    const char16_t *caption;
    int tag;
} MenuFields[] = {{u"姓名", 1},        {u"性别", 2},         {u"生日", 3},      {u"电子信箱", 4},
                  {u"个人主页", 5},    {u"家庭住址", 6},     {u"家庭邮政编码", 7}, {u"手机", 8},
                  {u"家庭电话", 9},    {u"Ferrik", 10},      {u"QQ", 11},       {u"所属组", 12},
                  {u"备注", 13},       {u"公司", 14},        {u"公司地址", 15}, {u"职务", 16},
                  {u"公司邮政编码", 17}, {u"公司电话", 18},  {u"公司传真", 19}, {u"公司网址", 20}};
// The tag, in the menu's field number + 1 form, that OK requires on at least one column before it
// adds anything.
constexpr int EmailTag = TAddrList::Email + 1;

} // namespace

TFormAppendAddr::TFormAppendAddr(QWidget *owner, int kind)
    : TMailDialog(owner, "FormAppendAddr", QStringLiteral("将导入的内容")), EditNewGroupName(new QLineEdit(this)),
      ListView(new QTreeWidget(this)), PopupMenuFields(new QMenu(this)), m_kind(kind)
{
    EditNewGroupName->setObjectName(QStringLiteral("EditNewGroupName"));
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Grid lines; a rule of the sheet for the items drops the style's own
    // selection look, so the selected rows are drawn here too.
    ListView->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"
                                           "QTreeView::item:selected { background: palette(highlight);"
                                           " color: palette(highlighted-text); }"));
    // The list starts with two headings; LoadDelimitedText adds any further columns with empty
    // headings and no tag.
    ListView->setHeaderLabels({QStringLiteral("请点这里选择列名"), QStringLiteral("请点这里键选择列名")});
    ListView->setColumnWidth(0, 120);
    ListView->setColumnWidth(1, 120);
    ListView->header()->setSectionsClickable(true);
    // The filter turns the Delete key into row deletion (see eventFilter).
    ListView->installEventFilter(this);
    connect(ListView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Only kinds 0 and 1 load a file, so only they get the field menu.
        if (m_kind != 0 && m_kind != 1)
            return;
        // The menu's actions run after the popup closes, so the clicked column is kept here for
        // them.
        m_clickedColumn = column;
        PopupMenuFields->popup(QCursor::pos());
    });
    for (const auto &field : MenuFields) {
        // The separator comes before tag 14, so the company fields form their own part of the
        // menu.
        if (field.tag == 14)
            PopupMenuFields->addSeparator();
        // Copied into the lambda so each action keeps its own tag.
        const int tag = field.tag;
        PopupMenuFields->addAction(QString::fromUtf16(field.caption), this,
                                   [this, tag] { chooseField(m_clickedColumn, tag); });
    }

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入新组名"), this));
    top->addWidget(EditNewGroupName);
    top->addWidget(new QLabel(
        QStringLiteral("若不输入新组名则自动创建组,点列表头选择列名,必须选择姓名和电子信箱"), this), 1);
    ButtonOk = addOkCancel(top, "ButtonOk", "ButtonCancel");
    connect(ButtonOk, &QPushButton::clicked, this, &TFormAppendAddr::ButtonOkClick);
    layout->addLayout(top);
    layout->addWidget(ListView);
    resize(599, 426);
}

bool TFormAppendAddr::LoadImportFile()
{
    QString filter;
    QChar separator;
    if (m_kind == 0) {
        filter = QStringLiteral("文本文件(制表符分隔)(*.txt)|*.txt");
        separator = u'\t';
    } else if (m_kind == 1) {
        filter = QStringLiteral("CSV格式文件(*.csv)|*.csv");
        separator = u',';
    } else {
        // Other kinds load nothing, yet report success so the caller still goes on.
        return true;
    }
    QString path;
    if (!mail::ChooseOpenFiles(this, filter, path))
        return false;
    const QByteArray bytes = mail::ReadWholeFile(path);
    // An empty file is treated like an unreadable one.
    if (bytes.isEmpty())
        return false;
    // Spreadsheets save UTF-8 (often with a byte-order mark), older tools
    // GBK: valid UTF-8 is read as such, anything else as GBK.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // hasError reflects the whole buffer, so a single byte sequence that is not UTF-8 sends the
    // entire file through GBK.
    LoadDelimitedText(utf8.hasError() ? win::Gbk::toUnicode(bytes) : text, separator);
    return true;
}

void TFormAppendAddr::LoadDelimitedText(const QString &text, QChar separator)
{
    const QIcon contactIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem *> rows;
    int widest = 0;
    // Splitting on '\n' and dropping a trailing '\r' handles both LF and CRLF files, so the last
    // value of a line carries no '\r'.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList values = line.split(separator);
        if (values.last().isEmpty())
            values.removeLast(); // an empty value at the end of a line does not count
        if (values.isEmpty())
            continue;
        // The longest row decides how many columns the list must have.
        widest = std::max(widest, int(values.size()));
        auto *row = new QTreeWidgetItem(values);
        row->setIcon(0, contactIcon);
        row->setData(0, CountRole, int(values.size()));
        rows << row;
    }
    // Columns are only ever added; a new one gets an empty heading and no tag, so it is ignored on
    // OK until a field is chosen for it.
    while (ListView->columnCount() < widest) {
        const int column = ListView->columnCount();
        ListView->setColumnCount(column + 1);
        ListView->headerItem()->setText(column, QString());
        ListView->setColumnWidth(column, 100);
    }
    ListView->addTopLevelItems(rows);
}

void TFormAppendAddr::chooseField(int column, int tag)
{
    // m_clickedColumn starts at -1, and a column may be gone, so out-of-range columns are ignored.
    if (column < 0 || column >= ListView->columnCount())
        return;
    // The heading shows the field's caption; the tag is stored even when no menu entry has it.
    for (const auto &field : MenuFields)
        if (field.tag == tag)
            ListView->headerItem()->setText(column, QString::fromUtf16(field.caption));
    ListView->headerItem()->setData(column, TagRole, tag);
}

void TFormAppendAddr::ButtonOkClick()
{
    const QString newGroup = EditNewGroupName->text().trimmed();
    // The trimmed name is written back, so the field shows what is used.
    EditNewGroupName->setText(newGroup);
    // A group name containing ';' is refused before any record is added.
    if (newGroup.contains(u';')) {
        ShowMessage(QStringLiteral("组名中不能含有字符';'"));
        return;
    }
    QList<int> tags;
    // One tag per column, 0 where no field was chosen, because an absent value converts to 0.
    for (int column = 0; column < ListView->columnCount(); ++column)
        tags << ListView->headerItem()->data(column, TagRole).toInt();
    // Only the e-mail mapping is checked here; rows without a name are skipped below instead of
    // refused.
    if (!tags.contains(EmailTag)) {
        ShowMessage(QStringLiteral("请选择电子信箱字段"));
        return;
    }
    MailModuleState *state = MailModuleState::instance();
    TAddrList *book = state ? state->AddressBook.get() : nullptr;
    QString lastGroup;
    // Without an address book the loop adds nothing, yet the dialog is still accepted.
    for (int i = 0; book && i < ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ListView->topLevelItem(i);
        // Starts with FieldCount empty values; only mapped columns fill theirs.
        mail::AddrRecord record(TAddrList::FieldCount);
        // With five tagged columns and a row of three values, only columns 0 to 2 are read.
        const int values = std::min(int(tags.size()), row->data(0, CountRole).toInt());
        for (int column = 0; column < values; ++column) {
            // When two columns carry the same tag, the later column's value wins.
            if (tags[column] > 0)
                record[tags[column] - 1] = row->text(column).trimmed();
        }
        if (record[TAddrList::Name].isEmpty())
            continue;
        // A row without a group inherits the last group seen: rows with "Work", "" and "Home" end
        // up in Work, Work and Home.
        QString group = record[TAddrList::Group].trimmed();
        if (group.isEmpty())
            group = lastGroup;
        else
            lastGroup = group;
        // With new group "Imp", group "Work" becomes "Imp.Work" and an empty group becomes "Imp";
        // with no new group the row keeps its own.
        record[TAddrList::Group] = newGroup.isEmpty() ? group : group.isEmpty() ? newGroup : newGroup + u'.' + group;
        book->AddRecord(record);
    }
    // The book is marked changed once, after every row has been added.
    if (book)
        book->setDirty();
    accept();
}

void TFormAppendAddr::deleteSelectedRows()
{
    int first = -1;
    // Walking backwards keeps the indexes of the rows not yet visited; first ends as the lowest
    // deleted index.
    for (int i = ListView->topLevelItemCount() - 1; i >= 0; --i)
        if (ListView->topLevelItem(i)->isSelected()) {
            first = i;
            delete ListView->takeTopLevelItem(i);
        }
    if (first < 0 || ListView->topLevelItemCount() == 0)
        return;
    // The current row becomes the one that moved into the first deleted place, or the last row:
    // with five rows, deleting indexes 3 and 4 leaves three, and min(3, 2) selects index 2.
    ListView->setCurrentItem(ListView->topLevelItem(std::min(first, ListView->topLevelItemCount() - 1)));
}

bool TFormAppendAddr::eventFilter(QObject *watched, QEvent *event)
{
    // Delete with no selection is passed on to the base class.
    if (watched == ListView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && !ListView->selectedItems().isEmpty()) {
        deleteSelectedRows();
        return true;
    }
    return TMailDialog::eventFilter(watched, event);
}
