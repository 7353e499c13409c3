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

// How a disk image file stores its sectors.
enum class DiskContainer {
    // The sectors themselves, from the first byte: a raw image, or a fixed
    // VHD (the same followed by a 512-byte footer).
    Raw,
    // A VMware descriptor naming one flat extent: a raw file of its own.
    FlatVmdk,
    // An 86Box HDI or HDX image: a header, then the raw sectors.
    HeaderedRaw,
    // A format whose sectors only QEMU's block layer reads: dynamic or
    // differencing VHD, VDI, sparse or split VMDK, qcow2, VHDX.
    Qemu,
};

// Where the sectors of a disk image file are.
struct DiskContainerInfo {
    DiskContainer container = DiskContainer::Raw;
    // A name of the format for messages ("VirtualBox VDI").
    QString formatName;
    // QEMU's driver name for a Qemu container ("vpc", "vdi", "vmdk",
    // "qcow2", "qcow", "vhdx"); empty otherwise.
    QString qemuFormat;
    // The file that holds sector 0 and the byte offset it is at there: the
    // image itself, a flat VMDK's extent, or (for Qemu) empty until a raw
    // view of it is given by the caller.
    QString dataPath;
    qint64 dataOffset = 0;
    // The size of the disk in bytes (a VHD footer or a header left out).
    qint64 dataSize = 0;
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
    // The byte offset of the file system the image's C: drive is: the active
    // FAT primary partition, else the first FAT partition, or 0 for an
    // image without a table.
    qint64 fatOffset = 0;
    FatType fatType = FatType::Fat16;
    // Whether the image file can be opened for writing by this user.
    bool writable = false;
    // Where its sectors are; the offsets above count from sector 0 there.
    DiskContainerInfo container;
};

// Reads what stores a disk image's sectors, by the file's header and never
// by its name: a raw image (or fixed VHD), a flat VMDK descriptor (whose
// extent must be there and long enough), an 86Box HDI or HDX image (whose
// header fields must describe a disk that fits in the file), or one of the
// formats only QEMU reads. The failure names the file and what does not fit.
Result<DiskContainerInfo> inspectDiskContainer(const QString& hostPath);

// Reads the partition table and the FAT file systems of a disk whose
// sectors are where the container says (for a Qemu container, dataPath
// names a raw view of it, such as an export). hostPath is the image the
// user knows, for messages.
Result<DiskImageInfo> inspectDiskLayout(const QString& hostPath,
                                        const DiskContainerInfo& container);

// The partitions that may hold drive C:, best first: the active primary FAT
// partition, then the other FAT partitions in table order; for a disk
// without a table, its one file system (offset 0).
QList<qint64> fatPartitionCandidates(const DiskImageInfo& image);

// The mtools image argument for the file system at an offset of a disk:
// "FILE@@OFFSET" with the container's data offset added.
QString diskToolSpec(const DiskContainerInfo& container, qint64 offset);

// inspectDiskContainer, then inspectDiskLayout on its sectors. Looks at a
// disk image file without changing it. Fails, with a message
// naming the file and what is wrong, for: a file that is missing or not a
// regular file; an empty or truncated image (shorter than its boot sector,
// or than the file system its boot sector describes); a format that only
// QEMU reads (the message names `qemu-img convert -O raw` as the way to a
// raw image: callers that can start an export use inspectDiskLayout on its
// raw view instead); a partition table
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
