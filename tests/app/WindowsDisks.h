// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows 98 disks for the tests that attach them to the built program: a
// disk image made by mkfs.fat and filled by mtools, or a folder standing
// for a mounted drive, each with its own three logos.

#include "tests/platform/DiskImageFixture.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace vistamond::test {

inline const char* const logoNames[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
inline const char* const logoPlaces[] = {"::/LOGO.SYS", "::/WINDOWS/LOGOW.SYS",
                                         "::/WINDOWS/LOGOS.SYS"};

// A Windows 98 system in a FAT16 image file without a partition table; its
// logos are logoPicture(shade), shade + 1 and shade + 2, or none when shade
// is negative. Gives false when a tool failed.
inline bool makeWindowsImage(const QString& image, int shade)
{
    using namespace vistamond::platform::test;
    if (makeImage(image, {"fat16", 16, false, 16, true}) != 0)
        return false;
    const QString spec = imageSpec(image, 0);
    const QString scratch = image + QStringLiteral(".part");
    if (mtool(QStringLiteral("mmd"), spec, {QStringLiteral("::/WINDOWS")}).exitCode != 0)
        return false;
    const auto put = [&](const QByteArray& bytes, const QString& place) {
        return writeHostFile(scratch, bytes) &&
               mtool(QStringLiteral("mcopy"), spec, {QStringLiteral("-o"), scratch, place})
                       .exitCode == 0;
    };
    bool ok = put("[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n",
                  QStringLiteral("::/MSDOS.SYS")) &&
              put("MZ", QStringLiteral("::/WINDOWS/WIN.COM")) &&
              put(QByteArray(4096, 'r'), QStringLiteral("::/WINDOWS/SYSTEM.DAT"));
    for (int slot = 0; ok && shade >= 0 && slot < 3; ++slot)
        ok = put(logoPicture(shade + slot), QString::fromLatin1(logoPlaces[slot]));
    QFile::remove(scratch);
    return ok;
}

// A file of an image, read with mcopy; empty when it is not there.
inline QByteArray readFromImage(const QString& image, const QString& place)
{
    using namespace vistamond::platform::test;
    const QString out = image + QStringLiteral(".read");
    QFile::remove(out);
    mtool(QStringLiteral("mcopy"), imageSpec(image, 0), {place, out});
    QFile file(out);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFile::remove(out);
    return bytes;
}

} // namespace vistamond::test
