/*
 * A combo box whose drop-down is a popup table over a caller's model. Text changes go through
 * showItem, which leaves a single item: the display text of the row whose key column matches
 * m_key. Choosing a row in the popup stores that row's key, redraws the text and emits keyChosen.
 * A filtering proxy with column titles sits between the model and the table, so the search line
 * matches across all columns, and arrangeColumns decides which columns show and in what order. The
 * add, edit and clear buttons only emit signals for the owner to act on.
 */
#include "platform/ui/LookupComboBox.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

// The list as the drop-down shows it: filtered, with titled columns.
class TitledListProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Titles keyed by source column. headerData prefers them over the model's own headings, and
    // arrangeColumns refills them on each call.
    QHash<int, QString> titles;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && titles.contains(section))
            return titles.value(section);
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }
};

namespace {

// One titler is shared by every box. While it is empty, headings are used as they stand.
LookupComboBox::ColumnTitler &columnTitler()
{
    static LookupComboBox::ColumnTitler titler;
    return titler;
}

} // namespace

void LookupComboBox::setColumnTitler(ColumnTitler titler) { columnTitler() = std::move(titler); }

// The popup is a Qt::Popup widget parented to the box, so it is deleted with the box. QComboBox's
// own list is not shown, because showPopup is overridden without calling the base.
LookupComboBox::LookupComboBox(QWidget *parent)
    : QComboBox(parent), m_popup(new QWidget(this, Qt::Popup)), m_search(new QLineEdit(m_popup)),
      m_view(new QTableView(m_popup)), m_filter(new TitledListProxy(this)),
      m_add(new QPushButton(QStringLiteral("新增"), m_popup)), m_edit(new QPushButton(QStringLiteral("编辑"), m_popup)),
      m_find(new QPushButton(QStringLiteral("查找"), m_popup)), m_clear(new QPushButton(QStringLiteral("置空"), m_popup))
{
    setEditable(false);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A key column of -1 makes the search text match in any column.
    m_filter->setFilterKeyColumn(-1);
    m_view->setModel(m_filter);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_search->setPlaceholderText(QStringLiteral("查找"));
    m_search->hide();

    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->addWidget(m_search);
    layout->addWidget(m_view);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_find, m_clear}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // These filters let eventFilter handle Escape, Enter and Down before the table or the search
    // line sees them.
    m_view->installEventFilter(this);
    m_search->installEventFilter(this);

    connect(m_view, &QTableView::clicked, this, &LookupComboBox::choose);
    connect(m_view, &QTableView::activated, this, &LookupComboBox::choose);
    connect(m_search, &QLineEdit::textChanged, m_filter, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_find, &QPushButton::clicked, this, [this] {
        m_search->setVisible(!m_search->isVisible());
        // Hiding the search line also clears it, which resets the filter through textChanged.
        if (m_search->isVisible())
            m_search->setFocus();
        else
            m_search->clear();
    });
    connect(m_add, &QPushButton::clicked, this, [this] {
        hidePopup();
        Q_EMIT addRequested();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        hidePopup();
        Q_EMIT editRequested();
    });
    // Clearing keeps the popup open and changes nothing here; the owner decides what empty means.
    connect(m_clear, &QPushButton::clicked, this, [this] { Q_EMIT clearRequested(); });
}

LookupComboBox::~LookupComboBox() = default;

void LookupComboBox::setList(QAbstractItemModel *list, int keyColumn, int displayColumn)
{
    // Connections to the previous list are dropped first, so its resets no longer rearrange this
    // box.
    for (const QMetaObject::Connection &c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    m_keyColumn = keyColumn;
    m_displayColumn = displayColumn;
    m_filter->setSourceModel(list);
    // A list opened after it was given gets its columns only then.
    if (list) {
        const auto arrange = [this] { arrangeColumns(); };
        m_listConnections << connect(list, &QAbstractItemModel::modelReset, this, arrange)
                          << connect(list, &QAbstractItemModel::columnsInserted, this, arrange)
                          << connect(list, &QAbstractItemModel::columnsRemoved, this, arrange)
                          << connect(list, &QAbstractItemModel::headerDataChanged, this, arrange);
    }
    // The columns are arranged and the text is shown at once as well, for a list that already has
    // its columns and rows.
    arrangeColumns();
    showKeyText();
}

void LookupComboBox::setListColumns(const QList<int> &columns)
{
    m_columns = columns;
    arrangeColumns();
}

void LookupComboBox::setListTitles(const QHash<int, QString> &titles)
{
    m_titles = titles;
    arrangeColumns();
}

void LookupComboBox::arrangeColumns()
{
    m_filter->titles.clear();
    if (!m_list)
        return;
    for (int c = 0; c < m_list->columnCount(); ++c) {
        // A column shows when it is among m_columns (or none are given) and is not the key column,
        // unless the key column is also the display column. For example, key 0, display 1 and no
        // columns given shows 1, 2 and so on, but not 0.
        bool shown = (m_columns.isEmpty() || m_columns.contains(c)) && (c != m_keyColumn || c == m_displayColumn);
        QString title = m_titles.value(c);
        // An untitled shown column asks the titler: it may rename the heading or return nullopt to
        // hide the column, except that the display column keeps its heading.
        if (shown && title.isEmpty()) {
            const QString heading = m_list->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            std::optional<QString> titled = heading;
            if (columnTitler())
                titled = columnTitler()(heading);
            if (titled)
                title = *titled;
            else if (c == m_displayColumn)
                title = heading;
            else
                shown = false;
        }
        if (!title.isEmpty())
            m_filter->titles.insert(c, title);
        m_view->setColumnHidden(c, !shown);
    }
    // The chosen columns stand in the order they were given, whatever the
    // list's order; the others follow in the list's.
    QHeaderView *header = m_view->horizontalHeader();
    // All sections are first put back in list order, so that every call starts from the same
    // layout.
    for (int c = 0; c < header->count(); ++c)
        if (header->visualIndex(c) != c)
            header->moveSection(header->visualIndex(c), c);
    // For m_columns {3, 1}, column 3 moves to place 0 and then column 1 to place 1; ids outside
    // the list are skipped.
    for (int place = 0; place < m_columns.size(); ++place) {
        const int c = m_columns.at(place);
        if (c >= 0 && c < m_list->columnCount() && header->visualIndex(c) != place)
            header->moveSection(header->visualIndex(c), place);
    }
}

QList<int> LookupComboBox::shownColumns() const
{
    QList<int> shown;
    if (!m_list)
        return shown;
    const QHeaderView *header = m_view->horizontalHeader();
    // Visible columns are read in the header's visual order, so they come out as arranged rather
    // than in model order.
    for (int place = 0; place < header->count(); ++place) {
        const int c = header->logicalIndex(place);
        if (!m_view->isColumnHidden(c))
            shown << c;
    }
    return shown;
}

QString LookupComboBox::columnTitle(int column) const
{
    // Reads through the proxy, so a title set by arrangeColumns wins over the model's heading.
    return m_filter->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void LookupComboBox::setKey(const QVariant &key)
{
    m_key = key;
    showKeyText();
}

void LookupComboBox::reload()
{
    if (m_list) {
        // Reads every remaining batch of a lazily loaded model before the text is looked up again.
        while (m_list->canFetchMore({}))
            m_list->fetchMore({});
    }
    showKeyText();
}

void LookupComboBox::showKeyText()
{
    QString text;
    if (m_list && m_key.isValid() && !m_key.isNull()) {
        // The key lookup scans every row, so the list is fully fetched first.
        while (m_list->canFetchMore({}))
            m_list->fetchMore({});
        bool listed = false;
        for (int r = 0; r < m_list->rowCount() && !listed; ++r) {
            // Keys are compared as strings of the edit role, so 5 and "5" match; the first
            // matching row wins.
            if (m_list->index(r, m_keyColumn).data(Qt::EditRole).toString() == m_key.toString()) {
                text = m_list->index(r, m_displayColumn).data(Qt::DisplayRole).toString();
                listed = true;
            }
        }
        // A key that is not in the list shows as its own text only while m_showsUnlistedKey is
        // set; otherwise the box is blank.
        if (!listed && m_showsUnlistedKey)
            text = m_key.toString();
    }
    showItem(text);
}

// The box shows one item: the chosen row's text.
void LookupComboBox::showItem(const QString &text)
{
    // Signals are blocked, so rebuilding the single item emits no index or text changes.
    const QSignalBlocker block(this);
    clear();
    addItem(text);
    setCurrentIndex(0);
}

void LookupComboBox::showText(const QString &text)
{
    // Drops the key, so a later setKey-free reload or setList shows blank text instead of this
    // text.
    m_key = QVariant();
    showItem(text);
}

void LookupComboBox::choose(const QModelIndex &proxyIndex)
{
    if (!proxyIndex.isValid() || !m_list)
        return;
    // Proxy rows differ from list rows while the list is filtered, so the row is mapped back
    // before the key column is read.
    const QModelIndex source = m_filter->mapToSource(proxyIndex);
    m_key = m_list->index(source.row(), m_keyColumn).data(Qt::EditRole);
    showKeyText();
    hidePopup();
    Q_EMIT keyChosen(m_key);
}

void LookupComboBox::showPopup()
{
    // A disabled box opens no popup.
    if (!isEnabled())
        return;
    // The list may have been read again (or opened late) since it was set.
    arrangeColumns();
    // The popup is at least 320 wide, or as wide as the box, and 240 high.
    const QSize size(qMax(width(), 320), 240);
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *shown = screen()) {
        // Within the screen: above the box where there is no room below.
        const QRect room = shown->availableGeometry();
        // On a 1080-high screen, room.bottom() is 1079: a box whose lower edge sits at 900 would
        // need 1140, so the popup opens above the box's top edge.
        if (at.y() + size.height() > room.bottom() + 1)
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        // x is clamped so the right edge stays on screen; qMax keeps the upper bound at least the
        // left edge when the screen is narrower than the popup.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - size.width())));
        at.setY(qMax(at.y(), room.top()));
    }
    m_popup->resize(size);
    m_popup->move(at);
    m_popup->show();
    m_view->setFocus();
    // The row whose key matches is looked up among the filtered rows; without a match, the first
    // row becomes current.
    if (m_seekColumn >= 0 && m_list) {
        // Seeking works on the current column: start on the chosen row.
        int row = 0;
        for (int r = 0; r < m_filter->rowCount(); ++r)
            if (m_key.isValid() && m_filter->index(r, m_keyColumn).data(Qt::EditRole).toString() == m_key.toString()) {
                row = r;
                break;
            }
        m_view->setCurrentIndex(m_filter->index(row, m_seekColumn));
    }
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // With a seek column, a printable key typed without Ctrl or Alt opens the popup and searches
    // the table's current column; keys typed in quick succession combine into one search.
    if (m_seekColumn >= 0 && isEnabled() && !text.isEmpty() && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!isPopupVisible())
            showPopup();
        m_view->keyboardSearch(text);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void LookupComboBox::hidePopup()
{
    m_popup->hide();
    m_search->clear();
    m_search->hide();
    QComboBox::hidePopup();
}

bool LookupComboBox::isPopupVisible() const { return m_popup->isVisible(); }

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape from either the table or the search line closes the popup without choosing.
        if (key->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == m_view) {
            choose(m_view->currentIndex());
            return true;
        }
        // Typing narrows the list; Enter then takes the current row, else
        // the first one left, and Down goes on into the list.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == m_search) {
            const QModelIndex current = m_view->currentIndex();
            // When nothing is left after filtering, index(0, ...) is invalid and choose does
            // nothing, so the popup stays open.
            choose(current.isValid() ? current : m_filter->index(0, m_displayColumn));
            return true;
        }
        if (key->key() == Qt::Key_Down && watched == m_search) {
            // With no current row, Down starts on the first filtered row before the focus moves to
            // the table.
            if (!m_view->currentIndex().isValid())
                m_view->setCurrentIndex(m_filter->index(0, m_displayColumn));
            m_view->setFocus();
            return true;
        }
    }
    // Every other event goes on to the base class.
    return QComboBox::eventFilter(watched, event);
}

} // namespace ui
