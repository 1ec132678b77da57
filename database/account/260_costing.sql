-- Cost settlement: caclCb(first day, last day, warehouse), run by the cost
-- settlement window for one month and one warehouse after it stored the
-- year and month in the options 3002 and 3003.
--
-- Posting already keeps every goods at its moving weighted average. For
-- goods costed by the monthly weighted average (COSTTYPE 3 of BAS_WAREINF,
-- kind 106 of BAS_DATALIB) the settlement fixes the month's cost at
--   (opening amount + amounts received in the month)
--     / (opening quantity + quantity received),
-- when that quantity is above zero. "Received" counts the receipts at their
-- own price (bills, opening rows, stocktake gains with a price) and the
-- transfers in at the cost they left the other warehouse; it leaves out
-- what is computed from this warehouse's own costs: returns (they come back
-- at the month's cost) and cost adjustments. The cost goes into SETPRICE of
-- the month's issues and receipts: issues and returns move at it and the
-- stock after each of them is valued at it (quantity x cost), so no row of
-- the month shows a negative amount beside a positive quantity and the
-- month ends at its quantity x the month's cost. Goods of the other
-- methods get their month back at the moving average. Then the balances of
-- the month and of everything after it are recomputed, and the goods' cost
-- price APRICE becomes its running cost in the warehouse at the end of the
-- month.
--
-- The figures depend only on what the bills say, never on an earlier run:
-- running it again gives the same costs and the same ledger. A bill posted
-- into a settled month later is costed at the moving average until the
-- month is settled again. The settlement locks the stock row of every
-- goods it settles (STOCK_MARK), so approvals of the same goods and
-- warehouse wait for it or fail with the database's conflict.

SET TERM ^ ;

CREATE PROCEDURE CACLCB (ABEGIN DATE, AEND DATE, ASTOREID INTEGER)
AS
  DECLARE G INTEGER;
  DECLARE COSTTYPE INTEGER;
  DECLARE Q0 NUMERIC(18,6);
  DECLARE A0 NUMERIC(18,4);
  DECLARE QIN NUMERIC(18,6);
  DECLARE AIN NUMERIC(18,4);
  DECLARE P NUMERIC(18,6);
  DECLARE UPTO TIMESTAMP;
  DECLARE OWNER SMALLINT = 0;
BEGIN
  UPTO = DATEADD(1 DAY TO CAST(AEND AS TIMESTAMP));
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NULL) THEN
  BEGIN
    OWNER = 1;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', '1');
  END
  BEGIN
    FOR SELECT DISTINCT GOODSID FROM BAS_FULLBILL
         WHERE STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO
          INTO :G
    DO
    BEGIN
      COSTTYPE = NULL;
      SELECT COSTTYPE FROM BAS_WAREINF WHERE GOODSID = :G INTO :COSTTYPE;
      P = NULL;
      IF (COSTTYPE = 3) THEN
      BEGIN
        Q0 = 0;
        A0 = 0;
        SELECT FIRST 1 EQTY, EAMOUNT FROM BAS_FULLBILL
         WHERE GOODSID = :G AND STOREID = :ASTOREID AND BILLDATE < :ABEGIN
         ORDER BY GOODSID DESC, STOREID DESC, BILLDATE DESC, ID DESC
          INTO :Q0, :A0;
        SELECT COALESCE(SUM(QUANTITY), 0), COALESCE(SUM(AMOUNT), 0) FROM BAS_FULLBILL
         WHERE GOODSID = :G AND STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO
           AND IOFLAG = 1 AND COALESCE(COSTMODE, 0) <> 1
          INTO :QIN, :AIN;
        IF (COALESCE(Q0, 0) + QIN > 0) THEN
          P = F_DIVPRICE(COALESCE(A0, 0) + AIN, COALESCE(Q0, 0) + QIN);
      END
      EXECUTE PROCEDURE STOCK_MARK (:G, :ASTOREID, :ABEGIN, 0);
      UPDATE BAS_FULLBILL SET SETPRICE = :P
       WHERE GOODSID = :G AND STOREID = :ASTOREID AND IOFLAG IN (1, -1)
         AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO AND SETPRICE IS DISTINCT FROM :P;
    END
    EXECUTE PROCEDURE STOCK_RECALC_PENDING;

    FOR SELECT DISTINCT GOODSID FROM BAS_FULLBILL
         WHERE STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO
          INTO :G
    DO
    BEGIN
      P = NULL;
      SELECT FIRST 1 EPRICE FROM BAS_FULLBILL
       WHERE GOODSID = :G AND STOREID = :ASTOREID AND BILLDATE < :UPTO
       ORDER BY GOODSID DESC, STOREID DESC, BILLDATE DESC, ID DESC
        INTO :P;
      IF (P IS NOT NULL) THEN
        UPDATE BAS_WAREINF SET APRICE = :P WHERE GOODSID = :G;
    END
    WHEN ANY DO
    BEGIN
      IF (OWNER = 1) THEN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
      EXCEPTION;
    END
  END
  IF (OWNER = 1) THEN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
END^

SET TERM ; ^

COMMIT;
