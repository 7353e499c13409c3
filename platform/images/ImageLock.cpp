// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/ImageLock.h"

#include "platform/FatCheck.h"
#include "platform/HostFiles.h"
#include "platform/OpenWriters.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::image {

namespace {

// What this run found for each image it was to write.
struct Verdicts {
    // When an image's lock could not be had: a change soon after does not
    // wait for it again (a verb makes several), it tries once.
    QHash<QString, qint64> busyAt;
    // The images whose FAT this run checked (or found checked) sound, and
    // those found damaged, with the file's state then: a damaged one is
    // refused at once while it is unchanged.
    QSet<QString> sound;
    QHash<QString, std::pair<QString, Status>> damaged;
};

qint64 monotonicMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

Verdicts& verdicts()
{
    static Verdicts kept;
    return kept;
}

QString describeDrive(const Volume& volume)
{
    return QStringLiteral("%1:").arg(volume.letter);
}

// The FAT of the volume, checked once a run before its first write. What a
// damaged FAT has lost is not made worse: a write there can free clusters
// another file still uses.
Status checkVolume(const Volume& volume)
{
    if (verdicts().sound.contains(volume.spec())) {
        return Status::success();
    }
    const QString state = fatFileState(volume.image);
    if (const auto damaged = verdicts().damaged.constFind(volume.spec());
        damaged != verdicts().damaged.constEnd() && damaged->first == state) {
        return damaged->second;
    }
    const Status checked = FatVerdictCache(volume.verdictCache).check(volume.image, volume.offset);
    if (checked) {
        verdicts().sound.insert(volume.spec());
        return checked;
    }
    if (checked.error() == FileError::BadFormat) {
        const Status refused = Status::failure(
            FileError::PathFileAccess,
            QStringLiteral("the FAT file system of %1 is damaged (%2); repair it with ScanDisk or "
                           "fsck.fat first; nothing was changed")
                .arg(describeDrive(volume), checked.message()));
        verdicts().damaged.insert(volume.spec(), {state, refused});
        return refused;
    }
    return checked;
}

} // namespace

Result<std::shared_ptr<WriteLock>> WriteLock::take(const Volume& volume)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<WriteLock>> held;
    QMutexLocker locker(&mutex);
    if (auto existing = held.value(volume.image).lock()) {
        return existing;
    }
    // An emulator that runs the image without a lock still has it open for
    // writing.
    if (const QList<OpenWriter> writers = openWriters(volume.image); !writers.isEmpty()) {
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1; shut it down first (nothing was changed)")
                                   .arg(describeOpenWriters(writers, volume.image)));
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
    // A change soon after one that found the lock taken tries once.
    const auto busy = verdicts().busyAt.constFind(volume.image);
    const bool recentlyBusy =
        busy != verdicts().busyAt.constEnd() && monotonicMilliseconds() - *busy < 10000;
    const qint64 patience = recentlyBusy ? 0 : 1500;
    QElapsedTimer timer;
    timer.start();
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if ((errno != EAGAIN && errno != EACCES) || timer.elapsed() >= patience) {
            ::close(fd);
            verdicts().busyAt.insert(volume.image, monotonicMilliseconds());
            return Status::failure(
                FileError::PathFileAccess,
                QStringLiteral("%1: the disk image is in use by another program, such as a "
                               "running emulator; shut the emulator down first (nothing was "
                               "changed)")
                    .arg(volume.image));
        }
        QThread::msleep(20);
    }
    verdicts().busyAt.remove(volume.image);
    // Checked under the lock, so that no other run of the program changes
    // the file system between the check and the write.
    if (const Status sound = checkVolume(volume); !sound) {
        ::close(fd);
        return sound;
    }
    auto taken = std::shared_ptr<WriteLock>(new WriteLock(fd, volume));
    held.insert(volume.image, taken);
    return taken;
}

WriteLock::~WriteLock()
{
    // The tools keep a sound file system sound: what this run wrote is
    // noted as checked, so that the next run need not read it all again.
    FatVerdictCache(m_volume.verdictCache).noteSound(m_volume.image, m_volume.offset);
    ::close(m_fd);
}

} // namespace vistamond::platform::image
