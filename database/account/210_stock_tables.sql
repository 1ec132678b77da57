-- Stock tables: the stock ledger, stock on hand, price tracking of sales;
-- the database's own tables of bill types, bill-number counters and
-- balances waiting to be recomputed; the errors of posting.

-- The stock ledger: one row per movement of one goods in one warehouse.
-- Rows with BILLTYPE > 0 are written by the database when bills are
-- approved (250_posting.sql); opening rows (BILLTYPE = BILLID = minus the
-- costing method) by the opening-stock window. The ledger order is
-- (BILLDATE, ID); EQTY, EPRICE, EAMOUNT, EPACKNUM, ELSNUM are the balance of
-- the goods in the warehouse after the row.
--
-- COSTMODE and SETPRICE belong to the database: how the row's PRICE and
-- AMOUNT follow when earlier rows change (NULL or 0 kept as written, 1 at
-- the running cost, 2 at the cost of the paired transfer issue, 3 a value
-- row that sets the cost to SETPRICE); on an issue a SETPRICE, when set,
-- is the price that the cost settlement fixed for it.
CREATE TABLE BAS_FULLBILL (
  ID            INTEGER NOT NULL,
  BILLID        INTEGER,
  ITEMNO        INTEGER,
  BILLTYPE      SMALLINT,
  BILLKIND      SMALLINT,
  BILLCODE      VARCHAR(32),
  BILLDATE      TIMESTAMP,
  GOODSID       INTEGER NOT NULL,
  STOREID       INTEGER NOT NULL,
  IOFLAG        SMALLINT,
  QUANTITY      D_DEC6,
  PRICE         D_DEC6,
  AMOUNT        D_DEC4,
  PACKNUM       D_DEC6 DEFAULT 0,
  LSNUM         D_DEC6 DEFAULT 0,
  PERNUM        D_DEC6 DEFAULT 0,
  EQTY          D_DEC6,
  EPRICE        D_DEC6,
  EAMOUNT       D_DEC4,
  EPACKNUM      D_DEC6,
  ELSNUM        D_DEC6,
  STARTPACKNUM  D_DEC6,
  STARTLSNUM    D_DEC6,
  BATCHCODE     VARCHAR(32),
  PRODUCEDDATE  TIMESTAMP,
  VALIDDATE     TIMESTAMP,
  STATUS        D_FLAG,
  BREFERID      INTEGER,
  BREFERQTY     D_DEC6,
  BREFERCOUNT   INTEGER,
  DIFAMOUNT     D_DEC4,
  COSTMODE      SMALLINT,
  SETPRICE      D_DEC6,
  CONSTRAINT PK_BAS_FULLBILL PRIMARY KEY (ID)
);
-- The running balances walk the rows of one goods and warehouse in ledger
-- order, and the balance before a point is the last row before it.
CREATE INDEX IX_BAS_FULLBILL_ORDER ON BAS_FULLBILL (GOODSID, STOREID, BILLDATE, ID);
CREATE DESCENDING INDEX IX_BAS_FULLBILL_LATEST ON BAS_FULLBILL (GOODSID, STOREID, BILLDATE, ID);
-- The rows of one bill (unapproving, the gross-profit reports).
CREATE INDEX IX_BAS_FULLBILL_BILL ON BAS_FULLBILL (BILLID, BILLTYPE, ITEMNO);
CREATE INDEX IX_BAS_FULLBILL_STOREDATE ON BAS_FULLBILL (STOREID, BILLDATE);

-- Stock on hand per goods and warehouse; a missing row is nothing on hand.
-- Kept by the database; a row goes when the last ledger row of its goods and
-- warehouse goes. Goods and warehouses with stock cannot be deleted (-530).
CREATE TABLE BAS_ONDEPOT (
  GOODSID   INTEGER NOT NULL,
  STOREID   INTEGER NOT NULL,
  QUANTITY  D_DEC6 DEFAULT 0,
  PACKNUM   D_DEC6 DEFAULT 0,
  LSNUM     D_DEC6 DEFAULT 0,
  CONSTRAINT PK_BAS_ONDEPOT PRIMARY KEY (GOODSID, STOREID)
);
ALTER TABLE BAS_ONDEPOT ADD CONSTRAINT FK_BAS_ONDEPOT_GOODS
  FOREIGN KEY (GOODSID) REFERENCES BAS_WAREINF (GOODSID);
ALTER TABLE BAS_ONDEPOT ADD CONSTRAINT FK_BAS_ONDEPOT_STORE
  FOREIGN KEY (STOREID) REFERENCES BAS_DEPOT (STOREID);

-- Sales lines sold below the reference sales price, one row per line,
-- written by GETSALREPORT.
CREATE TABLE SAL_REPORT (
  BILLDATE     DATE,
  TRADERID     INTEGER,
  REFERBILLID  INTEGER NOT NULL,
  REFERITEMNO  INTEGER NOT NULL,
  GOODSID      INTEGER,
  QUANTITY     D_DEC6,
  PRICE        D_DEC6,
  RATE         D_DEC6,
  SPRICE       D_DEC6,
  CONSTRAINT PK_SAL_REPORT PRIMARY KEY (REFERBILLID, REFERITEMNO)
);

-- The last running number handed out per bill table and number prefix
-- (HEAD, the date part, SEPA): bill types that share a table and a number
-- layout count on one counter, so they never draw the same number.
CREATE TABLE BAS_BILLCOUNTER (
  MASTERTABLE  VARCHAR(31) NOT NULL,
  PREFIX       VARCHAR(72) NOT NULL,
  LASTNO       BIGINT NOT NULL,
  CONSTRAINT PK_BAS_BILLCOUNTER PRIMARY KEY (MASTERTABLE, PREFIX)
);

-- The bill types as the database posts them. STOCK: 'I' into the line's
-- warehouse, 'O' out of it, 'T' out of STOREID into INSTOREID, 'C' the
-- signed counted difference, 'V' a new cost price, NULL no stock.
-- INCOST: receipts valued at the running cost (returns) in place of the
-- line's price. STOCKOPTION: the option that must be "1" for the bill to
-- move stock. CLOSEDLOCK: a bill marked complete (CLOSED) cannot be
-- unapproved. MASTERTABLE and LINETABLE as the database names them;
-- CAPTION the menu caption, which the movement journal shows as the type.
-- SHORTTEXT: where the approval of a bill that takes goods out refuses
-- stock below zero (option ZeroOnhand "0"), its refusal after "料号[" and
-- the goods' code, as the bill's window words it; SHORTKIND the option
-- CompanyKind under which it does (NULL: under any).
CREATE TABLE SYS_BILLRULE (
  BILLTYPE     INTEGER NOT NULL,
  MASTERTABLE  VARCHAR(31) NOT NULL,
  LINETABLE    VARCHAR(31) NOT NULL,
  BILLKIND     SMALLINT,
  CAPTION      VARCHAR(32),
  STOCK        CHAR(1),
  INCOST       D_FLAG,
  STOCKOPTION  VARCHAR(32),
  CLOSEDLOCK   D_FLAG,
  PRINTVIEW    VARCHAR(31),
  SHORTTEXT    VARCHAR(64),
  SHORTKIND    CHAR(1),
  CONSTRAINT PK_SYS_BILLRULE PRIMARY KEY (BILLTYPE),
  CONSTRAINT CK_SYS_BILLRULE_STOCK CHECK (STOCK IS NULL OR STOCK IN ('I', 'O', 'T', 'C', 'V'))
);

-- Goods and warehouses whose running balances wait to be recomputed from
-- a point of the ledger on, within the posting transaction.
CREATE GLOBAL TEMPORARY TABLE TMP_STOCKRECALC (
  GOODSID   INTEGER NOT NULL,
  STOREID   INTEGER NOT NULL,
  FROMDATE  TIMESTAMP NOT NULL,
  FROMID    INTEGER NOT NULL,
  CONSTRAINT PK_TMP_STOCKRECALC PRIMARY KEY (GOODSID, STOREID)
) ON COMMIT DELETE ROWS;
-- The next to recompute is the earliest point.
CREATE INDEX IX_TMP_STOCKRECALC_FROM ON TMP_STOCKRECALC (FROMDATE, FROMID);

COMMIT;

-- Refusals of posting and of changes to approved bills (SQL code -836). The
-- message is raised with the bill or line it concerns.
CREATE EXCEPTION E_BILL_APPROVED '此单据已经审核不能修改！';
CREATE EXCEPTION E_BILL_IN_USE '单据已被后续单据引用，不能反核准！';
CREATE EXCEPTION E_BILL_CLOSED '单据已完成，不能反核准！';
CREATE EXCEPTION E_BILL_TRANSFER '往来单据的结算单位已改变，不能核销！';
CREATE EXCEPTION E_BILL_SOURCE '来源单据未审核，不能核准！';
CREATE EXCEPTION E_ADVANCE_USED '预收预付款已被核销使用，不能反核准！';
CREATE EXCEPTION E_NO_BILLTYPE '没有该单据类型的编号规则';
CREATE EXCEPTION E_PERIOD '不能反结账到系统启用年月之前！';
CREATE EXCEPTION E_BILL_NOSTORE '单据明细没有仓库，不能核准！';
CREATE EXCEPTION E_BILL_OVERSETTLED '结算金额超过单据的未结算金额，不能核准！';
CREATE EXCEPTION E_ADVANCE_SHORT '预收预付款余额不足，不能核准！';
CREATE EXCEPTION E_BILL_CODE '单号已经存在，不能保存！';
CREATE EXCEPTION E_STOCK_SHORT '库存不足，不允许出库，不能进行核准操作！';
CREATE EXCEPTION E_BILL_NEGATIVE '单据明细的数量小于零，不能核准！';
CREATE EXCEPTION E_BILL_OVERREFER '数量超过来源单据的未执行数量，不能核准！';
CREATE EXCEPTION E_BILL_NODATE '单据的日期不能为空，不能核准！';
CREATE EXCEPTION E_OPENING_TWICE '此仓库,此料号的库存已初始化,不能保存';
CREATE EXCEPTION E_STOCK_BUSY '另一个工作站正在修改相同的库存数据，请稍后再试！';

COMMIT;
