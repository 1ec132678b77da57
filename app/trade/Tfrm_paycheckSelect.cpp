/*
 * After each add, the picker moves to the next bill in the same column, or gives the exit button
 * the focus past the last one.
 */
#include "app/trade/Tfrm_paycheckSelect.h"

#include <QPushButton>

#include "platform/grid/DataGrid.h"

void Tfrm_paycheckSelect::afterAdd()
{
    const QModelIndex current = DBGridEh1->currentIndex();
    // With no current row the move goes to row 1; from row 3 of 5 it goes to row 4.
    const int next = current.isValid() ? current.row() + 1 : 1;
    if (next < DBGridEh1->model()->rowCount())
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(next, qMax(0, current.column())));
    else
        btnExit->setFocus();
}
