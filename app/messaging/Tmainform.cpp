/*
 * A postcode and area-code lookup dialog over a data-file image read from INIFile\ybqh.dat: a
 * directory tree on the left, an entry list on the right and search options that mirror menu
 * items. Entries are addressed by the offsets the image gives, and deleting an entry or a
 * directory negates its directory id instead of removing it, so RecoverData can bring entries back
 * and CompressData can drop them. Edits set m_modified; Save writes the tree, the last id and the
 * initials table into the image, then the file, and closing asks to save. The list remembers
 * whether it came from a directory or a search, so refillList can rebuild it after a change.
 */
#include "app/messaging/Tmainform.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/core/bases/EditRoutines.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/messaging/TFrmEditInf.h"
#include "app/messaging/TFrmExportData.h"
#include "app/messaging/YbqhEntryList.h"
#include "app/messaging/YbqhTree.h"
#include "platform/pdf/PdfText.h"
#include "platform/win/Gbk.h"
#include "platform/win/ProgramFolder.h"

TARVO_REGISTER_WINDOW(Tmainform)

namespace {

using Dialogs = ui::DialogService;

// A file larger than this cannot hold an image the tool accepts.
constexpr qint64 MaxFileSize = qint64(YbqhImage::MaxImageSize) + (1 << 20);

// The main menu: a command runs its function; one without a function is a
// search option that mirrors a button of the tool bar.
struct Command
{
    // Menu title; a menu is created the first time its title appears, so the rows' order gives the
    // menus' order.
    const char16_t *menu;
    // Item caption and key in m_actions; "-" adds a separator.
    const char16_t *caption;
    // Null for the search options, whose items bindToggle turns into checkable mirrors of the
    // tool-bar buttons.
    void (*run)(Tmainform &);
};

// The captions here are the keys that TreeMenu, ListMenu, Options and listChanged ("打印") look up
// in m_actions, so a renamed caption must change with them.
constexpr Command Commands[] = {
    {u"目录", u"修改目录", [](Tmainform &w) { w.EditDirectory(); }},
    {u"目录", u"新增目录", [](Tmainform &w) { w.AddDirectory(); }},
    {u"目录", u"插入目录", [](Tmainform &w) { w.InsertDirectory(); }},
    {u"目录", u"增子目录", [](Tmainform &w) { w.AddChildDirectory(); }},
    {u"目录", u"删除目录", [](Tmainform &w) { w.DeleteDirectory(); }},
    {u"目录", u"-", nullptr},
    {u"目录", u"关闭", [](Tmainform &w) { w.close(); }},
    {u"信息", u"修改信息", [](Tmainform &w) { w.EditEntry(); }},
    {u"信息", u"新增信息", [](Tmainform &w) { w.AddEntry(); }},
    {u"信息", u"删除信息", [](Tmainform &w) { w.DeleteEntries(); }},
    {u"信息", u"选择所有", [](Tmainform &w) { w.SelectAllEntries(); }},
    {u"数据库", u"保存", [](Tmainform &w) { w.Save(); }},
    {u"数据库", u"压缩数据库", [](Tmainform &w) { w.CompressData(); }},
    {u"数据库", u"恢复数据库", [](Tmainform &w) { w.RecoverData(); }},
    {u"搜索", u"查找", [](Tmainform &w) { w.Search(); }},
    {u"搜索", u"-", nullptr},
    {u"搜索", u"精确查询", nullptr},
    {u"搜索", u"模糊查询", nullptr},
    {u"搜索", u"-", nullptr},
    {u"搜索", u"按地区名称", nullptr},
    {u"搜索", u"按地区拼音", nullptr},
    {u"搜索", u"按邮政编码", nullptr},
    {u"搜索", u"按电话区号", nullptr},
    {u"工具", u"打印机设置", [](Tmainform &w) { w.PrinterSetup(); }},
    {u"工具", u"打印字体设置", [](Tmainform &w) { w.PrintFontSetup(); }},
    {u"工具", u"打印", [](Tmainform &w) { w.Print(); }},
    {u"工具", u"-", nullptr},
    {u"工具", u"导出数据", [](Tmainform &w) { w.ExportData(); }},
    {u"工具", u"导入数据", [](Tmainform &w) { w.ImportData(); }},
    {u"工具", u"-", nullptr},
    {u"工具", u"桌面快捷", [](Tmainform &w) { w.DesktopShortcut(); }},
    {u"帮助", u"帮助", [](Tmainform &w) { w.Help(); }},
};

// Each caption must match a Commands caption; "-" becomes a separator action.
constexpr const char16_t *TreeMenu[] = {u"修改目录", u"新增目录", u"插入目录", u"增子目录",
                                         u"删除目录", u"-",        u"新增信息"};
constexpr const char16_t *ListMenu[] = {u"修改信息", u"新增信息", u"删除信息", u"选择所有"};

// The search options of the tool bar with the menu item that mirrors each.
struct Option
{
    // Tool-bar caption, the key of its button in m_buttons.
    const char16_t *caption;
    // Caption of the mirroring menu item in Commands.
    const char16_t *menuCaption;
    // Radio options are mutually exclusive, as buttons and as menu items in one action group; the
    // others are independent check boxes.
    bool radio;
    // Initial state: fuzzy search by region name.
    bool checked;
};

constexpr Option Options[] = {
    {u"精确查询", u"精确查询", true, false}, {u"模糊查询", u"模糊查询", true, true},
    {u"地区名称", u"按地区名称", false, true}, {u"地区拼音", u"按地区拼音", false, false},
    {u"邮政编码", u"按邮政编码", false, false}, {u"电话区号", u"按电话区号", false, false},
};

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Case-sensitive: whole-value equality when exact, otherwise substring.
bool sameText(const QString &value, const QString &key, bool exact)
{
    return exact ? value == key : value.contains(key);
}

// Prints the rows with a header line, one line each, a new page with the
// header again after a line that passes 0.8 of the page height.
bool printRows(QPrinter &printer, const QFont &font, const QList<YbqhImport::Line> &rows)
{
    // Columns start at 0, 13, 16 and 21 widths of the character "字"; each line advances by the
    // font height plus a tenth of an inch (logicalDpiY / 10). With a 1000-pixel-high viewport the
    // limit is 800.
    QPainter p;
    if (!p.begin(&printer))
        return false;
    p.setFont(pdf::printFont(font));
    const QFontMetrics fm = p.fontMetrics();
    const int w = fm.horizontalAdvance(QStringLiteral("字"));
    const int advance = fm.height() + printer.logicalDpiY() / 10;
    const int limit = p.viewport().height() * 8 / 10;
    const int columns[] = {0, 13 * w, 16 * w, 21 * w};
    int y = 0;
    auto line = [&](const QStringList &cells) {
        for (int i = 0; i < 4; ++i)
            p.drawText(columns[i], y + fm.ascent(), cells[i]);
        y += advance;
    };
    const QStringList header = {QStringLiteral("名称"), QStringLiteral("区号"), QStringLiteral("邮编"),
                                QStringLiteral("所属")};
    line(header);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        line({rows[i].name, rows[i].areaCode, rows[i].postcode, rows[i].directory});
        // Checked after drawing, so the line that passes the limit stays on its page; no new page
        // follows the last row.
        if (y > limit && i + 1 < rows.size()) {
            printer.newPage();
            y = 0;
            line(header);
        }
    }
    // The result of ending the painter is returned only after finishPrint runs.
    const bool ended = p.end();
    pdf::finishPrint(printer);
    return ended;
}

// A value of a desktop entry: backslashes, and the field codes' "%", escaped.
QString desktopValue(QString value)
{
    // Example: "C:\a%b" becomes "C:\\a%%b".
    return value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("%%"));
}

// One quoted argument of a desktop entry's Exec line.
QString execArgument(const QString &path)
{
    // Quotes the path and puts a backslash before each double quote, backtick, dollar and
    // backslash, then desktopValue doubles every backslash. Example: /opt/a$b becomes
    // "/opt/a\\$b".
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (QStringView(u"\"`$\\").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return desktopValue(quoted + QLatin1Char('"'));
}

} // namespace

Tmainform::Tmainform(QWidget *owner, int)
    : QDialog(owner), m_tree(new YbqhTree), m_list(new YbqhEntryList), m_splitter(new QSplitter(this)),
      m_key(new QLineEdit), m_count(new QLabel), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("mainform"));
    setWindowTitle(QStringLiteral("邮编区号查询2.5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The print font lists several families, so a KaiTi face is used where one of them is
    // installed.
    m_printFont.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")});
    m_printFont.setPointSize(14);

    auto *bar = new QWidget(this);
    buildToolBar(bar);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    m_splitter->setChildrenCollapsible(false);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(status), 1);
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("共000000个")));
    m_count->setContentsMargins(4, 0, 8, 0);
    status->addPermanentWidget(m_count);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(status);
    // buildMenus must follow the layout, since it attaches the menu bar to layout(), and follow
    // buildToolBar, since bindToggle reads m_buttons.
    buildMenus();

    m_tree->setEntrySource(m_list);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { showDirectory(node); });
    connect(m_tree, &YbqhTree::changed, this, &Tmainform::setModified);
    connect(m_tree, &YbqhTree::renamed, m_list, &YbqhEntryList::renameDirectory);
    connect(m_tree, &YbqhTree::entriesDropped, this, &Tmainform::MoveEntries);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &Tmainform::EditEntry);
    // The filter handles the Delete key on the tree and the list, and double-clicks in the key
    // box.
    for (QObject *o : {static_cast<QObject *>(m_tree), static_cast<QObject *>(m_list), static_cast<QObject *>(m_key)})
        o->installEventFilter(this);
    resize(800, 560);
    // Runs before LoadData, after buildMenus, so the count reads "共0个" and printing is disabled
    // until a list is shown.
    listChanged();
    LoadData();
}

Tmainform::~Tmainform() = default;

void Tmainform::buildToolBar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 0);
    for (const Option &o : Options) {
        QAbstractButton *b = o.radio ? static_cast<QAbstractButton *>(new QRadioButton(text(o.caption), bar))
                                     : new QCheckBox(text(o.caption), bar);
        b->setChecked(o.checked);
        m_buttons.insert(text(o.caption), b);
        row->addWidget(b);
    }
    m_key->setParent(bar);
    m_key->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(m_key, 1);
    auto *find = new QPushButton(QStringLiteral("查找"), bar);
    // Not an auto-default button, so Enter in the key box runs Search only through returnPressed.
    find->setAutoDefault(false);
    m_buttons.insert(find->text(), find);
    row->addWidget(find);
    connect(find, &QPushButton::clicked, this, &Tmainform::Search);
    connect(m_key, &QLineEdit::returnPressed, this, &Tmainform::Search);
}

// Menu items are created from Commands and kept in m_actions by caption; the same actions are then
// shared with the tree's and the list's context menus, so enabling one enables it everywhere.
void Tmainform::buildMenus()
{
    auto *menuBar = new QMenuBar(this);
    layout()->setMenuBar(menuBar);
    QHash<QString, QMenu *> menus;
    for (const Command &c : Commands) {
        QMenu *&menu = menus[text(c.menu)];
        if (!menu)
            menu = menuBar->addMenu(text(c.menu));
        const QString caption = text(c.caption);
        if (caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *a = menu->addAction(caption);
        m_actions.insert(caption, a);
        if (c.run)
            connect(a, &QAction::triggered, this, [this, run = c.run] { run(*this); });
    }
    auto *mode = new QActionGroup(this);
    for (const Option &o : Options) {
        if (o.radio)
            mode->addAction(m_actions.value(text(o.menuCaption)));
        bindToggle(text(o.menuCaption), m_buttons.value(text(o.caption)));
    }

    // Context-menu entries are the menu bar's own actions; each "-" gets a new separator action.
    auto popup = [this](QWidget *widget, auto &captions) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (const char16_t *caption : captions) {
            if (text(caption) == QLatin1String("-")) {
                auto *separator = new QAction(widget);
                separator->setSeparator(true);
                widget->addAction(separator);
            } else {
                widget->addAction(m_actions.value(text(caption)));
            }
        }
    };
    popup(m_tree, TreeMenu);
    popup(m_list, ListMenu);
}

// Two-way binding; it does not loop because setChecked emits toggled only when the state changes.
void Tmainform::bindToggle(const QString &caption, QAbstractButton *button)
{
    QAction *a = m_actions.value(caption);
    a->setCheckable(true);
    a->setChecked(button->isChecked());
    connect(a, &QAction::toggled, button, &QAbstractButton::setChecked);
    connect(button, &QAbstractButton::toggled, a, &QAction::setChecked);
}

int Tmainform::exec()
{
    // When the data file could not be loaded, exec returns Rejected without showing the dialog.
    return isLoaded() ? QDialog::exec() : Rejected;
}

QString Tmainform::countText() const
{
    return m_count->text();
}

QString Tmainform::dataPath() const
{
    // Empty when the file cannot be resolved; opening then fails and LoadData reports the error.
    return win::ProgramFolder::resolve(u"INIFile\\ybqh.dat").value_or(QString());
}

bool Tmainform::LoadData()
{
    // Image and tree are cleared first, so a failed load leaves an empty window rather than stale
    // data.
    m_image.reset();
    m_tree->clear();
    const QString path = dataPath();
    QFile file(path);
    // A file larger than MaxFileSize (the image maximum plus 1,048,576 bytes) is not read, and the
    // load fails.
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxFileSize)
        m_image = YbqhImage::fromFile(file.readAll());
    if (!m_image) {
        AppMessageBox(QStringLiteral("无法读取数据文件“%1”！").arg(QDir::toNativeSeparators(path)), {},
                      Dialogs::OkOnly, Dialogs::Icon::Error);
        return false;
    }
    m_tree->load(m_image->directories());
    // New directory ids continue from the image's last id.
    m_lastId = m_image->lastId();
    m_initials.setTable(m_image->initials());
    m_modified = false;
    return true;
}

// ---- list ----

void Tmainform::listChanged()
{
    // Printing is enabled only while the list holds rows.
    const int count = m_list->topLevelItemCount();
    m_count->setText(QStringLiteral("共") + QString::number(count) + QStringLiteral("个"));
    if (QAction *print = m_actions.value(QStringLiteral("打印")))
        print->setEnabled(count > 0);
}

void Tmainform::showDirectory(QTreeWidgetItem *node)
{
    m_list->clear();
    // A null node leaves the list empty with no source.
    m_listSource = node ? ListSource::Directory : ListSource::None;
    m_listDirectory = YbqhTree::idOf(node);
    if (node && m_image) {
        // Deleted entries carry a negated id, so they never match a directory's id and stay
        // hidden.
        for (qsizetype at : m_image->entryOffsets())
            if (m_image->entryDirectory(at) == m_listDirectory)
                m_list->addEntry(at, m_image->entry(at), node->text(0));
        // Directory lists are sorted by area code, ascending.
        m_list->sortBy(YbqhEntryList::AreaCodeColumn, Qt::AscendingOrder);
    }
    listChanged();
}

// The ticked criteria are ORed; with none ticked nothing matches.
bool Tmainform::matches(const YbqhEntry &entry, const QString &key) const
{
    const bool exact = m_buttons.value(QStringLiteral("精确查询"))->isChecked();
    auto ticked = [this](const char16_t *caption) { return m_buttons.value(text(caption))->isChecked(); };
    if (ticked(u"地区名称") && sameText(entry.name, key, exact))
        return true;
    if (ticked(u"地区拼音")) {
        // Pinyin search compares the GBK initials of the name with the key upper-cased in GBK; key
        // "bj" becomes "BJ", matched whole when exact, as a substring otherwise.
        const QByteArray initials = m_initials.GetPinyinInitials(win::Gbk::fromUnicode(entry.name));
        const QByteArray upper = win::Gbk::fromUnicode(key.toUpper());
        if (exact ? initials == upper : initials.contains(upper))
            return true;
    }
    return (ticked(u"邮政编码") && sameText(entry.postcode, key, exact))
        || (ticked(u"电话区号") && sameText(entry.areaCode, key, exact));
}

void Tmainform::Search()
{
    const QString key = m_key->text().trimmed();
    if (key.isEmpty()) {
        AppMessageBox(QStringLiteral("请输入关键字！"));
        TryFocus(m_key);
        return;
    }
    m_listSource = ListSource::Search;
    m_listKey = key;
    fillSearch();
    // Search results are sorted by area code, descending.
    m_list->sortBy(YbqhEntryList::AreaCodeColumn, Qt::DescendingOrder);
    listChanged();
}

void Tmainform::fillSearch()
{
    m_list->clear();
    QHash<int, QString> names;
    for (const YbqhDirectory &d : m_tree->directories())
        names.insert(d.id, d.name);
    for (qsizetype at : m_image->entryOffsets()) {
        // Deleted entries (negative directory id) are skipped.
        if (m_image->entryDirectory(at) < 0)
            continue;
        const YbqhEntry entry = m_image->entry(at);
        if (matches(entry, m_listKey))
            m_list->addEntry(at, entry, names.value(entry.directoryId));
    }
}

void Tmainform::refillList()
{
    // Sort column and order are kept across the rebuild and applied again when rows remain.
    const int column = m_list->sortedColumn();
    const Qt::SortOrder order = m_list->sortedOrder();
    switch (m_listSource) {
    case ListSource::Directory:
        // The directory is looked up again by id; if it was removed the node is null and the list
        // ends empty with no source.
        showDirectory(m_tree->node(m_listDirectory));
        break;
    case ListSource::Search:
        fillSearch();
        break;
    case ListSource::None:
        m_list->clear();
        break;
    }
    if (column >= 0 && m_list->topLevelItemCount() > 0)
        m_list->sortBy(column, order);
    listChanged();
}

// ---- directories ----

void Tmainform::addNewDirectory(QTreeWidgetItem *parent, int index, bool expandParent)
{
    // Each new directory takes the next id after m_lastId; it is then selected and opened for
    // in-place renaming.
    QTreeWidgetItem *node = m_tree->addDirectory(QStringLiteral("新目录"), ++m_lastId, parent, index);
    if (expandParent && parent)
        parent->setExpanded(true);
    setModified();
    m_tree->setCurrentItem(node);
    m_tree->editItem(node);
}

void Tmainform::EditDirectory()
{
    if (QTreeWidgetItem *node = m_tree->currentItem())
        m_tree->editItem(node);
}

void Tmainform::AddDirectory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // Appended as a sibling of the current directory, or at top level when none is selected.
    addNewDirectory(node ? node->parent() : nullptr, -1, false);
}

void Tmainform::InsertDirectory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) {
        addNewDirectory(nullptr, -1, false);
        return;
    }
    QTreeWidgetItem *parent = node->parent();
    // Inserted at the current directory's position under the same parent, so it comes before it.
    addNewDirectory(parent, parent ? parent->indexOfChild(node) : m_tree->indexOfTopLevelItem(node), false);
}

void Tmainform::AddChildDirectory()
{
    // Appended under the current directory, whose branch is expanded.
    if (QTreeWidgetItem *node = m_tree->currentItem())
        addNewDirectory(node, -1, true);
}

void Tmainform::DeleteDirectory()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    // Only a directory without subdirectories may be deleted.
    if (node->childCount() > 0) {
        AppMessageBox(QStringLiteral("不能删除有子目录的目录，请先删除子目录！"));
        return;
    }
    if (AppMessageBox(QStringLiteral("你真的要删除所选择的目录吗？"), {}, Dialogs::OkCancel, Dialogs::Icon::Question)
        != Dialogs::Ok)
        return;
    const int id = YbqhTree::idOf(node);
    m_tree->removeDirectory(node);
    // Its entries get the negated id, which hides them and leaves them for RecoverData.
    for (qsizetype at : m_image->entryOffsets())
        if (m_image->entryDirectory(at) == id)
            m_image->setEntryDirectory(at, -id);
    setModified();
    refillList();
}

// ---- entries ----

void Tmainform::AskInitials(const QString &name)
{
    // Each GBK character without a known initial is asked for once; a later copy of the same
    // character finds the answer already stored.
    for (const QByteArray &c : m_initials.unknownCharacters(win::Gbk::fromUnicode(name))) {
        if (m_initials.GetPinyinInitial(c) != 0) // the same character earlier in the name
            continue;
        const std::optional<QString> typed =
            ui::dialogs().prompt(this, QStringLiteral("输入陌生字的拼音首字母"),
                                 QStringLiteral("以下汉字无法自动识别拼音首字母，请手工输入！\n") + win::Gbk::toUnicode(c));
        const QString answer = typed.value_or(QString()).trimmed().toUpper();
        // Only a first letter A–Z is stored; cancelling or any other answer leaves the character
        // unknown.
        if (!answer.isEmpty() && answer[0] >= QLatin1Char('A') && answer[0] <= QLatin1Char('Z'))
            m_initials.add(c, answer[0].toLatin1());
    }
}

void Tmainform::UpdateEntry(QTreeWidgetItem *row, const QString &name, const QString &postcode,
                            const QString &areaCode)
{
    const qsizetype at = YbqhEntryList::offsetOf(row);
    YbqhEntry entry = m_image->entry(at);
    entry.name = name;
    entry.postcode = postcode;
    entry.areaCode = areaCode;
    // Initials are asked for before the entry is stored; the row is then refreshed from the image.
    AskInitials(name);
    m_image->setEntry(at, entry);
    m_list->setEntry(row, m_image->entry(at));
    setModified();
}

void Tmainform::EditEntry()
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    TFrmEditInf dialog(QStringLiteral("修改信息"), m_image->entry(YbqhEntryList::offsetOf(rows.first())), this);
    if (dialog.exec() != Accepted)
        return;
    const YbqhEntry entry = dialog.entry();
    UpdateEntry(rows.first(), entry.name, entry.postcode, entry.areaCode);
}

void Tmainform::AddEntry()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    // A new entry needs a current directory to belong to.
    if (!node)
        return;
    TFrmEditInf dialog(QStringLiteral("增加新信息"), {}, this);
    if (dialog.exec() != Accepted)
        return;
    YbqhEntry entry = dialog.entry();
    entry.directoryId = YbqhTree::idOf(node);
    AskInitials(entry.name);
    const qsizetype at = m_image->appendEntry(entry);
    setModified();
    // The list is rebuilt from the directory, and the new entry's row is found by its offset and
    // selected.
    showDirectory(node);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (YbqhEntryList::offsetOf(m_list->topLevelItem(i)) == at)
            m_list->setCurrentItem(m_list->topLevelItem(i));
}

void Tmainform::DeleteEntries()
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedRows();
    if (rows.isEmpty())
        return;
    if (AppMessageBox(QStringLiteral("你真的要删除所选择的信息吗？"), {}, Dialogs::OkCancel, Dialogs::Icon::Question)
        != Dialogs::Ok)
        return;
    for (QTreeWidgetItem *row : rows) {
        const qsizetype at = YbqhEntryList::offsetOf(row);
        // Negating hides the entry from lists and searches until RecoverData or CompressData.
        m_image->setEntryDirectory(at, -m_image->entryDirectory(at));
        delete row;
    }
    setModified();
    listChanged();
}

void Tmainform::SelectAllEntries()
{
    m_list->setFocus();
    m_list->selectAll();
}

void Tmainform::MoveEntries(QTreeWidgetItem *target)
{
    const QList<QTreeWidgetItem *> rows = m_list->selectedRows();
    // A drop onto the directory being shown, or with nothing selected, does nothing.
    if (!target || target == m_tree->currentItem() || rows.isEmpty())
        return;
    const int id = YbqhTree::idOf(target);
    for (QTreeWidgetItem *row : rows) {
        m_image->setEntryDirectory(YbqhEntryList::offsetOf(row), id);
        // Moved rows leave the list because they no longer belong to the directory shown.
        delete row;
    }
    setModified();
    listChanged();
}

// ---- data file ----

bool Tmainform::Save()
{
    // The flag is cleared first and set back only when writing fails, so a failed save still
    // counts as modified.
    m_modified = false;
    m_image->replaceSections(m_tree->directories(), m_lastId, m_initials.table());
    refillList();
    QSaveFile file(dataPath());
    const QByteArray bytes = m_image->fileBytes();
    // QSaveFile replaces the file only on commit, so a failed open or short write leaves the old
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_modified = true;
        AppMessageBox(QStringLiteral("保存数据文件失败：") + file.errorString(), {}, Dialogs::OkOnly,
                      Dialogs::Icon::Error);
        return false;
    }
    return true;
}

void Tmainform::CompressData()
{
    // Pending edits are saved first; a failed save stops the command.
    if (m_modified && !Save())
        return;
    m_image->dropDeletedEntries();
    refillList();
    AppMessageBox(QStringLiteral("数据库压缩完毕！"));
}

void Tmainform::RecoverData()
{
    if (m_modified && !Save())
        return;
    // Each negated id is made positive again. Example: an entry in -12 with no directory 12
    // creates a top-level "恢复目录" with id 12, and other entries of -12 then join it.
    int count = 0;
    for (qsizetype at : m_image->entryOffsets()) {
        const int id = -m_image->entryDirectory(at);
        if (id <= 0)
            continue;
        if (!m_tree->node(id))
            m_tree->addDirectory(QStringLiteral("恢复目录"), id, nullptr);
        m_image->setEntryDirectory(at, id);
        ++count;
    }
    // Saves even when nothing was recovered; the count is shown only when it is positive.
    if (!Save())
        return;
    if (count > 0)
        AppMessageBox(QStringLiteral("共恢复数据") + QString::number(count) + QStringLiteral("条"));
}

void Tmainform::reject()
{
    // Yes saves and keeps the dialog open if saving fails; Cancel or closing the question keeps it
    // open; No closes without saving.
    if (m_modified) {
        switch (AppMessageBox(QStringLiteral("数据库已修改,是否保存?"), {}, Dialogs::YesNoCancel,
                              Dialogs::Icon::Question)) {
        case Dialogs::Yes:
            if (!Save())
                return;
            break;
        case Dialogs::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

// ---- tools ----

void Tmainform::ImportData()
{
    // The filter is passed in the pipe-separated form that the dialog service takes.
    const QString path =
        ui::dialogs().openFileName(this, {}, QStringLiteral("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AppMessageBox(QStringLiteral("无法打开文件：") + file.errorString(), {}, Dialogs::OkOnly, Dialogs::Icon::Error);
        return;
    }
    const QList<YbqhImport::Line> lines = YbqhImport::parse(file.readAll());
    QTreeWidgetItem *selected = m_tree->currentItem();
    QTreeWidgetItem *parent = selected ? selected->parent() : nullptr;
    int id = 0;
    // Each run of consecutive lines with the same directory name gets a new directory among the
    // current directory's siblings, or at top level. Lines under A, A, B, A make three
    // directories, two of them A.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const YbqhImport::Line &line = lines[i];
        if (i == 0 || line.directory != lines[i - 1].directory) {
            id = ++m_lastId;
            // The directory name is cut to NameBytes GBK bytes.
            m_tree->addDirectory(win::Gbk::leftBytes(QStringView(line.directory), YbqhImage::NameBytes), id, parent);
        }
        AskInitials(line.name);
        m_image->appendEntry({line.name, id, line.postcode, line.areaCode});
    }
    if (!lines.isEmpty())
        setModified();
    refillList();
}

// Every entry that is not deleted, with its directory's name taken from the tree.
QList<YbqhImport::Line> Tmainform::allRows() const
{
    QHash<int, QString> names;
    for (const YbqhDirectory &d : m_tree->directories())
        names.insert(d.id, d.name);
    QList<YbqhImport::Line> rows;
    for (qsizetype at : m_image->entryOffsets()) {
        const YbqhEntry e = m_image->entry(at);
        if (e.directoryId >= 0)
            rows.append({names.value(e.directoryId), e.name, e.areaCode, e.postcode});
    }
    return rows;
}

void Tmainform::ExportData()
{
    // The dialog gets functions, so it reads all rows or the listed rows only when it needs them.
    TFrmExportData dialog([this] { return allRows(); }, [this] { return m_list->rows(); }, this);
    dialog.exec();
}

void Tmainform::Print()
{
    if (m_list->topLevelItemCount() == 0) {
        AppMessageBox(QStringLiteral("列表框中无打印内容！"));
        return;
    }
    if (!printRows(*m_printer, m_printFont, m_list->rows()))
        AppMessageBox(QStringLiteral("无法打印，请检查打印机设置！"), {}, Dialogs::OkOnly, Dialogs::Icon::Error);
}

void Tmainform::PrinterSetup()
{
    // Settings chosen here stay in m_printer and are used by Print.
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("打印机设置"));
    dialog.exec();
}

void Tmainform::PrintFontSetup()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_printFont, this, QStringLiteral("打印字体设置"));
    if (ok)
        m_printFont = font;
}

bool Tmainform::WriteDesktopShortcut(const QString &folder, QString *error)
{
    const QString program = QCoreApplication::applicationFilePath();
    // A newline in the program path would break the line-based entry, so it is refused, as is a
    // folder that cannot be created; either way the error text is the folder.
    if (program.contains(QLatin1Char('\n')) || !QDir().mkpath(folder)) {
        *error = QDir::toNativeSeparators(folder);
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=邮编区号查询\nExec=")
                        + execArgument(program) + QStringLiteral("\nPath=")
                        + desktopValue(QFileInfo(program).absolutePath()) + QStringLiteral("\nTerminal=false\n");
    QSaveFile file(QDir(folder).filePath(QStringLiteral("邮编区号查询.desktop")));
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    // Owner read-write-execute, group and others read-execute; the result of setting them is not
    // checked.
    QFile(file.fileName()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
    return true;
}

void Tmainform::DesktopShortcut()
{
    QString error;
    if (!WriteDesktopShortcut(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), &error))
        AppMessageBox(QStringLiteral("创建桌面快捷方式失败：") + error, {}, Dialogs::OkOnly, Dialogs::Icon::Error);
}

void Tmainform::Help()
{
    // Nothing happens when the help file cannot be found.
    const std::optional<QString> help = win::ProgramFolder::resolve(u"ybqh.hlp");
    if (help && QFileInfo::exists(*help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(*help));
}

// ---- events ----

void Tmainform::resizeEvent(QResizeEvent *event)
{
    // Each resize splits the splitter a quarter to three quarters, overriding a dragged divider; a
    // width of 800 gives 200 and 600.
    QDialog::resizeEvent(event);
    const int width = m_splitter->width();
    m_splitter->setSizes({width / 4, width - width / 4});
}

bool Tmainform::eventFilter(QObject *watched, QEvent *event)
{
    // Only Delete without modifiers is taken: on the tree it deletes the directory, on the list
    // the selected entries.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (watched == m_tree) {
            DeleteDirectory();
            return true;
        }
        if (watched == m_list) {
            DeleteEntries();
            return true;
        }
    }
    // A double-click in the key box selects all of its text and is consumed.
    if (watched == m_key && event->type() == QEvent::MouseButtonDblClick) {
        m_key->selectAll();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
