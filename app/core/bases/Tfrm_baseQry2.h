#pragma once

#include "app/core/bases/Tfrm_BaseQry.h"

// The grouped report window: the report window whose result grid (cxComm)
// groups the rows by the record's group field, each group under a row with
// its text and group-row summaries and above a footer row with the
// group-footer summaries, the view footer under all. A pop-up on the grid
// opens the current row's trader ("查看往来单位"), bill ("查看单据信息", the
// record's bill window) or goods ("查看料号信息"). The exports write the grid
// as it shows, groups and all, to a file whose extension the format gives
// (".xls", ".html", ".txt"); "导出Word文件" leaves the export menu and, as the
// window sets no export grid, saves nothing. "上一条" does not move here.
//
// Made by Tfrm_BaseQry::create for a record whose base is Grouped.
class Tfrm_baseQry2 : public Tfrm_BaseQry
{
    Q_OBJECT
public:
    Tfrm_baseQry2(QWidget *owner, const ReportDescriptor &record);

    grid::DataGrid *cxComm; // the result grid, grouped
    QMenu *PopupMenu1;
    QAction *act_viewCompany, *act_BillCode, *act_ware;

    void InitWindow() override;
    void act_priorExecute() override;
    void actexportExcelExecute() override;
    void actexporthtmExecute() override;
    void actexportTxtExecute() override;
    virtual void act_viewCompanyExecute();
    virtual void act_BillCodeExecute();
    virtual void act_wareExecute();
};
