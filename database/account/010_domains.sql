-- Shared column types of the account-set database.
--
-- D_FLAG    yes/no column: 1 yes, 0 or NULL no (readers treat NULL as 0).
-- D_DEC4    money: exact, 4 places.
-- D_DEC6    quantities, prices, rates: exact, 6 places.
-- Keys are plain INTEGER columns; texts are VARCHAR(n) in the database's
-- default character set GBK.

CREATE DOMAIN D_FLAG AS SMALLINT DEFAULT 0;
CREATE DOMAIN D_DEC4 AS NUMERIC(18,4);
CREATE DOMAIN D_DEC6 AS NUMERIC(18,6);

COMMIT;
