/*
 * Tests win::SharedMemory, a named block of fixed size that is shared by objects constructed with
 * the same name and size, opened with open() and accessed by offset with read and write. Each test
 * takes a name carrying the process id and removes the system object on scope exit through
 * RemoveOnExit. The checks cover zero-filled new memory, bounds on reads and writes, content that
 * outlives the writer and reaches a child process started by runHelperTest, invalid names and
 * sizes, and refusal of an object whose permissions let others write.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/SharedMemory.h"
#include "support/HelperProcess.h"

using win::SharedMemory;

namespace {

// A name of its own for each test run, so that parallel runs never meet.
QString uniqueName(const char *what)
{
    // For example, "rw" in process 1234 gives "TarvoTestrw-1234".
    return QStringLiteral("TarvoTest%1-%2").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid());
}

struct RemoveOnExit
{
    QString name;
    // Removal runs in the destructor, so the object is removed even when a failed ASSERT returns
    // from the test early.
    ~RemoveOnExit() { SharedMemory::remove(name); }
};

} // namespace

TEST(SharedMemory, WhatOneObjectWritesAnotherOfTheSameNameReads)
{
    const RemoveOnExit cleanup{uniqueName("rw")};
    SharedMemory writer(cleanup.name, 1000);
    ASSERT_TRUE(writer.open()) << qPrintable(writer.errorString());
    // read() with no arguments returns the whole block, all 1000 bytes.
    EXPECT_EQ(writer.read(), QByteArray(1000, '\0')) << "new memory reads as zeros";
    const QByteArray request = "mailto:a@b.cn\r\n/tmp/报价.xls";
    ASSERT_TRUE(writer.write(request));

    SharedMemory reader(cleanup.name, 1000);
    ASSERT_TRUE(reader.open()) << qPrintable(reader.errorString());
    EXPECT_EQ(reader.read(0, request.size()), request);
    EXPECT_EQ(reader.read().size(), 1000);

    // Two bytes at offset 998 end exactly at the size of 1000, so the write is accepted, and the
    // writer's mapping sees it.
    ASSERT_TRUE(reader.write("XY", 998));
    EXPECT_EQ(writer.read(998), QByteArray("XY"));
}

TEST(SharedMemory, RefusesWritesAndReadsOutsideItsSize)
{
    const RemoveOnExit cleanup{uniqueName("bounds")};
    SharedMemory memory(cleanup.name, 16);
    // Before open(), writes fail and reads return an empty array.
    EXPECT_FALSE(memory.write("x")) << "closed";
    EXPECT_TRUE(memory.read().isEmpty());
    ASSERT_TRUE(memory.open());
    EXPECT_TRUE(memory.write(QByteArray(16, 'a')));
    // Seventeen bytes exceed the size of 16, "bc" at offset 15 would end at 17, and a negative
    // offset is refused.
    EXPECT_FALSE(memory.write(QByteArray(17, 'b')));
    EXPECT_FALSE(memory.write("bc", 15));
    EXPECT_FALSE(memory.write("b", -1));
    // A read is cut at the end of the block, so offset 15 with length 100 returns the single byte
    // left.
    EXPECT_EQ(memory.read(15, 100), QByteArray("a"));
    EXPECT_TRUE(memory.read(17).isEmpty());
    EXPECT_EQ(memory.read(), QByteArray(16, 'a')) << "a refused write changes nothing";
}

TEST(SharedMemory, ContentOutlivesTheWriterAndReachesAnotherProcess)
{
    const RemoveOnExit cleanup{uniqueName("proc")};
    {
        SharedMemory writer(cleanup.name, 1000);
        ASSERT_TRUE(writer.open());
        // Sixteen bytes, counting the trailing NUL. The writer is destroyed at the end of the
        // block before the child runs, so the content must survive with no object open.
        ASSERT_TRUE(writer.write(QByteArray("from the parent\0", 16)));
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("TARVO_SHM_NAME"), cleanup.name);
    QByteArray output;
    // This runs the disabled test below in a child process, passing the name in the environment,
    // and expects the child to exit with status 0.
    ASSERT_EQ(testsupport::runHelperTest(QStringLiteral("SharedMemory.DISABLED_ChildReadsAndAnswers"), env, 20000,
                                         &output),
              0)
        << output.constData();

    SharedMemory reader(cleanup.name, 1000);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.read(0, 16), QByteArray("from the child\0\0", 16));
}

// Runs in the second process of the test above.
TEST(SharedMemory, DISABLED_ChildReadsAndAnswers)
{
    const QString name = qEnvironmentVariable("TARVO_SHM_NAME");
    // Without the variable, as in an ordinary run, there is nothing to read, so the test skips.
    if (name.isEmpty())
        GTEST_SKIP();
    SharedMemory memory(name, 1000);
    ASSERT_TRUE(memory.open()) << qPrintable(memory.errorString());
    ASSERT_EQ(memory.read(0, 16), QByteArray("from the parent\0", 16));
    ASSERT_TRUE(memory.write(QByteArray("from the child\0\0", 16)));
}

TEST(SharedMemory, AnInvalidNameOrSizeFailsWithAReason)
{
    // Three cases: an empty name, a name containing a slash, and a size of zero. Each must fail
    // and say why.
    for (auto [name, size] : {std::pair{QString(), qsizetype(10)}, std::pair{QStringLiteral("a/b"), qsizetype(10)},
                              std::pair{uniqueName("zero"), qsizetype(0)}}) {
        SharedMemory memory(name, size);
        EXPECT_FALSE(memory.open());
        EXPECT_FALSE(memory.errorString().isEmpty());
    }
}

// Content planted by somebody else (an object others may write) is refused.
TEST(SharedMemory, RefusesAnObjectThatOthersMayWrite)
{
    const RemoveOnExit cleanup{uniqueName("open")};
    // The system name is '/' plus the name, '-' and the uid; the test relies on SharedMemory using
    // this scheme.
    const QByteArray systemName = '/' + cleanup.name.toUtf8() + '-' + QByteArray::number(::getuid());
    // The mode given at creation is masked by the umask, so fchmod afterwards is what makes the
    // object writable by everyone.
    const int fd = ::shm_open(systemName.constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::fchmod(fd, 0666);
    ::close(fd);
    SharedMemory memory(cleanup.name, 1000);
    EXPECT_FALSE(memory.open());
    EXPECT_FALSE(memory.errorString().isEmpty());
}
