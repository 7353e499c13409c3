// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QList>
#include <QString>

namespace vistamond::platform {

class Machine;

struct ListEntry {
    QString name;       // without folder
    quint32 attributes; // DOS attribute bits (Attribute::Directory for folders)
};

// A Windows folder listing. The pattern is a drive path whose last
// component may hold the wildcards * and ? (matched without regard to
// case; "*.*" matches every name). Mask 0 yields plain files only; a mask
// with Attribute::Directory adds folders. Hidden and system entries are
// yielded only where the mask holds Attribute::Hidden and Attribute::System
// as the entry carries them, as DOS finds them. "." and ".." come first in every folder that is not
// a drive root; the rest in the order the host reports them. A pattern ending with '\' lists that
// folder's own entries. A folder that does not exist fails with PathNotFound; no matching entry is
// an empty list.
Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern, quint32 mask);

// Whether a name matches a Windows wildcard pattern, without regard to case.
bool matchesWildcard(const QString& pattern, const QString& name);

// Whether a name is a valid 8.3 name as it stands (upper-casing aside).
bool isShortName(const QString& name);

// The short (8.3) form of an existing path, as GetShortPathName gives it:
// the real short names on FAT, elsewhere the Windows 95 alias rule
// (PROGRA~1), numbered in folder order. Fails with FileNotFound or
// PathNotFound when the path does not exist.
Result<QString> shortPath(const Machine& machine, const QString& drivePath);

} // namespace vistamond::platform
