// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine layer's operations on a drive that is a FAT file system in a
// disk image, reached through mtools: never mounted, never with root.
// Nothing outside platform/ includes this header; the public operations
// (FileOps, Listing, Attributes, TempFiles, Trash) hand a path over when
// its drive is on an image.

#include "platform/FileError.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vistamond::platform {
class Machine;
}

namespace vistamond::platform::image {

// Whether the drive of a drive path is on a disk image.
bool isOnImage(const Machine& machine, const QString& drivePath);

Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath);
Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern, quint32 mask);
Result<QString> shortPath(const Machine& machine, const QString& drivePath);
Result<QByteArray> readFile(const Machine& machine, const QString& drivePath);

// Writes a whole file under a temporary name beside it and renames it into
// place; a replaced file goes to a backup name first and is deleted last,
// so a killed process leaves the old or the new file (and the leftovers are
// put right at the next write into that folder, or the next open). The new
// file gets the given attributes, else those of the file it replaces (a
// new file: archive), and the given modification time when valid.
Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data,
                 std::optional<quint32> attributes = std::nullopt, const QDateTime& modified = {});

Status deleteFiles(const Machine& machine, const QString& pathOrPattern);
// A rename or a move; both paths on the same image drive.
Status moveEntry(const Machine& machine, const QString& source, const QString& target);
Status createFolder(const Machine& machine, const QString& drivePath);
Status removeFolder(const Machine& machine, const QString& drivePath);
Result<quint32> attributes(const Machine& machine, const QString& drivePath);
Status setAttributes(const Machine& machine, const QString& drivePath, quint32 attributes);
Result<QString> createTempFile(const Machine& machine, const QString& folder,
                               const QString& prefix);

// A read-only host copy of a plain file of the image, in a private folder
// of this process, made again when the file's size, time or attributes
// changed.
Result<QString> readableCopy(const Machine& machine, const QString& drivePath);

// The path in short names and upper case: one spelling for one entry.
Result<QString> canonicalPath(const Machine& machine, const QString& drivePath);

// Copies a file or a folder tree from the image to a new host path.
Status copyOut(const Machine& machine, const QString& drivePath, const QString& hostTarget);
// Deletes a file or a folder tree on the image.
Status removeTree(const Machine& machine, const QString& drivePath);

// Puts right what an interrupted write left in the root folder and the
// Windows folder of every image drive that is free to be written. Quiet:
// what cannot be done now is done at the next write.
void recoverLeftovers(const Machine& machine);

} // namespace vistamond::platform::image
