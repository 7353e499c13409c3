// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MachineLock.h"

#include "tests/platform/MachineFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace vistamond::platform::test {

using MachineLockTest = MachineTest;

TEST_F(MachineLockTest, HeldAgainInTheSameProcessAndFreedWithTheLastHold)
{
    auto first = MachineLock::acquire(machine);
    ASSERT_TRUE(first) << first.message().toStdString();
    // A nested operation of the same process must not wait for itself.
    auto nested = MachineLock::acquire(machine, {}, 0ms);
    ASSERT_TRUE(nested) << nested.message().toStdString();
    {
        auto gone = std::move(nested);
    }

    // Another open file description stands for another process.
    const int fd = ::open(QFile::encodeName(MachineLock::lockFile(machine.folder())).constData(),
                          O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "released while a hold remained";
    {
        auto gone = std::move(first);
    }
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "still held after the last hold";
    ::close(fd);
}

TEST_F(MachineLockTest, WaitsWithOneNoticeThenGivesUpWhileAnotherHolds)
{
    const int fd = ::open(QFile::encodeName(MachineLock::lockFile(machine.folder())).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    int notices = 0;
    const auto lock = MachineLock::acquire(
        machine, [&] { ++notices; }, 150ms);
    EXPECT_FALSE(lock);
    EXPECT_TRUE(lock.message().contains(QStringLiteral("Another copy of Vistamond")))
        << lock.message().toStdString();
    EXPECT_EQ(notices, 1);
    ::close(fd);
}

TEST_F(MachineLockTest, RefusesALockFileThatIsALink)
{
    const QString outside = temp.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QFile::link(outside, MachineLock::lockFile(machine.folder())));
    EXPECT_FALSE(MachineLock::acquire(machine));
    EXPECT_FALSE(QFile::exists(outside));
}

} // namespace vistamond::platform::test
