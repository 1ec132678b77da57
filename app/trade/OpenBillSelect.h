#pragma once

#include <functional>

#include "app/core/bases/Tfrm_BillLineSelect.h"

// The picker of a trader's open bills ("选择单据"): the generic picker over a
// select of open bills (see OpenBills), one bill at a time. "添加至单据&N"
// (also a double click) hands the focused bill to the window that opened
// it and stays open for more; "退出&E" closes it. The list is read when it
// opens: nothing stops a bill from being added twice.
class OpenBillSelect : public Tfrm_BillLineSelect
{
    Q_OBJECT
public:
    // Appends a line for the row of the picker's bills.
    using Add = std::function<void(const db::DataSet &bills, int row)>;

    OpenBillSelect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params, Add add);

    QPushButton *btnAdd;  // "添加至单据&N"
    QPushButton *btnExit; // "退出&E"

    // Adds the focused bill, when the list has one.
    void addFocused();

    // The bills again (another trader's), the first one focused.
    void refill(const QList<db::Value> &params) override;

protected:
    bool enterInGrid() override
    {
        addFocused();
        return true;
    }
    // After a bill was added.
    virtual void afterAdd() {}
    // The focused row of lines(), -1 when none.
    [[nodiscard]] int focusedRow() const;

private:
    void focusFirst();

    Add m_add;
};
