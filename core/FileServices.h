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

// The file services every part of the program uses, over the machine. Each
// failure is a value the caller handles as it needs.

// The names (without folder) a listing yields, in the file system's order.
platform::Result<QStringList> listNames(Program& program, const QString& pattern, qint16 mask);
// The full entries of the same listing, with their attributes.
platform::Result<QList<platform::ListEntry>> listEntries(Program& program, const QString& pattern,
                                                         qint16 mask);

platform::Result<quint32> getAttributes(Program& program, const QString& path);
platform::Status setAttributes(Program& program, const QString& path, quint32 attributes);

// Creates or replaces the destination; never leaves it half written.
platform::Status copyFile(Program& program, const QString& source, const QString& destination);
// One file, or every plain file a wildcard pattern matches.
platform::Status deleteFiles(Program& program, const QString& pathOrPattern);
// Renames or moves a file or folder; fails when the target exists.
platform::Status renameEntry(Program& program, const QString& source, const QString& target);
// Fails when the folder exists.
platform::Status createFolder(Program& program, const QString& path);
// Removes an empty folder.
platform::Status removeFolder(Program& program, const QString& path);

} // namespace vistamond::core
