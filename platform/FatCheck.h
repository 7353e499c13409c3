// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A read-only check of a FAT12/16/32 file system at an offset of a file (a
// disk image, or a partition's device), made before the first write of a
// run: a write into a damaged FAT can free clusters another file still
// uses, so every cluster chain and every folder is followed once. The check
// reads the boot sector, the first FAT and each folder, and never writes.

#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

// Checks the file system. Fails with FileError::BadFormat, naming what is
// wrong, on: a boot sector that is not FAT; a chain that leaves the
// clusters of the volume, runs into a free or bad cluster, or ends too soon
// or too late for the file's size; two chains that share a cluster (a
// cross-link, naming both files); a chain that runs in a loop; a folder that
// holds itself or an ancestor. Clusters marked used that no file owns (lost
// chains) are harmless to a write and are not a failure. Fails with the
// host's error when the file cannot be read.
Status checkFatFileSystem(const QString& file, qint64 offset);

// The state of a file a verdict holds for ("device:inode:size:time"), for
// telling whether it changed; empty when it is no regular file.
QString fatFileState(const QString& file);

// The verdicts of checks made, kept in a small text file so that the next
// run does not check an unchanged file system again. A verdict holds while
// the file's device, inode, size and modification time are those it was
// made on.
class FatVerdictCache {
public:
    explicit FatVerdictCache(QString cacheFile) : m_cacheFile(std::move(cacheFile)) {}

    // checkFatFileSystem through the cache: a sound verdict kept for the
    // file as it is now is taken without reading the file system again.
    Status check(const QString& file, qint64 offset) const;

    // Records the file as it is now as sound: after this process changed it
    // through the FAT tools, which keep a sound file system sound, the next
    // run need not check it again.
    void noteSound(const QString& file, qint64 offset) const;

private:
    QString m_cacheFile;
};

} // namespace vistamond::platform
