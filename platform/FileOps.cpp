// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileOps.h"

#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/drives/CrossDrive.h"
#include "platform/drives/DriveAccess.h"

namespace vistamond::platform {

// Carries file operations on drive paths to the drive that holds the path. Nearly all of them call
// locateDrive first, hand its failure back unchanged, and leave the work to the drive object
// found. Copies and moves look up both ends and run on the receiving drive, which is given the
// source drive. Comparisons of paths work on the keys the drives give, and createFolders is built
// from entryInfo and createFolder, one level at a time.
Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.entryInfo(machine, drivePath);
}

// A path whose drive cannot be located counts as not executable; the reason is not passed on.
bool isExecutable(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    return at && at->drive.isExecutable(machine, drivePath);
}

// Answers false also when no drive is found, so false alone does not prove that the drive tells
// upper and lower case apart.
bool namesIgnoreCase(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    return at && at->drive.namesIgnoreCase();
}

namespace {

// Drops the reason for a failure, since the two comparisons below only need to know whether there
// is a key.
std::optional<EntryKey> entryKey(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return std::nullopt;
    }
    return at->drive.entryKey(machine, drivePath);
}

} // namespace

// Compares the keys and not the texts given. Two paths without a key are not the same entry, even
// when their texts are equal.
bool sameEntry(const Machine& machine, const QString& a, const QString& b)
{
    const auto first = entryKey(machine, a);
    const auto second = entryKey(machine, b);
    return first && second && first->path == second->path;
}

// Tells whether inner lies at any depth below outer. An entry is not inside itself, and a path
// without a key is inside nothing.
bool isInsideOf(const Machine& machine, const QString& inner, const QString& outer)
{
    const auto in = entryKey(machine, inner);
    const auto out = entryKey(machine, outer);
    // Keys with different separators do not follow the same path form, so a common beginning would
    // mean nothing.
    if (!in || !out || in->separator != out->separator || in->path == out->path) {
        return false;
    }
    QString folder = out->path;
    // The separator keeps a longer name from matching: without it /c/DOCS/A would count as inside
    // /c/DOC. A root that already ends with one gets no second, which no path would match.
    if (!folder.endsWith(out->separator)) {
        folder += out->separator;
    }
    return in->path.startsWith(folder);
}

// The source is looked up first, so when neither drive can be found the error is the source's.
Status copyFile(const Machine& machine, const QString& source, const QString& destination)
{
    const auto from = locateDrive(machine, source);
    if (!from) {
        return from.status();
    }
    const auto to = locateDrive(machine, destination);
    if (!to) {
        return to.status();
    }
    return to->drive.copyFileFrom(machine, from->drive, source, destination);
}

Status deleteFiles(const Machine& machine, const QString& pathOrPattern)
{
    const auto at = locateDrive(machine, pathOrPattern);
    if (!at) {
        return at.status();
    }
    return at->drive.deleteFiles(machine, pathOrPattern);
}

// Takes the drive of the first destination as the one to compare with. No change is handed to a
// drive until the loop has gone through the destinations or met a second drive.
Status changeFiles(const Machine& machine, const QList<FileChange>& changes)
{
    if (changes.isEmpty()) {
        return Status::success();
    }
    const auto first = locateDrive(machine, changes.first().destination);
    if (!first) {
        return first.status();
    }
    for (const FileChange& change : changes) {
        const auto at = locateDrive(machine, change.destination);
        if (!at) {
            return at.status();
        }
        // A change names one file, so a pattern as destination is refused.
        if (host::hasWildcards(change.destination)) {
            return Status::failure(
                FileError::BadFileName,
                QStringLiteral("%1: %2").arg(change.destination, describe(FileError::BadFileName)));
        }
        // Changes on several drives are made one by one; one drive makes its
        // own all at once.
        if (&at->drive != &first->drive) {
            // Gets the whole list, including the changes already looked at, as none of them has
            // been made yet.
            return changeFilesOneByOne(machine, changes);
        }
    }
    // Reached only when every destination lies on the same drive.
    return first->drive.changeFiles(machine, changes);
}

Status moveEntry(const Machine& machine, const QString& source, const QString& target)
{
    const auto from = locateDrive(machine, source);
    if (!from) {
        return from.status();
    }
    const auto to = locateDrive(machine, target);
    if (!to) {
        return to.status();
    }
    return to->drive.moveEntryFrom(machine, from->drive, source, target);
}

Status createFolder(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.createFolder(machine, drivePath);
}

// Makes each missing folder from the top down: for C:\A\B it tries C:\A, then C:\A\B. A path with
// no components succeeds without making anything. When a level fails, the folders made above it
// stay.
Status createFolders(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts) {
        // The split gives no error of its own here, so the failure is taken from Machine::hostPath
        // for the same path.
        return machine.hostPath(drivePath).status();
    }
    QString path = QString(parts->letter) + QStringLiteral(":");
    for (const QString& component : parts->components) {
        path += QLatin1Char('\\') + component;
        // Only a folder is passed over. If a file has the name, createFolder is still called and
        // its failure is what the caller gets.
        if (const auto info = entryInfo(machine, path); info && info->isFolder) {
            continue;
        }
        const Status created = createFolder(machine, path);
        if (!created) {
            return created;
        }
    }
    return Status::success();
}

Status removeFolder(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.removeFolder(machine, drivePath);
}

Result<QByteArray> readFile(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.readFile(machine, drivePath);
}

Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.writeFile(machine, drivePath, data);
}

Result<QString> readableHostPath(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.readableHostPath(machine, drivePath);
}

// Takes a path of the host, not a drive path, so no machine is needed and no drive is looked up.
Status writeHostFileAtomically(const QString& hostPath, const QByteArray& data)
{
    return host::writeAtomically(hostPath, data);
}

} // namespace vistamond::platform
