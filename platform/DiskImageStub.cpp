// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the disk image reader until the image drive kind is built
// into this branch: every image is refused with a clear message, so that
// attaching a mounted drive works meanwhile. Remove this file when
// platform/DiskImage.cpp arrives.
#include "platform/DiskImage.h"

namespace vistamond::platform {

Result<DiskImageInfo> inspectDiskImage(const QString& hostPath)
{
    return Result<DiskImageInfo>::failure(
        FileError::BadFormat,
        QStringLiteral("%1: this build of Vistamond cannot read disk images; attach the "
                       "mounted drive instead")
            .arg(hostPath));
}

QString diskImageDriveValue(const QString& hostPath, qint64 offset)
{
    return QStringLiteral("image:%1@@%2").arg(hostPath).arg(offset);
}

QString fatTypeName(FatType type)
{
    switch (type) {
    case FatType::Fat12:
        return QStringLiteral("FAT12");
    case FatType::Fat16:
        return QStringLiteral("FAT16");
    case FatType::Fat32:
        return QStringLiteral("FAT32");
    }
    return {};
}

QString diskImageKindName(DiskImageKind kind)
{
    switch (kind) {
    case DiskImageKind::RawPartitioned:
        return QStringLiteral("raw disk image with a partition table");
    case DiskImageKind::RawUnpartitioned:
        return QStringLiteral("raw image of one FAT file system");
    case DiskImageKind::FixedVhd:
        return QStringLiteral("fixed-size VHD");
    }
    return {};
}

} // namespace vistamond::platform
