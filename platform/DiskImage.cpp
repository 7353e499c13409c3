// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiskImage.h"

#include "platform/HostFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Finds out how a disk image file stores its sectors and where the FAT file system for drive C:
// starts in it. inspectDiskContainer goes by signatures and headers and gives either a plain byte
// range of a file or the name of a QEMU format. inspectDiskLayout takes that range, reads the boot
// sector or partition table in it and chooses a partition; inspectDiskImage runs both for images
// that need no QEMU. Partition offsets count from the disk's sector 0, not from the file's start,
// and diskToolSpec adds the difference.
constexpr qint64 sectorSize = 512;
// Not just a text to show: inspectDiskLayout compares formatName with it to recognise a fixed VHD,
// so both places must go on using this constant.
const QString fixedVhdName = QStringLiteral("fixed-size VHD");

Status bad(const QString& path, const QString& why)
{
    return Status::failure(FileError::BadFormat, QStringLiteral("%1: %2").arg(path, why));
}

// Completes the sentence that inspectDiskImage ends with "without it, ", hence the small first
// letter.
QString convertHint()
{
    return QStringLiteral("convert it to a raw image first, for example with "
                          "\"qemu-img convert -O raw IMAGE disk.img\" (Debian package qemu-utils)");
}

// Reads exactly size bytes at an offset; false with errno set (EIO when the
// file is shorter).
bool readAt(int fd, qint64 offset, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // pread may give less than was asked for: after 200 of 512 bytes, the next turn asks for
        // 312 at offset + 200.
        const ssize_t got = ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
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

// Takes a byte pointer because header fields may lie at odd addresses, such as the sector size at
// byte 11 of a boot sector.
quint16 le16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}
quint32 le32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

// The type byte only makes a partition a candidate; inspectDiskLayout still reads its boot sector.
// Each hidden type is the plain one plus 0x10, as 0x0b and 0x1b.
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

// Such an entry holds a chain of further partition records and no file system of its own.
bool isExtendedType(quint8 type)
{
    return type == 0x05 || type == 0x0f || type == 0x85;
}

bool isPowerOfTwo(quint32 value)
{
    // Zero needs its own test, as 0 & (0 - 1) is 0 as well. For 8 the result is 8 & 7 = 0, for 6
    // it is 6 & 5 = 4.
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

// A FAT boot sector's layout, as far as telling it from other sectors and
// sizing the file system need it.
struct FatBootSector {
    FatType type = FatType::Fat16;
    qint64 bytes = 0; // the size the boot sector gives the file system
};

// Expects a full sector of 512 bytes. Gives nullopt as soon as one field rules out a FAT boot
// sector; this matters because a partition table's sector carries the same 0x55AA signature and
// has to be told apart by these fields.
std::optional<FatBootSector> readFatBootSector(const char* sector)
{
    // A FAT boot sector begins with a jump over its parameter block, short (0xEB) or near (0xE9).
    const auto jump = quint8(sector[0]);
    if (jump != 0xEB && jump != 0xE9) {
        return std::nullopt;
    }
    const quint16 bytesPerSector = le16(sector + 11);
    const quint8 sectorsPerCluster = quint8(sector[13]);
    const quint16 reserved = le16(sector + 14);
    const quint8 fats = quint8(sector[16]);
    const quint16 rootEntries = le16(sector + 17);
    quint32 totalSectors = le16(sector + 19);
    const quint16 fatSize16 = le16(sector + 22);
    // The 16-bit count is 0 when the volume is too large for it or is FAT32; the 32-bit field at
    // 32 then holds the number.
    if (totalSectors == 0) {
        totalSectors = le32(sector + 32);
    }
    // A 16-bit FAT size of 0 marks the FAT32 layout, which keeps a 32-bit size at 36.
    const quint32 fatSize = fatSize16 ? fatSize16 : le32(sector + 36);
    if (bytesPerSector < 512 || bytesPerSector > 4096 || !isPowerOfTwo(bytesPerSector) ||
        !isPowerOfTwo(sectorsPerCluster) || reserved == 0 || fats == 0 || fats > 4 ||
        totalSectors == 0 || fatSize == 0) {
        return std::nullopt;
    }
    // Root folder entries take 32 bytes each, rounded up to whole sectors: 224 entries are 7168
    // bytes, and (7168 + 511) / 512 gives 14. FAT32 has 0 entries here and gets 0 sectors.
    const quint64 rootSectors = (quint64(rootEntries) * 32 + bytesPerSector - 1) / bytesPerSector;
    // For a 1.44 MB floppy this is 1 + 2 * 9 + 14 = 33, leaving 2880 - 33 = 2847 clusters of one
    // sector, so FAT12. The product is taken in 64 bits because a damaged fatSize could overflow
    // 32.
    const quint64 dataStart = reserved + quint64(fats) * fatSize + rootSectors;
    // Also keeps the unsigned subtraction below from wrapping around.
    if (dataStart >= totalSectors) {
        return std::nullopt;
    }
    const quint64 clusters = (totalSectors - dataStart) / sectorsPerCluster;
    FatBootSector result;
    // The cluster count alone decides the FAT type.
    result.type = clusters < 4085    ? FatType::Fat12
                  : clusters < 65525 ? FatType::Fat16
                                     : FatType::Fat32;
    // A FAT32 volume has neither a 16-bit FAT size nor a fixed root folder; a sector with either
    // contradicts its own cluster count.
    if (result.type == FatType::Fat32 && (fatSize16 != 0 || rootEntries != 0)) {
        return std::nullopt;
    }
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

// For "/d/win.img" and 32256 this gives "image:/d/win.img@@32256".
QString diskImageDriveValue(const QString& hostPath, qint64 offset)
{
    return QStringLiteral("image:%1@@%2").arg(hostPath).arg(offset);
}

namespace {

// Closes the descriptor at the end of the scope, so that the many early returns of the inspect
// functions need no close. Keep one object per descriptor: a copy would close it a second time.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Unlike paths inside a machine, an image may be reached through a symbolic link. On success the
// caller owns the descriptor, and info describes the opened file, which the size checks rely on.
Result<int> openImage(const QString& path, struct stat* info)
{
    const auto opened = host::openRegularFile(path, host::Links::Follow, info);
    if (opened) {
        return opened.value();
    }
    if (opened.error() == FileError::FileNotFound) {
        return Result<int>::failure(FileError::FileNotFound,
                                    QStringLiteral("%1: the disk image is not there").arg(path));
    }
    return Result<int>::failure(opened.error(),
                                QStringLiteral("%1: %2").arg(path, opened.message()));
}

// The data path, offset and size keep their defaults, since such a format has no plain run of
// sectors in the file to point to.
DiskContainerInfo qemuContainer(const QString& name, const QString& driver)
{
    DiskContainerInfo container;
    container.container = DiskContainer::Qemu;
    container.formatName = name;
    container.qemuFormat = driver;
    return container;
}

// A VMware text descriptor: one flat extent that can be read as it is, or
// anything else (sparse or several extents, a parent) left to QEMU.
Result<DiskContainerInfo> readVmdkDescriptor(const QString& path, const QByteArray& text)
{
    // Matches lines such as RW 2048 FLAT "disk-flat.vmdk" 0, capturing access, sectors, type, file
    // and offset. The offset may be missing; its capture is then empty and converts to 0.
    static const QRegularExpression extentLine(QStringLiteral(
        "^\\s*(RW|RDONLY|NOACCESS)\\s+(\\d+)\\s+([A-Z]+)\\s+\"([^\"]+)\"(?:\\s+(\\d+))?"));
    const DiskContainerInfo viaQemu =
        qemuContainer(QStringLiteral("VMware VMDK"), QStringLiteral("vmdk"));
    struct Extent {
        QString access;
        qint64 sectors = 0;
        QString type;
        QString file;
        qint64 offset = 0;
    };
    QList<Extent> extents;
    bool hasParent = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // "ffffffff" is how a descriptor says that it has no parent; another value means that
        // unchanged sectors lie in a different disk.
        if (line.startsWith(QLatin1String("parentCID"), Qt::CaseInsensitive)) {
            const QString value = line.section(QLatin1Char('='), 1).trimmed();
            hasParent = value.compare(QLatin1String("ffffffff"), Qt::CaseInsensitive) != 0;
            continue;
        }
        const auto match = extentLine.match(line);
        if (!match.hasMatch()) {
            continue;
        }
        // A sector count too long for 64 bits converts to 0, which the size check further down
        // refuses.
        extents.append({match.captured(1), match.captured(2).toLongLong(), match.captured(3),
                        match.captured(4), match.captured(5).toLongLong()});
    }
    if (extents.isEmpty()) {
        return bad(path, QStringLiteral("this VMware descriptor names no extent"));
    }
    // Only a single writable flat extent without a parent is a plain run of sectors. FLAT and VMFS
    // are both stored that way; the rest goes to QEMU with the descriptor itself as the image.
    if (hasParent || extents.size() != 1 || extents[0].access != u"RW" ||
        (extents[0].type != u"FLAT" && extents[0].type != u"VMFS")) {
        return viaQemu;
    }
    const Extent& extent = extents[0];
    // A relative extent name counts from the descriptor's folder, not from the program's current
    // folder.
    const QString file =
        QDir::isAbsolutePath(extent.file)
            ? QDir::cleanPath(extent.file)
            : QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + extent.file);
    struct stat info {};
    // Opened to learn early that the extent can be read and how long it is; the descriptor is
    // closed again at once.
    const auto opened = openImage(file, &info);
    if (!opened) {
        return bad(path, QStringLiteral("the flat extent the descriptor names cannot be read: %1")
                             .arg(opened.message()));
    }
    ::close(opened.value());
    DiskContainerInfo container;
    container.container = DiskContainer::FlatVmdk;
    container.formatName = QStringLiteral("VMware flat VMDK");
    container.dataPath = file;
    // The descriptor counts in sectors: 2048 of them are 1048576 bytes.
    container.dataOffset = extent.offset * sectorSize;
    container.dataSize = extent.sectors * sectorSize;
    if (container.dataSize <= 0 ||
        container.dataOffset + container.dataSize > qint64(info.st_size)) {
        return bad(path, QStringLiteral("the flat extent %1 has %2 bytes, fewer than the %3 the "
                                        "descriptor gives it")
                             .arg(file)
                             .arg(qint64(info.st_size))
                             .arg(container.dataOffset + container.dataSize));
    }
    return container;
}

// An 86Box HDI header: header size at 8, disk size at 12, sector size,
// sectors, heads and cylinders after it, all 32-bit. Gives nullopt for a
// first sector that is not one.
std::optional<Result<DiskContainerInfo>> readHdiHeader(const QString& path, const char* head,
                                                       qint64 fileSize)
{
    // The outer optional says whether this is an HDI at all, the inner Result whether it can be
    // used. The format has no signature text, so these two fields are only a first sieve that a
    // blank sector passes too.
    if (le32(head) != 0 || le32(head + 4) > 0xff) {
        return std::nullopt;
    }
    // The 32-bit fields are widened first, so that header size plus disk size cannot overflow.
    const qint64 headerSize = le32(head + 8);
    const qint64 diskSize = le32(head + 12);
    const qint64 bytesPerSector = le32(head + 16);
    const qint64 geometry =
        qint64(le32(head + 20)) * qint64(le32(head + 24)) * qint64(le32(head + 28));
    // Last point at which the file may still be something else. A sector of zeros stops here, with
    // a sector size of 0, and goes on as a raw image; after this a mismatch is an error.
    if (bytesPerSector != sectorSize || headerSize < 32 || headerSize > (1 << 20)) {
        return std::nullopt;
    }
    auto refuse = [&](const QString& why) -> std::optional<Result<DiskContainerInfo>> {
        return Result<DiskContainerInfo>(bad(path, QStringLiteral("this 86Box HDI image's "
                                                                  "header does not fit: %1")
                                                       .arg(why)));
    };
    if (headerSize % sectorSize != 0) {
        return refuse(
            QStringLiteral("its header size %1 is not a whole number of sectors").arg(headerSize));
    }
    // The size is stored twice in effect, and both must agree: 17 sectors, 4 heads and 615
    // cylinders make 41820 sectors or 21411840 bytes.
    if (diskSize <= 0 || diskSize != geometry * bytesPerSector) {
        return refuse(QStringLiteral("its disk size %1 is not its geometry's %2")
                          .arg(diskSize)
                          .arg(geometry * bytesPerSector));
    }
    if (headerSize + diskSize > fileSize) {
        return refuse(QStringLiteral("it needs %1 bytes, the file has %2")
                          .arg(headerSize + diskSize)
                          .arg(fileSize));
    }
    // dataPath stays empty here; inspectDiskContainer fills it in, as it does for HDX.
    DiskContainerInfo container;
    container.container = DiskContainer::HeaderedRaw;
    container.formatName = QStringLiteral("86Box HDI");
    container.dataOffset = headerSize;
    container.dataSize = diskSize;
    return Result<DiskContainerInfo>(container);
}

// An 86Box HDX header: its signature, the disk size (64-bit) at 8, the
// sector size at 16, then the geometry; the sectors start at byte 40.
std::optional<Result<DiskContainerInfo>> readHdxHeader(const QString& path, const char* head,
                                                       qint64 fileSize)
{
    // With a signature of its own, a match is certain enough that a bad field below is an error
    // and not a sign of another format.
    if (qFromLittleEndian<quint64>(head) != 0xD778A82044445459ull) {
        return std::nullopt;
    }
    constexpr qint64 dataStart = 40;
    const qint64 diskSize = qint64(qFromLittleEndian<quint64>(head + 8));
    const qint64 bytesPerSector = le32(head + 16);
    auto refuse = [&](const QString& why) -> std::optional<Result<DiskContainerInfo>> {
        return Result<DiskContainerInfo>(
            bad(path, QStringLiteral("this 86Box HDX image's header does not fit: %1").arg(why)));
    };
    if (bytesPerSector != sectorSize) {
        return refuse(QStringLiteral("its sectors have %1 bytes, not 512").arg(bytesPerSector));
    }
    // A size with its top bit set has become negative and fails the first test. The start is
    // subtracted from the file size, not added to the disk size, because that sum could overflow
    // near the 64-bit limit.
    if (diskSize <= 0 || diskSize % sectorSize != 0 || diskSize > fileSize - dataStart) {
        return refuse(QStringLiteral("its disk size %1 does not fit in the file's %2 bytes")
                          .arg(diskSize)
                          .arg(fileSize));
    }
    DiskContainerInfo container;
    container.container = DiskContainer::HeaderedRaw;
    container.formatName = QStringLiteral("86Box HDX");
    container.dataOffset = dataStart;
    container.dataSize = diskSize;
    return Result<DiskContainerInfo>(container);
}

} // namespace

// The order of the tests matters: the text descriptor comes first because it may be shorter than a
// sector, then the signatures, then the two 86Box headers. What none of them claims counts as raw,
// with a last look at the end of the file for a VHD footer.
Result<DiskContainerInfo> inspectDiskContainer(const QString& hostPath)
{
    const QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    struct stat info {};
    const auto opened = openImage(path, &info);
    if (!opened) {
        return opened.status();
    }
    const Descriptor closer{opened.value()};
    const int fd = opened.value();
    const qint64 fileSize = qint64(info.st_size);
    if (fileSize == 0) {
        return bad(path, QStringLiteral("the disk image is empty (0 bytes)"));
    }
    // A VMware descriptor is a short text of its own, often under a sector.
    char first[sectorSize] = {};
    // A file under one sector is read as far as it goes; the rest of the buffer stays zero.
    if (!readAt(fd, 0, first, qMin(fileSize, sectorSize))) {
        return Status::fromErrno(errno, path);
    }
    if (QByteArray(first, int(qMin(fileSize, sectorSize))).contains("# Disk DescriptorFile")) {
        // The whole text is needed now, as extent lines may follow after the first sector; the
        // limit of 64 KB keeps a huge file with this marker from being read into memory.
        QByteArray text(qMin<qint64>(fileSize, 65536), '\0');
        if (!readAt(fd, 0, text.data(), text.size())) {
            return Status::fromErrno(errno, path);
        }
        return readVmdkDescriptor(path, text);
    }
    // From here on fields are read from all over the first sector, so a full one is required.
    if (fileSize < sectorSize) {
        return bad(path, QStringLiteral("the disk image is truncated: %1 bytes, less than one "
                                        "sector")
                             .arg(fileSize));
    }
    const QByteArray head(first, sectorSize);
    if (head.startsWith("QFI\xfb")) {
        // Both formats share the signature; the big-endian version after it is 1 for qcow, and
        // higher versions belong to qcow2.
        return qFromBigEndian<quint32>(first + 4) == 1
                   ? qemuContainer(QStringLiteral("QEMU qcow"), QStringLiteral("qcow"))
                   : qemuContainer(QStringLiteral("QEMU qcow2"), QStringLiteral("qcow2"));
    }
    if (head.startsWith("KDMV") || head.startsWith("COWD")) {
        return qemuContainer(QStringLiteral("VMware VMDK"), QStringLiteral("vmdk"));
    }
    // The text alone could appear in other data, so the binary signature at 0x40 must be there as
    // well.
    if (head.contains("<<< ") && le32(first + 0x40) == 0xbeda107f) {
        return qemuContainer(QStringLiteral("VirtualBox VDI"), QStringLiteral("vdi"));
    }
    if (head.startsWith("vhdxfile")) {
        return qemuContainer(QStringLiteral("Hyper-V VHDX"), QStringLiteral("vhdx"));
    }
    // A dynamic VHD keeps a copy of its footer at the start, whereas a fixed one has it only at
    // the end and is found further down.
    if (head.startsWith("conectix")) {
        return qemuContainer(QStringLiteral("dynamic VHD"), QStringLiteral("vpc"));
    }

    DiskContainerInfo container;
    container.dataPath = path;
    if (auto hdx = readHdxHeader(path, first, fileSize)) {
        // The optional has a value here, so this second test asks whether the header was accepted;
        // on a refusal there is no value to put a path into, and the error is returned.
        if (*hdx) {
            hdx->value().dataPath = path;
        }
        return *hdx;
    }
    if (auto hdi = readHdiHeader(path, first, fileSize)) {
        if (*hdi) {
            hdi->value().dataPath = path;
        }
        return *hdi;
    }
    container.formatName = QStringLiteral("raw");
    container.dataSize = fileSize;
    // One sector of data and one of footer is the least a fixed VHD can have.
    if (fileSize >= 2 * sectorSize) {
        char footer[sectorSize];
        // If the last sector cannot be read, the file simply stays raw.
        if (readAt(fd, fileSize - sectorSize, footer, sectorSize) &&
            QByteArray(footer, 8) == "conectix") {
            // The disk type at byte 60 is big-endian, and 2 means fixed. The other types store
            // blocks out of order and cannot be read as a plain range.
            if (qFromBigEndian<quint32>(footer + 60) != 2) {
                return qemuContainer(QStringLiteral("dynamic or differencing VHD"),
                                     QStringLiteral("vpc"));
            }
            container.formatName = fixedVhdName;
            // The footer is no part of the disk: of 10486272 bytes, 10485760 remain. Left in, it
            // would count as room for a partition.
            container.dataSize = fileSize - sectorSize;
        }
    }
    return container;
}

Result<DiskImageInfo> inspectDiskImage(const QString& hostPath)
{
    const auto container = inspectDiskContainer(hostPath);
    if (!container) {
        return container.status();
    }
    // The layout step reads dataPath directly, which a QEMU format does not supply, so the refusal
    // has to come before it.
    if (container->container == DiskContainer::Qemu) {
        return bad(QDir::cleanPath(QDir(hostPath).absolutePath()),
                   QStringLiteral("this is a %1 image, which is read through QEMU's storage "
                                  "daemon; without it, ")
                           .arg(container->formatName) +
                       convertHint());
    }
    return inspectDiskLayout(hostPath, container.value());
}

// Two paths are in play: hostPath names the image in messages and in the result, while the sectors
// come from container.dataPath, which for a flat VMDK is another file.
Result<DiskImageInfo> inspectDiskLayout(const QString& hostPath, const DiskContainerInfo& container)
{
    const QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    struct stat info {};
    const auto opened = openImage(container.dataPath, &info);
    if (!opened) {
        return opened.status();
    }
    const Descriptor closer{opened.value()};
    const int descriptor = opened.value();
    const qint64 base = container.dataOffset;
    // A size of 0 means up to the end of the file.
    const qint64 dataSize =
        container.dataSize > 0 ? container.dataSize : qint64(info.st_size) - base;
    // Every read counts from the disk's sector 0.
    auto readDisk = [&](qint64 offset, char* buffer, qint64 size) {
        // The limit is the disk's size, not the file's, so that a VHD footer is never taken for a
        // sector. errno is set by hand because a caller may turn it into the error.
        if (offset + size > dataSize) {
            errno = EIO;
            return false;
        }
        return readAt(descriptor, base + offset, buffer, size);
    };

    DiskImageInfo image;
    image.hostPath = path;
    image.container = container;
    struct stat own {};
    // For a flat VMDK this is the size of the small descriptor file; the data file's size stands
    // in if stat fails.
    image.fileSize = ::stat(host::encodeName(path).constData(), &own) == 0 ? qint64(own.st_size)
                                                                           : qint64(info.st_size);
    // access alone says yes to root even for a file with mode 0444, so at least one write bit is
    // required too.
    image.writable = ::access(host::encodeName(container.dataPath).constData(), W_OK) == 0 &&
                     (info.st_mode & 0222) != 0;
    if (dataSize < sectorSize) {
        return bad(path, QStringLiteral("the disk image is truncated: %1 bytes, less than one "
                                        "sector")
                             .arg(dataSize));
    }
    char first[sectorSize];
    if (!readDisk(0, first, sectorSize)) {
        return Status::fromErrno(errno, path);
    }
    // Provisional: a partition table found below turns RawUnpartitioned into RawPartitioned, while
    // FixedVhd stays with or without a table.
    image.kind = container.formatName == fixedVhdName ? DiskImageKind::FixedVhd
                                                      : DiskImageKind::RawUnpartitioned;
    auto checkFileSystem = [&](qint64 offset, qint64 room,
                               const QString& where) -> std::optional<Status> {
        char sector[sectorSize];
        if (!readDisk(offset, sector, sectorSize)) {
            return bad(path, QStringLiteral("%1 is cut off: the image ends at byte %2")
                                 .arg(where)
                                 .arg(dataSize));
        }
        const auto boot = readFatBootSector(sector);
        if (!boot) {
            return Status::failure(FileError::None);
        }
        // A file system smaller than its room is fine; one that is larger has lost its end.
        if (boot->bytes > room) {
            return bad(path, QStringLiteral("the disk image is truncated: %1 needs %2 bytes, "
                                            "but only %3 are there")
                                 .arg(where)
                                 .arg(boot->bytes)
                                 .arg(room));
        }
        // Each successful check overwrites this, so after several partitions it holds the type of
        // the last one, which need not be the chosen one.
        image.fatType = boot->type;
        return std::nullopt;
    };

    // A FAT boot sector at the start: an image of one file system (its
    // 0x55AA signature is the boot sector's, not a partition table's).
    if (readFatBootSector(first)) {
        if (auto failed = checkFileSystem(0, dataSize, QStringLiteral("the file system"))) {
            return *failed;
        }
        image.fatOffset = 0;
        return image;
    }
    if (quint8(first[510]) != 0x55 || quint8(first[511]) != 0xAA) {
        return bad(path, QStringLiteral("neither a partition table nor a FAT file system starts "
                                        "the disk image"));
    }
    if (image.kind != DiskImageKind::FixedVhd) {
        image.kind = DiskImageKind::RawPartitioned;
    }

    auto entryAt = [](const char* sector, int index, qint64 base, int number) {
        // The table starts at byte 446 with 16 bytes an entry, so index 1 is at 462. An entry's
        // start is relative to base: 63 sectors after base 0 give offset 32256.
        const char* entry = sector + 446 + 16 * index;
        DiskPartition partition;
        partition.number = number;
        partition.bootable = quint8(entry[0]) == 0x80;
        partition.type = quint8(entry[4]);
        partition.offset = base + qint64(le32(entry + 8)) * sectorSize;
        partition.size = qint64(le32(entry + 12)) * sectorSize;
        return partition;
    };
    auto outside = [&](const DiskPartition& partition) -> std::optional<Status> {
        // The sector counts have 32 bits, so offsets and sizes stay far below the 64-bit limit. An
        // entry of size 0 is refused as well.
        if (partition.offset + partition.size <= dataSize && partition.size > 0) {
            return std::nullopt;
        }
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
        // Only 0x00 and 0x80 are valid here. The test comes before unused entries are skipped, so
        // an odd value in one of those counts as damage too.
        const quint8 status = quint8(first[446 + 16 * index]);
        if (status != 0x00 && status != 0x80) {
            return bad(path,
                       QStringLiteral("the partition table is damaged (entry %1)").arg(index + 1));
        }
        // The number follows the slot, so gaps stay: with slot 2 unused, slot 3 is still partition
        // 3.
        const DiskPartition partition = entryAt(first, index, 0, index + 1);
        if (partition.type == 0) {
            continue;
        }
        if (auto failed = outside(partition)) {
            return *failed;
        }
        // Only the first extended partition is followed. It is listed among the partitions as
        // well, and its type keeps it from being chosen.
        if (isExtendedType(partition.type) && !extended) {
            extended = partition;
        }
        image.partitions.append(partition);
    }
    if (extended) {
        // The chain of extended boot records, each giving one logical
        // partition and the link to the next; bounded against a loop.
        qint64 link = 0;
        // Logical partitions count from 5 whatever primary slots are in use.
        for (int number = 5; number < 5 + 128; ++number) {
            char sector[sectorSize];
            // A broken link ends the chain without an error, keeping the logical partitions found
            // so far.
            if (!readDisk(extended->offset + link, sector, sectorSize) ||
                quint8(sector[510]) != 0x55 || quint8(sector[511]) != 0xAA) {
                break;
            }
            // The two entries of a record have different bases: the logical partition counts from
            // the record itself, the link to the next record from the start of the extended
            // partition.
            const DiskPartition logical = entryAt(sector, 0, extended->offset + link, number);
            if (logical.type != 0) {
                if (auto failed = outside(logical)) {
                    return *failed;
                }
                image.partitions.append(logical);
            }
            const DiskPartition next = entryAt(sector, 1, 0, 0);
            // The next record must lie further on than this one, so a chain that points back to
            // itself or to an earlier record ends here.
            if (next.type == 0 || qint64(le32(sector + 446 + 16 + 8)) * sectorSize <= link) {
                break;
            }
            // A link of 20160 sectors becomes 10321920 bytes after the start of the extended
            // partition, and replaces the old link instead of being added to it.
            link = qint64(le32(sector + 446 + 16 + 8)) * sectorSize;
        }
    }

    std::optional<qint64> chosen;
    std::optional<FatType> chosenType;
    bool chosenActive = false;
    QStringList types;
    for (DiskPartition& partition : image.partitions) {
        types.append(QStringLiteral("0x%1").arg(partition.type, 2, 16, QLatin1Char('0')));
        if (!isFatPartitionType(partition.type)) {
            continue;
        }
        const auto failed = checkFileSystem(partition.offset, partition.size,
                                            QStringLiteral("partition %1").arg(partition.number));
        if (failed && failed->error() != FileError::Other) {
            return *failed;
        }
        partition.isFat = !failed;
        // The active primary partition is the one the PC starts.
        const bool active = partition.bootable && partition.number <= 4;
        // The first FAT partition is taken until an active primary one turns up, and the first of
        // those stays: with 1 inactive and 2 active, 2 wins.
        if (partition.isFat && (!chosen || (active && !chosenActive))) {
            chosen = partition.offset;
            // Kept beside the offset because checks of later partitions change image.fatType.
            chosenType = image.fatType;
            chosenActive = active;
        }
    }
    if (!chosen) {
        // The types seen are listed for the user, so that an NTFS disk, for instance, shows up as
        // 0x07.
        return bad(path, image.partitions.isEmpty()
                             ? QStringLiteral("the partition table is empty: there is no FAT "
                                              "partition to use as drive C:")
                             : QStringLiteral("there is no FAT partition to use as drive C: (the "
                                              "partition types are %1)")
                                   .arg(types.join(QStringLiteral(", "))));
    }
    image.fatOffset = *chosen;
    image.fatType = *chosenType;
    return image;
}

// Active primary partitions come first and the others follow, both in table order, so the first
// offset is the one inspectDiskLayout chose as fatOffset.
QList<qint64> fatPartitionCandidates(const DiskImageInfo& image)
{
    // inspectDiskLayout refuses an empty partition table, so no partitions in its result means an
    // image of one file system.
    if (image.partitions.isEmpty()) {
        return {image.fatOffset};
    }
    QList<qint64> offsets;
    for (const DiskPartition& partition : image.partitions) {
        if (partition.isFat && partition.bootable && partition.number <= 4) {
            offsets.append(partition.offset);
        }
    }
    for (const DiskPartition& partition : image.partitions) {
        // Looking the offset up keeps the partitions of the first loop from being listed twice.
        if (partition.isFat && !offsets.contains(partition.offset)) {
            offsets.append(partition.offset);
        }
    }
    return offsets;
}

// Tools open the data file itself, so the container's own offset is added: an HDI header of 4096
// bytes and a partition at 32256 give "@@36352". This differs from diskImageDriveValue, which
// writes the offset as it is given.
QString diskToolSpec(const DiskContainerInfo& container, qint64 offset)
{
    return container.dataPath + QStringLiteral("@@") +
           QString::number(container.dataOffset + offset);
}

} // namespace vistamond::platform
