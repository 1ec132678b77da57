/*
 * Tests how the main window's opener turns a registered class name and a caption into an MDI child
 * with a matching tab. The fixture registers test factories with WindowClassRegistry before
 * building Tfrm_XD0001, and removes them after destroying it, so each test starts with no
 * children. The tests cover reuse by caption regardless of case, bill filtering and failed
 * construction. They also cover tab tracking through close, minimise and maximise, closing from
 * inside or refusing to close, owned windows and the initial size.
 */
#include <QCloseEvent>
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
    // Keeps the id given to the factory, so a test can tell the window built by the first opening
    // from a later reuse.
    TestBillWindow(QWidget *owner, int id) : QWidget(owner), openedWith(id) {}
    // Records each id the opener filters to; the tests expect a call only when an open window is
    // reused with a non-zero id.
    void FilterToBill(int billId) override { filtered << billId; }

    int openedWith;
    QList<int> filtered;
};

// A window whose tool bar asks for a given size.
class WideWindow : public QWidget
{
public:
    WideWindow(QWidget *owner, QSize hint) : QWidget(owner), m_hint(hint) {}
    // The opener sizes the frame from this hint; the tests give hints both narrower and wider than
    // the work area.
    [[nodiscard]] QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A window that frees itself when closed, as the program's windows do, and
// refuses to close while it says so (a bill asking about an unsaved edit).
class ClosingWindow : public QWidget
{
public:
    // WA_DeleteOnClose makes an accepted close schedule deletion, which freeClosed then runs.
    ClosingWindow(QWidget *owner, int) : QWidget(owner) { setAttribute(Qt::WA_DeleteOnClose); }
    bool refuse = false;
    int asked = 0;

protected:
    // Counts every close request; with refuse set the event is ignored and the window stays open.
    void closeEvent(QCloseEvent *event) override
    {
        ++asked;
        if (refuse)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

class TestTreeWindow : public QWidget, public TreeWindow
{
public:
    TestTreeWindow(QWidget *owner, int) : QWidget(owner) {}
    // Stores the select statement the opener chose for this caption; it stays empty when the
    // caption has no configuration.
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
        registry.add(QStringLiteral("Tfrm_TestClosing"),
                     [](QWidget *owner, int id) -> QWidget * { return new ClosingWindow(owner, id); });
        registry.add(QStringLiteral("Tfrm_TestTree"),
                     [](QWidget *owner, int id) -> QWidget * { return new TestTreeWindow(owner, id); });
        // This factory throws a std::runtime_error and the next one an AppError with the same
        // text, so the logging test can tell them apart by type alone.
        registry.add(QStringLiteral("Tfrm_Refusing"), [](QWidget *, int) -> QWidget * {
            throw std::runtime_error("你没有权限访问该功能模块，请与系统管理员联系！");
        });
        registry.add(QStringLiteral("Tfrm_NoRights"), [](QWidget *, int) -> QWidget * {
            throw AppError(QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"));
        });
        // Built after registration so the test classes exist before any opening, and shown so
        // visibility checks on the tab strip mean something.
        main = std::make_unique<Tfrm_XD0001>();
        main->show();
    }
    void TearDown() override
    {
        // The main window is destroyed before its classes are removed, so no child outlives the
        // factory that built it.
        main.reset();
        for (const char *name : {"Tfrm_TestBill", "Tfrm_TestClosing", "Tfrm_TestTree", "Tfrm_Refusing", "Tfrm_NoRights"})
            WindowClassRegistry::instance().remove(QLatin1String(name));
        DialogsFixture::TearDown();
    }

    [[nodiscard]] QList<QMdiSubWindow *> children() const { return main->mdiArea()->subWindowList(); }
    [[nodiscard]] QMdiSubWindow *frameOf(const QString &caption) const
    {
        for (QMdiSubWindow *sub : children())
            if (sub->windowTitle() == caption)
                return sub;
        return nullptr;
    }
    // processEvents delivers pending close work; DeferredDelete events are then sent explicitly,
    // because processEvents alone does not run deleteLater outside an event loop.
    static void freeClosed()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    [[nodiscard]] WindowOpener *opener() const { return main->opener(); }

    std::unique_ptr<Tfrm_XD0001> main;
};

TEST_F(WindowOpenerTest, OpeningACaptionTwiceActivatesTheFirstWindow)
{
    // Opening the first caption a third time returns the first widget instead of building a new
    // one, leaves two children and makes that child active, with tab 0 current.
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
    // Caption matching ignores case, and a match wins even when a different class name is asked
    // for, so the bill window comes back.
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_TestTree"), main.get(), 0, QStringLiteral("SQL MONITOR")), first);
    EXPECT_EQ(opener()->OpenTabCount(), 1);
}

TEST_F(WindowOpenerTest, ABillWindowOpenedWithABillIdIsFilteredToIt)
{
    // The window built by this call gets the id in its constructor and is not filtered; reopening
    // with 7 filters once, while reopening with 0 does not filter.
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
    // One factory throws and the other class name is not registered; both return null and leave no
    // frame, tab, visible strip or dialog.
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_Refusing"), main.get(), 0, QStringLiteral("权限设置")), nullptr);
    EXPECT_EQ(main->OpenMDIChild(QStringLiteral("Tfrm_NotBuilt"), main.get(), 0, QStringLiteral("盘点单")), nullptr);
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(opener()->OpenTabCount(), 0);
    EXPECT_FALSE(main->MIDTab()->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

namespace {

QStringList g_warnings;

// Keeps only warnings; other message types are dropped while this handler is installed.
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
    // The AppError logs nothing; the runtime_error from Tfrm_Refusing logs one warning that names
    // the class.
    main->OpenMDIChild(QStringLiteral("Tfrm_NoRights"), main.get(), 0, QStringLiteral("权限设置"));
    const QStringList afterRefusal = g_warnings;
    main->OpenMDIChild(QStringLiteral("Tfrm_Refusing"), main.get(), 0, QStringLiteral("权限设置"));
    // The previous handler is restored before the expectations, so a failing ASSERT cannot leave
    // this one installed.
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
    // The caption picks the select: 地区资料 maps to the area table, 往来单位类型 to the company type table,
    // and any other caption gets none.
    EXPECT_EQ(areas->select, QStringLiteral("SELECT AREAID,PARENTID,NAME,CODE FROM bas_AREAinf "));
    EXPECT_EQ(types->select, QStringLiteral("SELECT TRADETYPEID,PARENTID,NAME,CODE FROM bas_companyTYPE "));
    EXPECT_TRUE(other->select.isEmpty());
}

TEST_F(WindowOpenerTest, TabsFollowTheChildWindowsAndTheLastClosedHidesTheStrip)
{
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("甲"));
    QWidget *second = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("乙"));
    EXPECT_TRUE(main->MIDTab()->isVisible());

    // Tabs and MDI activation are linked both ways: choosing tab 0 activates 甲, and activating the
    // second frame selects tab 1.
    main->MIDTab()->setCurrentIndex(0);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("甲"));
    main->mdiArea()->setActiveSubWindow(children().at(1));
    EXPECT_EQ(main->MIDTab()->currentIndex(), 1);

    QPointer<QMdiSubWindow> secondSub = children().at(1);
    secondSub->close();
    // The frame's close only schedules deletion; sending DeferredDelete frees it, so the QPointer
    // reads null and the tab list drops 乙.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(secondSub.isNull());
    Q_UNUSED(second)
    EXPECT_EQ(opener()->TabCaptions(), QStringList{QStringLiteral("甲")});
    children().at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener()->OpenTabCount(), 0);
    EXPECT_FALSE(main->MIDTab()->isVisible());
}

// A window closed from inside (its own "关闭", or a close() of its own) takes
// its frame and tab along; one freed while its frame stays (a close not
// processed yet) is made anew by the next opening, never focused as a ghost.
TEST_F(WindowOpenerTest, AWindowClosedFromInsideTakesItsFrameAndOpensAgain)
{
    const QString caption = QStringLiteral("仓库调拔单");
    // Each call builds or reuses a Tfrm_TestClosing under the same caption.
    auto open = [&] { return main->OpenMDIChild(QStringLiteral("Tfrm_TestClosing"), main.get(), 0, caption); };

    QPointer<QWidget> first = open();
    ASSERT_FALSE(first.isNull());
    // CloseChildWindow is given the widget, yet the frame and the tab go with it once deletions
    // run.
    CloseChildWindow(first); // the tool bar's "关闭"
    freeClosed();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(frameOf(caption), nullptr);
    EXPECT_EQ(opener()->OpenTabCount(), 0);

    QPointer<QWidget> second = open();
    ASSERT_FALSE(second.isNull());
    // Closing the widget alone drops the tab at once, before any event is processed; its frame is
    // gone after freeClosed.
    second->close(); // the window alone, as the bases' "关闭" used to
    EXPECT_EQ(opener()->OpenTabCount(), 0);
    freeClosed();
    EXPECT_EQ(frameOf(caption), nullptr);

    QPointer<QWidget> third = open();
    // Deleting the widget directly leaves its frame in the MDI list; the next opening must build a
    // new window in a frame for the caption rather than return the dead one.
    delete third.data(); // freed while the frame is still listed
    QWidget *fourth = open();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->parentWidget(), frameOf(caption));
    EXPECT_EQ(opener()->TabCaptions(), QStringList{caption});
    // Once the stale frame's deletion runs, only the new frame remains, still with one tab.
    freeClosed();
    ASSERT_EQ(children().size(), 1);
    EXPECT_EQ(children().first()->widget(), fourth);
    EXPECT_EQ(opener()->TabCaptions(), QStringList{caption});
}

// "关闭" asks the window as the × does: a refusal keeps window, frame and tab.
TEST_F(WindowOpenerTest, AWindowThatRefusesToCloseKeepsItsFrameAndTab)
{
    auto *w = static_cast<ClosingWindow *>(
        main->OpenMDIChild(QStringLiteral("Tfrm_TestClosing"), main.get(), 0, QStringLiteral("销售出货")));
    w->refuse = true;
    // CloseChildWindow and the frame's own close both reach closeEvent, hence two asks; the
    // refusal keeps the frame visible and the tab in place.
    CloseChildWindow(w);
    children().first()->close();
    freeClosed();
    EXPECT_EQ(w->asked, 2);
    ASSERT_EQ(children().size(), 1);
    EXPECT_TRUE(children().first()->isVisible());
    EXPECT_EQ(opener()->OpenTabCount(), 1);
    w->refuse = false;
    CloseChildWindow(w);
    freeClosed();
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(opener()->OpenTabCount(), 0);
}

// Every open window keeps its tab, maximised, minimised or restored; only
// closing takes it.
TEST_F(WindowOpenerTest, TabsStayWhileWindowsAreMaximisedOrMinimised)
{
    auto open = [&](const QString &caption) {
        return main->OpenMDIChild(QStringLiteral("Tfrm_TestClosing"), main.get(), 0, caption);
    };
    QStringList captions{QStringLiteral("员工资料"), QStringLiteral("销售出货"), QStringLiteral("盘点单")};
    for (const QString &c : captions)
        open(c);
    // Maximising one frame, and then opening another while it is maximised, must leave every tab
    // in place and in opening order.
    frameOf(captions[0])->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(opener()->TabCaptions(), captions);
    captions << QStringLiteral("仓库资料");
    open(captions.last()); // opened while another is maximised
    QCoreApplication::processEvents();
    EXPECT_EQ(opener()->TabCaptions(), captions);

    // MinimizeAll runs through the menu dispatch, then one window is restored and another
    // minimised directly; none of these change the tab list.
    main->runMenuEntry(QStringLiteral("cmd:MinimizeAll"));
    QCoreApplication::processEvents();
    EXPECT_EQ(opener()->TabCaptions(), captions);
    frameOf(captions[1])->showNormal();
    frameOf(captions[2])->showMinimized(); // its own minimise button
    QCoreApplication::processEvents();
    EXPECT_EQ(opener()->TabCaptions(), captions);
    EXPECT_EQ(children().size(), 4);

    // A minimised window comes back through its tab, and its tab goes when
    // it is closed.
    main->MIDTab()->setCurrentIndex(2);
    EXPECT_FALSE(frameOf(captions[2])->isMinimized());
    frameOf(captions[2])->close();
    freeClosed();
    captions.removeAt(2);
    EXPECT_EQ(opener()->TabCaptions(), captions);
}

TEST_F(WindowOpenerTest, AWindowOwnedByAnotherChildClosesWithIt)
{
    QWidget *report = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("报表"));
    // The bill is opened with the report window as its owner, so closing the report's frame must
    // free the bill too.
    QPointer<QWidget> bill = main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), report, 5, QStringLiteral("销售出货"));
    ASSERT_FALSE(bill.isNull());
    children().at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second round runs any deletions posted while the first round was being processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bill.isNull());
    EXPECT_EQ(opener()->OpenTabCount(), 0);
}

// A resizable window opens in the corner at the default size, wider where its
// tool bar needs it, never beyond the work area.
TEST_F(WindowOpenerTest, ResizableWindowsOpenAtTheDefaultSizeOrWideEnoughForTheirToolBar)
{
    // Leaves the maximised state and sets a fixed size, so the viewport is known and wider than
    // 700.
    main->setWindowState(Qt::WindowNoState);
    main->resize(1100, 760);
    QCoreApplication::processEvents();
    const QSize area = main->mdiArea()->viewport()->size();
    ASSERT_GT(area.width(), 700);
    main->OpenMDIChild(QStringLiteral("Tfrm_TestBill"), main.get(), 0, QStringLiteral("甲"));
    // The first window gets the opener's default size, cut down to the viewport, at the top-left
    // corner.
    EXPECT_EQ(children().at(0)->size(), opener()->defaultChildSize().boundedTo(area));
    EXPECT_EQ(children().at(0)->pos(), QPoint(0, 0));

    // Two tool bar hints, one 40 narrower than the viewport and one 300 wider; with a 1000
    // viewport these are 960 and 1300, and the widget must reach 960 and 980 respectively, while
    // the frame stays within the viewport.
    for (int toolBar : {area.width() - 40, area.width() + 300}) {
        SCOPED_TRACE(toolBar);
        // Registered again on each pass because the lambda captures that pass's hint; it is
        // removed at the end of the pass.
        WindowClassRegistry::instance().add(QStringLiteral("Tfrm_TestWide"), [toolBar](QWidget *owner, int) -> QWidget * {
            return new WideWindow(owner, QSize(toolBar, 200));
        });
        // The caption carries the hint, so the second pass builds a new window instead of reusing
        // the first.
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
    // With an 1100-wide main window, whichever rule applies, the width stays above 700.
    EXPECT_TRUE(size == QSize(795, 495) || size.width() == main->mdiArea()->width() - 5) << size.width();
    EXPECT_GT(size.width(), 700);
}
