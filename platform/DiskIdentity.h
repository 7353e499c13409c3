// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What tells one disk from another: recorded when a disk is attached and
// compared at every open, so that a write never goes to another disk put
// in its place (an image file replaced, another stick in the same mount
// point, an unmounted mount point that is now a folder of the host).

#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

struct DiskIdentity {
    // The FAT volume serial number as Windows shows it ("1A2B-3C4D"), and
    // the volume label of the boot sector (blanks at its end dropped); empty
    // when the file system is not FAT.
    QString serial;
    QString label;
    // For a folder on another kind of file system: its statfs id and type
    // ("ef53:1a2b3c4d5e6f7a8b"); empty on FAT, whose serial says more.
    QString fileSystem;

    bool isEmpty() const { return serial.isEmpty() && fileSystem.isEmpty(); }
    // "the FAT volume 1A2B-3C4D "WIN98"" or "the file system ef53:...".
    QString describe() const;
    // Whether now is the disk this identity was recorded from: each part
    // recorded must be the same now (the label may change: Windows lets the
    // user rename a volume).
    bool matches(const DiskIdentity& now) const;
};

// The identity of the FAT file system at an offset of a file (a disk image,
// or a partition's device), read from its boot sector. Fails when that is
// not a FAT boot sector.
Result<DiskIdentity> fatVolumeIdentity(const QString& file, qint64 offset);

// The identity of the file system a host folder is on: the FAT volume serial
// of a FAT mount (through the FAT driver's ioctl), else the file system's id.
Result<DiskIdentity> folderIdentity(const QString& folder);

} // namespace vistamond::platform
