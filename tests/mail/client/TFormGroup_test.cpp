/*
 * Drives the group editor dialog over a book of four contacts. A group field can hold a dotted
 * subgroup, G.S, or several groups joined by ';', G;H. The fixture builds the group tree from the
 * book, and each test opens the dialog on the G node in a given mode. Add and Delete move selected
 * rows between the member and non-member lists. OK writes the changes back to the contacts' group
 * fields, which fields() reads in book order.
 */
#include "mail/client/TFormGroup.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/AddressGroups.h"
#include "mail/client/MailModuleState.h"
#include "support/ScriptedDialogs.h"

using Button = ui::DialogService::Button;
using mail::TAddrList;

class TFormGroupTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        book = startModule().AddressBook.get();
        // The contacts are named m, sub, two and o, so rows can be picked by caption. Their groups
        // cover a plain group, a subgroup, a multi-group field and another group.
        for (const auto &[name, group] : {std::pair{"m", "G"}, {"sub", "G.S"}, {"two", "G;H"}, {"o", "H"}}) {
            mail::AddrRecord record(TAddrList::FieldCount);
            record[TAddrList::Name] = name;
            record[TAddrList::Group] = group;
            book->AddRecord(record);
        }
        addrbook::BuildGroupTree(&tree, *book);
    }
    [[nodiscard]] QStringList fields() const
    {
        QStringList result;
        for (qsizetype i = 0; i < book->count(); ++i)
            result << book->record(i)->value(TAddrList::Group);
        return result;
    }
    static void select(QTreeWidget *list, const QString &name)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) == name);
    }

    TAddrList *book = nullptr;
    QTreeWidget tree;
};

TEST_F(TFormGroupTest, OkRewritesOnlyTheContactsThatWereMoved)
{
    QTreeWidgetItem *g = addrbook::FindGroupNode(&tree, "G");
    {
        TFormGroup dialog(nullptr, TFormGroup::Edit, g, "", "G");
        dialog.show();
        // G's members include the contact of its subgroup G.S and the one whose field lists G
        // among several groups.
        EXPECT_EQ(dialog.ListViewMember->topLevelItemCount(), 3); // m, sub (of G.S) and two
        dialog.ButtonOkClick();
    }
    // An OK with no changes rewrites no field, so the compound values G.S and G;H stay as they
    // were.
    EXPECT_EQ(fields(), (QStringList{"G", "G.S", "G;H", "H"}));

    TFormGroup dialog(nullptr, TFormGroup::Edit, g, "", "G");
    dialog.show();
    select(dialog.ListViewMember, "two");
    dialog.ButtonDeleteClick();
    dialog.ButtonAddClick(); // shows the non-members first
    select(dialog.ListViewNotMember, "o");
    // This second Add moves the selected non-member o into the member list.
    dialog.ButtonAddClick();
    dialog.ButtonOkClick();
    // o now carries G, and the untouched m and sub keep G and G.S.
    EXPECT_EQ(fields(), (QStringList{"G", "G.S", "", "G"}));
}

TEST_F(TFormGroupTest, ANewGroupNeedsAFreeNameWithoutSeparators)
{
    QTreeWidgetItem *g = addrbook::FindGroupNode(&tree, "G");
    const struct
    {
        TFormGroup::Mode mode;
        QString name, refusal;
    } refused[] = {{TFormGroup::NewGroup, "", "请输入组名"},
                   {TFormGroup::NewGroup, "x.y", "组名中不能含有字符;."},
                   {TFormGroup::NewGroup, "h", "已存在此组,请另取新名"},
                   {TFormGroup::NewChildGroup, "s", "已存在此组,请另取新名"}};
    for (const auto &r : refused) {
        // Only a child group is given the parent name G, which the existence check joins with the
        // typed name.
        TFormGroup dialog(nullptr, r.mode, g, r.mode == TFormGroup::NewChildGroup ? "G" : "");
        dialog.show();
        dialog.EditGroupName->setText(r.name);
        dialogs.expectMessage(Button::Ok, r.refusal);
        dialog.ButtonOkClick();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << r.name.toStdString();
    }

    TFormGroup dialog(nullptr, TFormGroup::NewChildGroup, g, "G");
    dialog.show();
    // The padded name is trimmed. As a child of G it becomes G.N, which o, the only contact moved,
    // carries afterwards. The book is then marked dirty.
    dialog.EditGroupName->setText(" N ");
    dialog.ButtonAddClick();
    select(dialog.ListViewNotMember, "o");
    dialog.ButtonAddClick();
    dialog.ButtonOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fields(), (QStringList{"G", "G.S", "G;H", "G.N"}));
    EXPECT_TRUE(book->isDirty());
}
