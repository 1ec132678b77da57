#pragma once

#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui {

class TitledListProxy;

// A lookup box: picks a row of a list (any item model) by the text of one
// column and stands for the key of another. Its drop-down shows the list's
// columns and the buttons "新增" (add a row to the list), "编辑" (edit the
// chosen row), "查找" (a search line narrowing the list) and "置空" (no value);
// what adding, editing and emptying do is the owner's, through the signals.
//
// The drop-down never shows the key column (unless it is the one shown) and
// titles its columns: the owner's titles where given, else the program's
// titler (setColumnTitler) for the list's own heading; a column the titler
// has no title for is hidden, the shown column always stays. The drop-down
// opens below the box, or above it where the screen ends.
class LookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    // The title of a list column by its heading in the list (a field name
    // such as "NAME"); nullopt hides the column.
    using ColumnTitler = std::function<std::optional<QString>(const QString &heading)>;
    static void setColumnTitler(ColumnTitler titler);

    explicit LookupComboBox(QWidget *parent = nullptr);
    ~LookupComboBox() override;

    // The list (not owned), the column holding the key and the one shown.
    void setList(QAbstractItemModel *list, int keyColumn, int displayColumn);
    [[nodiscard]] QAbstractItemModel *list() const { return m_list; }
    // The list columns shown in the drop-down, in that order (all, in the
    // list's order, when empty).
    void setListColumns(const QList<int> &columns);
    // Titles of list columns, by column (they take the titler's place).
    void setListTitles(const QHash<int, QString> &titles);
    // The columns the drop-down shows, left to right, and their titles.
    [[nodiscard]] QList<int> shownColumns() const;
    [[nodiscard]] QString columnTitle(int column) const;
    // Typed letters seek the row whose text in this list column begins with
    // them (the drop-down opens on the row found; Enter takes it); -1: off.
    void setSeekColumn(int column) { m_seekColumn = column; }
    // A key no row of the list has is shown as it is (for lists whose key is
    // the text itself); by default such a box shows nothing.
    void setShowsUnlistedKey(bool on) { m_showsUnlistedKey = on; showKeyText(); }

    // The key of the chosen row; an invalid QVariant for none.
    [[nodiscard]] QVariant key() const { return m_key; }
    // Chooses the row with that key (none when no row has it).
    void setKey(const QVariant &key);
    // Shows a text with no row chosen: a grid cell's value as shown, when
    // the cell holds the text rather than the list's key.
    void showText(const QString &text);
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
    void showItem(const QString &text);
    // Hides and titles the columns of the drop-down.
    void arrangeColumns();

    QPointer<QAbstractItemModel> m_list;
    QList<QMetaObject::Connection> m_listConnections;
    int m_keyColumn = 0;
    int m_displayColumn = 0;
    int m_seekColumn = -1;
    bool m_showsUnlistedKey = false;
    QVariant m_key;
    QWidget *m_popup;
    QLineEdit *m_search;
    QTableView *m_view;
    TitledListProxy *m_filter;
    QList<int> m_columns;
    QHash<int, QString> m_titles;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_find;
    QPushButton *m_clear;
};

} // namespace ui
