#pragma once

#include "app/core/bases/Tfrm_Baseabc.h"

namespace db {
class DataSet;
}
namespace grid {
class DataGrid;
}

// "组用户资料": the groups on the left, the members of the selected group
// ("组用户列表", by operator name) on the right. Add and delete work on the
// members; the groups themselves are kept in "操作组资料".
class Tfrm_operGroup : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    explicit Tfrm_operGroup(QWidget *owner = nullptr, int id = 0);

    // BAS_OPERGROUP rows of the selected group, its ID as parameter :ID.
    db::DataSet *qryMembers;
    // The operators the member names come from.
    db::DataSet *qryOperators;
    grid::DataGrid *gridMembers;

    void act_addExecute() override;
    void act_deleteExecute() override;

private:
    void showMembers();
};
