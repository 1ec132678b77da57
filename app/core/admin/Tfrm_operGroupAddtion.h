#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The member dialog of "组用户资料": one operator, chosen by name, joins the
// group whose ID is the members' parameter :ID. The lookup's add button
// makes a new operator and chooses him.
class Tfrm_operGroupAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_operGroupAddtion(QWidget *owner = nullptr, int id = 0);

    void DataBeforePost(db::DataSet &dataSet) override;
};
