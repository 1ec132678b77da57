#pragma once

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

#include "app/core/bases/BillDescriptor.h"
#include "platform/db/Decimal.h"
#include "platform/db/Value.h"

class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// The picker of source lines of a bill: the open lines of approved source
// bills in a grid. Either several are chosen at once and "确定" hands them
// to the bill, or (one at a time) "添加至单据&N" hands the focused line with
// the numbers of the boxes and the picker stays open until "退出&E"; filter
// boxes narrow the list to the rows whose column begins with the text typed.
// It reads and writes nothing else.
class Tfrm_BillLineSelect : public QDialog
{
    Q_OBJECT
public:
    // What "添加至单据&N" hands on: the row of lines() and the boxes' numbers.
    using AddLine = std::function<void(int row, const QList<db::Decimal> &boxes)>;

    Tfrm_BillLineSelect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params,
                        AddLine addLine = {});
    ~Tfrm_BillLineSelect() override;

    // Reads the lines again for other values of the select's parameters, so
    // that one picker serves a window's every opening: boxes, filters, sort
    // and choice start afresh, as in a new picker.
    virtual void refill(const QList<db::Value> &params);

    [[nodiscard]] db::DataSet *lines() const { return m_lines; }
    grid::DataGrid *DBGridEh1;
    QPushButton *btnOk;
    QPushButton *btnAll;
    QPushButton *btnAdd;  // "添加至单据&N"
    QPushButton *btnExit; // "退出&E" (or "取消")
    QPushButton *btnCancel; // the same button
    QList<QLineEdit *> filterBoxes;
    QList<QLineEdit *> numberBoxes;
    // The rows of lines() chosen, in the list's order.
    [[nodiscard]] QList<int> chosenRows() const;
    // Adds the focused line: nothing when the list is empty or a box holds
    // no number; then the boxes return to "0" and the first filter box
    // takes the focus.
    void addFocused();

    // Appends a line to `lines` for the row of `from`: the goods (and with
    // them the goods' defaults), the copies, the source, then the boxes'
    // numbers into the fields of the source's boxes.
    static void appendLine(const bill::SourceLines &source, db::DataSet &from, int row, db::DataSet &lines,
                           const QList<db::Decimal> &boxes = {});

protected:
    // Enter in the grid: what a double click does (one at a time: add the
    // focused line); false leaves the key to the dialog.
    virtual bool enterInGrid();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFilter();
    // The focused row's open quantity into the last box (the source's
    // openQuantity column).
    void showOpenQuantity();
    void readLines(const QList<db::Value> &params);

    const bill::SourceLines &m_source;
    db::DataSet *m_lines;
    AddLine m_addLine;
};
