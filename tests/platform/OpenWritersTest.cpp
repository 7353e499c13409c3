// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenWriters.h"
#include "tests/support/FileHolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace vistamond::platform::test {

namespace test = vistamond::test;
namespace {

// A program other than this one that holds the file open the way a case
// says until it is killed.
struct Holder {
    const char* label;
    const char* how; // Python: opens sys.argv[1] as fd
    bool writer;
};

void PrintTo(const Holder& holder, std::ostream* out)
{
    *out << holder.label;
}

// The last case opens the file for writing yet expects no writer, because the lock alone makes the
// difference. In its struct, whence, start and length of 0 cover the whole file from its first
// byte, and an open file description lock requires a pid of 0.
const Holder holders[] = {
    {"read and write", "fd = os.open(path, os.O_RDWR)", true},
    {"write only", "fd = os.open(path, os.O_WRONLY)", true},
    {"read only", "fd = os.open(path, os.O_RDONLY)", false},
    {"read and write under an open file description lock",
     "fd = os.open(path, os.O_RDWR)\n"
     "fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack('hhqqi', fcntl.F_WRLCK, 0, 0, 0, 0))",
     false},
};

class OpenWritersTest : public ::testing::TestWithParam<Holder> {};

TEST_P(OpenWritersTest, NamesTheProgramThatWritesWithoutALock)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("win98.img"));
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\0'));
    file.close();
    // Nothing holds the image yet, so an entry found after the holder starts must come from the
    // holder and not from the setup above.
    EXPECT_TRUE(openWriters(image).isEmpty());

    test::FileHolder holder(image, QString::fromLatin1(GetParam().how));
    const qint64 pid = holder.pid();
    ASSERT_GT(pid, 0);
    const QList<OpenWriter> writers = openWriters(image);
    // The list is taken while the holder still has the file open, and the holder is stopped before
    // the checks, since a failing ASSERT returns from the test at once.
    holder.stop();

    if (!GetParam().writer) {
        EXPECT_TRUE(writers.isEmpty());
        return;
    }
    ASSERT_EQ(writers.size(), 1);
    EXPECT_EQ(writers.first().pid, pid);
    // The description gives the bare file name, win98.img, although the image is passed with its
    // full path.
    EXPECT_EQ(describeOpenWriters(writers, image),
              QStringLiteral("python3 (pid %1) has win98.img open").arg(pid));
}

INSTANTIATE_TEST_SUITE_P(Holders, OpenWritersTest, ::testing::ValuesIn(holders));

// This process's own descriptors are the write itself.
TEST(OpenWriters, LeavesOutThisProcess)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("disk.img")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file is still open for reading and writing here, so the empty list comes from leaving
    // out this process, not from a closed descriptor.
    EXPECT_TRUE(openWriters(file.fileName()).isEmpty());
}

} // namespace
} // namespace vistamond::platform::test
