#pragma once

#include <QString>

#include "app/core/bases/TraderBalance.h"
#include "platform/db/LikePattern.h"

// The traders' rows as the trader windows read them: every column of
// BAS_COMPANY from "BAS_COMPANY c", SCAMT being the open balance of the
// trader's approved bills (TARVO_TRADER_SCAMT). The advance balance SURAMT
// is kept by the posting itself.
#define TARVO_TRADER_SELECT                                                                                           \
    u"select c.TRADERID, c.CODE, c.NAME, c.FULLNAME, c.ISCLIENT, c.ISVENDOR, c.ISOTHER, c.TRADETYPEID, c.AREAID, "   \
    u"c.\"LEV\", c.DEPARTMENTID, c.EMPID, c.SHIPTYPE, c.LEGALREP, c.CONTACTOR, c.PHONE, c.TEL1, c.TEL2, c.FAX, "      \
    u"c.ZIP, c.ADDRESS, c.SHIPTO, c.EMAIL, c.URL, c.BANK, c.BANKACCNO, c.TAXNO, c.CREDITDAY, c.CREDIT, c.SURAMT, "   \
    u"c.BALANCE, c.INITBILLID, c.SPEEDSYMBOL, c.SUBJECTID, c.INUSED, c.CLOSED, c.REMARK, c.TUSERDEF1, "              \
    u"c.TUSERDEF2, c.TUSERDEF3, c.OPID, c.UPFLAG, " TARVO_TRADER_SCAMT u" as SCAMT from BAS_COMPANY c"

// A typed text as the client filter of a trader list that keeps the rows
// whose column contains it as typed: quotes doubled, the wildcards and the
// escape character escaped.
inline QString TraderContainsFilter(const char *column, const QString &typed)
{
    return QStringLiteral(" %1 like '%%2%' escape '\\'")
        .arg(QLatin1String(column), db::LikePattern::escaped(typed).replace(u'\'', QStringLiteral("''")));
}
