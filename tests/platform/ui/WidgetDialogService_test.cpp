/*
 * Drives WidgetDialogService's message box, text prompt and file dialogs through real Qt widgets.
 * Before each service call, onModal registers a handler for the next modal dialog of the named
 * type. The handler inspects that dialog and closes it the way an operator would. The service call
 * returns once its dialog is closed, and the test then checks both what was shown and what came
 * back. Handlers can be registered from inside other handlers, so a dialog that opens a second
 * one, or reopens itself, is driven step by step.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>

#include <algorithm>

#include "platform/ui/WidgetDialogService.h"
#include "support/ModalDriver.h"

using testsupport::onModal;
using DS = ui::DialogService;
using ui::WidgetDialogService;

namespace {

// The buttons' texts from left to right.
QStringList buttonTexts(QMessageBox *box)
{
    // The buttons are sorted by x position so the order checked is the on-screen order, whatever
    // order buttons() lists them in.
    QList<QAbstractButton *> buttons = box->findChild<QDialogButtonBox *>()->buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (QAbstractButton *b : buttons)
        texts.append(b->text());
    return texts;
}

// Types a name into the file dialog's name box, as the operator does
// (selectFile() races with the dialog's listing of the folder).
void typeFileName(QFileDialog *dialog, const QString &name)
{
    // The name box is found among the dialog's children by its object name, and its text is set
    // directly.
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
}

// Returns the first button whose text matches exactly, accelerator marker included, or nullptr
// when none does.
QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(WidgetDialogService, MessageBoxShowsCaptionAndTextExactlyWithWindowsButtons)
{
    // Each case gives the buttons and default asked for, the texts expected from left to right,
    // the text of the button expected as default, and the answer the rightmost click must give.
    struct Case
    {
        DS::Buttons buttons;
        DS::Button defaultButton;
        QStringList texts;
        QString defaultText;
        DS::Button last; // the rightmost button, which is clicked
    };
    // A default the buttons do not contain, such as Ok with Yes/No/Cancel, leaves the first button
    // as default, and so does NoButton, as the OkCancel and RetryCancel cases show.
    const Case cases[] = {
        {DS::OkOnly, DS::NoButton, {QStringLiteral("确定")}, QStringLiteral("确定"), DS::Ok},
        {DS::OkCancel, DS::NoButton, {QStringLiteral("确定"), QStringLiteral("取消")}, QStringLiteral("确定"), DS::Cancel},
        {DS::YesNo, DS::No, {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, QStringLiteral("否(&N)"), DS::No},
        {DS::YesNoCancel, DS::Ok, {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")},
         QStringLiteral("是(&Y)"), DS::Cancel},
        {DS::RetryCancel, DS::NoButton, {QStringLiteral("重试(&R)"), QStringLiteral("取消")}, QStringLiteral("重试(&R)"), DS::Cancel},
        {DS::AbortRetryIgnore, DS::Ignore,
         {QStringLiteral("中止(&A)"), QStringLiteral("重试(&R)"), QStringLiteral("忽略(&I)")}, QStringLiteral("忽略(&I)"),
         DS::Ignore},
    };
    WidgetDialogService service;
    // The text carries bold tags so the checks can show it is kept literally rather than rendered.
    const QString text = QStringLiteral("<b>该记录没有保存，是否保存？</b>");
    for (const Case &c : cases) {
        QStringList shownTexts;
        QString shownTitle, shownText, shownDefault;
        // The handler copies what the box shows into locals, which are compared after messageBox()
        // returns.
        onModal<QMessageBox>([&](QMessageBox *box) {
            shownTitle = box->windowTitle();
            shownText = box->text();
            // Plain text format is why the tags must come back unchanged in shownText.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            shownTexts = buttonTexts(box);
            // defaultButton() can be null, so its text is read only when there is one.
            shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
            // The last expected text belongs to the rightmost button, since texts are listed left
            // to right.
            buttonWithText(box, c.texts.last())->click();
        });
        const DS::Button answer = service.messageBox(nullptr, QStringLiteral("保存提示"), text, c.buttons,
                                                     DS::Icon::Question, c.defaultButton);
        EXPECT_EQ(shownTitle, QStringLiteral("保存提示"));
        EXPECT_EQ(shownText, text);
        EXPECT_EQ(shownTexts, c.texts);
        EXPECT_EQ(shownDefault, c.defaultText);
        EXPECT_EQ(answer, c.last);
    }
}

TEST(WidgetDialogService, EscapeAnswersCancelOrNo)
{
    WidgetDialogService service;
    // Escape gives Cancel when there is one and No otherwise, and Ok for a box whose only button
    // is Ok.
    for (auto [buttons, expected] : {std::pair{DS::YesNoCancel, DS::Cancel}, std::pair{DS::YesNo, DS::No},
                                     std::pair{DS::OkOnly, DS::Ok}}) {
        onModal<QMessageBox>([](QMessageBox *box) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
        EXPECT_EQ(service.messageBox(nullptr, QStringLiteral("c"), QStringLiteral("t"), buttons, DS::Icon::None,
                                     DS::NoButton),
                  expected);
    }
}

TEST(WidgetDialogService, PromptReturnsTheTextOrNothingWhenCancelled)
{
    WidgetDialogService service;
    // With the last argument true, the field echoes as a password; the given text is the starting
    // value, and the accepted text is what comes back.
    onModal<QInputDialog>([](QInputDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("删除操作提示"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("请输入管理员的密码"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("****"));
        EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->okButtonText(), QStringLiteral("确定"));
        dialog->setTextValue(QStringLiteral("secret"));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(service.prompt(nullptr, QStringLiteral("删除操作提示"), QStringLiteral("请输入管理员的密码"),
                             QStringLiteral("****"), true),
              std::optional<QString>(QStringLiteral("secret")));

    // Rejecting gives nullopt, not the starting text.
    onModal<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(service.prompt(nullptr, QStringLiteral("c"), QStringLiteral("l"), QStringLiteral("kept"), false),
              std::nullopt);
}

TEST(WidgetDialogService, SaveDialogAddsTheSuffixReportsTheFilterAndAsksBeforeReplacing)
{
    QTemporaryDir folder;
    WidgetDialogService service;
    // Filters are pipe-separated description and pattern pairs, so this string makes two filters.
    const QString filter = QStringLiteral("文本文件 (*.txt)|*.TXT|网页文件(*.htm)|*.HTM");

    onModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("另存为"));
        EXPECT_EQ(dialog->nameFilters().size(), 2);
        // As the operator does; selectNameFilter() misses with the patterns hidden.
        dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->setCurrentIndex(1);
        typeFileName(dialog, QStringLiteral("report"));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog's accept() through the public base
    });
    int filterIndex = 0;
    // The name typed without a suffix comes back in the starting folder with .htm added.
    EXPECT_EQ(service.saveFileName(nullptr, {}, filter, folder.path(), QStringLiteral(".htm"), &filterIndex),
              folder.filePath(QStringLiteral("report.htm")));
    // filterIndex counts the chosen filter from one, so the second combo entry gives 2.
    EXPECT_EQ(filterIndex, 2);

    // An existing file: "No" to replacing shows the dialog again, which is then cancelled.
    QFile existing(folder.filePath(QStringLiteral("old.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString question;
    // The message box handler is registered before accept(), so it is waiting when the replace
    // question appears. Inside it, the handler for the reopened file dialog is registered the same
    // way.
    onModal<QFileDialog>([&](QFileDialog *dialog) {
        typeFileName(dialog, QStringLiteral("old.txt"));
        onModal<QMessageBox>([&](QMessageBox *box) {
            // Title and text are joined with a bar so both are checked in one comparison.
            question = box->windowTitle() + QLatin1Char('|') + box->text();
            buttonWithText(box, QStringLiteral("否(&N)"))->click();
            onModal<QFileDialog>([](QFileDialog *again) { again->reject(); });
        });
        static_cast<QDialog *>(dialog)->accept();
    });
    // Cancelling the reopened dialog gives an empty name and sets filterIndex to 0.
    EXPECT_EQ(service.saveFileName(nullptr, QStringLiteral("保存"), filter, folder.path(), {}, &filterIndex), QString());
    EXPECT_EQ(question, QStringLiteral("确认另存为|old.txt 已存在。\n要替换它吗?"));
    EXPECT_EQ(filterIndex, 0);
}

TEST(WidgetDialogService, OpenDialogReturnsTheChosenFiles)
{
    QTemporaryDir folder;
    for (const char *name : {"a.eml", "b.eml"}) {
        QFile f(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    WidgetDialogService service;
    onModal<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打开"));
        // The dialog takes several existing files, and several quoted names in the name box select
        // them all.
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        typeFileName(dialog, QStringLiteral("\"a.eml\" \"b.eml\""));
        static_cast<QDialog *>(dialog)->accept();
    });
    QStringList files = service.openFileNames(nullptr, {}, QStringLiteral("*.eml|*.eml|*.*|*.*"), folder.path());
    // Sorted so the check does not depend on the order in which the files are returned.
    files.sort();
    EXPECT_EQ(files, (QStringList{folder.filePath(QStringLiteral("a.eml")), folder.filePath(QStringLiteral("b.eml"))}));

    onModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    // openFileName on a cancelled dialog returns an empty string.
    EXPECT_EQ(service.openFileName(nullptr, QStringLiteral("打开"), {}, folder.path()), QString());
}

// The test driver never leaves a test hanging on a dialog it did not expect.
TEST(WidgetDialogService, AnUnexpectedRealDialogIsClosedAndFailsTheTest)
{
    WidgetDialogService service;
    DS::Button answer = DS::NoButton;
    // A QInputDialog handler is registered but a message box appears instead. The driver reports a
    // failure naming the awaited type, which EXPECT_NONFATAL_FAILURE catches, and the box is still
    // closed, so messageBox() returns.
    onModal<QInputDialog>([](QInputDialog *dialog) { dialog->accept(); }, 100);
    EXPECT_NONFATAL_FAILURE(answer = service.messageBox(nullptr, QStringLiteral("c"), QStringLiteral("t"), DS::YesNo,
                                                        DS::Icon::None, DS::NoButton),
                            "no modal QInputDialog was shown");
    // The unexpected box still yields an answer, No, from its Yes/No buttons.
    EXPECT_EQ(answer, DS::No);
}
