// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one lock of a machine that every change to its logo library or its
// system logo files holds: installing, the random change, renaming,
// deleting and importing sets, and the end sequence. Two copies of the
// program (a window and a verb, or two verbs) then never interleave their
// steps and leave the system files from different sets.

#include "platform/FileError.h"

#include <QString>

#include <chrono>
#include <functional>

namespace vistamond::platform {

class Machine;

class MachineLock {
public:
    // How long acquire() waits for another process before it gives up.
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    // Called once when the lock is held by another process and the caller
    // has to wait, so that the user is told why nothing happens yet.
    using WaitNotice = std::function<void()>;

    // Takes the lock of the machine (an flock on "vistamond.lock" in the
    // machine folder, which the last hold removes as it lets go: see
    // LockFiles.h). Waits up to patience for another holder; then fails
    // with FileError::PathFileAccess and a message that says another copy of
    // the program is busy with the machine. The lock is held while the
    // returned object lives. A process that already holds the lock of this
    // machine gets it again at once (the hold is counted).
    static Result<MachineLock> acquire(const Machine& machine, const WaitNotice& notice = {},
                                       std::chrono::milliseconds patience = defaultPatience);

    // The host path of the lock file of a machine folder.
    static QString lockFile(const QString& machineFolder);

    MachineLock(MachineLock&& other) noexcept;
    MachineLock& operator=(MachineLock&& other) noexcept;
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;
    ~MachineLock();

private:
    explicit MachineLock(QString file) : m_file(std::move(file)) {}
    void release();

    QString m_file;
};

} // namespace vistamond::platform
