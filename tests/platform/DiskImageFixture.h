// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Disk images made by the FAT tools of the host (mkfs.fat from dosfstools,
// mtools), checked with them and with fsck.fat, for the tests of drives on
// images.

#include "platform/Machine.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

namespace vistamond::platform::test {

// What a tool said and how it ended.
struct ToolRun {
    int exitCode = -1;
    QString out;
};

inline ToolRun runHostTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MTOOLSRC"), QStringLiteral("/dev/null"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The tools the image tests need; the name of the first one missing.
inline std::optional<QString> missingImageTool()
{
    for (const char* tool : {"mkfs.fat", "fsck.fat", "mdir", "mcopy", "mattrib", "mmd"}) {
        const QString name = QString::fromLatin1(tool);
        if (QStandardPaths::findExecutable(name).isEmpty() &&
            QStandardPaths::findExecutable(name,
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                .isEmpty())
            return name;
    }
    return std::nullopt;
}

inline QString toolPath(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

// How an image is laid out.
struct ImageLayout {
    const char* label;
    int fatBits;      // 12, 16 or 32
    bool partitioned; // an MBR with one partition at 1 MiB
    int megabytes;
    bool offsetInIni; // machine.ini names the offset (@@) or leaves it to be found
};

inline void PrintTo(const ImageLayout& layout, std::ostream* out)
{
    *out << layout.label;
}

constexpr qint64 partitionStart = 1 << 20;

// Makes an image file: an MBR written here byte by byte when partitioned,
// and the file system made by mkfs.fat. Gives the file system's offset.
inline qint64 makeImage(const QString& path, const ImageLayout& layout)
{
    const qint64 size = qint64(layout.megabytes) << 20;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(size))
        return -1;
    const qint64 offset = layout.partitioned ? partitionStart : 0;
    if (layout.partitioned) {
        QByteArray mbr(512, '\0');
        char* entry = mbr.data() + 446;
        entry[0] = char(0x80);
        entry[4] = char(layout.fatBits == 32 ? 0x0c : layout.fatBits == 16 ? 0x06 : 0x01);
        qToLittleEndian<quint32>(quint32(offset / 512), entry + 8);
        qToLittleEndian<quint32>(quint32((size - offset) / 512), entry + 12);
        mbr[510] = char(0x55);
        mbr[511] = char(0xAA);
        file.write(mbr);
    }
    file.close();
    QStringList arguments{QStringLiteral("-F"), QString::number(layout.fatBits)};
    if (layout.partitioned)
        arguments << QStringLiteral("--offset") << QString::number(offset / 512);
    arguments << path;
    if (layout.partitioned)
        arguments << QString::number((size - offset) / 1024);
    if (runHostTool(toolPath(QStringLiteral("mkfs.fat")), arguments).exitCode != 0)
        return -1;
    return offset;
}

// The mtools image argument.
inline QString imageSpec(const QString& path, qint64 offset)
{
    return path + QStringLiteral("@@") + QString::number(offset);
}

inline ToolRun mtool(const QString& tool, const QString& spec, const QStringList& arguments)
{
    return runHostTool(toolPath(tool), QStringList{QStringLiteral("-i"), spec} + arguments);
}

// What fsck.fat -n says of the file system at an offset (the partition is
// cut out into a file of its own, since fsck.fat takes no offset), and
// whether it found nothing at all to repair.
struct FsckResult {
    bool clean = false;
    QString report;
};

inline FsckResult fsckImage(const QString& path, qint64 offset, const QString& scratch)
{
    QString target = path;
    if (offset > 0) {
        QFile in(path);
        QFile out(scratch);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {false, QStringLiteral("cannot cut out the partition")};
        in.seek(offset);
        while (!in.atEnd())
            out.write(in.read(1 << 20));
        target = scratch;
    }
    const ToolRun run =
        runHostTool(toolPath(QStringLiteral("fsck.fat")), {QStringLiteral("-n"), target});
    // A clean run prints its version and one summary line; anything else
    // is something it would repair.
    bool clean = run.exitCode == 0;
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("fsck.fat ")) &&
            !line.contains(QLatin1String(" files, ")))
            clean = false;
    }
    return {clean, run.out};
}

inline QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// What mattrib says of the entries of a folder of the image: name (long,
// or short) to its attribute letters ("A", "AHRS"...), "." and ".." left
// out.
inline QMap<QString, QString> attributeLetters(const QString& spec, const QString& folder)
{
    QMap<QString, QString> result;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const ToolRun run = mtool(QStringLiteral("mattrib"), spec, {prefix + QLatin1Char('*')});
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QLatin1String("::/"));
        if (at < 0)
            continue;
        const QString name = line.mid(at + prefix.size());
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        QString letters;
        for (const QChar c : line.left(at)) {
            if (!c.isSpace())
                letters += c;
        }
        std::sort(letters.begin(), letters.end());
        result.insert(name, letters);
    }
    return result;
}

// Whether any process has the image open: a lock on any of its bytes (QEMU
// locks bytes of the images it opens; the program locks the whole file).
inline bool imageHeld(const QString& image)
{
    const int fd = ::open(QFile::encodeName(image).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace vistamond::platform::test
