// The table of the main window's menus; see MainMenuTable.h for its columns.
#include "app/core/mainwindow/MainMenuTable.h"

namespace {

// Names the hidden column. Such rows stay invisible in every state, because applyState only shows
// entries that are not hidden. One without a target, such as 结账, is never allowed by isAllowed,
// while one with a target, such as 销售订单预警, is allowed when canRun says so.
constexpr bool Hidden = true;

// Rows are in menu order, depth first: level, caption, target, a number, hidden, key, shortcut.
// MainMenu makes a row a menu when the next row is deeper, so order and levels alone decide the
// tree; for example, 结账 at level 1 becomes a submenu holding 月末结账 and 月末反结账. The key column names
// entries whose caption repeats below them (联系记录, 邮件中心, 短信中心) and separators a state must reach
// (文件分隔1). Rows sharing a target, such as the two ShowPeriodClose rows, differ only by the number,
// which reaches the handler with the row.
constexpr MenuRow Rows[] = {
    {0, u"文件"},
    {1, u"新建套账", "cmd:NewAccountSet"},
    {1, u"打开账套", "cmd:OpenAccountSet"},
    {1, u"关闭账套", "cmd:CloseAccountSet"},
    {1, u"账套选项", "admin:Tfrm_sysoption"},
    {1, u"-", nullptr, 0, false, u"文件分隔1"},
    {1, u"启用账套", "cmd:StartUse"},
    {1, u"数据备份", "cmd:Backup"},
    {1, u"数据恢复", "cmd:Restore"},
    {1, u"更换操作员", "cmd:ChangeOperator"},
    {1, u"结账", nullptr, 0, Hidden},
    {2, u"月末结账", "cmd:ShowPeriodClose", 1},
    {2, u"月末反结账", "cmd:ShowPeriodClose", 0},
    {1, u"-", nullptr, 0, false, u"文件分隔2"},
    {1, u"退出", "cmd:Exit"},

    {0, u"基本资料"},
    {1, u"自定义选项", "Tfrm_CustItem"},
    {1, u"往来单位"},
    {2, u"客户资料", "Tfrm_company", 1},
    {2, u"供应商资料", "Tfrm_company", 2},
    {2, u"-"},
    {2, u"地区资料", "Tfrm_AreaInfo"},
    {2, u"往来单位类型", "Tfrm_AreaInfo"},
    {2, u"往来单位价格跟踪", nullptr, 0, Hidden},
    {1, u"仓库"},
    {2, u"仓库资料", "Tfrm_Depot"},
    {2, u"出入库类型", "Tfrm_IOType"},
    {2, u"仓库库存", "Tfrm_OnDepot"},
    {2, u"初始化库存", "Tfrm_InitDepot"},
    {1, u"货品"},
    {2, u"货品资料", "Tfrm_WareInfo"},
    {2, u"-"},
    {2, u"货品类别", "Tfrm_AreaInfo"},
    {2, u"货品单位", "Tfrm_BasUnit"},
    {1, u"部门员工"},
    {2, u"员工类别", "Tfrm_EmpType"},
    {2, u"部门资料", "Tfrm_departMent"},
    {2, u"员工资料", "Tfrm_Employee"},
    {1, u"出纳"},
    {2, u"结算方式", "Tfrm_PayMode"},
    {2, u"银行资料", "Tfrm_basBank"},
    {2, u"出纳账户", "Tfrm_account"},

    {0, u"销售采购"},
    {1, u"销售订单", "Tfrm_SaleOrder"},
    {1, u"销售出货", "Tfrm_SaleCH"},
    {1, u"销售退货", "Tfrm_SaleTH"},
    {1, u"-"},
    {1, u"采购计划单", "Tfrm_PurOrder"},
    {1, u"采购收货", "Tfrm_PurJH"},
    {1, u"采购退货", "Tfrm_PurTH"},

    {0, u"采购管理", nullptr, 0, Hidden},

    {0, u"仓库管理"},
    {1, u"仓库调拔单", "Tfrm_DepotInOut"},
    {1, u"其他入库", "Tfrm_DepotOtherIn"},
    {1, u"其他出库", "Tfrm_DepotOtherOut"},
    {1, u"库存成本调价", "Tfrm_DepotAdPrice"},
    {1, u"盘点单", "Tfrm_DepotChek"},
    {1, u"生产领料单", "Tfrm_DepotWareINOUT"},
    {1, u"生产退料单", "Tfrm_DepotWareINOUTT"},
    {1, u"成品入库单", "Tfrm_DepotProductINOUT"},
    {1, u"成品出库单", "Tfrm_DepotProductINOUTT"},
    {1, u"生产入仓单", "Tfrm_DepotProduceINOUT"},
    {1, u"生产出仓单", "Tfrm_DepotProduceINOUTT"},
    {1, u"-"},
    {1, u"成本核算", "Tfrm_CalcCB"},

    {0, u"价格模具"},
    {1, u"模具管理"},
    {2, u"客户起模订货单", "Tfrm_Modorder"},
    {2, u"模具加工订购单", "Tfrm_ModPur"},
    {2, u"-"},
    {2, u"模具进货单", "Tfrm_MODIN"},
    {2, u"模具退货单", "Tfrm_MODINT"},
    {1, u"产品销售参考单价", "Tfrm_WareProcedure"},
    {1, u"产品参考进价", "Tfrm_WarePPrice"},
    {1, u"产品工序工价", "Tfrm_WareRealPrice"},
    {1, u"往来单位相关产品", "Tfrm_Warecompany"},
    {1, u"批量指定参考销价", "Tfrm_MuitModisPrice"},
    {1, u"批量指定参考进价", "Tfrm_MuitModiPPrice"},
    {1, u"产品调价", nullptr, 0, Hidden},
    {1, u"-"},
    {1, u"销售报价", "Tfrm_SalePrice"},
    {1, u"销售调价", "Tfrm_MuitAjustSPrice"},
    {1, u"-"},
    {1, u"采购报价", "Tfrm_PurPrice"},
    {1, u"采购调价", "Tfrm_MuitAjustpPrice"},
    {1, u"-"},
    {1, u"价格报表"},
    {2, u"销售报价明细表", "Tfrm_repSalPriceDetail"},
    {2, u"采购报价明细表", "Tfrm_repPurPriceDetail"},

    {0, u"接外加工"},
    {1, u"产品接外加工收货单", "Tfrm_RecIn"},
    {1, u"产品接外加工送货单", "Tfrm_RecOut"},
    {1, u"产品接外加工退货单", "Tfrm_RecOutT"},

    {0, u"外发加工"},
    {1, u"外发出货单", "Tfrm_SenOut"},
    {1, u"-"},
    {1, u"外发收货单", "Tfrm_SenIn"},
    {1, u"外发退货单", "Tfrm_SenInT"},

    {0, u"应收应付"},
    {1, u"应收款单", "Tfrm_payIn"},
    {1, u"应付款单", "Tfrm_payOut"},
    {1, u"往来账核销", "Tfrm_paycheck"},
    {1, u"应收应付报表"},
    {2, u"销售出货应收账款汇总表", "Tfrm_repPayInSum"},
    {2, u"采购进货应付账款汇总表", "Tfrm_repPayOutSum"},
    {2, u"来料加工应收账款汇总表", "Tfrm_repPayRecSum"},
    {2, u"外发加工应付账款汇总表", "Tfrm_repPaySenSum"},
    {2, u"-"},
    {2, u"销售出货应收账款明细表", "Tfrm_reppayInDetail"},
    {2, u"采购进货应付账款明细表", "Tfrm_reppayoutDetail"},
    {2, u"来料加工应收账款明细表", "Tfrm_reppayRecDetail"},
    {2, u"外发加工应付账款明细表", "Tfrm_reppaySenDetail"},

    {0, u"往来中心"},
    {1, u"联系记录", nullptr, 0, false, u"联系记录菜单"},
    {2, u"联系记录", "Tfrm_LinkRec"},
    {2, u"-"},
    {2, u"联系方式", "Tfrm_BasLXFS"},
    {2, u"联系目的", "Tfrm_BasLXmd"},
    {1, u"邮件中心", nullptr, 0, false, u"邮件中心菜单"},
    {2, u"邮件中心", "cmd:MailCentre"},
    {2, u"-"},
    {2, u"发邮件", "cmd:SendMail"},
    {2, u"邮件群发", "cmd:ShowMuitSend", 1},
    {1, u"短信中心", nullptr, 0, false, u"短信中心菜单"},
    {2, u"短信中心", "Tfrm_smsMain"},
    {2, u"-"},
    {2, u"登录短信服务器", "Tfrm_loginsms"},
    {2, u"发短信", "cmd:ShowSendSms", 1},
    {2, u"短信群发", "cmd:ShowMuitSend", 0},
    {1, u"实用查询"},
    {2, u"万年历", "Tfrm_Lumavel"},
    {2, u"邮编区号", "modal:Tmainform"},
    {2, u"中国黄历", "TFormMain", 11},
    {2, u"天气预报", "TFormMain", 1},
    {2, u"酒店查询", "TFormMain", 8},
    {2, u"MP3搜索下载", "TFormMain", 3},
    {2, u"航班查询", "TFormMain", 5},
    {2, u"列车时刻查询", "TFormMain", 6},
    {2, u"每日外汇牌价", "TFormMain", 7},
    {2, u"展会查询", "TFormMain", 9},
    {2, u"周公解梦", "TFormMain", 10},
    {2, u"地图查询", "TFormMain", 2},
    {2, u"手机区号", "TFormMain", 4},
    {1, u"计算器", "cmd:Calculator"},
    {1, u"浏览器", "TFormMain"},

    {0, u"经营报表"},
    {1, u"采购报表"},
    {2, u"采购订单汇总表--按厂商", nullptr, 0, Hidden},
    {2, u"采购计划汇总表", "Tfrm_repPurorderSumH"},
    {2, u"采购进货汇总表--按厂商", "Tfrm_repPurJHSum"},
    {2, u"采购进货汇总表--按货品", "Tfrm_repPurJHSumH"},
    {2, u"采购退货汇总表--按厂商", "Tfrm_repPurTHSum"},
    {2, u"采购退货汇总表--按货品", "Tfrm_repPurTHSumH"},
    {2, u"-"},
    {2, u"采购订单明细表--按厂商", nullptr, 0, Hidden},
    {2, u"采购计划明细表", "Tfrm_repPurOrderDetailH"},
    {2, u"采购进货明细表--按厂商", "Tfrm_repPurJhDetail"},
    {2, u"采购进货明细表--按货品", "Tfrm_repPurJhDetailH"},
    {2, u"采购退货明细表--按厂商", "Tfrm_repPurThDetail"},
    {2, u"采购退货明细表--按货品", "Tfrm_repPurThDetailH"},
    {2, u"采购订单到期预警", "Tfrm_repPurOrdeDateOut"},
    {1, u"销售报表"},
    {2, u"销售订单预警", "Tfrm_repSalOrdeDateOut", 0, Hidden},
    {2, u"销售订单汇总表--按客户", "Tfrm_repSalOrderSum"},
    {2, u"销售订单汇总表--按产品", "Tfrm_repSalorderSumH"},
    {2, u"销售出货汇总表--按客户", "Tfrm_repSalcHSum"},
    {2, u"销售出货汇总表--按货品", "Tfrm_repSalcHSumH"},
    {2, u"销售退货汇总表--按客户", "Tfrm_repSalTHSum"},
    {2, u"销售退货汇总表--按货品", "Tfrm_repSalTHSumH"},
    {2, u"-"},
    {2, u"销售订单明细表--按客户", "Tfrm_repSalorderDetail"},
    {2, u"销售订单明细表--按产品", "Tfrm_repSalorderDetailH"},
    {2, u"销售出货明细表--按客户", "Tfrm_repSalchDetail"},
    {2, u"销售出货明细表--按货品", "Tfrm_repSalchDetailH"},
    {2, u"销售退货明细表--按客户", "Tfrm_repSalthDetail"},
    {2, u"销售退货明细表--按货品", "Tfrm_repSalThDetailH"},
    {2, u"-"},
    {2, u"低于参考销价产品报表", "Tfrm_repSalchReport"},
    {2, u"销售毛利汇总表", "Tfrm_repSalGainSumH"},
    {2, u"销售毛利明细表", "Tfrm_repSalGainDetailH"},
    {1, u"仓库报表"},
    {2, u"仓库进出存汇总表", "Tfrm_repDepotSum"},
    {2, u"仓库进出存明细表", "Tfrm_repDepotDetail"},
    {2, u"仓库调拔汇总表", "Tfrm_repDepotInoutSum"},
    {2, u"仓库调拔明细表", "Tfrm_repDepotinOutDetailH"},
    {2, u"部门进出汇总统计表", "Tfrm_repDepetInOutSum"},
    {2, u"部门进出明细统计表", "Tfrm_repDepetInoutDetail"},
    {2, u"物料进出汇总表", "Tfrm_repMaterInOutSum"},
    {2, u"-"},
    {2, u"高于库存上限报警", "Tfrm_DepotTop"},
    {2, u"低于库存下限报警", "Tfrm_DepotDown"},
    {1, u"来料加工"},
    {2, u"来料加工收货汇总表--按客户", "Tfrm_repRecInSum"},
    {2, u"来料加工收货汇总表--按产品", "Tfrm_repRecInSumH"},
    {2, u"来料加工送货汇总表--按客户", "Tfrm_repRecOutSum"},
    {2, u"来料加工送货汇总表--按产品", "Tfrm_repRecOutSumH"},
    {2, u"来料加工退货汇总表--按客户", "Tfrm_repRecOutTSum"},
    {2, u"来料加工退货汇总表--按产品", "Tfrm_repRecOutTSumH"},
    {2, u"-"},
    {2, u"来料加工收货明细表--按客户", "Tfrm_repRecInDetail"},
    {2, u"来料加工收货明细表--按产品", "Tfrm_repRecInDetailH"},
    {2, u"来料加工送货明细表--按客户", "Tfrm_repRecOutDetail"},
    {2, u"来料加工送货明细表--按产品", "Tfrm_repRecOutDetailH"},
    {2, u"来料加工退货明细表--按客户", "Tfrm_repRecOutTDetail"},
    {2, u"来料加工退货明细表--按产品", "Tfrm_repRecOutTDetailH"},
    {1, u"外发管理"},
    {2, u"外发出货汇总表--按厂商", "Tfrm_reSenOutSum"},
    {2, u"外发出货汇总表--按产品", "Tfrm_SenOutSumH"},
    {2, u"外发收货汇总表--按厂商", "Tfrm_reSenInSum"},
    {2, u"外发收货汇总表--按产品", "Tfrm_SenInSumH"},
    {2, u"外发退货汇总表--按厂商", "Tfrm_reSentInSum"},
    {2, u"外发退货汇总表--按产品", "Tfrm_SenIntSumH"},
    {2, u"-"},
    {2, u"外发出货明细表--按厂商", "Tfrm_repSenOutDetail"},
    {2, u"外发出货明细表--按产品", "Tfrm_repSenOutDetailH"},
    {2, u"外发收货明细表--按厂商", "Tfrm_repSenINDetail"},
    {2, u"外发收货明细表--按产品", "Tfrm_repSenInDetailH"},
    {2, u"外发退货明细表--按厂商", "Tfrm_repSenINTDetail"},
    {2, u"外发退货明细表--按产品", "Tfrm_repSenIntDetailH"},
    {1, u"统计分析"},
    {2, u"月销售额统计", "Tfrm_repSalTJ"},
    {2, u"销售结构分析", "Tfrm_repSalTJStruct"},
    {2, u"销售价格分析", "Tfrm_repSalTJPrice"},
    {2, u"-"},
    {2, u"月进货额统计", "Tfrm_repPurTJ"},
    {2, u"进货结构分析", "Tfrm_repPurTJStruct"},
    {2, u"进货价格分析", "Tfrm_repPurTJPrice"},
    {1, u"模具报表"},
    {2, u"客户起模订单明细表", "Tfrm_repModorderDetail"},
    {2, u"模具加工订购单明细表", "Tfrm_repModPurDetailH"},
    {2, u"-"},
    {2, u"模具进货汇总表", nullptr, 0, Hidden},
    {2, u"模具退货汇总表", nullptr, 0, Hidden},
    {2, u"模具进货明细表", "Tfrm_repModInDetailH"},
    {2, u"模具退货明细表", "Tfrm_repModInDetailHT"},
    {1, u"经营简报（一）", "Tfrm_repJYJB"},
    {1, u"经营简报（二）", "Tfrm_repJYJB2"},
    {1, u"流水账查询", "Tfrm_repAllDetail"},
    {1, u"收款对账", "Tfrm_repDZ"},

    {0, u"系统维护"},
    {1, u"操作员资料", "Tfrm_Oper"},
    {1, u"操作组资料", "Tfrm_OpGroup"},
    {1, u"组用户资料", "Tfrm_operGroup"},
    {1, u"权限设置", "Tfrm_RightSet"},
    {1, u"程式清单", "admin:Tfrm_AreaInfo"},
    {1, u"数据字段", nullptr, 0, Hidden},
    {1, u"操作日誌", "Tfrm_sysLog"},
    {1, u"修改密码", "modal:Tfrm_editPassword"},
    {1, u"sql监视器", "Tfrm_sqlMonitor"},

    {0, u"窗体"},
    {1, u"全部最小化", "cmd:MinimizeAll"},
    {1, u"水平平铺", "cmd:TileHorizontal"},
    {1, u"垂直平铺", "cmd:TileVertical"},
    {1, u"排列图列", "cmd:ArrangeIcons"},
    {1, u"关闭", "cmd:CloseChild", 0, false, u"关闭子窗体"},
    {1, u"背景图设置", "window:Tfrm_bkPicture"},
    {1, u"操作导航", "cmd:StartPage"},
    {1, u"-", nullptr, 0, false, u"窗体分隔"},

    {0, u"帮助"},
    {1, u"帮助文件", "cmd:Help", 0, false, nullptr, "F1"},
    {1, u"关于", "cmd:About"},
};

// The account-set menus that close with the account set.
#define ACCOUNT_SET_MENUS                                                                                             \
    u"基本资料", u"销售采购", u"采购管理", u"仓库管理", u"价格模具", u"模具管理", u"接外加工", u"外发加工",           \
        u"应收应付", u"经营报表", u"系统维护", u"结账", u"操作导航", u"往来中心"

// Initialising shows the file, window and help menus and 启用账套. Only listed keys change, and every
// other key keeps what the previous state left.
constexpr const char16_t *InitialisingShown[] = {u"文件", u"启用账套", u"窗体", u"帮助"};
// Hides every account-set menu except 基本资料 and 结账. The basic-data menu therefore keeps its earlier
// visibility, and the rule's caption renames it 账套数据初始化.
constexpr const char16_t *InitialisingHidden[] = {u"销售采购", u"采购管理", u"仓库管理", u"价格模具",
                                                  u"模具管理", u"接外加工", u"外发加工", u"应收应付",
                                                  u"经营报表", u"系统维护", u"操作导航", u"往来中心"};
// InUse shows the three base menus and every account-set menu except 采购管理 and 结账. It does not list
// the file entries that Closed hides, such as 关闭账套, so those keep their previous visibility.
constexpr const char16_t *InUseShown[] = {u"文件", u"基本资料", u"销售采购", u"仓库管理", u"价格模具",
                                          u"模具管理", u"接外加工", u"外发加工", u"应收应付", u"往来中心",
                                          u"经营报表", u"系统维护", u"窗体", u"帮助", u"操作导航"};
// 启用账套 goes away once the account set is in use; 采购管理 stays hidden as in the design.
constexpr const char16_t *InUseHidden[] = {u"采购管理", u"启用账套"};
// Closed leaves only the three menus that need no account set.
constexpr const char16_t *ClosedShown[] = {u"文件", u"窗体", u"帮助"};
// Besides the account-set menus, this hides each file entry except 新建套账, 打开账套 and 退出. It also
// hides both keyed separators and 背景图设置.
constexpr const char16_t *ClosedHidden[] = {ACCOUNT_SET_MENUS, u"关闭账套", u"账套选项", u"启用账套", u"数据备份",
                                            u"数据恢复", u"更换操作员", u"文件分隔1", u"文件分隔2", u"背景图设置"};
// Opening shows 启用账套 with the three base menus and hides the account-set menus. The file entries
// that Closed hid, such as 关闭账套 and 数据备份, stay as they were.
constexpr const char16_t *OpeningShown[] = {u"文件", u"窗体", u"帮助", u"启用账套"};
constexpr const char16_t *OpeningHidden[] = {ACCOUNT_SET_MENUS};
// Reopened only shows, and lists 14 keys: every file entry that Closed hid, 基本资料, 外发加工, 应收应付,
// 经营报表, 系统维护 and 窗体. 销售采购, 仓库管理, 价格模具, 模具管理, 接外加工, 往来中心 and 操作导航 are not listed, so they keep what
// the previous state left.
constexpr const char16_t *ReopenedShown[] = {u"基本资料", u"外发加工", u"应收应付", u"经营报表", u"系统维护",
                                             u"窗体", u"关闭账套", u"账套选项", u"文件分隔1", u"文件分隔2",
                                             u"启用账套", u"数据备份", u"数据恢复", u"更换操作员"};
#undef ACCOUNT_SET_MENUS

// Each rule is built from its state's shown and hidden lists plus the caption for the 基本资料 menu. A
// nullptr caption leaves it as the previous state set it. applyState finds that menu by key, not
// by caption, so a renamed caption does not lose it.
constexpr MenuStateRule Initialising{InitialisingShown, InitialisingHidden, u"账套数据初始化"};
constexpr MenuStateRule InUse{InUseShown, InUseHidden, u"基本资料"};
constexpr MenuStateRule Closed{ClosedShown, ClosedHidden, nullptr};
constexpr MenuStateRule Opening{OpeningShown, OpeningHidden, nullptr};
// The empty braces give an empty hidden list, so Reopened hides nothing.
constexpr MenuStateRule Reopened{ReopenedShown, {}, u"基本资料"};
// With empty lists and no caption, applyState changes nothing and only emits allowedChanged.
constexpr MenuStateRule NoChange{{}, {}, nullptr};

} // namespace

// Design has no rule because applyState handles it before calling here. Design, and any value
// outside the listed cases, falls through to NoChange.
const MenuStateRule &menuStateRule(MenuState state)
{
    switch (state) {
    case MenuState::Initialising:
        return Initialising;
    case MenuState::InUse:
        return InUse;
    case MenuState::Closed:
        return Closed;
    case MenuState::Opening:
        return Opening;
    case MenuState::Reopened:
        return Reopened;
    case MenuState::Design:
        break;
    }
    return NoChange;
}

// MainMenu keeps pointers and references into this table, both in m_rows and in trigger handlers.
// They stay valid for the whole run because the array has static storage.
std::span<const MenuRow> mainMenuRows()
{
    return Rows;
}
