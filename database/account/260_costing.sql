-- Cost settlement: caclCb(first day, last day, warehouse), run by the cost
-- settlement window for one month and one warehouse after it stored the
-- year and month in the options 3002 and 3003.
--
-- Posting already keeps every goods at its moving weighted average. For
-- goods costed by the monthly weighted average (COSTTYPE 3 of BAS_WAREINF,
-- kind 106 of BAS_DATALIB) the settlement fixes the cost of the month's
-- issues at (opening amount + amounts received in the month) / (opening
-- quantity + quantity received), when that quantity is above zero; goods of
-- the other methods get their issues back at the moving average. Then the
-- balances of the month and of everything after it are recomputed, and the
-- goods' cost price APRICE becomes its running cost in the warehouse at the
-- end of the month. Running it again gives the same figures; bills posted
-- into a settled month later are costed at the moving average until the
-- month is settled again.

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
        SELECT COALESCE(SUM(IIF(IOFLAG = 1, QUANTITY, 0)), 0), COALESCE(SUM(IIF(IOFLAG = -1, 0, AMOUNT)), 0)
          FROM BAS_FULLBILL
         WHERE GOODSID = :G AND STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO
          INTO :QIN, :AIN;
        IF (COALESCE(Q0, 0) + QIN > 0) THEN
          P = F_DIVPRICE(COALESCE(A0, 0) + AIN, COALESCE(Q0, 0) + QIN);
      END
      UPDATE BAS_FULLBILL SET SETPRICE = :P
       WHERE GOODSID = :G AND STOREID = :ASTOREID AND IOFLAG = -1
         AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO AND SETPRICE IS DISTINCT FROM :P;
      EXECUTE PROCEDURE STOCK_MARK (:G, :ASTOREID, :ABEGIN, 0);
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
