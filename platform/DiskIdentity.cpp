// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiskIdentity.h"

#include "platform/HostFiles.h"

#include <QByteArray>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Works out an identity for a disk in two ways: fatVolumeIdentity reads the boot sector at a byte
// offset of a file, and folderIdentity asks the mounted file system through an open folder. Both
// turn a FAT serial into text here, 0x1A2B3C4D becoming "1A2B-3C4D", so that matches can compare a
// recorded identity with a fresh one as plain strings. Upper case and leading zeros are therefore
// part of the format.
QString serialText(quint32 serial)
{
    return QStringLiteral("%1-%2")
        .arg(serial >> 16, 4, 16, QLatin1Char('0'))
        .arg(serial & 0xFFFF, 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString DiskIdentity::describe() const
{
    if (!serial.isEmpty()) {
        return label.isEmpty() ? QStringLiteral("the FAT volume %1").arg(serial)
                               : QStringLiteral("the FAT volume %1 \"%2\"").arg(serial, label);
    }
    if (!fileSystem.isEmpty()) {
        return QStringLiteral("the file system %1").arg(fileSystem);
    }
    return QStringLiteral("an unknown disk");
}

// The comparison is one-sided: a part that was empty when recorded is skipped, while a recorded
// serial does not match an identity that now has none.
bool DiskIdentity::matches(const DiskIdentity& now) const
{
    if (!serial.isEmpty() && serial != now.serial) {
        return false;
    }
    if (!fileSystem.isEmpty() && fileSystem != now.fileSystem) {
        return false;
    }
    return true;
}

Result<DiskIdentity> fatVolumeIdentity(const QString& file, qint64 offset)
{
    const int fd = ::open(host::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Status::fromErrno(errno, file);
    }
    // A short or failed read is reported as "no FAT boot sector" too, so an offset past the file's
    // end gives BadFormat.
    QByteArray boot(512, '\0');
    const ssize_t got = ::pread(fd, boot.data(), boot.size(), off_t(offset));
    ::close(fd);
    const auto* b = reinterpret_cast<const uchar*>(boot.constData());
    const auto notFat = [&] {
        return Status::failure(
            FileError::BadFormat,
            QStringLiteral("%1: no FAT boot sector at byte %2").arg(file).arg(offset));
    };
    if (got != 512) {
        return notFat();
    }
    const quint16 bytesPerSector = qFromLittleEndian<quint16>(b + 11);
    // A sector size must be a power of two: 512 & 511 is 0, while 768 & 767 is 512 and fails. The
    // bytes at 13 and 16, sectors per cluster and number of FATs, cannot be 0 on a FAT volume.
    if (bytesPerSector < 512 || bytesPerSector > 4096 || (bytesPerSector & (bytesPerSector - 1)) ||
        b[13] == 0 || b[16] == 0) {
        return notFat();
    }
    // FAT32 keeps the extended boot record after its larger parameter
    // block; it is the one whose 16-bit FAT size is 0.
    const bool fat32 = qFromLittleEndian<quint16>(b + 22) == 0;
    // The signature byte lies 2 after the record's start, the serial 3 and the label 7: at 38, 39
    // and 43 on FAT12 and FAT16, at 66, 67 and 71 on FAT32.
    const int record = fat32 ? 64 : 36;
    DiskIdentity identity;
    // Signature 0x28 vouches for the serial alone; the label is there only with 0x29.
    if (b[record + 2] == 0x29 || b[record + 2] == 0x28) {
        identity.serial = serialText(qFromLittleEndian<quint32>(b + record + 3));
        if (b[record + 2] == 0x29) {
            identity.label =
                QString::fromLatin1(reinterpret_cast<const char*>(b + record + 7), 11).trimmed();
            if (identity.label == QLatin1String("NO NAME")) {
                identity.label.clear();
            }
        }
    } else {
        // A boot record without a serial (DOS 3 formats): the volume can
        // only be told by what else it holds; the geometry stands in.
        identity.serial = QStringLiteral("none");
    }
    return identity;
}

Result<DiskIdentity> folderIdentity(const QString& folder)
{
    const int fd =
        ::open(host::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Status::fromErrno(errno, folder);
    }
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) {
        const Status failed = Status::fromErrno(errno, folder);
        ::close(fd);
        return failed;
    }
    DiskIdentity identity;
    if (info.f_type == MSDOS_SUPER_MAGIC) {
        __u32 serial = 0;
        if (::ioctl(fd, FAT_IOCTL_GET_VOLUME_ID, &serial) == 0) {
            identity.serial = serialText(serial);
        }
    }
    ::close(fd);
    // Also reached on a FAT mount whose driver did not answer the ioctl, so a serial or a file
    // system id is always recorded, not both.
    if (identity.serial.isEmpty()) {
        int words[2] = {0, 0};
        static_assert(sizeof words == sizeof info.f_fsid);
        // The id is copied as raw bytes because the members of fsid_t have no portable names; the
        // assertion keeps the sizes equal.
        std::memcpy(words, &info.f_fsid, sizeof words);
        identity.fileSystem = QStringLiteral("%1:%2%3")
                                  .arg(quint64(info.f_type), 0, 16)
                                  .arg(quint32(words[0]), 8, 16, QLatin1Char('0'))
                                  .arg(quint32(words[1]), 8, 16, QLatin1Char('0'));
    }
    return identity;
}

} // namespace vistamond::platform
