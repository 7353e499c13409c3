// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MachineLock.h"

#include "platform/HostFiles.h"
#include "platform/LockFiles.h"
#include "platform/Machine.h"

#include <QHash>
#include <QThread>

namespace vistamond::platform {

namespace {

// The locks this process holds, by lock file: the descriptor and how many
// MachineLock objects share it. flock() locks belong to the open file, so a
// second open() in the same process would wait for itself.
struct Held {
    int fd = -1;
    // At least 1 while the entry is in the table; moving a MachineLock leaves it unchanged.
    int holds = 0;
};

QHash<QString, Held>& heldLocks()
{
    static QHash<QString, Held> held;
    return held;
}

} // namespace

QString MachineLock::lockFile(const QString& machineFolder)
{
    return host::join(machineFolder, QStringLiteral("vistamond.lock"));
}

Result<MachineLock> MachineLock::acquire(const Machine& machine, const WaitNotice& notice,
                                         std::chrono::milliseconds patience)
{
    const QString file = lockFile(machine.folder());
    auto& held = heldLocks();
    // A repeated hold returns at once, with neither notice nor patience used.
    if (auto it = held.find(file); it != held.end()) {
        ++it->holds;
        return MachineLock(file);
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool told = false;
    // Fails once the deadline has passed, otherwise sleeps 20 ms and reports success: at most
    // about 250 rounds for 5000 ms. With a patience of 0 the first call fails, before any notice.
    const auto wait = [&]() -> Status {
        if (std::chrono::steady_clock::now() >= deadline) {
            return Status::failure(
                FileError::PathFileAccess,
                QStringLiteral("Another copy of Vistamond is changing this machine (%1); "
                               "try again when it has finished")
                    .arg(machine.folder()));
        }
        if (!told && notice) {
            notice();
            told = true;
        }
        QThread::msleep(20);
        return Status::success();
    };
    Status status;
    const int fd = host::lockExclusively(file, status, wait);
    if (fd < 0) {
        return status;
    }
    // Entered only once the lock is held, so a failed acquire() leaves no count behind.
    held.insert(file, Held{fd, 1});
    return MachineLock(file);
}

MachineLock::MachineLock(MachineLock&& other) noexcept : m_file(std::move(other.m_file))
{
    // An empty m_file means "holds nothing". Without this, the moved-from object could give back
    // the same hold a second time.
    other.m_file.clear();
}

MachineLock& MachineLock::operator=(MachineLock&& other) noexcept
{
    if (this != &other) {
        // The hold this object already has must be given back before its path is overwritten, or
        // its count would never drop.
        release();
        m_file = std::move(other.m_file);
        other.m_file.clear();
    }
    return *this;
}

MachineLock::~MachineLock()
{
    release();
}

void MachineLock::release()
{
    if (m_file.isEmpty()) {
        return;
    }
    auto& held = heldLocks();
    // With two holds the first release only lowers the count to 1; the second reaches 0 and lets
    // the lock go.
    if (auto it = held.find(m_file); it != held.end() && --it->holds == 0) {
        // Uses the descriptor from the entry, so it has to come before erase().
        host::removeAndUnlock(it->fd, m_file);
        held.erase(it);
    }
    m_file.clear();
}

} // namespace vistamond::platform
