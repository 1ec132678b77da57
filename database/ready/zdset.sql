-- The account set that the program folder comes with, so the first start
-- has one to choose: its database is Data\tarvo.Fdb in the program folder
-- (an empty DATAPATH means exactly that), opened on this computer.
INSERT INTO TBL_ZD (CODE, ZDNAME, DATAPATH, SERVERNAME)
  VALUES ('001', '默认账套', NULL, 'Localhost');

COMMIT;
