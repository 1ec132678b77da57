/*
 * Shows combo box items as rows of several columns. A QStandardItemModel holds the rows, a
 * QTableView shows them in the drop-down, and typed letters pick a row by searching one column.
 * addRow fills every model column and stores the key on the first column, the one the combo box
 * reads. showPopup widens the drop-down to fit its columns. keyPressEvent gathers quickly typed
 * letters into one search text and passes it to seek, which searches from the current row onward.
 */
#include "platform/ui/TableComboBox.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace ui {

TableComboBox::TableComboBox(const QStringList &titles, QWidget *parent)
    : QComboBox(parent), m_rows(new QStandardItemModel(0, int(qMax<qsizetype>(titles.size(), 1)), this))
{
    m_rows->setHorizontalHeaderLabels(titles);
    setModel(m_rows);
    auto *view = new QTableView(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    setView(view);
}

void TableComboBox::addRow(const QVariant &key, const QStringList &texts)
{
    QList<QStandardItem *> row;
    for (int c = 0; c < m_rows->columnCount(); ++c) {
        // texts.value(c) gives an empty text for a column the list does not reach, and texts
        // beyond the column count are dropped.
        auto *item = new QStandardItem(texts.value(c));
        item->setEditable(false);
        row << item;
    }
    // The key is stored as user data on column 0, which is the combo box's model column by
    // default, so currentData() and findData() find it.
    row.first()->setData(key, Qt::UserRole);
    m_rows->appendRow(row);
}

QStringList TableComboBox::titles() const
{
    QStringList titles;
    for (int c = 0; c < m_rows->columnCount(); ++c)
        titles << m_rows->headerData(c, Qt::Horizontal).toString();
    return titles;
}

void TableComboBox::showPopup()
{
    auto *table = static_cast<QTableView *>(view());
    table->resizeColumnsToContents();
    // The width is the frame on both sides, plus the scroll bar, plus each column at its content
    // width. For example, frame 1, scroll bar 17 and columns of 60 and 120 give 2 + 17 + 180 =
    // 199.
    int width = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_rows->columnCount(); ++c)
        width += table->columnWidth(c);
    // The pop-up frame takes no less than this, whatever the box's width.
    table->window()->setMinimumWidth(qMax(width, m_listWidth));
    QComboBox::showPopup();
    // Typing in the list seeks the seek column's texts.
    if (currentIndex() >= 0)
        table->setCurrentIndex(m_rows->index(currentIndex(), m_seekColumn));
}

int TableComboBox::seek(const QString &text, int from) const
{
    const int rows = m_rows->rowCount();
    for (int i = 0; i < rows; ++i) {
        // Each row is tried once, wrapping past the end. With 5 rows and from 3 the order is 3, 4,
        // 0, 1, 2. A negative from starts at row 0, and an empty model skips the loop, so there is
        // no modulo by zero.
        const int row = (qMax(from, 0) + i) % rows;
        if (m_rows->index(row, m_seekColumn).data().toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

void TableComboBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Empty, non-printing and Ctrl or Alt keys go to the combo box's own handling, so arrow keys
    // and shortcuts keep working.
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Letters typed in quick succession make one search text, as in a list.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A pause longer than the platform's keyboard input interval starts a new search text instead
    // of extending the old one.
    if (now - m_typedAt > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_typedAt = now;
    m_typed += text;
    // A new search starts after the current row, so that one letter typed
    // again steps through the rows it begins.
    const int row = seek(m_typed, m_typed.size() == 1 ? currentIndex() + 1 : currentIndex());
    if (row >= 0 && row != currentIndex()) {
        setCurrentIndex(row);
        // activated is emitted as if the operator had picked the row, so listeners also see a
        // choice made by typing. When the row does not change, nothing is emitted.
        Q_EMIT activated(row);
    }
    // The key is accepted even when nothing matched, so a printable letter never reaches the base
    // class's own search.
    event->accept();
}

} // namespace ui
