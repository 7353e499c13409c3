// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the disk image benchmarks share: running the FAT tools and the
// built program, medians, and logo pictures.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace vistamond::bench {

// Prepares the fixtures of the disk image benchmarks and reduces their timings. makeBenchDisk
// draws on most of the helpers: writeFile and logo fill a folder on the host, then run starts the
// FAT tools that sbin finds, by default in the environment of toolEnvironment, to format an image
// and copy the tree into it. A tool that fails is named on standard error and turns into false,
// then into an empty result. median stands apart from that path.
inline double median(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // An even count gives the upper of the two middle values: four timings give index 2. The list
    // must not be empty, as index 0 is then already past its end. Dividing by 1e6 turns
    // nanoseconds into milliseconds.
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

inline QProcessEnvironment toolEnvironment()
{
    // The additions go into a copy, so the tools still see PATH and the rest, and this process's
    // own environment stays as it was.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MTOOLSRC"), QStringLiteral("/dev/null"));
    return environment;
}

inline bool run(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = toolEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // The wait is limited to ten minutes. It also returns false when the program could not be
    // started, so a missing tool ends here too.
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

// Looks in PATH first, then in the two system folders, which an ordinary user's PATH may leave
// out. The result is empty when the tool is in none of them.
inline QString sbin(const char* name)
{
    const QString found = QStandardPaths::findExecutable(QLatin1String(name));
    return found.isEmpty()
               ? QStandardPaths::findExecutable(
                     QLatin1String(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : found;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folders are made first, so callers can name a file in a tree that does not exist
    // yet. Opening for writing empties an existing file.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A logo-format picture: a 320 x 400 BMP of 8 bits a pixel, one shade.
inline QByteArray logo(int shade)
{
    const int width = 320, height = 400;
    // 54 bytes of headers, 1024 of palette and 128000 of pixels make 129078. BMP rows are padded
    // to a multiple of 4 bytes; 320 already is one, so another width may need padding here.
    QByteArray bytes(54 + 1024 + width * height, char(shade));
    char* header = bytes.data();
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), header + 2);
    // The buffer was filled with the shade, so header fields that must be zero are written out as
    // well.
    qToLittleEndian<quint32>(0, header + 6);
    qToLittleEndian<quint32>(54 + 1024, header + 10);
    qToLittleEndian<quint32>(40, header + 14);
    qToLittleEndian<qint32>(width, header + 18);
    qToLittleEndian<qint32>(height, header + 22);
    qToLittleEndian<quint16>(1, header + 26);
    qToLittleEndian<quint16>(8, header + 28);
    qToLittleEndian<quint32>(0, header + 30);
    qToLittleEndian<quint32>(quint32(width * height), header + 34);
    qToLittleEndian<qint32>(2835, header + 38);
    qToLittleEndian<qint32>(2835, header + 42);
    qToLittleEndian<quint32>(256, header + 46);
    qToLittleEndian<quint32>(0, header + 50);
    for (int i = 0; i < 256; ++i) {
        // A palette entry is blue, green, red and a zero byte: shade 10 becomes blue 10, green
        // 245, red 5.
        char* entry = header + 54 + 4 * i;
        entry[0] = char(i);
        entry[1] = char(255 - i);
        entry[2] = char(i / 2);
        entry[3] = 0;
    }
    return bytes;
}

// The disk both image benchmarks install on, made in a folder: a Windows
// tree (a Windows folder of FILES small files and the three system files,
// tree/), two logo sets on the host (library/Vistamond/Set0 and Set1), and
// a 2 GB sparse raw image with an MBR and one FAT32 partition at 1 MiB
// holding the tree (win98.img).
struct BenchDisk {
    QString tree;
    QString image;
};

// The result is empty when the image cannot be created or a tool fails; what was written until
// then stays in the folder.
inline std::optional<BenchDisk> makeBenchDisk(const QString& folder, int files)
{
    BenchDisk disk{folder + QStringLiteral("/tree"), folder + QStringLiteral("/win98.img")};
    const QString& tree = disk.tree;
    for (int i = 0; i < files; ++i) {
        // The padded number keeps names within 8.3 up to index 9999, and each file is 37 bytes
        // longer than the one before: FILE0100.DLL has 7796 bytes.
        writeFile(QStringLiteral("%1/WINDOWS/FILE%2.DLL").arg(tree).arg(i, 4, 10, QLatin1Char('0')),
                  QByteArray(4096 + 37 * i, 'd'));
    }
    writeFile(tree + QStringLiteral("/LOGO.SYS"), logo(1));
    writeFile(tree + QStringLiteral("/WINDOWS/LOGOW.SYS"), logo(2));
    writeFile(tree + QStringLiteral("/WINDOWS/LOGOS.SYS"), logo(3));
    writeFile(tree + QStringLiteral("/MSDOS.SYS"),
              "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");
    // Nothing is written into this folder, so it has to be made explicitly.
    QDir().mkpath(tree + QStringLiteral("/WINDOWS/TEMP"));
    const QString library = folder + QStringLiteral("/library/Vistamond");
    const char* names[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
    for (int set = 0; set < 2; ++set) {
        for (int slot = 0; slot < 3; ++slot) {
            // Set0 gets shades 10 to 12 and Set1 20 to 22, all different from the tree's 1 to 3,
            // so installing either set changes every logo file.
            writeFile(
                QStringLiteral("%1/Set%2/%3").arg(library).arg(set).arg(QLatin1String(names[slot])),
                logo(10 + 10 * set + slot));
        }
    }
    const qint64 size = qint64(2) << 30;
    const qint64 offset = 1 << 20;
    {
        // The file lives in its own block so that it is closed, and the MBR flushed, before the
        // tools open the image by its path.
        QFile file(disk.image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) {
            return std::nullopt;
        }
        QByteArray mbr(512, '\0');
        // The first partition entry starts at byte 446: active flag, type (FAT32 with LBA), first
        // sector 2048 and a length of 4192256 sectors.
        mbr[446] = char(0x80);
        mbr[446 + 4] = char(0x0c);
        qToLittleEndian<quint32>(quint32(offset / 512), mbr.data() + 446 + 8);
        qToLittleEndian<quint32>(quint32((size - offset) / 512), mbr.data() + 446 + 12);
        mbr[510] = char(0x55);
        mbr[511] = char(0xAA);
        file.write(mbr);
    }
    const QString spec = disk.image + QStringLiteral("@@") + QString::number(offset);
    // The same partition is given in three units: mcopy's @@ suffix takes the offset in bytes
    // (1048576), mkfs.fat takes it in sectors (2048) and the size in KiB (2096128). The copy needs
    // the file system, so it runs only after formatting succeeded.
    if (!run(sbin("mkfs.fat"), {"-F", "32", "--offset", QString::number(offset / 512), disk.image,
                                QString::number((size - offset) / 1024)}) ||
        !run(sbin("mcopy"), {"-s", "-i", spec, tree + "/LOGO.SYS", tree + "/MSDOS.SYS",
                             tree + "/WINDOWS", "::/"})) {
        return std::nullopt;
    }
    return disk;
}

} // namespace vistamond::bench
