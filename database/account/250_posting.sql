-- Posting: what the database does when a bill is approved (BILLSTATE 0 -> 1)
-- and unapproved (1 -> 0). The master triggers of 295_bill_triggers.sql call
-- BILL_STATECHANGE; everything here runs inside the statement that changed
-- the state, so a refusal or an error undoes the whole change.
--
-- Approve:   every bill the lines name must be approved (and is locked
--            until the approval commits); stock moves into the ledger
--            BAS_FULLBILL and BAS_ONDEPOT, REFERQTY of the source lines
--            grows by the lines' quantities, REFERAMT of the settled bills
--            grows by the money lines' amounts (transfers between traders
--            move CTRADERID instead), advances go to the trader's SURAMT.
--            Refused, naming the bill or line, when the bill has no date,
--            when a line that moves stock has no warehouse or a quantity
--            below zero, when a line takes its source line beyond what is
--            still open there, when an issue would take stock below zero
--            while the option ZeroOnhand forbids it, when money lines would
--            settle a bill beyond its amount or below zero, and when more
--            advance is spent than the trader has.
-- Unapprove: exactly the reverse: the bill's ledger rows are deleted and
--            every sum above shrinks by what the approval added. Refused
--            while an approved bill still names this one, while a spent
--            advance would go negative, and for a transfer of open bills
--            once the new trader has settled one of them.
--
-- Running balances: the ledger order is (BILLDATE, ID). A posting marks
-- each goods and warehouse it touches with the earliest point it changed
-- (TMP_STOCKRECALC) and locks its stock row; at the end the balances of
-- every marked goods and warehouse are recomputed from that point on, once,
-- whatever the number of lines. Costing is the moving weighted average:
-- receipts at their price (returns at the running cost), issues at the
-- running cost; a month the cost settlement fixed for the monthly average
-- is settled again before it is recomputed (260_costing.sql).
--
-- Concurrency: the BAS_ONDEPOT row of a goods and warehouse is the lock of
-- its running balances. Every posting that marks a goods and warehouse
-- (value rows of cost adjustments too, and the cost settlement) writes that
-- row first, so two postings of the same goods and warehouse never run side
-- by side: the second waits or fails with the database's lock conflict, and
-- none commits a balance computed without the other's rows.
--
-- While the database posts, the context variable TARVO_POSTING of the
-- transaction is set: the guards of the bill tables let the database write
-- the columns it keeps, and the ledger trigger leaves its own rows alone.

SET TERM ^ ;

-- q x p rounded to 4 places. The scaled product of two NUMERIC(18,6) has 12
-- places and overflows above 9.2 million, so the factors are split into
-- whole and fractional parts; every partial product stays in range.
CREATE FUNCTION F_MULAMOUNT (Q NUMERIC(18,6), P NUMERIC(18,6))
RETURNS NUMERIC(18,4)
AS
  DECLARE QI BIGINT;
  DECLARE PI BIGINT;
  DECLARE QF NUMERIC(18,6);
  DECLARE PF NUMERIC(18,6);
  DECLARE S NUMERIC(18,6);
BEGIN
  IF (Q IS NULL OR P IS NULL) THEN
    RETURN NULL;
  QI = TRUNC(Q);
  PI = TRUNC(P);
  QF = Q - QI;
  PF = P - PI;
  S = QI * PI;
  S = S + QI * PF + QF * PI + CAST(QF * PF AS NUMERIC(18,6));
  RETURN ROUND(S, 4);
END^

-- a / q, the unit price of an amount, to 6 places; NULL for q = 0. The
-- scaled quotient overflows above 9.2e8; such prices go through a double.
CREATE FUNCTION F_DIVPRICE (A NUMERIC(18,4), Q NUMERIC(18,6))
RETURNS NUMERIC(18,6)
AS
  DECLARE R NUMERIC(18,6);
BEGIN
  IF (A IS NULL OR Q IS NULL OR Q = 0) THEN
    RETURN NULL;
  BEGIN
    R = A / Q;
    WHEN ANY DO
      R = CAST(CAST(A AS DOUBLE PRECISION) / Q AS NUMERIC(18,6));
  END
  RETURN R;
END^

-- Takes the lock of the running balances of a goods in a warehouse: its
-- stock row, made (empty) when missing. Another workstation making the
-- same row at once is a conflict like any other, said as one (not as a
-- duplicate stock row).
CREATE PROCEDURE STOCK_LOCK (AGOODSID INTEGER, ASTOREID INTEGER)
AS
BEGIN
  UPDATE BAS_ONDEPOT SET QUANTITY = QUANTITY
   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO BAS_ONDEPOT (GOODSID, STOREID, QUANTITY, PACKNUM, LSNUM)
      VALUES (:AGOODSID, :ASTOREID, 0, 0, 0);
    WHEN GDSCODE UNIQUE_KEY_VIOLATION DO
      EXCEPTION E_STOCK_BUSY;
  END
END^

-- Notes the point of the ledger from which the balances of a goods in a
-- warehouse must be recomputed (the earliest one wins); the first mark of
-- a goods and warehouse takes its lock.
CREATE PROCEDURE STOCK_MARK (AGOODSID INTEGER, ASTOREID INTEGER, ADATE TIMESTAMP, AID INTEGER)
AS
BEGIN
  UPDATE TMP_STOCKRECALC SET FROMDATE = :ADATE, FROMID = :AID
   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID
     AND (FROMDATE > :ADATE OR (FROMDATE = :ADATE AND FROMID > :AID));
  IF (ROW_COUNT = 0) THEN
    IF (NOT EXISTS (SELECT 1 FROM TMP_STOCKRECALC
                     WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID)) THEN
    BEGIN
      EXECUTE PROCEDURE STOCK_LOCK (:AGOODSID, :ASTOREID);
      INSERT INTO TMP_STOCKRECALC (GOODSID, STOREID, FROMDATE, FROMID)
        VALUES (:AGOODSID, :ASTOREID, :ADATE, :AID);
    END
END^

-- Adds a movement to the stock on hand, making the row when missing.
CREATE PROCEDURE STOCK_ADDONHAND (AGOODSID INTEGER, ASTOREID INTEGER,
  AQTY NUMERIC(18,6), APACK NUMERIC(18,6), ALS NUMERIC(18,6))
AS
BEGIN
  UPDATE BAS_ONDEPOT
     SET QUANTITY = COALESCE(QUANTITY, 0) + :AQTY,
         PACKNUM = COALESCE(PACKNUM, 0) + :APACK,
         LSNUM = COALESCE(LSNUM, 0) + :ALS
   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO BAS_ONDEPOT (GOODSID, STOREID, QUANTITY, PACKNUM, LSNUM)
      VALUES (:AGOODSID, :ASTOREID, :AQTY, :APACK, :ALS);
END^

-- Drops the stock row of a goods and warehouse that has no ledger rows
-- left and nothing on hand, as if it had never moved.
CREATE PROCEDURE STOCK_DROPEMPTY (AGOODSID INTEGER, ASTOREID INTEGER)
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM BAS_FULLBILL
                   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID)) THEN
    DELETE FROM BAS_ONDEPOT
     WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID
       AND COALESCE(QUANTITY, 0) = 0 AND COALESCE(PACKNUM, 0) = 0 AND COALESCE(LSNUM, 0) = 0;
END^

-- The cost of a movement out of or back into a warehouse that has no cost
-- yet: a return (AITEMNO of a line naming a source line) comes back at the
-- cost its source went out at; otherwise, or when the source has no cost,
-- the goods' reference purchase price PPRICE, else 0.
CREATE FUNCTION F_NOCOST (AGOODSID INTEGER, ABILLTYPE INTEGER, ABILLID INTEGER, AITEMNO INTEGER)
RETURNS NUMERIC(18,6)
AS
  DECLARE P NUMERIC(18,6);
BEGIN
  IF (ABILLID IS NOT NULL) THEN
    SELECT FIRST 1 f.PRICE
      FROM V_BILLREFER r
      JOIN BAS_FULLBILL f ON f.BILLID = r.REFERBILLID AND f.BILLTYPE = r.REFERBILLTYPE
                         AND f.ITEMNO = r.REFERITEMNO
     WHERE r.BILLID = :ABILLID AND r.BILLTYPE = :ABILLTYPE AND r.ITEMNO = :AITEMNO
       AND f.IOFLAG = -1 AND f.GOODSID = :AGOODSID
      INTO :P;
  IF (P IS NULL) THEN
    SELECT PPRICE FROM BAS_WAREINF WHERE GOODSID = :AGOODSID INTO :P;
  RETURN COALESCE(P, 0);
END^

-- Recomputes the running balances of one goods in one warehouse from the
-- ledger point (ADATE, AID) on. The balance before the point is the last
-- row before it. Per row:
--   receipt (IOFLAG 1): kept at its price and amount (COSTMODE 0 or NULL:
--     the bill's, opening rows as written), at the running cost (1:
--     returns), or at the cost of its transfer issue (2);
--   issue (-1): at the running cost; an issue that empties the stock takes
--     the whole remaining amount, so nothing is left over from rounding;
--   value row (0): revalues the stock at SETPRICE; QUANTITY is the quantity
--     revalued and PRICE the change of the unit cost, AMOUNT the change of
--     the stock amount.
-- The running price is amount / quantity after a receipt into stock above
-- zero. A receipt into empty or negative stock values what it brings back
-- at its own price (issue 5 from nothing, receive 10 at 4: 5 left at 4).
-- While stock is zero or below the running price stays at the last cost:
-- no division by zero, no negative price from negative stock. With no cost
-- at all yet, issues and returns take F_NOCOST.
-- A row with SETPRICE (issues and receipts of a month the cost settlement
-- fixed) moves at that cost where it moves at cost, and the stock after it
-- is valued at it: quantity x SETPRICE.
-- Only rows whose figures change are written. A transfer issue whose cost
-- changes marks its receipt in the other warehouse. With AUPTO the walk
-- stops before that date (NULL: at the last row).
CREATE PROCEDURE STOCK_RECALC (AGOODSID INTEGER, ASTOREID INTEGER, ADATE TIMESTAMP, AID INTEGER,
  AUPTO TIMESTAMP)
AS
  DECLARE Q NUMERIC(18,6) = 0;
  DECLARE A NUMERIC(18,4) = 0;
  DECLARE P NUMERIC(18,6);
  DECLARE PK NUMERIC(18,6) = 0;
  DECLARE LS NUMERIC(18,6) = 0;
  DECLARE RID INTEGER;
  DECLARE RDATE TIMESTAMP;
  DECLARE RBILLID INTEGER;
  DECLARE RBILLTYPE SMALLINT;
  DECLARE RITEMNO INTEGER;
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
  DECLARE QTY NUMERIC(18,6);
  DECLARE NQ NUMERIC(18,6);
  DECLARE NP NUMERIC(18,6);
  DECLARE NA NUMERIC(18,4);
  DECLARE PAIRSTORE INTEGER;
  DECLARE PAIRDATE TIMESTAMP;
  DECLARE PAIRID INTEGER;
BEGIN
  SELECT FIRST 1 EQTY, EAMOUNT, EPRICE, EPACKNUM, ELSNUM FROM BAS_FULLBILL
   WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND BILLDATE = :ADATE AND ID < :AID
   ORDER BY GOODSID DESC, STOREID DESC, BILLDATE DESC, ID DESC
    INTO :Q, :A, :P, :PK, :LS;
  IF (ROW_COUNT = 0) THEN
    SELECT FIRST 1 EQTY, EAMOUNT, EPRICE, EPACKNUM, ELSNUM FROM BAS_FULLBILL
     WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND BILLDATE < :ADATE
     ORDER BY GOODSID DESC, STOREID DESC, BILLDATE DESC, ID DESC
      INTO :Q, :A, :P, :PK, :LS;
  Q = COALESCE(Q, 0);
  A = COALESCE(A, 0);
  PK = COALESCE(PK, 0);
  LS = COALESCE(LS, 0);

  FOR SELECT ID, BILLDATE, BILLID, BILLTYPE, ITEMNO, IOFLAG, QUANTITY, PRICE, AMOUNT,
             PACKNUM, LSNUM, COSTMODE, SETPRICE, EQTY, EPRICE, EAMOUNT, EPACKNUM, ELSNUM
        FROM BAS_FULLBILL
       WHERE GOODSID = :AGOODSID AND STOREID = :ASTOREID AND BILLDATE >= :ADATE
         AND BILLDATE < COALESCE(:AUPTO, TIMESTAMP '9999-12-31 23:59:59.9999')
       ORDER BY GOODSID, STOREID, BILLDATE, ID
        INTO :RID, :RDATE, :RBILLID, :RBILLTYPE, :RITEMNO, :RIOFLAG, :RQTY, :RPRICE, :RAMOUNT,
             :RPACK, :RLS, :RMODE, :RSET, :REQTY, :REPRICE, :REAMOUNT, :REPACK, :RELS
        AS CURSOR C
  DO
  BEGIN
    IF (RDATE > ADATE OR RID >= AID) THEN
    BEGIN
      QTY = COALESCE(RQTY, 0);
      NQ = RQTY;
      NP = RPRICE;
      NA = RAMOUNT;
      IF (RIOFLAG = -1) THEN
      BEGIN
        NP = COALESCE(RSET, P);
        IF (NP IS NULL) THEN
          NP = F_NOCOST(:AGOODSID, NULL, NULL, NULL);
        IF (RSET IS NULL AND Q > 0 AND QTY = Q) THEN
          NA = A;
        ELSE
          NA = F_MULAMOUNT(QTY, NP);
        Q = Q - QTY;
        A = A - NA;
        P = COALESCE(P, NP);
      END
      ELSE IF (RIOFLAG = 0) THEN
      BEGIN
        NQ = IIF(Q > 0, Q, 0);
        NA = COALESCE(F_MULAMOUNT(NQ, RSET), 0) - IIF(Q > 0, A, 0);
        NP = COALESCE(RSET, 0) - COALESCE(P, 0);
        A = A + NA;
        P = COALESCE(RSET, P);
      END
      ELSE
      BEGIN
        IF (RMODE = 1) THEN
        BEGIN
          NP = COALESCE(RSET, P);
          IF (NP IS NULL) THEN
            NP = F_NOCOST(:AGOODSID, :RBILLTYPE, :RBILLID, :RITEMNO);
          NA = F_MULAMOUNT(QTY, NP);
        END
        ELSE IF (RMODE = 2) THEN
        BEGIN
          NP = NULL;
          SELECT FIRST 1 PRICE FROM BAS_FULLBILL
           WHERE BILLID = :RBILLID AND BILLTYPE = :RBILLTYPE AND ITEMNO = :RITEMNO
             AND IOFLAG = -1 AND GOODSID = :AGOODSID
            INTO :NP;
          NP = COALESCE(NP, P, 0);
          NA = F_MULAMOUNT(QTY, NP);
        END
        ELSE
          NA = COALESCE(RAMOUNT, F_MULAMOUNT(QTY, RPRICE), 0);
        IF (QTY <> 0) THEN
        BEGIN
          IF (Q > 0) THEN
          BEGIN
            Q = Q + QTY;
            A = A + NA;
            P = F_DIVPRICE(A, Q);
          END
          ELSE
          BEGIN
            P = COALESCE(NP, F_DIVPRICE(NA, QTY), P);
            IF (Q = 0) THEN
              A = NA;
            ELSE
              A = F_MULAMOUNT(Q + QTY, P);
            Q = Q + QTY;
          END
        END
      END
      IF (RSET IS NOT NULL AND RIOFLAG <> 0) THEN
      BEGIN
        P = RSET;
        A = F_MULAMOUNT(Q, RSET);
      END
      PK = PK + COALESCE(RIOFLAG, 0) * COALESCE(RPACK, 0);
      LS = LS + COALESCE(RIOFLAG, 0) * COALESCE(RLS, 0);

      IF (NQ IS DISTINCT FROM RQTY OR NP IS DISTINCT FROM RPRICE OR NA IS DISTINCT FROM RAMOUNT
          OR Q IS DISTINCT FROM REQTY OR P IS DISTINCT FROM REPRICE OR A IS DISTINCT FROM REAMOUNT
          OR PK IS DISTINCT FROM REPACK OR LS IS DISTINCT FROM RELS) THEN
      BEGIN
        UPDATE BAS_FULLBILL
           SET QUANTITY = :NQ, PRICE = :NP, AMOUNT = :NA,
               EQTY = :Q, EPRICE = :P, EAMOUNT = :A, EPACKNUM = :PK, ELSNUM = :LS
         WHERE CURRENT OF C;
        IF (RBILLTYPE = 26 AND RIOFLAG = -1 AND NP IS DISTINCT FROM RPRICE) THEN
          FOR SELECT STOREID, BILLDATE, ID FROM BAS_FULLBILL
               WHERE BILLID = :RBILLID AND BILLTYPE = 26 AND ITEMNO = :RITEMNO
                 AND IOFLAG = 1 AND GOODSID = :AGOODSID
                INTO :PAIRSTORE, :PAIRDATE, :PAIRID
          DO
            EXECUTE PROCEDURE STOCK_MARK (:AGOODSID, :PAIRSTORE, :PAIRDATE, :PAIRID);
      END
    END
  END
END^

-- The cost settlement's part of the recomputation (260_costing.sql gives
-- the bodies; declared here for the posting). Before the balances of a
-- goods and warehouse are recomputed from ADATE: SETTLED 1 when the month
-- of ADATE, settled by the monthly average, had to be settled again first
-- (its warehouses are marked from the month's start instead); otherwise
-- UPTO, when not NULL, is where the recomputation stops because a settled
-- month begins or ends there. COST_RECALCEND ends the recomputation.
CREATE PROCEDURE COST_RECALCSTEP (AGOODSID INTEGER, ASTOREID INTEGER, ADATE TIMESTAMP)
RETURNS (SETTLED SMALLINT, UPTO TIMESTAMP)
AS
BEGIN
  SETTLED = 0;
  UPTO = NULL;
END^

CREATE PROCEDURE COST_RECALCEND
AS
BEGIN
END^

-- Recomputes every marked goods and warehouse, earliest point first, until
-- nothing is marked (a transfer may mark the receiving warehouse anew). A
-- month that the cost settlement fixed is settled again before its rows
-- are recomputed, and the rows after it wait for it: the walk stops at its
-- bounds and goes on from there.
CREATE PROCEDURE STOCK_RECALC_PENDING
AS
  DECLARE G INTEGER;
  DECLARE S INTEGER;
  DECLARE D TIMESTAMP;
  DECLARE I INTEGER;
  DECLARE SETTLED SMALLINT;
  DECLARE UPTO TIMESTAMP;
  DECLARE ROUNDS INTEGER = 0;
BEGIN
  WHILE (ROUNDS < 1000000) DO
  BEGIN
    G = NULL;
    SELECT FIRST 1 GOODSID, STOREID, FROMDATE, FROMID FROM TMP_STOCKRECALC
     ORDER BY FROMDATE, FROMID
      INTO :G, :S, :D, :I;
    IF (G IS NULL) THEN
      LEAVE;
    DELETE FROM TMP_STOCKRECALC WHERE GOODSID = :G AND STOREID = :S;
    ROUNDS = ROUNDS + 1;
    EXECUTE PROCEDURE COST_RECALCSTEP (:G, :S, :D) RETURNING_VALUES :SETTLED, :UPTO;
    IF (SETTLED = 1) THEN
      CONTINUE;
    EXECUTE PROCEDURE STOCK_RECALC (:G, :S, :D, :I, :UPTO);
    IF (UPTO IS NOT NULL) THEN
      IF (EXISTS (SELECT 1 FROM BAS_FULLBILL
                   WHERE GOODSID = :G AND STOREID = :S AND BILLDATE >= :UPTO)) THEN
        EXECUTE PROCEDURE STOCK_MARK (:G, :S, :UPTO, 0);
  END
  EXECUTE PROCEDURE COST_RECALCEND;
END^

-- Writes one movement of a bill line into the ledger and the stock on hand
-- and marks the point for the running balances.
CREATE PROCEDURE STOCK_INSERT (ABILLTYPE INTEGER, ABILLID INTEGER, AITEMNO INTEGER,
  ABILLKIND INTEGER, ABILLCODE VARCHAR(32), ADATE TIMESTAMP, AGOODSID INTEGER,
  ASTOREID INTEGER, AIOFLAG SMALLINT, AQTY NUMERIC(18,6), APRICE NUMERIC(18,6),
  AAMOUNT NUMERIC(18,4), APACK NUMERIC(18,6), ALS NUMERIC(18,6), APERNUM NUMERIC(18,6),
  ACOSTMODE SMALLINT, ASETPRICE NUMERIC(18,6))
AS
  DECLARE NEWID INTEGER;
BEGIN
  NEWID = GEN_ID(GEN_BAS_FULLBILL, 1);
  INSERT INTO BAS_FULLBILL (ID, BILLID, ITEMNO, BILLTYPE, BILLKIND, BILLCODE, BILLDATE,
      GOODSID, STOREID, IOFLAG, QUANTITY, PRICE, AMOUNT, PACKNUM, LSNUM, PERNUM,
      COSTMODE, SETPRICE, STATUS, BREFERQTY, BREFERCOUNT)
    VALUES (:NEWID, :ABILLID, :AITEMNO, :ABILLTYPE, :ABILLKIND, :ABILLCODE, :ADATE,
      :AGOODSID, :ASTOREID, :AIOFLAG, :AQTY, :APRICE, :AAMOUNT, :APACK, :ALS, :APERNUM,
      :ACOSTMODE, :ASETPRICE, 0, 0, 0);
  IF (AIOFLAG <> 0) THEN
    EXECUTE PROCEDURE STOCK_ADDONHAND (:AGOODSID, :ASTOREID,
      :AIOFLAG * :AQTY, :AIOFLAG * :APACK, :AIOFLAG * :ALS);
  EXECUTE PROCEDURE STOCK_MARK (:AGOODSID, :ASTOREID, :ADATE, :NEWID);
END^

-- Posts the stock of one bill line by its bill type's rule (SYS_BILLRULE).
-- AQTY, APACK, ALS are the line's quantity, packages and odd quantity,
-- AAMOUNT its amount; ASIGN 1 or -1 the direction of the movement in the
-- line's warehouse. A receipt at its own price enters stock at the line's
-- price and amount.
CREATE PROCEDURE STOCK_POSTLINE (ABILLTYPE INTEGER, ABILLID INTEGER, AITEMNO INTEGER,
  ABILLKIND INTEGER, ABILLCODE VARCHAR(32), ADATE TIMESTAMP, AGOODSID INTEGER,
  ASTOREID INTEGER, ASIGN SMALLINT, AQTY NUMERIC(18,6), APRICE NUMERIC(18,6),
  AAMOUNT NUMERIC(18,4), APACK NUMERIC(18,6), ALS NUMERIC(18,6), APERNUM NUMERIC(18,6),
  AATCOST SMALLINT)
AS
  DECLARE MQ NUMERIC(18,6);
  DECLARE IO SMALLINT;
BEGIN
  MQ = ASIGN * AQTY;
  IF (MQ = 0) THEN
    EXIT;
  IO = SIGN(MQ);
  IF (IO = 1 AND AATCOST = 0 AND APRICE IS NOT NULL) THEN
    EXECUTE PROCEDURE STOCK_INSERT (:ABILLTYPE, :ABILLID, :AITEMNO, :ABILLKIND, :ABILLCODE,
      :ADATE, :AGOODSID, :ASTOREID, 1, ABS(:MQ), :APRICE,
      COALESCE(ABS(:AAMOUNT), F_MULAMOUNT(ABS(:MQ), :APRICE)),
      :ASIGN * :APACK, :ASIGN * :ALS, :APERNUM, 0, NULL);
  ELSE
    EXECUTE PROCEDURE STOCK_INSERT (:ABILLTYPE, :ABILLID, :AITEMNO, :ABILLKIND, :ABILLCODE,
      :ADATE, :AGOODSID, :ASTOREID, :IO, ABS(:MQ), NULL, NULL,
      :ASIGN * :APACK * :IO, :ASIGN * :ALS * :IO, :APERNUM, IIF(:AATCOST = 2, 2, 1), NULL);
END^

-- REFERQTY of the source line (type, bill, line) grows by AQTY (shrinks
-- when negative). A source that no longer exists is left alone.
CREATE PROCEDURE BILL_ADDREFERQTY (ATYPE INTEGER, ABILLID INTEGER, AITEMNO INTEGER,
  AQTY NUMERIC(18,6))
AS
BEGIN
  IF (ATYPE = 2) THEN
    UPDATE PUR_ORDERDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 12) THEN
    UPDATE SAL_ORDERDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (14, 15)) THEN
    UPDATE SAL_SELLDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (4, 5)) THEN
    UPDATE PUR_BUYDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 22) THEN
    UPDATE DEPOT_OTHERINDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 23) THEN
    UPDATE DEPOT_OTHEROUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (25, 35)) THEN
    UPDATE DEPOT_WAREINOUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 26) THEN
    UPDATE DEPOT_INOUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (76, 77)) THEN
    UPDATE DEPOT_PRODUCTINOUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (7077, 7078)) THEN
    UPDATE DEPOT_PRODUCEINOUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 7039) THEN
    UPDATE REC_INDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (7041, 7042)) THEN
    UPDATE REC_OUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE = 7043) THEN
    UPDATE SEN_OUTDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (7045, 7046)) THEN
    UPDATE SEN_INDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
  ELSE IF (ATYPE IN (7050, 7051)) THEN
    UPDATE MOD_INDETAIL SET REFERQTY = COALESCE(REFERQTY, 0) + :AQTY WHERE BILLID = :ABILLID AND ITEMNO = :AITEMNO;
END^

-- REFERAMT of the bill (type, bill) grows by AAMOUNT (shrinks when
-- negative). A bill that no longer exists is left alone.
CREATE PROCEDURE BILL_ADDREFERAMT (ATYPE INTEGER, ABILLID INTEGER, AAMOUNT NUMERIC(18,4))
AS
BEGIN
  IF (ATYPE IN (14, 15)) THEN
    UPDATE SAL_SELL SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (4, 5)) THEN
    UPDATE PUR_BUY SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (7041, 7042)) THEN
    UPDATE REC_OUT SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (7045, 7046)) THEN
    UPDATE SEN_IN SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (7050, 7051)) THEN
    UPDATE MOD_IN SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE = 12) THEN
    UPDATE SAL_ORDER SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE = 2) THEN
    UPDATE PUR_ORDER SET REFERAMT = COALESCE(REFERAMT, 0) + :AAMOUNT WHERE BILLID = :ABILLID;
END^

-- Moves the open amount of a receivable or payable bill from one trader to
-- another (CTRADERID). Refused when the bill no longer belongs to AFROM.
CREATE PROCEDURE BILL_MOVETRADER (ATYPE INTEGER, ABILLID INTEGER, AFROM INTEGER, ATO INTEGER)
AS
  DECLARE CUR INTEGER;
  DECLARE CODE VARCHAR(32);
  DECLARE FOUND SMALLINT = 0;
BEGIN
  IF (ATYPE IN (14, 15)) THEN
    SELECT 1, CTRADERID, BILLCODE FROM SAL_SELL WHERE BILLID = :ABILLID INTO :FOUND, :CUR, :CODE;
  ELSE IF (ATYPE IN (4, 5)) THEN
    SELECT 1, CTRADERID, BILLCODE FROM PUR_BUY WHERE BILLID = :ABILLID INTO :FOUND, :CUR, :CODE;
  ELSE IF (ATYPE IN (7041, 7042)) THEN
    SELECT 1, CTRADERID, BILLCODE FROM REC_OUT WHERE BILLID = :ABILLID INTO :FOUND, :CUR, :CODE;
  ELSE IF (ATYPE IN (7045, 7046)) THEN
    SELECT 1, CTRADERID, BILLCODE FROM SEN_IN WHERE BILLID = :ABILLID INTO :FOUND, :CUR, :CODE;
  IF (FOUND = 0) THEN
    EXIT;
  IF (CUR IS DISTINCT FROM AFROM) THEN
    EXCEPTION E_BILL_TRANSFER '单据 ' || COALESCE(CODE, '') || ' 的结算单位已改变，不能转移！';
  IF (ATYPE IN (14, 15)) THEN
    UPDATE SAL_SELL SET CTRADERID = :ATO WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (4, 5)) THEN
    UPDATE PUR_BUY SET CTRADERID = :ATO WHERE BILLID = :ABILLID;
  ELSE IF (ATYPE IN (7041, 7042)) THEN
    UPDATE REC_OUT SET CTRADERID = :ATO WHERE BILLID = :ABILLID;
  ELSE
    UPDATE SEN_IN SET CTRADERID = :ATO WHERE BILLID = :ABILLID;
END^

-- Checks, before a transfer of open bills between traders is taken back,
-- that the new trader has not settled the moved bill: an approved receipt,
-- payment or settlement (other than the transfer itself) that settles it
-- for that trader refuses the unapproval, naming the settling bill.
CREATE PROCEDURE BILL_CHECKMOVEDBACK (ATYPE INTEGER, ABILLID INTEGER, ANEWTRADER INTEGER,
  ATRANSFER INTEGER)
AS
  DECLARE CODE VARCHAR(32);
BEGIN
  SELECT FIRST 1 BILLCODE FROM V_BILLREFER
   WHERE REFERBILLID = :ABILLID AND REFERBILLTYPE = :ATYPE AND BILLSTATE = 1
     AND BILLTYPE IN (61, 62, 63) AND SETTLERID = :ANEWTRADER
     AND NOT (BILLTYPE = 63 AND BILLID = :ATRANSFER)
    INTO :CODE;
  IF (ROW_COUNT > 0) THEN
    EXCEPTION E_BILL_TRANSFER '转移的单据已被单据 ' || COALESCE(CODE, '') || ' 核销，不能反核准！';
END^

-- Every bill that the lines of a bill being approved name must be approved.
-- The named bill's master row is locked until the approval commits, so no
-- one can unapprove or delete it meanwhile (and an approval waits for, or
-- fails on, a change of it that is not yet committed). The refusal names
-- the bill.
CREATE PROCEDURE BILL_LOCKSOURCES (ABILLTYPE INTEGER, ABILLID INTEGER)
AS
  DECLARE RTYPE INTEGER;
  DECLARE RBILL INTEGER;
  DECLARE MASTER VARCHAR(31);
  DECLARE FOUND SMALLINT;
  DECLARE STATE INTEGER;
  DECLARE CODE VARCHAR(32);
BEGIN
  FOR SELECT DISTINCT REFERBILLTYPE, REFERBILLID FROM V_BILLREFER
       WHERE BILLID = :ABILLID AND BILLTYPE = :ABILLTYPE AND COALESCE(REFERBILLID, 0) <> 0
        INTO :RTYPE, :RBILL
  DO
  BEGIN
    MASTER = NULL;
    FOUND = 0;
    SELECT MASTERTABLE FROM SYS_BILLRULE WHERE BILLTYPE = :RTYPE INTO :MASTER;
    IF (MASTER IS NOT NULL) THEN
      EXECUTE STATEMENT ('SELECT 1, BILLSTATE, BILLCODE FROM ' || MASTER || ' WHERE BILLID = ? WITH LOCK')
        (:RBILL) INTO :FOUND, :STATE, :CODE;
    IF (FOUND = 0) THEN
      EXCEPTION E_BILL_SOURCE '来源单据（类型 ' || COALESCE(RTYPE, '') || '，单据ID ' || RBILL
        || '）已不存在，不能核准！';
    IF (STATE IS DISTINCT FROM 1) THEN
      EXCEPTION E_BILL_SOURCE '来源单据 ' || COALESCE(CODE, '') || ' 未审核，不能核准！';
  END
END^

-- A line (ACODE, AITEM) of a bill being approved has just added its
-- quantity to the source line (ATYPE, ABILLID, AITEMNO): a source line of
-- a bill that moves stock (a delivery, a receipt, a requisition...) cannot
-- be returned or delivered beyond its own quantity; order lines may be
-- exceeded. The source bill is locked since BILL_LOCKSOURCES, so two
-- approvals never take one open quantity at once. The refusal names both
-- lines.
CREATE PROCEDURE BILL_CHECKREFER (ATYPE INTEGER, ABILLID INTEGER, AITEMNO INTEGER,
  ACODE VARCHAR(32), AITEM INTEGER)
AS
  DECLARE STOCK CHAR(1);
  DECLARE LINES VARCHAR(31);
  DECLARE MASTER VARCHAR(31);
  DECLARE QTY NUMERIC(18,6);
  DECLARE DONE NUMERIC(18,6);
  DECLARE CODE VARCHAR(32);
BEGIN
  SELECT STOCK, LINETABLE, MASTERTABLE FROM SYS_BILLRULE WHERE BILLTYPE = :ATYPE
    INTO :STOCK, :LINES, :MASTER;
  IF (STOCK IS NULL OR LINES IS NULL) THEN
    EXIT;
  EXECUTE STATEMENT ('SELECT d.QUANTITY, d.REFERQTY, m.BILLCODE FROM ' || LINES || ' d JOIN ' || MASTER
                     || ' m ON m.BILLID = d.BILLID WHERE d.BILLID = ? AND d.ITEMNO = ?')
    (:ABILLID, :AITEMNO) INTO :QTY, :DONE, :CODE;
  IF (COALESCE(DONE, 0) > COALESCE(QTY, 0)) THEN
    EXCEPTION E_BILL_OVERREFER '单据 ' || COALESCE(ACODE, '') || ' 第 ' || AITEM || ' 行的数量超过来源单据 '
      || COALESCE(CODE, '') || ' 第 ' || AITEMNO || ' 行的未执行数量，不能核准！';
END^

-- After the lines of a bill were posted: with the option ZeroOnhand "0"
-- (where the bill's type checks stock, under its CompanyKind), no goods
-- the bill takes out of a warehouse may be left below zero there. It runs
-- under the stock rows' locks the posting took (STOCK_MARK), so two
-- approvals never both take the last of a stock. The refusal is the
-- bill's own text after "料号[" and the goods' code, at the first line
-- that leaves its stock short.
CREATE PROCEDURE BILL_CHECKSTOCK (ABILLTYPE INTEGER, ABILLID INTEGER)
AS
  DECLARE SHORTTEXT VARCHAR(64);
  DECLARE SHORTKIND CHAR(1);
  DECLARE STOCK CHAR(1);
  DECLARE OPTVALUE VARCHAR(255);
  DECLARE GOODSID INTEGER;
  DECLARE STOREID INTEGER;
  DECLARE ITEMNO INTEGER;
  DECLARE ONHAND NUMERIC(18,6);
  DECLARE CODE VARCHAR(32);
BEGIN
  SELECT SHORTTEXT, SHORTKIND, STOCK FROM SYS_BILLRULE WHERE BILLTYPE = :ABILLTYPE
    INTO :SHORTTEXT, :SHORTKIND, :STOCK;
  IF (SHORTTEXT IS NULL OR STOCK NOT IN ('O', 'T')) THEN
    EXIT;
  SELECT FIRST 1 DATAVALUE FROM FIN_FUN0026('ZeroOnhand') INTO :OPTVALUE;
  IF (COALESCE(LEFT(TRIM(OPTVALUE), 1), '0') <> '0') THEN
    EXIT;
  IF (SHORTKIND IS NOT NULL) THEN
  BEGIN
    OPTVALUE = NULL;
    SELECT FIRST 1 DATAVALUE FROM FIN_FUN0026('CompanyKind') INTO :OPTVALUE;
    IF (COALESCE(LEFT(TRIM(OPTVALUE), 1), '0') <> SHORTKIND) THEN
      EXIT;
  END
  -- Only what moved out: the posting's own ledger rows of this bill.
  FOR SELECT f.GOODSID, f.STOREID, MIN(f.ITEMNO)
        FROM BAS_FULLBILL f
       WHERE f.BILLID = :ABILLID AND f.BILLTYPE = :ABILLTYPE AND f.IOFLAG = -1
       GROUP BY f.GOODSID, f.STOREID
       ORDER BY 3
        INTO :GOODSID, :STOREID, :ITEMNO
  DO
  BEGIN
    SELECT QUANTITY FROM BAS_ONDEPOT WHERE GOODSID = :GOODSID AND STOREID = :STOREID INTO :ONHAND;
    IF (COALESCE(ONHAND, 0) < 0) THEN
    BEGIN
      SELECT CODE FROM BAS_WAREINF WHERE GOODSID = :GOODSID INTO :CODE;
      EXCEPTION E_STOCK_SHORT '料号[' || COALESCE(CODE, '') || SHORTTEXT;
    END
  END
END^

-- Stock and executed quantities of a goods bill. ASTEP 1 approves, -1
-- unapproves.
CREATE PROCEDURE BILL_POSTGOODS (ABILLTYPE INTEGER, ABILLID INTEGER, ASTEP SMALLINT)
AS
  DECLARE STOCK CHAR(1);
  DECLARE ATCOST SMALLINT;
  DECLARE OPTNAME VARCHAR(32);
  DECLARE OPTVALUE VARCHAR(255);
  DECLARE MOVES SMALLINT = 0;
  DECLARE ITEMNO INTEGER;
  DECLARE BILLCODE VARCHAR(32);
  DECLARE BILLDATE DATE;
  DECLARE BILLKIND INTEGER;
  DECLARE GOODSID INTEGER;
  DECLARE STOREID INTEGER;
  DECLARE INSTOREID INTEGER;
  DECLARE QTY NUMERIC(18,6);
  DECLARE PRICE NUMERIC(18,6);
  DECLARE AMOUNT NUMERIC(18,4);
  DECLARE PACK NUMERIC(18,6);
  DECLARE LS NUMERIC(18,6);
  DECLARE PERNUM NUMERIC(18,6);
  DECLARE RTYPE INTEGER;
  DECLARE RBILL INTEGER;
  DECLARE RITEM INTEGER;
  DECLARE D TIMESTAMP;
  DECLARE LID INTEGER;
  DECLARE LIO SMALLINT;
  DECLARE CODE VARCHAR(32);
BEGIN
  SELECT STOCK, COALESCE(INCOST, 0), STOCKOPTION FROM SYS_BILLRULE WHERE BILLTYPE = :ABILLTYPE
    INTO :STOCK, :ATCOST, :OPTNAME;
  IF (ASTEP = 1 AND STOCK IS NOT NULL) THEN
  BEGIN
    MOVES = 1;
    IF (OPTNAME IS NOT NULL) THEN
    BEGIN
      OPTVALUE = NULL;
      SELECT FIRST 1 DATAVALUE FROM FIN_FUN0026(:OPTNAME) INTO :OPTVALUE;
      IF (COALESCE(LEFT(TRIM(OPTVALUE), 1), '0') <> '1') THEN
        MOVES = 0;
    END
  END

  FOR SELECT ITEMNO, BILLCODE, BILLDATE, BILLKIND, GOODSID, STOREID, INSTOREID,
             COALESCE(QUANTITY, 0), PRICE, AMOUNT, COALESCE(PACKNUM, 0), COALESCE(LSNUM, 0), PERNUM,
             REFERBILLTYPE, REFERBILLID, REFERITEMNO
        FROM V_BILLLINE
       WHERE BILLTYPE = :ABILLTYPE AND BILLID = :ABILLID
       ORDER BY ITEMNO
        INTO :ITEMNO, :BILLCODE, :BILLDATE, :BILLKIND, :GOODSID, :STOREID, :INSTOREID,
             :QTY, :PRICE, :AMOUNT, :PACK, :LS, :PERNUM, :RTYPE, :RBILL, :RITEM
  DO
  BEGIN
    -- Goods go the way the bill type says; only a stocktake's difference
    -- has a sign of its own.
    IF (ASTEP = 1 AND STOCK IN ('I', 'O', 'T') AND GOODSID IS NOT NULL AND QTY < 0) THEN
    BEGIN
      CODE = NULL;
      SELECT CODE FROM BAS_WAREINF WHERE GOODSID = :GOODSID INTO :CODE;
      EXCEPTION E_BILL_NEGATIVE '单据 ' || COALESCE(BILLCODE, '') || ' 第 ' || ITEMNO || ' 行（料号 '
        || COALESCE(CODE, '') || '）的数量小于零，不能核准！';
    END
    IF (RBILL IS NOT NULL AND RITEM IS NOT NULL) THEN
    BEGIN
      EXECUTE PROCEDURE BILL_ADDREFERQTY (:RTYPE, :RBILL, :RITEM, :ASTEP * :QTY);
      IF (ASTEP = 1) THEN
        EXECUTE PROCEDURE BILL_CHECKREFER (:RTYPE, :RBILL, :RITEM, :BILLCODE, :ITEMNO);
    END

    -- A line that moves stock needs its warehouse (a transfer also the one
    -- it goes into): without one the approval would book nothing.
    IF (MOVES = 1 AND GOODSID IS NOT NULL AND COALESCE(STOREID, 0) = 0) THEN
      EXCEPTION E_BILL_NOSTORE '单据 ' || COALESCE(BILLCODE, '') || ' 第 ' || ITEMNO || ' 行没有仓库，不能核准！';
    IF (MOVES = 1 AND GOODSID IS NOT NULL AND STOCK = 'T' AND COALESCE(INSTOREID, 0) = 0) THEN
      EXCEPTION E_BILL_NOSTORE '单据 ' || COALESCE(BILLCODE, '') || ' 第 ' || ITEMNO || ' 行没有调入仓库，不能核准！';

    IF (MOVES = 1 AND GOODSID IS NOT NULL) THEN
    BEGIN
      D = BILLDATE;
      IF (STOCK = 'V') THEN
      BEGIN
        IF (PRICE IS NOT NULL) THEN
          EXECUTE PROCEDURE STOCK_INSERT (:ABILLTYPE, :ABILLID, :ITEMNO, :BILLKIND, :BILLCODE, :D,
            :GOODSID, :STOREID, 0, 0, NULL, NULL, 0, 0, :PERNUM, 3, :PRICE);
      END
      ELSE IF (STOCK = 'T') THEN
      BEGIN
        EXECUTE PROCEDURE STOCK_POSTLINE (:ABILLTYPE, :ABILLID, :ITEMNO, :BILLKIND, :BILLCODE, :D,
          :GOODSID, :STOREID, -1, :QTY, :PRICE, :AMOUNT, :PACK, :LS, :PERNUM, 1);
        EXECUTE PROCEDURE STOCK_POSTLINE (:ABILLTYPE, :ABILLID, :ITEMNO, :BILLKIND, :BILLCODE, :D,
          :GOODSID, :INSTOREID, 1, :QTY, :PRICE, :AMOUNT, :PACK, :LS, :PERNUM, 2);
      END
      ELSE IF (STOCK = 'C' AND QTY = 0) THEN
      BEGIN
        -- A count that finds the book quantity in other packages: the
        -- counted packages and loose quantity go into stock, no quantity.
        IF (PACK <> 0 OR LS <> 0) THEN
          EXECUTE PROCEDURE STOCK_INSERT (:ABILLTYPE, :ABILLID, :ITEMNO, :BILLKIND, :BILLCODE, :D,
            :GOODSID, :STOREID, 1, 0, NULL, 0, :PACK, :LS, :PERNUM, 0, NULL);
      END
      ELSE
        EXECUTE PROCEDURE STOCK_POSTLINE (:ABILLTYPE, :ABILLID, :ITEMNO, :BILLKIND, :BILLCODE, :D,
          :GOODSID, :STOREID, IIF(:STOCK = 'O', -1, 1), :QTY, :PRICE, :AMOUNT, :PACK, :LS, :PERNUM,
          :ATCOST);
    END
  END

  IF (ASTEP = 1 AND MOVES = 1) THEN
    EXECUTE PROCEDURE BILL_CHECKSTOCK (:ABILLTYPE, :ABILLID);

  IF (ASTEP = -1) THEN
    FOR SELECT ID, GOODSID, STOREID, BILLDATE, IOFLAG, COALESCE(QUANTITY, 0),
               COALESCE(PACKNUM, 0), COALESCE(LSNUM, 0)
          FROM BAS_FULLBILL
         WHERE BILLID = :ABILLID AND BILLTYPE = :ABILLTYPE
          INTO :LID, :GOODSID, :STOREID, :D, :LIO, :QTY, :PACK, :LS
    DO
    BEGIN
      DELETE FROM BAS_FULLBILL WHERE ID = :LID;
      IF (LIO <> 0) THEN
        EXECUTE PROCEDURE STOCK_ADDONHAND (:GOODSID, :STOREID, -:LIO * :QTY, -:LIO * :PACK, -:LIO * :LS);
      EXECUTE PROCEDURE STOCK_MARK (:GOODSID, :STOREID, :D, :LID);
      EXECUTE PROCEDURE STOCK_DROPEMPTY (:GOODSID, :STOREID);
    END
END^

-- The advance balance (SURAMT) of a trader grows by ADELTA. No approval
-- or unapproval takes it below zero. Spending more than there is (ASTEP 1)
-- is refused naming the trader; taking an advance back (ASTEP -1) once a
-- settlement has used it names the latest one of the trader that uses
-- advances of this kind (1 for receipts, 2 for payments). The trader's row
-- stays locked until the change commits.
CREATE PROCEDURE BILL_ADDADVANCE (ABILLTYPE INTEGER, ATRADER INTEGER, ADELTA NUMERIC(18,4),
  ASTEP SMALLINT)
AS
  DECLARE BALANCE NUMERIC(18,4);
  DECLARE NAME VARCHAR(64);
  DECLARE CODE VARCHAR(32);
BEGIN
  IF (ADELTA < 0) THEN
  BEGIN
    SELECT COALESCE(SURAMT, 0), NAME FROM BAS_COMPANY WHERE TRADERID = :ATRADER WITH LOCK
      INTO :BALANCE, :NAME;
    IF (BALANCE + ADELTA < 0) THEN
    BEGIN
      IF (ASTEP = 1) THEN
        EXCEPTION E_ADVANCE_SHORT '往来单位 ' || COALESCE(NAME, '') || ' 的预收预付款余额不足，不能核准！';
      SELECT FIRST 1 BILLCODE FROM PAY_CHEK
       WHERE TRADERID = :ATRADER AND BILLSTATE = 1 AND BILLKIND = IIF(:ABILLTYPE = 62, 1, 2)
       ORDER BY BILLDATE DESC, BILLID DESC
        INTO :CODE;
      IF (ROW_COUNT > 0) THEN
        EXCEPTION E_ADVANCE_USED '预收预付款已被往来账核销单 ' || COALESCE(CODE, '') || ' 使用，不能反核准！';
      EXCEPTION E_ADVANCE_USED '预收预付款余额不足，不能反核准！';
    END
  END
  UPDATE BAS_COMPANY SET SURAMT = COALESCE(SURAMT, 0) + :ADELTA WHERE TRADERID = :ATRADER;
END^

-- Refuses an approval whose lines (ANET in all) take the settled amount of
-- a bill out of the range from 0 to its amount (either sign): beyond the
-- amount, or below nothing settled. Lines that bring an out-of-range bill
-- back toward it are let through. The refusal names the bill.
CREATE PROCEDURE BILL_CHECKSETTLED (ATYPE INTEGER, ABILLID INTEGER, ANET NUMERIC(18,4))
AS
  DECLARE AMT NUMERIC(18,4);
  DECLARE SETTLED NUMERIC(18,4);
  DECLARE CODE VARCHAR(32);
BEGIN
  IF (ATYPE IN (14, 15)) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM SAL_SELL WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE IN (4, 5)) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM PUR_BUY WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE IN (7041, 7042)) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM REC_OUT WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE IN (7045, 7046)) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM SEN_IN WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE IN (7050, 7051)) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM MOD_IN WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE = 12) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM SAL_ORDER WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  ELSE IF (ATYPE = 2) THEN
    SELECT AMOUNT, REFERAMT, BILLCODE FROM PUR_ORDER WHERE BILLID = :ABILLID INTO :AMT, :SETTLED, :CODE;
  AMT = COALESCE(AMT, 0);
  SETTLED = COALESCE(SETTLED, 0);
  -- Moving toward the amount's end beyond it, or toward the other end
  -- beyond nothing settled.
  IF ((AMT >= 0 AND ANET > 0 AND SETTLED > AMT) OR (AMT < 0 AND ANET < 0 AND SETTLED < AMT)) THEN
    EXCEPTION E_BILL_OVERSETTLED '结算金额超过单据 ' || COALESCE(CODE, '') || ' 的未结算金额，不能核准！';
  IF ((AMT >= 0 AND ANET < 0 AND SETTLED < 0) OR (AMT < 0 AND ANET > 0 AND SETTLED > 0)) THEN
    EXCEPTION E_BILL_OVERSETTLED '结算金额使单据 ' || COALESCE(CODE, '') || ' 的已结算金额小于零，不能核准！';
END^

-- Settled amounts, trader transfers and advances of a money bill (61, 62,
-- 63). Every line that names a bill settles its amount on that bill; the
-- lines of a settlement's second grid count only for the kinds that show
-- it (5, 6; see V_BILLREFER). A receipt or payment of kind 1 (advance) adds
-- to the trader's advance what its lines do not settle: its total less the
-- amounts of its lines, so the total received is credited once. Settlements
-- of kinds 1 and 2 use the first trader's advance; kinds 3 and 4 move the
-- open bills of the first grid from the first trader to the second.
CREATE PROCEDURE BILL_POSTMONEY (ABILLTYPE INTEGER, ABILLID INTEGER, ASTEP SMALLINT)
AS
  DECLARE KIND INTEGER;
  DECLARE TRADER INTEGER;
  DECLARE OTHER INTEGER;
  DECLARE TOTAL NUMERIC(18,4);
  DECLARE SETTLED NUMERIC(18,4) = 0;
  DECLARE RTYPE INTEGER;
  DECLARE RBILL INTEGER;
  DECLARE AMT NUMERIC(18,4);
BEGIN
  IF (ABILLTYPE = 62) THEN
    SELECT BILLKIND, TRADERID, AMOUNT FROM PAY_IN WHERE BILLID = :ABILLID INTO :KIND, :TRADER, :TOTAL;
  ELSE IF (ABILLTYPE = 61) THEN
    SELECT BILLKIND, TRADERID, AMOUNT FROM PAY_OUT WHERE BILLID = :ABILLID INTO :KIND, :TRADER, :TOTAL;
  ELSE
    SELECT BILLKIND, TRADERID, CTRADERID, AMOUNT FROM PAY_CHEK WHERE BILLID = :ABILLID
      INTO :KIND, :TRADER, :OTHER, :TOTAL;

  FOR SELECT REFERBILLTYPE, REFERBILLID, COALESCE(AMOUNT, 0)
        FROM V_BILLREFER
       WHERE BILLTYPE = :ABILLTYPE AND BILLID = :ABILLID AND COALESCE(REFERBILLID, 0) <> 0
        INTO :RTYPE, :RBILL, :AMT
  DO
  BEGIN
    IF (ABILLTYPE = 63 AND KIND IN (3, 4)) THEN
    BEGIN
      IF (ASTEP = 1) THEN
        EXECUTE PROCEDURE BILL_MOVETRADER (:RTYPE, :RBILL, :TRADER, :OTHER);
      ELSE
      BEGIN
        EXECUTE PROCEDURE BILL_CHECKMOVEDBACK (:RTYPE, :RBILL, :OTHER, :ABILLID);
        EXECUTE PROCEDURE BILL_MOVETRADER (:RTYPE, :RBILL, :OTHER, :TRADER);
      END
    END
    ELSE
    BEGIN
      EXECUTE PROCEDURE BILL_ADDREFERAMT (:RTYPE, :RBILL, :ASTEP * :AMT);
      SETTLED = SETTLED + AMT;
    END
  END

  -- Nothing is settled beyond what was open (the bills named are locked
  -- since BILL_LOCKSOURCES, so two approvals never settle one at once).
  IF (ASTEP = 1 AND NOT (ABILLTYPE = 63 AND KIND IN (3, 4))) THEN
    FOR SELECT REFERBILLTYPE, REFERBILLID, SUM(COALESCE(AMOUNT, 0))
          FROM V_BILLREFER
         WHERE BILLTYPE = :ABILLTYPE AND BILLID = :ABILLID AND COALESCE(REFERBILLID, 0) <> 0
         GROUP BY REFERBILLTYPE, REFERBILLID
          INTO :RTYPE, :RBILL, :AMT
    DO
      EXECUTE PROCEDURE BILL_CHECKSETTLED (:RTYPE, :RBILL, :AMT);

  IF (ABILLTYPE IN (61, 62) AND KIND = 1 AND TRADER IS NOT NULL) THEN
    EXECUTE PROCEDURE BILL_ADDADVANCE (:ABILLTYPE, :TRADER, :ASTEP * (COALESCE(:TOTAL, 0) - :SETTLED), :ASTEP);
  IF (ABILLTYPE = 63 AND KIND IN (1, 2) AND TRADER IS NOT NULL) THEN
    EXECUTE PROCEDURE BILL_ADDADVANCE (:ABILLTYPE, :TRADER, -:ASTEP * COALESCE(:TOTAL, 0), :ASTEP);
END^

-- Refuses to unapprove (AACTION '反核准') or delete ('删除') a bill while an
-- approved bill names it (a line copied from it, a receipt, payment or
-- settlement of it); the refusal names that bill.
CREATE PROCEDURE BILL_CHECKUNUSED (ABILLTYPE INTEGER, ABILLID INTEGER, AACTION VARCHAR(16))
AS
  DECLARE CODE VARCHAR(32);
  DECLARE STATE INTEGER;
  DECLARE USER_TYPE INTEGER;
  DECLARE USER_BILL INTEGER;
BEGIN
  FOR SELECT BILLTYPE, BILLID, BILLCODE, BILLSTATE FROM V_BILLREFER
       WHERE REFERBILLID = :ABILLID AND REFERBILLTYPE = :ABILLTYPE
        INTO :USER_TYPE, :USER_BILL, :CODE, :STATE
  DO
    IF (STATE = 1 AND NOT (USER_TYPE = ABILLTYPE AND USER_BILL = ABILLID)) THEN
      EXCEPTION E_BILL_IN_USE '单据已被已核准的单据 ' || COALESCE(CODE, '') || ' 引用，不能' || AACTION || '！';
END^

-- A bill is being deleted (the masters' delete triggers): refused while it
-- is approved or an approved bill names it; a delivery takes its price
-- tracking rows with it.
CREATE PROCEDURE BILL_DELETING (ABILLTYPE INTEGER, ABILLID INTEGER, ASTATE INTEGER)
AS
BEGIN
  IF (ASTATE = 1) THEN
    EXCEPTION E_BILL_APPROVED '此单据已经审核不能删除！';
  EXECUTE PROCEDURE BILL_CHECKUNUSED (:ABILLTYPE, :ABILLID, '删除');
  IF (ABILLTYPE = 14) THEN
    DELETE FROM SAL_REPORT WHERE REFERBILLID = :ABILLID;
END^

-- The state of a bill changed from AOLD to ANEW (an insert counts as from
-- 0): posts on reaching 1, takes the posting back on leaving 1.
CREATE PROCEDURE BILL_STATECHANGE (ABILLTYPE INTEGER, ABILLID INTEGER, AOLD INTEGER, ANEW INTEGER)
AS
  DECLARE STEP SMALLINT = 0;
  DECLARE OWNER SMALLINT = 0;
BEGIN
  IF (ANEW = 1 AND AOLD IS DISTINCT FROM 1) THEN
    STEP = 1;
  ELSE IF (AOLD = 1 AND ANEW IS DISTINCT FROM 1) THEN
    STEP = -1;
  IF (STEP = 0) THEN
    EXIT;
  IF (STEP = 1) THEN
    EXECUTE PROCEDURE BILL_LOCKSOURCES (:ABILLTYPE, :ABILLID);
  ELSE
    EXECUTE PROCEDURE BILL_CHECKUNUSED (:ABILLTYPE, :ABILLID, '反核准');

  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NULL) THEN
  BEGIN
    OWNER = 1;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', '1');
  END
  BEGIN
    IF (ABILLTYPE IN (61, 62, 63)) THEN
      EXECUTE PROCEDURE BILL_POSTMONEY (:ABILLTYPE, :ABILLID, :STEP);
    ELSE
      EXECUTE PROCEDURE BILL_POSTGOODS (:ABILLTYPE, :ABILLID, :STEP);
    IF (ABILLTYPE = 14 AND STEP = -1) THEN
      DELETE FROM SAL_REPORT WHERE REFERBILLID = :ABILLID;
    EXECUTE PROCEDURE STOCK_RECALC_PENDING;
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

-- Ledger rows written by others than the posting (the opening stock of the
-- opening-stock window): their movement goes into the stock on hand and
-- the balances after them are recomputed, on insert, update and delete.
CREATE TRIGGER BAS_FULLBILL_OUTSIDE FOR BAS_FULLBILL
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
  DECLARE OWNER SMALLINT = 0;
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING') IS NOT NULL) THEN
    EXIT;
  OWNER = 1;
  RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', '1');
  BEGIN
    IF (DELETING OR UPDATING) THEN
    BEGIN
      IF (COALESCE(OLD.IOFLAG, 0) <> 0) THEN
        EXECUTE PROCEDURE STOCK_ADDONHAND (OLD.GOODSID, OLD.STOREID,
          -OLD.IOFLAG * COALESCE(OLD.QUANTITY, 0), -OLD.IOFLAG * COALESCE(OLD.PACKNUM, 0),
          -OLD.IOFLAG * COALESCE(OLD.LSNUM, 0));
      EXECUTE PROCEDURE STOCK_MARK (OLD.GOODSID, OLD.STOREID, OLD.BILLDATE, OLD.ID);
    END
    IF (INSERTING OR UPDATING) THEN
    BEGIN
      IF (COALESCE(NEW.IOFLAG, 0) <> 0) THEN
        EXECUTE PROCEDURE STOCK_ADDONHAND (NEW.GOODSID, NEW.STOREID,
          NEW.IOFLAG * COALESCE(NEW.QUANTITY, 0), NEW.IOFLAG * COALESCE(NEW.PACKNUM, 0),
          NEW.IOFLAG * COALESCE(NEW.LSNUM, 0));
      EXECUTE PROCEDURE STOCK_MARK (NEW.GOODSID, NEW.STOREID, NEW.BILLDATE, NEW.ID);
    END
    EXECUTE PROCEDURE STOCK_RECALC_PENDING;
    IF (DELETING OR UPDATING) THEN
      EXECUTE PROCEDURE STOCK_DROPEMPTY (OLD.GOODSID, OLD.STOREID);
    WHEN ANY DO
    BEGIN
      RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
      EXCEPTION;
    END
  END
  RDB$SET_CONTEXT('USER_TRANSACTION', 'TARVO_POSTING', NULL);
END^

-- GETSALREPORT(goods, customer, date, bill, line, price, quantity): records
-- a sales line sold below the goods' reference sales price (SPRICE) in
-- SAL_REPORT, RATE being price / reference price. The row of the line is
-- replaced at each call, so a line is recorded once however often its bill
-- is approved; a line at or above the reference price is not recorded.
CREATE PROCEDURE GETSALREPORT (AGOODSID INTEGER, ATRADERID INTEGER, ABILLDATE DATE,
  ABILLID INTEGER, AITEMNO INTEGER, APRICE NUMERIC(18,6), AQTY NUMERIC(18,6))
AS
  DECLARE REFPRICE NUMERIC(18,6);
BEGIN
  DELETE FROM SAL_REPORT WHERE REFERBILLID = :ABILLID AND REFERITEMNO = :AITEMNO;
  SELECT SPRICE FROM BAS_WAREINF WHERE GOODSID = :AGOODSID INTO :REFPRICE;
  IF (REFPRICE > 0 AND APRICE < REFPRICE) THEN
    INSERT INTO SAL_REPORT (BILLDATE, TRADERID, REFERBILLID, REFERITEMNO, GOODSID, QUANTITY,
        PRICE, RATE, SPRICE)
      VALUES (:ABILLDATE, :ATRADERID, :ABILLID, :AITEMNO, :AGOODSID, :AQTY,
        :APRICE, CAST(:APRICE / :REFPRICE AS NUMERIC(18,6)), :REFPRICE);
END^

SET TERM ; ^

COMMIT;
