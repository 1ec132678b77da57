#pragma once

#include <QDialog>
#include <QList>

#include "app/core/bases/BillDescriptor.h"
#include "platform/db/Value.h"

class QPushButton;

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// The picker of source lines of a bill: the open lines of approved source
// bills in a grid, several chosen at once; "确定" hands them to the bill.
// It reads and writes nothing else.
class Tfrm_BillLineSelect : public QDialog
{
    Q_OBJECT
public:
    Tfrm_BillLineSelect(QWidget *parent, const bill::SourceLines &source, const QList<db::Value> &params);
    ~Tfrm_BillLineSelect() override;

    [[nodiscard]] db::DataSet *lines() const { return m_lines; }
    grid::DataGrid *DBGridEh1;
    QPushButton *btnOk;
    QPushButton *btnAll;
    QPushButton *btnCancel;
    // The rows of lines() chosen, in the list's order.
    [[nodiscard]] QList<int> chosenRows() const;

private:
    db::DataSet *m_lines;
};
