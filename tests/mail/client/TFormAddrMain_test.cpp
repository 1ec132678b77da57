/*
 * Exercises TFormAddrMain, the address book window, against the module's book: a group tree built
 * from each contact's Group field, a contact list for the chosen group, status counts, and editing
 * of contacts and groups. The fixture starts the module and opens the window through Open with a
 * status label. It sets a ComposeHook that records the recipient text and deletes the window's
 * instance at teardown. Dialogs are answered in advance, through onModal for the contact and group
 * forms and through dialogs.expectMessage or expectSaveFile for prompts. Each answer must be set
 * up before the call that raises its dialog.
 */
#include "mail/client/TFormAddrMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "MailClientFixture.h"
#include "mail/client/TFormAddr.h"
#include "mail/client/TFormGroup.h"
#include "support/ModalDriver.h"
#include "mail/client/AddressGroups.h"
#include "mail/client/MailModuleState.h"
#include "mail/engine/TAddrList.h"
#include "platform/win/Gbk.h"
#include "support/ScriptedDialogs.h"

using Button = ui::DialogService::Button;
using mail::TAddrList;

namespace {

// Only name, email and group are filled; the group field holds paths split by ';' with '.' between
// levels, as in "c;A.B".
mail::AddrRecord contact(const QString &name, const QString &email, const QString &group)
{
    mail::AddrRecord record(TAddrList::FieldCount);
    record[TAddrList::Name] = name;
    record[TAddrList::Email] = email;
    record[TAddrList::Group] = group;
    return record;
}

// The tree as "name(child,child)" text, in tree order.
QString shape(const QTreeWidgetItem *node)
{
    QString text = node->text(0);
    // A leaf is its caption alone; a node with children adds them in parentheses, as in A(B).
    if (node->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < node->childCount(); ++i)
        children << shape(node->child(i));
    return text + u'(' + children.join(u',') + u')';
}

QString shape(const QTreeWidget *tree)
{
    QStringList top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << shape(tree->topLevelItem(i));
    // Roots are joined by single spaces, so "A(B) a(b) c" is three roots.
    return top.join(u' ');
}

QStringList captions(const QTreeWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result << list->topLevelItem(i)->text(0);
    return result;
}

} // namespace

class TFormAddrMainTest : public MailClientFixture
{
protected:
    void SetUp() override
    {
        MailClientFixture::SetUp();
        // The book stays owned by the module state; only a raw pointer is kept for direct checks.
        book = startModule().AddressBook.get();
    }
    void TearDown() override
    {
        // Deletes the window's instance before the fixture's own teardown, so the next test opens
        // a fresh one.
        delete TFormAddrMain::instance();
        MailClientFixture::TearDown();
    }

    TFormAddrMain *open()
    {
        TFormAddrMain *window = TFormAddrMain::Open(nullptr, &statusPanel);
        // Compose requests are captured as text instead of opening a compose window.
        window->ComposeHook = [this](const QString &recipients) { composed << recipients; };
        return window;
    }
    void show(TFormAddrMain *window, const QString &path)
    {
        // FindGroupNode takes a dotted path; when it finds nothing, the ASSERT fails the test and
        // returns from show only.
        QTreeWidgetItem *node = addrbook::FindGroupNode(window->TreeView, path);
        ASSERT_NE(node, nullptr) << path.toStdString();
        window->TreeView->setCurrentItem(node);
    }
    [[nodiscard]] QStringList groupFields() const
    {
        QStringList fields;
        for (qsizetype i = 0; i < book->count(); ++i)
            fields << book->record(i)->value(TAddrList::Name) + u'=' + book->record(i)->value(TAddrList::Group);
        return fields;
    }

    TAddrList *book = nullptr;
    QLabel statusPanel;
    QStringList composed;
};

TEST_F(TFormAddrMainTest, TheTreeComesFromTheGroupFieldsSortedExceptUnderAnEnterpriseGroup)
{
    book->AddRecord(contact("a", "a@x", "c;A.B"));
    book->AddRecord(contact("b", "b@x", "企业组织X.Zeta;企业组织X.Alpha.S"));
    book->AddRecord(contact("c", "c@x", "a.b"));
    // Roots and ordinary groups are sorted, but the children of 企业组织X keep the order in which they
    // appear: Zeta before Alpha.
    TFormAddrMain *window = open();
    // "A" and "a" are equal without case and keep the order they came in.
    EXPECT_EQ(shape(window->TreeView), "A(B) a(b) c 企业组织X(Zeta,Alpha(S))");
    // The first root becomes current; the status shows the book total and the item count of the
    // current group.
    EXPECT_EQ(window->TreeView->currentItem()->text(0), "A");
    EXPECT_EQ(window->StatusPanel[0]->text(), "共 3 条记录");
    EXPECT_EQ(window->StatusPanel[1]->text(), "A 中共有 1 项");

    show(window, "企业组织X.Alpha.S");
    window->GroupSendMail();
    show(window, "A");
    window->GroupSendMail();
    // GroupSendMail hands a group text to ComposeHook: under the enterprise group its top name is
    // dropped, giving ".Alpha.S", while the root A gives "A".
    EXPECT_EQ(composed, (QStringList{".Alpha.S", "A"}));
}

// An empty book is filled from its own window: the first contact goes to the
// personal book at the top, a new group to the top level under its own
// caption; a click on the chosen group brings its contents back after a search.
TEST_F(TFormAddrMainTest, AnEmptyBookIsFilledFromItsOwnWindow)
{
    TFormAddrMain *window = open();
    ASSERT_EQ(window->TreeView->topLevelItemCount(), 0);

    // Registered before NewAddress opens the card; the card's group starts empty because the tree
    // has no current node.
    testsupport::onModal<TFormAddr>([](TFormAddr *card) {
        EXPECT_EQ(card->EditGroup->text(), "");
        card->EditName->setText("王五");
        card->EditEmail->setText("wang@example.com");
        card->BitBtnOK->click();
    });
    window->NewAddress();
    // A contact saved without a group is put in 个人地址薄, and that node appears in the tree.
    EXPECT_EQ(groupFields(), (QStringList{"王五=个人地址薄"}));
    EXPECT_EQ(shape(window->TreeView), "个人地址薄");
    EXPECT_EQ(captions(window->ListView), (QStringList{"王五"}));
    EXPECT_EQ(window->StatusPanel[0]->text(), "共 1 条记录");
    // The label passed to Open shows the book total as well.
    EXPECT_EQ(statusPanel.text(), "地址薄中共有 1 条记录");

    // With nothing current, the new group is placed at the top level.
    window->TreeView->setCurrentItem(nullptr);
    QString caption;
    testsupport::onModal<TFormGroup>([&caption](TFormGroup *dialog) {
        caption = dialog->windowTitle();
        dialog->EditGroupName->setText("客户");
        dialog->ButtonOk->click();
    });
    window->NewGroup(false);
    EXPECT_EQ(caption, "新建组");
    EXPECT_EQ(shape(window->TreeView), "个人地址薄 客户");
    EXPECT_EQ(window->TreeView->currentItem()->text(0), "客户");

    show(window, "个人地址薄");
    window->ListView->clear();
    // Emitting itemClicked on the current node refills the list that was just cleared.
    emit window->TreeView->itemClicked(window->TreeView->currentItem(), 0);
    EXPECT_EQ(captions(window->ListView), (QStringList{"王五"}));
}

// Contacts added in the window are counted at once, in the window and in the
// mail centre; a namesake in the same group replaces the old contact and its
// row, and a contact put into another group lands there, not in the list shown.
TEST_F(TFormAddrMainTest, AddsFromTheWindowAreCountedAtOnceWhereverTheyGo)
{
    book->AddRecord(contact("a", "a@x", "A"));
    TFormAddrMain *window = open();
    show(window, "A");
    const auto add = [window](const QString &name, const QString &group) {
        testsupport::onModal<TFormAddr>([&](TFormAddr *card) {
            card->EditName->setText(name);
            card->EditEmail->setText(name + "@example.com");
            if (!group.isNull())
                card->EditGroup->setText(group);
            card->BitBtnOK->click();
        });
        window->NewAddress();
    };
    // The second b replaces the first in group A, so the counts stay at 2; c goes to the new group
    // 客户.北区, so the book grows to 3 while A's list stays at 2.
    const struct
    {
        const char *name, *group;
        QStringList list;
        const char *shape, *bookCount, *listCount;
    } steps[] = {
        {"b", nullptr, {"a", "b"}, "A", "2", "2"},
        {"b", nullptr, {"a", "b"}, "A", "2", "2"},
        {"c", "客户.北区", {"a", "b"}, "A 客户(北区)", "3", "2"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // With a null group the card keeps the group it opens with, so b lands in A.
        add(step.name, step.group ? QString::fromUtf8(step.group) : QString());
        EXPECT_EQ(captions(window->ListView), step.list);
        EXPECT_EQ(shape(window->TreeView), step.shape);
        EXPECT_EQ(window->StatusPanel[0]->text(), QStringLiteral("共 %1 条记录").arg(step.bookCount));
        EXPECT_EQ(window->StatusPanel[1]->text(), QStringLiteral("A 中共有 %1 项").arg(step.listCount));
        EXPECT_EQ(statusPanel.text(), QStringLiteral("地址薄中共有 %1 条记录").arg(step.bookCount));
    }
    // The remaining b is just before c in the book and holds the typed address.
    EXPECT_EQ(book->record(book->count() - 2)->value(TAddrList::Email), "b@example.com");

    show(window, "A");
    window->ListView->setCurrentItem(window->ListView->topLevelItem(0));
    window->ListView->topLevelItem(0)->setSelected(true);
    // The confirmation is answered Ok before DeleteItems asks; deleting a brings the mail centre's
    // label down to 2.
    dialogs.expectMessage(Button::Ok, "你确认要删除a?", "提示");
    window->DeleteItems();
    EXPECT_EQ(statusPanel.text(), "地址薄中共有 2 条记录");
}

TEST_F(TFormAddrMainTest, RenamingAGroupRewritesItsContactsAndRefusesBadNames)
{
    book->AddRecord(contact("a", "a@x", "A.B"));
    book->AddRecord(contact("b", "b@x", "A;C"));
    TFormAddrMain *window = open();
    // The same node item is passed to every rename attempt below.
    QTreeWidgetItem *a = addrbook::FindGroupNode(window->TreeView, "A");

    const struct
    {
        QString typed, refusal;
    } refused[] = {{"a", "已存在此组,请另取新名"}, {"C", "已存在此组,请另取新名"},
                   {"x.y", "组名中不能含有字符;."}, {" ", "组名中不能为空"}};
    // Each refusal shows its message and leaves the fields unchanged: a name equal without case to
    // the node's own, an existing sibling, a name holding '.' or ';', and a blank one.
    for (const auto &r : refused) {
        dialogs.expectMessage(Button::Ok, r.refusal, "提示");
        window->RenameGroupNode(a, r.typed);
    }
    EXPECT_EQ(groupFields(), (QStringList{"a=A.B", "b=A;C"}));

    // The name is trimmed, and every path that starts with A is rewritten in each of a contact's
    // groups; the book is then marked dirty.
    window->RenameGroupNode(a, " X ");
    EXPECT_EQ(groupFields(), (QStringList{"a=X.B", "b=X;C"}));
    EXPECT_EQ(a->text(0), "X");
    EXPECT_TRUE(book->isDirty());
}

TEST_F(TFormAddrMainTest, DeletingAGroupDeletesTheContactsOfItsSubGroupsButThePersonalBookStays)
{
    book->AddRecord(contact("a", "a@x", "X.B"));
    book->AddRecord(contact("b", "b@x", "X"));
    book->AddRecord(contact("c", "c@x", TAddrList::DefaultGroup));
    book->AddRecord(contact("d", "d@x", "Y"));
    TFormAddrMain *window = open();

    show(window, "X");
    // Cancel keeps all four contacts; Ok then removes X with its sub-group B and their contacts a
    // and b.
    dialogs.expectMessage(Button::Cancel, "你确认要删除组 [X]?", "提示");
    window->DeleteGroup();
    EXPECT_EQ(book->count(), 4);
    dialogs.expectMessage(Button::Ok, "你确认要删除组 [X]?", "提示");
    window->DeleteGroup();
    EXPECT_EQ(groupFields(), (QStringList{"c=个人地址薄", "d=Y"}));
    EXPECT_EQ(addrbook::FindGroupNode(window->TreeView, "X"), nullptr);

    // The personal book is refused with a message, and its contact stays.
    show(window, TAddrList::DefaultGroup);
    dialogs.expectMessage(Button::Ok, "不能删除个人地址薄", "提示");
    window->DeleteGroup();
    EXPECT_EQ(book->count(), 2);
}

TEST_F(TFormAddrMainTest, DroppingMovesContactsAndGroupsButNeverAGroupBelowItself)
{
    // two belongs to both G and H, so it shows in G's list.
    book->AddRecord(contact("two", "t@x", "G;H"));
    book->AddRecord(contact("p", "p@x", "P"));
    book->AddRecord(contact("s", "s@x", "G.S"));
    TFormAddrMain *window = open();
    QTreeWidgetItem *p = addrbook::FindGroupNode(window->TreeView, "P");

    show(window, "G");
    // G's list shows its sub-group S before its contact two.
    ASSERT_EQ(captions(window->ListView), (QStringList{"S", "two"}));
    window->ListView->topLevelItem(1)->setSelected(true);
    // Dropping the selected row for two on P sets its group field to P and takes it out of G's
    // list.
    window->DropOn(p, window->ListView);
    EXPECT_EQ(book->record(0)->value(TAddrList::Group), "P");
    EXPECT_EQ(captions(window->ListView), QStringList{"S"});

    // G onto its own sub-group S, from the tree and from a list of G's parent.
    QTreeWidgetItem *s = addrbook::FindGroupNode(window->TreeView, "G.S");
    // A group cannot go onto its own sub-group: AcceptsDrop says no, and DropOn leaves every field
    // as it was.
    EXPECT_FALSE(window->AcceptsDrop(s, window->TreeView));
    window->DropOn(s, window->TreeView);
    EXPECT_EQ(groupFields(), (QStringList{"two=P", "p=P", "s=G.S"}));

    // Dropping G on P moves the whole branch, rewriting s's path from G.S to P.G.S.
    window->DropOn(p, window->TreeView); // G with S into P
    EXPECT_EQ(groupFields(), (QStringList{"two=P", "p=P", "s=P.G.S"}));
    EXPECT_EQ(shape(window->TreeView), "H P(G(S))");
}

TEST_F(TFormAddrMainTest, ExportsWriteTheAddressBookFormats)
{
    book->AddRecord(contact("张三", "z@x", "客户"));
    book->AddRecord(contact("李四", "l@x", ""));
    TFormAddrMain *window = open();
    const QString txt = programFile("out.txt"), csv = programFile("out.csv");
    // Each save-file answer is queued before the Export call that asks for it; false writes tab
    // text and true writes CSV.
    dialogs.expectSaveFile(txt);
    window->Export(false);
    dialogs.expectSaveFile(csv);
    window->Export(true);

    // Every field of the record, GBK-encoded and each followed by a tab, then CRLF.
    const auto tabLine = [](const QString &name, const QString &email, const QString &group) -> QByteArray {
        mail::AddrRecord r = contact(name, email, group);
        QByteArray line;
        for (const QString &field : r)
            line += win::Gbk::fromUnicode(field) + '\t';
        return line + "\r\n";
    };
    EXPECT_EQ(readFile(txt), tabLine("张三", "z@x", "客户") + tabLine("李四", "l@x", ""));
    const QByteArray csvBytes = readFile(csv);
    // The CSV starts with the field titles joined by commas, and each record keeps its empty
    // fields between commas.
    EXPECT_TRUE(csvBytes.startsWith(QByteArray(win::Gbk::fromUnicode(TAddrList::FieldTitles().join(u',')) + "\r\n")));
    EXPECT_TRUE(csvBytes.contains(QByteArray(win::Gbk::fromUnicode(u"张三,,,z@x,,,,,,,,客户,,,,,,,,") + "\r\n")));
}
