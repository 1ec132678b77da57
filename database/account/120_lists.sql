-- System rows of the basic files and option lists.

-- The "no trader" row: contact records of an unknown mail sender or phone
-- number carry TRADERID 0. It has no code, address or number, is closed,
-- and lists never show it (they take TRADERID > 0).
INSERT INTO BAS_COMPANY (TRADERID, CODE, NAME, ISCLIENT, ISVENDOR, INUSED, CLOSED)
  VALUES (0, NULL, '无', 0, 0, 0, 1);

-- The cash account that the cash payment mode pays into.
INSERT INTO CAS_ACCOUNT (ACCOUNTID, NAME, ISCASH, CLOSED) VALUES (1, '现金', 1, 0);

-- Payment modes fixed by the system (UPFLAG 1): mode 1 takes the whole
-- total as paid at once; modes 11 and 21 take nothing at once.
INSERT INTO BAS_PAYMODE (PAYMETHODID, CODE, NAME, ACCOUNTID, INUSED, CLOSED, UPFLAG)
  VALUES (1, '01', '现金', 1, 0, 0, 1);
INSERT INTO BAS_PAYMODE (PAYMETHODID, CODE, NAME, ACCOUNTID, INUSED, CLOSED, UPFLAG)
  VALUES (11, '11', '挂账', NULL, 0, 0, 1);
INSERT INTO BAS_PAYMODE (PAYMETHODID, CODE, NAME, ACCOUNTID, INUSED, CLOSED, UPFLAG)
  VALUES (21, '21', '月结', NULL, 0, 0, 1);

-- Contact methods and the purpose that the system's own records use.
INSERT INTO BAS_LXFS (LXFSID, NAME, ISDEFAULT) VALUES (1,  '发送邮件', 1);
INSERT INTO BAS_LXFS (LXFSID, NAME, ISDEFAULT) VALUES (11, '接收邮件', 1);
INSERT INTO BAS_LXFS (LXFSID, NAME, ISDEFAULT) VALUES (21, '发送短信', 1);
INSERT INTO BAS_LXFS (LXFSID, NAME, ISDEFAULT) VALUES (31, '接收短信', 1);
INSERT INTO BAS_LXMD (LXMDID, NAME, ISDEFAULT) VALUES (11, '日常联系', 1);

-- Goods kinds.
INSERT INTO BAS_WAREKIND (GCMID, NAME) VALUES (1, '商品');
INSERT INTO BAS_WAREKIND (GCMID, NAME) VALUES (2, '原材料');
INSERT INTO BAS_WAREKIND (GCMID, NAME) VALUES (3, '半成品');
INSERT INTO BAS_WAREKIND (GCMID, NAME) VALUES (4, '产成品');

-- Option lists that come with the account set. Kinds 10 and 11: ID 1 is the
-- advance kind. Kind 12: the six kinds of settlement, by ID. Kinds 106 and
-- 102: the costing methods (ID 3, monthly weighted average, is the default
-- of new goods; ID 2 is specific identification and needs batches).
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (1, 10, '预付款', '01', '付款类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (2, 10, '应付款', '02', '付款类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (1, 11, '预收款', '01', '收款类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (2, 11, '应收款', '02', '收款类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (1, 12, '预收冲应收', '01', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (2, 12, '预付冲应付', '02', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (3, 12, '应付转应付', '03', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (4, 12, '应收转应收', '04', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (5, 12, '应收冲应付', '05', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (6, 12, '应付冲应收', '06', '核销类型', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (1, 106, '移动加权平均法', '01', '成本算法', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (2, 106, '个别计价法', '02', '成本算法', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (3, 106, '月末一次加权平均法', '03', '成本算法', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (1, 102, '移动加权平均法', '01', '成本算法', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (2, 102, '个别计价法', '02', '成本算法', 0, 1, 0);
INSERT INTO BAS_DATALIB (ID, KIND, NAME, CODE, KINDNAME, ISKIND, ISSYS, UPFLAG) VALUES (3, 102, '月末一次加权平均法', '03', '成本算法', 0, 1, 0);

COMMIT;

-- Move every key generator above the keys seeded in this and earlier files.
EXECUTE PROCEDURE SYS_KEYGEN_SYNC;

COMMIT;
