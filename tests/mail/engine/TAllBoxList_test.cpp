/*
 * Tests the list of mail boxes kept under a Mail root. It covers lookup by exact path, deleting
 * and renaming boxes and whole accounts together with their files, refusal of paths that name no
 * folder, and saving every dirty index. The fixture creates boxes that each hold one built
 * message, and contents() checks that every message file lies directly in its box's folder.
 * Several tests open a fresh list on the same root to confirm what the disk holds.
 */
#include "mail/engine/TAllBoxList.h"

#include "mail/engine/TMailBox.h"
#include "mail/engine/TMailMessage.h"
#include "mail/engine/TPostMail.h"

#include "support/DialogsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mail;
using testsupport::DialogsFixture;

namespace {

// Box paths join account and folders with backslashes. kBeijing begins with kClient's name but is
// its sibling, not its sub-folder.
const QString kClient = QStringLiteral("sales\\收件箱\\客户");
const QString kBeijing = QStringLiteral("sales\\收件箱\\客户(北京)");

class TAllBoxListTest : public DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // The fixture is created anew for each test, so every test starts from an empty root and a
        // new list.
        m_list = std::make_unique<TAllBoxList>(root());
    }

    QString root() const { return m_dir.filePath(QStringLiteral("Mail")); }

    // A box holding one message with the given subject, its index saved.
    TMailBox *boxWith(const QString &path, const QString &subject)
    {
        TMailBox *box = m_list->GetBox(path);
        TPostMail p;
        p.fromAddress = QStringLiteral("a@example.com");
        p.to = QStringList{QStringLiteral("b@example.com")};
        p.subject = subject;
        p.textBody = QStringLiteral("x");
        EXPECT_TRUE(p.Build());
        EXPECT_NE(box->AddPostMail(p), nullptr);
        // The index is saved so that a fresh list on the same root finds the message.
        EXPECT_TRUE(box->SaveIndex());
        return box;
    }

    // The box's messages as "subject" lines, each checked to have its file.
    static QStringList contents(const TMailBox *box)
    {
        QStringList out;
        for (qsizetype i = 0; i < box->count(); ++i) {
            const TMailMessage *m = box->MessageAt(i);
            EXPECT_TRUE(QFileInfo(m->file()).isFile()) << m->file().toStdString();
            // QFileInfo::path() is the file's directory, so each message file must sit directly in
            // its box's folder.
            EXPECT_EQ(QFileInfo(m->file()).path(), box->folder());
            out.append(m->subject());
        }
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TAllBoxList> m_list;
};

} // namespace

TEST_F(TAllBoxListTest, GetBoxMatchesThePathExactly)
{
    // GetBox creates and loads a box on first use and returns the same pointer afterwards.
    TMailBox *a = m_list->GetBox(QStringLiteral("sales\\收件箱"));
    EXPECT_TRUE(a->isLoaded());
    EXPECT_EQ(m_list->GetBox(QStringLiteral("sales\\收件箱")), a);
    // Paths compare case-sensitively: "Sales" gives a second box, which makes the count two.
    EXPECT_NE(m_list->GetBox(QStringLiteral("Sales\\收件箱")), a);
    EXPECT_EQ(m_list->count(), 2);
    EXPECT_EQ(m_list->boxAt(0), a);
}

TEST_F(TAllBoxListTest, AFolderBesideOneOfTheSameNameKeepsItsMail)
{
    const struct
    {
        const char *operation;
        std::function<bool(TAllBoxList &)> run;
        QString goneFolder;
    } cases[] = {
        {"delete the box", [](TAllBoxList &l) { return l.DeleteBox(kClient); }, kClient},
        {"delete the boxes under it", [](TAllBoxList &l) { return l.DeleteBoxesUnder(kClient); }, kClient},
        {"rename it", [](TAllBoxList &l) { return l.RenameFolder(kClient, QStringLiteral("sales\\收件箱\\大客户")); },
         kClient},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        // Each case starts from an empty root and a new list, so earlier cases leave nothing
        // behind.
        QDir(root()).removeRecursively();
        m_list = std::make_unique<TAllBoxList>(root());
        // Four boxes are built: the target, its sub-folder, a sibling whose name starts with the
        // target's, and a folder of the same name under another account.
        boxWith(kClient, QStringLiteral("客户的信"));
        boxWith(kClient + QStringLiteral("\\上海"), QStringLiteral("上海的信"));
        TMailBox *beijing = boxWith(kBeijing, QStringLiteral("北京的信"));
        TMailBox *other = boxWith(QStringLiteral("sales2\\收件箱\\客户"), QStringLiteral("另一个帐户"));

        ASSERT_TRUE(c.run(*m_list));
        // FolderOf maps the backslash path to its folder on disk. That folder must be gone after
        // each operation.
        EXPECT_FALSE(QFileInfo::exists(TMailBox::FolderOf(root(), c.goneFolder)));
        EXPECT_EQ(contents(beijing), QStringList({"北京的信"}));
        EXPECT_EQ(beijing->path(), kBeijing);
        EXPECT_EQ(contents(other), QStringList({"另一个帐户"}));

        // What the disk holds reads back the same.
        TAllBoxList fresh(root());
        // A new list reading only the disk finds the untouched boxes and their mail.
        EXPECT_EQ(contents(fresh.GetBox(kBeijing)), QStringList({"北京的信"}));
        EXPECT_EQ(contents(fresh.GetBox(QStringLiteral("sales2\\收件箱\\客户"))), QStringList({"另一个帐户"}));
    }
}

TEST_F(TAllBoxListTest, RenameFolderMovesBoxesAndTheirFiles)
{
    boxWith(kClient, QStringLiteral("客户的信"));
    TMailBox *sub = boxWith(kClient + QStringLiteral("\\上海"), QStringLiteral("上海的信"));
    const QString renamed = QStringLiteral("sales\\收件箱\\大客户");
    ASSERT_TRUE(m_list->RenameFolder(kClient, renamed));
    // The sub-box is re-pointed and its file moved with it, and no new box appears: the count
    // stays two.
    EXPECT_EQ(sub->path(), renamed + QStringLiteral("\\上海"));
    EXPECT_EQ(contents(sub), QStringList({"上海的信"}));
    EXPECT_EQ(contents(m_list->GetBox(renamed)), QStringList({"客户的信"}));
    EXPECT_EQ(m_list->count(), 2);

    // An account whose folder the caller has renamed already is re-pointed.
    ASSERT_TRUE(QDir().rename(root() + QStringLiteral("/sales"), root() + QStringLiteral("/销售")));
    ASSERT_TRUE(m_list->RenameFolder(QStringLiteral("sales"), QStringLiteral("销售")));
    EXPECT_EQ(sub->path(), QStringLiteral("销售\\收件箱\\大客户\\上海"));
    EXPECT_EQ(contents(sub), QStringList({"上海的信"}));
}

TEST_F(TAllBoxListTest, AFailedRenameLeavesEverythingWhereItWas)
{
    TMailBox *client = boxWith(kClient, QStringLiteral("客户的信"));
    boxWith(kBeijing, QStringLiteral("北京的信"));
    const struct
    {
        const char *name;
        QString newPath;
    } cases[] = {
        {"the new folder exists", kBeijing},
        {"the new name is not a folder name", QStringLiteral("sales\\收件箱\\..")},
        {"into itself", kClient + QStringLiteral("\\内")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each refusal leaves the box's path and its message file where they were.
        EXPECT_FALSE(m_list->RenameFolder(kClient, c.newPath));
        EXPECT_EQ(client->path(), kClient);
        EXPECT_EQ(contents(client), QStringList({"客户的信"}));
    }
    EXPECT_EQ(contents(m_list->GetBox(kBeijing)), QStringList({"北京的信"}));
}

TEST_F(TAllBoxListTest, DeletingAnAccountLeavesOthers)
{
    boxWith(QStringLiteral("a\\收件箱"), QStringLiteral("a1"));
    boxWith(QStringLiteral("a\\垃圾箱"), QStringLiteral("a2"));
    TMailBox *ab = boxWith(QStringLiteral("ab\\收件箱"), QStringLiteral("ab1"));
    // Deleting account "a" removes its folder but not "ab", whose name starts with "a".
    ASSERT_TRUE(m_list->DeleteBoxesUnder(QStringLiteral("a")));
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/a")));
    EXPECT_EQ(m_list->count(), 1);
    EXPECT_EQ(contents(ab), QStringList({"ab1"}));

    // Names that are no folder names are refused before the disk is touched.
    for (const QString &path : {QString(), QStringLiteral(".."), QStringLiteral("ab\\.."), QStringLiteral("ab\\")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(m_list->DeleteBoxesUnder(path));
        EXPECT_FALSE(m_list->DeleteBox(path));
    }
    EXPECT_EQ(contents(ab), QStringList({"ab1"}));
    // The temporary directory itself still exists, so ".." never reached above the root.
    EXPECT_TRUE(QFileInfo::exists(m_dir.path()));
}

TEST_F(TAllBoxListTest, SaveAllWritesEveryDirtyIndex)
{
    TMailBox *a = boxWith(QStringLiteral("a\\收件箱"), QStringLiteral("a1"));
    TMailBox *b = boxWith(QStringLiteral("b\\收件箱"), QStringLiteral("b1"));
    // Changing a flag marks each box dirty, and SaveAll must write both indexes.
    a->MessageAt(0)->SetRead(false);
    b->MessageAt(0)->SetImportance(true);
    EXPECT_TRUE(m_list->SaveAll());
    EXPECT_FALSE(a->isDirty());
    EXPECT_FALSE(b->isDirty());
    // A fresh list reads the changed flags back from the saved indexes.
    TAllBoxList fresh(root());
    EXPECT_FALSE(fresh.GetBox(QStringLiteral("a\\收件箱"))->MessageAt(0)->GetRead());
    EXPECT_TRUE(fresh.GetBox(QStringLiteral("b\\收件箱"))->MessageAt(0)->GetImportance());
}
