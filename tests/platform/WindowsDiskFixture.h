// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole Windows disks for the tests of attaching and of emulators' images:
// an MBR with primary and logical partitions written here byte by byte, the
// file systems made by mkfs.fat, the system files copied in with mtools,
// and the image converted to an emulator's format by qemu-img.

#include "tests/platform/DiskImageFixture.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace vistamond::platform::test {

struct PartitionPlan {
    quint8 type = 0x06;
    bool active = false;
    bool logical = false; // in the one extended partition, after the primary ones
    int megabytes = 16;
};

// Makes a disk of the planned partitions, each formatted FAT16; gives each
// one's byte offset in plan order (empty on failure).
inline QList<qint64> makeDisk(const QString& path, const QList<PartitionPlan>& plan)
{
    constexpr qint64 mib = 1 << 20;
    qint64 at = mib;
    QList<qint64> offsets(plan.size(), -1);
    QByteArray mbr(512, '\0');
    int primary = 0;
    auto putEntry = [](QByteArray& sector, int index, quint8 type, bool active, qint64 start,
                       qint64 size) {
        char* entry = sector.data() + 446 + 16 * index;
        entry[0] = char(active ? 0x80 : 0x00);
        entry[4] = char(type);
        qToLittleEndian<quint32>(quint32(start / 512), entry + 8);
        qToLittleEndian<quint32>(quint32(size / 512), entry + 12);
        sector[510] = char(0x55);
        sector[511] = char(0xAA);
    };
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (plan[i].logical) {
            continue;
        }
        offsets[i] = at;
        putEntry(mbr, primary++, plan[i].type, plan[i].active, at, qint64(plan[i].megabytes) * mib);
        at += qint64(plan[i].megabytes) * mib;
    }
    // Each logical partition: its extended boot record, then 1 MiB later
    // the partition.
    const qint64 extended = at;
    QList<std::pair<qint64, QByteArray>> records;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (!plan[i].logical) {
            continue;
        }
        const qint64 record = at;
        offsets[i] = record + mib;
        QByteArray ebr(512, '\0');
        putEntry(ebr, 0, plan[i].type, false, mib, qint64(plan[i].megabytes) * mib);
        if (!records.isEmpty()) {
            // The previous record links to this one, relative to the
            // extended partition.
            QByteArray& previous = records.last().second;
            putEntry(previous, 1, 0x05, false, record - extended,
                     mib + qint64(plan[i].megabytes) * mib);
        }
        records.append({record, ebr});
        at = offsets[i] + qint64(plan[i].megabytes) * mib;
    }
    if (!records.isEmpty()) {
        putEntry(mbr, primary, 0x05, false, extended, at - extended);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(at)) {
        return {};
    }
    file.write(mbr);
    for (const auto& [offset, record] : records) {
        file.seek(offset);
        file.write(record);
    }
    file.close();
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const ToolRun made =
            runHostTool(toolPath(QStringLiteral("mkfs.fat")),
                        {QStringLiteral("-F"), QStringLiteral("16"), QStringLiteral("--offset"),
                         QString::number(offsets[i] / 512), path,
                         QString::number(qint64(plan[i].megabytes) * 1024)});
        if (made.exitCode != 0) {
            return {};
        }
    }
    return offsets;
}

inline bool writeScratch(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A file of an image's file system, copied out with mtools; empty when it
// is not there.
inline QByteArray imageFile(const QString& spec, const QString& path, const QString& scratch)
{
    QFile::remove(scratch);
    if (mtool(QStringLiteral("mcopy"), spec, {QStringLiteral("-n"), path, scratch}).exitCode != 0) {
        return {};
    }
    QFile file(scratch);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a Windows 98 system leaves on its boot drive, as the tests compare it.
struct WindowsFiles {
    QByteArray msdos;
    QByteArray systemDat;
};

inline QByteArray msdosSysNaming(const QString& windowsFolder)
{
    // Windows 98 pads the file past 1024 bytes with comment lines.
    return "[Paths]\r\nWinDir=" + windowsFolder.toLatin1() +
           "\r\nWinBootDir=" + windowsFolder.toLatin1() +
           "\r\n\r\n[Options]\r\nBootGUI=1\r\nLogo=1\r\n;" + QByteArray(1100, 'x') + "\r\n";
}

// Puts MSDOS.SYS (hidden, system, read-only) naming the Windows folder in
// the root of bootSpec, and the Windows folder with WIN.COM and a
// SYSTEM.DAT of random bytes on windowsSpec (no folder when empty).
inline std::optional<WindowsFiles> putWindows(const QString& bootSpec, const QString& windowsSpec,
                                              const QString& windowsFolder, const QString& scratch)
{
    WindowsFiles files;
    files.msdos = msdosSysNaming(windowsFolder);
    files.systemDat.resize(40000);
    for (char& byte : files.systemDat) {
        byte = char(QRandomGenerator::global()->bounded(256));
    }
    if (!writeScratch(scratch, files.msdos) ||
        mtool(QStringLiteral("mcopy"), bootSpec, {scratch, QStringLiteral("::/MSDOS.SYS")})
                .exitCode != 0 ||
        mtool(QStringLiteral("mattrib"), bootSpec,
              {QStringLiteral("+h"), QStringLiteral("+s"), QStringLiteral("+r"),
               QStringLiteral("::/MSDOS.SYS")})
                .exitCode != 0) {
        return std::nullopt;
    }
    if (windowsSpec.isEmpty()) {
        return files;
    }
    if (mtool(QStringLiteral("mmd"), windowsSpec, {QStringLiteral("::/WINDOWS")}).exitCode != 0 ||
        !writeScratch(scratch, "MZ") ||
        mtool(QStringLiteral("mcopy"), windowsSpec, {scratch, QStringLiteral("::/WINDOWS/WIN.COM")})
                .exitCode != 0 ||
        !writeScratch(scratch, files.systemDat) ||
        mtool(QStringLiteral("mcopy"), windowsSpec,
              {scratch, QStringLiteral("::/WINDOWS/SYSTEM.DAT")})
                .exitCode != 0) {
        return std::nullopt;
    }
    return files;
}

inline bool hasQemuTools()
{
    return !toolPath(QStringLiteral("qemu-img")).isEmpty() &&
           !toolPath(QStringLiteral("qemu-storage-daemon")).isEmpty();
}

// Why the tests of exports cannot run here, if they cannot.
inline std::optional<QString> exportsUnavailable()
{
    if (!hasQemuTools()) {
        return QStringLiteral("qemu-img or qemu-storage-daemon is not installed (Debian packages "
                              "qemu-utils, qemu-system-common)");
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return QStringLiteral("/dev/fuse cannot be opened here, so FUSE exports cannot be made");
    }
    return std::nullopt;
}

inline ToolRun qemuImg(const QStringList& arguments)
{
    return runHostTool(toolPath(QStringLiteral("qemu-img")), arguments);
}

// The processes whose command line names the file.
inline QStringList processesNaming(const QString& path)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number || pid.toLongLong() == ::getpid()) {
            continue;
        }
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = file.readAll();
        if (line.contains(QFile::encodeName(path))) {
            found.append(pid + QLatin1Char(' ') +
                         QString::fromLocal8Bit(line).replace(QChar(0), u' '));
        }
    }
    return found;
}

// The mount points below a folder, from /proc/self/mountinfo.
inline QStringList mountsBelow(const QString& folder)
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    QStringList found;
    if (!file.open(QIODevice::ReadOnly)) {
        return found;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && QString::fromLocal8Bit(fields[4]).startsWith(folder)) {
            found.append(QString::fromLocal8Bit(fields[4]));
        }
    }
    return found;
}

} // namespace vistamond::platform::test
