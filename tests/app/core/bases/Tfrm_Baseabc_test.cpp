/*
 * Exercises the list window base and its edit dialog through small test subclasses built from
 * constant descriptors, against a live account set with registry storage in a temporary directory.
 * SetUp clears the operator's right row for module 106 and adds two depots. Each test then grants
 * the eleven action flags it needs before opening a window, because the constructor checks rights
 * and throws when refused. Edit dialogs open modally by class name through ShowAddDialog and its
 * siblings. onModal hands each shown dialog to a lambda that drives and closes it, and
 * dialogs.expectMessage queues the answers to the questions the code asks.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "app/core/kit/AppError.h"
#include "app/core/bases/DialogOpeners.h"
#include "app/core/bases/Tfrm_Baseabc.h"
#include "app/core/bases/Tfrm_baseabcAddtion.h"
#include "app/core/kit/AppContext.h"
#include "app/core/kit/TLogInfo.h"
#include "app/core/datamodule/Tfrm_Base0003.h"
#include "app/core/grid/GridLayout.h"
#include "app/core/grid/MoneyCellDelegate.h"
#include "app/core/grid/SaveGridToFile.h"
#include "app/core/grid/TFrmSetColumn.h"
#include "app/core/grid/TQLDBFilterDialog.h"
#include "app/core/grid/TQLDBFilterForm.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/support/AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/grid/DataBinder.h"
#include "platform/grid/DataGrid.h"
#include "platform/win/Registry.h"
#include "support/ModalDriver.h"

using apptest::AppFixture;
using testsupport::onModal;
using DS = ui::DialogService;

namespace {

// Columns are listed in display order as field, then title. NAME is column 1, which the layout
// test relies on.
constexpr Tfrm_Baseabc::Column kColumns[] = {{u"CODE", u"仓库代号"}, {u"NAME", u"仓库名称"}, {u"LOCATION", u"位置"}};
// Holds the list's select, its table and key field, and the class name of its edit dialog.
constexpr Tfrm_Baseabc::Descriptor kList{u"SELECT STOREID,CODE,NAME,LOCATION,REMARK,inused FROM  BAS_DEPOT",
                                         u"BAS_DEPOT", u"STOREID", u"code", u"2001", kColumns, u"Tfrm_TestDepotAddtion"};

class Tfrm_TestDepot : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    // The title is set before InitWindow; the entry and close log rows checked below carry it.
    Tfrm_TestDepot(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
    {
        setWindowTitle(QStringLiteral("仓库资料"));
        InitWindow();
    }
};

// Both editors are text fields with the flag set. The tests below expect a save with an empty code
// to be refused with the empty-code message.
constexpr Tfrm_baseabcAddtion::Field kDepotFields[] = {{u"仓库代号", u"CODE", Tfrm_baseabcAddtion::FieldKind::Text, true},
                                                  {u"仓库名称", u"NAME", Tfrm_baseabcAddtion::FieldKind::Text, true}};
constexpr Tfrm_baseabcAddtion::Descriptor kDepotDialog{u"BAS_DEPOT", u"STOREID", kDepotFields,
                                                  u"select STOREID, CODE, NAME from BAS_DEPOT"};

class Tfrm_TestDepotAddtion : public Tfrm_baseabcAddtion
{
    Q_OBJECT
public:
    Tfrm_TestDepotAddtion(QWidget *owner, int) : Tfrm_baseabcAddtion(owner, kDepotDialog) {}
    // Editors are found by the field each is bound to.
    [[nodiscard]] QLineEdit *code() const { return editor<QLineEdit>(u"CODE"); }
    [[nodiscard]] QLineEdit *name() const { return editor<QLineEdit>(u"NAME"); }
};

// Registers both classes by name. This is how OpenMDIChild, ShowAddDialog and ShowTraderCard build
// them from strings.
TARVO_REGISTER_WINDOW(Tfrm_TestDepot)
TARVO_REGISTER_WINDOW(Tfrm_TestDepotAddtion)

// A list with an amount drawn as a money cell.
constexpr Tfrm_Baseabc::Column kAmountColumns[] = {
    {u"CODE", u"仓库代号"},
    {u"AMOUNT", u"金额", grid::ColumnKind::Money, grid::FooterType::Sum, 160, nullptr, true}};
// AMOUNT is STOREID times 1.5 with two decimals; for example, 901 gives 1351.50. The table and key
// are left null.
constexpr Tfrm_Baseabc::Descriptor kAmountList{
    u"SELECT STOREID, CODE, cast(STOREID * 1.5 as numeric(18,2)) as AMOUNT FROM BAS_DEPOT", nullptr, nullptr, u"code",
    u"2001", kAmountColumns, nullptr};

class Tfrm_TestAmounts : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    Tfrm_TestAmounts(QWidget *owner, int) : Tfrm_Baseabc(owner, kAmountList)
    {
        setWindowTitle(QStringLiteral("仓库金额"));
        InitWindow();
    }
};

// A window whose slot on the data set counts calls after its own members are
// gone.
class Tfrm_TestListener : public Tfrm_Baseabc
{
    Q_OBJECT
public:
    // Set in the destructor body, before the base class and QObject parts are torn down.
    static inline bool membersGone = false;
    static inline int lateCalls = 0;

    Tfrm_TestListener(QWidget *owner, int) : Tfrm_Baseabc(owner, kList)
    {
        InitWindow();
        // The slot is tied to this window, so Qt drops it only when the QObject part is destroyed.
        // Any resetDone between this class's destructor and that point is counted as a late call.
        connect(viewFDB, &db::DataSet::resetDone, this, [] {
            if (membersGone)
                ++lateCalls;
        });
    }
    ~Tfrm_TestListener() override { membersGone = true; }
};

const QString kNoListRights = QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！");

class ListBaseTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Layouts go to an ini file in the temporary directory, so no test sees another test's
        // stored widths.
        win::Registry::setStorageFile(registryDir.filePath(QStringLiteral("registry.ini")));
        dataModule->connectAccountSet(db::ConnectionString::parse(accountSetFile()));
        // Operator 1 is the one whose right row grant rewrites.
        appContext().logInfo().OpId = 1;
        // With no row, the operator starts without any right until a test grants one.
        execAccountSet(QStringLiteral("delete from BAS_RIGHT where RIGHTID=1 and OPERID=1 and MODID=106"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (901, 'W1', '一号仓')"));
        execAccountSet(QStringLiteral("insert into BAS_DEPOT (STOREID, CODE, NAME) values (902, 'W2', '二号仓')"));
    }
    void TearDown() override
    {
        win::Registry::setStorageFile({});
        AppFixture::TearDown();
    }

    void grant(const QString &flags)
    {
        execAccountSet(QStringLiteral("delete from BAS_RIGHT where RIGHTID=1 and OPERID=1 and MODID=106"));
        // Flags are spliced into the values list in the column order above: the third is ACT_FIND
        // and the last is ACT_SET.
        execAccountSet(QStringLiteral("insert into BAS_RIGHT (RIGHTID, OPERID, MODID, ACT_ADD, ACT_EDIT, ACT_FIND, ACT_SAVE, "
                                      "ACT_DELETE, ACT_CHECK, ACT_UNCHECK, ACT_PRINT, ACT_PRINTSET, ACT_EXPORT, ACT_SET) "
                                      "values (1, 1, 106, ")
                       + flags + u')');
    }
    static QString all() { return QStringLiteral("1,1,1,1,1,1,1,1,1,1,1"); }

    std::unique_ptr<Tfrm_TestDepot> open()
    {
        // The constructor runs InitWindow, so rights are checked and the list is opened here.
        return std::unique_ptr<Tfrm_TestDepot>(new Tfrm_TestDepot(nullptr, 0));
    }

    QTemporaryDir registryDir;
};

} // namespace

TEST_F(ListBaseTest, WithoutARightTheWindowIsRefused)
{
    // Empty flags leave no right row at all; the zeros write a row with every action off.
    for (const QString &flags : {QString(), QStringLiteral("0,0,0,0,0,0,0,0,0,0,0")}) {
        if (!flags.isEmpty())
            grant(flags);
        try {
            // The returned window would be freed at once; reaching the next line means nothing was
            // thrown.
            open();
            ADD_FAILURE() << "opened without a right";
        } catch (const AppError &e) {
            EXPECT_EQ(e.text(), kNoListRights);
        }
    }
    // The window opener ends the opening silently.
    EXPECT_EQ(mainWindow->OpenMDIChild(QStringLiteral("Tfrm_TestDepot"), mainWindow.get(), 0, QStringLiteral("仓库资料")), nullptr);
    // Unlike report windows, a refusal through the opener shows no dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Opening a list writes no template, refused or not.
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT")).toInt(), 0);
    grant(all());
    open();
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from REPORT")).toInt(), 0);
}

TEST_F(ListBaseTest, OnlyFindLeavesFindAndRefresh)
{
    // With only ACT_FIND set, find and refresh stay usable, every other action is hidden and
    // disabled, and the report-manage button is not shown.
    grant(QStringLiteral("0,0,1,0,0,0,0,0,0,0,0"));
    auto w = open();
    EXPECT_TRUE(w->act_find->isVisible() && w->act_find->isEnabled());
    EXPECT_TRUE(w->act_ref->isEnabled());
    for (QAction *a : {w->act_add, w->act_Edit, w->act_delete, w->act_print, w->act_priew, w->actExportExcel,
                       w->actExportTxt, w->actExportWord, w->actExporthtm, w->act_Set})
        EXPECT_FALSE(a->isVisible() || a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w->btnReportManage->isVisibleTo(w.get()));
    // The edit menu names its items as the window's menus do and hides what
    // the rights take away.
    QStringList shown;
    for (QAction *a : w->PopupMenu1->actions())
        if (a->isVisible())
            shown << a->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("查找……"), QStringLiteral("导出"), QStringLiteral("刷新")}));
}

// The log names the record an operation was on: a cancelled new record has
// no code yet, so it logs no "取消" under the row the list returns to.
TEST_F(ListBaseTest, EditLogNamesTheRecordThatWasCancelled)
{
    grant(all());
    auto w = open();
    auto logged = [this](const char *operation) {
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION=?"),
                               {QStringLiteral("仓库资料"), QString::fromUtf8(operation)})
            .toInt();
    };
    auto loggedCode = [this](const char *operation, const QString &code) {
        return queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where WINDOWNAME=? and OPERATION=? and BILLCODE=?"),
                               {QStringLiteral("仓库资料"), QString::fromUtf8(operation), code})
            .toInt();
    };
    // Inserting and cancelling with a name typed but no code writes no cancel row at all.
    w->viewFDB->first();
    w->viewFDB->insert();
    w->viewFDB->setValue(QStringLiteral("NAME"), QStringLiteral("未存"));
    w->viewFDB->cancel();
    EXPECT_EQ(logged("取消"), 0);

    // Editing an existing record logs both the edit and its cancel with the record's code as
    // BILLCODE. A total of one cancel row shows that the earlier insert logged none.
    ASSERT_TRUE(w->viewFDB->locate(QStringLiteral("CODE"), QStringLiteral("W2")));
    w->viewFDB->edit();
    w->viewFDB->setValue(QStringLiteral("NAME"), QStringLiteral("改名"));
    w->viewFDB->cancel();
    EXPECT_EQ(loggedCode("编辑", QStringLiteral("W2")), 1);
    EXPECT_EQ(loggedCode("取消", QStringLiteral("W2")), 1);
    EXPECT_EQ(logged("取消"), 1);
}

TEST_F(ListBaseTest, EditMenuListsItsItemsInOrder)
{
    grant(all());
    auto w = open();
    QStringList items;
    // With every right granted, the texts are collected in menu order.
    for (QAction *a : w->PopupMenu1->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("新增"), QStringLiteral("编辑"), QStringLiteral("删除"), QStringLiteral("打印"),
                                  QStringLiteral("打印预览"), QStringLiteral("查找……"), QStringLiteral("导出"),
                                  QStringLiteral("列设置……"), QStringLiteral("刷新")}));
    QStringList exports;
    for (QAction *a : w->exportMenu->actions())
        exports << a->text();
    EXPECT_EQ(exports, (QStringList{QStringLiteral("导出excel文件"), QStringLiteral("导出Word文件"), QStringLiteral("导出网页"),
                                    QStringLiteral("导出文本文件")}));
}

TEST_F(ListBaseTest, OpensOnTheListWithItsColumnsAndLogs)
{
    grant(all());
    auto w = open();
    EXPECT_EQ(w->objectName(), QStringLiteral("frm_TestDepot"));
    ASSERT_EQ(w->DBGridEh1->columnCount(), 3);
    EXPECT_EQ(w->DBGridEh1->column(0).shownTitle(), QStringLiteral("仓库代号"));
    EXPECT_GE(w->viewFDB->rowCount(), 2);
    // The data set gets an insert statement, which lets dialog mode 1 add records to it.
    EXPECT_FALSE(w->viewFDB->insertSql().isEmpty());
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"), {QStringLiteral("进入仓库资料")})
                  .toInt(),
              1);

    // Closing logs, stores the layout; the next opening restores it.
    QList<grid::GridColumn> cols = w->DBGridEh1->columns();
    // Column 1 is NAME, which is looked up by name after reopening.
    cols[1].width = 177;
    w->DBGridEh1->setColumns(cols);
    w->close();
    w.release(); // deletes itself on close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select count(*) from SYSLOGMARK where OPERATION=?"), {QStringLiteral("关闭仓库资料")})
                  .toInt(),
              1);
    // The reopened window finds the stored layout and applies the width of 177.
    auto again = open();
    EXPECT_TRUE(GridLayoutExists(*again->DBGridEh1));
    EXPECT_EQ(again->DBGridEh1->column(again->DBGridEh1->findColumn(QStringLiteral("NAME"))).width, 177);
}

TEST_F(ListBaseTest, AddDialogCaptionsAndButtons)
{
    grant(all());
    auto w = open();
    bool checked = false;
    const QString name = w->viewFDB->value(u"NAME").toString();
    // Mode 2 edits the list's current record. The title is the owner's title plus the edit suffix,
    // and all five buttons show.
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("仓库资料--编辑"));
        for (QPushButton *b : {d->btnPrior, d->btnNext, d->btnSaveClose, d->btnCancelClose, d->btnSaveNew})
            EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Edit);
        checked = true;
        // Closing a changed edit offers to save it; "No" drops it.
        d->name()->setText(QStringLiteral("改过的名称"));
        Q_EMIT d->name()->textEdited(QStringLiteral("改过的名称"));
        dialogs.expectMessage(DS::No, QStringLiteral("该记录没有保存，是否保存？"));
        d->reject();
    });
    // 0 comes back when nothing was saved, and the list's NAME is unchanged because No dropped the
    // edit.
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 2, {}, w->viewFDB), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(w->viewFDB->value(u"NAME").toString(), name);
    // An edit that changed nothing closes without a question.
    checked = false;
    const auto shown = dialogs.shown().size();
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        checked = d->dsMaster()->state() == db::DataSet::State::Edit;
        d->reject();
    });
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 2, {}, w->viewFDB), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialogs.shown().size(), shown);

    // Mode 1 with a caption and no data set opens a new record, and only save-and-close and
    // cancel-and-close are shown.
    onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("员工资料--编辑"));
        EXPECT_FALSE(d->btnPrior->isVisible());
        EXPECT_FALSE(d->btnNext->isVisible());
        EXPECT_FALSE(d->btnSaveNew->isVisible());
        EXPECT_TRUE(d->btnSaveClose->isVisible() && d->btnCancelClose->isVisible());
        // The two left take the places of the first two.
        EXPECT_LT(d->btnSaveClose->y(), d->btnCancelClose->y());
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        // Closing a new record something was typed into offers to save; the
        // empty code keeps the dialog open, then cancel discards the record.
        auto *name = d->editor<QLineEdit>(u"NAME");
        name->setText(QStringLiteral("新仓"));
        Q_EMIT name->textEdited(QStringLiteral("新仓"));
        // Yes tries to save, the empty code refuses it with an Ok message, and the dialog stays
        // open, still inserting.
        dialogs.expectMessage(DS::Yes, QStringLiteral("该记录没有保存，是否保存？"))
            .expectMessage(DS::Ok, QStringLiteral("仓库代号不能为空"));
        d->reject();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        // Cancel asks for confirmation; Yes discards the record and closes.
        dialogs.expectMessage(DS::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->btnCancelClose->click();
    });
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 1, QStringLiteral("员工资料")), 0);

    // A new record left untouched closes without a question.
    const auto asked = dialogs.shown().size();
    bool closed = false;
    onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
        d->reject();
        closed = !d->isVisible();
    });
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 1, QStringLiteral("员工资料")), 0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(dialogs.shown().size(), asked);
}

TEST_F(ListBaseTest, SaveAndCloseReturnsTheKeyAndModeOneNeedsInsert)
{
    grant(all());
    auto w = open();
    // Mode 1 on the list's data set inserts; save-and-close writes the row and returns its new
    // key.
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        d->code()->setText(QStringLiteral("W9"));
        Q_EMIT d->code()->textEdited(QStringLiteral("W9"));
        d->name()->setText(QStringLiteral("九号仓"));
        Q_EMIT d->name()->textEdited(QStringLiteral("九号仓"));
        d->btnSaveClose->click();
    });
    const qint64 key = ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 1, {}, w->viewFDB);
    EXPECT_GT(key, 0);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_DEPOT where STOREID=?"), {key}).toString(),
              QStringLiteral("九号仓"));
    EXPECT_FALSE(w->viewFDB->locate(QStringLiteral("STOREID"), key) == false);

    // A data set that cannot insert: mode 1 shows the current record, browsing.
    db::DataSet readOnly(dataModule->dbDemo());
    readOnly.setSelectSql(QStringLiteral("select STOREID, CODE, NAME from BAS_DEPOT"));
    onModal<Tfrm_baseabcAddtion>([&](Tfrm_baseabcAddtion *d) {
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Browse);
        d->reject();
    });
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 1, {}, &readOnly), 0);
    // The dialog left no hook behind.
    readOnly.setRecNo(0);
}

TEST_F(ListBaseTest, RefusedSaveKeepsTheRecordAndPriorStaysOnTheFirst)
{
    grant(all());
    auto w = open();
    auto type = [](QLineEdit *edit, const QString &text) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    };
    // Save-and-new with an empty code is refused; the record stays in insert with the typed name
    // kept.
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        type(d->name(), QStringLiteral("八号仓"));
        dialogs.expectMessage(DS::Ok, QStringLiteral("仓库代号不能为空"));
        d->btnSaveNew->click();
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        EXPECT_EQ(d->name()->text(), QStringLiteral("八号仓"));
        type(d->code(), QStringLiteral("W8"));
        // With a code it saves and starts the next insert, clearing the editors.
        d->btnSaveNew->click();
        // Saved, and a new record is being inserted.
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        EXPECT_TRUE(d->code()->text().isEmpty());
        dialogs.expectMessage(DS::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->btnCancelClose->click();
    });
    EXPECT_EQ(ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 1, {}, w->viewFDB), 0);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_DEPOT where CODE='W8'")).toString(), QStringLiteral("八号仓"));

    // Mode 2 from the first record: a changed name followed by Prior asks to save. Yes saves, and
    // with no earlier record the dialog stays on record 0, browsing.
    w->viewFDB->first();
    const db::Value firstKey = w->viewFDB->value(u"STOREID");
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        type(d->name(), QStringLiteral("改名"));
        dialogs.expectMessage(DS::Yes, QStringLiteral("该记录没有保存，是否保存？"));
        d->btnPrior->click();
        EXPECT_EQ(d->dsMaster()->recNo(), 0);
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Browse);
        d->reject();
    });
    ShowAddDialog(QStringLiteral("Tfrm_TestDepotAddtion"), 2, {}, w->viewFDB);
    EXPECT_EQ(queryAccountSet(QStringLiteral("select NAME from BAS_DEPOT where STOREID=?"), {firstKey}).toString(),
              QStringLiteral("改名"));
}

TEST_F(ListBaseTest, TreeDialogTakesItsNamesAndIsFreed)
{
    grant(all());
    auto w = open();
    // A dialog built by the caller is passed in. ShowTreeAddDialog uses it with the key field,
    // table, caption and data set given as arguments. It then frees the dialog, and the QPointer
    // shows this by becoming null.
    QPointer<Tfrm_TestDepotAddtion> given = new Tfrm_TestDepotAddtion(nullptr, 0);
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        EXPECT_EQ(d, given.data());
        EXPECT_EQ(d->KeyFieldName, QStringLiteral("STOREID"));
        EXPECT_EQ(d->TableName, QStringLiteral("BAS_DEPOT"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("仓库--编辑"));
        EXPECT_EQ(d->dsMaster(), w->viewFDB);
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Insert);
        dialogs.expectMessage(DS::Yes, QStringLiteral("您确认要取消这次操作?"));
        d->btnCancelClose->click();
    });
    EXPECT_EQ(ShowTreeAddDialog({}, given, 1, QStringLiteral("仓库"), QStringLiteral("STOREID"), QStringLiteral("BAS_DEPOT"),
                                w->viewFDB),
              0);
    EXPECT_TRUE(given.isNull());
}

TEST_F(ListBaseTest, ColumnSettingsOpenAsAChildWindowOfTheMainWindow)
{
    grant(all());
    auto w = open();
    SaveGridLayout(*w->DBGridEh1);
    w->act_Set->trigger();
    // The chooser is a main-window child found by caption: the list title plus the column-settings
    // words.
    auto *chooser = qobject_cast<TFrmSetColumn *>(mainWindow->ActivateChildByCaption(QStringLiteral("仓库资料列设置")));
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->autoSave()->isChecked());
    EXPECT_EQ(chooser->checkList()->count(), w->DBGridEh1->columnCount());
    EXPECT_EQ(chooser->FieldNames.first(), QStringLiteral("CODE"));
    chooser->close();
}

TEST_F(ListBaseTest, TraderCardShowsTheRecordWithoutButtons)
{
    bool shown = false;
    onModal<Tfrm_TestDepotAddtion>([&](Tfrm_TestDepotAddtion *d) {
        shown = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("仓库查看"));
        EXPECT_FALSE(d->Panel2()->isVisible());
        EXPECT_EQ(d->code()->text(), QStringLiteral("W2"));
        EXPECT_EQ(d->dsMaster()->state(), db::DataSet::State::Browse);
        d->reject();
    });
    // Opens the dialog on STOREID 902, the W2 record, in browse state with the button panel
    // hidden. It needs no grant and shows no message.
    ShowTraderCard(QStringLiteral("Tfrm_TestDepotAddtion"), 902, QStringLiteral("仓库查看"), QStringLiteral("STOREID"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    QLabel picture;
    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::blue);
    picture.setPixmap(pixmap);
    // The image dialog keeps the pixmap's 40 by 30 size even when resized to 200 by 200.
    onModal<QDialog>([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("图像显示"));
        d->resize(200, 200);
        EXPECT_EQ(d->size(), QSize(40, 30));
        d->reject();
    });
    ShowImageFullSize(&picture);
}

TEST_F(ListBaseTest, ExportsAddTheExtensionToTheChosenName)
{
    grant(all());
    auto w = open();
    const struct
    {
        const char *chosen, *ext, *result;
    } cases[] = {{"list", "txt", "list.txt"}, {"list.TXT", "txt", "list.TXT"}, {"a.Txt", "txt", "a.Txt"}, {"l.xls", "txt", "l.xls.txt"}};
    for (const auto &c : cases)
        EXPECT_EQ(ExportFileName(QString::fromLatin1(c.chosen), QString::fromLatin1(c.ext)), QString::fromLatin1(c.result));
    // Each of / : * ? becomes an underscore, and a name made only of spaces and dots becomes the
    // default export name.
    EXPECT_EQ(CleanFileName(QStringLiteral("仓库/资料:*?")), QStringLiteral("仓库_资料___"));
    EXPECT_EQ(CleanFileName(QStringLiteral(" .. ")), QStringLiteral("导出"));
    EXPECT_TRUE(DefaultExportPath(QStringLiteral("仓库资料")).endsWith(QStringLiteral("/仓库资料")));

    QTemporaryDir out;
    // The save dialog answers with a name that has no extension. The file written is depots.txt,
    // with the column titles as a tab-separated header.
    dialogs.expectSaveFile(out.filePath(QStringLiteral("depots")));
    w->actExportTxt->trigger();
    QFile file(out.filePath(QStringLiteral("depots.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("仓库代号\t仓库名称\t位置")));
    EXPECT_TRUE(text.contains(QStringLiteral("W1\t一号仓")));
    // The filter string handed to the save dialog is the description, then the pattern.
    EXPECT_EQ(dialogs.shown().last().filter, QStringLiteral("文本文件 (*.txt)|*.TXT"));

    // "depots" again: the file that would be replaced is depots.txt, so the
    // question comes for it; "No" leaves it as it was.
    file.close();
    const qint64 size = file.size();
    dialogs.expectSaveFile(out.filePath(QStringLiteral("depots")));
    // The replace question names the file with its added extension. No makes the export return
    // false and leaves the file's size unchanged.
    dialogs.expectMessage(DS::No, QStringLiteral("depots.txt 已存在。\n要替换它吗?"), QStringLiteral("确认另存为"));
    w->viewFDB->setFilter(QStringLiteral("CODE = 'W1'"));
    w->viewFDB->setFiltered(true);
    EXPECT_FALSE(SaveGridAsText(w->DBGridEh1, w->windowTitle()));
    EXPECT_EQ(QFileInfo(file).size(), size);
    w->viewFDB->setFiltered(false);

    // An upper-case extension already matches, so d.XLS is written as given.
    dialogs.expectSaveFile(out.filePath(QStringLiteral("d.XLS")));
    EXPECT_TRUE(SaveGridAsExcel(w->DBGridEh1, w->windowTitle()));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("d.XLS"))));
    // Without a grid, the export returns false.
    EXPECT_FALSE(SaveGridAsText(nullptr, QStringLiteral("x")));
}

TEST_F(ListBaseTest, FilterDialogHonoursTheConditionAndCancelShowsEveryRow)
{
    grant(all());
    auto w = open();
    const int all = w->viewFDB->rowCount();
    onModal<TQLDBFilterForm>([](TQLDBFilterForm *f) {
        // Field 0 is the first grid column, the code.
        f->selectField(0); // 仓库代号
        f->comparisonBox()->setCurrentIndex(f->comparisonBox()->findText(QStringLiteral("不等于")));
        f->textValue()->setText(QStringLiteral("W1"));
        f->addCondition();
        EXPECT_EQ(f->conditionList()->item(0)->text(), QStringLiteral("仓库代号 不等于 W1 。"));
        f->accept();
    });
    ShowFilterDialog(w->viewFDB, w->DBGridEh1);
    // Not-equal becomes <> over the field name with the text value quoted. W1 drops out, leaving
    // one row fewer.
    EXPECT_EQ(w->viewFDB->filter(), QStringLiteral("CODE <> 'W1'"));
    EXPECT_EQ(w->viewFDB->rowCount(), all - 1);

    // "取消" keeps the filter.
    onModal<TQLDBFilterForm>([](TQLDBFilterForm *f) { f->reject(); });
    ShowFilterDialog(w->viewFDB, w->DBGridEh1);
    EXPECT_EQ(w->viewFDB->filter(), QStringLiteral("CODE <> 'W1'"));
    EXPECT_EQ(w->viewFDB->rowCount(), all - 1);

    // OK with nothing defined and "No": every row again.
    dialogs.expectMessage(DS::No, QStringLiteral("是否将定义的查询条件添加至列表？"));
    onModal<TQLDBFilterForm>([](TQLDBFilterForm *f) { f->accept(); });
    ShowFilterDialog(w->viewFDB, w->DBGridEh1);
    EXPECT_EQ(w->viewFDB->rowCount(), all);

    // A filter dialog constructed with nothing set throws on Execute.
    TQLDBFilterDialog none;
    EXPECT_THROW(none.Execute(), AppError);
}

TEST_F(ListBaseTest, ACurrencyColumnIsDrawnAsAMoneyCell)
{
    grant(all());
    Tfrm_TestAmounts w(nullptr, 0);
    // The window is sized, shown and given its events, so the grid is laid out and painted before
    // it is grabbed.
    w.resize(400, 300);
    w.show();
    QApplication::processEvents();
    const int amount = w.DBGridEh1->findColumn(QStringLiteral("AMOUNT"));
    ASSERT_GE(amount, 0);
    // Only the money column has the money delegate.
    EXPECT_NE(qobject_cast<MoneyCellDelegate *>(w.DBGridEh1->itemDelegateForColumn(amount)), nullptr);
    EXPECT_EQ(qobject_cast<MoneyCellDelegate *>(w.DBGridEh1->itemDelegateForColumn(w.DBGridEh1->findColumn(QStringLiteral("CODE")))),
              nullptr);
    // The red line at the decimal point shows in the drawn grid.
    const QImage image = w.DBGridEh1->viewport()->grab().toImage();
    const int x0 = w.DBGridEh1->columnViewportPosition(amount);
    bool red = false;
    // Scans only the amount column's pixels for an exact red, stopping at the first hit.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = x0; x < x0 + w.DBGridEh1->columnWidth(amount) && x < image.width() && !red; ++x)
            red = image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

#include "Tfrm_Baseabc_test.moc"

TEST_F(ListBaseTest, TheDataSetClosingAfterTheWindowClassIsGoneCallsNoSlotOfIt)
{
    grant(all());
    // The statics are reset because they outlive any single window.
    Tfrm_TestListener::membersGone = false;
    Tfrm_TestListener::lateCalls = 0;
    auto w = std::make_unique<Tfrm_TestListener>(nullptr, 0);
    ASSERT_TRUE(w->viewFDB->isActive());
    // Destroying the window must deliver no resetDone to the slot once the destructor body has
    // run.
    w.reset();
    EXPECT_TRUE(Tfrm_TestListener::membersGone);
    EXPECT_EQ(Tfrm_TestListener::lateCalls, 0);
}
