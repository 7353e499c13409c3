// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine's entries as they are, links not followed: what kind an entry
// is, every name of a folder, and the removal of a whole tree. The import
// of a dropped folder works with these, so that a link, a device or a pipe
// inside it is seen for what it is and never followed.

#include "platform/FileError.h"

#include <QList>
#include <QString>

namespace vistamond::platform {

class Machine;

enum class EntryKind { Missing, File, Folder, SymbolicLink, Device, Pipe, Socket, Other };

// What a drive path names; a symbolic link is the link, not what it points
// to. Missing when there is nothing, or the path names no host entry.
EntryKind entryKind(const Machine& machine, const QString& drivePath);

// What the entry of exactly this name in a folder is, links not followed.
// Only that spelling is looked up (no other case is searched for), so a
// name that is not there costs one lookup however many entries the folder
// holds; on a drive that tells names apart only without regard to case, as
// FAT does, that is the name in any case.
EntryKind exactEntryKind(const Machine& machine, const QString& folder, const QString& name);

// Why an entry of this kind is not a plain file or folder ("It is a
// symbolic link", "It is a device", ...); empty for a file, a folder or
// nothing at all.
QString specialKindReason(EntryKind kind);

struct RawEntry {
    QString name;
    // False when the host's name does not survive decoding as text: no
    // drive path can name that entry.
    bool nameIsText = true;
    EntryKind kind = EntryKind::Other;
};

// Every entry of a folder, hidden and system ones too, in the order the
// host lists them, "." and ".." left out, links not followed.
// With an ASCII name prefix, only the entries whose names begin with it (in
// any case) are given, and the others are never decoded: a search for a few
// names among thousands of sets.
Result<QList<RawEntry>> rawEntries(const Machine& machine, const QString& drivePath,
                                   const QString& asciiPrefix = {});

// Removes a file, a link or a whole folder tree without following any link
// inside it: a link is removed as the link. Read-only folders are made
// writable first, as a copy may have made them read-only. Success when the
// entry is gone, also when it was not there.
Status removeTree(const Machine& machine, const QString& drivePath);

// The id of this process, and whether a process of that id is running.
qint64 currentProcessId();
bool processIsRunning(qint64 pid);

} // namespace vistamond::platform
