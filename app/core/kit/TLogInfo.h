#pragma once

#include <QString>

// The login record: who works on which account set from which computer, and
// the options of the account set that windows read. Made anew each time an
// account set is opened; only the application core changes it.
//
// The operator's password is not kept: the login checks it against the
// database and nothing later needs it.
struct TLogInfo
{
    int OpId = 0;
    QString OpCode;
    QString OpName;
    QString ComputerName;
    QString ComputerIP;
    QString ZdCode;
    QString ZdName;
    QString ServerName;
    QString DataPath;
    QString ComputerUser;
    QString DomainName;
    int QtyDecimal = 0;
    int PriceDecimal = 0;
    int RateDecimal = 0;
    int AmountDecimal = 0;
    qint16 PosYear = 0;
    qint16 PosMonth = 0;
    // 1 while the account set is in use, 0 while it is being initialised.
    qint16 IsStartUse = 0;
    qint16 ShopId = 0;
    // The operator's view range: 0 only his own bills, anything else all.
    qint16 Seek = 0;
    // How many of the latest bills a document window lists (option StartNum).
    QString StartNum;
    // "1": a bill may be printed only after approval.
    QString PrintAfterCheck;
};
