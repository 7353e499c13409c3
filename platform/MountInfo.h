// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kernel's table of mounts, as /proc gives it to a process.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace vistamond::platform {

struct MountEntry {
    QString point;
    // The device of the mounted file system, where the table gives it
    // (mountinfo does, /proc/mounts does not).
    dev_t device = 0;
    bool knownDevice = false;
    // The file system's type ("vfat", "fuse.fusefat"); empty where the
    // table does not give it.
    QByteArray type;
};

// The mounts of a mountinfo file (/proc/self/mountinfo by default), the
// mount points unescaped; std::nullopt when it cannot be read. Lines that
// do not fit the layout are passed over.
std::optional<QList<MountEntry>>
readMountInfo(const QString& mountInfoFile = QStringLiteral("/proc/self/mountinfo"));

// The mounts of /proc/mounts, which older systems have without mountinfo:
// mount points and types, no devices.
std::optional<QList<MountEntry>>
readProcMounts(const QString& mountsFile = QStringLiteral("/proc/mounts"));

} // namespace vistamond::platform
