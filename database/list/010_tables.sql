-- The account-set list database: the account sets of this server and the
-- calendar of accounting periods.

-- Account sets. An empty DATAPATH means "Data\tarvo.Fdb" in the program
-- folder; an empty SERVERNAME means the server of this list database.
CREATE TABLE TBL_ZD (
  CODE        VARCHAR(32) NOT NULL,
  ZDNAME      VARCHAR(64),
  DATAPATH    VARCHAR(1024),
  SERVERNAME  VARCHAR(255),
  CONSTRAINT PK_TBL_ZD PRIMARY KEY (CODE)
);

-- Accounting periods, one row per year and month.
CREATE TABLE FIN_CYCLE (
  YEARID   INTEGER NOT NULL,
  MONTHID  INTEGER NOT NULL,
  SDATE    TIMESTAMP,
  EDATE    TIMESTAMP,
  CONSTRAINT PK_FIN_CYCLE PRIMARY KEY (YEARID, MONTHID),
  CONSTRAINT CK_FIN_CYCLE_MONTH CHECK (MONTHID BETWEEN 1 AND 12)
);

COMMIT;
