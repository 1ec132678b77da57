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
-- Goods of the monthly average whose month holds only issues and receipts
-- other than transfers in are settled apart: there each row's figures
-- follow from the row, the month's cost and the quantity before it, so the
-- month is written in one pass over its rows, with no call per row, and
-- with exactly the figures the row-by-row recomputation of STOCK_RECALC
-- gives them:
--   issues and returns (COSTMODE 1) move at the cost, quantity x cost;
--   other receipts keep their price and amount (with no amount: quantity
--   x price);
--   the stock after each row is the running quantity (packages and odd
--   quantity the same), valued at the cost: quantity x cost.
-- Products are rounded to 4 places exactly as F_MULAMOUNT rounds them: the
-- factors split into whole and fractional parts, so no partial product
-- leaves the range of NUMERIC(18,6). A transfer issue whose price changes
-- marks its receipt in the other warehouse, and rows after the month are
-- marked to be recomputed from the month's end. Every other goods (other
-- methods, value rows or transfers in within the month) is recomputed row
-- by row from the month's start.
--
-- The figures depend only on what the bills say, never on an earlier run:
-- running it again gives the same costs and the same ledger. A bill posted
-- into a settled month later is costed at the moving average until the
-- month is settled again. The settlement locks the stock row of every
-- goods it settles (STOCK_MARK, or all at once for the goods settled
-- apart), so approvals of the same goods and
-- warehouse wait for it or fail with the database's conflict.

-- The goods of one settlement: what their month received at its own price,
-- BYROW above 0 when it is recomputed by STOCK_RECALC (the moving average,
-- or a month with rows that only it can take), how many of the month's
-- rows are transfer issues, the last row before the month (balances from
-- it, none: 0), and the month's cost COSTPRICE (NULL: the moving average).
CREATE GLOBAL TEMPORARY TABLE TMP_COSTSETTLE (
  GOODSID    INTEGER NOT NULL,
  QIN        NUMERIC(18,6),
  AIN        NUMERIC(18,4),
  BYROW      INTEGER,
  TRANSFERS  INTEGER,
  LASTID     INTEGER,
  Q0         NUMERIC(18,6),
  A0         NUMERIC(18,4),
  PK0        NUMERIC(18,6),
  LS0        NUMERIC(18,6),
  COSTPRICE  NUMERIC(18,6),
  CONSTRAINT PK_TMP_COSTSETTLE PRIMARY KEY (GOODSID)
) ON COMMIT DELETE ROWS;

COMMIT;

SET TERM ^ ;

CREATE PROCEDURE CACLCB (ABEGIN DATE, AEND DATE, ASTOREID INTEGER)
AS
  DECLARE G INTEGER;
  DECLARE P NUMERIC(18,6);
  DECLARE UPTO TIMESTAMP;
  DECLARE OWNER SMALLINT = 0;
  DECLARE PAIRSTORE INTEGER;
  DECLARE PAIRDATE TIMESTAMP;
  DECLARE PAIRID INTEGER;
  DECLARE Q NUMERIC(18,6);
  DECLARE A NUMERIC(18,4);
  DECLARE PK NUMERIC(18,6);
  DECLARE LS NUMERIC(18,6);
  DECLARE PI BIGINT;
  DECLARE PF NUMERIC(18,6);
  DECLARE XI BIGINT;
  DECLARE XF NUMERIC(18,6);
  DECLARE S NUMERIC(18,6);
  DECLARE QTY NUMERIC(18,6);
  DECLARE NP NUMERIC(18,6);
  DECLARE NA NUMERIC(18,4);
  DECLARE RIOFLAG SMALLINT;
  DECLARE RQTY NUMERIC(18,6);
  DECLARE RPRICE NUMERIC(18,6);
  DECLARE RAMOUNT NUMERIC(18,4);
  DECLARE RPACK NUMERIC(18,6);
  DECLARE RLS NUMERIC(18,6);
  DECLARE RMODE SMALLINT;
  DECLARE RSET NUMERIC(18,6);
  DECLARE REQTY NUMERIC(18,6);
  DECLARE REPRICE NUMERIC(18,6);
  DECLARE REAMOUNT NUMERIC(18,4);
  DECLARE REPACK NUMERIC(18,6);
  DECLARE RELS NUMERIC(18,6);
BEGIN
  UPTO = DATEADD(1 DAY TO CAST(AEND AS TIMESTAMP));
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NULL) THEN
  BEGIN
    OWNER = 1;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', '1');
  END
  BEGIN
    DELETE FROM TMP_COSTSETTLE;
    INSERT INTO TMP_COSTSETTLE (GOODSID, QIN, AIN, BYROW, TRANSFERS, LASTID)
      SELECT m.GOODSID,
             COALESCE(SUM(IIF(m.IOFLAG = 1 AND COALESCE(m.COSTMODE, 0) <> 1, m.QUANTITY, NULL)), 0),
             COALESCE(SUM(IIF(m.IOFLAG = 1 AND COALESCE(m.COSTMODE, 0) <> 1, m.AMOUNT, NULL)), 0),
             SUM(IIF(m.IOFLAG = 1 AND m.COSTMODE = 2, 1,
                     IIF(m.IOFLAG = 1 OR m.IOFLAG = -1, 0, 1))),
             SUM(IIF(m.BILLTYPE = 26 AND m.IOFLAG = -1, 1, 0)),
             (SELECT FIRST 1 e.ID FROM BAS_FULLBILL e
               WHERE e.GOODSID = m.GOODSID AND e.STOREID = :ASTOREID AND e.BILLDATE < :ABEGIN
               ORDER BY e.GOODSID DESC, e.STOREID DESC, e.BILLDATE DESC, e.ID DESC)
        FROM BAS_FULLBILL m
       WHERE m.STOREID = :ASTOREID AND m.BILLDATE >= :ABEGIN AND m.BILLDATE < :UPTO
       GROUP BY m.GOODSID;
    MERGE INTO TMP_COSTSETTLE t
    USING (SELECT t2.GOODSID, w.COSTTYPE, e.EQTY, e.EAMOUNT, e.EPACKNUM, e.ELSNUM
             FROM TMP_COSTSETTLE t2
             LEFT JOIN BAS_WAREINF w ON w.GOODSID = t2.GOODSID
             LEFT JOIN BAS_FULLBILL e ON e.ID = t2.LASTID) s
    ON t.GOODSID = s.GOODSID
    WHEN MATCHED THEN
      UPDATE SET Q0 = COALESCE(s.EQTY, 0), A0 = COALESCE(s.EAMOUNT, 0),
                 PK0 = COALESCE(s.EPACKNUM, 0), LS0 = COALESCE(s.ELSNUM, 0),
                 COSTPRICE = IIF(s.COSTTYPE = 3 AND COALESCE(s.EQTY, 0) + t.QIN > 0,
                                 F_DIVPRICE(COALESCE(s.EAMOUNT, 0) + t.AIN, COALESCE(s.EQTY, 0) + t.QIN), NULL);

    UPDATE TMP_COSTSETTLE SET BYROW = 1 WHERE COSTPRICE IS NULL;

    -- Through STOCK_RECALC: goods of the moving average and months with
    -- value rows or transfers in.
    FOR SELECT GOODSID, COSTPRICE FROM TMP_COSTSETTLE
         WHERE BYROW > 0
          INTO :G, :P
    DO
    BEGIN
      EXECUTE PROCEDURE STOCK_MARK (:G, :ASTOREID, :ABEGIN, 0);
      UPDATE BAS_FULLBILL SET SETPRICE = :P
       WHERE GOODSID = :G AND STOREID = :ASTOREID AND IOFLAG IN (1, -1)
         AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO AND SETPRICE IS DISTINCT FROM :P;
    END
    -- The rest apart: their stock rows locked first.
    MERGE INTO BAS_ONDEPOT o
    USING (SELECT GOODSID FROM TMP_COSTSETTLE WHERE BYROW = 0) t
    ON o.GOODSID = t.GOODSID AND o.STOREID = :ASTOREID
    WHEN MATCHED THEN
      UPDATE SET QUANTITY = o.QUANTITY
    WHEN NOT MATCHED THEN
      INSERT (GOODSID, STOREID, QUANTITY, PACKNUM, LSNUM) VALUES (t.GOODSID, :ASTOREID, 0, 0, 0);

    FOR SELECT r.GOODSID, r.STOREID, r.BILLDATE, r.ID
          FROM TMP_COSTSETTLE t
          JOIN BAS_FULLBILL i ON i.GOODSID = t.GOODSID AND i.STOREID = :ASTOREID
                             AND i.BILLDATE >= :ABEGIN AND i.BILLDATE < :UPTO
                             AND i.BILLTYPE = 26 AND i.IOFLAG = -1 AND i.PRICE IS DISTINCT FROM t.COSTPRICE
          JOIN BAS_FULLBILL r ON r.BILLID = i.BILLID AND r.BILLTYPE = 26 AND r.ITEMNO = i.ITEMNO
                             AND r.IOFLAG = 1 AND r.GOODSID = i.GOODSID
         WHERE t.BYROW = 0 AND t.TRANSFERS > 0
          INTO :G, :PAIRSTORE, :PAIRDATE, :PAIRID
    DO
      EXECUTE PROCEDURE STOCK_MARK (:G, :PAIRSTORE, :PAIRDATE, :PAIRID);

    FOR SELECT t.GOODSID FROM TMP_COSTSETTLE t
         WHERE t.BYROW = 0 AND EXISTS (SELECT 1 FROM BAS_FULLBILL l
                        WHERE l.GOODSID = t.GOODSID AND l.STOREID = :ASTOREID AND l.BILLDATE >= :UPTO)
          INTO :G
    DO
      EXECUTE PROCEDURE STOCK_MARK (:G, :ASTOREID, :UPTO, 0);

    -- Their months in ledger order. The products are those of F_MULAMOUNT,
    -- written out: the same steps on the same types, without a call per row.
    FOR SELECT GOODSID, COSTPRICE, Q0, PK0, LS0 FROM TMP_COSTSETTLE
         WHERE BYROW = 0
          INTO :G, :P, :Q, :PK, :LS
    DO
    BEGIN
      PI = TRUNC(P);
      PF = P - PI;
      FOR SELECT IOFLAG, QUANTITY, PRICE, AMOUNT, PACKNUM, LSNUM, COSTMODE, SETPRICE,
                 EQTY, EPRICE, EAMOUNT, EPACKNUM, ELSNUM
            FROM BAS_FULLBILL
           WHERE GOODSID = :G AND STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :UPTO
           ORDER BY GOODSID, STOREID, BILLDATE, ID
            INTO :RIOFLAG, :RQTY, :RPRICE, :RAMOUNT, :RPACK, :RLS, :RMODE, :RSET,
                 :REQTY, :REPRICE, :REAMOUNT, :REPACK, :RELS
            AS CURSOR C
      DO
      BEGIN
        QTY = COALESCE(RQTY, 0);
        IF (RIOFLAG = -1 OR RMODE = 1) THEN
        BEGIN
          NP = P;
          XI = TRUNC(QTY);
          XF = QTY - XI;
          S = XI * PI;
          S = S + XI * PF + XF * PI + CAST(XF * PF AS NUMERIC(18,6));
          NA = ROUND(S, 4);
        END
        ELSE
        BEGIN
          NP = RPRICE;
          NA = COALESCE(RAMOUNT, F_MULAMOUNT(QTY, RPRICE), 0);
        END
        Q = Q + RIOFLAG * QTY;
        PK = PK + RIOFLAG * COALESCE(RPACK, 0);
        LS = LS + RIOFLAG * COALESCE(RLS, 0);
        XI = TRUNC(Q);
        XF = Q - XI;
        S = XI * PI;
        S = S + XI * PF + XF * PI + CAST(XF * PF AS NUMERIC(18,6));
        A = ROUND(S, 4);
        IF (RSET IS DISTINCT FROM P OR NP IS DISTINCT FROM RPRICE OR NA IS DISTINCT FROM RAMOUNT
            OR Q IS DISTINCT FROM REQTY OR P IS DISTINCT FROM REPRICE OR A IS DISTINCT FROM REAMOUNT
            OR PK IS DISTINCT FROM REPACK OR LS IS DISTINCT FROM RELS) THEN
          UPDATE BAS_FULLBILL
             SET SETPRICE = :P, PRICE = :NP, AMOUNT = :NA, EQTY = :Q, EPRICE = :P, EAMOUNT = :A,
                 EPACKNUM = :PK, ELSNUM = :LS
           WHERE CURRENT OF C;
      END
    END

    EXECUTE PROCEDURE STOCK_RECALC_PENDING;

    MERGE INTO BAS_WAREINF w
    USING (
      SELECT GOODSID, P FROM (
        SELECT m.GOODSID,
               (SELECT FIRST 1 e.EPRICE FROM BAS_FULLBILL e
                 WHERE e.GOODSID = m.GOODSID AND e.STOREID = :ASTOREID AND e.BILLDATE < :UPTO
                 ORDER BY e.GOODSID DESC, e.STOREID DESC, e.BILLDATE DESC, e.ID DESC) AS P
          FROM TMP_COSTSETTLE m) q
       WHERE P IS NOT NULL) s
    ON w.GOODSID = s.GOODSID
    WHEN MATCHED THEN
      UPDATE SET APRICE = s.P;
    DELETE FROM TMP_COSTSETTLE;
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
