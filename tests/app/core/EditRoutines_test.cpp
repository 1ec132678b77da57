/*
 * Tests the shared edit helpers: the decimal format text, the code before a bar, the
 * required-edits check with its message, and the text prompt. The last two run against the dialogs
 * fixture, which answers each dialog from the expectations queued on it and records every dialog
 * it shows.
 */
#include <QLineEdit>

#include "app/core/EditRoutines.h"
#include "support/DialogsFixture.h"

TEST(EditRoutinesTest, DecimalFormatHasOneHashPerDecimal)
{
    // The format is "#." followed by one hash per decimal, so 2 gives "#.##"; zero and negative
    // counts both give "#." with no hashes.
    const std::pair<int, const char *> cases[] = {{2, "#.##"}, {0, "#."}, {-1, "#."}, {6, "#.######"}};
    for (const auto &[n, format] : cases)
        EXPECT_EQ(DecimalFormat(n), QLatin1String(format)) << n;
}

TEST(EditRoutinesTest, TextBeforeBarGivesTheTrimmedCode)
{
    // Only the first bar counts ("A01|B|C" gives "A01"), the code is trimmed, and text without a
    // bar, or with nothing before it, gives an empty code.
    const std::pair<const char *, const char *> cases[] = {
        {"  A01 |五金", "A01"}, {"A01|B|C", "A01"}, {"no bar", ""}, {"", ""}, {"|name", ""}};
    for (const auto &[text, code] : cases)
        EXPECT_EQ(TextBeforeBar(QString::fromUtf8(text)), QString::fromUtf8(code)) << text;
}

class CheckRequiredEditsTest : public testsupport::DialogsFixture
{
};

TEST_F(CheckRequiredEditsTest, StopsAtTheFirstEmptyEdit)
{
    QLineEdit code, name, remark;
    code.setText(QStringLiteral("A01"));
    remark.setText(QStringLiteral(" "));
    // Here there is one label for two edits and the result is -1, with no message.
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号")}, {&code, &name}), -1);
    // A lone space counts as filled here: both edits pass, the result is 1 and no message is
    // shown.
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号"), QStringLiteral("备注")}, {&code, &remark}), 1);

    // The name edit is empty, so the check shows one message built from its label and gives 0; the
    // remark after it is not reported.
    dialogs.expectMessage(ui::DialogService::Ok, QStringLiteral("名称不能为空"));
    EXPECT_EQ(CheckRequiredEdits({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("备注")},
                                 {&code, &name, &remark}),
              0);
    EXPECT_EQ(dialogs.shown().size(), 1);
}

class PromptTextTest : public testsupport::DialogsFixture
{
};

TEST_F(PromptTextTest, GivesTheTextOnOkAndEmptyOnCancel)
{
    // Two prompts are queued in order: the first answers "abc" and also checks the label and
    // caption, the second is cancelled.
    dialogs.expectPrompt(QStringLiteral("abc"), QStringLiteral("请输入"), QStringLiteral("标题")).expectPrompt(std::nullopt);
    EXPECT_EQ(PromptText(QStringLiteral("标题"), QStringLiteral("请输入"), QStringLiteral("***")), QStringLiteral("abc"));
    EXPECT_EQ(PromptText(QStringLiteral("标题"), QStringLiteral("请输入"), QStringLiteral("***")), QString());
    // The third argument becomes the prompt's initial text, and the prompt hides what is typed.
    EXPECT_TRUE(dialogs.shown().first().password);
    EXPECT_EQ(dialogs.shown().first().initialText, QStringLiteral("***"));
}
