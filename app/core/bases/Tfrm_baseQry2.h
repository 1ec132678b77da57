#pragma once

#include "app/core/bases/Tfrm_BaseQry.h"

// The grouped report window: the report window whose result grid (cxComm)
// groups the rows by the record's group field, each group under a row with
// its text and group-row summaries and above a footer row with the
// group-footer summaries, the view footer under all. The pop-up on the grid
// offers the three drill-downs unless the record names its own. The exports
// write the grid as it shows, groups and all, to a file whose extension the
// format gives (".xls", ".html", ".txt"); "导出Word文件" leaves the export
// menu and, as the window sets no export grid, saves nothing. The columns
// fill the grid's width, in the proportions of their widths, unless the
// record keeps its design widths.
//
// "上一条" and "下一条" step through the grid's rows, group rows and footers
// included, never past either end; "下一条" also moves the result to its next
// row. A record with the result's own moves keeps "上一条" still.
//
// Made by Tfrm_BaseQry::create for a record whose base is Grouped.
class Tfrm_baseQry2 : public Tfrm_BaseQry
{
    Q_OBJECT
public:
    Tfrm_baseQry2(QWidget *owner, const ReportDescriptor &record);

    grid::DataGrid *cxComm; // the result grid, grouped

    void InitWindow() override;
    void act_priorExecute() override;
    void act_nextExecute() override;
    void actexportExcelExecute() override;
    void actexporthtmExecute() override;
    void actexportTxtExecute() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the grid's focus by `step` grid rows, staying inside the grid.
    void stepGridRow(int step);
    void fitColumns();
    QList<int> m_designWidths; // by grid column
    bool m_fitting = false;
};
