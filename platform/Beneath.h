// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Host paths inside a drive's root folder, reached without following a
// symbolic link anywhere on the way: a link placed in a machine (its Windows
// folder, its logo folder, a folder between) must never lead a write or a
// delete out into the folder it points to.

#include "platform/FileError.h"

#include <QString>

namespace vistamond::platform::host {

// Opens a path beneath the folder root with open(2) flags (O_CLOEXEC and
// O_NOFOLLOW are added): through openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS where the kernel has it (Linux 5.6), else by a walk
// of one O_NOFOLLOW open per folder. relative is '/'-separated, without "."
// or ".."; empty opens root itself. A symbolic link among the components
// fails with PathFileAccess: "PATH is a symbolic link". Gives the
// descriptor, which the caller closes.
Result<int> openBeneath(const QString& root, const QString& relative, int flags);

// The same rule for a host path named whole, for operations that take a
// path: fails when a component of path below root is a symbolic link (the
// last one too, unless lastMayBeLink). Components that do not exist end the
// walk, so a path about to be made passes. A path outside root fails.
Status checkNoLinksBeneath(const QString& root, const QString& path, bool lastMayBeLink = false);

// Whether openat2 is used (false: the walk); for tests of the fallback.
bool beneathUsesOpenat2();
// Makes openBeneath use the walk even where openat2 is there (tests).
void setBeneathWalkForTests(bool walk);

} // namespace vistamond::platform::host
