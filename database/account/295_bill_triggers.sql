-- Triggers of the bill tables, made from one description rather than
-- written out per table: the bill types of SYS_BILLRULE (which master and
-- line table each lives in, its kind there, CLOSEDLOCK) and the columns
-- each table has. A rule changes here once for all 24 tables; the block at
-- the end of this file writes the triggers when the template is built.
--
-- <master>_GUARD (before insert or update): a bill without a date is not
--   approved (it would book stock and money no dated report shows); a bill
--   number another bill of the table carries is refused with a message (the
--   unique index of the number holds against two saves at once); an
--   approved bill keeps what it
--   posted: its posted columns (below) cannot change; unapproving a bill
--   marked complete (CLOSED) is refused where CLOSEDLOCK says so. The
--   columns the database keeps cannot be written by the program: REFERAMT
--   (0 for a new bill; the cash paid with a bill, PAYAMT, counts as settled
--   while it is approved) and, where the bill carries cash, CTRADERID (the
--   bill's trader until a transfer of the open amount moves it).
-- <master>_STATE (after insert or update): a change of BILLSTATE posts or
--   takes back the posting (BILL_STATECHANGE, 250_posting.sql).
-- <master>_DELETE: an approved bill, or one an approved bill names, cannot
--   be deleted (BILL_DELETING); its lines go with it (ON DELETE CASCADE).
-- <lines>_GUARD (before insert, update or delete): the lines of an approved
--   bill can be neither added nor deleted, and only their columns that
--   post nothing (remarks, the line-complete flag CLOSED, need dates...)
--   can change. Adding or deleting a line, or changing one of its posted
--   columns, first locks the bill's master row: an approval (which updates
--   that row) and a change of the lines never run side by side, so a
--   posting never works from lines another transaction then changes.
--   REFERQTY is the database's: 0 for a new line, unchanged by the
--   program's updates. Sales lines get QUANTITY, PRICE, AMOUNT, GOODSAMT
--   and the package columns from the SAL... columns the windows write;
--   other lines with GOODSAMT and AMOUNT get GOODSAMT from AMOUNT (or price
--   x quantity).
--
-- Posted columns, wherever a table has them:
--   masters  BILLCODE, BILLDATE, BILLKIND, TRADERID, STOREID, INSTOREID,
--            AMOUNT, PAYAMT, and CTRADERID where the program writes it (the
--            settlement's second trader);
--   lines    BILLID, ITEMNO, GOODSID, STOREID, QUANTITY, PRICE, APRICE,
--            AMOUNT, GOODSAMT, D_PAKAGE, PAKAGEQTY, MODQTY, the SAL...
--            columns, REFERBILLTYPE, REFERBILLID, REFERITEMNO, DETAILKIND.
--
-- The guards stand aside while the database itself posts (TARVO_POSTING).

SET TERM ^ ;

EXECUTE BLOCK
AS
  DECLARE MASTERGUARD VARCHAR(2000) = q'{CREATE OR ALTER TRIGGER @M@_GUARD FOR @M@
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NOT NULL) THEN
    EXIT;
  IF (NEW.BILLSTATE = 1 AND NEW.BILLDATE IS NULL AND IIF(INSERTING, 0, OLD.BILLSTATE) IS DISTINCT FROM 1) THEN
    EXCEPTION E_BILL_NODATE '单据 ' || COALESCE(NEW.BILLCODE, '') || ' 的日期不能为空，不能核准！';
  IF (UPDATING) THEN
  BEGIN
    IF (OLD.BILLSTATE = 1 AND (
        @POSTED@)) THEN
      EXCEPTION E_BILL_APPROVED;
@CLOSED@  END
  IF (INSERTING OR NEW.BILLCODE IS DISTINCT FROM OLD.BILLCODE) THEN
    IF (EXISTS (SELECT 1 FROM @M@ WHERE BILLCODE = NEW.BILLCODE AND BILLID <> NEW.BILLID)) THEN
      EXCEPTION E_BILL_CODE '单号 ' || NEW.BILLCODE || ' 已经存在，不能保存！';
@REFERAMT@@PAYAMT@@CTRADERID@END}';
  DECLARE CLOSEDLOCK VARCHAR(500) = q'{    IF (OLD.BILLSTATE = 1 AND NEW.BILLSTATE IS DISTINCT FROM 1 AND NEW.CLOSED = 1) THEN
      EXCEPTION E_BILL_CLOSED;
}';
  DECLARE KEEPREFERAMT VARCHAR(500) = q'{  NEW.REFERAMT = IIF(INSERTING, 0, COALESCE(OLD.REFERAMT, 0));
}';
  DECLARE PAYAMTSETTLES VARCHAR(1000) = q'{  IF (NEW.BILLSTATE = 1 AND IIF(INSERTING, 0, OLD.BILLSTATE) IS DISTINCT FROM 1) THEN
    NEW.REFERAMT = NEW.REFERAMT + COALESCE(NEW.PAYAMT, 0);
  ELSE IF (IIF(INSERTING, 0, OLD.BILLSTATE) = 1 AND NEW.BILLSTATE IS DISTINCT FROM 1) THEN
    NEW.REFERAMT = NEW.REFERAMT - COALESCE(OLD.PAYAMT, 0);
}';
  DECLARE KEEPCTRADERID VARCHAR(1000) = q'{  IF (INSERTING) THEN
    NEW.CTRADERID = NEW.TRADERID;
  ELSE IF (OLD.BILLSTATE = 1) THEN
    NEW.CTRADERID = OLD.CTRADERID;
  ELSE
    NEW.CTRADERID = NEW.TRADERID;
}';
  DECLARE MASTERSTATE VARCHAR(1000) = q'{CREATE OR ALTER TRIGGER @M@_STATE FOR @M@
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING OR NEW.BILLSTATE IS DISTINCT FROM OLD.BILLSTATE) THEN
    EXECUTE PROCEDURE BILL_STATECHANGE (@TYPE:NEW@, NEW.BILLID,
      IIF(INSERTING, 0, OLD.BILLSTATE), NEW.BILLSTATE);
END}';
  DECLARE MASTERDELETE VARCHAR(1000) = q'{CREATE OR ALTER TRIGGER @M@_DELETE FOR @M@
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  EXECUTE PROCEDURE BILL_DELETING (@TYPE:OLD@, OLD.BILLID, OLD.BILLSTATE);
END}';
  DECLARE LINEGUARD VARCHAR(3000) = q'{CREATE OR ALTER TRIGGER @L@_GUARD FOR @L@
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE STATE SMALLINT;
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NOT NULL) THEN
    EXIT;
  IF (DELETING) THEN
  BEGIN
    SELECT BILLSTATE FROM @M@ WHERE BILLID = OLD.BILLID WITH LOCK INTO :STATE;
    IF (STATE = 1) THEN
      EXCEPTION E_BILL_APPROVED;
    EXIT;
  END
@SALES@@GOODSAMT@  IF (INSERTING OR
        @POSTED@) THEN
  BEGIN
    IF (UPDATING AND NEW.BILLID IS DISTINCT FROM OLD.BILLID) THEN
    BEGIN
      SELECT BILLSTATE FROM @M@ WHERE BILLID = OLD.BILLID WITH LOCK INTO :STATE;
      IF (STATE = 1) THEN
        EXCEPTION E_BILL_APPROVED;
      STATE = NULL;
    END
    SELECT BILLSTATE FROM @M@ WHERE BILLID = NEW.BILLID WITH LOCK INTO :STATE;
    IF (STATE = 1) THEN
      EXCEPTION E_BILL_APPROVED;
  END
@REFERQTY@END}';
  DECLARE SALESCOLUMNS VARCHAR(1000) = q'{  IF (NEW.SALQTY IS NOT NULL OR NEW.SALPRICE IS NOT NULL OR NEW.SALAMOUNT IS NOT NULL) THEN
  BEGIN
    NEW.QUANTITY = NEW.SALQTY;
    NEW.PRICE = NEW.SALPRICE;
    NEW.AMOUNT = COALESCE(NEW.SALAMOUNT, F_MULAMOUNT(NEW.SALQTY, NEW.SALPRICE));
    NEW.D_PAKAGE = NEW.SALD_PAKAGE;
    NEW.MODQTY = NEW.SALMODQTY;
    NEW.PAKAGEQTY = NEW.SALPAKAGEQTY;
  END
}';
  DECLARE GOODSAMT VARCHAR(500) = q'{  NEW.GOODSAMT = COALESCE(NEW.AMOUNT, F_MULAMOUNT(NEW.QUANTITY, NEW.PRICE));
}';
  DECLARE KEEPREFERQTY VARCHAR(500) = q'{  NEW.REFERQTY = IIF(INSERTING, COALESCE(NEW.REFERQTY, 0), COALESCE(OLD.REFERQTY, 0));
}';
  DECLARE M VARCHAR(31);
  DECLARE L VARCHAR(31);
  DECLARE T1 INTEGER;
  DECLARE T2 INTEGER;
  DECLARE LOCKED SMALLINT;
  DECLARE TYPEEXPR VARCHAR(64);
  DECLARE POSTED VARCHAR(4000);
  DECLARE BODY VARCHAR(8000);

  -- Whether table T has column C.
  DECLARE FUNCTION HAS (T VARCHAR(31), C VARCHAR(31)) RETURNS BOOLEAN
  AS
  BEGIN
    RETURN EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                    WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :C);
  END

  -- "NEW.x IS DISTINCT FROM OLD.x OR ..." over the columns of T that are
  -- in the list COLS (names between commas: ',A,B,').
  DECLARE FUNCTION CHANGED (T VARCHAR(31), COLS VARCHAR(1000)) RETURNS VARCHAR(4000)
  AS
    DECLARE C VARCHAR(31);
    DECLARE R VARCHAR(4000) = '';
  BEGIN
    FOR SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS
         WHERE RDB$RELATION_NAME = :T AND POSITION(',' || TRIM(RDB$FIELD_NAME) || ',' IN :COLS) > 0
         ORDER BY RDB$FIELD_POSITION
          INTO :C
    DO
      R = R || IIF(R = '', '', ' OR' || ASCII_CHAR(10) || '        ')
            || 'NEW.' || C || ' IS DISTINCT FROM OLD.' || C;
    RETURN R;
  END
BEGIN
  FOR SELECT MASTERTABLE, MAX(LINETABLE),
             MIN(IIF(BILLKIND = 2, NULL, BILLTYPE)), MIN(IIF(BILLKIND = 2, BILLTYPE, NULL)),
             MAX(COALESCE(CLOSEDLOCK, 0))
        FROM SYS_BILLRULE
       GROUP BY MASTERTABLE
        INTO :M, :L, :T1, :T2, :LOCKED
  DO
  BEGIN
    -- The bill type of a row: from BILLKIND where the table holds two.
    TYPEEXPR = IIF(T2 IS NULL, CAST(T1 AS VARCHAR(11)), 'IIF(@ROW@.BILLKIND = 2, ' || T2 || ', ' || T1 || ')');

    -- The program writes the settlement's second trader; a bill that
    -- carries cash has its CTRADERID kept by the database.
    POSTED = CHANGED(M, ',BILLCODE,BILLDATE,BILLKIND,TRADERID,STOREID,INSTOREID,AMOUNT,PAYAMT,'
                        || IIF(HAS(M, 'PAYAMT'), '', 'CTRADERID,'));
    BODY = REPLACE(REPLACE(MASTERGUARD, '@M@', M), '@POSTED@', POSTED);
    BODY = REPLACE(BODY, '@CLOSED@', IIF(LOCKED = 1, CLOSEDLOCK, ''));
    BODY = REPLACE(BODY, '@REFERAMT@', IIF(HAS(M, 'REFERAMT'), KEEPREFERAMT, ''));
    BODY = REPLACE(BODY, '@PAYAMT@', IIF(HAS(M, 'PAYAMT') AND HAS(M, 'REFERAMT'), PAYAMTSETTLES, ''));
    BODY = REPLACE(BODY, '@CTRADERID@', IIF(HAS(M, 'PAYAMT') AND HAS(M, 'CTRADERID'), KEEPCTRADERID, ''));
    EXECUTE STATEMENT BODY;

    EXECUTE STATEMENT REPLACE(REPLACE(MASTERSTATE, '@M@', M),
                              '@TYPE:NEW@', REPLACE(TYPEEXPR, '@ROW@', 'NEW'));
    EXECUTE STATEMENT REPLACE(REPLACE(MASTERDELETE, '@M@', M),
                              '@TYPE:OLD@', REPLACE(TYPEEXPR, '@ROW@', 'OLD'));

    POSTED = CHANGED(L, ',BILLID,ITEMNO,GOODSID,STOREID,QUANTITY,PRICE,APRICE,AMOUNT,GOODSAMT,'
                        || 'D_PAKAGE,PAKAGEQTY,MODQTY,SALQTY,SALPRICE,SALAMOUNT,SALD_PAKAGE,'
                        || 'SALMODQTY,SALPAKAGEQTY,REFERBILLTYPE,REFERBILLID,REFERITEMNO,DETAILKIND,');
    BODY = REPLACE(REPLACE(REPLACE(LINEGUARD, '@L@', L), '@M@', M), '@POSTED@', POSTED);
    BODY = REPLACE(BODY, '@SALES@', IIF(HAS(L, 'SALQTY'), SALESCOLUMNS, ''));
    BODY = REPLACE(BODY, '@GOODSAMT@', IIF(HAS(L, 'GOODSAMT') AND HAS(L, 'AMOUNT'), GOODSAMT, ''));
    BODY = REPLACE(BODY, '@REFERQTY@', IIF(HAS(L, 'REFERQTY'), KEEPREFERQTY, ''));
    EXECUTE STATEMENT BODY;
  END
END^

SET TERM ; ^

COMMIT;
