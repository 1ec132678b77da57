#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <span>

#include "platform/grid/GridColumn.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Value.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QVBoxLayout;

namespace db {
class DataSet;
class DataSetModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The frame the finders share: a search group of labelled text boxes, a
// tree on the left beside a splitter, a read-only list grid over viewFDB, and
// a row of buttons. Each box searches one column for what was typed, bound as
// a value (a beginning with STARTING WITH, anything else with LIKE and the
// typed wildcards escaped); filled boxes add their conditions in order.
//
// The list reads in a read transaction of its own that stays open while the
// finder lives, so a long list is read only as far as it is shown; closing
// the finder ends it.
class FinderWindow : public QDialog
{
    Q_OBJECT
public:
    // One search box: its label and the column it searches (program text),
    // how the typed text matches and whether both are compared in upper case.
    struct SearchBox
    {
        const char16_t *label;
        const char16_t *column;
        db::LikePattern::Match match;
        bool upperCase = false;
    };
    // One column of a finder's grid.
    struct Column
    {
        const char16_t *field;
        const char16_t *title = nullptr; // the field's label when null
        grid::FooterType footer = grid::FooterType::None;
        const char16_t *footerFormat = nullptr; // a count's or sum's own format, or the footer's text
        bool currency = false;                  // an amount drawn as a money cell
        bool visible = true;
        int width = 80;
    };
    // Conditions to append to a select, each beginning with " and ", with
    // their values in order.
    struct Conditions
    {
        QString sql;
        QList<db::Value> values;
        [[nodiscard]] bool isEmpty() const { return sql.isEmpty(); }
    };

    ~FinderWindow() override;

    QGroupBox *searchGroup;
    QTreeWidget *treeView;
    grid::DataGrid *DBGridEh1;
    db::DataSet *viewFDB;

    // The boxes in the order of the table given, and their labels.
    [[nodiscard]] QLineEdit *searchBox(int i) const { return m_boxes.at(i); }
    [[nodiscard]] QLabel *searchLabel(int i) const { return m_labels.at(i); }

    // Grid columns from a table; the data set's fields give titles left empty
    // (their display formats give the cells' formats).
    static void setGridColumns(grid::DataGrid *grid, db::DataSet *dataSet, std::span<const Column> columns);

protected:
    FinderWindow(QWidget *parent, const QString &groupTitle, std::span<const SearchBox> boxes);

    // The conditions of the filled boxes.
    [[nodiscard]] Conditions searchConditions() const;
    // Opens the list anew on the select with the values bound in order.
    void openList(const QString &sql, const QList<db::Value> &values = {});
    // Closes the list and ends its transaction.
    void closeList();
    // Enter in each control of the chain moves the focus to the next one
    // (in place of any move set for it before).
    void chainEnter(const QList<QWidget *> &chain);
    void clearEnterChains();
    QPushButton *addButton(const QString &caption);
    // The splitter's right side, where the list grid is; a finder adds more
    // below it.
    [[nodiscard]] QVBoxLayout *listLayout() const { return m_listLayout; }
    [[nodiscard]] QGridLayout *searchLayout() const { return m_searchLayout; }
    [[nodiscard]] QHBoxLayout *buttonLayout() const { return m_buttonLayout; }
    // Runs on every change the operator makes in a search box.
    virtual void searchChanged() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<SearchBox> m_boxTable;
    QList<QLineEdit *> m_boxes;
    QList<QLabel *> m_labels;
    QHash<QWidget *, QWidget *> m_enterNext;
    QGridLayout *m_searchLayout;
    QHBoxLayout *m_buttonLayout;
    QVBoxLayout *m_listLayout;
    QSplitter *m_splitter;
    db::DataSetModel *m_model;
};
