-- Cost settlement: caclCb(first day, last day, warehouse), run by the cost
-- settlement window for one month and one warehouse after it stored the
-- year and month in the options 3002 and 3003.
--
-- Posting already keeps every goods at its moving weighted average. For
-- goods costed by the monthly weighted average (COSTTYPE 3 of BAS_WAREINF,
-- kind 106 of BAS_DATALIB) the settlement fixes the month's cost C of each
-- warehouse at
--   (opening amount + amounts received at their own price
--      + value changes of the cost adjustments + transfers in at the cost
--      of the warehouse they left)
--     / (opening quantity + quantity received + quantity transferred in),
-- when that quantity is above zero; returns come back at C and change
-- nothing. The cost goes into SETPRICE of the month's issues and receipts:
-- issues and returns move at it and the stock after each of them is valued
-- at it (quantity x C), so no row of the month shows a negative amount
-- beside a positive quantity and the month ends at its quantity x C. Goods
-- of the other methods get their month back at the moving average. Then
-- the balances of the month and of everything after it are recomputed,
-- and the goods' cost price APRICE becomes its running cost at the end of
-- the month.
--
-- Cost adjustments (value rows, bill type 31): a row sets the value of the
-- quantity on hand to quantity x the new price; its AMOUNT is the change
-- from the balance before it. Adjustments followed by an issue or receipt
-- of the month are part of the month's pool: one before any movement of
-- the month revalues the opening stock (its change is new value - opening
-- amount); one after a movement changes quantity x (new price - C), so
--   C = (opening + received + quantity on hand x new price)
--       / (opening quantity + received + quantity on hand).
-- Consecutive adjustments count once, at the last one's price. An
-- adjustment after the month's last movement revalues the closing stock
-- and leaves C alone. Either way the month's rows add up to its closing
-- balance.
--
-- Transfers: the warehouses that the month's transfers link are settled
-- together, whichever of them the run was asked for (the run returns their
-- names): C of a receiving warehouse depends on C of the one the goods
-- came from, so the costs of linked warehouses are one system of linear
-- equations, solved at once. Settling them in any order gives the same
-- ledgers.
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
-- Settled months stay settled: a month whose issues and receipts carry a
-- SETPRICE is settled again, for that goods and the warehouses its
-- transfers link, whenever its balances are recomputed (a bill approved or
-- taken back in it or before it, a settlement of an earlier month, an
-- opening row changed). So the month's cost always follows its bills, and
-- a later settled month follows the months before it. The periods are
-- calendar months.
--
-- The figures depend only on what the bills say, never on an earlier run:
-- running it again gives the same costs and the same ledger. The
-- settlement locks the stock row of every goods it settles (STOCK_MARK, or
-- all at once for the goods settled apart), so approvals of the same goods
-- and warehouse wait for it or fail with the database's conflict.

-- The rows of one settlement, per goods and warehouse: what the month
-- received at its own price (QIN, AIN) and by transfer (TQIN), how many
-- value rows and transfer rows it holds, the balance before the month, the
-- pool of its cost adjustments (VQ, VA), the equation it is solved in
-- (SOLVE, RHS), BYROW 1 when STOCK_RECALC recomputes it, and the month's
-- cost COSTPRICE (NULL: the moving average).
CREATE GLOBAL TEMPORARY TABLE TMP_COSTSETTLE (
  GOODSID    INTEGER NOT NULL,
  STOREID    INTEGER NOT NULL,
  QIN        NUMERIC(18,6),
  AIN        NUMERIC(18,4),
  TQIN       NUMERIC(18,6),
  VROWS      INTEGER,
  TRANSFERS  INTEGER,
  COSTTYPE   INTEGER,
  LASTID     INTEGER,
  Q0         NUMERIC(18,6),
  A0         NUMERIC(18,4),
  PK0        NUMERIC(18,6),
  LS0        NUMERIC(18,6),
  VQ         NUMERIC(18,6) DEFAULT 0,
  VA         NUMERIC(18,4) DEFAULT 0,
  SOLVE      SMALLINT DEFAULT 0,
  RHS        DOUBLE PRECISION,
  BYROW      SMALLINT,
  COSTPRICE  NUMERIC(18,6),
  CONSTRAINT PK_TMP_COSTSETTLE PRIMARY KEY (GOODSID, STOREID)
) ON COMMIT DELETE ROWS;

-- What each warehouse received from each other by transfer in the month.
CREATE GLOBAL TEMPORARY TABLE TMP_COSTLINK (
  GOODSID    INTEGER NOT NULL,
  STOREID    INTEGER NOT NULL,
  FROMSTORE  INTEGER NOT NULL,
  QTY        NUMERIC(18,6),
  AMT        NUMERIC(18,4),
  CONSTRAINT PK_TMP_COSTLINK PRIMARY KEY (GOODSID, STOREID, FROMSTORE)
) ON COMMIT DELETE ROWS;

-- The warehouses settled together, COLLECTED 1 once their rows are read.
CREATE GLOBAL TEMPORARY TABLE TMP_COSTSTORE (
  STOREID    INTEGER NOT NULL,
  COLLECTED  SMALLINT DEFAULT 0,
  CONSTRAINT PK_TMP_COSTSTORE PRIMARY KEY (STOREID)
) ON COMMIT DELETE ROWS;

-- The coefficients of the equations of linked warehouses (row: the
-- warehouse whose cost the equation gives, column: the warehouse whose cost
-- it depends on).
CREATE GLOBAL TEMPORARY TABLE TMP_COSTEQ (
  GOODSID    INTEGER NOT NULL,
  ROWSTORE   INTEGER NOT NULL,
  COLSTORE   INTEGER NOT NULL,
  COEF       DOUBLE PRECISION,
  CONSTRAINT PK_TMP_COSTEQ PRIMARY KEY (GOODSID, ROWSTORE, COLSTORE)
) ON COMMIT DELETE ROWS;

-- The months settled during one recomputation, so that each is settled
-- once however often its rows are marked.
CREATE GLOBAL TEMPORARY TABLE TMP_COSTDONE (
  GOODSID    INTEGER NOT NULL,
  STOREID    INTEGER NOT NULL,
  MONTHSTART TIMESTAMP NOT NULL,
  CONSTRAINT PK_TMP_COSTDONE PRIMARY KEY (GOODSID, STOREID, MONTHSTART)
) ON COMMIT DELETE ROWS;

COMMIT;

-- The ledger as the monthly average counts it: received at its own price
-- (OWNQ, OWNA; with no amount quantity x price, as STOCK_RECALC values
-- it), transferred in (TRANSQ), value rows and rows of transfers.
CREATE VIEW V_COSTROWS (GOODSID, STOREID, BILLDATE, OWNQ, OWNA, TRANSQ, VALUEROW, TRANSFER) AS
  SELECT GOODSID, STOREID, BILLDATE,
         IIF(IOFLAG = 1 AND COALESCE(COSTMODE, 0) = 0, QUANTITY, NULL),
         IIF(IOFLAG = 1 AND COALESCE(COSTMODE, 0) = 0, COALESCE(AMOUNT, F_MULAMOUNT(QUANTITY, PRICE), 0), NULL),
         IIF(IOFLAG = 1 AND COSTMODE = 2, QUANTITY, NULL),
         IIF(IOFLAG IN (1, -1), 0, 1),
         IIF(BILLTYPE = 26, 1, 0)
    FROM BAS_FULLBILL;

COMMIT;

SET TERM ^ ;

-- Reads the month of one warehouse (of one goods; of every goods when
-- AGOODSID is NULL) into TMP_COSTSETTLE, what its transfers brought in from
-- each warehouse into TMP_COSTLINK, and adds the warehouses at the other
-- end of its transfers to TMP_COSTSTORE.
CREATE PROCEDURE COST_COLLECT (AGOODSID INTEGER, ASTOREID INTEGER, ABEGIN TIMESTAMP, AUPTO TIMESTAMP)
AS
  DECLARE OTHER INTEGER;
BEGIN
  -- One goods by the ledger's order, every goods by the warehouse's dates.
  IF (AGOODSID IS NULL) THEN
    INSERT INTO TMP_COSTSETTLE (GOODSID, STOREID, QIN, AIN, TQIN, VROWS, TRANSFERS)
      SELECT GOODSID, :ASTOREID, COALESCE(SUM(OWNQ), 0), COALESCE(SUM(OWNA), 0), COALESCE(SUM(TRANSQ), 0),
             SUM(VALUEROW), SUM(TRANSFER)
        FROM V_COSTROWS WHERE STOREID = :ASTOREID AND BILLDATE >= :ABEGIN AND BILLDATE < :AUPTO
       GROUP BY GOODSID;
  ELSE
    INSERT INTO TMP_COSTSETTLE (GOODSID, STOREID, QIN, AIN, TQIN, VROWS, TRANSFERS)
      SELECT GOODSID, :ASTOREID, COALESCE(SUM(OWNQ), 0), COALESCE(SUM(OWNA), 0), COALESCE(SUM(TRANSQ), 0),
             SUM(VALUEROW), SUM(TRANSFER)
        FROM V_COSTROWS WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND BILLDATE >= :ABEGIN
                          AND BILLDATE < :AUPTO
       GROUP BY GOODSID;

  INSERT INTO TMP_COSTLINK (GOODSID, STOREID, FROMSTORE, QTY, AMT)
    SELECT r.GOODSID, r.STOREID, i.STOREID, SUM(r.QUANTITY), SUM(COALESCE(r.AMOUNT, 0))
      FROM TMP_COSTSETTLE t
      JOIN BAS_FULLBILL r ON r.GOODSID = t.GOODSID AND r.STOREID = t.STOREID AND r.BILLDATE >= :ABEGIN
                         AND r.BILLDATE < :AUPTO AND r.IOFLAG = 1 AND r.COSTMODE = 2
      JOIN BAS_FULLBILL i ON i.BILLID = r.BILLID AND i.BILLTYPE = r.BILLTYPE AND i.ITEMNO = r.ITEMNO
                         AND i.IOFLAG = -1 AND i.GOODSID = r.GOODSID
     WHERE t.STOREID = :ASTOREID AND t.TQIN > 0
     GROUP BY r.GOODSID, r.STOREID, i.STOREID;

  FOR SELECT DISTINCT p.STOREID
        FROM TMP_COSTSETTLE t
        JOIN BAS_FULLBILL r ON r.GOODSID = t.GOODSID AND r.STOREID = t.STOREID AND r.BILLDATE >= :ABEGIN
                           AND r.BILLDATE < :AUPTO AND r.BILLTYPE = 26
        JOIN BAS_FULLBILL p ON p.BILLID = r.BILLID AND p.BILLTYPE = 26 AND p.ITEMNO = r.ITEMNO
                           AND p.GOODSID = r.GOODSID AND p.IOFLAG = -r.IOFLAG
       WHERE t.STOREID = :ASTOREID AND t.TRANSFERS > 0
        INTO :OTHER
  DO
    IF (NOT EXISTS (SELECT 1 FROM TMP_COSTSTORE WHERE STOREID = :OTHER)) THEN
      INSERT INTO TMP_COSTSTORE (STOREID, COLLECTED) VALUES (:OTHER, 0);
END^

-- Reads every warehouse of TMP_COSTSTORE and the ones their transfers link
-- in turn, until the set is closed.
CREATE PROCEDURE COST_COLLECTLINKED (AGOODSID INTEGER, ABEGIN TIMESTAMP, AUPTO TIMESTAMP)
AS
  DECLARE S INTEGER;
BEGIN
  WHILE (1 = 1) DO
  BEGIN
    S = NULL;
    SELECT FIRST 1 STOREID FROM TMP_COSTSTORE WHERE COLLECTED = 0 ORDER BY STOREID INTO :S;
    IF (S IS NULL) THEN
      LEAVE;
    UPDATE TMP_COSTSTORE SET COLLECTED = 1 WHERE STOREID = :S;
    EXECUTE PROCEDURE COST_COLLECT (:AGOODSID, :S, :ABEGIN, :AUPTO);
  END
END^

-- The month's costs of the goods of one settlement (TMP_COSTSETTLE) from
-- ABEGIN to AUPTO (exclusive). Linked warehouses of a goods are solved
-- together by Gauss-Jordan elimination in double precision (the matrix is
-- diagonally dominant: a warehouse never receives more than its pool
-- counts), each cost then rounded to 6 places; a warehouse that receives
-- no transfer is computed exactly. A source whose cost stays open (the
-- moving average) counts its transfers at their ledger amounts.
CREATE PROCEDURE COST_PRICES (ABEGIN TIMESTAMP, AUPTO TIMESTAMP)
AS
  DECLARE G INTEGER;
  DECLARE S INTEGER;
  DECLARE K INTEGER;
  DECLARE R INTEGER;
  DECLARE CC INTEGER;
  DECLARE Q NUMERIC(18,6);
  DECLARE A0 NUMERIC(18,4);
  DECLARE QTY NUMERIC(18,6);
  DECLARE AMT NUMERIC(18,4);
  DECLARE NP NUMERIC(18,6);
  DECLARE RIOFLAG SMALLINT;
  DECLARE MOVED SMALLINT;
  DECLARE INRUN SMALLINT;
  DECLARE RUNAFTER SMALLINT;
  DECLARE RUNQ NUMERIC(18,6);
  DECLARE RUNP NUMERIC(18,6);
  DECLARE VQ NUMERIC(18,6);
  DECLARE VA NUMERIC(18,4);
  DECLARE SSOLVE SMALLINT;
  DECLARE P NUMERIC(18,6);
  DECLARE PIV DOUBLE PRECISION;
  DECLARE F DOUBLE PRECISION;
  DECLARE KC DOUBLE PRECISION;
  DECLARE BK DOUBLE PRECISION;
  DECLARE SOLVED SMALLINT;
BEGIN
  -- The balance before the month and the goods' costing method.
  MERGE INTO TMP_COSTSETTLE t
  USING (SELECT t2.GOODSID, t2.STOREID, w.COSTTYPE, e.ID, e.EQTY, e.EAMOUNT, e.EPACKNUM, e.ELSNUM
           FROM TMP_COSTSETTLE t2
           LEFT JOIN BAS_WAREINF w ON w.GOODSID = t2.GOODSID
           LEFT JOIN BAS_FULLBILL e ON e.ID =
             (SELECT FIRST 1 b.ID FROM BAS_FULLBILL b
               WHERE b.GOODSID = t2.GOODSID AND b.STOREID = t2.STOREID AND b.BILLDATE < :ABEGIN
               ORDER BY b.GOODSID DESC, b.STOREID DESC, b.BILLDATE DESC, b.ID DESC)) s
  ON t.GOODSID = s.GOODSID AND t.STOREID = s.STOREID
  WHEN MATCHED THEN
    UPDATE SET COSTTYPE = s.COSTTYPE, LASTID = s.ID, Q0 = COALESCE(s.EQTY, 0), A0 = COALESCE(s.EAMOUNT, 0),
               PK0 = COALESCE(s.EPACKNUM, 0), LS0 = COALESCE(s.ELSNUM, 0);

  -- The cost adjustments that the month's average takes in: each run of
  -- value rows followed by a movement of the month, at its last price. A
  -- run before any movement changes the opening amount to quantity x price
  -- (a constant); a run after one changes quantity x (price - C), which
  -- moves quantity x price into the pool and the quantity into the divisor.
  FOR SELECT GOODSID, STOREID, Q0, A0 FROM TMP_COSTSETTLE
       WHERE VROWS > 0 AND COSTTYPE = 3
        INTO :G, :S, :Q, :A0
  DO
  BEGIN
    VQ = 0;
    VA = 0;
    MOVED = 0;
    INRUN = 0;
    FOR SELECT IOFLAG, COALESCE(QUANTITY, 0), SETPRICE FROM BAS_FULLBILL
         WHERE GOODSID = :G AND STOREID = :S AND BILLDATE >= :ABEGIN AND BILLDATE < :AUPTO
         ORDER BY GOODSID, STOREID, BILLDATE, ID
          INTO :RIOFLAG, :QTY, :NP
    DO
    BEGIN
      IF (RIOFLAG = 0) THEN
      BEGIN
        IF (INRUN = 0) THEN
        BEGIN
          INRUN = 1;
          RUNAFTER = MOVED;
          RUNQ = Q;
        END
        RUNP = COALESCE(NP, RUNP);
      END
      ELSE IF (RIOFLAG IN (1, -1)) THEN
      BEGIN
        IF (INRUN = 1 AND RUNQ > 0 AND RUNP IS NOT NULL) THEN
        BEGIN
          VA = VA + F_MULAMOUNT(RUNQ, RUNP) - IIF(RUNAFTER = 1, 0, A0);
          IF (RUNAFTER = 1) THEN
            VQ = VQ + RUNQ;
        END
        INRUN = 0;
        MOVED = 1;
        Q = Q + RIOFLAG * QTY;
      END
    END
    UPDATE TMP_COSTSETTLE SET VQ = :VQ, VA = :VA WHERE GOODSID = :G AND STOREID = :S;
  END

  UPDATE TMP_COSTSETTLE
     SET SOLVE = IIF(COSTTYPE = 3 AND TQIN > 0 AND Q0 + QIN + TQIN + VQ > 0, 1, 0),
         COSTPRICE = IIF(COSTTYPE = 3 AND TQIN = 0 AND Q0 + QIN + VQ > 0,
                         F_DIVPRICE(A0 + AIN + VA, Q0 + QIN + VQ), NULL);

  -- Linked warehouses: D x C(w) - sum of what came from s x C(s) = own pool.
  DELETE FROM TMP_COSTEQ;
  INSERT INTO TMP_COSTEQ (GOODSID, ROWSTORE, COLSTORE, COEF)
    SELECT GOODSID, STOREID, STOREID, Q0 + QIN + TQIN + VQ FROM TMP_COSTSETTLE WHERE SOLVE = 1;
  UPDATE TMP_COSTSETTLE SET RHS = A0 + AIN + VA WHERE SOLVE = 1;
  FOR SELECT l.GOODSID, l.STOREID, l.FROMSTORE, l.QTY, l.AMT, s.SOLVE, s.COSTPRICE
        FROM TMP_COSTLINK l
        JOIN TMP_COSTSETTLE w ON w.GOODSID = l.GOODSID AND w.STOREID = l.STOREID AND w.SOLVE = 1
        LEFT JOIN TMP_COSTSETTLE s ON s.GOODSID = l.GOODSID AND s.STOREID = l.FROMSTORE
       ORDER BY l.GOODSID, l.STOREID, l.FROMSTORE
        INTO :G, :S, :K, :QTY, :AMT, :SSOLVE, :P
  DO
  BEGIN
    IF (SSOLVE = 1) THEN
    BEGIN
      UPDATE TMP_COSTEQ SET COEF = COEF - :QTY WHERE GOODSID = :G AND ROWSTORE = :S AND COLSTORE = :K;
      IF (ROW_COUNT = 0) THEN
        INSERT INTO TMP_COSTEQ (GOODSID, ROWSTORE, COLSTORE, COEF) VALUES (:G, :S, :K, -:QTY);
    END
    ELSE
      UPDATE TMP_COSTSETTLE SET RHS = RHS + COALESCE(CAST(:QTY AS DOUBLE PRECISION) * :P, :AMT)
       WHERE GOODSID = :G AND STOREID = :S;
  END

  FOR SELECT DISTINCT GOODSID FROM TMP_COSTSETTLE WHERE SOLVE = 1 INTO :G
  DO
  BEGIN
    SOLVED = 1;
    FOR SELECT STOREID FROM TMP_COSTSETTLE WHERE GOODSID = :G AND SOLVE = 1 ORDER BY STOREID INTO :K
    DO
    BEGIN
      PIV = NULL;
      SELECT COEF FROM TMP_COSTEQ WHERE GOODSID = :G AND ROWSTORE = :K AND COLSTORE = :K INTO :PIV;
      IF (PIV IS NULL OR ABS(PIV) < 1e-9) THEN
      BEGIN
        SOLVED = 0;
        LEAVE;
      END
      UPDATE TMP_COSTEQ SET COEF = COEF / :PIV WHERE GOODSID = :G AND ROWSTORE = :K;
      UPDATE TMP_COSTSETTLE SET RHS = RHS / :PIV WHERE GOODSID = :G AND STOREID = :K;
      SELECT RHS FROM TMP_COSTSETTLE WHERE GOODSID = :G AND STOREID = :K INTO :BK;
      FOR SELECT ROWSTORE, COEF FROM TMP_COSTEQ
           WHERE GOODSID = :G AND COLSTORE = :K AND ROWSTORE <> :K AND COEF <> 0
            INTO :R, :F
      DO
      BEGIN
        FOR SELECT COLSTORE, COEF FROM TMP_COSTEQ WHERE GOODSID = :G AND ROWSTORE = :K INTO :CC, :KC
        DO
        BEGIN
          UPDATE TMP_COSTEQ SET COEF = COEF - :F * :KC WHERE GOODSID = :G AND ROWSTORE = :R AND COLSTORE = :CC;
          IF (ROW_COUNT = 0) THEN
            INSERT INTO TMP_COSTEQ (GOODSID, ROWSTORE, COLSTORE, COEF) VALUES (:G, :R, :CC, -:F * :KC);
        END
        UPDATE TMP_COSTSETTLE SET RHS = RHS - :F * :BK WHERE GOODSID = :G AND STOREID = :R;
      END
    END
    IF (SOLVED = 1) THEN
      UPDATE TMP_COSTSETTLE SET COSTPRICE = CAST(RHS AS NUMERIC(18,6)) WHERE GOODSID = :G AND SOLVE = 1;
  END
END^

-- Settles the month from ABEGIN to AUPTO (exclusive) of the goods and
-- warehouses read into TMP_COSTSETTLE: their costs, SETPRICE of the
-- month's issues and receipts, the month written at once (AONEPASS 1, for
-- the goods that allow it) or marked for STOCK_RECALC, and the month noted
-- as settled in this recomputation.
CREATE PROCEDURE COST_SETTLE (ABEGIN TIMESTAMP, AUPTO TIMESTAMP, AONEPASS SMALLINT)
AS
  DECLARE G INTEGER;
  DECLARE S INTEGER;
  DECLARE P NUMERIC(18,6);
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
  DECLARE X NUMERIC(18,6);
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
  EXECUTE PROCEDURE COST_PRICES (:ABEGIN, :AUPTO);
  UPDATE TMP_COSTSETTLE
     SET BYROW = IIF(:AONEPASS = 1 AND COSTPRICE IS NOT NULL AND VROWS = 0 AND TQIN = 0, 0, 1);

  -- Through STOCK_RECALC: goods of the moving average and months with
  -- value rows or transfers in.
  FOR SELECT GOODSID, STOREID, COSTPRICE FROM TMP_COSTSETTLE
       WHERE BYROW = 1
        INTO :G, :S, :P
  DO
  BEGIN
    EXECUTE PROCEDURE STOCK_MARK (:G, :S, :ABEGIN, 0);
    UPDATE BAS_FULLBILL SET SETPRICE = :P
     WHERE GOODSID = :G AND STOREID = :S AND IOFLAG IN (1, -1)
       AND BILLDATE >= :ABEGIN AND BILLDATE < :AUPTO AND SETPRICE IS DISTINCT FROM :P;
  END
  -- The rest apart: their stock rows locked first.
  MERGE INTO BAS_ONDEPOT o
  USING (SELECT GOODSID, STOREID FROM TMP_COSTSETTLE WHERE BYROW = 0) t
  ON o.GOODSID = t.GOODSID AND o.STOREID = t.STOREID
  WHEN MATCHED THEN
    UPDATE SET QUANTITY = o.QUANTITY
  WHEN NOT MATCHED THEN
    INSERT (GOODSID, STOREID, QUANTITY, PACKNUM, LSNUM) VALUES (t.GOODSID, t.STOREID, 0, 0, 0);

  FOR SELECT r.GOODSID, r.STOREID, r.BILLDATE, r.ID
        FROM TMP_COSTSETTLE t
        JOIN BAS_FULLBILL i ON i.GOODSID = t.GOODSID AND i.STOREID = t.STOREID
                           AND i.BILLDATE >= :ABEGIN AND i.BILLDATE < :AUPTO
                           AND i.BILLTYPE = 26 AND i.IOFLAG = -1 AND i.PRICE IS DISTINCT FROM t.COSTPRICE
        JOIN BAS_FULLBILL r ON r.BILLID = i.BILLID AND r.BILLTYPE = 26 AND r.ITEMNO = i.ITEMNO
                           AND r.IOFLAG = 1 AND r.GOODSID = i.GOODSID
       WHERE t.BYROW = 0 AND t.TRANSFERS > 0
        INTO :G, :PAIRSTORE, :PAIRDATE, :PAIRID
  DO
    EXECUTE PROCEDURE STOCK_MARK (:G, :PAIRSTORE, :PAIRDATE, :PAIRID);

  FOR SELECT t.GOODSID, t.STOREID FROM TMP_COSTSETTLE t
       WHERE t.BYROW = 0 AND EXISTS (SELECT 1 FROM BAS_FULLBILL l
                      WHERE l.GOODSID = t.GOODSID AND l.STOREID = t.STOREID AND l.BILLDATE >= :AUPTO)
        INTO :G, :S
  DO
    EXECUTE PROCEDURE STOCK_MARK (:G, :S, :AUPTO, 0);

  -- Their months in ledger order. The products are those of F_MULAMOUNT,
  -- written out: the same steps on the same types, without a call per row.
  FOR SELECT GOODSID, STOREID, COSTPRICE, Q0, PK0, LS0 FROM TMP_COSTSETTLE
       WHERE BYROW = 0
        INTO :G, :S, :P, :Q, :PK, :LS
  DO
  BEGIN
    PI = TRUNC(P);
    PF = P - PI;
    FOR SELECT IOFLAG, QUANTITY, PRICE, AMOUNT, PACKNUM, LSNUM, COSTMODE, SETPRICE,
               EQTY, EPRICE, EAMOUNT, EPACKNUM, ELSNUM
          FROM BAS_FULLBILL
         WHERE GOODSID = :G AND STOREID = :S AND BILLDATE >= :ABEGIN AND BILLDATE < :AUPTO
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
        X = XI * PI;
        X = X + XI * PF + XF * PI + CAST(XF * PF AS NUMERIC(18,6));
        NA = ROUND(X, 4);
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
      X = XI * PI;
      X = X + XI * PF + XF * PI + CAST(XF * PF AS NUMERIC(18,6));
      A = ROUND(X, 4);
      IF (RSET IS DISTINCT FROM P OR NP IS DISTINCT FROM RPRICE OR NA IS DISTINCT FROM RAMOUNT
          OR Q IS DISTINCT FROM REQTY OR P IS DISTINCT FROM REPRICE OR A IS DISTINCT FROM REAMOUNT
          OR PK IS DISTINCT FROM REPACK OR LS IS DISTINCT FROM RELS) THEN
        UPDATE BAS_FULLBILL
           SET SETPRICE = :P, PRICE = :NP, AMOUNT = :NA, EQTY = :Q, EPRICE = :P, EAMOUNT = :A,
               EPACKNUM = :PK, ELSNUM = :LS
         WHERE CURRENT OF C;
    END
  END

  INSERT INTO TMP_COSTDONE (GOODSID, STOREID, MONTHSTART)
    SELECT t.GOODSID, t.STOREID, :ABEGIN FROM TMP_COSTSETTLE t
     WHERE NOT EXISTS (SELECT 1 FROM TMP_COSTDONE d
                        WHERE d.GOODSID = t.GOODSID AND d.STOREID = t.STOREID AND d.MONTHSTART = :ABEGIN);
END^

-- Before the balances of a goods and warehouse are recomputed from ADATE
-- (see STOCK_RECALC_PENDING): a month of the monthly average whose issues
-- and receipts carry a settled cost is settled again, once per
-- recomputation, with the warehouses its transfers link, and the walk
-- stops at the next such month so that it is settled on the figures
-- before it.
ALTER PROCEDURE COST_RECALCSTEP (AGOODSID INTEGER, ASTOREID INTEGER, ADATE TIMESTAMP)
RETURNS (SETTLED SMALLINT, UPTO TIMESTAMP)
AS
  DECLARE CT INTEGER;
  DECLARE M TIMESTAMP;
  DECLARE SD TIMESTAMP;
  DECLARE SM TIMESTAMP;
BEGIN
  SETTLED = 0;
  UPTO = NULL;
  SELECT COSTTYPE FROM BAS_WAREINF WHERE GOODSID = :AGOODSID INTO :CT;
  IF (CT IS DISTINCT FROM 3) THEN
    EXIT;
  M = CAST(DATEADD(1 - EXTRACT(DAY FROM ADATE) DAY TO CAST(ADATE AS DATE)) AS TIMESTAMP);
  SELECT FIRST 1 BILLDATE FROM BAS_FULLBILL
   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND BILLDATE >= :M
     AND IOFLAG IN (1, -1) AND SETPRICE IS NOT NULL
   ORDER BY GOODSID, STOREID, BILLDATE, ID
    INTO :SD;
  IF (SD IS NULL) THEN
    EXIT;
  SM = CAST(DATEADD(1 - EXTRACT(DAY FROM SD) DAY TO CAST(SD AS DATE)) AS TIMESTAMP);
  IF (SM > M) THEN
  BEGIN
    UPTO = SM;
    EXIT;
  END
  UPTO = DATEADD(1 MONTH TO M);
  IF (EXISTS (SELECT 1 FROM TMP_COSTDONE
               WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND MONTHSTART = :M)) THEN
    EXIT;
  DELETE FROM TMP_COSTSETTLE;
  DELETE FROM TMP_COSTLINK;
  DELETE FROM TMP_COSTSTORE;
  INSERT INTO TMP_COSTSTORE (STOREID, COLLECTED) VALUES (:ASTOREID, 0);
  EXECUTE PROCEDURE COST_COLLECTLINKED (:AGOODSID, :M, :UPTO);
  EXECUTE PROCEDURE COST_SETTLE (:M, :UPTO, 0);
  SETTLED = 1;
END^

-- The end of a recomputation: the months settled in it are forgotten,
-- unless a cost settlement run still needs them (it forgets them itself).
ALTER PROCEDURE COST_RECALCEND
AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_COSTRUN') IS NULL) THEN
    DELETE FROM TMP_COSTDONE;
END^

-- The settlement run: the month of the warehouse and of every warehouse
-- its transfers link, in turn; STORES names them, the asked one first.
CREATE PROCEDURE CACLCB (ABEGIN DATE, AEND DATE, ASTOREID INTEGER)
RETURNS (STORES VARCHAR(2000))
AS
  DECLARE UPTO TIMESTAMP;
  DECLARE OWNER SMALLINT = 0;
  DECLARE NAME VARCHAR(64);
  DECLARE SEP VARCHAR(1) = '';
BEGIN
  UPTO = IIF(AEND < DATE '9999-12-31', DATEADD(1 DAY TO CAST(AEND AS TIMESTAMP)), TIMESTAMP '9999-12-31 23:59:59');
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NULL) THEN
  BEGIN
    OWNER = 1;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', '1');
  END
  RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_COSTRUN', '1');
  BEGIN
    DELETE FROM TMP_COSTSETTLE;
    DELETE FROM TMP_COSTLINK;
    DELETE FROM TMP_COSTSTORE;
    DELETE FROM TMP_COSTDONE;
    INSERT INTO TMP_COSTSTORE (STOREID, COLLECTED) VALUES (:ASTOREID, 0);
    EXECUTE PROCEDURE COST_COLLECTLINKED (NULL, :ABEGIN, :UPTO);
    EXECUTE PROCEDURE COST_SETTLE (:ABEGIN, :UPTO, 1);

    STORES = '';
    FOR SELECT COALESCE(d.NAME, t.STOREID) FROM TMP_COSTSTORE t
          LEFT JOIN BAS_DEPOT d ON d.STOREID = t.STOREID
         ORDER BY IIF(t.STOREID = :ASTOREID, 0, 1), d.CODE, t.STOREID
          INTO :NAME
    DO
      IF (CHAR_LENGTH(STORES) + CHAR_LENGTH(NAME) < 1990) THEN
      BEGIN
        STORES = STORES || SEP || NAME;
        SEP = '、';
      END

    EXECUTE PROCEDURE STOCK_RECALC_PENDING;

    -- The cost price of each goods: its running cost at the month's end in
    -- the warehouse asked for, else in the first linked one that holds it.
    MERGE INTO BAS_WAREINF w
    USING (
      SELECT GOODSID, P FROM (
        SELECT d.GOODSID,
               (SELECT FIRST 1 e.EPRICE FROM BAS_FULLBILL e
                 WHERE e.GOODSID = d.GOODSID AND e.STOREID = d.STOREID AND e.BILLDATE < :UPTO
                 ORDER BY e.GOODSID DESC, e.STOREID DESC, e.BILLDATE DESC, e.ID DESC) AS P
          FROM TMP_COSTDONE d
         WHERE d.MONTHSTART = :ABEGIN
           AND d.STOREID = (SELECT FIRST 1 x.STOREID FROM TMP_COSTDONE x
                             WHERE x.GOODSID = d.GOODSID AND x.MONTHSTART = :ABEGIN
                             ORDER BY IIF(x.STOREID = :ASTOREID, 0, 1), x.STOREID)) q
       WHERE P IS NOT NULL) s
    ON w.GOODSID = s.GOODSID
    WHEN MATCHED THEN
      UPDATE SET APRICE = s.P;
    DELETE FROM TMP_COSTSETTLE;
    DELETE FROM TMP_COSTDONE;
    WHEN ANY DO
    BEGIN
      RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_COSTRUN', NULL);
      IF (OWNER = 1) THEN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
      EXCEPTION;
    END
  END
  RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_COSTRUN', NULL);
  IF (OWNER = 1) THEN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
END^

SET TERM ; ^

COMMIT;
