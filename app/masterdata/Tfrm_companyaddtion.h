#pragma once

#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "platform/db/Value.h"

class QPushButton;

// The trader dialog ("往来单位资料"): name and code above the pages
// "基本信息" and "其他信息", the kind ("供应商", "客户"), the flags "停用标志"
// and "常用标志", and "发邮件" / "发短信" to the trader. The opening balances
// can be typed only while the account set is being initialised; the current
// balance never. A code is refused when any other trader, customer or
// supplier, has exactly that code. "保存新增&N" gives the next trader the
// area of the one just saved.
class Tfrm_companyaddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    // The data set property naming the flag ("ISCLIENT", "ISVENDOR") that a
    // new trader takes: the list it is added from.
    static constexpr const char *TraderKindProperty = "traderKind";
    explicit Tfrm_companyaddtion(QWidget *owner = nullptr, int id = 0);

    bool ValidateRecord() override;
    void RefreshEditorStates() override;
    // A trader added from the customer or supplier list is of its kind.
    void DataAfterInsert(db::DataSet &dataSet) override;
    void saveNewClick() override;

    void btnMailClick();
    void btnSmsClick();

    QPushButton *btnMail;
    QPushButton *btnSms;

protected:
    void showEvent(QShowEvent *event) override;
    bool enterFrom(QWidget *control) override;

private:
    // The code test: true when another trader has the typed code; it is
    // then refused with a message and the code edit focused.
    bool codeRefused();
    // The balance labels of page "其他信息" by the trader's kind.
    void captionBalances();
    void addArea();

    db::Value m_lastArea;
};
