/*
 * Tests the engine's file helpers against a fresh temporary folder for each test. DialogsFixture
 * records the message boxes a helper raises, so each expected notice is declared, with its text,
 * button and caption, before the call that shows it. The tests cover numbering of message files,
 * whole and partial reads, writes, listings, tree deletion and MIME lookup, including how failures
 * reach the user.
 */
#include "mail/engine/FileFunctions.h"

#include "support/DialogsFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace mail;
using testsupport::DialogsFixture;
using Button = ui::DialogService::Button;

namespace {

class FileFunctionsTest : public DialogsFixture
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Creates any missing parent folders first, so nested names such as "box/sub.eml/inner.txt"
    // can be written. ASSERT_TRUE in this void helper ends only the helper, not the test.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileFunctionsTest, NextMessageFileNameTakesTheFirstFreeNumber)
{
    write("box/1.eml", "a");
    write("box/3.eml", "c");
    // With 1 and 3 taken, the lowest unused number, 2, comes back rather than one past the
    // highest.
    EXPECT_EQ(NextMessageFileName(path("box")), path("box/2.eml"));
    write("box/2.eml", "b");
    EXPECT_EQ(NextMessageFileName(path("box")), path("box/4.eml"));

    // Files removed or added by someone else are seen at the next look.
    QFile::remove(path("box/1.eml"));
    // Nothing is remembered between calls: once 1.eml is deleted, 1 is free again.
    EXPECT_EQ(NextMessageFileName(path("box")), path("box/1.eml"));
    write("box/1.eml", "a");
    write("box/4.eml", "d");
    EXPECT_EQ(NextMessageFileName(path("box")), path("box/5.eml"));

    // A missing folder, even a nested one, is created, and numbering starts at 1.
    EXPECT_EQ(NextMessageFileName(path("new/inner")), path("new/inner/1.eml"));
    EXPECT_TRUE(QFileInfo(path("new/inner")).isDir());
}

TEST_F(FileFunctionsTest, ReadWholeFileTellsMissingAndEmptyFiles)
{
    write("body.txt", "正文\r\n");
    EXPECT_EQ(ReadWholeFile(path("body.txt")), QByteArray("正文\r\n"));

    write("empty.txt", "");
    // Empty and missing files each raise a notice and return empty bytes. Here the missing-file
    // text has no blank after its prefix, unlike the one from ReadFilePart.
    dialogs.expectMessage(Button::Ok, "文件无内容: " + path("empty.txt"), "提示");
    EXPECT_TRUE(ReadWholeFile(path("empty.txt")).isEmpty());

    dialogs.expectMessage(Button::Ok, "找不到文件" + path("gone.txt"), "提示");
    EXPECT_TRUE(ReadWholeFile(path("gone.txt")).isEmpty());
}

TEST_F(FileFunctionsTest, ReadFilePartClampsToTheFile)
{
    write("part.eml", "0123456789");
    QByteArray buffer;
    // count is in-out: it asks for that many bytes from the offset and comes back as the number
    // actually read.
    qint64 count = 4;
    ASSERT_TRUE(ReadFilePart(path("part.eml"), 3, buffer, count));
    EXPECT_EQ(buffer, "3456");
    EXPECT_EQ(count, 4);

    count = 100;
    // From offset 8 of a 10-byte file with 100 bytes asked, only 2 remain, so count becomes 2.
    ASSERT_TRUE(ReadFilePart(path("part.eml"), 8, buffer, count));
    EXPECT_EQ(buffer, "89");
    EXPECT_EQ(count, 2);

    // A negative count reads to the end of the file: 10 bytes from offset 0.
    count = -1;
    ASSERT_TRUE(ReadFilePart(path("part.eml"), 0, buffer, count));
    EXPECT_EQ(count, 10);

    count = 1;
    // An offset equal to the file size returns false, and no notice is expected.
    EXPECT_FALSE(ReadFilePart(path("part.eml"), 10, buffer, count)); // no message

    dialogs.expectMessage(Button::Ok, "找不到文件 " + path("none.eml"), "提示");
    EXPECT_FALSE(ReadFilePart(path("none.eml"), 0, buffer, count));
}

// A notice raised on a worker thread is not shown there. It appears only when the GUI thread
// processes events, so the expectation is set after join and before processEvents.
TEST_F(FileFunctionsTest, AWorkerThreadsMessageIsShownOnTheGuiThread)
{
    bool result = true;
    std::thread worker([&] {
        QByteArray buffer;
        qint64 count = -1;
        result = ReadFilePart(path("missing.eml"), 0, buffer, count);
    });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    dialogs.expectMessage(Button::Ok, "找不到文件 " + path("missing.eml"), "提示");
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(FileFunctionsTest, WriteSizeAndListings)
{
    EXPECT_TRUE(WriteBufferToFile(path("out.bin"), "long content"));
    // The shorter second write replaces the whole file, so the size is 5, not 12.
    EXPECT_TRUE(WriteBufferToFile(path("out.bin"), "short"));
    EXPECT_EQ(FileSizeOf(path("out.bin")), 5);
    EXPECT_EQ(FileSizeOf(path("absent.bin")), 0);
    // Writing to a path that names a folder fails.
    EXPECT_FALSE(WriteBufferToFile(m_dir.path(), "x")); // a folder

    write("box/2.eml", "x");
    write("box/1.EML", "x");
    write("box/.hidden.eml", "x");
    write("box/Mail.ini", "x");
    write("box/sub.eml/inner.txt", "x"); // a folder named like a message
    write("box/子箱/a.eml", "x");
    // A backslash before the pattern works, the extension matches without case, hidden files are
    // included, and a folder named like a message is left out. Names come back bare and in this
    // order.
    EXPECT_EQ(ListFiles(path("box") + "\\*.eml"), (QStringList{".hidden.eml", "1.EML", "2.eml"}));
    // "*.*" counts the four plain files: 2.eml, 1.EML, .hidden.eml and Mail.ini.
    EXPECT_EQ(ListFiles(path("box/*.*")).size(), 4);
    // Only folders are listed, Unicode names included.
    EXPECT_EQ(ListSubFolders(path("box")), (QStringList{"sub.eml", "子箱"}));
    EXPECT_TRUE(ListFiles(path("nowhere/*.eml")).isEmpty());
}

TEST_F(FileFunctionsTest, DeleteFolderTreeRemovesLinksWithoutFollowingThem)
{
    write("keep/precious.txt", "x");
    write("account/收件箱/1.eml", "x");
    write("account/Mail.ini", "x");
    // The link points at a folder outside the tree. Deleting the tree must remove the link itself
    // and leave the target's files in place.
    ASSERT_TRUE(QFile::link(path("keep"), path("account/link")));
    DeleteFolderTree(path("account"));
    EXPECT_FALSE(QFileInfo::exists(path("account")));
    EXPECT_TRUE(QFileInfo::exists(path("keep/precious.txt")));
    // Empty and nonexistent paths are accepted without error.
    DeleteFolderTree(QString()); // nothing happens
    DeleteFolderTree(path("never"));
}

TEST_F(FileFunctionsTest, MimeTypesOfExtensions)
{
    const std::pair<const char *, const char *> cases[] = {
        {".gif", "image/gif"},  {".JPG", "image/jpeg"}, {".htm", "text/html"},
        {".zzzq", "application/octet-stream"}, {"", "application/octet-stream"}, {".", "application/octet-stream"},
    };
    // The extension is passed with its leading dot and matched without case. Unknown, empty and
    // bare-dot extensions give application/octet-stream.
    for (const auto &[ext, type] : cases)
        EXPECT_EQ(GetMimeType(ext), QString::fromLatin1(type)) << ext;
}
