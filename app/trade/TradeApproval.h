#pragma once

#include <QString>

class Tfrm_MasterDetail2;

// The approval checks that the trade bills taking goods out share.
class TradeApproval
{
public:
    // Under CompanyKind "2" the goods leave a named warehouse: without one
    // the approval is refused ("出货仓库:不能为空"), else the base's stock
    // check runs (when ZeroOnhand is "0"). Other kinds check nothing.
    static bool checkStock(Tfrm_MasterDetail2 &bill, const QString &companyKind);
    // The first character of an option ("0" when missing).
    [[nodiscard]] static QString option(const QString &name);
};
