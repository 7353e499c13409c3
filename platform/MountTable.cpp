// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/MountInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace vistamond::platform {

using attach_detail::machineIniName;

// Judges mounted folders by the file system type in the mount table. One function words the
// refusal for a fusefat folder, one finds the type of the mount that holds a folder, and one tries
// each FAT mount as drive C of a throwaway machine to see whether Windows is on it. The latter two
// read the table afresh on each call and keep no state, and a table that cannot be read gives an
// empty answer.
QString fuseFatRefusal(const QString& folder)
{
    return QStringLiteral("%1 is a fusefat mount: fusefat gives each file it writes a made-up "
                          "short name (~1), and Windows 95/98 finds MSDOS.SYS and LOGO.SYS by "
                          "their short names, so Vistamond does not write there; unmount it "
                          "and attach the disk image itself (vistamond attach IMAGE)")
        .arg(folder);
}

QString mountTypeOf(const QString& folder, const QString& mountInfoFile)
{
    const auto mounts = readMountInfo(mountInfoFile);
    if (!mounts) {
        return {};
    }
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    QString type;
    // The longest mount point that holds the path wins: for /mnt/usb/win, "/mnt/usb" (8
    // characters) beats "/" (1). Nothing found leaves the type empty.
    for (const MountEntry& mount : mounts.value()) {
        if (mount.type.isEmpty()) {
            continue;
        }
        // The added slash keeps /mnt/usb from holding /mnt/usb2. The root is tested by itself,
        // since "//" begins no cleaned path.
        const bool holds = path == mount.point || mount.point == u"/" ||
                           path.startsWith(mount.point + QLatin1Char('/'));
        // The last of equally long mount points is the one on top.
        if (holds && mount.point.size() >= best.size()) {
            best = mount.point;
            type = QString::fromLatin1(mount.type);
        }
    }
    return type;
}

QStringList suggestedWindowsDrives(const QString& mountInfoFile)
{
    const auto mounts = readMountInfo(mountInfoFile);
    if (!mounts) {
        return {};
    }
    QStringList found;
    for (const MountEntry& mount : mounts.value()) {
        const QByteArray& type = mount.type;
        // The kernel's FAT file systems, and FAT through FUSE (fuse.fusefat
        // and the like), whose type names its file system after "fuse.".
        const bool fuseFat = type.startsWith("fuse.") && type.mid(5).contains("fat");
        if (type != "vfat" && type != "msdos" && type != "fat" && !fuseFat) {
            continue;
        }
        const QString& mountPoint = mount.point;
        if (found.contains(mountPoint)) {
            continue;
        }
        // Made anew for each mount and removed with its contents at the end of the turn, so no
        // probe sees another's files.
        QTemporaryDir probe;
        if (!probe.isValid()) {
            return found;
        }
        const QString ini = probe.path() + QLatin1Char('/') + machineIniName;
        const QByteArray text =
            QStringLiteral("[Drives]\nC=%1\n[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\\n"
                           "Temp=C:\\\n")
                .arg(mountPoint)
                .toUtf8();
        if (!host::writeAtomically(ini, text)) {
            continue;
        }
        const auto machine = Machine::open(probe.path());
        // Only a mount on which a Windows system is recognised is suggested; being FAT is not
        // enough.
        if (machine && inspectWindowsSystem(machine.value())) {
            found.append(mountPoint);
        }
    }
    return found;
}

} // namespace vistamond::platform
