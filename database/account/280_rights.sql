-- ininright(kind, id): before the rights window lists the rights of an
-- operator (kind 1) or a group (kind 2), every module of BAS_MODNAME gets a
-- BAS_RIGHT row for it; new rows carry no right, existing rows keep theirs.

SET TERM ^ ;

CREATE PROCEDURE ININRIGHT (AKIND INTEGER, AID INTEGER)
AS
BEGIN
  INSERT INTO BAS_RIGHT (RIGHTID, OPERID, MODID, ACT_ADD, ACT_EDIT, ACT_FIND, ACT_SAVE,
      ACT_DELETE, ACT_CHECK, ACT_UNCHECK, ACT_PRINT, ACT_PRINTSET, ACT_EXPORT, ACT_SET)
    SELECT :AKIND, :AID, m.MODID, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
      FROM BAS_MODNAME m
     WHERE NOT EXISTS (SELECT 1 FROM BAS_RIGHT r
                        WHERE r.RIGHTID = :AKIND AND r.OPERID = :AID AND r.MODID = m.MODID);
END^

SET TERM ; ^

COMMIT;
