// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace vistamond::platform {

using attach_detail::machineIniName;

QString fuseFatRefusal(const QString& folder)
{
    return QStringLiteral("%1 is a fusefat mount: fusefat gives each file it writes a made-up "
                          "short name (~1), and Windows 95/98 finds MSDOS.SYS and LOGO.SYS by "
                          "their short names, so Vistamond does not write there; unmount it "
                          "and attach the disk image itself (vistamond attach IMAGE)")
        .arg(folder);
}

namespace {

// A mount point as mountinfo writes it: blanks, tabs, newlines and
// backslashes as three-digit octal escapes.
QString unescapeMountPath(const QByteArray& field)
{
    QByteArray path;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(at + 1, 3).toInt(&ok, 8);
            if (ok) {
                path.append(char(code));
                at += 3;
                continue;
            }
        }
        path.append(field[at]);
    }
    return QFile::decodeName(path);
}

} // namespace

// A mountinfo file: /proc gives its files no size, so it is read to its
// end (within a bound) rather than by the size it gives.
std::optional<QByteArray> readMountInfo(const QString& mountInfoFile)
{
    QFile file(mountInfoFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(16 << 20);
}

QString mountTypeOf(const QString& folder, const QString& mountInfoFile)
{
    const auto bytes = readMountInfo(mountInfoFile);
    if (!bytes) {
        return {};
    }
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    QString type;
    for (const QByteArray& line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size()) {
            continue;
        }
        const QString mountPoint = unescapeMountPath(fields[4]);
        const bool holds = path == mountPoint || mountPoint == u"/" ||
                           path.startsWith(mountPoint + QLatin1Char('/'));
        // The last of equally long mount points is the one on top.
        if (holds && mountPoint.size() >= best.size()) {
            best = mountPoint;
            type = QString::fromLatin1(fields[dash + 1]);
        }
    }
    return type;
}

QStringList suggestedWindowsDrives(const QString& mountInfoFile)
{
    const auto bytes = readMountInfo(mountInfoFile);
    if (!bytes) {
        return {};
    }
    QStringList found;
    for (const QByteArray& line : bytes->split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source ...
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size()) {
            continue;
        }
        const QByteArray type = fields[dash + 1];
        // The kernel's FAT file systems, and FAT through FUSE (fuse.fusefat
        // and the like), whose type names its file system after "fuse.".
        const bool fuseFat = type.startsWith("fuse.") && type.mid(5).contains("fat");
        if (type != "vfat" && type != "msdos" && type != "fat" && !fuseFat) {
            continue;
        }
        const QString mountPoint = unescapeMountPath(fields[4]);
        if (found.contains(mountPoint)) {
            continue;
        }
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
        if (machine && inspectWindowsSystem(machine.value())) {
            found.append(mountPoint);
        }
    }
    return found;
}

} // namespace vistamond::platform
