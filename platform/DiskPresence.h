// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the disk of an attached machine is there, and is the one that
// was attached. Checked at every open, before anything reads the
// machine's settings or makes its first-use set, so that an image moved
// away or a drive unplugged is an error and never an empty system.

#include "platform/DiskIdentity.h"
#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform {

class Machine;

// Checks the system drives of an attached machine (those machine.ini's
// [Attached] SystemDrives names), each by its own check of a drive's first
// use (DriveAccess::checkAttached): a disk image must be there, be a regular
// file, and hold a readable FAT volume; a drive's folder must be there, not
// be a symbolic link and not be empty. Where the attach recorded the disk's
// identity, it must be the same now. Fails with PathNotFound, "the disk of
// NAME is not there: ...", or "the disk of NAME is not the one attached:
// ...", naming both. A machine that is not attached passes.
Status checkAttachedDisk(const Machine& machine);

} // namespace vistamond::platform
