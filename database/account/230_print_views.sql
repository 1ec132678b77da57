-- Print views of the bills: the lines of one bill with the bill's header,
-- under Chinese column names that the print templates use. Every view has
-- "单据ID" (the bill's BILLID) and "序号" (the line number); a window selects
-- all columns for one "单据ID" ordered by "序号". SALORDERREPORT and
-- RECINREPORT also print several bills at once, ordered by "客户" and "单号".
--
-- DEPOTOCHECKREPORT serves the stocktake (30) and the stock cost adjustment
-- (31), PAYINREPORT the receipt (62) and the settlement (63): the two bills
-- of each pair draw their keys from one generator (200_bill_tables.sql), so
-- one "单据ID" names the lines of one bill only. The column "单据类型" tells
-- the two apart.

-- 12
CREATE VIEW SALORDERREPORT (
    "单据ID", "序号", "单号", "日期", "客户", "客户代码", "地址", "电话", "部门", "业务员", "制单人", "审核人", "单据备注",
    "送货地址", "联系人", "联系电话", "客户订单号", "料号", "品名", "规格", "颜色", "单位", "数量", "单价", "金额", "出货日期",
    "执行数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.BILLTO, m.CONTACTOR, m.CONTACTPHONE,
       m.CONTRACTNO, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.QUANTITY, d.PRICE, d.GOODSAMT,
       d.NEEDDATE, d.REFERQTY, d.REMARK, m.AMOUNT
  FROM SAL_ORDERDETAIL d
  JOIN SAL_ORDER m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 2
CREATE VIEW PURORDERREPORT (
    "单据ID", "序号", "单号", "日期", "供应商", "供应商代码", "地址", "电话", "仓库", "部门", "采购员", "制单人", "审核人",
    "单据备注", "送货地址", "联系人", "联系电话", "合同号", "料号", "品名", "规格", "颜色", "单位", "数量", "单价", "金额",
    "收货日期", "执行数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.BILLTO, m.CONTACTOR, m.CONTACTPHONE,
       m.CONTRACTNO, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.QUANTITY, d.PRICE, d.GOODSAMT,
       d.NEEDDATE, d.REFERQTY, d.REMARK, m.AMOUNT
  FROM PUR_ORDERDETAIL d
  JOIN PUR_ORDER m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 14, 15
CREATE VIEW SELLREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "客户", "客户代码", "地址", "电话", "仓库", "部门", "业务员", "制单人",
    "审核人", "单据备注", "结算方式", "付款期限", "本次现收", "本次退款", "已结算金额", "料号", "品名", "规格", "颜色", "单位", "件数",
    "单位含数", "余数", "数量", "单价", "金额", "开单单价", "退回数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '销售退货单', '销售出货单'), m.BILLCODE, m.BILLDATE, c.NAME,
       c.CODE, c.ADDRESS, c.TEL1, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       pm.NAME, m.TERMDAYS, IIF(m.BILLKIND = 2, NULL, m.PAYAMT), IIF(m.BILLKIND = 2, m.PAYAMT, NULL), m.REFERAMT,
       g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       d.SALD_PAKAGE, d.SALPAKAGEQTY, d.SALMODQTY, d.SALQTY, d.SALPRICE, d.SALAMOUNT, d.ACCPRICE,
       d.REFERQTY, d.REMARK, m.AMOUNT
  FROM SAL_SELLDETAIL d
  JOIN SAL_SELL m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 4, 5
CREATE VIEW BUYREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "供应商", "供应商代码", "地址", "电话", "仓库", "部门", "采购员", "制单人",
    "审核人", "单据备注", "结算方式", "付款期限", "本次现付", "本次现收", "已结算金额", "料号", "品名", "规格", "颜色", "单位", "重量",
    "重量含数", "余数", "数量", "单价", "金额", "退回数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '采购退货单', '采购进货单'), m.BILLCODE, m.BILLDATE, c.NAME,
       c.CODE, c.ADDRESS, c.TEL1, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       pm.NAME, m.TERMDAYS, IIF(m.BILLKIND = 2, NULL, m.PAYAMT), IIF(m.BILLKIND = 2, m.PAYAMT, NULL), m.REFERAMT,
       g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REFERQTY, d.REMARK,
       m.AMOUNT
  FROM PUR_BUYDETAIL d
  JOIN PUR_BUY m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 26
CREATE VIEW DEPOTINOUTREPORT (
    "单据ID", "序号", "单号", "日期", "调出仓库", "部门", "经手人", "制单人", "审核人", "单据备注", "调入仓库", "料号", "品名",
    "规格", "颜色", "单位", "重量", "重量含数", "余数", "数量", "单价", "金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME,
       m.REMARK, si.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.D_PAKAGE, d.PAKAGEQTY,
       d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_INOUTDETAIL d
  JOIN DEPOT_INOUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPOT si ON si.STOREID = m.INSTOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 22
CREATE VIEW DEPOTOTHERINREPORT (
    "单据ID", "序号", "单号", "日期", "仓库", "部门", "经手人", "制单人", "审核人", "单据备注", "入库类型", "料号", "品名",
    "规格", "颜色", "单位", "重量", "重量含数", "余数", "数量", "单价", "金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME,
       m.REMARK, io.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.D_PAKAGE, d.PAKAGEQTY,
       d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_OTHERINDETAIL d
  JOIN DEPOT_OTHERIN m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_IOTYPE io ON io.IOTYPEID = m.IOTYPEID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 23
CREATE VIEW DEPOTOTHEROUTREPORT (
    "单据ID", "序号", "单号", "日期", "仓库", "部门", "经手人", "制单人", "审核人", "单据备注", "出库类型", "料号", "品名",
    "规格", "颜色", "单位", "重量", "重量含数", "余数", "数量", "单价", "金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME,
       m.REMARK, io.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.D_PAKAGE, d.PAKAGEQTY,
       d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_OTHEROUTDETAIL d
  JOIN DEPOT_OTHEROUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_IOTYPE io ON io.IOTYPEID = m.IOTYPEID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 25, 35
CREATE VIEW DEPOTWAREINOUTREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "仓库", "部门", "领料人", "制单人", "审核人", "单据备注", "出入库类型", "料号",
    "品名", "规格", "颜色", "单位", "件数", "单位含数", "余数", "数量", "单价", "金额", "退料数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '生产退料单', '生产领料单'), m.BILLCODE, m.BILLDATE, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, io.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR,
       u.NAME, d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.APRICE, d.AMOUNT, d.REFERQTY,
       d.REMARK, m.AMOUNT
  FROM DEPOT_WAREINOUTDETAIL d
  JOIN DEPOT_WAREINOUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_IOTYPE io ON io.IOTYPEID = m.IOTYPEID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 76, 77
CREATE VIEW DEPOTPRODUCTINOUTREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "仓库", "部门", "经手人", "制单人", "审核人", "单据备注", "出入库类型", "料号",
    "品名", "规格", "颜色", "单位", "件数", "单位含数", "余数", "数量", "单价", "金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '成品出库单', '成品入库单'), m.BILLCODE, m.BILLDATE, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, io.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR,
       u.NAME, d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.APRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_PRODUCTINOUTDETAIL d
  JOIN DEPOT_PRODUCTINOUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_IOTYPE io ON io.IOTYPEID = m.IOTYPEID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7077, 7078
CREATE VIEW DEPOTPRODUCEINOUTREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "仓库", "部门", "经手人", "制单人", "审核人", "单据备注", "出入库类型", "料号",
    "品名", "规格", "颜色", "单位", "件数", "单位含数", "余数", "数量", "单价", "金额", "出仓数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '生产出仓单', '生产入仓单'), m.BILLCODE, m.BILLDATE, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, io.NAME, g.CODE, g.NAME, g.SPECS, g.COLOR,
       u.NAME, d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.APRICE, d.AMOUNT, d.REFERQTY,
       d.REMARK, m.AMOUNT
  FROM DEPOT_PRODUCEINOUTDETAIL d
  JOIN DEPOT_PRODUCEINOUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_IOTYPE io ON io.IOTYPEID = m.IOTYPEID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7039
CREATE VIEW RECINREPORT (
    "单据ID", "序号", "单号", "日期", "客户", "客户代码", "地址", "电话", "仓库", "部门", "业务员", "制单人", "审核人",
    "单据备注", "料号", "品名", "规格", "颜色", "单位", "第二品名", "件数", "单位含数", "余数", "数量", "单价", "金额", "出货日期",
    "执行数量", "完成", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       g.WEIGHTCODE, d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.NEEDDATE,
       d.REFERQTY, d.CLOSED, d.REMARK, m.AMOUNT
  FROM REC_INDETAIL d
  JOIN REC_IN m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7041, 7042
CREATE VIEW RECOUTREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "客户", "客户代码", "地址", "电话", "仓库", "部门", "业务员", "制单人",
    "审核人", "单据备注", "结算方式", "付款期限", "本次现收", "已结算金额", "料号", "品名", "规格", "颜色", "单位", "第二品名", "件数",
    "单位含数", "余数", "数量", "单价", "金额", "退货数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '产品接外加工退货单', '产品接外加工送货单'), m.BILLCODE, m.BILLDATE,
       c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       pm.NAME, m.TERMDAYS, m.PAYAMT, m.REFERAMT, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       g.WEIGHTCODE, d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REFERQTY,
       d.REMARK, m.AMOUNT
  FROM REC_OUTDETAIL d
  JOIN REC_OUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7043
CREATE VIEW SENOUTREPORT (
    "单据ID", "序号", "单号", "日期", "厂商", "厂商代码", "地址", "电话", "仓库", "部门", "业务员", "制单人", "审核人",
    "单据备注", "料号", "品名", "规格", "颜色", "单位", "件数", "单位含数", "余数", "数量", "单价", "金额", "返回日期", "执行数量",
    "完成", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.NEEDDATE, d.REFERQTY,
       d.CLOSED, d.REMARK, m.AMOUNT
  FROM SEN_OUTDETAIL d
  JOIN SEN_OUT m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7045, 7046
CREATE VIEW SENINREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "厂商", "厂商代码", "地址", "电话", "仓库", "部门", "业务员", "制单人",
    "审核人", "单据备注", "结算方式", "付款期限", "本次现付", "已结算金额", "料号", "品名", "规格", "颜色", "单位", "件数", "单位含数",
    "余数", "数量", "单价", "金额", "退货数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '外发加工退货单', '外发加工收货单'), m.BILLCODE, m.BILLDATE,
       c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       pm.NAME, m.TERMDAYS, m.PAYAMT, m.REFERAMT, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME,
       d.D_PAKAGE, d.PAKAGEQTY, d.MODQTY, d.QUANTITY, d.PRICE, d.AMOUNT, d.REFERQTY, d.REMARK,
       m.AMOUNT
  FROM SEN_INDETAIL d
  JOIN SEN_IN m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7048
CREATE VIEW MODORDERREPORT (
    "单据ID", "序号", "单号", "日期", "客户", "客户代码", "地址", "电话", "部门", "业务员", "制单人", "审核人", "单据备注",
    "单据订货人", "模具编码", "模具名称", "料号", "品名", "数量", "单价", "金额", "重量", "模具料数", "退费数", "模具机台", "质量级别",
    "生产工艺", "客户要求", "板板要求", "模具跟踪进度", "交板日期", "交模日期", "订货人", "模具图片", "备注")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.ORDEREMP, d.CODE, d.NAME, g.CODE, g.NAME,
       d.QUANTITY, d.PRICE, d.AMOUNT, d.WEIGHT, d.MOULDQTY, d.RETURAMOUTQTY, d.MACHINE, d.GRADER,
       d.TECHNICS, d.REQUEST, d.PANDBREQUEST, d.TRAIL, d.POSTBOARDDATE, d.POSTMODDATE, d.ORDEREMP,
       d.IMAGE1, d.REMARK
  FROM MOD_ORDERDETAIL d
  JOIN MOD_ORDER m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7049
CREATE VIEW MODPURREPORT (
    "单据ID", "序号", "单号", "日期", "厂商", "厂商代码", "地址", "电话", "仓库", "部门", "采购员", "制单人", "审核人",
    "单据备注", "单据订货人", "模具编码", "模具名称", "料号", "品名", "数量", "单价", "金额", "重量", "模具料数", "退费数", "模具机台",
    "质量级别", "生产工艺", "客户要求", "板板要求", "模具规格", "交板日期", "交模日期", "订货人", "模具图片", "备注")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, s.NAME,
       dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.ORDEREMP, d.CODE, d.NAME, g.CODE,
       g.NAME, d.QUANTITY, d.PRICE, d.AMOUNT, d.WEIGHT, d.MOULDQTY, d.RETURAMOUTQTY, d.MACHINE,
       d.GRADER, d.TECHNICS, d.REQUEST, d.PANDBREQUEST, d.TRAIL, d.POSTBOARDDATE, d.POSTMODDATE,
       d.ORDEREMP, d.IMAGE1, d.REMARK
  FROM MOD_PURDETAIL d
  JOIN MOD_PUR m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7050, 7051
CREATE VIEW MODINREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "厂商", "厂商代码", "地址", "电话", "仓库", "部门", "业务员", "制单人",
    "审核人", "单据备注", "结算方式", "付款期限", "本次现付", "料号", "品名", "规格", "颜色", "单位", "数量", "单价", "金额",
    "退回数量", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, IIF(m.BILLKIND = 2, '模具退货单', '模具进货单'), m.BILLCODE, m.BILLDATE, c.NAME,
       c.CODE, c.ADDRESS, c.TEL1, s.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       pm.NAME, m.TERMDAYS, m.PAYAMT, g.CODE, g.NAME, g.SPECS, g.COLOR, u.NAME, d.QUANTITY,
       d.PRICE, d.AMOUNT, d.REFERQTY, d.REMARK, m.AMOUNT
  FROM MOD_INDETAIL d
  JOIN MOD_IN m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7037
CREATE VIEW RPICEREPORT (
    "单据ID", "序号", "单号", "日期", "客户", "客户代码", "地址", "电话", "部门", "业务员", "制单人", "审核人", "单据备注",
    "生效日期", "料号", "品名", "规格", "颜色", "单位", "单价", "备注")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.EFFECTDATE, g.CODE, g.NAME, g.SPECS, g.COLOR,
       u.NAME, d.PRICE, d.REMARK
  FROM SAL_RPICEDETAIL d
  JOIN SAL_RPICE m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 7038
CREATE VIEW PURPRICEREPORT (
    "单据ID", "序号", "单号", "日期", "厂商", "厂商代码", "地址", "电话", "部门", "采购员", "制单人", "审核人", "单据备注",
    "生效日期", "料号", "品名", "规格", "颜色", "单位", "单价", "备注")
AS
SELECT m.BILLID, d.ITEMNO, m.BILLCODE, m.BILLDATE, c.NAME, c.CODE, c.ADDRESS, c.TEL1, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.EFFECTDATE, g.CODE, g.NAME, g.SPECS, g.COLOR,
       u.NAME, d.PRICE, d.REMARK
  FROM PUR_RPICEDETAIL d
  JOIN PUR_RPICE m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 30, 31: the stocktake's lines ("账面数量" the book stock, "实盘数量" the
-- counted stock, "数量" counted minus book) and the cost adjustment's
-- ("数量" the quantity revalued, "单价" the new cost price).
CREATE VIEW DEPOTOCHECKREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "仓库", "部门", "经手人", "制单人", "审核人",
    "单据备注", "调价文号", "料号", "品名", "规格", "颜色", "单位", "账面数量", "实盘数量", "数量",
    "单价", "金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, CAST('盘点单' AS VARCHAR(16)), m.BILLCODE, m.BILLDATE, s.NAME, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, CAST(NULL AS VARCHAR(32)), g.CODE, g.NAME, g.SPECS,
       g.COLOR, u.NAME, d.ACCQTY, COALESCE(d.ACCQTY, 0) + COALESCE(d.QUANTITY, 0), d.QUANTITY,
       d.PRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_CHECKDETAIL d
  JOIN DEPOT_CHECK m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID
UNION ALL
SELECT m.BILLID, d.ITEMNO, '成本调价单', m.BILLCODE, m.BILLDATE, s.NAME, dp.NAME,
       e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK, m.ADJUSTNO, g.CODE, g.NAME, g.SPECS,
       g.COLOR, u.NAME, NULL, NULL, d.QUANTITY,
       d.PRICE, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM DEPOT_ADPRICEDETAIL d
  JOIN DEPOT_ADPRICE m ON m.BILLID = d.BILLID
  LEFT JOIN BAS_WAREINF g ON g.GOODSID = d.GOODSID
  LEFT JOIN BAS_UNIT u ON u.UNITID = g.UNITID
  LEFT JOIN BAS_DEPOT s ON s.STOREID = m.STOREID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID;

-- 62, 63: the receipt's lines and the settlement's lines (both grids), each
-- with the bill it settles ("源单..."); "对方单位" is the settlement's second
-- trader, "收款类型" the kind of receipt or of settlement. A bill without
-- lines (an advance) gives one row with its header. The settlement's second
-- grid (the other side of the same amount) shows in "对冲金额", so
-- "本次金额" adds up to what was settled.
CREATE VIEW PAYINREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "客户", "客户代码", "对方单位", "收款类型",
    "结算方式", "部门", "经手人", "制单人", "审核人", "单据备注", "源单类型", "源单号", "源单日期",
    "源单金额", "已结算金额", "本次金额", "对冲金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, CAST('应收款单' AS VARCHAR(16)), m.BILLCODE, m.BILLDATE, c.NAME, c.CODE,
       CAST(NULL AS VARCHAR(64)), k.NAME, pm.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       bt.NAME, v.BCODE, v.BDATE, v.BAMOUNT, v.BREFERAMT, d.AMOUNT, CAST(NULL AS NUMERIC(18, 4)), d.REMARK,
       m.AMOUNT
  FROM PAY_IN m
  LEFT JOIN PAY_INDETAIL d ON d.BILLID = m.BILLID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DATALIB k ON k.KIND = 11 AND k.ID = m.BILLKIND
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID
  LEFT JOIN BAS_BILLTYPE bt ON bt.ID = d.REFERBILLTYPE
  LEFT JOIN PAYCHEKVIEW v ON v.BTYPE = d.REFERBILLTYPE AND v.BID = d.REFERBILLID
UNION ALL
SELECT m.BILLID, d.ITEMNO, '往来账核销', m.BILLCODE, m.BILLDATE, c.NAME, c.CODE,
       c2.NAME, k.NAME, NULL, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       bt.NAME, v.BCODE, v.BDATE, v.BAMOUNT, v.BREFERAMT, IIF(d.DETAILKIND = 1, NULL, d.AMOUNT),
       IIF(d.DETAILKIND = 1, d.AMOUNT, NULL), d.REMARK, m.AMOUNT
  FROM PAY_CHEK m
  LEFT JOIN PAY_CHEKDETAIL d ON d.BILLID = m.BILLID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_COMPANY c2 ON c2.TRADERID = m.CTRADERID
  LEFT JOIN BAS_DATALIB k ON k.KIND = 12 AND k.ID = m.BILLKIND
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID
  LEFT JOIN BAS_BILLTYPE bt ON bt.ID = d.REFERBILLTYPE
  LEFT JOIN PAYCHEKVIEW v ON v.BTYPE = d.REFERBILLTYPE AND v.BID = d.REFERBILLID;

-- 61: the payment's lines with the bill each settles; a payment without
-- lines (an advance) gives one row with its header.
CREATE VIEW PAYOUTREPORT (
    "单据ID", "序号", "单据类型", "单号", "日期", "供应商", "供应商代码", "付款类型", "结算方式",
    "部门", "经手人", "制单人", "审核人", "单据备注", "源单类型", "源单号", "源单日期", "源单金额",
    "已结算金额", "本次金额", "备注", "合计金额")
AS
SELECT m.BILLID, d.ITEMNO, CAST('应付款单' AS VARCHAR(16)), m.BILLCODE, m.BILLDATE, c.NAME, c.CODE,
       k.NAME, pm.NAME, dp.NAME, e.NAME, o1.OPNAME, o2.OPNAME, m.REMARK,
       bt.NAME, v.BCODE, v.BDATE, v.BAMOUNT, v.BREFERAMT, d.AMOUNT, d.REMARK, m.AMOUNT
  FROM PAY_OUT m
  LEFT JOIN PAY_OUTDETAIL d ON d.BILLID = m.BILLID
  LEFT JOIN BAS_COMPANY c ON c.TRADERID = m.TRADERID
  LEFT JOIN BAS_DATALIB k ON k.KIND = 10 AND k.ID = m.BILLKIND
  LEFT JOIN BAS_PAYMODE pm ON pm.PAYMETHODID = m.PAYMETHODID
  LEFT JOIN BAS_DEPT dp ON dp.DEPARTMENTID = m.DEPARTMENTID
  LEFT JOIN BAS_EMP e ON e.EMPID = m.EMPID
  LEFT JOIN BAS_OPTER o1 ON o1.OPID = m.OPID
  LEFT JOIN BAS_OPTER o2 ON o2.OPID = m.CHECKORID
  LEFT JOIN BAS_BILLTYPE bt ON bt.ID = d.REFERBILLTYPE
  LEFT JOIN PAYCHEKVIEW v ON v.BTYPE = d.REFERBILLTYPE AND v.BID = d.REFERBILLID;


COMMIT;
