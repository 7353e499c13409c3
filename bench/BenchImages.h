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
#include <vector>

namespace vistamond::bench {

inline double median(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return nanoseconds[nanoseconds.size() / 2] / 1e6;
}

inline QProcessEnvironment toolEnvironment()
{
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
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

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
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A logo-format picture: a 320 x 400 BMP of 8 bits a pixel, one shade.
inline QByteArray logo(int shade)
{
    const int width = 320, height = 400;
    QByteArray bytes(54 + 1024 + width * height, char(shade));
    char* header = bytes.data();
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), header + 2);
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
        char* entry = header + 54 + 4 * i;
        entry[0] = char(i);
        entry[1] = char(255 - i);
        entry[2] = char(i / 2);
        entry[3] = 0;
    }
    return bytes;
}

} // namespace vistamond::bench
