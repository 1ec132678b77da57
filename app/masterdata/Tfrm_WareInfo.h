#pragma once

#include <QList>
#include <QString>

#include "app/core/bases/Tfrm_Baseabc.h"
#include "platform/db/Value.h"

class RowCountLabel;
class QLineEdit;
class QTreeWidget;

// The goods list: the goods-type tree on the left ("所有类型" and every type
// as code|name), the quick filters "料号：", "品名：" and "第二品名：" above
// the grid and the count of rows loaded below it. It opens empty; a type
// click lists the goods of the type and of every type below it, Enter in a
// quick filter the goods whose code, name and second name start with what
// was typed, and "查找" loads every goods for the condition filter. Goods
// are added and edited in the goods dialog, runs of numbered goods in the
// bulk dialog ("料号批量新增").
class Tfrm_WareInfo : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_WareInfo(QWidget *owner, int id);

    void InitWindow() override;
    void act_addExecute() override;
    void act_EditExecute() override;
    void act_findExecute() override;
    void act_addManyExecute();

    // A click on a node of the type tree.
    void typeClicked();
    // Enter in a quick filter.
    void quickFilter();

    QTreeWidget *tvWareType;
    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtWeightCode;
    RowCountLabel *lblCount;
    QAction *act_addMany;
    db::DataSet *qryWareType;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPanels();
    // Opens the list empty on the goods table when it is closed.
    void openEmpty();
};
