/*
 * Drives the import preview dialog. LoadImportFile or LoadDelimitedText fills one preview row per
 * line. chooseField maps a column to a contact field and renames that column's header. OK appends
 * the rows to the module's address book. The fixture starts the module and reads the book back as
 * name|email|group strings in book order. Scripted dialogs answer the open-file prompt and check
 * each message box in turn.
 */
#include "mail/client/TFormAppendAddr.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/TAddrList.h"
#include "platform/win/Gbk.h"
#include "support/ScriptedDialogs.h"

using Button = ui::DialogService::Button;
using mail::TAddrList;

class TFormAppendAddrTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        // The book is reached through the module's AddressBook member; the fixture keeps only the
        // raw pointer.
        book = startModule().AddressBook.get();
    }
    [[nodiscard]] QStringList contacts() const
    {
        QStringList result;
        // Each contact becomes one name|email|group string, so a whole list can be compared at
        // once.
        for (qsizetype i = 0; i < book->count(); ++i)
            result << book->record(i)->value(TAddrList::Name) + u'|' + book->record(i)->value(TAddrList::Email) + u'|'
                          + book->record(i)->value(TAddrList::Group);
        return result;
    }
    TAddrList *book = nullptr;
};

TEST_F(TFormAppendAddrTest, RowsWithoutAGroupTakeTheGroupAboveAndRowsWithoutANameAreSkipped)
{
    // One pass with no new group name and one with N. Deleting G and N first leaves the second
    // pass compared only with its own two rows.
    for (const QString newGroup : {"", "N"}) {
        book->DeleteGroup("G");
        book->DeleteGroup("N");
        const QString file = programFile("in.txt");
        // Four GBK lines. Row a has a group. Row b has none, so it takes G from the row above. The
        // third row has no name, so it is skipped on import. The blank line makes no row, which
        // gives three preview rows and three columns.
        writeFile(file, win::Gbk::fromUnicode(u"a\ta@x\tG\r\nb\tb@x\t\r\n\tc@x\tH\r\n\r\n"));
        TFormAppendAddr preview(nullptr, 0);
        dialogs.expectOpenFile(file);
        ASSERT_TRUE(preview.LoadImportFile());
        EXPECT_EQ(preview.ListView->topLevelItemCount(), 3);
        EXPECT_EQ(preview.ListView->columnCount(), 3);
        // Column 0 and column 2 end up as name and group. With no e-mail column, OK refuses with a
        // message and adds nothing.
        preview.chooseField(0, 1);
        preview.chooseField(2, 12);
        dialogs.expectMessage(Button::Ok, "请选择电子信箱字段");
        preview.ButtonOkClick();
        EXPECT_EQ(book->count(), 0);

        // Mapping column 1 to field 4 makes it the e-mail column, and its header takes that
        // field's caption.
        preview.chooseField(1, 4);
        EXPECT_EQ(preview.ListView->headerItem()->text(1), "电子信箱");
        preview.EditNewGroupName->setText(newGroup);
        preview.ButtonOkClick();
        EXPECT_EQ(preview.result(), QDialog::Accepted);
        // A new group name becomes the parent of each imported group, joined by '.', so G becomes
        // N.G.
        if (newGroup.isEmpty())
            EXPECT_EQ(contacts(), (QStringList{"a|a@x|G", "b|b@x|G"}));
        else
            EXPECT_EQ(contacts(), (QStringList{"a|a@x|N.G", "b|b@x|N.G"}));
    }
}

// The same three contacts from a UTF-8 CSV with and without a byte-order
// mark and from a GBK one.
TEST_F(TFormAppendAddrTest, UtfEightAndGbkCsvFilesImportAlike)
{
    // The same three contacts. The second row's empty group takes 客户 from the row above, as in the
    // tab-separated case.
    const QString text = QStringLiteral("王五,wang@example.com,客户\r\n李四,li@example.com,\r\n赵六 ¥,zhao@example.com,供应商\r\n");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"utf-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-8", text.toUtf8()},
        {"gbk", win::Gbk::fromUnicode(QString(text).replace(u'¥', u'￥'))},
    };
    // Each file is imported into a book cleared of the groups the previous file added.
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        for (const QString group : {"客户", "供应商"})
            book->DeleteGroup(group);
        const QString file = programFile("in.csv");
        writeFile(file, f.bytes);
        TFormAppendAddr preview(nullptr, 1);
        dialogs.expectOpenFile(file);
        ASSERT_TRUE(preview.LoadImportFile());
        preview.chooseField(0, 1);
        preview.chooseField(1, 4);
        preview.chooseField(2, 12);
        preview.ButtonOkClick();
        // The GBK copy had ¥ replaced by the full-width ￥ before encoding, so only that file
        // expects ￥ in the third name.
        const QString third = QString::fromUtf8(f.name) == u"gbk" ? QStringLiteral("赵六 ￥") : QStringLiteral("赵六 ¥");
        EXPECT_EQ(contacts(), (QStringList{"王五|wang@example.com|客户", "李四|li@example.com|客户",
                                           third + "|zhao@example.com|供应商"}));
    }
}

TEST_F(TFormAppendAddrTest, ACommaSplitsACsvValueAndASemicolonInTheGroupNameIsRefused)
{
    TFormAppendAddr preview(nullptr, 1);
    // The quoted "a,b" is still split at its comma, so there are four columns, not three, and the
    // e-mail lands in column 3.
    preview.LoadDelimitedText("x,\"a,b\",y@x\n", u',');
    EXPECT_EQ(preview.ListView->columnCount(), 4);
    preview.chooseField(0, 1);
    preview.chooseField(3, 4);
    // OK trims the group name and writes the trimmed text back into the edit. It then refuses the
    // name for its ';' and adds no contact.
    preview.EditNewGroupName->setText(" a;b ");
    dialogs.expectMessage(Button::Ok, "组名中不能含有字符';'");
    preview.ButtonOkClick();
    EXPECT_EQ(preview.EditNewGroupName->text(), "a;b");
    EXPECT_EQ(book->count(), 0);
}
