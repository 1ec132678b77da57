#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "ContactFixture.h"
#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/masterdata/Tfrm_AreaInfo.h"
#include "app/masterdata/Tfrm_Areaaddtion.h"
#include "app/masterdata/Tfrm_CUSTITEMAddtion.h"
#include "app/masterdata/Tfrm_CustItem.h"
#include "app/masterdata/Tfrm_Depot.h"
#include "app/masterdata/Tfrm_DepotAddtion.h"
#include "app/masterdata/Tfrm_Employee.h"
#include "app/masterdata/Tfrm_LinkRec.h"
#include "app/masterdata/Tfrm_PayMode.h"
#include "app/masterdata/Tfrm_WareInfo.h"
#include "app/masterdata/Tfrm_WareInfoaddtion.h"
#include "app/masterdata/Tfrm_company.h"
#include "app/masterdata/Tfrm_companyaddtion.h"
#include "app/masterdata/Tfrm_departMent.h"
#include "app/trade/Tfrm_InitDepot.h"
#include "app/trade/Tfrm_InitDepotAddtion.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "support/ModalDriver.h"

using Button = ui::DialogService::Button;
using admintest::type;
using testsupport::onModal;

namespace {

// The traders and contact records of ContactFixture, and: the warehouses W1
// 主仓 and W3 三仓, the departments D1 and D3, the employees E1 and E3, the
// unit 个, the goods types 01 五金 (10) and 02 工具 (12), the goods G1 and G3
// (工具), a cash account 备用金 and the account set started on 2024-01-01.
class SavedRowsTest : public tradertest::ContactFixture
{
protected:
    void SetUp() override
    {
        ContactFixture::SetUp();
        for (const char *sql : {
                 "insert into BAS_DEPOT (STOREID, CODE, NAME) values (801, 'W1', '主仓')",
                 "insert into BAS_DEPOT (STOREID, CODE, NAME) values (803, 'W3', '三仓')",
                 "insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (801, 'D1', '一部')",
                 "insert into BAS_DEPT (DEPARTMENTID, CODE, NAME) values (803, 'D3', '三部')",
                 "insert into BAS_EMP (EMPID, CODE, NAME) values (801, 'E1', '张一')",
                 "insert into BAS_EMP (EMPID, CODE, NAME) values (803, 'E3', '张三')",
                 "insert into BAS_UNIT (UNITID, NAME) values (801, '个')",
                 "insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (810, null, '01', '五金')",
                 "insert into BAS_WARETYPE (GDTYPEID, PARENTID, CODE, NAME) values (812, null, '02', '工具')",
                 "insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE) "
                 "values (801, 'G1', '扳手', 812, 801, 1, 3)",
                 "insert into BAS_WAREINF (GOODSID, CODE, NAME, GDTYPEID, UNITID, PERNUM, COSTTYPE) "
                 "values (803, 'G3', '钳子', 812, 801, 1, 3)",
                 "insert into CAS_ACCOUNT (ACCOUNTID, NAME, ISCASH) values (801, '备用金', 1)",
                 "update BASESYSTEMINFO set DATAVALUE='2024-01-01' where NAME='StartDate'",
                 "execute procedure SYS_KEYGEN_SYNC"})
            execAccountSet(QString::fromUtf8(sql));
    }

    // The row of the data set whose field holds the value; -1 when none.
    static int rowWith(db::DataSet &ds, const char16_t *field, const QString &value)
    {
        ds.fetchAll();
        for (int r = 0; r < ds.rowCount(); ++r)
            if (ds.value(r, ds.fieldIndex(field)).toString() == value)
                return r;
        return -1;
    }
    // The values of a field as the grid shows its rows, top to bottom.
    static QStringList shown(grid::DataGrid &grid, const char16_t *field)
    {
        grid.fetchAllRows();
        const int column = grid.findColumn(QString::fromUtf16(field));
        QStringList out;
        for (int r = 0; r < grid.proxy()->rowCount(); ++r) {
            const QVariant v = grid.proxy()->value(r, column);
            out << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString());
        }
        return out;
    }
    static void choose(ui::LookupComboBox *box, int key) { Q_EMIT box->keyChosen(QVariant(key)); }
    // A tree node (an area, a goods type) entered in the node dialog that
    // shows next, saved with "保存退出&S".
    static void addNode(const char *code, const char *name)
    {
        onModal<Tfrm_Areaaddtion>([code, name](Tfrm_Areaaddtion *node) {
            type(node->editor<QLineEdit>(u"NAME"), QString::fromUtf8(name));
            type(node->editor<QLineEdit>(u"CODE"), QString::fromUtf8(code));
            node->saveCloseClick();
        });
    }
    // "取消退出&C", confirmed.
    void cancel(Tfrm_baseabcAddtion *d)
    {
        dialogs.expectMessage(Button::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->cancelCloseClick();
    }
};

using ListMaker = std::function<std::unique_ptr<Tfrm_Baseabc>()>;
template<typename W>
ListMaker maker(int id = 0)
{
    return [id] { return std::make_unique<W>(nullptr, id); };
}

} // namespace

// "保存新增&N" shows the saved row in the list at once, as the list's select
// reads it (the names it joins or looks up filled in), while the dialog goes
// on with a new row; also in a list that showed nothing before.
TEST_F(SavedRowsTest, SaveAndNewShowsTheSavedRowAtOnceAsTheListReadsIt)
{
    using Dialog = Tfrm_baseabcAddtion;
    const struct
    {
        const char *list;
        ListMaker make;
        std::function<void(Dialog *)> fill;
        const char16_t *keyField;
        const char *key;
        const char16_t *joinedField; // a name the list joins or looks up
        const char *joined;
    } cases[] = {
        {"仓库资料", maker<Tfrm_Depot>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W2"));
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("二仓"));
         },
         u"CODE", "W2", u"NAME", "二仓"},
        {"部门资料", maker<Tfrm_departMent>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("D2"));
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("二部"));
         },
         u"CODE", "D2", u"NAME", "二部"},
        {"员工资料", maker<Tfrm_Employee>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("E2"));
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("张二"));
         },
         u"CODE", "E2", u"NAME", "张二"},
        {"结算方式", maker<Tfrm_PayMode>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("P9"));
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("月结"));
             choose(d->editor<ui::LookupComboBox>(u"ACCOUNTID"), 801);
         },
         u"CODE", "P9", u"ACCOUNTNAME", "备用金"},
        // An area added from the dialog's lookup names the new trader's.
        {"客户资料", maker<Tfrm_company>(1),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("新客户"));
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("N1"));
             if (!d->editor<QCheckBox>(u"ISCLIENT")->isChecked())
                 d->editor<QCheckBox>(u"ISCLIENT")->click();
             addNode("03", "华南");
             Q_EMIT d->editor<ui::LookupComboBox>(u"AREAID")->addRequested();
         },
         u"CODE", "N1", u"AREANAME", "华南"},
        // The goods list opens on no goods: the new one shows among all, with
        // a type added from the dialog's lookup.
        {"货品资料", maker<Tfrm_WareInfo>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("G2"));
             type(d->editor<QComboBox>(u"NAME")->lineEdit(), QStringLiteral("锤子"));
             addNode("03", "刀具");
             Q_EMIT d->editor<ui::LookupComboBox>(u"GDTYPEID")->addRequested();
             type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("1"));
         },
         u"CODE", "G2", u"TYPENAME", "刀具"},
        // So does the opening stock, its goods and warehouse joined.
        {"初始化库存", maker<Tfrm_InitDepot>(),
         [](Dialog *d) {
             d->dsMaster()->setValue(u"STOREID", 803);
             d->dsMaster()->setValue(u"GOODSID", 801);
             type(d->editor<QLineEdit>(u"QUANTITY"), QStringLiteral("5"));
             type(d->editor<QLineEdit>(u"PRICE"), QStringLiteral("2"));
         },
         u"CODE", "G1", u"STORENAME", "三仓"},
        {"自定义选项", maker<Tfrm_CustItem>(),
         [](Dialog *d) {
             type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("M8"));
             type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("S8"));
         },
         u"CODE", "S8", u"NAME", "M8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const std::unique_ptr<Tfrm_Baseabc> list = c.make();
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        onModal<Dialog>([&](Dialog *d) {
            c.fill(d);
            d->saveNewClick();
            ASSERT_TRUE(d->isVisible());
            EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
            const int row = rowWith(*list->viewFDB, c.keyField, QString::fromUtf8(c.key));
            ASSERT_GE(row, 0);
            EXPECT_EQ(list->viewFDB->value(row, list->viewFDB->fieldIndex(c.joinedField)).toString(),
                      QString::fromUtf8(c.joined));
            cancel(d);
        });
        list->act_addExecute();
        EXPECT_GE(rowWith(*list->viewFDB, c.keyField, QString::fromUtf8(c.key)), 0);
        dialogs.verifyAllConsumed();
    }
}

// A saved row, new or changed, takes its place in the list's order: the
// grid's own sort (the basic files, by code, newest first), else the order
// of the list's select (goods and traders by code, opening stock by
// warehouse, contact records newest first).
TEST_F(SavedRowsTest, ASavedRowTakesItsPlaceInTheListsOrder)
{
    // The shown values among those of the case, in the grid's order.
    const auto among = [](const QStringList &all, const QStringList &ours) {
        QStringList out;
        for (const QString &v : all)
            if (ours.contains(v))
                out << v;
        return out;
    };
    {
        SCOPED_TRACE("仓库资料");
        Tfrm_Depot list(nullptr, 0);
        onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
            type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("W2"));
            type(d->editor<QLineEdit>(u"NAME"), QStringLiteral("二仓"));
            d->saveCloseClick();
        });
        list.act_addExecute();
        EXPECT_EQ(among(shown(*list.DBGridEh1, u"CODE"), {"W1", "W2", "W3"}), (QStringList{"W3", "W2", "W1"}));
        EXPECT_EQ(list.viewFDB->value(u"CODE").toString(), QStringLiteral("W2"));
    }
    {
        SCOPED_TRACE("货品资料");
        Tfrm_WareInfo list(nullptr, 0);
        list.tvWareType->setCurrentItem(list.tvWareType->findItems(QStringLiteral("02|工具"), Qt::MatchRecursive).first());
        list.typeClicked();
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("G2"));
            type(d->editor<QComboBox>(u"NAME")->lineEdit(), QStringLiteral("锤子"));
            choose(d->editor<ui::LookupComboBox>(u"GDTYPEID"), 812);
            type(d->editor<QLineEdit>(u"PERNUM"), QStringLiteral("1"));
            d->saveCloseClick();
        });
        list.act_addExecute();
        EXPECT_EQ(shown(*list.DBGridEh1, u"CODE"), (QStringList{"G1", "G2", "G3"}));
        // A code changed moves the goods to its new place.
        ASSERT_GE(rowWith(*list.viewFDB, u"CODE", QStringLiteral("G1")), 0);
        list.viewFDB->setRecNo(rowWith(*list.viewFDB, u"CODE", QStringLiteral("G1")));
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            type(d->editor<QLineEdit>(u"CODE"), QStringLiteral("G4"));
            d->saveCloseClick();
        });
        list.act_EditExecute();
        EXPECT_EQ(shown(*list.DBGridEh1, u"CODE"), (QStringList{"G2", "G3", "G4"}));
    }
    {
        SCOPED_TRACE("初始化库存");
        Tfrm_InitDepot list(nullptr, 0);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        for (const auto &[store, goods] : {std::pair{803, 801}, std::pair{801, 803}}) {
            onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
                d->dsMaster()->setValue(u"STOREID", store);
                d->dsMaster()->setValue(u"GOODSID", goods);
                type(d->editor<QLineEdit>(u"QUANTITY"), QStringLiteral("1"));
                type(d->editor<QLineEdit>(u"PRICE"), QStringLiteral("1"));
                d->saveCloseClick();
            });
            list.act_addExecute();
        }
        // By warehouse name: 三仓 before 主仓.
        EXPECT_EQ(shown(*list.DBGridEh1, u"STORENAME"), (QStringList{"三仓", "主仓"}));
    }
    {
        SCOPED_TRACE("联系记录");
        Tfrm_LinkRec log(nullptr, 0);
        log.act_addExecute();
        log.qryMaster->setValue(u"BILLDATE", QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
        log.qryMaster->setValue(u"TITLE", QStringLiteral("回访"));
        log.qryMaster->setValue(u"EMPID", 1);
        log.edtLinkman->setText(QStringLiteral("王四"));
        log.qryMaster->setValue(u"LINKMAN", QStringLiteral("王四"));
        log.act_SaveExecute();
        ASSERT_EQ(log.qryMaster->state(), db::DataSet::State::Browse);
        EXPECT_EQ(shown(*log.DBGridEh2, u"LINKMAN"), (QStringList{"王二", "王四", "王一"}));
        EXPECT_EQ(log.qryMaster->value(u"LINKMAN").toString(), QStringLiteral("王四"));
    }
}

// The titles' marker tells the order the rows have: the grid's own sort or
// the order of the list's select, on the column of that field, and none
// where the rows have no order.
TEST_F(SavedRowsTest, TheSortMarkerTellsTheOrderTheRowsHave)
{
    const struct
    {
        const char *list;
        ListMaker make;
        std::function<void(Tfrm_Baseabc &)> choose; // what the operator picks first
        const char16_t *field;                       // nullptr: no marker
        Qt::SortOrder order;
    } cases[] = {
        {"仓库资料", maker<Tfrm_Depot>(), {}, u"CODE", Qt::DescendingOrder},
        {"部门资料", maker<Tfrm_departMent>(), {}, u"CODE", Qt::DescendingOrder},
        {"员工资料", maker<Tfrm_Employee>(), {}, u"CODE", Qt::DescendingOrder},
        {"客户资料", maker<Tfrm_company>(1), {}, nullptr, Qt::AscendingOrder},
        {"客户资料 by area", maker<Tfrm_company>(1),
         [](Tfrm_Baseabc &l) {
             auto &traders = static_cast<Tfrm_company &>(l);
             traders.fillAreaTree();
             traders.tvArea->setCurrentItem(traders.tvArea->findItems(QStringLiteral("01|华东"), Qt::MatchRecursive).first());
             traders.areaClicked();
         },
         u"CODE", Qt::AscendingOrder},
        {"货品资料 by type", maker<Tfrm_WareInfo>(),
         [](Tfrm_Baseabc &l) {
             auto &goods = static_cast<Tfrm_WareInfo &>(l);
             goods.tvWareType->setCurrentItem(goods.tvWareType->topLevelItem(0));
             goods.typeClicked();
         },
         u"CODE", Qt::AscendingOrder},
        {"初始化库存 by warehouse", maker<Tfrm_InitDepot>(),
         [this](Tfrm_Baseabc &l) {
             for (const auto &[id, goods, store] : {std::tuple{851, 801, 801}, std::tuple{852, 803, 803}})
                 execAccountSet(QStringLiteral("insert into BAS_FULLBILL (ID, BILLID, BILLTYPE, ITEMNO, BILLCODE, BILLDATE, "
                                               "GOODSID, STOREID, IOFLAG, QUANTITY, PRICE, AMOUNT, EQTY, EPRICE, EAMOUNT, "
                                               "PERNUM) values (?, -3, -3, ?, '期初~~3', '2023-12-31', ?, ?, 1, 1, 1, 1, 1, "
                                               "1, 1, 1)"),
                                {id, id, goods, store});
             static_cast<Tfrm_InitDepot &>(l).dcbDepotChange();
         },
         u"STORENAME", Qt::AscendingOrder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        const std::unique_ptr<Tfrm_Baseabc> list = c.make();
        list->setAttribute(Qt::WA_DeleteOnClose, false);
        if (c.choose)
            c.choose(*list);
        QHeaderView *titles = list->DBGridEh1->horizontalHeader();
        ASSERT_EQ(titles->isSortIndicatorShown(), c.field != nullptr);
        if (!c.field)
            continue;
        const int column = list->DBGridEh1->findColumn(QString::fromUtf16(c.field));
        EXPECT_EQ(titles->sortIndicatorSection(), column);
        EXPECT_EQ(titles->sortIndicatorOrder(), c.order);
        // And the rows have that order.
        QStringList values = shown(*list->DBGridEh1, c.field), sorted = values;
        std::sort(sorted.begin(), sorted.end());
        if (c.order == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        ASSERT_GE(values.size(), 2);
        EXPECT_EQ(values, sorted);
    }
    // A bill-like list ordered by its select: the contact records, newest first.
    Tfrm_LinkRec log(nullptr, 0);
    QHeaderView *titles = log.DBGridEh2->horizontalHeader();
    EXPECT_TRUE(titles->isSortIndicatorShown());
    EXPECT_EQ(titles->sortIndicatorSection(), log.DBGridEh2->findColumn(QStringLiteral("BILLDATE")));
    EXPECT_EQ(titles->sortIndicatorOrder(), Qt::DescendingOrder);
}

// A row saved in a dialog shows at once in the trees, boxes and lists of
// the windows that read its table: a goods type, an area or a warehouse
// added from a lookup's "新增" inside another dialog, a colour added from
// the goods dialog in the option list, a goods type in the tree editor.
TEST_F(SavedRowsTest, ARowSavedInANestedDialogShowsInTheTreesAndListsThatReadIt)
{
    const auto nodes = [](QTreeWidget *tree, const char *text) {
        return tree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive).size();
    };
    {
        SCOPED_TRACE("货品资料: a goods type from the goods dialog, also in the tree editor");
        Tfrm_WareInfo list(nullptr, 0);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        Tfrm_AreaInfo types(nullptr, 0);
        types.setWindowTitle(QStringLiteral("货品类别"));
        types.SetupTree(*treeWindowConfig(QStringLiteral("货品类别")));
        list.tvWareType->setCurrentItem(list.tvWareType->findItems(QStringLiteral("02|工具"), Qt::MatchRecursive).first());
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            addNode("03", "刀具");
            Q_EMIT d->editor<ui::LookupComboBox>(u"GDTYPEID")->addRequested();
            EXPECT_EQ(nodes(list.tvWareType, "03|刀具"), 1);
            // The node chosen before stays chosen.
            EXPECT_EQ(list.tvWareType->currentItem()->text(0), QStringLiteral("02|工具"));
            EXPECT_GE(rowWith(*types.T1, u"NAME", QStringLiteral("刀具")), 0);
            cancel(d);
        });
        list.act_addExecute();
    }
    {
        SCOPED_TRACE("客户资料: an area from the trader dialog");
        Tfrm_company list(nullptr, 1);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.fillAreaTree();
        onModal<Tfrm_companyaddtion>([&](Tfrm_companyaddtion *d) {
            addNode("03", "华南");
            Q_EMIT d->editor<ui::LookupComboBox>(u"AREAID")->addRequested();
            EXPECT_EQ(nodes(list.tvArea, "03|华南"), 1);
            cancel(d);
        });
        list.act_addExecute();
    }
    {
        SCOPED_TRACE("初始化库存: a warehouse from the opening-stock dialog");
        Tfrm_InitDepot list(nullptr, 0);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        list.dcbDepot->setCurrentIndex(list.dcbDepot->findText(QStringLiteral("三仓")));
        onModal<Tfrm_InitDepotAddtion>([&](Tfrm_InitDepotAddtion *d) {
            onModal<Tfrm_DepotAddtion>([](Tfrm_DepotAddtion *depot) {
                type(depot->editor<QLineEdit>(u"CODE"), QStringLiteral("W5"));
                type(depot->editor<QLineEdit>(u"NAME"), QStringLiteral("五仓"));
                depot->saveCloseClick();
            });
            Q_EMIT d->editor<ui::LookupComboBox>(u"STOREID")->addRequested();
            EXPECT_GE(list.dcbDepot->findText(QStringLiteral("五仓")), 0);
            EXPECT_EQ(list.dcbDepot->currentText(), QStringLiteral("三仓"));
            cancel(d);
        });
        list.act_addExecute();
    }
    {
        SCOPED_TRACE("自定义选项: a colour from the goods dialog");
        Tfrm_CustItem options(nullptr, 0);
        options.setAttribute(Qt::WA_DeleteOnClose, false);
        options.dbcom->setCurrentIndex(options.dbcom->findData(21));
        Tfrm_WareInfo list(nullptr, 0);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        onModal<Tfrm_WareInfoaddtion>([&](Tfrm_WareInfoaddtion *d) {
            onModal<Tfrm_CUSTITEMAddtion>([](Tfrm_CUSTITEMAddtion *option) {
                type(option->editor<QLineEdit>(u"NAME"), QStringLiteral("朱红"));
                type(option->editor<QLineEdit>(u"CODE"), QStringLiteral("C9"));
                option->saveCloseClick();
            });
            Q_EMIT d->editor<ui::LookupComboBox>(u"COLOR")->addRequested();
            EXPECT_GE(rowWith(*options.viewFDB, u"NAME", QStringLiteral("朱红")), 0);
            cancel(d);
        });
        list.act_addExecute();
    }
    dialogs.verifyAllConsumed();
}
