// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A drive that is a FAT file system in a disk image, reached through
// mtools: never mounted, never with root. Nothing outside platform/
// includes this header; makeDriveAccess() makes one for every drive that
// machine.ini maps to an image.

#include "platform/drives/DriveAccess.h"

namespace vistamond::platform::image {

class ImageDrive final : public DriveAccess {
public:
    using DriveAccess::DriveAccess;

    Result<QString> hostPath(const Machine& machine, const DrivePathParts& parts,
                             const QString& drivePath, bool checkRoot) const override;
    bool holdsHostFiles() const override { return false; }
    bool namesIgnoreCase() const override { return true; }
    Result<DiskIdentity> presentIdentity() const override;

    Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath) const override;
    Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern,
                                  quint32 mask) const override;
    Result<QString> shortPath(const Machine& machine, const QString& drivePath) const override;
    std::optional<EntryKey> entryKey(const Machine& machine,
                                     const QString& drivePath) const override;
    // Nothing on a disk image can be run by the host.
    bool isExecutable(const Machine&, const QString&) const override { return false; }

    Result<QByteArray> readFile(const Machine& machine, const QString& drivePath) const override;
    // A read-only host copy of a plain file of the image, in a private
    // folder of this process, made again when the file's size, time or
    // attributes changed.
    Result<QString> readableHostPath(const Machine& machine,
                                     const QString& drivePath) const override;

    // A replaced file goes to a backup name first and is deleted last, so a
    // killed process leaves the old or the new file (and the leftovers are
    // put right at the next write into that folder, or the next open).
    Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data,
                     std::optional<quint32> attributes = std::nullopt,
                     const QDateTime& modified = {}) const override;
    Status copyFileFrom(const Machine& machine, const DriveAccess& sourceDrive,
                        const QString& source, const QString& destination) const override;
    Status moveEntryFrom(const Machine& machine, const DriveAccess& sourceDrive,
                         const QString& source, const QString& target) const override;
    Status deleteFiles(const Machine& machine, const QString& pathOrPattern) const override;
    // Under one hold of the lock: the new files are copied in with one
    // mcopy, given their attributes with one mattrib for each set of them, and each renamed into
    // place as writeFile() does (the old file aside first); the old files go with one mdel at the
    // end, and a failure before then puts every old file back.
    Status changeFiles(const Machine& machine, const QList<FileChange>& changes) const override;
    Status createFolder(const Machine& machine, const QString& drivePath) const override;
    Status removeFolder(const Machine& machine, const QString& drivePath) const override;
    Result<quint32> attributes(const Machine& machine, const QString& drivePath) const override;
    Status setAttributes(const Machine& machine, const QString& drivePath,
                         quint32 attributes) const override;
    Result<QString> createTempFile(const Machine& machine, const QString& folder,
                                   const QString& prefix) const override;

    Result<QStringList> trashCandidates(const Machine& machine,
                                        const QString& drivePath) const override;
    // An entry of a disk image goes to the home trash as a copy, and is
    // then deleted from the image: the image has no trash of its own that
    // the desktop would show, and deleting outright would lose what the
    // user may want back. Its recorded origin is the image file followed by
    // the path inside it, which the file manager shows but cannot restore
    // to; the copy can still be taken out of the trash by hand.
    Status moveToTrash(const Machine& machine, const Trash& trash,
                       const QString& candidate) const override;

    // Puts right what an interrupted write left in the root folder and the
    // Windows folder of the drive.
    void recoverLeftovers(const Machine& machine) const override;

private:
    // The path in short names and upper case: one spelling for one entry.
    Result<QString> canonicalPath(const Machine& machine, const QString& drivePath) const;
    // A rename or a move; both paths on this drive.
    Status moveWithin(const Machine& machine, const QString& source, const QString& target) const;
    // The names of what a folder holds, files and folders, without "." and
    // "..".
    Result<QStringList> namesIn(const Machine& machine, const QString& folder) const;
    // Copies a file or a folder tree from the image to a new host path.
    Status copyOut(const Machine& machine, const QString& drivePath,
                   const QString& hostTarget) const;
    // Deletes a file or a folder tree on the image.
    Status removeTree(const Machine& machine, const QString& drivePath) const;
};

} // namespace vistamond::platform::image
