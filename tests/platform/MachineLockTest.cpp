// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MachineLock.h"

#include "platform/LockFiles.h"
#include "tests/platform/MachineFixture.h"

#include <QFileInfo>
#include <QThread>

#include <memory>
#include <optional>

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
    // The last hold took its lock file with it.
    EXPECT_FALSE(QFileInfo::exists(MachineLock::lockFile(machine.folder())));
}

TEST_F(MachineLockTest, AWaiterOnTheRemovedFileStartsAgainOnTheNewOne)
{
    // Another process holds the lock; we start waiting on its file.
    const QString file = MachineLock::lockFile(machine.folder());
    Status status;
    const int other = host::openLockFile(file, status);
    ASSERT_GE(other, 0) << status.message().toStdString();
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::optional<Result<MachineLock>> ours;
    std::unique_ptr<QThread> waiter(
        QThread::create([&] { ours.emplace(MachineLock::acquire(machine, {}, 5000ms)); }));
    waiter->start();
    QThread::msleep(100);
    // It lets go as the program does: the file goes first, then the lock.
    // A third process arriving now creates a new file and takes it at once.
    host::removeAndUnlock(other, file);
    const int third = host::openLockFile(file, status);
    ASSERT_GE(third, 0);
    const bool thirdHolds = ::flock(third, LOCK_EX | LOCK_NB) == 0;
    QThread::msleep(100);
    if (thirdHolds) {
        // We got the flock on the removed file, which guards nothing: we
        // must not hold "the" lock while the third process does.
        EXPECT_FALSE(ours.has_value());
        host::removeAndUnlock(third, file);
    } else {
        // We were quicker to the new file; the third process waits for us.
        ::close(third);
    }
    ASSERT_TRUE(waiter->wait(5000));
    ASSERT_TRUE(ours.has_value());
    ASSERT_TRUE(*ours) << ours->message().toStdString();
    // Now we hold the lock of the file under that name.
    const int probe = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
    ours.reset();
    EXPECT_FALSE(QFileInfo::exists(file));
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
