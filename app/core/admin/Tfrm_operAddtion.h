#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"

class QComboBox;
class QLineEdit;

// The operator dialog of "操作员资料". The two passwords are never shown nor
// bound to their columns: a set password shows as a fixed mask, and only a
// password typed here is stored, as its salted hash (emptied: no password).
// The administrator's code and name cannot be edited.
class Tfrm_operAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    explicit Tfrm_operAddtion(QWidget *owner = nullptr, int id = 0);

    QLineEdit *edtCode;
    QLineEdit *edtName;
    QLineEdit *edtPassword;
    QLineEdit *edtPricePassword;
    QComboBox *cmbSeek;
    QComboBox *cmbCanEdit;

    bool ValidateRecord() override;
    void DataBeforePost(db::DataSet &dataSet) override;
    void DataAfterScroll(db::DataSet &dataSet) override;
    void DataAfterInsert(db::DataSet &dataSet) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Locks code and name for the administrator, shows the password masks.
    void showRecord();
    void passwordTyped();

    bool m_passwordTyped = false;
    bool m_pricePasswordTyped = false;
};
