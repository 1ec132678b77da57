/*
 * Checks CommandBoundary. run returns true when the command finishes and false after showing a
 * message for a DbError or an AppError, and it lets any other exception pass through. connect
 * wraps a slot the same way, and when the sender is a QAction, database error messages name its
 * caption as the refused command. DialogsFixture's dialogs records every message shown and matches
 * it against the expected ones.
 */
#include <QAction>
#include <QPushButton>

#include <stdexcept>

#include "app/core/kit/AppError.h"
#include "app/core/kit/CommandBoundary.h"
#include "platform/db/DbError.h"
#include "support/DialogsFixture.h"

using Button = ui::DialogService::Button;

class CommandBoundaryTest : public testsupport::DialogsFixture
{
};

TEST_F(CommandBoundaryTest, ADatabaseErrorOrARefusalIsToldAndEndsTheCommand)
{
    // A command that finishes shows nothing.
    EXPECT_TRUE(CommandBoundary::run([] {}));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    dialogs.expectMessage(Button::Ok, QStringLiteral("该记录已经被使用不能删除!"), QStringLiteral("操作提示"));
    // A -530 foreign-key error shows the in-use message under the title "操作提示".
    EXPECT_FALSE(CommandBoundary::run([] {
        throw db::DbError(-530, {db::DbError::ForeignKey}, QStringLiteral("violation of FOREIGN KEY"));
    }));

    dialogs.expectMessage(Button::Ok, QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！"));
    // An AppError shows its own text unchanged.
    EXPECT_FALSE(CommandBoundary::run([] { throw AppError(QStringLiteral("你没有权限访问该功能模块，请与系统管理员联系！")); }));

    // Anything else is no user's message: it passes on.
    EXPECT_THROW(CommandBoundary::run([] { throw std::logic_error("bug"); }), std::logic_error);
}

TEST_F(CommandBoundaryTest, AConnectedCommandRunsThroughTheBoundary)
{
    QPushButton button;
    int runs = 0;
    // The connected lambda throws on every call. Because it is wrapped, the click shows the syntax
    // message instead of letting the exception escape, and the slot runs once with exactly one
    // message shown.
    CommandBoundary::connect(&button, &QPushButton::clicked, &button, [&] {
        ++runs;
        throw db::DbError(-104, {335544569}, QStringLiteral("Dynamic SQL Error: Token unknown"));
    });
    dialogs.expectMessage(Button::Ok, QStringLiteral("SQL语句语法错误！"));
    button.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// An action's caption names the command its database errors refused.
TEST_F(CommandBoundaryTest, AnActionNamesTheCommandItsErrorsRefused)
{
    QAction approve(QStringLiteral("核准&K"));
    CommandBoundary::connect(&approve, &QAction::triggered, &approve, [] {
        throw db::DbError(-901, {db::DbError::LockConflict}, QStringLiteral("lock conflict on no wait transaction"));
    });
    // The caption "核准&K" is named as "核准", with the & and the accelerator letter dropped.
    dialogs.expectMessage(Button::Ok, QStringLiteral("不能核准：另一个工作站正在修改相同的数据，请稍后再试！"));
    approve.trigger();
    dialogs.verifyAllConsumed();
    // Outside the command nothing is named.
    dialogs.expectMessage(Button::Ok, QStringLiteral("操作未能完成：另一个工作站正在修改相同的数据，请稍后再试！"));
    // The same lock conflict without an action in scope opens with the general "操作未能完成".
    CommandBoundary::run([] { throw db::DbError(-901, {db::DbError::LockConflict}, QStringLiteral("lock conflict")); });
    dialogs.verifyAllConsumed();
}
