/*
 * Tests the scripted dialog service that stands in for real dialogs. Answers are queued with
 * chained expect calls and consumed in order by calls of the same kind, and each call is recorded
 * in shown() with its arguments. A call with nothing queued, of another kind, with a mismatched
 * text or caption, or whose buttons lack the scripted answer records a nonfatal failure and
 * returns a cancelling answer at once. Answers still queued fail in verifyAllConsumed, and a call
 * from a worker thread fails without using its answer.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/DialogService.h"
#include "support/DialogsFixture.h"

using testsupport::DialogKind;
using testsupport::DialogsFixture;
using testsupport::ScriptedDialogs;
using Button = ui::DialogService::Button;
using Icon = ui::DialogService::Icon;
using DS = ui::DialogService;

// DialogsFixture provides the dialogs member and installs it as ui::dialogs(), which the first
// test checks.
class ScriptedDialogsTest : public DialogsFixture {};

TEST_F(ScriptedDialogsTest, AnswersInOrderThroughTheServiceAndRecordsWhatWasShown)
{
    // expectMessage takes answer, text, caption, while messageBox takes caption before text.
    dialogs.expectMessage(DS::Yes, QStringLiteral("您确认要删除此条记录？"), QStringLiteral("删除确认"))
        .expectPrompt(QStringLiteral("0"), QString(), QStringLiteral("删除操作提示"))
        .expectOpenFiles({QStringLiteral("/a.eml"), QStringLiteral("/b.eml")})
        .expectSaveFile(QStringLiteral("/tmp/x.htm"), 2)
        .expectFolder(QString());

    ui::DialogService &service = ui::dialogs();
    EXPECT_EQ(&service, &dialogs);
    EXPECT_EQ(service.messageBox(nullptr, QStringLiteral("删除确认"), QStringLiteral("您确认要删除此条记录？"), DS::YesNo,
                                 Icon::Question, DS::No),
              DS::Yes);
    EXPECT_EQ(service.prompt(nullptr, QStringLiteral("删除操作提示"), QStringLiteral("请输入管理员的密码"),
                             QStringLiteral("****"), true),
              std::optional<QString>(QStringLiteral("0")));
    EXPECT_EQ(service.openFileNames(nullptr, QStringLiteral("打开"), QStringLiteral("*.eml|*.eml")).size(), 2);
    int filterIndex = -1;
    // The scripted entry number 2 is handed back through filterIndex.
    EXPECT_EQ(service.saveFileName(nullptr, {}, QStringLiteral("文本|*.txt|网页|*.htm"), QStringLiteral("/tmp/x"),
                                   QStringLiteral("txt"), &filterIndex),
              QStringLiteral("/tmp/x.htm"));
    EXPECT_EQ(filterIndex, 2);
    // An empty scripted folder stands for a cancelled dialog.
    EXPECT_EQ(service.folderName(nullptr, QStringLiteral("选择目录")), QString()) << "a cancelled folder dialog";
    EXPECT_EQ(dialogs.pendingCount(), 0);

    const auto &shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].kind, DialogKind::Message);
    EXPECT_EQ(shown[0].buttons, DS::YesNo);
    EXPECT_EQ(shown[0].icon, Icon::Question);
    EXPECT_EQ(shown[0].defaultButton, DS::No);
    EXPECT_EQ(shown[1].text, QStringLiteral("请输入管理员的密码"));
    EXPECT_EQ(shown[1].initialText, QStringLiteral("****"));
    EXPECT_TRUE(shown[1].password);
    EXPECT_EQ(shown[2].filter, QStringLiteral("*.eml|*.eml"));
    EXPECT_EQ(shown[3].defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(shown[4].kind, DialogKind::Folder);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("您确认要删除此条记录？")});
}

// An unexpected dialog fails the test and is answered at once as cancelled.
TEST_F(ScriptedDialogsTest, AnUnexpectedDialogFailsAndIsCancelled)
{
    struct Case { DS::Buttons buttons; Button answer; };
    // The answer given unasked is Cancel when offered, otherwise No, otherwise Ok; Abort for
    // AbortRetryIgnore, and Ok when no buttons are given.
    for (const Case &c : {Case{DS::YesNoCancel, DS::Cancel}, Case{DS::YesNo, DS::No}, Case{DS::OkOnly, DS::Ok},
                          Case{DS::AbortRetryIgnore, DS::Abort}, Case{DS::Buttons(), DS::Ok}}) {
        Button answer = DS::NoButton;
        EXPECT_NONFATAL_FAILURE(answer = dialogs.messageBox(nullptr, QStringLiteral("退出确认"),
                                                            QStringLiteral("确定退出本系统吗？"), c.buttons, Icon::Question,
                                                            DS::NoButton),
                                "unexpected message box \"退出确认\": \"确定退出本系统吗？\"");
        EXPECT_EQ(answer, c.answer);
    }
    // Seeded with a value so the check below proves the call overwrote it with an empty optional.
    std::optional<QString> text = QStringLiteral("untouched");
    EXPECT_NONFATAL_FAILURE(text = dialogs.prompt(nullptr, QStringLiteral("c"), QStringLiteral("l"), {}, false),
                            "unexpected prompt");
    EXPECT_FALSE(text.has_value());
    QString path = QStringLiteral("untouched");
    EXPECT_NONFATAL_FAILURE(path = dialogs.openFileName(nullptr, {}, {}, {}), "unexpected open-file dialog");
    EXPECT_TRUE(path.isEmpty());
}

TEST_F(ScriptedDialogsTest, ADialogOfAnotherKindLeavesTheAnswerForTheRightOne)
{
    // The message box asked next is of another kind and must not use up this answer.
    dialogs.expectOpenFile(QStringLiteral("/x.apt"));
    Button answer = DS::NoButton;
    EXPECT_NONFATAL_FAILURE(answer = dialogs.messageBox(nullptr, QStringLiteral("提示"), QStringLiteral("没有可用的报表文件"),
                                                        DS::OkCancel, Icon::None, DS::NoButton),
                            "while a open-file dialog was expected");
    // With OkCancel offered, the cancelling answer is Cancel.
    EXPECT_EQ(answer, DS::Cancel);
    EXPECT_EQ(dialogs.openFileName(nullptr, {}, {}, {}), QStringLiteral("/x.apt"));
}

TEST_F(ScriptedDialogsTest, AnotherTextOrCaptionOrAnAnswerNotOfferedFails)
{
    // The first answer names only a text, the second only a caption, and the third neither, so the
    // third matches any text and caption.
    dialogs.expectMessage(DS::Yes, QStringLiteral("该记录没有保存，是否保存？"))
        .expectMessage(DS::Yes, {}, QStringLiteral("保存提示"))
        .expectMessage(DS::Yes);
    Button answer = DS::NoButton;
    EXPECT_NONFATAL_FAILURE(answer = dialogs.messageBox(nullptr, QStringLiteral("保存提示"), QStringLiteral("别的"),
                                                        DS::YesNo, Icon::Question, DS::NoButton),
                            "where the text \"该记录没有保存，是否保存？\" was expected");
    // A mismatched call still uses up its answer: the next call is checked against the second one,
    // whose caption it fails.
    EXPECT_EQ(answer, DS::No);
    EXPECT_NONFATAL_FAILURE(answer = dialogs.messageBox(nullptr, QStringLiteral("出错"), QStringLiteral("x"), DS::YesNo,
                                                        Icon::None, DS::NoButton),
                            "where the caption \"保存提示\" was expected");
    // OkOnly does not offer Yes, so this fails and Ok comes back instead.
    EXPECT_NONFATAL_FAILURE(answer = dialogs.messageBox(nullptr, QStringLiteral("出错"), QStringLiteral("连接数据库出错"),
                                                        DS::OkOnly, Icon::Error, DS::NoButton),
                            "does not offer the scripted answer");
    EXPECT_EQ(answer, DS::Ok);
}

TEST_F(ScriptedDialogsTest, AnswersNeverAskedForFailAtTheEnd)
{
    dialogs.expectMessage(DS::Ok, QStringLiteral("密码不对"), QStringLiteral("提示"));
    // The answer is reported and dropped, leaving nothing queued.
    EXPECT_NONFATAL_FAILURE(dialogs.verifyAllConsumed(), "expected a message box that was never shown \"提示\": \"密码不对\"");
    EXPECT_EQ(dialogs.pendingCount(), 0);
}

TEST_F(ScriptedDialogsTest, AskingFromAWorkerThreadFails)
{
    dialogs.expectMessage(DS::Ok);
    // The ON_ALL_THREADS form is needed to catch a failure raised on the worker thread.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        std::thread([this] {
            EXPECT_EQ(dialogs.messageBox(nullptr, QStringLiteral("c"), QStringLiteral("t"), DS::OkCancel, Icon::None,
                                         DS::NoButton),
                      DS::Cancel);
        }).join(),
        "asked from a thread other than the GUI thread");
    // The refused call left its answer queued; reset drops it so the fixture's end check does not
    // fail on it.
    EXPECT_EQ(dialogs.pendingCount(), 1);
    dialogs.reset();
}

TEST(ScriptedDialogsOutsideAFixture, ADialogFailsTheTestInsteadOfBlocking)
{
    Button answer = DS::NoButton;
    // Without a fixture, ui::dialogs() still answers by failing, here No for YesNo, rather than
    // opening a real dialog.
    EXPECT_NONFATAL_FAILURE(answer = ui::dialogs().messageBox(nullptr, QStringLiteral("c"), QStringLiteral("t"), DS::YesNo,
                                                              Icon::None, DS::NoButton),
                            "unexpected message box");
    EXPECT_EQ(answer, DS::No);
}
