// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenWriters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace vistamond::platform::test {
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
    EXPECT_TRUE(openWriters(image).isEmpty());

    // The holder is a grandchild, as an emulator started by a launcher
    // is; its parent says its pid once it holds the file, and waits for it.
    const QString script = QStringLiteral("import os, sys, time, fcntl, struct\n"
                                          "ready, told = os.pipe()\n"
                                          "if os.fork():\n"
                                          "    os.close(told)\n"
                                          "    print(os.read(ready, 32).decode(), flush=True)\n"
                                          "    os.wait()\n"
                                          "    os._exit(0)\n"
                                          "path = sys.argv[1]\n%1\n"
                                          "os.write(told, str(os.getpid()).encode())\n"
                                          "time.sleep(120)\n")
                               .arg(QString::fromLatin1(GetParam().how));
    QProcess holder;
    holder.start(python, {QStringLiteral("-c"), script, image});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();
    const qint64 pid = holder.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    const QList<OpenWriter> writers = openWriters(image);
    ::kill(pid_t(pid), SIGKILL);
    holder.waitForFinished();

    if (!GetParam().writer) {
        EXPECT_TRUE(writers.isEmpty());
        return;
    }
    ASSERT_EQ(writers.size(), 1);
    EXPECT_EQ(writers.first().pid, pid);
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
    EXPECT_TRUE(openWriters(file.fileName()).isEmpty());
}

} // namespace
} // namespace vistamond::platform::test
