/*
 * Checks that the address card stores each control in its record field by tag and reads the fields
 * back in EDIT mode. Note lines are kept joined by the raw byte 0xFF. A field that has no control
 * of its own keeps its value through OK.
 */
#include "mail/client/TFormAddr.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "MailClientFixture.h"
#include "platform/win/Gbk.h"

using mail::TAddrList;

class TFormAddrTest : public MailClientFixture
{
};

TEST_F(TFormAddrTest, TheNoteKeepsItsLinesAsFFAndEveryFieldGoesByItsTag)
{
    mail::AddrRecord record;
    {
        TFormAddr card(nullptr, "NEW", &record);
        card.show();
        card.MemoNote->setPlainText("l1\nl2");
        // Index 1 of the sex combo is stored as 女, which the EDIT card shows again as its current
        // text.
        card.ComboBoxSex->setCurrentIndex(1);
        card.findChild<QLineEdit *>("EditCompPage")->setText("w.example");
        card.BitBtnOKClick(); // an empty name is accepted
        EXPECT_EQ(card.result(), QDialog::Accepted);
    }
    // OK fills the record to exactly FieldCount fields, although it started empty.
    ASSERT_EQ(record.size(), TAddrList::FieldCount);
    EXPECT_EQ(record[TAddrList::Remark], QString("l1") + win::Gbk::rawByte(0xFF) + "l2");
    EXPECT_EQ(record[TAddrList::Sex], "女");
    EXPECT_EQ(record[TAddrList::CompanyWeb], "w.example");
    EXPECT_EQ(record[TAddrList::Name], "");

    record[TAddrList::Name] = "张三";
    record[TAddrList::UseCount] = "7";
    // An EDIT card over the same record takes its title from the name field and splits the
    // 0xFF-joined note back into lines.
    TFormAddr card(nullptr, "EDIT", &record);
    card.show();
    EXPECT_EQ(card.windowTitle(), "张三");
    EXPECT_EQ(card.MemoNote->toPlainText(), "l1\nl2");
    EXPECT_EQ(card.ComboBoxSex->currentText(), "女");
    card.BitBtnOKClick();
    EXPECT_EQ(record[TAddrList::UseCount], "7"); // no control of its own
    EXPECT_EQ(record[TAddrList::Remark], QString("l1") + win::Gbk::rawByte(0xFF) + "l2");
}
