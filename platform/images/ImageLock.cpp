// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/ImageLock.h"

#include "platform/HostFiles.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::image {

Result<std::shared_ptr<WriteLock>> WriteLock::take(const Volume& volume)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<WriteLock>> held;
    QMutexLocker locker(&mutex);
    if (auto existing = held.value(volume.image).lock()) {
        return existing;
    }
    const QByteArray name = host::encodeName(volume.image);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return Status::fromErrno(errno, volume.image);
    }
    auto readOnly = [&] {
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("%1: the disk image file is read-only; nothing "
                                              "was changed")
                                   .arg(volume.image));
    };
    // A file without any write permission is read-only by its owner's
    // choice, even for a user whom the host would let write it.
    if ((info.st_mode & 0222) == 0) {
        return readOnly();
    }
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        if (errno == EACCES || errno == EROFS || errno == EPERM) {
            return readOnly();
        }
        return Status::fromErrno(errno, volume.image);
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A write that a killed run of this program left to its tools
    // finishes within moments: it is waited for a little.
    QElapsedTimer timer;
    timer.start();
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES) || timer.elapsed() > 1500) {
            ::close(fd);
            return Status::failure(
                FileError::PathFileAccess,
                QStringLiteral("%1: the disk image is in use by another program, such as a "
                               "running emulator; shut the emulator down first (nothing was "
                               "changed)")
                    .arg(volume.image));
        }
        QThread::msleep(20);
    }
    auto taken = std::shared_ptr<WriteLock>(new WriteLock(fd));
    held.insert(volume.image, taken);
    return taken;
}

WriteLock::~WriteLock()
{
    ::close(m_fd);
}

} // namespace vistamond::platform::image
