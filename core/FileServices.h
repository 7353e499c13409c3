// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vistamond::core {

struct Program;

// The file questions that Windows answers its own way, over the machine.
// Everything else goes straight to the machine layer's file operations
// (platform/FileOps.h, Listing.h, Attributes.h), which take the machine.

// The attribute masks of a folder listing: plain files only, or folders too.
inline constexpr qint16 plainFilesMask = 0;
inline constexpr qint16 foldersMask = 16;

// Whether a folder listing of the path (which may hold wildcards) with the
// attribute mask yields at least one name. Mask 0 finds plain files
// (read-only and archive ones too, never hidden or system ones); mask 16
// finds folders as well, and a path ending with "\" that names an existing
// folder counts as existing. An empty path and any failure give false.
bool fileExists(Program& program, const QString& path, qint16 mask);

// The short (8.3) form of an existing path, without blanks around it; empty
// when there is none or when it would need more than 250 characters.
QString shortPath(Program& program, const QString& path);

// The names (without folder) a listing yields, in the file system's order.
platform::Result<QStringList> listNames(Program& program, const QString& pattern, qint16 mask);

} // namespace vistamond::core
