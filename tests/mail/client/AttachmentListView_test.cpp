/*
 * Tests the attachment list: filling it from a parsed message, opening one attachment, saving one
 * and saving all. Each test builds a message from parts, parses it and fills the list with it. The
 * fixture swaps the process-wide opener for one that records paths and returns true, and puts the
 * previous opener back afterwards, so no file reaches a desktop handler. Dialogs and their answers
 * are scripted before the action that shows them.
 */
#include "mail/client/AttachmentListView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestMessages.h"
#include "mail/engine/TMailMessage.h"
#include "support/DialogsFixture.h"

namespace {

class AttachmentListViewTest : public testsupport::DialogsFixture
{
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        // Copies handed to the opener are written into this temporary cache folder.
        list.setCacheFolder(m_cache.path());
        // setOpener returns the opener it replaces, which is kept so that TearDown can put it back
        // for other tests.
        m_before = AttachmentListView::setOpener([this](const QString &path) {
            opened.append(path);
            return true;
        });
    }
    void TearDown() override
    {
        AttachmentListView::setOpener(m_before);
        DialogsFixture::TearDown();
    }

    void show(const QList<testmessages::Part> &parts)
    {
        // The parsed message stays in the fixture until the next show, so the list is filled from
        // an object that stays valid for the rest of the test.
        m_message = std::make_unique<mail::TMailMessage>();
        m_message->setSource(testmessages::message("s", "text", {}, parts));
        m_message->Parse(false);
        list.FillAttachmentList(*m_message);
    }

    void pick(int row)
    {
        // Sets both the current row and the selection, since the actions are checked against a
        // selected item.
        list.setCurrentRow(row);
        list.item(row)->setSelected(true);
    }

    QTemporaryDir m_cache;
    std::unique_ptr<mail::TMailMessage> m_message;
    AttachmentListView::Opener m_before;
    QStringList opened;
    AttachmentListView list;
};

// The warning text that each program-like attachment must show when it is opened.
const QString kWarning = QStringLiteral("这是一个可执行的附件，可能带有病毒或是恶意攻击程序，\r\n"
                                        "建议您不要执行陌生人发过来的可执行程序,要继续执行吗?");

// A document goes to the desktop's opener as a copy without execute
// permission; a program never does, and warns at every try.
TEST_F(AttachmentListViewTest, OpeningHandsOnDocumentsAndNeverPrograms)
{
    show({{"a.txt", "text/plain", "hello"}, {"setup.exe", "application/octet-stream", "MZ"},
          {"run.sh", "text/plain", "#!/bin/sh\n"}, {"x.desktop", "text/plain", "[Desktop Entry]\n"}});
    // Sorting puts a.txt first, ahead of the three program-like parts.
    list.sortItems();
    ASSERT_EQ(list.item(0)->text(), "a.txt");
    pick(0);
    list.OpenAttachment();
    ASSERT_EQ(opened.size(), 1);
    QFile copy(opened[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "hello");
    // The copy handed to the opener carries no execute bit for owner, group or others.
    EXPECT_FALSE(QFileInfo(opened[0]).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    for (int row = 1; row < list.count(); ++row) {
        pick(row);
        // Two tries per program check that the warning comes every time and that the opener is
        // never called.
        for (int attempt = 0; attempt < 2; ++attempt) {
            dialogs.expectMessage(ui::DialogService::Ok, kWarning, "警告");
            list.OpenAttachment();
        }
        // The program part still gets a saved path, although it is never opened.
        EXPECT_FALSE(list.item(row)->data(AttachmentListView::SavedPathRole).toString().isEmpty());
    }
    EXPECT_EQ(opened.size(), 1);
}

// Save all writes every part under its base name into the folder and asks
// once for the file that is there already.
TEST_F(AttachmentListViewTest, SaveAllAsksOnlyForAFileThatExists)
{
    show({{"a.txt", "text/plain", "A"}, {"b.doc", "application/msword", "B"}, {"../evil.txt", "text/plain", "E"}});
    QTemporaryDir target;
    QFile existing(target.filePath("b.doc"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    dialogs.expectFolder(target.path());
    // Answering Cancel to the replace question keeps the existing b.doc.
    dialogs.expectMessage(ui::DialogService::Cancel, QDir(target.path()).filePath("b.doc") + " 已存在，要替换它吗?",
                          "警告");
    list.SaveAllAttachments();
    const auto read = [&](const QString &name) {
        QFile f(target.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    EXPECT_EQ(read("a.txt"), "A");
    EXPECT_EQ(read("b.doc"), "old");
    // "../evil.txt" is saved under its base name inside the target, and nothing is written into
    // the target's parent.
    EXPECT_EQ(read("evil.txt"), "E");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target.path()).dir().filePath("evil.txt")));
}

TEST_F(AttachmentListViewTest, SavingNeedsASelectedAttachment)
{
    show({{"a.txt", "text/plain", "A"}});
    list.clearSelection();
    dialogs.expectMessage(ui::DialogService::Ok, "请选中一个附件");
    // With no selection, a message asks for one and the save returns an empty path.
    EXPECT_TRUE(list.SaveAttachmentAs().isEmpty());
    pick(0);
    QTemporaryDir target;
    dialogs.expectSaveFile(target.filePath("copy.txt"));
    // With a selection, the save returns the chosen path and writes the file there.
    EXPECT_EQ(list.SaveAttachmentAs(), target.filePath("copy.txt"));
    EXPECT_TRUE(QFileInfo::exists(target.filePath("copy.txt")));
}

TEST_F(AttachmentListViewTest, NoAttachmentsHidesTheList)
{
    list.show();
    show({});
    // Filling the list with no attachments hides it, even after it was shown.
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.count(), 0);
}

} // namespace
