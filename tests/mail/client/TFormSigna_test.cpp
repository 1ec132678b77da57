/*
 * Tests the signature dialog against a SignatureList. The helpers click buttons by object name and
 * type a name and content the way a user would. The tests check the refusals on Add, the
 * duplicate-name check, edits kept when another entry is chosen, and the bytes of signature.txt
 * after Save. Each signature becomes one GBK line of the form name=content. A line break inside
 * the content is stored as a single 0xFF byte, and loading turns it back into CRLF.
 */
#include "mail/client/TFormSigna.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "MailClientFixture.h"
#include "mail/client/SignatureList.h"
#include "platform/win/Gbk.h"

using Button = ui::DialogService::Button;

class TFormSignaTest : public MailClientFixture
{
protected:
    static void click(QDialog &dialog, const char *name) { dialog.findChild<QPushButton *>(name)->click(); }
    static void type(QDialog &dialog, const QString &name, const QString &content)
    {
        dialog.findChild<QLineEdit *>("EditName")->setText(name);
        auto *memo = dialog.findChild<QPlainTextEdit *>("MemoContent");
        // Selecting all and inserting replaces the whole content the way typing over it does, so
        // the dialog sees the same change signals as for a user edit.
        memo->selectAll();
        memo->insertPlainText(content);
    }
    [[nodiscard]] QString file() const { return programFile("signature.txt"); }
};

TEST_F(TFormSignaTest, ASignatureOfTwoLinesIsStoredOnOneLineWithOneFFByte)
{
    SignatureList signatures;
    // The fourth argument is an address, shown in the title after two spaces.
    TFormSigna dialog(nullptr, signatures, programFolder(), "a@b.com");
    EXPECT_EQ(dialog.windowTitle(), "签名  a@b.com");
    // An empty name is refused first; then a content of spaces only counts as empty.
    dialogs.expectMessage(Button::Ok, "请输入名称");
    click(dialog, "ButtonAdd");
    dialogs.expectMessage(Button::Ok, "请输入签名内容");
    type(dialog, "x", "  ");
    click(dialog, "ButtonAdd");

    // The name is stored trimmed, so " 公司 " becomes "公司".
    type(dialog, " 公司 ", "张三\n五金公司");
    click(dialog, "ButtonAdd");
    click(dialog, "ButtonSave");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Expected bytes: the GBK name, '=', the first line, 0xFF, the second line, then CRLF to end
    // the entry.
    EXPECT_EQ(readFile(file()), win::Gbk::fromUnicode(u"公司=张三") + '\xFF' + win::Gbk::fromUnicode(u"五金公司") + "\r\n");

    SignatureList loaded;
    ASSERT_TRUE(loaded.load(file()));
    EXPECT_EQ(loaded.content("公司"), "张三\r\n五金公司");
}

TEST_F(TFormSignaTest, ADuplicateNameIsRefused)
{
    SignatureList signatures;
    signatures.setContent("x", "first");
    TFormSigna dialog(nullptr, signatures, programFolder());
    // Names are compared without regard to case, so "X" clashes with "x"; the message quotes the
    // name as typed, and the list keeps only the first entry.
    dialogs.expectMessage(Button::Ok, "已存在名称：X,请另外取个名字");
    type(dialog, "X", "second");
    click(dialog, "ButtonAdd");
    EXPECT_EQ(signatures.lines(), QStringList{"x=first"});
}

// Choosing another signature keeps the edited one; a content emptied removes
// it, and the list box keeps showing exactly the list, so that a delete hits
// the signature chosen.
TEST_F(TFormSignaTest, EditsAreKeptWhenAnotherSignatureIsChosen)
{
    SignatureList signatures;
    for (const char *name : {"a", "b", "c"})
        signatures.setContent(name, QString("text ") + name);
    TFormSigna dialog(nullptr, signatures, programFolder());
    auto *list = dialog.findChild<QListWidget *>("ListBox");
    ASSERT_EQ(list->count(), 3);

    list->setCurrentRow(0);
    EXPECT_EQ(dialog.findChild<QPlainTextEdit *>("MemoContent")->toPlainText(), "text a");
    type(dialog, "a", "new a\nline 2");
    // Choosing row 1 stores the edits to "a", with the typed "\n" kept as CRLF, and loads "b" into
    // the fields.
    list->setCurrentRow(1);
    EXPECT_EQ(signatures.content("a"), "new a\r\nline 2");
    EXPECT_EQ(dialog.findChild<QLineEdit *>("EditName")->text(), "b");

    dialog.findChild<QPlainTextEdit *>("MemoContent")->selectAll();
    // The Delete key removes the selected text, so "b" has empty content when the next row is
    // chosen and is dropped.
    pressKey(dialog.findChild<QPlainTextEdit *>("MemoContent"), Qt::Key_Delete);
    list->setCurrentRow(2);
    EXPECT_EQ(signatures.names(), (QStringList{"a", "c"}));
    ASSERT_EQ(list->count(), 2);
    // The list box shrinks with the list, so the current row is "c" and Delete removes exactly
    // that entry.
    EXPECT_EQ(list->currentItem()->text(), "c");

    click(dialog, "ButtonDelete");
    EXPECT_EQ(signatures.names(), QStringList{"a"});
    click(dialog, "ButtonSave");
    EXPECT_EQ(readFile(file()), QByteArray("a=new a\xFFline 2\r\n"));
}
