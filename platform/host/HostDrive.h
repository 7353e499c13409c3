// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A drive that is a folder of the host (a mounted FAT drive, or any other
// folder): its files are host files below the drive's root, found without
// regard to case, with the DOS attributes that the file system keeps.

#include "platform/drives/DriveAccess.h"

namespace vistamond::platform::host {

// No change reaches through a link inside the drive: a link put in place of
// the Windows folder, the logo folder or any folder between would lead a
// write or a delete into the folder it points to ("... is a symbolic
// link"). The last component may be a link where the change is made to the
// link itself (a delete, a move, an attribute). A drive that maps the
// host's own root is the host's file system, whose links are its own. A
// folder mounted from FAT has its file system checked once a run first.
Status checkChangeAllowed(const Drive& drive, const QString& host, bool lastMayBeLink);

class HostDrive final : public DriveAccess {
public:
    using DriveAccess::DriveAccess;

    // Each component is matched against the host folder without regard to
    // case, the exact spelling preferred; see Machine::hostPath().
    Result<QString> hostPath(const Machine& machine, const DrivePathParts& parts,
                             const QString& drivePath, bool checkRoot) const override;
    bool holdsHostFiles() const override { return true; }
    // A folder mounted from a FAT file system.
    bool namesIgnoreCase() const override;
    Result<DiskIdentity> presentIdentity() const override;

    Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath) const override;
    Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern,
                                  quint32 mask) const override;
    Result<QString> shortPath(const Machine& machine, const QString& drivePath) const override;
    // The real host path, links resolved.
    std::optional<EntryKey> entryKey(const Machine& machine,
                                     const QString& drivePath) const override;
    bool isExecutable(const Machine& machine, const QString& drivePath) const override;

    Result<QByteArray> readFile(const Machine& machine, const QString& drivePath) const override;
    // The file itself.
    Result<QString> readableHostPath(const Machine& machine,
                                     const QString& drivePath) const override;

    Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data,
                     std::optional<quint32> attributes = std::nullopt,
                     const QDateTime& modified = {}) const override;
    // Between host drives the file is copied by the host, beside the
    // destination and renamed into place.
    Status copyFileFrom(const Machine& machine, const DriveAccess& sourceDrive,
                        const QString& source, const QString& destination) const override;
    // Between host drives the host renames; across host file systems a file
    // is copied and the original deleted.
    Status moveEntryFrom(const Machine& machine, const DriveAccess& sourceDrive,
                         const QString& source, const QString& target) const override;
    Status deleteFiles(const Machine& machine, const QString& pathOrPattern) const override;
    // One change after another, each old file read first to be put back.
    Status changeFiles(const Machine& machine, const QList<FileChange>& changes) const override;
    Status createFolder(const Machine& machine, const QString& drivePath) const override;
    Status removeFolder(const Machine& machine, const QString& drivePath) const override;
    Result<quint32> attributes(const Machine& machine, const QString& drivePath) const override;
    Status setAttributes(const Machine& machine, const QString& drivePath,
                         quint32 attributes) const override;
    Result<QString> createTempFile(const Machine& machine, const QString& folder,
                                   const QString& prefix) const override;

    // Host paths, for Trash::moveToTrash().
    Result<QStringList> trashCandidates(const Machine& machine,
                                        const QString& drivePath) const override;
    Status moveToTrash(const Machine& machine, const Trash& trash,
                       const QString& candidate) const override;

    // A host folder keeps no leftovers of its own: an interrupted host write
    // leaves a hidden temporary file, never a half-written one.
    // The temporary copies a killed write left in the root and the Windows
    // folder (the others go at the first write into their folder).
    void recoverLeftovers(const Machine& machine) const override;

private:
    // The host path of a drive path that a change is about to touch, once
    // checkChangeAllowed() lets it be changed.
    Result<QString> changeableHostPath(const Machine& machine, const QString& drivePath,
                                       bool lastMayBeLink) const;
};

} // namespace vistamond::platform::host
