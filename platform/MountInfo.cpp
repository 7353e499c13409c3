// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MountInfo.h"

#include "platform/HostFiles.h"

#include <QFile>

#include <cerrno>

#include <sys/sysmacros.h>
#include <unistd.h>

namespace vistamond::platform {
namespace {

// A file of /proc, whose size reads as 0 whatever it holds: read to its
// end, up to a bound no mount table reaches. Only a regular file is read,
// so a path given in its place that names a pipe does not block.
std::optional<QByteArray> readProcFile(const QString& path)
{
    const auto opened = host::openRegularFile(path, host::Links::Follow, nullptr);
    if (!opened) {
        return std::nullopt;
    }
    QByteArray data;
    char buffer[1 << 16];
    while (data.size() < (64 << 20)) {
        const ssize_t got = ::read(opened.value(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        data.append(buffer, got);
    }
    ::close(opened.value());
    return data;
}

// A mount point as the kernel's mount table writes it: blanks, tabs, line
// breaks and backslashes as three octal digits after a backslash.
QString unescapeMountPoint(const QByteArray& field)
{
    QByteArray point;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(at + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                point.append(char(value));
                at += 3;
                continue;
            }
        }
        point.append(field[at]);
    }
    return QFile::decodeName(point);
}

} // namespace

std::optional<QList<MountEntry>> readMountInfo(const QString& mountInfoFile)
{
    const auto bytes = readProcFile(mountInfoFile);
    if (!bytes) {
        return std::nullopt;
    }
    QList<MountEntry> mounts;
    for (const QByteArray& line : bytes->split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) {
            continue;
        }
        MountEntry mount;
        mount.point = unescapeMountPoint(fields[4]);
        const QList<QByteArray> numbers = fields[2].split(':');
        bool majorOk = false;
        bool minorOk = false;
        const uint major = numbers.value(0).toUInt(&majorOk);
        const uint minor = numbers.value(1).toUInt(&minorOk);
        mount.knownDevice = numbers.size() == 2 && majorOk && minorOk;
        mount.device = mount.knownDevice ? makedev(major, minor) : 0;
        const qsizetype dash = fields.indexOf("-");
        if (dash >= 5 && dash + 1 < fields.size()) {
            mount.type = fields[dash + 1];
        }
        mounts.append(mount);
    }
    return mounts;
}

std::optional<QList<MountEntry>> readProcMounts(const QString& mountsFile)
{
    const auto bytes = readProcFile(mountsFile);
    if (!bytes) {
        return std::nullopt;
    }
    QList<MountEntry> mounts;
    for (const QByteArray& line : bytes->split('\n')) {
        // source mount-point type options ...
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2) {
            MountEntry mount;
            mount.point = unescapeMountPoint(fields[1]);
            mount.type = fields.value(2);
            mounts.append(mount);
        }
    }
    return mounts;
}

} // namespace vistamond::platform
