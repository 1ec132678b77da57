// The pages of the start page; see StartPageTable.h for the columns.
#include "app/core/startpage/StartPageTable.h"

namespace {

// Makes an entry that opens an add dialog instead of running a menu entry. menuKey and picture
// stay null, so the caption alone names it; addRight lists the module codes that grant its use.
constexpr StartEntry dialog(const char16_t *caption, const char *dialogClass, const char16_t *dialogCaption,
                            const char16_t *addRight)
{
    return {caption, nullptr, nullptr, dialogClass, dialogCaption, addRight};
}

// The trader dialog class shared by every add-customer, add-supplier and add-trader link. The
// addRight codes passed with it decide which module's add right lets the operator open it.
constexpr const char *Trader = "Tfrm_companyaddtion";
// Customers or suppliers: the trader dialog makes either.
constexpr const char16_t *AnyTrader = u"1003;7104";
// These named entries are reused in several pages' function groups, so editing one changes it on
// every page that lists it.
constexpr StartEntry NewGoods = dialog(u"新增货品资料", "Tfrm_WareInfoaddtion", u"新增料号", u"3001");
constexpr StartEntry NewPayMode = dialog(u"新增结算方式", "Tfrm_payModeAddtion", u"结算方式", u"4001");
constexpr StartEntry NewIOType = dialog(u"新增出入库类型", "Tfrm_IOtypeAddtion", u"出入库类型", u"2003");

// Tiles that several pages show.
constexpr StartEntry Customer{u"客户资料", nullptr, "Customer"};
constexpr StartEntry Supplier{u"供应商资料", nullptr, "Supplier"};
constexpr StartEntry Goods{u"货品资料", nullptr, "Goods"};
constexpr StartEntry GoodsType{u"货品类别", nullptr, "GoodsType"};
constexpr StartEntry Area{u"地区资料", nullptr, "Area"};
constexpr StartEntry OnDepot{u"仓库库存", nullptr, "OnDepot"};

// Each page shows its tiles in array order. Shared tiles such as Customer or Goods are copied into
// each array that lists them.
constexpr StartEntry SalesTiles[] = {
    {u"销售出货", nullptr, "SaleCH"}, {u"销售退货", nullptr, "SaleTH"}, Customer, GoodsType, Area, Goods,
    {u"销售订单", nullptr, "SaleOrder"},
};
// The sales and purchase add-trader links differ only in caption. Both pass AnyTrader, so an add
// right on either code lets the operator use them.
constexpr StartEntry SalesFunctions[] = {
    dialog(u"增加往来单位", Trader, u"往来单位资料", AnyTrader),
    NewGoods,
    NewPayMode,
};
// A report link with one string runs the main-menu entry of that caption. A second string is the
// menu key when it differs; for example, "销售额对比分析" runs "月销售额统计".
constexpr StartEntry SalesReports[] = {
    {u"销售订单到期预警", u"销售订单预警"},
    {u"销售额对比分析", u"月销售额统计"},
    {u"销售出货明细表--按客户"},
    {u"销售出货汇总表--按客户"},
    {u"销售结构分析"},
    {u"销售订单汇总表--按客户"},
    {u"销售订单明细表--按客户"},
    {u"销售价格分析"},
    {u"销售退货明细表--按客户"},
    {u"销售退货汇总表--按客户"},
};

constexpr StartEntry PurchaseTiles[] = {
    GoodsType, Area, {u"采购计划单", nullptr, "PurOrder"}, Supplier, Goods,
    {u"采购收货", nullptr, "PurJH"}, {u"采购退货", nullptr, "PurTH"},
};
constexpr StartEntry PurchaseFunctions[] = {
    dialog(u"新增往来单位", Trader, u"往来单位资料", AnyTrader),
    NewGoods,
    NewPayMode,
};
constexpr StartEntry PurchaseReports[] = {
    {u"采购订单汇总表--按厂商"},
    {u"进货额分析对比", u"月进货额统计"},
    {u"采购订单到期预警"},
    {u"进货结构分析"},
    {u"采购进货明细表--按厂商"},
    {u"采购进货汇总表--按厂商"},
    {u"采购订单明细表--按厂商"},
    {u"进货价格分析"},
    {u"采购进货明细表--按货品"},
    {u"采购退货明细表--按货品"},
    {u"采购退货明细表--按厂商"},
    {u"采购退货汇总表--按厂商"},
};

constexpr StartEntry StockTiles[] = {
    {u"生产退料单", nullptr, "WareReturn"}, {u"生产领料单", nullptr, "WareIssue"},
    {u"仓库调拔单", nullptr, "Transfer"},   {u"生产出仓单", nullptr, "ProduceOut"},
    {u"生产入仓单", nullptr, "ProduceIn"},  {u"盘点单", nullptr, "StockTake"},
    {u"出入库类型", nullptr, "IOType"},     Goods,
    {u"仓库资料", nullptr, "Depot"},        {u"成品入库单", nullptr, "ProductIn"},
    {u"成品出库单", nullptr, "ProductOut"}, OnDepot,
};
// The first entry runs the menu entry "初始化库存" under a different caption. The other two open add
// dialogs.
constexpr StartEntry StockFunctions[] = {
    {u"初始化仓库库存", u"初始化库存"},
    NewIOType,
    NewGoods,
};
constexpr StartEntry StockReports[] = {
    {u"仓库进出存汇总表"},   {u"仓库进出存明细表"}, {u"部门进出汇总统计表"}, {u"部门进出明细统计表"},
    {u"高于库存上限报警"},   {u"低于库存下限报警"}, {u"物料进出汇总表"},
};

constexpr StartEntry MoneyTiles[] = {
    {u"应收款单", nullptr, "PayIn"},  {u"往来账核销", nullptr, "PayCheck"}, {u"应付款单", nullptr, "PayOut"},
    {u"出纳账户", nullptr, "Account"}, {u"银行资料", nullptr, "Bank"},       {u"结算方式", nullptr, "PayMode"},
};
constexpr StartEntry MoneyFunctions[] = {
    dialog(u"新增出纳账户", "Tfrm_accountAddtion", u"出纳账户", u"4003"),
    NewPayMode,
};
constexpr StartEntry MoneyReports[] = {
    {u"采购进货应付账款明细表"}, {u"采购进货应付账款汇总表"}, {u"来料加工应收账款明细表"},
    {u"来料加工应收账款汇总表"}, {u"销售出货应收账款明细表"}, {u"销售出货应收账款汇总表"},
    {u"外发加工应付账款明细表"}, {u"外发加工应付账款汇总表"},
};

constexpr StartEntry ProcessingInTiles[] = {
    Customer, Area, Goods,
    {u"产品接外加工送货单", nullptr, "RecOut"},
    {u"产品接外加工退货单", nullptr, "RecOutT"},
    {u"产品接外加工收货单", nullptr, "RecIn"},
};
// This add-customer link asks only for the right on 1003, while AnyTrader would also accept 7104.
constexpr StartEntry ProcessingInFunctions[] = {
    dialog(u"新增客户", Trader, u"往来单位资料", u"1003"),
    NewIOType,
    NewGoods,
};
// Every link here runs a menu entry whose caption differs from the link's own caption.
constexpr StartEntry ProcessingInReports[] = {
    {u"来料收货汇总表--按客户", u"来料加工收货汇总表--按客户"},
    {u"来料收货明细表--按客户", u"来料加工收货明细表--按客户"},
    {u"来料发货汇总表--按客户", u"来料加工送货汇总表--按客户"},
    {u"来料发货明细表--按客户", u"来料加工送货明细表--按客户"},
    {u"来料送货汇总表--按产品", u"来料加工送货汇总表--按产品"},
    {u"来料送货明细表--按产品", u"来料加工送货明细表--按产品"},
    {u"来料退货汇总表--按客户", u"来料加工退货汇总表--按客户"},
    {u"来料退货明细表--按客户", u"来料加工退货明细表--按客户"},
    {u"来料退货汇总表--按产品", u"来料加工退货汇总表--按产品"},
    {u"来料退货明细表--按产品", u"来料加工退货明细表--按产品"},
};

constexpr StartEntry ProcessingOutTiles[] = {
    {u"外发收货单", nullptr, "SenIn"}, {u"外发退货单", nullptr, "SenInT"}, OnDepot,
    {u"外发出货单", nullptr, "SenOut"}, Goods, Supplier,
};
// Asks only for the right on 7104. It is shared by the processing-out and mould pages' function
// groups.
constexpr StartEntry NewMaker = dialog(u"新增厂商", Trader, u"往来单位资料", u"7104");
constexpr StartEntry ProcessingOutFunctions[] = {NewMaker, NewIOType, NewGoods};
constexpr StartEntry ProcessingOutReports[] = {
    {u"外发出货汇总表--按厂商"}, {u"外发出货汇总表--按产品"}, {u"外发出货明细表--按厂商"},
    {u"外发出货明细表--按产品"}, {u"外发收货汇总表--按厂商"}, {u"外发收货汇总表--按产品"},
    {u"外发收货明细表--按厂商"}, {u"外发收货明细表--按产品"}, {u"外发退货汇总表--按厂商"},
    {u"外发退货明细表--按厂商"},
};

constexpr StartEntry MouldTiles[] = {
    {u"模具加工订购单", nullptr, "ModPur"}, Supplier, OnDepot, {u"客户起模订货单", nullptr, "ModOrder"},
    {u"模具退货单", nullptr, "ModInT"},     {u"模具进货单", nullptr, "ModIn"}, Goods,
};
constexpr StartEntry MouldFunctions[] = {NewMaker, NewIOType, NewGoods};
constexpr StartEntry MouldReports[] = {
    {u"客户起模订单明细表"},
    {u"模具加工订单明细表", u"模具加工订购单明细表"},
    {u"模具进货明细表"},
    {u"模具退货明细表"},
};

constexpr StartEntry PriceTiles[] = {
    {u"产品销售参考单价", nullptr, "SalePriceRef"}, {u"产品参考进价", nullptr, "PurPriceRef"},
    {u"往来单位相关产品", nullptr, "TraderGoods"},  {u"采购报价", nullptr, "PurPrice"},
    Customer,                                       {u"销售报价", nullptr, "SalePrice"},
    Goods,                                          OnDepot,
};
constexpr StartEntry PriceFunctions[] = {dialog(u"新增往来单位", Trader, u"往来单位资料", AnyTrader)};
constexpr StartEntry PriceReports[] = {
    {u"指量指定参考进价", u"批量指定参考进价"},
    {u"指量指定参考销价", u"批量指定参考销价"},
    {u"销售报价明细表"},
    {u"采购报价明细表"},
    {u"销售调价"},
    {u"采购调价"},
};

constexpr StartEntry ContactTiles[] = {
    Customer,
    {u"联系记录", nullptr, "LinkRec"},
    {u"邮件中心", nullptr, "Mail"},
    {u"短信中心", nullptr, "Sms"},
    {u"登录短信服务器", nullptr, "SmsLogin"},
    {u"联系方式", nullptr, "LinkWay"},
    {u"联系目的", nullptr, "LinkAim"},
};
// These entries carry only a caption, so each runs the main-menu entry of the same name.
constexpr StartEntry ContactFunctions[] = {{u"发短信"}, {u"短信群发"}, {u"发邮件"}, {u"邮件群发"}};
// This array fills the contact page's second link group, which Pages captions "实用查询" instead of
// Reports.
constexpr StartEntry ContactQueries[] = {
    {u"万年历"},
    {u"手机号归属查询", u"手机区号"},
    {u"邮编区号查询", u"邮编区号"},
    {u"天气预报"},
    {u"地图查询"},
    {u"MP3下载搜索", u"MP3搜索下载"},
    {u"每日外汇牌价"},
    {u"中国黄历"},
};

// "密码修改" is the only tile here with a menu key, so it runs "修改密码". Every other tile runs the entry
// named by its caption.
constexpr StartEntry SystemTiles[] = {
    {u"权限设置", nullptr, "Rights"},    {u"操作日誌", nullptr, "SysLog"},
    {u"密码修改", u"修改密码", "Password"}, {u"操作员资料", nullptr, "Operator"},
    {u"员工资料", nullptr, "Employee"},  {u"账套选项", nullptr, "Options"},
};

// The caption of the second link group, used by every page except the contact page.
constexpr const char16_t *Reports = u"常用报表";

// Pages appear in this order. Each array converts to a span over static constexpr storage, so the
// spans stay valid for the whole run. The system page passes empty spans for both link groups, so
// it gets no link bar.
constexpr StartPageDef Pages[] = {
    {u"销售系统", SalesTiles, SalesFunctions, SalesReports, Reports},
    {u"采购系统", PurchaseTiles, PurchaseFunctions, PurchaseReports, Reports},
    {u"库存系统", StockTiles, StockFunctions, StockReports, Reports},
    {u"应收应付", MoneyTiles, MoneyFunctions, MoneyReports, Reports},
    {u"接外加工", ProcessingInTiles, ProcessingInFunctions, ProcessingInReports, Reports},
    {u"外发加工", ProcessingOutTiles, ProcessingOutFunctions, ProcessingOutReports, Reports},
    {u"模具管理", MouldTiles, MouldFunctions, MouldReports, Reports},
    {u"价格管理", PriceTiles, PriceFunctions, PriceReports, Reports},
    {u"往来中心", ContactTiles, ContactFunctions, ContactQueries, u"实用查询"},
    {u"系统维护", SystemTiles, {}, {}, Reports},
};

} // namespace

// Returns a read-only view over the static table; nothing is allocated or copied per call.
std::span<const StartPageDef> startPages()
{
    return Pages;
}
