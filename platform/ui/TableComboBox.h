#pragma once

#include <QComboBox>
#include <QStringList>

class QStandardItemModel;

namespace ui {

// A drop-down list whose items are rows of several columns: the box shows
// the first column, its drop-down the titled columns under a header, and
// typed letters seek the row whose text in the seek column begins with them
// (a code typed finds its row while the names are shown). Each row's item
// data is its key, so currentData(), findData() and findText() work as on a
// plain combo box; addItem() adds a row with its first column only.
class TableComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TableComboBox(const QStringList &titles, QWidget *parent = nullptr);

    // A row: its key and its texts, one a column.
    void addRow(const QVariant &key, const QStringList &texts);
    // The column typed letters seek (0, the first, by default).
    void setSeekColumn(int column) { m_seekColumn = column; }
    [[nodiscard]] int seekColumn() const { return m_seekColumn; }
    // The drop-down's least width in pixels (0: the box's width).
    void setListWidth(int pixels) { m_listWidth = pixels; }
    [[nodiscard]] QStringList titles() const;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The first row from `from` on (then from the top) whose seek column
    // begins with the text; -1 when none does.
    [[nodiscard]] int seek(const QString &text, int from) const;

    QStandardItemModel *m_rows;
    int m_seekColumn = 0;
    int m_listWidth = 0;
    QString m_typed;
    qint64 m_typedAt = 0;
};

} // namespace ui
