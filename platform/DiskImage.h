// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QList>
#include <QString>

namespace vistamond::platform {

// What a disk image file holds, as far as the machine layer can use it.
enum class DiskImageKind {
    // A raw image of a whole disk that starts with an MBR partition table.
    RawPartitioned,
    // A raw image of one FAT file system (a floppy image, or a partition
    // cut out of a disk), with no partition table.
    RawUnpartitioned,
    // A fixed-size VHD: a raw disk image followed by a 512-byte footer.
    // What comes before the footer is read as a raw image would be.
    FixedVhd,
};

// The FAT file systems the machine layer reaches through mtools.
enum class FatType { Fat12, Fat16, Fat32 };

// One primary (1 to 4) or logical (5 and up) partition of an MBR table.
struct DiskPartition {
    int number = 0;
    quint8 type = 0;    // the MBR partition type byte (0x01, 0x04, 0x06, 0x0b, 0x0c, 0x0e, ...)
    qint64 offset = 0;  // byte offset of the partition in the image file
    qint64 size = 0;    // bytes
    bool isFat = false; // a FAT12/16/32 type whose boot sector reads as FAT
    bool bootable = false;
};

struct DiskImageInfo {
    DiskImageKind kind = DiskImageKind::RawUnpartitioned;
    QString hostPath;    // absolute path of the image file
    qint64 fileSize = 0; // bytes, the VHD footer included
    // The partitions of an MBR table in table order, the logical ones
    // after the primary ones; empty for an image without a table.
    QList<DiskPartition> partitions;
    // The byte offset of the file system the image's C: drive is: the first
    // FAT primary partition (else the first FAT logical one), or 0 for an
    // image without a table.
    qint64 fatOffset = 0;
    FatType fatType = FatType::Fat16;
    // Whether the image file can be opened for writing by this user.
    bool writable = false;
};

// Looks at a disk image file without changing it. Fails, with a message
// naming the file and what is wrong, for: a file that is missing or not a
// regular file; an empty or truncated image (shorter than its boot sector,
// or than the file system its boot sector describes); a dynamic VHD, a
// VirtualBox VDI, a VMware VMDK or a QEMU qcow2 image (the message names
// `qemu-img convert -O raw` as the way to a raw image); a partition table
// whose entries point outside the file; and an image with no FAT
// partition. The failure kind is FileNotFound for a missing file and
// BadFormat for the rest.
Result<DiskImageInfo> inspectDiskImage(const QString& hostPath);

// The machine.ini value of a drive on a disk image: "image:PATH@@OFFSET".
QString diskImageDriveValue(const QString& hostPath, qint64 offset);

// A short English name for a FAT type ("FAT32") and an image kind ("raw
// disk image with a partition table", ...), for messages and listings.
QString fatTypeName(FatType type);
QString diskImageKindName(DiskImageKind kind);

} // namespace vistamond::platform
