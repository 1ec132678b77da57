#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;

namespace db {
class DataSet;
}
namespace grid {
class DataBinder;
}

// The operator's SMS settings ("个人信息设定"): service number, extension and
// signature over the operator's SMS_SIGN row (made when missing), with the
// count of messages the gateway account may still send.
class Tfrm_personInfSet : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_personInfSet(QWidget *owner = nullptr);
    ~Tfrm_personInfSet() override;

    // The text of the count box for a result of Sms_KYSms.
    [[nodiscard]] static QString CountText(int count);

    void btnSaveClick();
    void btnCancelClick();

    QLineEdit *edtServerNo;
    QLineEdit *edtSubServerNo;
    QLineEdit *edtSignName;
    QLineEdit *edtCount;
    [[nodiscard]] db::DataSet &qrySign() { return *m_sign; }

private:
    std::unique_ptr<db::DataSet> m_sign;
    grid::DataBinder *m_binder;
};
