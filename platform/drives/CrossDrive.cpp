// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives/CrossDrive.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/drives/DriveAccess.h"

namespace vistamond::platform {

namespace {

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
    if (const auto existing = to.entryInfo(machine, destination); existing) {
        if (existing->isFolder) {
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is a folder; it is not replaced"));
        }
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
    const quint32 attributes = (info->attributes & ~Attribute::Directory) | Attribute::Archive;
    return to.writeFile(machine, destination, data.value(), attributes, info->modified);
}

// A file is copied and the original deleted.
Status moveAcrossDrives(const Machine& machine, const QString& source, const QString& target)
{
    const auto to = splitDrivePath(target);
    if (!to || to->components.isEmpty()) {
        return failure(FileError::PathNotFound, target);
    }
    if (const auto name = checkComponentName(to->components.last()); !name) {
        return name.status();
    }
    const auto info = entryInfo(machine, source);
    if (!info) {
        return info.status();
    }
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
    return deleteFiles(machine, source);
}

} // namespace vistamond::platform
