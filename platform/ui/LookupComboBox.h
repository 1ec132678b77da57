#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QTableView;
class QSortFilterProxyModel;

namespace ui {

// A lookup box: picks a row of a list (any item model) by the text of one
// column and stands for the key of another. Its drop-down shows the list's
// columns and the buttons "新增" (add a row to the list), "编辑" (edit the
// chosen row), "查找" (a search line narrowing the list) and "置空" (no value);
// what adding, editing and emptying do is the owner's, through the signals.
class LookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);
    ~LookupComboBox() override;

    // The list (not owned), the column holding the key and the one shown.
    void setList(QAbstractItemModel *list, int keyColumn, int displayColumn);
    [[nodiscard]] QAbstractItemModel *list() const { return m_list; }
    // The list columns shown in the drop-down (all when empty).
    void setListColumns(const QList<int> &columns);
    // Typed letters seek the row whose text in this list column begins with
    // them (the drop-down opens on the row found; Enter takes it); -1: off.
    void setSeekColumn(int column) { m_seekColumn = column; }

    // The key of the chosen row; an invalid QVariant for none.
    [[nodiscard]] QVariant key() const { return m_key; }
    // Chooses the row with that key (none when no row has it).
    void setKey(const QVariant &key);
    // Reads the list again (after a row was added) and shows the key's row.
    void reload();

    void showPopup() override;
    void hidePopup() override;

    [[nodiscard]] QPushButton *addButton() const { return m_add; }
    [[nodiscard]] QPushButton *editButton() const { return m_edit; }
    [[nodiscard]] QPushButton *findButton() const { return m_find; }
    [[nodiscard]] QPushButton *clearButton() const { return m_clear; }
    [[nodiscard]] bool isPopupVisible() const;

Q_SIGNALS:
    // The operator chose a row (or none).
    void keyChosen(const QVariant &key);
    void addRequested();
    void editRequested();
    void clearRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(const QModelIndex &proxyIndex);
    void showKeyText();

    QPointer<QAbstractItemModel> m_list;
    int m_keyColumn = 0;
    int m_displayColumn = 0;
    int m_seekColumn = -1;
    QVariant m_key;
    QWidget *m_popup;
    QLineEdit *m_search;
    QTableView *m_view;
    QSortFilterProxyModel *m_filter;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_find;
    QPushButton *m_clear;
};

} // namespace ui
