// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LockFiles.h"

#include "platform/HostFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vistamond::platform::host {

int openLockFile(const QString& path, Status& status)
{
    // O_NOFOLLOW: a lock file replaced by a link must not make us create or
    // open a file elsewhere.
    const int fd = ::open(encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) {
        status = Status::fromErrno(errno, path);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        status =
            Status::failure(FileError::PathFileAccess,
                            QStringLiteral("%1: the lock file is not a regular file").arg(path));
        return -1;
    }
    status = Status::success();
    return fd;
}

bool isCurrentLockFile(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(encodeName(path).constData(), &named) != 0) {
        return false;
    }
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

int lockExclusively(const QString& path, Status& status, const LockWait& wait)
{
    for (;;) {
        const int fd = openLockFile(path, status);
        if (fd < 0) {
            return -1;
        }
        const int operation = wait ? LOCK_EX | LOCK_NB : LOCK_EX;
        while (::flock(fd, operation) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EWOULDBLOCK && wait) {
                status = wait();
                if (status) {
                    continue;
                }
            } else {
                status = Status::fromErrno(errno, path);
            }
            ::close(fd);
            return -1;
        }
        // The holder before us removed the file as it let go: the lock on
        // it guards nothing any more, the one on the new file does.
        if (isCurrentLockFile(fd, path)) {
            status = Status::success();
            return fd;
        }
        ::close(fd);
    }
}

void removeAndUnlock(int fd, const QString& path)
{
    // Only the holder removes the file, and only its own: a waiter that
    // gets the lock on the removed file sees that it is gone and starts
    // again on a new one.
    if (isCurrentLockFile(fd, path)) {
        ::unlink(encodeName(path).constData());
    }
    ::close(fd);
}

} // namespace vistamond::platform::host
