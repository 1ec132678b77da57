#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

// The employee dialog: name and number above the pages "基本资料" and
// "附加信息". Enter follows the order a clerk types an employee in, turning
// the page where the next field lies on the other one.
class Tfrm_EmployeeAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_EmployeeAddtion(QWidget *owner = nullptr, int id = 0);

    void DataBeforePost(db::DataSet &dataSet) override;
    void DataAfterInsert(db::DataSet &dataSet) override;

protected:
    // Enter in the control: true when it moved by the dialog's own path.
    bool enterFrom(QWidget *control) override;

private:
    // Shows the page and focuses the field's editor on it.
    void focusOnPage(int page, QStringView field);
};
