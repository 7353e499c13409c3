// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiskImage.h"

#include "platform/HostFiles.h"

#include <QDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Recognises what a disk image file holds and finds the FAT file system in it that can serve as
// drive C:. inspectDiskImage turns away formats that are not plain sectors, sets a VHD footer
// aside, then reads sector 0 either as a FAT boot sector or as a partition table whose entries may
// lead to logical partitions. Each candidate passes through readFatBootSector, which also gives
// the size that is compared with the space available. Offsets are bytes from the start of the
// file, and the file is opened and read but never written.
constexpr qint64 sectorSize = 512;

// Gives the failures that inspectDiskImage finds in the content one error kind and a message that
// begins with the file's path; failed system calls are reported through errno instead.
Status bad(const QString& path, const QString& why)
{
    return Status::failure(FileError::BadFormat, QStringLiteral("%1: %2").arg(path, why));
}

QString convertHint()
{
    return QStringLiteral("convert it to a raw image first, for example with "
                          "\"qemu-img convert -O raw IMAGE disk.img\" (Debian package qemu-utils)");
}

// Reads exactly size bytes at an offset; false with errno set (EIO when the
// file is shorter).
bool readAt(int fd, qint64 offset, char* buffer, qint64 size)
{
    // pread may return fewer bytes than asked, so the loop goes on from where the last read
    // stopped. It leaves the descriptor's file position alone, so calls need no particular order.
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done));
        // A signal that interrupts the read before any data arrived is no error; the same range is
        // asked for again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // An image cut short after its size was read: errno would still
        // hold whatever an earlier call left there.
        if (got == 0) {
            errno = EIO;
            return false;
        }
        done += got;
    }
    return true;
}

// FAT and MBR fields are little-endian and often lie at odd offsets, such as 11 in the boot
// sector. These helpers read from a byte pointer, so neither the host's byte order nor alignment
// matters.
quint16 le16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}
quint32 le32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

// Tells which partitions are worth probing for a boot sector. Each hidden type is the plain one
// plus 0x10, for example 0x0b and 0x1b.
bool isFatPartitionType(quint8 type)
{
    switch (type) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0b:
    case 0x0c:
    case 0x0e:
    // The same types hidden by a boot manager.
    case 0x11:
    case 0x14:
    case 0x16:
    case 0x1b:
    case 0x1c:
    case 0x1e:
        return true;
    default:
        return false;
    }
}

// An extended partition is a container for logical partitions and holds no file system of its own,
// so inspectDiskImage follows it instead of probing it.
bool isExtendedType(quint8 type)
{
    return type == 0x05 || type == 0x0f || type == 0x85;
}

bool isPowerOfTwo(quint32 value)
{
    // Subtracting one flips the lowest set bit and those below it, so only a single-bit value
    // leaves zero: 512 & 511 is 0, but 96 & 95 is 64. Zero would pass that test too and is ruled
    // out first; this also keeps a zero cluster size out of the later division.
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

// A FAT boot sector's layout, as far as telling it from other sectors and
// sizing the file system need it.
struct FatBootSector {
    FatType type = FatType::Fat16;
    qint64 bytes = 0; // the size the boot sector gives the file system
};

// Expects a whole sector in memory and returns nothing unless its fields are consistent with FAT.
// The 0x55AA signature is not consulted, because a partition table carries it as well.
std::optional<FatBootSector> readFatBootSector(const char* sector)
{
    const auto jump = quint8(sector[0]);
    if (jump != 0xEB && jump != 0xE9)
        return std::nullopt;
    const quint16 bytesPerSector = le16(sector + 11);
    const quint8 sectorsPerCluster = quint8(sector[13]);
    const quint16 reserved = le16(sector + 14);
    const quint8 fats = quint8(sector[16]);
    const quint16 rootEntries = le16(sector + 17);
    // The 16-bit count is zero when the volume is described by the 32-bit count at offset 32; the
    // FAT size at 22 gives way to the one at 36 in the same manner.
    quint32 totalSectors = le16(sector + 19);
    const quint16 fatSize16 = le16(sector + 22);
    if (totalSectors == 0)
        totalSectors = le32(sector + 32);
    const quint32 fatSize = fatSize16 ? fatSize16 : le32(sector + 36);
    if (bytesPerSector < 512 || bytesPerSector > 4096 || !isPowerOfTwo(bytesPerSector) ||
        !isPowerOfTwo(sectorsPerCluster) || reserved == 0 || fats == 0 || fats > 4 ||
        totalSectors == 0 || fatSize == 0)
        return std::nullopt;
    // Root entries take 32 bytes each, rounded up to whole sectors. A floppy with 2880 sectors, 1
    // reserved, 2 FATs of 9 sectors and 224 root entries has 14 root sectors, data from sector 33
    // and 2847 clusters of one sector, hence FAT12. The 64-bit arithmetic keeps a large FAT size
    // times the number of FATs from wrapping.
    const quint64 rootSectors = (quint64(rootEntries) * 32 + bytesPerSector - 1) / bytesPerSector;
    const quint64 dataStart = reserved + quint64(fats) * fatSize + rootSectors;
    // Without this test the unsigned subtraction below could wrap and give a huge cluster count.
    if (dataStart >= totalSectors)
        return std::nullopt;
    const quint64 clusters = (totalSectors - dataStart) / sectorsPerCluster;
    FatBootSector result;
    // The cluster count alone decides the FAT type.
    result.type = clusters < 4085    ? FatType::Fat12
                  : clusters < 65525 ? FatType::Fat16
                                     : FatType::Fat32;
    // FAT32 keeps its root directory in ordinary clusters and its FAT size in the 32-bit field, so
    // a nonzero value in either older field contradicts the cluster count.
    if (result.type == FatType::Fat32 && (fatSize16 != 0 || rootEntries != 0))
        return std::nullopt;
    result.bytes = qint64(totalSectors) * bytesPerSector;
    return result;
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
    // Reached only by a value outside the enumerators; the switch has no default.
    return QStringLiteral("FAT");
}

QString diskImageKindName(DiskImageKind kind)
{
    switch (kind) {
    case DiskImageKind::RawPartitioned:
        return QStringLiteral("raw disk image with a partition table");
    case DiskImageKind::RawUnpartitioned:
        return QStringLiteral("raw image of one FAT file system, without a partition table");
    case DiskImageKind::FixedVhd:
        return QStringLiteral("fixed-size VHD");
    }
    return QString();
}

// The offset is in bytes, as in DiskImageInfo::fatOffset: a partition at sector 63 gives
// "@@32256".
QString diskImageDriveValue(const QString& hostPath, qint64 offset)
{
    return QStringLiteral("image:%1@@%2").arg(hostPath).arg(offset);
}

Result<DiskImageInfo> inspectDiskImage(const QString& hostPath)
{
    const QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    struct stat info {};
    const auto opened = host::openRegularFile(path, host::Links::Follow, &info);
    if (!opened) {
        if (opened.error() == FileError::FileNotFound)
            return Result<DiskImageInfo>::failure(
                FileError::FileNotFound,
                QStringLiteral("%1: the disk image is not there").arg(path));
        return Result<DiskImageInfo>::failure(opened.error(),
                                              QStringLiteral("%1: %2").arg(path, opened.message()));
    }
    const int fd = opened.value();
    // Owns the descriptor from here on, so that each of the many returns below closes it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    DiskImageInfo image;
    image.hostPath = path;
    image.fileSize = qint64(info.st_size);
    // access() grants root write access whatever the mode bits say, so a file with no write bit at
    // all is ruled out separately.
    image.writable =
        ::access(host::encodeName(path).constData(), W_OK) == 0 && (info.st_mode & 0222) != 0;
    if (image.fileSize == 0)
        return bad(path, QStringLiteral("the disk image is empty (0 bytes)"));
    if (image.fileSize < sectorSize)
        return bad(path, QStringLiteral("the disk image is truncated: %1 bytes, less than one "
                                        "sector")
                             .arg(image.fileSize));

    char first[sectorSize];
    if (!readAt(fd, 0, first, sectorSize))
        return Status::fromErrno(errno, path);
    // Formats that are not a plain run of sectors.
    const QByteArray head(first, 64);
    if (head.startsWith("QFI\xfb"))
        return bad(path,
                   QStringLiteral("this is a QEMU qcow2 image, which cannot be used directly; ") +
                       convertHint());
    // A VMDK may also be a text descriptor, whose marker line is looked for anywhere in the first
    // sector.
    if (head.startsWith("KDMV") || head.startsWith("COWD") ||
        QByteArray(first, sectorSize).contains("# Disk DescriptorFile"))
        return bad(path,
                   QStringLiteral("this is a VMware VMDK image, which cannot be used directly; ") +
                       convertHint());
    // The text alone could occur by chance, so the 32-bit value at 0x40 must match too. It lies
    // just past the 64 bytes of head and is read from the full sector.
    if (QByteArray(first, sectorSize).contains("<<< ") && le32(first + 0x40) == 0xbeda107f)
        return bad(path, QStringLiteral(
                             "this is a VirtualBox VDI image, which cannot be used directly; ") +
                             convertHint());
    if (head.startsWith("vhdxfile"))
        return bad(path, QStringLiteral("this is a VHDX image, which cannot be used directly; ") +
                             convertHint());
    // A dynamic VHD repeats its footer at the start of the file, whereas a fixed one has it only
    // at the end, which is examined next.
    if (head.startsWith("conectix"))
        return bad(path, QStringLiteral("this is a dynamic (growing) VHD, which cannot be used "
                                        "directly; ") +
                             convertHint());

    // Counts the bytes that belong to the disk itself. The bounds checks below use this rather
    // than fileSize, so that no partition can reach into a VHD footer.
    qint64 dataSize = image.fileSize;
    image.kind = DiskImageKind::RawUnpartitioned;
    if (image.fileSize >= 2 * sectorSize) {
        char footer[sectorSize];
        if (readAt(fd, image.fileSize - sectorSize, footer, sectorSize) &&
            QByteArray(footer, 8) == "conectix") {
            // VHD fields are big-endian, unlike the FAT and MBR ones.
            const quint32 diskType = qFromBigEndian<quint32>(footer + 60);
            if (diskType != 2)
                return bad(path, QStringLiteral("this is a dynamic or differencing VHD, which "
                                                "cannot be used directly; ") +
                                     convertHint());
            image.kind = DiskImageKind::FixedVhd;
            dataSize = image.fileSize - sectorSize;
        }
    }

    // Checks the file system at offset against room, the bytes it may occupy: the whole data area
    // without a table, else the partition's size. An empty result means that it fits, and
    // image.fatType then holds its type. One smaller than its room is accepted.
    auto checkFileSystem = [&](qint64 offset, qint64 room,
                               const QString& where) -> std::optional<Status> {
        char sector[sectorSize];
        if (!readAt(fd, offset, sector, sectorSize))
            return bad(path, QStringLiteral("%1 is cut off: the image ends at byte %2")
                                 .arg(where)
                                 .arg(dataSize));
        const auto boot = readFatBootSector(sector);
        if (!boot)
            return Status::failure(FileError::None);
        if (boot->bytes > room)
            return bad(path, QStringLiteral("the disk image is truncated: %1 needs %2 bytes, "
                                            "but only %3 are there")
                                 .arg(where)
                                 .arg(boot->bytes)
                                 .arg(room));
        image.fatType = boot->type;
        return std::nullopt;
    };

    // A FAT boot sector at the start: an image of one file system (its
    // 0x55AA signature is the boot sector's, not a partition table's).
    if (readFatBootSector(first)) {
        if (auto failed = checkFileSystem(0, dataSize, QStringLiteral("the file system")))
            return *failed;
        image.fatOffset = 0;
        return image;
    }
    if (quint8(first[510]) != 0x55 || quint8(first[511]) != 0xAA)
        return bad(path, QStringLiteral("neither a partition table nor a FAT file system starts "
                                        "the disk image"));
    // A fixed VHD keeps its kind even when it is partitioned; the partitions list shows whether a
    // table was found.
    if (image.kind != DiskImageKind::FixedVhd)
        image.kind = DiskImageKind::RawPartitioned;

    // Entries are 16 bytes each from byte 446, with start and length in sectors at 8 and 12. The
    // start counts from base, so an entry starting at sector 2048 with base 0 gives offset
    // 1048576. The widening to 64 bits comes before the multiplication, as a 32-bit product would
    // overflow from 4 GiB on.
    auto entryAt = [](const char* sector, int index, qint64 base, int number) {
        const char* entry = sector + 446 + 16 * index;
        DiskPartition partition;
        partition.number = number;
        partition.bootable = quint8(entry[0]) == 0x80;
        partition.type = quint8(entry[4]);
        partition.offset = base + qint64(le32(entry + 8)) * sectorSize;
        partition.size = qint64(le32(entry + 12)) * sectorSize;
        return partition;
    };
    // An empty result means that the partition lies within the data; one of zero length counts as
    // outside.
    auto outside = [&](const DiskPartition& partition) -> std::optional<Status> {
        if (partition.offset + partition.size <= dataSize && partition.size > 0)
            return std::nullopt;
        return bad(path, QStringLiteral("partition %1 points outside the file: it covers bytes "
                                        "%2 to %3, but the image has %4 bytes (a truncated "
                                        "image, or a damaged partition table)")
                             .arg(partition.number)
                             .arg(partition.offset)
                             .arg(partition.offset + partition.size)
                             .arg(dataSize));
    };

    std::optional<DiskPartition> extended;
    for (int index = 0; index < 4; ++index) {
        // The status byte is checked even for unused entries, since any other value suggests that
        // these bytes are not a partition table.
        const quint8 status = quint8(first[446 + 16 * index]);
        if (status != 0x00 && status != 0x80)
            return bad(path,
                       QStringLiteral("the partition table is damaged (entry %1)").arg(index + 1));
        const DiskPartition partition = entryAt(first, index, 0, index + 1);
        if (partition.type == 0)
            continue;
        if (auto failed = outside(partition))
            return *failed;
        // The first extended partition is set aside for the walk below and stays out of the list.
        if (isExtendedType(partition.type) && !extended)
            extended = partition;
        image.partitions.append(partition);
    }
    if (extended) {
        // The chain of extended boot records, each giving one logical
        // partition and the link to the next; bounded against a loop.
        qint64 link = 0;
        for (int number = 5; number < 5 + 128; ++number) {
            char sector[sectorSize];
            // An unreadable or unsigned record ends the chain without an error, and the logical
            // partitions found so far are kept.
            if (!readAt(fd, extended->offset + link, sector, sectorSize) ||
                quint8(sector[510]) != 0x55 || quint8(sector[511]) != 0xAA)
                break;
            // A logical partition's start counts from its own record, but the link to the next
            // record counts from the start of the extended partition. With that at 1048576, a
            // first logical start of 63 sectors gives 1080832, and a link of 20480 sectors puts
            // the next record at 11534336.
            const DiskPartition logical = entryAt(sector, 0, extended->offset + link, number);
            if (logical.type != 0) {
                if (auto failed = outside(logical))
                    return *failed;
                image.partitions.append(logical);
            }
            const DiskPartition next = entryAt(sector, 1, 0, 0);
            // Links must grow strictly, so a record that points to itself or backwards ends the
            // walk.
            if (next.type == 0 || qint64(le32(sector + 446 + 16 + 8)) * sectorSize <= link)
                break;
            link = qint64(le32(sector + 446 + 16 + 8)) * sectorSize;
        }
    }

    std::optional<qint64> chosen;
    std::optional<FatType> chosenType;
    QStringList types;
    for (DiskPartition& partition : image.partitions) {
        types.append(QStringLiteral("0x%1").arg(partition.type, 2, 16, QLatin1Char('0')));
        if (!isFatPartitionType(partition.type))
            continue;
        const auto failed = checkFileSystem(partition.offset, partition.size,
                                            QStringLiteral("partition %1").arg(partition.number));
        if (failed && failed->error() != FileError::Other)
            return *failed;
        partition.isFat = !failed;
        // The first match wins, and primary partitions precede logical ones in the list. Its type
        // is saved because checking a later partition overwrites image.fatType; both values are
        // put back after the loop.
        if (partition.isFat && !chosen) {
            chosen = partition.offset;
            chosenType = image.fatType;
        }
    }
    if (!chosen)
        return bad(path, image.partitions.isEmpty()
                             ? QStringLiteral("the partition table is empty: there is no FAT "
                                              "partition to use as drive C:")
                             : QStringLiteral("there is no FAT partition to use as drive C: (the "
                                              "partition types are %1)")
                                   .arg(types.join(QStringLiteral(", "))));
    image.fatOffset = *chosen;
    image.fatType = *chosenType;
    return image;
}

} // namespace vistamond::platform
