/*
 * Drives the address picker against an address book that the fixture fills with three contacts in
 * three groups. The picker splits its To text into one list line per comma-separated address and
 * joins the lines back on OK. Groups and contacts are added from the tree or the contact list
 * through the menu's item clicks. In group mode the contact list is hidden and a double-click on a
 * group accepts the dialog.
 */
#include "mail/client/TFormSelectAddress.h"

#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/AddressGroups.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/TAddrList.h"

using mail::TAddrList;

class TFormSelectAddressTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        TAddrList &book = *startModule().AddressBook;
        // The blanks around " a@x " do not reach the Cc list below, where the contact shows as
        // "a@x".
        for (const auto &[name, email, group] :
             {std::tuple{"a", " a@x ", "客户"}, {"b", "b@x", "企业组织X.部门"}, {"s", "s@x", "客户.S"}}) {
            mail::AddrRecord record(TAddrList::FieldCount);
            record[TAddrList::Name] = name;
            record[TAddrList::Email] = email;
            record[TAddrList::Group] = group;
            book.AddRecord(record);
        }
    }
    static QStringList lines(const QListWidget *box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->item(i)->text();
        return result;
    }
};

TEST_F(TFormSelectAddressTest, TextsSplitIntoLinesAndJoinBack)
{
    TFormSelectAddress picker(nullptr);
    picker.To = "a@b.com,c@d.com";
    picker.show();
    EXPECT_EQ(lines(picker.ListBoxTo), (QStringList{"a@b.com", "c@d.com"}));
    picker.BitBtn_OKClick();
    EXPECT_EQ(picker.To, "a@b.com,c@d.com");
    EXPECT_EQ(picker.Cc, "");
}

TEST_F(TFormSelectAddressTest, GroupsAndContactsAreAddedOnceWithoutTheEnterpriseSegment)
{
    TFormSelectAddress picker(nullptr);
    picker.show();
    QApplication::setActiveWindow(&picker); // focus moves only inside the active window
    picker.TreeView->setCurrentItem(addrbook::FindGroupNode(picker.TreeView, "企业组织X.部门"));
    picker.TreeView->setFocus();
    // The same group clicked into To twice still gives one line, and that line keeps only the part
    // from the dot on: "企业组织X.部门" shows as ".部门".
    picker.MenuItemToClick(1);
    picker.MenuItemToClick(1);
    EXPECT_EQ(lines(picker.ListBoxTo), QStringList{".部门"});

    picker.TreeView->setCurrentItem(addrbook::FindGroupNode(picker.TreeView, "客户"));
    picker.ListView->setFocus();
    picker.ListView->selectAll(); // the sub-group S and the contact a
    picker.MenuItemToClick(2);
    EXPECT_EQ(lines(picker.ListBoxCc), (QStringList{"客户.S", "a@x"}));
}

TEST_F(TFormSelectAddressTest, TheGroupModePicksAGroupByDoubleClick)
{
    TFormSelectAddress picker(nullptr, TFormSelectAddress::SelectGroupMode);
    picker.show();
    EXPECT_EQ(picker.windowTitle(), "双击即可选择一个组");
    EXPECT_FALSE(picker.ListView->isVisible());
    QTreeWidgetItem *s = addrbook::FindGroupNode(picker.TreeView, "客户.S");
    picker.TreeView->setCurrentItem(s);
    // The tree's double-click signal is emitted directly, so the dialog accepts without a real
    // mouse event.
    emit picker.TreeView->itemDoubleClicked(s, 0);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.SelectedGroup(), "客户.S");
}
