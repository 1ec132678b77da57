-- Functions and procedures the program calls: keys, options, text length,
-- rounding; and the key-generator maintenance used by the template build.

SET TERM ^ ;

-- FIN_FUN0021(table name) -> NEWKEY: a new key for the table, greater than
-- 0 and never handed out before. Names differing only in case share one
-- counter. The caller's text is only compared with SYS_KEYGEN; the statement
-- run is built from the generator name stored there.
CREATE PROCEDURE FIN_FUN0021 (ATABLE VARCHAR(255))
RETURNS (NEWKEY INTEGER)
AS
  DECLARE VARIABLE GEN VARCHAR(63);
BEGIN
  SELECT GENNAME FROM SYS_KEYGEN
   WHERE TABLENAME = UPPER(TRIM(:ATABLE))
    INTO :GEN;
  IF (GEN IS NULL) THEN
    EXCEPTION E_NO_KEY_COUNTER '没有为表 ' || COALESCE(TRIM(:ATABLE), '') || ' 设置键值计数器';
  EXECUTE STATEMENT 'SELECT GEN_ID("' || GEN || '", 1) FROM RDB$DATABASE' INTO :NEWKEY;
  SUSPEND;
END^

-- GETFULLBILLID(name) -> NEWKEY: a new key of the stock ledger BAS_FULLBILL.
-- The name is accepted for the caller's sake; there is one ledger.
CREATE PROCEDURE GETFULLBILLID (ATABLE VARCHAR(255))
RETURNS (NEWKEY INTEGER)
AS
BEGIN
  NEWKEY = GEN_ID(GEN_BAS_FULLBILL, 1);
  SUSPEND;
END^

-- FIN_FUN0026(option name) -> DATAVALUE: the option's value, the name
-- matched ignoring case; no row when the option does not exist.
CREATE PROCEDURE FIN_FUN0026 (ANAME VARCHAR(255))
RETURNS (DATAVALUE VARCHAR(255))
AS
BEGIN
  FOR SELECT DATAVALUE FROM BASESYSTEMINFO
       WHERE UPPER(NAME) = UPPER(:ANAME)
        INTO :DATAVALUE
  DO
    SUSPEND;
END^

-- STRLEN(text): its length in characters.
CREATE FUNCTION STRLEN (S VARCHAR(8191))
RETURNS INTEGER
AS
BEGIN
  RETURN CHAR_LENGTH(S);
END^

-- F_ROUND(x, n): x rounded to n decimals, halves away from zero. The value
-- is taken as an exact decimal with 6 places, so money and quantities round
-- exactly; a floating-point argument is first taken to 6 places.
CREATE FUNCTION F_ROUND (X NUMERIC(18,6), N INTEGER)
RETURNS NUMERIC(18,6)
AS
BEGIN
  RETURN ROUND(X, N);
END^

-- F_DOUBLEABS(x): the absolute value of x.
CREATE FUNCTION F_DOUBLEABS (X DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
BEGIN
  RETURN ABS(X);
END^

-- SYS_KEYGEN_SYNC: moves every registered generator up to the greatest key
-- already in its table, so FIN_FUN0021 never hands out a key that rows
-- written with explicit keys (seed rows, imported data) already use. The
-- statements are built from SYS_KEYGEN only, whose names are checked.
CREATE PROCEDURE SYS_KEYGEN_SYNC
AS
  DECLARE VARIABLE TAB VARCHAR(63);
  DECLARE VARIABLE GEN VARCHAR(63);
  DECLARE VARIABLE COL VARCHAR(63);
  DECLARE VARIABLE MAXKEY BIGINT;
  DECLARE VARIABLE CURKEY BIGINT;
BEGIN
  FOR SELECT TABLENAME, GENNAME, KEYCOLUMN FROM SYS_KEYGEN
       INTO :TAB, :GEN, :COL
  DO
  BEGIN
    EXECUTE STATEMENT 'SELECT MAX("' || COL || '") FROM "' || TAB || '"' INTO :MAXKEY;
    EXECUTE STATEMENT 'SELECT GEN_ID("' || GEN || '", 0) FROM RDB$DATABASE' INTO :CURKEY;
    IF (MAXKEY > CURKEY) THEN
      EXECUTE STATEMENT 'SELECT GEN_ID("' || GEN || '", ' || (MAXKEY - CURKEY) || ') FROM RDB$DATABASE'
        INTO :CURKEY;
  END
END^

SET TERM ; ^

COMMIT;
