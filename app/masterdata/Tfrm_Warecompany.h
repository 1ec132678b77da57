#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

class FollowingDetail;
class QLineEdit;
class QTreeWidget;

namespace db {
class DataSetModel;
}

// The goods of each trader with the trader's price: the area tree on the
// left, the traders (read-only) above and the selected trader's goods
// (BAS_TRADERWARE) below. Goods come from the goods finder ("新增", the code
// cell's find button) or a new goods (the code cell's add button); the rows
// stay in memory until "保存". A new row belongs to the trader shown; moving
// to another trader with rows unsaved asks first.
class Tfrm_Warecompany : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_Warecompany(QWidget *owner, int id);
    ~Tfrm_Warecompany() override;

    void InitWindow() override;
    void PrintList(int mode) override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_deleteExecute() override;
    void act_SaveExecute();

    // The trader's goods rows are the edits of this list.
    [[nodiscard]] bool hasUnsavedEdit() const override;
    bool saveEdit() override;
    void dropEdit() override;

    // A click on a node of the area tree.
    void TV_MTypeClick();
    // A change of "名称速查：" (edCode) or "编码速查：" (edcname).
    void quickSearch(QLineEdit *box);
    // The code cell's add and clear buttons.
    void addNewGoods();
    void clearGoods();

    QTreeWidget *TV_MType;
    QLineEdit *edCode;
    QLineEdit *edcname;
    db::DataSet *qryWare;
    grid::DataGrid *DBGridEh2;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes the goods rows; false when refused (told).
    bool saveGoods();
    void fillGoods(db::DataSet &row);
    [[nodiscard]] db::Value currentTrader() const;
    [[nodiscard]] int shownTrader() const;

    db::DataSetModel *m_wareModel;
    db::DataSet *m_units;
    FollowingDetail *m_wares;
};
