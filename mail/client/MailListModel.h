#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace mail {
class TMailBox;
class TMailMessage;
}

// The messages of one box as the mail centre lists them: one row per message
// (the row keeps only the message and the text of its address column), the
// five columns state, sender or recipient, subject, date and size, and the
// list's sort order with its arrow in the sorted column's caption.
//
// The box owns the messages. The list is filled again whenever the box
// changes outside it; removeMessageAt() keeps it in step with a message the
// caller has moved or deleted.
class MailListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { StateColumn, AddressColumn, SubjectColumn, DateColumn, SizeColumn, ColumnCount };
    // The row's TMailMessage pointer.
    static constexpr int MessageRole = Qt::UserRole + 1;
    // 1 read, 0 unread.
    static constexpr int StateImageRole = Qt::UserRole + 2;
    // 2 has an attachment, 3 replied, 4 both, -1 neither.
    static constexpr int ItemImageRole = Qt::UserRole + 3;
    static constexpr char kRowsMimeType[] = "application/x-velloq-mail-rows";

    explicit MailListModel(QObject *parent = nullptr);

    // Lists box's messages in box order, unsorted (null: nothing).
    void setBox(mail::TMailBox *box);
    [[nodiscard]] mail::TMailBox *box() const { return m_box; }
    // A box of the sent mail or the outbox: its address column shows the
    // first recipient, captioned "收件人".
    [[nodiscard]] bool isOutgoing() const { return m_outgoing; }
    [[nodiscard]] static bool IsOutgoingPath(const QString &boxPath);

    [[nodiscard]] mail::TMailMessage *messageAt(int row) const;
    // -1 when the message is not listed.
    [[nodiscard]] int rowOf(const mail::TMailMessage *message) const;
    void removeMessageAt(int row);
    // The row drawn again after its message's flags changed.
    void refreshRow(int row);

    // A click on column's caption: a new column sorts descending, the sorted
    // one flips its direction; the arrow moves along.
    void ColumnClick(int column);
    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    // 1 ascending, -1 descending.
    [[nodiscard]] int sortDirection() const { return m_sortDirection; }
    void setSortDirection(int direction) { m_sortDirection = direction; }
    // Sorts by the current column and direction.
    void sortRows();
    // The comparison of two rows by the current column: above 0 puts a after b.
    [[nodiscard]] int compareRows(int a, int b) const;

    [[nodiscard]] QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

private:
    struct Row
    {
        mail::TMailMessage *message;
        QString address;
    };
    [[nodiscard]] QString addressText(const mail::TMailMessage &message) const;
    [[nodiscard]] static int compare(const Row &a, const Row &b, int column, int direction);

    mail::TMailBox *m_box = nullptr;
    std::vector<Row> m_rows;
    bool m_outgoing = false;
    int m_sortColumn = DateColumn;
    int m_sortDirection = 1;
};
