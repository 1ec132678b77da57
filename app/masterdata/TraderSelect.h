#pragma once

// The traders' rows as the trader windows read them: every column of
// BAS_COMPANY from "BAS_COMPANY c", with SCAMT ("往来余额") computed as what
// the trader's approved bills leave open: for a customer the receivable of
// its deliveries and contract-processing deliveries, for a supplier the
// payable of its goods received and outsourced receipts, returns counting
// against them and each bill less what receipts, payments and settlements
// took of it (REFERAMT). A bill counts for the trader it belongs to now
// (CTRADERID, which transfers move). The posting keeps REFERAMT and
// CTRADERID, so the balance follows every approval, unapproval, settlement
// and transfer without a stored copy that could drift. The advance balance
// SURAMT is kept by the posting itself.
#define TARVO_TRADER_OPEN(table)                                                                                      \
    u"(select coalesce(sum(iif(b.BILLKIND = 2, -1, 1) * (coalesce(b.AMOUNT, 0) - coalesce(b.REFERAMT, 0))), 0) "   \
    u"from " table u" b where b.CTRADERID = c.TRADERID and b.BILLSTATE = 1)"

#define TARVO_TRADER_SELECT                                                                                           \
    u"select c.TRADERID, c.CODE, c.NAME, c.FULLNAME, c.ISCLIENT, c.ISVENDOR, c.ISOTHER, c.TRADETYPEID, c.AREAID, "   \
    u"c.\"LEV\", c.DEPARTMENTID, c.EMPID, c.SHIPTYPE, c.LEGALREP, c.CONTACTOR, c.PHONE, c.TEL1, c.TEL2, c.FAX, "      \
    u"c.ZIP, c.ADDRESS, c.SHIPTO, c.EMAIL, c.URL, c.BANK, c.BANKACCNO, c.TAXNO, c.CREDITDAY, c.CREDIT, c.SURAMT, "   \
    u"c.BALANCE, c.INITBILLID, c.SPEEDSYMBOL, c.SUBJECTID, c.INUSED, c.CLOSED, c.REMARK, c.TUSERDEF1, "              \
    u"c.TUSERDEF2, c.TUSERDEF3, c.OPID, c.UPFLAG, "                                                                 \
    u"cast(iif(c.ISCLIENT = 1, " TARVO_TRADER_OPEN(u"SAL_SELL") u" + " TARVO_TRADER_OPEN(u"REC_OUT") u", "           \
    TARVO_TRADER_OPEN(u"PUR_BUY") u" + " TARVO_TRADER_OPEN(u"SEN_IN") u") as numeric(18, 4)) as SCAMT "              \
    u"from BAS_COMPANY c"
