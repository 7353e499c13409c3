// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LibraryLock.h"

#include "core/Translated.h"

#include "core/Prompter.h"

namespace vistamond::library {

platform::Result<platform::MachineLock> waitForMachineLock(const platform::Machine& machine,
                                                           core::Prompter& prompter)
{
    bool waited = false;
    platform::Result<platform::MachineLock> lock = platform::MachineLock::acquire(machine, [&] {
        // Records that a progress note was opened, so that it can be closed once acquire returns.
        waited = true;
        prompter.progress(core::translated("Library", waitingForLockText), 0, 1);
    });
    // The note is completed whether or not the lock was obtained; without a wait, no progress is
    // shown at all.
    if (waited) {
        prompter.progress(core::translated("Library", waitingForLockText), 1, 1);
    }
    return lock;
}

std::optional<platform::MachineLock> lockLibrary(const platform::Machine& machine,
                                                 core::Prompter& prompter)
{
    platform::Result<platform::MachineLock> lock = waitForMachineLock(machine, prompter);
    if (!lock) {
        prompter.warn(lock.message());
        return std::nullopt;
    }
    // The lock is moved out of the result, so the caller owns it and must keep it for as long as
    // its changes last.
    return std::move(lock).value();
}

} // namespace vistamond::library
