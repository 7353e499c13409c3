// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace vistamond::platform {

class Machine;

// File and folder operations on drive paths, with Windows failure kinds.

struct EntryInfo {
    bool isFolder = false;
    qint64 size = 0;
    quint32 attributes = 0;
    QDateTime modified;
};

// What an existing path is; FileNotFound or PathNotFound when it is missing.
Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath);

// Whether a drive path names an existing plain file that the host lets
// this user run (its execute permission).
bool isExecutable(const Machine& machine, const QString& drivePath);

// Whether the drive of a path tells names apart only without regard to
// case, as FAT does (a disk image, a mounted FAT drive): there "winter"
// and "WINTER" are one folder.
bool namesIgnoreCase(const Machine& machine, const QString& drivePath);

// Whether two drive paths name the same existing file or folder, whatever
// their spelling or drive, links followed.
bool sameEntry(const Machine& machine, const QString& a, const QString& b);

// Whether an existing entry lies somewhere below an existing folder, links
// followed (a folder is not inside itself).
bool isInsideOf(const Machine& machine, const QString& inner, const QString& outer);

// Copies a plain file, creating or replacing the destination. The data goes
// to a temporary file beside the destination that is renamed into place, so
// the destination is never half written. Fails when the source is missing
// (FileNotFound), when the destination is read-only or a folder
// (PermissionDenied), when the disk is full (DiskFull). The copy keeps the
// source's attributes and modification time and gains the archive bit.
Status copyFile(const Machine& machine, const QString& source, const QString& destination);

// Deletes one plain file, or every plain file a wildcard in the last
// component matches (hidden and system files are not matched by a
// wildcard). Fails with FileNotFound when nothing matches. A read-only file
// is not deleted and makes the call fail with PermissionDenied; with a
// wildcard every other matched file is still deleted, and the first failure
// is reported.
Status deleteFiles(const Machine& machine, const QString& pathOrPattern);

// One change of a batch: destination takes a copy of source (a plain file
// on any drive, copied as copyFile() copies it), or, with source empty, is
// removed.
struct FileChange {
    QString destination;
    QString source;
};

// Makes several changes as one, in order, each as copyFile() and
// deleteFiles() would (a read-only destination or one that is a folder is
// refused; a destination to be removed that is not there is left so). At
// every moment each destination is its old file or its new one, whole; when
// a change fails, those made before it are undone, so that every
// destination is as it was. A drive that can makes them all under one hold
// of its disk.
Status changeFiles(const Machine& machine, const QList<FileChange>& changes);

// Renames or moves a file or folder. Fails with AlreadyExists when the
// target exists, FileNotFound when the source is missing, BadFileName for
// an invalid new name. Across host file systems a file is copied and the
// original deleted.
Status moveEntry(const Machine& machine, const QString& source, const QString& target);

// Creates one folder (its parent must exist); AlreadyExists when it exists.
Status createFolder(const Machine& machine, const QString& drivePath);
// Creates a folder and every missing folder above it; success when it exists.
Status createFolders(const Machine& machine, const QString& drivePath);
// Removes an empty folder.
Status removeFolder(const Machine& machine, const QString& drivePath);

// Reads a whole plain file.
Result<QByteArray> readFile(const Machine& machine, const QString& drivePath);

// A host path from which a plain file can be read, for readers that take
// a host path (picture decoders). On a host folder drive it is the file
// itself. On a disk image it is a read-only copy of the file's bytes in a
// private folder of this process, made again when the file changed; never
// a place to write to.
Result<QString> readableHostPath(const Machine& machine, const QString& drivePath);

// Writes a whole file, creating or replacing it atomically (temporary file
// beside it, then rename). A read-only file is not replaced
// (PermissionDenied); the attributes of a replaced file are kept.
Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data);

// The same atomic replacement on a host path, for the machine layer itself
// (registry, ini, machine files).
Status writeHostFileAtomically(const QString& hostPath, const QByteArray& data);

} // namespace vistamond::platform
