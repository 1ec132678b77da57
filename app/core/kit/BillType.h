#pragma once

// The bill types: one number per kind of business document, used alike as
// the window's module code (rights), the print-template type, the numbering
// rule of BAS_BILLTYPE, REFERBILLTYPE of copied lines and BILLTYPE of the
// stock ledger. The table below is the one place that names, for every
// type, its window class, menu caption, edit-page title, bill table (as the
// window passes it to fin_fun0021), lines table, the bill kind the window
// writes and its print view. It holds no widgets, so windows, the window
// opener, the rights seed and the tests all read it.

#include <QtCore/QString>

#include <array>
#include <string_view>

// BILLSTATE of every bill.
enum TBillState : int { bsSaved = 0, bsChecked = 1, bsVoid = 2 };

// BILLKIND where two bill types share one table.
enum TBillKind : int { bkNormal = 1, bkReturn = 2 };

// How approving the bill moves stock (the database does it).
enum class StockEffect {
    None,      // orders, price lists, mould orders, money bills
    In,        // into the line's warehouse
    Out,       // out of the line's warehouse
    Transfer,  // out of STOREID, into INSTOREID
    Count,     // the counted difference of a stocktake (signed)
    Value      // new cost price, no quantity
};

struct BillType
{
    int number;
    std::string_view windowClass;
    std::string_view caption;     // menu caption = window caption
    std::string_view title;       // edit-page title
    std::string_view billTable;   // as passed to fin_fun0021
    std::string_view linesTable;
    int kind;                     // BILLKIND the window writes; 0: the bill keeps its own kinds
    std::string_view printView;
    bool printOrdered;            // the print query orders by "序号"
    StockEffect stock;

    // Text accessors for the windows (UTF-8 literals to QString).
    [[nodiscard]] QString windowClassText() const;
    [[nodiscard]] QString captionText() const;
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString billTableText() const;
    [[nodiscard]] QString linesTableText() const;
    [[nodiscard]] QString printViewText() const;

    static const std::array<BillType, 32> &all();
    // The type of that number, or nullptr.
    static constexpr const BillType *find(int number);
    // The type whose window class is that name (exact case), or nullptr.
    static constexpr const BillType *findByWindowClass(std::string_view windowClass);
};

// Bill type numbers the code names.
enum TBillType : int {
    btPurOrder = 2, btPurJH = 4, btPurTH = 5, btSaleOrder = 12, btSaleCH = 14, btSaleTH = 15,
    btOtherIn = 22, btOtherOut = 23, btWareOut = 25, btTransfer = 26, btCheck = 30,
    btAdPrice = 31, btWareBack = 35, btPayOut = 61, btPayIn = 62, btPaycheck = 63,
    btProductIn = 76, btProductOut = 77, btSalePrice = 7037, btPurPrice = 7038, btRecIn = 7039,
    btRecOut = 7041, btRecOutT = 7042, btSenOut = 7043, btSenIn = 7045, btSenInT = 7046,
    btModOrder = 7048, btModPur = 7049, btModIn = 7050, btModInT = 7051, btProduceIn = 7077,
    btProduceOut = 7078
};

inline constexpr std::array<BillType, 32> kBillTypes = {{
    {2, "Tfrm_PurOrder", "采购计划单", "采购计划单", "pur_ORDER", "PUR_ORDERDETAIL", 1, "PurORDERREPORT", true, StockEffect::None},
    {4, "Tfrm_PurJH", "采购收货", "采购进货单", "pur_buy", "PUR_BUYDETAIL", 1, "BuyReport", true, StockEffect::In},
    {5, "Tfrm_PurTH", "采购退货", "采购退货单", "pur_buy", "PUR_BUYDETAIL", 2, "BuyReport", true, StockEffect::Out},
    {12, "Tfrm_SaleOrder", "销售订单", "销售订购单", "SAL_ORDER", "SAL_ORDERDETAIL", 1, "SALORDERREPORT", true, StockEffect::None},
    {14, "Tfrm_SaleCH", "销售出货", "销售出货单", "SAL_SELL", "SAL_SELLDETAIL", 1, "SellReport", true, StockEffect::Out},
    {15, "Tfrm_SaleTH", "销售退货", "销售退货单", "SAL_SELL", "SAL_SELLDETAIL", 2, "SellReport", true, StockEffect::In},
    {22, "Tfrm_DepotOtherIn", "其他入库", "其他入库单", "Depot_OtherIn", "DEPOT_OTHERINDETAIL", 1, "DEPOTOtherinREPORT", true, StockEffect::In},
    {23, "Tfrm_DepotOtherOut", "其他出库", "其他出库单", "Depot_OtherOut", "DEPOT_OTHEROUTDETAIL", 1, "DEPOTOtherOutREPORT", true, StockEffect::Out},
    {25, "Tfrm_DepotWareINOUT", "生产领料单", "生产领料单", "Depot_wareinout", "DEPOT_WAREINOUTDETAIL", 1, "DepotwareinoutREPORT", true, StockEffect::Out},
    {26, "Tfrm_DepotInOut", "仓库调拔单", "仓库调拔单", "Depot_InOut", "DEPOT_INOUTDETAIL", 1, "DepotInoutReport", true, StockEffect::Transfer},
    {30, "Tfrm_DepotChek", "盘点单", "盘点单", "Depot_check", "DEPOT_CHECKDETAIL", 1, "DEPOTOCHECKREPORT", true, StockEffect::Count},
    {31, "Tfrm_DepotAdPrice", "库存成本调价", "成本调价单", "Depot_adPrice", "DEPOT_ADPRICEDETAIL", 1, "DEPOTOCHECKREPORT", true, StockEffect::Value},
    {35, "Tfrm_DepotWareINOUTT", "生产退料单", "生产退料单", "Depot_wareinout", "DEPOT_WAREINOUTDETAIL", 2, "DepotwareinoutREPORT", true, StockEffect::In},
    {61, "Tfrm_payOut", "应付款单", "应付款单", "Pay_out", "PAY_OUTDETAIL", 1, "PayoutReport", true, StockEffect::None},
    {62, "Tfrm_payIn", "应收款单", "应收款单", "Pay_in", "PAY_INDETAIL", 1, "PayinReport", true, StockEffect::None},
    {63, "Tfrm_paycheck", "往来账核销", "往来账核销", "Pay_chek", "PAY_CHEKDETAIL", 0, "PayinReport", true, StockEffect::None},
    {76, "Tfrm_DepotProductINOUT", "成品入库单", "成品入库单", "Depot_productinout", "DEPOT_PRODUCTINOUTDETAIL", 1, "DEPOTPRODUCTINOUTREPORT", true, StockEffect::In},
    {77, "Tfrm_DepotProductINOUTT", "成品出库单", "成品出库单", "Depot_productinout", "DEPOT_PRODUCTINOUTDETAIL", 2, "DEPOTPRODUCTINOUTREPORT", true, StockEffect::Out},
    {7037, "Tfrm_SalePrice", "销售报价", "销售报价单", "sal_rpice", "SAL_RPICEDETAIL", 1, "RPiceReport", true, StockEffect::None},
    {7038, "Tfrm_PurPrice", "采购报价", "采购报价单", "Pur_rpice", "PUR_RPICEDETAIL", 1, "PurPriceREPORT", true, StockEffect::None},
    {7039, "Tfrm_RecIn", "产品接外加工收货单", "产品接外加工收货单", "Rec_in", "REC_INDETAIL", 1, "RECINREPORT", true, StockEffect::In},
    {7041, "Tfrm_RecOut", "产品接外加工送货单", "产品接外加工送货单", "Rec_out", "REC_OUTDETAIL", 1, "recoutREPORT", true, StockEffect::Out},
    {7042, "Tfrm_RecOutT", "产品接外加工退货单", "产品接外加工退货单", "Rec_out", "REC_OUTDETAIL", 2, "recoutREPORT", true, StockEffect::In},
    {7043, "Tfrm_SenOut", "外发出货单", "外发加工出货单", "Sen_out", "SEN_OUTDETAIL", 1, "SenoutREPORT", true, StockEffect::Out},
    {7045, "Tfrm_SenIn", "外发收货单", "外发加工收货单", "sen_in", "SEN_INDETAIL", 1, "SenINREPORT", true, StockEffect::In},
    {7046, "Tfrm_SenInT", "外发退货单", "外发加工退货单", "sen_in", "SEN_INDETAIL", 2, "SenINREPORT", true, StockEffect::Out},
    {7048, "Tfrm_Modorder", "客户起模订货单", "客户起模订货单", "Mod_order", "MOD_ORDERDETAIL", 1, "MODorderREPORT", false, StockEffect::None},
    {7049, "Tfrm_ModPur", "模具加工订购单", "模具加工订购单", "Mod_pur", "MOD_PURDETAIL", 1, "MODPURREPORT", false, StockEffect::None},
    {7050, "Tfrm_MODIN", "模具进货单", "模具进货单", "Mod_in", "MOD_INDETAIL", 1, "MODINREPORT", true, StockEffect::In},
    {7051, "Tfrm_MODINT", "模具退货单", "模具退货单", "Mod_in", "MOD_INDETAIL", 2, "MODINREPORT", true, StockEffect::Out},
    {7077, "Tfrm_DepotProduceINOUT", "生产入仓单", "生产入仓单", "Depot_produceinout", "DEPOT_PRODUCEINOUTDETAIL", 1, "DEPOTPRODUCeINOUTREPORT", true, StockEffect::In},
    {7078, "Tfrm_DepotProduceINOUTT", "生产出仓单", "生产出仓单", "Depot_produceinout", "DEPOT_PRODUCEINOUTDETAIL", 2, "DEPOTPRODUCeINOUTREPORT", true, StockEffect::Out},
}};

constexpr const BillType *BillType::find(int number)
{
    for (const BillType &t : kBillTypes)
        if (t.number == number)
            return &t;
    return nullptr;
}

constexpr const BillType *BillType::findByWindowClass(std::string_view windowClass)
{
    for (const BillType &t : kBillTypes)
        if (t.windowClass == windowClass)
            return &t;
    return nullptr;
}
