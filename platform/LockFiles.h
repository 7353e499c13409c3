// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lock files that do not outlive their lock. The holder removes the file
// while it still holds the flock, and only then lets go; whoever gets the
// lock afterwards checks that its descriptor is still the file under that
// name and, if the file was removed meanwhile, opens the new one and waits
// again. So two processes never hold "the" lock at once, and no lock file
// stays behind after a run.

#include "platform/FileError.h"

#include <QString>

#include <functional>

namespace vistamond::platform::host {

// Opens the lock file, creating it: a regular file, never through a link.
// The descriptor is non-blocking for flock(LOCK_NB) callers; -1 on failure.
int openLockFile(const QString& path, Status& status);

// After flock succeeded on fd: whether fd is still the file at path. When it
// is not, the caller closes fd and starts again with a fresh open.
bool isCurrentLockFile(int fd, const QString& path);

// Opens the lock file and takes its exclusive flock, starting again on a
// fresh open when the file was removed while this process waited for it.
// While another process holds the lock, wait is called each time the lock
// is found taken: it waits a while and returns success to try again, or
// the failure to give up with. Without wait, flock() blocks until the lock
// is free. Returns the held descriptor, or -1 with status set.
using LockWait = std::function<Status()>;
int lockExclusively(const QString& path, Status& status, const LockWait& wait = {});

// Removes the lock file and lets go of the lock (in that order), then
// closes fd.
void removeAndUnlock(int fd, const QString& path);

} // namespace vistamond::platform::host
