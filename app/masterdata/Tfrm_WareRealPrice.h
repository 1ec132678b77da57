#pragma once

#include "app/masterdata/GoodsPriceList.h"

class FollowingDetail;

namespace db {
class DataSetModel;
}

// The process piece rates: the goods grid (read-only) above the process
// steps of the selected goods with their rates. "保存" writes the steps
// and the goods' total "实际工序总价" (REALPRICE, their exact sum) in one
// transaction, so a refused step leaves neither changed.
class Tfrm_WareRealPrice : public GoodsPriceList
{
    Q_OBJECT
public:
    Tfrm_WareRealPrice(QWidget *owner, int id);
    ~Tfrm_WareRealPrice() override;

    void InitWindow() override;
    void PrintList(int mode) override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_deleteExecute() override;
    void act_SaveExecute() override;

    // The goods' process steps are the edits of this list.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    bool saveEdit() override;
    void dropEdit() override;

    db::DataSet *qrySteps;
    grid::DataGrid *DBGridEh2;

protected:
    bool settleBeforeReload() override;
    void goodsDoubleClicked() override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes the steps shown and their total; false when refused (told).
    bool saveSteps();
    [[nodiscard]] db::Value currentGoods() const;

    db::DataSetModel *m_stepsModel;
    FollowingDetail *m_steps;
};
