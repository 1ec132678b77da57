#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <stdexcept>

#include "app/core/kit/AppError.h"
#include "app/core/kit/OpenerHooks.h"
#include "app/core/mainwindow/Tfrm_XD0001.h"
#include "app/core/kit/WindowClassRegistry.h"
#include "app/core/mainwindow/WindowOpener.h"
#include "support/DialogsFixture.h"

namespace {

// A document window that records how it was opened and filtered.
class TestBillWindow : public QWidget, public BillWindow
{
public:
    TestBillWindow(QWidget *owner, int id) : QWidget(owner), openedWith(id) {}
    void FilterToBill(int billId) override { filtered << billId; }

    int openedWith;
    QList<int> filtered;
};

// A window whose tool bar asks for a given size.
class WideWindow : public QWidget
{
public:
    WideWindow(QWidget *owner, QSize hint) : QWidget(owner), m_hint(hint) {}
    [[nodiscard]] QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

class TestTreeWindow : public QWidget, public TreeWindow
{
public:
    TestTreeWindow(QWidget *owner, int) : QWidget(owner) {}
    void SetupTree(const TreeWindowConfig &config) override { select = QString::fromUtf16(config.selectSql); }

    QString select;
};

} // namespace

class WindowOpenerTest : public testsupport::DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        auto &registry = WindowClassRegistry::instance();
        registry.add(QStringLiteral("Tfrm_TestBill"),
                     [](QWidget *owner, int id) -> QWidget * { return new TestBillWindow(owner, id); });
        registry.add(QStringLiteral("Tfrm_TestTree"),
                     [](QWidget *owner, int id) -> QWidget * { return new TestTreeWindow(owner, id); });
        registry.add(QStringLiteral("Tfrm_Refusing"), [](QWidget *, int) -> QWidget * {
            throw std::runtime_error("你没有权限访问该功能模块，请与系统管理员联系！");
        });
        registry.add(QStringLiteral("Tfrm_NoRights"), [](QWidget *, int) -> QWidget * {
            throw AppError(QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"));
        });
        main = std::make_unique<Tfrm_XD0001>();
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        for (const char *name : {"Tfrm_TestBill", "Tfrm_TestTree", "Tfrm_Refusing", "Tfrm_NoRights"})
            WindowClassRegistry::instance().remove(QLatin1String(name));
        DialogsFixture::TearDown();
    }

    [[nodiscard]] QList<QMdiSubWindow *> children() const { return main->mdiArea()->subWindowList(); }
    [[nodiscard]] WindowOpener *opener() const { return main->opener(); }

    std::unique_ptr<Tfrm_XD0001> main;
};

TEST_F(WindowOpenerTest, OpeningACaptionTwiceActivatesTheFirstWindow)
{
    QWidget *first = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("销售出货"));
    ASSERT_NE(first, nullptr);
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("销售订单"));
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("销售出货")), first);
    EXPECT_EQ(children().size(), 2);
    EXPECT_EQ(opener()->TabCaptions(), (QStringList{QStringLiteral("销售出货"), QStringLiteral("销售订单")}));
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), first);
    EXPECT_EQ(main->MIDTab()->currentIndex(), 0);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("销售出货"));
}

TEST_F(WindowOpenerTest, CaptionsThatDifferInCaseAreOneWindow)
{
    QWidget *first = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("Sql Monitor"));
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_TestTree"), main.get(), 0, QStringLiteral("SQL MONITOR")), first);
    EXPECT_EQ(opener()->OpenTabCount(), 1);
}

TEST_F(WindowOpenerTest, ABillWindowOpenedWithABillIdIsFilteredToIt)
{
    auto *bill = static_cast<TestBillWindow *>(
        main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 42, QStringLiteral("销售出货")));
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->openedWith, 42);
    EXPECT_TRUE(bill->filtered.isEmpty());

    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 7, QStringLiteral("销售出货"));
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("销售出货"));
    EXPECT_EQ(bill->filtered, QList<int>{7});
}

TEST_F(WindowOpenerTest, AWindowThatRefusesToOpenLeavesNoTrace)
{
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_Refusing"), main.get(), 0, QStringLiteral("权限设置")), nullptr);
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_NotBuilt"), main.get(), 0, QStringLiteral("盘点单")), nullptr);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(opener()->OpenTabCount(), 0);
    EXPECT_FALSE(main->MIDTab()->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

namespace {

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

// What the opener swallows is written to the log, except a refusal by
// rights, which has told the operator already.
TEST_F(WindowOpenerTest, AFailedOpeningIsLoggedUnlessTheRightsRefusedIt)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    main->OpenMDIChild(QStringLiteral("Tfrm_NoRights"), main.get(), 0, QStringLiteral("权限设置"));
    const QStringList afterRefusal = g_warnings;
    main->OpenMDIChild(QStringLiteral("Tfrm_Refusing"), main.get(), 0, QStringLiteral("权限设置"));
    qInstallMessageHandler(previous);
    EXPECT_TRUE(afterRefusal.isEmpty()) << afterRefusal.join(u'\n').toStdString();
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings.first().contains(QStringLiteral("Tfrm_Refusing")));
    EXPECT_TRUE(children().isEmpty());
}

TEST_F(WindowOpenerTest, TreeEditorsAreConfiguredByTheirCaption)
{
    auto *areas = static_cast<TestTreeWindow *>(
        main->OpenMDIChild(QStringLiteral("Tfrm_TestTree"), main.get(), 0, QStringLiteral("地区资料")));
    auto *types = static_cast<TestTreeWindow *>(
        main->OpenMDIChild(QStringLiteral("Tfrm_TestTree"), main.get(), 0, QStringLiteral("往来单位类型")));
    auto *other = static_cast<TestTreeWindow *>(
        main->OpenMDIChild(QStringLiteral("Tfrm_TestTree"), main.get(), 0, QStringLiteral("别的")));
    EXPECT_EQ(areas->select, QStringLiteral("SELECT AREAID,PARENTID,NAME,CODE FROM bas_AREAinf "));
    EXPECT_EQ(types->select, QStringLiteral("SELECT TRADETYPEID,PARENTID,NAME,CODE FROM bas_companyTYPE "));
    EXPECT_TRUE(other->select.isEmpty());
}

TEST_F(WindowOpenerTest, TabsFollowTheChildWindowsAndTheLastClosedHidesTheStrip)
{
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("甲"));
    QWidget *second = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("乙"));
    EXPECT_TRUE(main->MIDTab()->isVisible());

    main->MIDTab()->setCurrentIndex(0);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("甲"));
    main->mdiArea()->setActiveSubWindow(children().at(1));
    EXPECT_EQ(main->MIDTab()->currentIndex(), 1);

    QPointer<QMdiSubWindow> secondSub = children().at(1);
    secondSub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(secondSub.isNull());
    Q_UNUSED(second)
    EXPECT_EQ(opener()->TabCaptions(), QStringList{QStringLiteral("甲")});
    children().at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener()->OpenTabCount(), 0);
    EXPECT_FALSE(main->MIDTab()->isVisible());
}

TEST_F(WindowOpenerTest, AWindowOwnedByAnotherChildClosesWithIt)
{
    QWidget *report = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("报表"));
    QPointer<QWidget> bill = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), report, 5, QStringLiteral("销售出货"));
    ASSERT_FALSE(bill.isNull());
    children().at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bill.isNull());
    EXPECT_EQ(opener()->OpenTabCount(), 0);
}

// A resizable window opens in the corner at the default size, wider where its
// tool bar needs it, never beyond the work area.
TEST_F(WindowOpenerTest, ResizableWindowsOpenAtTheDefaultSizeOrWideEnoughForTheirToolBar)
{
    main->setWindowState(Qt::WindowNoState);
    main->resize(1100, 760);
    QCoreApplication::processEvents();
    const QSize area = main->mdiArea()->viewport()->size();
    ASSERT_GT(area.width(), 700);
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("甲"));
    EXPECT_EQ(children().at(0)->size(), opener()->defaultChildSize().boundedTo(area));
    EXPECT_EQ(children().at(0)->pos(), QPoint(0, 0));

    for (int toolBar : {area.width() - 40, area.width() + 300}) {
        SCOPED_TRACE(toolBar);
        WindowClassRegistry::instance().add(QStringLiteral("Tfrm_TestWide"), [toolBar](QWidget *owner, int) -> QWidget * {
            return new WideWindow(owner, QSize(toolBar, 200));
        });
        main->OpenMDIChild(QStringLiteral("Tfrm_TestWide"), main.get(), 0, QStringLiteral("宽%1").arg(toolBar));
        QMdiSubWindow *sub = children().constLast();
        EXPECT_EQ(sub->pos(), QPoint(0, 0));
        EXPECT_GE(sub->widget()->width(), std::min(toolBar, area.width() - 20)) << "the whole tool bar shows";
        EXPECT_LE(sub->width(), area.width());
        EXPECT_LE(sub->height(), area.height());
        WindowClassRegistry::instance().remove(QStringLiteral("Tfrm_TestWide"));
    }
}

TEST_F(WindowOpenerTest, TheDefaultSizeFollowsTheMainWindow)
{
    main->setWindowState(Qt::WindowNoState);
    main->resize(1100, 760);
    main->show();
    QCoreApplication::processEvents();
    // Either the wide-screen size or the work area's width less 5.
    const QSize size = opener()->defaultChildSize();
    EXPECT_TRUE(size == QSize(795, 495) || size.width() == main->mdiArea()->width() - 5) << size.width();
    EXPECT_GT(size.width(), 700);
}
