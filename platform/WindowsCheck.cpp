// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

namespace vistamond::platform {

using attach_detail::namedWindowsFolder;

namespace {

// That drive C: of a machine holds no Windows system, and why.
Status notWindowsOn(const Machine& machine, const QString& why)
{
    // The drive's host root names the disk in the message when C: is mapped; the plain words stand
    // in when it is not.
    const auto drive = machine.drive(u'C');
    const QString where = drive ? drive->hostRoot : QStringLiteral("drive C:");
    return Status::failure(
        FileError::FileNotFound,
        QStringLiteral("%1 holds no Windows 95 or 98 system: %2").arg(where, why));
}

// The name of the entry a drive path's last component stands for, as the
// disk spells it; empty when it is not a folder there.
QString folderSpelling(const Machine& machine, const QString& parent, const QString& name)
{
    // The name itself serves as the listing pattern, so the result carries the disk's own
    // spelling. A failed listing and a missing folder both give the empty string; the caller does
    // not tell them apart.
    const auto found = list(machine, parent + QLatin1Char('\\') + name, Attribute::Directory);
    if (!found) {
        return {};
    }
    for (const ListEntry& entry : found.value()) {
        if ((entry.attributes & Attribute::Directory) &&
            entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return entry.name;
        }
    }
    return {};
}

} // namespace

Result<QString> attach_detail::namedWindowsFolder(const Machine& machine)
{
    const auto notWindows = [&](const QString& why) { return notWindowsOn(machine, why); };
    // The root is asked for before MSDOS.SYS is read, so that a drive that cannot be reached
    // reports its own error instead of a missing system.
    if (const auto root = entryInfo(machine, QStringLiteral("C:\\")); !root) {
        return root.status();
    }
    const auto msdos = readFile(machine, QStringLiteral("C:\\MSDOS.SYS"));
    if (!msdos) {
        // Only the two not-found errors mean that this is no Windows disk. Any other read error is
        // passed on unchanged, since it says nothing about what the disk holds.
        if (msdos.error() == FileError::FileNotFound || msdos.error() == FileError::PathNotFound) {
            return notWindows(QStringLiteral("there is no MSDOS.SYS in its root"));
        }
        return msdos.status();
    }
    // The MSDOS.SYS of MS-DOS is a program file; that of Windows 9x a
    // short text.
    if (msdos->contains('\0') || msdos->size() > 65536) {
        return notWindows(
            QStringLiteral("its MSDOS.SYS is not the text file of Windows 95 or 98 (MS-DOS?)"));
    }

    QString windows =
        IniFile(msdos.value())
            .value(QStringLiteral("Paths"), QStringLiteral("WinDir"), QStringLiteral("C:\\WINDOWS"))
            .trimmed();
    // The default given to value() covers a missing entry; this covers one that is present but
    // blank after trimming.
    if (windows.isEmpty()) {
        windows = QStringLiteral("C:\\WINDOWS");
    }
    // A path without a drive letter is taken to be on C:, so \WINDOWS becomes C:\WINDOWS.
    if (windows.startsWith(u'\\')) {
        windows.prepend(QStringLiteral("C:"));
    }
    while (windows.size() > 3 && windows.endsWith(u'\\')) {
        windows.chop(1);
    }
    const auto parts = splitDrivePath(windows);
    if (!parts || parts->components.isEmpty()) {
        return notWindows(
            QStringLiteral("MSDOS.SYS names the Windows folder \"%1\" ([Paths] WinDir=)")
                .arg(windows));
    }
    return windows;
}

Result<WindowsSystem> inspectWindowsSystem(const Machine& machine)
{
    const auto notWindows = [&](const QString& why) { return notWindowsOn(machine, why); };
    const auto named = namedWindowsFolder(machine);
    if (!named) {
        return named.status();
    }
    const QString windows = named.value();
    // namedWindowsFolder() has accepted the path as a drive path with at least one component, so
    // it is not empty and starts with the drive letter.
    const QChar letter = windows.at(0).toUpper();
    const auto windowsDrive = machine.drive(letter);
    // C: needs no test here, as its MSDOS.SYS has just been read. Another letter counts as not
    // attached when it is unmapped, when it maps the host's whole root, or when it is the drive
    // reserved as hostProgramDrive.
    if (letter != u'C' && (!windowsDrive || windowsDrive->hostRoot == QLatin1String("/") ||
                           letter == hostProgramDrive)) {
        return notWindows(QStringLiteral("MSDOS.SYS puts the Windows folder on another drive, %1: "
                                         "(WinDir=%2), which is not attached; give the disk or "
                                         "the folder that holds it with --drive %1=PATH")
                              .arg(letter)
                              .arg(windows));
    }
    const auto folder = entryInfo(machine, windows);
    if (!folder || !folder->isFolder) {
        return notWindows(
            QStringLiteral("there is no Windows folder %1 (MSDOS.SYS [Paths] WinDir=)")
                .arg(windows));
    }
    // Either file is enough; the folder is refused only when both lookups fail.
    const bool winCom = entryInfo(machine, windows + QStringLiteral("\\WIN.COM")).ok();
    const bool systemDat = entryInfo(machine, windows + QStringLiteral("\\SYSTEM.DAT")).ok();
    if (!winCom && !systemDat) {
        return notWindows(QStringLiteral("%1 holds neither WIN.COM nor SYSTEM.DAT").arg(windows));
    }

    WindowsSystem system;
    system.windowsFolder = windows;
    QString startup = windows;
    // The path grows one level at a time in the disk's spelling, so a folder stored as STARTUP
    // gives a path ending in STARTUP. If any level is missing the path is cleared rather than left
    // half built, and the inspection still succeeds with an empty startupFolder.
    for (const char* component : {"Start Menu", "Programs", "StartUp"}) {
        const QString spelled = folderSpelling(machine, startup, QString::fromLatin1(component));
        if (spelled.isEmpty()) {
            startup.clear();
            break;
        }
        startup += QLatin1Char('\\') + spelled;
    }
    system.startupFolder = startup;
    return system;
}

} // namespace vistamond::platform
