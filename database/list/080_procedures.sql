SET TERM ^ ;

-- FIN_FUN0016(a day): makes sure FIN_CYCLE holds the twelve calendar months
-- of that day's year, each with its first and last day. Months already
-- there are left as they are, so a second call changes nothing; a month
-- that another workstation adds at the same moment is not an error.
CREATE PROCEDURE FIN_FUN0016 (ADATE DATE)
AS
  DECLARE VARIABLE Y INTEGER;
  DECLARE VARIABLE M INTEGER;
  DECLARE VARIABLE FIRSTDAY DATE;
BEGIN
  IF (ADATE IS NULL) THEN
    EXIT;
  Y = EXTRACT(YEAR FROM ADATE);
  M = 1;
  WHILE (M <= 12) DO
  BEGIN
    IF (NOT EXISTS(SELECT 1 FROM FIN_CYCLE WHERE YEARID = :Y AND MONTHID = :M)) THEN
    BEGIN
      FIRSTDAY = DATEADD(M - 1 MONTH TO (ADATE - EXTRACT(YEARDAY FROM ADATE)));
      INSERT INTO FIN_CYCLE (YEARID, MONTHID, SDATE, EDATE)
        VALUES (:Y, :M, :FIRSTDAY, DATEADD(-1 DAY TO DATEADD(1 MONTH TO :FIRSTDAY)));
      WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT DO
      BEGIN
      END
    END
    M = M + 1;
  END
END^

SET TERM ; ^

COMMIT;
