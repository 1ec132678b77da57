-- Bill numbers. FIN_FUN0140(shop, bill type, bill date) -> BILLCODE: the
-- HEAD of the type's BAS_BILLTYPE row, the date part its MODE selects, SEPA
-- (when set) and a running number of as many digits as CODE, starting at
-- the number CODE holds ("0001": 0001, 0002, ...; a number outgrowing the
-- width keeps all its digits). The running number is counted per bill
-- table and prefix (HEAD, date part, SEPA): per bill type and period of the
-- date part, and one counter for bill types that share a table and a
-- number layout (a delivery and a return with the same HEAD). A number that
-- a bill of the table already carries (typed by hand, say) is skipped, so
-- the procedure never returns a number that its table holds.
--
--   MODE      date part   counts per   example (24 May 2024, HEAD "XS")
--   年月日     yymmdd      day          XS2405240001
--   年月       yymm        month        XS24050001
--   年         yy          year         XS240001
--   月年       mmyy        month        XS05240001
--   月日年     mmddyy      day          XS0524240001
--   other     none        ever         XS0001
--
-- The counter (BAS_BILLCOUNTER) moves in an autonomous transaction that
-- commits at once: a number is never handed out twice, also when the caller
-- rolls back, and two workstations drawing at the same moment get two
-- numbers (the one that finds the counter row busy tries again). Numbers
-- are the same for every shop.

SET TERM ^ ;

CREATE PROCEDURE FIN_FUN0140 (SHOPID INTEGER, BILLTYPE INTEGER, BILLDATE DATE)
RETURNS (BILLCODE VARCHAR(32))
AS
  DECLARE HEADTEXT VARCHAR(32);
  DECLARE MODETEXT VARCHAR(32);
  DECLARE SEPTEXT VARCHAR(32);
  DECLARE STARTCODE VARCHAR(32);
  DECLARE FIRSTNO BIGINT = 1;
  DECLARE WIDTH INTEGER;
  DECLARE YY CHAR(2);
  DECLARE MM CHAR(2);
  DECLARE DD CHAR(2);
  DECLARE DATEPART VARCHAR(8) = '';
  DECLARE PREFIX VARCHAR(72);
  DECLARE TABLENAME VARCHAR(31);
  DECLARE NEXTNO BIGINT;
  DECLARE DONE SMALLINT = 0;
  DECLARE TRIES INTEGER = 0;
  DECLARE FOUND SMALLINT = 0;
  DECLARE USED SMALLINT;
BEGIN
  SELECT 1, COALESCE(TRIM(HEAD), ''), TRIM(MODE), COALESCE(TRIM(SEPA), ''), TRIM(CODE)
    FROM BAS_BILLTYPE WHERE ID = :BILLTYPE
    INTO :FOUND, :HEADTEXT, :MODETEXT, :SEPTEXT, :STARTCODE;
  IF (FOUND = 0) THEN
    EXCEPTION E_NO_BILLTYPE '没有单据类型 ' || COALESCE(BILLTYPE, '') || ' 的编号规则';
  IF (BILLDATE IS NULL) THEN
    BILLDATE = CURRENT_DATE;
  WIDTH = MAXVALUE(CHAR_LENGTH(COALESCE(STARTCODE, '')), 1);
  IF (STARTCODE SIMILAR TO '[0-9]{1,18}') THEN
    FIRSTNO = CAST(STARTCODE AS BIGINT);
  -- The table the type's bills live in; a type without one counts alone.
  SELECT MASTERTABLE FROM SYS_BILLRULE WHERE BILLTYPE = :BILLTYPE INTO :TABLENAME;

  YY = LPAD(MOD(EXTRACT(YEAR FROM BILLDATE), 100), 2, '0');
  MM = LPAD(EXTRACT(MONTH FROM BILLDATE), 2, '0');
  DD = LPAD(EXTRACT(DAY FROM BILLDATE), 2, '0');
  IF (MODETEXT = '年月日') THEN
    DATEPART = YY || MM || DD;
  ELSE IF (MODETEXT = '年月') THEN
    DATEPART = YY || MM;
  ELSE IF (MODETEXT = '年') THEN
    DATEPART = YY;
  ELSE IF (MODETEXT = '月年') THEN
    DATEPART = MM || YY;
  ELSE IF (MODETEXT = '月日年') THEN
    DATEPART = MM || DD || YY;
  PREFIX = HEADTEXT || DATEPART || SEPTEXT;

  WHILE (DONE = 0) DO
  BEGIN
    TRIES = TRIES + 1;
    BEGIN
      IN AUTONOMOUS TRANSACTION DO
      BEGIN
        NEXTNO = NULL;
        UPDATE BAS_BILLCOUNTER SET LASTNO = LASTNO + 1
         WHERE MASTERTABLE = COALESCE(:TABLENAME, 'TYPE ' || :BILLTYPE) AND PREFIX = :PREFIX
         RETURNING LASTNO INTO :NEXTNO;
        IF (NEXTNO IS NULL) THEN
        BEGIN
          NEXTNO = FIRSTNO;
          INSERT INTO BAS_BILLCOUNTER (MASTERTABLE, PREFIX, LASTNO)
            VALUES (COALESCE(:TABLENAME, 'TYPE ' || :BILLTYPE), :PREFIX, :NEXTNO);
        END
      END
      BILLCODE = PREFIX || LPAD(NEXTNO, MAXVALUE(WIDTH, CHAR_LENGTH(NEXTNO)), '0');
      -- A number a bill of the table already carries is passed over.
      USED = 0;
      IF (TABLENAME IS NOT NULL) THEN
        EXECUTE STATEMENT ('SELECT FIRST 1 1 FROM ' || TABLENAME || ' WHERE BILLCODE = ?') (:BILLCODE)
          INTO :USED;
      IF (USED = 0) THEN
        DONE = 1;
      WHEN GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK,
           GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE NO_DUP DO
        IF (TRIES >= 100000) THEN
          EXCEPTION;
    END
    IF (DONE = 0 AND TRIES >= 100000) THEN
      EXCEPTION E_NO_BILLTYPE '单据类型 ' || BILLTYPE || ' 找不到未用的单号';
  END
  SUSPEND;
END^

SET TERM ; ^

COMMIT;
