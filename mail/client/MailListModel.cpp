/*
 * Presents one mailbox's messages as a five-column table for the mail centre's list view. setBox()
 * copies the box's message pointers into rows in box order, caching each row's address text;
 * ColumnClick() then picks the sort column and direction and sortRows() reorders the rows, keeping
 * persistent indexes on their messages. data() and headerData() derive text, icons, bold, colours
 * and the arrowed caption from the row's message and the sort state. Dragging rows out offers only
 * a move, and the mime data marks the drag's kind rather than carrying the rows.
 */
#include "mail/client/MailListModel.h"

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TextFunctions.h"

namespace {

// Captions by column number; the state column has none, and the address caption is swapped for the
// recipient caption in outgoing boxes.
const char16_t *const kCaptions[] = {u"", u"发件人", u"主题", u"日期", u"大小"};

// Replied plus attachment gives 4, attachment alone 2, replied alone 3, neither -1; values 0 and 1
// are never returned.
int itemImage(const mail::TMailMessage &m)
{
    if (m.hasAttachment())
        return m.GetReplied() ? 4 : 2;
    return m.GetReplied() ? 3 : -1;
}

// The state image (read or unread) with the item image beside it, one icon
// per combination, made once.
QIcon rowIcon(bool read, int image)
{
    // Cached per read state and per item image, so each combination is painted once for the
    // program's lifetime; -1 shares slot 0, which gets no second image.
    static QIcon icons[2][5];
    const int slot = image < 0 ? 0 : image;
    QIcon &icon = icons[read][slot];
    if (icon.isNull()) {
        QStyle *style = QApplication::style();
        QPixmap pixmap(34, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, style->standardIcon(read ? QStyle::SP_DialogOpenButton : QStyle::SP_FileIcon).pixmap(16));
        // Only entries 2 to 4 are used, matching the values itemImage() can return besides -1.
        static const QStyle::StandardPixmap kItem[] = {QStyle::SP_CustomBase, QStyle::SP_CustomBase,
                                                       QStyle::SP_FileLinkIcon, QStyle::SP_ArrowBack,
                                                       QStyle::SP_BrowserReload};
        if (image >= 2)
            painter.drawPixmap(18, 0, style->standardIcon(kItem[image]).pixmap(16));
        painter.end();
        icon = QIcon(pixmap);
    }
    return icon;
}

} // namespace

MailListModel::MailListModel(QObject *parent) : QAbstractTableModel(parent) {}

bool MailListModel::IsOutgoingPath(const QString &boxPath)
{
    // A substring test, so any path containing either folder name after a backslash, at any depth,
    // counts as outgoing.
    return boxPath.contains(QStringLiteral("\\已发邮件")) || boxPath.contains(QStringLiteral("\\发件箱"));
}

void MailListModel::setBox(mail::TMailBox *box)
{
    beginResetModel();
    m_box = box;
    // Decided before the rows are filled because addressText() reads it.
    m_outgoing = box && IsOutgoingPath(box->path());
    m_rows.clear();
    if (box) {
        m_rows.reserve(size_t(box->count()));
        for (qsizetype i = 0; i < box->count(); ++i) {
            mail::TMailMessage *m = box->MessageAt(i);
            // The address text is fixed here; a later change to the message's names or recipients
            // only shows after the box is set again.
            m_rows.push_back({m, addressText(*m)});
        }
    }
    endResetModel();
    // The address caption depends on m_outgoing, so the header is told to redraw it.
    emit headerDataChanged(Qt::Horizontal, AddressColumn, AddressColumn);
}

QString MailListModel::addressText(const mail::TMailMessage &m) const
{
    if (m_outgoing) {
        const QString first = m.to().isEmpty() ? QString() : m.to().first();
        const QString name = mail::TMailMessage::NameOfAddress(first);
        return name.isEmpty() ? first : name;
    }
    // With no sender name, the name of the message's file stands in.
    return m.fromName().isEmpty() ? QFileInfo(m.file()).fileName() : m.fromName();
}

mail::TMailMessage *MailListModel::messageAt(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].message : nullptr;
}

int MailListModel::rowOf(const mail::TMailMessage *message) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [message](const Row &r) { return r.message == message; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void MailListModel::removeMessageAt(int row)
{
    // Rows outside the list are ignored.
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void MailListModel::refreshRow(int row)
{
    if (row >= 0 && size_t(row) < m_rows.size())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void MailListModel::ColumnClick(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const int before = m_sortColumn;
    // For example, with the date column ascending (1), clicking the date again gives -1; clicking
    // the subject gives -1 whatever the date's direction was.
    m_sortDirection = column != m_sortColumn ? -1 : (m_sortDirection == 1 ? -1 : 1);
    m_sortColumn = column;
    // The range covers the old and new sorted columns so both captions redraw their arrows.
    emit headerDataChanged(Qt::Horizontal, std::min(before, column), std::max(before, column));
    sortRows();
}

int MailListModel::compare(const Row &a, const Row &b, int column, int direction)
{
    const mail::TMailMessage &x = *a.message;
    const mail::TMailMessage &y = *b.message;
    int result = 0;
    switch (column) {
    case StateColumn:
        if (x.GetRead() != y.GetRead())
            result = x.GetRead() ? -direction : direction;
        break;
    case SizeColumn:
        // Equal sizes compare equal and fall to the date: a rule that never
        // says "equal" is no ordering.
        if (x.size() != y.size())
            result = y.size() < x.size() ? direction : -direction;
        break;
    case AddressColumn:
        // The cached address text is compared, so outgoing boxes sort by the first recipient.
        result = a.address.compare(b.address, Qt::CaseInsensitive) * direction;
        break;
    case SubjectColumn:
        result = x.subject().compare(y.subject(), Qt::CaseInsensitive) * direction;
        break;
    default:
        break;
    }
    // Ties, and the date column itself, go by the date text.
    if (result == 0)
        result = x.date().compare(y.date(), Qt::CaseInsensitive) * direction;
    return result;
}

int MailListModel::compareRows(int a, int b) const
{
    return compare(m_rows[size_t(a)], m_rows[size_t(b)], m_sortColumn, m_sortDirection);
}

void MailListModel::sortRows()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes (the view's selection and current row) are remembered by message, since
    // their row numbers change with the sort.
    const QModelIndexList before = persistentIndexList();
    std::vector<mail::TMailMessage *> held;
    held.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        held.push_back(m_rows[size_t(i.row())].message);
    const int column = m_sortColumn;
    const int direction = m_sortDirection;
    // The stable sort keeps box order among rows that compare fully equal.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [column, direction](const Row &a, const Row &b) { return compare(a, b, column, direction) < 0; });
    if (!before.isEmpty()) {
        QHash<const mail::TMailMessage *, int> rowOfMessage;
        rowOfMessage.reserve(qsizetype(m_rows.size()));
        for (size_t r = 0; r < m_rows.size(); ++r)
            rowOfMessage.insert(m_rows[r].message, int(r));
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(rowOfMessage.value(held[size_t(i)]), before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString MailListModel::cellText(int row, int column) const
{
    const Row &r = m_rows[size_t(row)];
    switch (column) {
    case AddressColumn:
        return r.address;
    case SubjectColumn:
        return r.message->subject();
    case DateColumn:
        return r.message->date();
    case SizeColumn:
        // The size is shown through SizeInKilobytes rather than as the raw number.
        return mail::SizeInKilobytes(r.message->size());
    default:
        return {};
    }
}

int MailListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MailListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MailListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const mail::TMailMessage &m = *m_rows[size_t(index.row())].message;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::DecorationRole:
        // Only the state column carries the icon, combining the read state and the item image.
        return index.column() == StateColumn ? QVariant(rowIcon(m.GetRead(), itemImage(m))) : QVariant();
    case Qt::FontRole:
        if (!m.GetRead()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        // The first matching rule wins: important is red before priority 1's lime, and either
        // before unread's blue.
        if (m.GetImportance())
            return QColor(Qt::red);
        if (m.priority() == 1)
            return QColor(0x00, 0xFF, 0x00); // lime
        if (!m.GetRead())
            return QColor(Qt::blue);
        return {};
    case MessageRole:
        // The pointer is wrapped as void*; the box keeps ownership.
        return QVariant::fromValue(static_cast<void *>(m_rows[size_t(index.row())].message));
    case StateImageRole:
        return m.GetRead() ? 1 : 0;
    case ItemImageRole:
        return itemImage(m);
    default:
        return {};
    }
}

QVariant MailListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    QString caption = section == AddressColumn && m_outgoing ? QStringLiteral("收件人")
                                                              : QString::fromUtf16(kCaptions[section]);
    if (section == m_sortColumn)
        caption += m_sortDirection == 1 ? QStringLiteral(" ▲") : QStringLiteral(" ▼");
    return caption;
}

Qt::ItemFlags MailListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be dragged but are never editable and take no drops.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList MailListModel::mimeTypes() const
{
    return {QLatin1String(kRowsMimeType)};
}

QMimeData *MailListModel::mimeData(const QModelIndexList &indexes) const
{
    // The drop takes the list's selected rows; the data only names its kind.
    auto *data = new QMimeData;
    // Only the number of dragged indexes is stored; the receiver reads the list's selection
    // instead.
    data->setData(QLatin1String(kRowsMimeType), QByteArray::number(indexes.size()));
    return data;
}
