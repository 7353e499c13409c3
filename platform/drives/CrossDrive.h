// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copies and moves between drives whose files the host cannot copy or
// rename itself (one side or both on a disk image): the bytes pass through
// memory, whatever the kinds of the two drives.

#include "platform/FileError.h"
#include "platform/FileOps.h"

#include <QString>

namespace vistamond::platform {

class DriveAccess;
class Machine;

// The destination is replaced atomically and gets the source's attributes
// with the archive bit, and its time.
Status copyThroughMemory(const Machine& machine, const DriveAccess& from, const QString& source,
                         const DriveAccess& to, const QString& destination);

// The changes of changeFiles() one after another through the public
// operations, each old file read first so that it can be put back: for a
// drive with no cheaper way, and for changes on more than one drive.
Status changeFilesOneByOne(const Machine& machine, const QList<FileChange>& changes);

// A file is copied and the original deleted; a folder does not move.
Status moveAcrossDrives(const Machine& machine, const QString& source, const QString& target);

} // namespace vistamond::platform
