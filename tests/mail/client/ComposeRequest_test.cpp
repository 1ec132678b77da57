/*
 * Tests the compose request passed through named shared memory: parsing its lines into recipients
 * and files, reading the memory's text, and passing the result to the registered handler. A writer
 * creates and fills the memory, and the code under test reads it by name. Each named memory is
 * removed before and after use.
 */
#include "mail/client/ComposeRequest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/win/Gbk.h"
#include "platform/win/SharedMemory.h"

namespace {

// A memory name of this test process, so that runs side by side never meet.
QString memoryName()
{
    return QStringLiteral("TambrelMapFileTest%1").arg(QCoreApplication::applicationPid());
}

} // namespace

TEST(ComposeRequest, ReadsRecipientsAndFilesFromTheRequestLines)
{
    struct Case
    {
        const char *text;
        QString to;
        QStringList files;
    } cases[] = {
        {"mailto:a@b.com\r\nFILE.pdf", "a@b.com,", {"FILE.pdf"}},
        {"MAILTO:\r\n a@b.com ", "a@b.com,", {}},
        {"  mailto: x@y.cn \n\n /home/u/报价 单.xls \r\nMailTo:z@y.cn", "x@y.cn,z@y.cn,", {"/home/u/报价 单.xls"}},
        {"mailto:", "", {}},
        {" \r\n ", "", {}},
    };
    for (const Case &c : cases) {
        ComposeRequest request;
        // readLines appends to recipients already present, so every expected text starts with this
        // one.
        request.to = QStringLiteral("first@b.com,");
        // A mailto line, in any case, gives its trimmed address followed by a comma. Any other
        // non-blank line is a file, trimmed but with inner blanks kept, and an empty mailto adds
        // nothing.
        request.readLines(QString::fromUtf8(c.text));
        EXPECT_EQ(request.to, "first@b.com," + c.to) << c.text;
        EXPECT_EQ(request.files, c.files) << c.text;
    }
}

TEST(ComposeRequest, TheMemoryIsReadUpToItsFirstZeroByteAndNeverBeyondItsSize)
{
    const QString name = memoryName();
    struct Case
    {
        QByteArray written;
        qsizetype memorySize;
        QString read;
    } cases[] = {
        {win::Gbk::fromUnicode(u"mailto:张@b.com") + QByteArray("\0old text", 9), 1000, "mailto:张@b.com"},
        {QByteArray(1200, 'x'), 1200, QString(1000, u'x')},
    };
    // The first case stops at the zero byte, ignoring the older text behind it, and decodes GBK.
    // The second has no zero byte, and its 1200 bytes read back as only the first 1000 characters.
    for (const Case &c : cases) {
        // Removes any leftover memory of this name so each case starts fresh.
        win::SharedMemory::remove(name);
        win::SharedMemory writer(name, c.memorySize);
        ASSERT_TRUE(writer.open()) << writer.errorString().toStdString();
        ASSERT_TRUE(writer.write(c.written));
        writer.close(); // the request outlives the writer's handle
        EXPECT_EQ(ComposeRequest::readSharedMemory(name), c.read);
    }
    win::SharedMemory::remove(name);
}

TEST(ComposeRequest, TheAnnouncedRequestGoesToTheHandler)
{
    const QString name = memoryName();
    win::SharedMemory::remove(name);
    win::SharedMemory writer(name, ComposeRequest::kMemorySize);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("mailto:a@b.com\r\n/tmp/FILE.pdf"));

    QList<ComposeRequest> opened;
    // setHandler returns the previous handler, which is put back right after the call for other
    // tests.
    const ComposeRequest::Handler previous =
        ComposeRequest::setHandler([&opened](const ComposeRequest &request) { opened.append(request); });
    // Reads the named memory, parses its lines and passes exactly one request to the handler.
    ComposeRequest::HandleSharedCompose(name);
    ComposeRequest::setHandler(previous);
    win::SharedMemory::remove(name);

    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].to, "a@b.com,");
    EXPECT_EQ(opened[0].files, QStringList{"/tmp/FILE.pdf"});
}
