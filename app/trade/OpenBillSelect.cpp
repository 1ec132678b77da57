/*
 * Turns the generic line picker into one that picks a single row at a time and stays open.
 * Clicking the add button, double clicking, or pressing Enter in the grid passes the focused row
 * of lines() to the add callback and then to afterAdd(). Each refill focuses the first row again.
 */
#include "app/trade/OpenBillSelect.h"

#include <QPushButton>

#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridProxyModel.h"

OpenBillSelect::OpenBillSelect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params,
                               Add add)
    : Tfrm_BillLineSelect(parent, source, params), m_add(std::move(add))
{
    DBGridEh1->setMultiSelect(false);
    btnAll->hide();
    // The generic picker's buttons take this picker's roles: adding does
    // not end it.
    btnAdd = btnOk;
    btnExit = btnCancel;
    // Without this disconnect the add button would still accept the dialog and close it.
    disconnect(btnAdd, &QPushButton::clicked, this, &QDialog::accept);
    btnAdd->setText(QStringLiteral("添加至单据&N"));
    btnAdd->setDefault(false);
    btnAdd->setAutoDefault(false);
    btnExit->setText(QStringLiteral("退出&E"));
    connect(btnAdd, &QPushButton::clicked, this, &OpenBillSelect::addFocused);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, &OpenBillSelect::addFocused);
    focusFirst();
}

void OpenBillSelect::refill(const QList<db::Value> &params)
{
    Tfrm_BillLineSelect::refill(params);
    focusFirst();
}

void OpenBillSelect::focusFirst()
{
    if (lines()->rowCount() > 0)
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

int OpenBillSelect::focusedRow() const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    if (!current.isValid())
        return lines()->rowCount() > 0 ? 0 : -1;
    // The grid shows lines() through a proxy, so the view row is mapped back to the row of lines()
    // that the callback reads.
    return DBGridEh1->proxy()->mapToSource(current).row();
}

void OpenBillSelect::addFocused()
{
    const int row = focusedRow();
    // An empty list or a stale index does nothing.
    if (row < 0 || row >= lines()->rowCount())
        return;
    m_add(*lines(), row);
    afterAdd();
}
