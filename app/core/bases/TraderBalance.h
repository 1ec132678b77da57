#pragma once

// SCAMT ("往来余额") of the trader row aliased "c", as what the trader's
// approved bills leave open: for a customer the receivable of its
// deliveries and contract-processing deliveries, for a supplier the payable
// of its goods received and outsourced receipts, returns counting against
// them and each bill less what receipts, payments and settlements took of it
// (REFERAMT). A bill counts for the trader it belongs to now (CTRADERID,
// which transfers move). The posting keeps REFERAMT and CTRADERID, so the
// balance follows every approval, unapproval, settlement and transfer, and
// no approval has to lock the trader's row to keep a stored copy:
//
//     u"select c.CODE, " TARVO_TRADER_SCAMT u" as SCAMT from BAS_COMPANY c"
#define TARVO_TRADER_OPEN(table)                                                                                      \
    u"(select coalesce(sum(iif(b.BILLKIND = 2, -1, 1) * (coalesce(b.AMOUNT, 0) - coalesce(b.REFERAMT, 0))), 0) "   \
    u"from " table u" b where b.CTRADERID = c.TRADERID and b.BILLSTATE = 1)"

#define TARVO_TRADER_SCAMT                                                                                            \
    u"cast(iif(c.ISCLIENT = 1, " TARVO_TRADER_OPEN(u"SAL_SELL") u" + " TARVO_TRADER_OPEN(u"REC_OUT") u", "            \
    TARVO_TRADER_OPEN(u"PUR_BUY") u" + " TARVO_TRADER_OPEN(u"SEN_IN") u") as numeric(18, 4))"
