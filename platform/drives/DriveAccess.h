// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a drive of a machine does with its files. Each kind of drive (a host
// folder, a FAT file system in a disk image) implements it once; the public
// operations (FileOps, Listing, Attributes, TempFiles, Trash) find the drive
// of a path with locateDrive() and ask it, so nothing else knows the kinds.
// A rule every drive must keep is added to each implementation, and a
// check every operation must pass (the disk is there and is the one
// attached) lives in checkAttached(), which locateDrive() runs.

#include "platform/DiskIdentity.h"
#include "platform/FileError.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vistamond::platform {

class Trash;

// A spelling of an existing entry that is the same for every path naming
// it, and the separator of its folders, for telling whether two paths name
// the same entry or one lies below the other. Keys of different drive kinds
// never compare equal.
struct EntryKey {
    QString path;
    QChar separator;
};

// Every operation takes the machine (for its other drives and folders) and
// a drive path on this drive, as it was given (the drive letter included:
// the messages name it).
class DriveAccess {
public:
    explicit DriveAccess(Drive drive) : m_drive(std::move(drive)) {}
    virtual ~DriveAccess() = default;
    DriveAccess(const DriveAccess&) = delete;
    DriveAccess& operator=(const DriveAccess&) = delete;

    // The drive as machine.ini maps it.
    const Drive& drive() const { return m_drive; }

    // Whether the disk is there and is the one attached; every operation
    // asks first. For a system drive of an attached machine (machine.ini's
    // [Attached] SystemDrives), the first use of a run asks presentIdentity()
    // and compares what the attach recorded; each use after checks that the
    // image file, or the drive's folder, is still the one found then.
    virtual Status checkAttached(const Machine& machine) const;
    // The identity of the disk as it is now, once checked to be there (the
    // image a regular file with a readable FAT; the folder there, no link,
    // not empty); the failure says what is missing, for "the disk of NAME is
    // not there: ...".
    virtual Result<DiskIdentity> presentIdentity() const = 0;

    // The host path of a drive path, as Machine::hostPath() gives it. With
    // checkRoot false the drive's root folder is not asked for (the
    // machine's own folders are checked that way when it is opened).
    virtual Result<QString> hostPath(const Machine& machine, const DrivePathParts& parts,
                                     const QString& drivePath, bool checkRoot) const = 0;
    // Whether the drive's files are host files below drive().hostRoot.
    virtual bool holdsHostFiles() const = 0;
    // Whether the drive's names are one name in any case (FAT).
    virtual bool namesIgnoreCase() const = 0;

    virtual Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath) const = 0;
    virtual Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern,
                                          quint32 mask) const = 0;
    virtual Result<QString> shortPath(const Machine& machine, const QString& drivePath) const = 0;
    virtual std::optional<EntryKey> entryKey(const Machine& machine,
                                             const QString& drivePath) const = 0;
    virtual bool isExecutable(const Machine& machine, const QString& drivePath) const = 0;

    virtual Result<QByteArray> readFile(const Machine& machine, const QString& drivePath) const = 0;
    // A host path from which a plain file can be read (see readableHostPath).
    virtual Result<QString> readableHostPath(const Machine& machine,
                                             const QString& drivePath) const = 0;

    // Writes a whole file under a temporary name beside it and renames it
    // into place, so a killed process leaves the old or the new file. The
    // new file gets the given attributes, else those of the file it
    // replaces (a new file: archive), and the given modification time when
    // valid.
    virtual Status writeFile(const Machine& machine, const QString& drivePath,
                             const QByteArray& data,
                             std::optional<quint32> attributes = std::nullopt,
                             const QDateTime& modified = {}) const = 0;
    // Copies a plain file from a drive (this one or another) to a path on
    // this one, as copyFile() describes.
    virtual Status copyFileFrom(const Machine& machine, const DriveAccess& sourceDrive,
                                const QString& source, const QString& destination) const = 0;
    // Renames or moves an entry from a drive (this one or another) to a
    // path on this one, as moveEntry() describes.
    virtual Status moveEntryFrom(const Machine& machine, const DriveAccess& sourceDrive,
                                 const QString& source, const QString& target) const = 0;
    virtual Status deleteFiles(const Machine& machine, const QString& pathOrPattern) const = 0;
    // Makes several changes of files on this drive as one, as changeFiles()
    // describes; every destination is on this drive, the sources anywhere.
    virtual Status changeFiles(const Machine& machine, const QList<FileChange>& changes) const = 0;
    virtual Status createFolder(const Machine& machine, const QString& drivePath) const = 0;
    virtual Status removeFolder(const Machine& machine, const QString& drivePath) const = 0;
    virtual Result<quint32> attributes(const Machine& machine, const QString& drivePath) const = 0;
    virtual Status setAttributes(const Machine& machine, const QString& drivePath,
                                 quint32 attributes) const = 0;
    virtual Result<QString> createTempFile(const Machine& machine, const QString& folder,
                                           const QString& prefix) const = 0;

    // What a path or a wildcard names for the trash, in this drive's own
    // terms (handed back to moveToTrash one by one).
    virtual Result<QStringList> trashCandidates(const Machine& machine,
                                                const QString& drivePath) const = 0;
    virtual Status moveToTrash(const Machine& machine, const Trash& trash,
                               const QString& candidate) const = 0;

    // Puts right what an interrupted write of this program left on the
    // drive. Quiet: what cannot be done now is done at the next write.
    virtual void recoverLeftovers(const Machine& machine) const = 0;

private:
    Drive m_drive;
    // What the first check of a run found.
    struct AttachedState {
        bool checked = false;
        bool systemDrive = false;
        QString machineName;
        quint64 device = 0;
        quint64 inode = 0;
    };
    mutable QMutex m_attachedMutex;
    mutable AttachedState m_attached;
};

// The drive of a drive path, once checked to be there; the one place that
// takes a path to its drive. Fails as Machine::hostPath() does for a path
// without a drive letter or on a drive that is not mapped.
struct LocatedDrive {
    const DriveAccess& drive;
    QString path;
};
Result<LocatedDrive> locateDrive(const Machine& machine, const QString& drivePath);

// The object that carries out the operations on a mapped drive.
std::shared_ptr<const DriveAccess> makeDriveAccess(const Drive& drive);

} // namespace vistamond::platform
