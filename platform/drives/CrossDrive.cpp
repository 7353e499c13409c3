// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives/CrossDrive.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/drives/DriveAccess.h"

#include <QDateTime>

namespace vistamond::platform {

namespace {

// An empty reason falls back to the general description of the error, so the message names the
// path and a cause either way.
Status failure(FileError error, const QString& path, const QString& why = {})
{
    return Status::failure(
        error, QStringLiteral("%1: %2").arg(path, why.isEmpty() ? describe(error) : why));
}

} // namespace

Status copyThroughMemory(const Machine& machine, const DriveAccess& from, const QString& source,
                         const DriveAccess& to, const QString& destination)
{
    const auto info = from.entryInfo(machine, source);
    if (!info) {
        return info.status();
    }
    if (info->isFolder) {
        return failure(FileError::PermissionDenied, source, QStringLiteral("is a folder"));
    }
    // The refusals come before the source is read into memory, so a copy that cannot go ahead
    // costs no transfer. A destination whose lookup fails is treated as not existing, and
    // writeFile() then reports what stands in the way.
    if (const auto existing = to.entryInfo(machine, destination); existing) {
        if (existing->isFolder) {
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is a folder; it is not replaced"));
        }
        // Two different spellings can name one entry, so the entries are compared rather than the
        // path strings.
        if (sameEntry(machine, source, destination)) {
            return failure(FileError::PathFileAccess, destination,
                           QStringLiteral("is the file being copied"));
        }
        if (existing->attributes & Attribute::ReadOnly) {
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is read-only"));
        }
    }
    const auto data = from.readFile(machine, source);
    if (!data) {
        return data.status();
    }
    // The other attributes carry over: a read-only source gives a read-only copy with the archive
    // bit set. This is why the undo in changeFilesOneByOne() clears attributes first.
    const quint32 attributes = (info->attributes & ~Attribute::Directory) | Attribute::Archive;
    return to.writeFile(machine, destination, data.value(), attributes, info->modified);
}

Status changeFilesOneByOne(const Machine& machine, const QList<FileChange>& changes)
{
    // What a destination held before its change, to put it back.
    struct Undo {
        QString destination;
        bool existed = false;
        // False when the old file could not be read: it cannot be put back.
        bool restorable = false;
        QByteArray content;
        quint32 attributes = 0;
        QDateTime modified;
    };
    // Holds completed changes only, in the order they were made.
    QList<Undo> made;
    const auto undo = [&] {
        // Newest first, so a destination changed twice ends with its oldest content: after A
        // became B and then C, the first step writes B back and the second A. Results are
        // discarded so that one failed step does not stop the rest, and the caller gets the error
        // that started the undo.
        for (auto step = made.crbegin(); step != made.crend(); ++step) {
            // The new file may carry a read-only attribute from its source.
            (void)setAttributes(machine, step->destination, Attribute::Normal);
            // A file that was not there before is deleted again. One that existed but could not be
            // read is neither deleted nor rewritten.
            if (!step->existed) {
                (void)deleteFiles(machine, step->destination);
            } else if (step->restorable) {
                if (const auto at = locateDrive(machine, step->destination)) {
                    (void)at->drive.writeFile(machine, step->destination, step->content,
                                              step->attributes, step->modified);
                }
            }
        }
    };
    for (const FileChange& change : changes) {
        Undo step;
        step.destination = change.destination;
        const auto info = entryInfo(machine, change.destination);
        if (info && !info->isFolder) {
            step.existed = true;
            step.attributes = info->attributes;
            step.modified = info->modified;
            // A failed read does not stop the change; it only leaves the step marked as not
            // restorable.
            if (const auto old = readFile(machine, change.destination)) {
                step.restorable = true;
                step.content = old.value();
            }
        }
        Status status;
        // An empty source asks for a deletion. When the destination is not there either, nothing
        // is done and no undo step is recorded.
        if (!change.source.isEmpty()) {
            status = copyFile(machine, change.source, change.destination);
        } else if (info) {
            status = deleteFiles(machine, change.destination);
        } else {
            continue;
        }
        if (!status) {
            undo();
            return status;
        }
        // Recorded only after success, so undo() does not touch the destination of the change that
        // failed.
        made.append(step);
    }
    return Status::success();
}

// A file is copied and the original deleted.
Status moveAcrossDrives(const Machine& machine, const QString& source, const QString& target)
{
    const auto to = splitDrivePath(target);
    if (!to || to->components.isEmpty()) {
        return failure(FileError::PathNotFound, target);
    }
    // The new name is checked before either drive is asked about its entries, so a bad name is
    // reported even when the source is missing.
    if (const auto name = checkComponentName(to->components.last()); !name) {
        return name.status();
    }
    const auto info = entryInfo(machine, source);
    if (!info) {
        return info.status();
    }
    // A move does not replace an existing entry, unlike copyThroughMemory(), which overwrites a
    // writable file.
    if (entryInfo(machine, target)) {
        return failure(FileError::AlreadyExists, target);
    }
    if (info->isFolder) {
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved to another drive"));
    }
    if (const Status copied = copyFile(machine, source, target); !copied) {
        return copied;
    }
    // The original goes only once the copy is complete. If this deletion fails, both files remain
    // and the caller gets the deletion's error.
    return deleteFiles(machine, source);
}

} // namespace vistamond::platform
