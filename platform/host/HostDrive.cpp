// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host/HostDrive.h"

#include "platform/Attributes.h"
#include "platform/Beneath.h"
#include "platform/FatCheck.h"
#include "platform/HostFiles.h"
#include "platform/Trash.h"
#include "platform/host/HostDriveDetail.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vistamond::platform::host {
using host_detail::failure;
using host_detail::isReadOnly;
using host_detail::missing;
using host_detail::removeStaleTemporaries;

namespace host_detail {

Status failure(FileError error, const QString& path, const QString& why)
{
    return Status::failure(
        error, QStringLiteral("%1: %2").arg(path, why.isEmpty() ? describe(error) : why));
}

// Why an entry that lstat() could not find is missing: the file itself
// (FileNotFound) or a folder on its way (PathNotFound).
Status missing(const QString& host, const QString& drivePath)
{
    const FileError error =
        host::isFolder(host::parentOf(host)) ? FileError::FileNotFound : FileError::PathNotFound;
    return failure(error, drivePath);
}

bool isReadOnly(const QString& host)
{
    const auto attributes = hostAttributes(host);
    return attributes && (attributes.value() & Attribute::ReadOnly);
}

} // namespace host_detail

namespace {

// An existing entry of the machine: its host path and what stat() says.
struct Existing {
    QString host;
    struct stat info;
};

Result<Existing> existing(const Machine& machine, const QString& drivePath)
{
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved) {
        return resolved.status();
    }
    const auto info = host::statPath(resolved.value());
    if (!info) {
        return missing(resolved.value(), drivePath);
    }
    return Existing{resolved.value(), *info};
}

// The real host path a drive path stands for, links resolved; empty when it
// does not exist.
QString realHostPath(const Machine& machine, const QString& drivePath)
{
    const auto host = machine.hostPath(drivePath);
    return host ? QFileInfo(host.value()).canonicalFilePath() : QString();
}

// A drive whose root folder is missing stands for a disk that is not
// mounted: nothing may be created in the empty mount point (or in the place
// of a folder that went away), so every path on it fails.
Status checkDriveRoot(const Drive& drive)
{
    const auto info = host::statPath(drive.hostRoot);
    if (info && S_ISDIR(info->st_mode)) {
        return Status::success();
    }
    if (!info && errno != ENOENT && errno != ENOTDIR) {
        return Status::fromErrno(
            errno, QStringLiteral("drive %1: %2").arg(drive.letter).arg(drive.hostRoot));
    }
    return Status::failure(
        FileError::PathNotFound,
        info ? QStringLiteral("drive %1: points to %2 which is not a folder")
                   .arg(drive.letter)
                   .arg(drive.hostRoot)
             : QStringLiteral("drive %1: points to %2 which is not there: is the disk mounted?")
                   .arg(drive.letter)
                   .arg(drive.hostRoot));
}

// When this run began: a temporary file older than that is no write of
// this run's.
const qint64 runStart = QDateTime::currentSecsSinceEpoch();

} // namespace

// Removes what a killed write of this program left in a host folder: a
// temporary copy ".NAME.XXXXXX" (the pattern of the writes here) of a file
// NAME beside it, older than this run and untouched for a minute, so that
// no write still going on in another run loses its file. A folder is
// looked at once a run; never on a drive that maps the host's root.
void host_detail::removeStaleTemporaries(const Drive& drive, const QString& folder)
{
    if (drive.hostRoot == QLatin1String("/")) {
        return;
    }
    if (const auto root = host::lstatPath(drive.hostRoot); !root || S_ISLNK(root->st_mode)) {
        return;
    }
    static QMutex mutex;
    static QSet<QString> looked;
    {
        QMutexLocker locker(&mutex);
        if (looked.contains(folder)) {
            return;
        }
        looked.insert(folder);
    }
    static const QRegularExpression temporary(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}$"));
    const auto names = host::folderEntries(folder);
    if (!names) {
        return;
    }
    const qint64 quiet = std::min(runStart, QDateTime::currentSecsSinceEpoch() - 60);
    for (const QString& name : names.value()) {
        const auto match = temporary.match(name);
        if (!match.hasMatch() || !names->contains(match.captured(1))) {
            continue;
        }
        const QString path = host::join(folder, name);
        const auto info = host::lstatPath(path);
        const auto target = host::lstatPath(host::join(folder, match.captured(1)));
        if (!info || !S_ISREG(info->st_mode) || !target || !S_ISREG(target->st_mode) ||
            info->st_uid != ::geteuid() || qint64(info->st_mtim.tv_sec) >= quiet) {
            continue;
        }
        ::unlink(host::encodeName(path).constData());
    }
}

namespace {

// The device a mounted file system lies on, from sysfs; empty when unknown.
QString deviceOf(dev_t device)
{
    const QString uevent =
        QStringLiteral("/sys/dev/block/%1:%2/uevent").arg(major(device)).arg(minor(device));
    QFile file(uevent);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("DEVNAME=")) {
            return QStringLiteral("/dev/") + QString::fromLocal8Bit(line.mid(8));
        }
    }
    return {};
}

// A drive mounted from a FAT file system is checked once a run before its
// first change, as a disk image is, through the partition's device where
// this user may read it; where not, the check is the system's own.
Status checkMountedFat(const Drive& drive)
{
    struct statfs fileSystem {};
    if (::statfs(host::encodeName(drive.hostRoot).constData(), &fileSystem) != 0 ||
        fileSystem.f_type != MSDOS_SUPER_MAGIC) {
        return Status::success();
    }
    static QMutex mutex;
    static QHash<QString, Status> verdicts;
    QMutexLocker locker(&mutex);
    if (const auto kept = verdicts.constFind(drive.hostRoot); kept != verdicts.constEnd()) {
        return *kept;
    }
    Status verdict;
    const auto root = host::statPath(drive.hostRoot);
    const QString device = root ? deviceOf(root->st_dev) : QString();
    if (!device.isEmpty() && ::access(host::encodeName(device).constData(), R_OK) == 0) {
        const Status checked = checkFatFileSystem(device, 0);
        if (!checked && checked.error() == FileError::BadFormat) {
            verdict = Status::failure(
                FileError::PathFileAccess,
                QStringLiteral("the FAT file system of %1: is damaged (%2); repair it with "
                               "ScanDisk or fsck.fat first; nothing was changed")
                    .arg(drive.letter)
                    .arg(checked.message()));
        }
    }
    verdicts.insert(drive.hostRoot, verdict);
    return verdict;
}

} // namespace

Status checkChangeAllowed(const Drive& drive, const QString& host, bool lastMayBeLink)
{
    if (drive.hostRoot == QLatin1String("/")) {
        return Status::success();
    }
    if (const Status fat = checkMountedFat(drive); !fat) {
        return fat;
    }
    return host::checkNoLinksBeneath(drive.hostRoot, host, lastMayBeLink);
}

Result<QString> HostDrive::hostPath(const Machine&, const DrivePathParts& parts, const QString&,
                                    bool checkRoot) const
{
    if (checkRoot) {
        if (const Status root = checkDriveRoot(drive()); !root) {
            return root;
        }
    }

    QStringList resolved;
    // Once a component does not exist, nothing below it can.
    bool existing = true;
    for (const QString& component : parts.components) {
        if (component == QLatin1String(".")) {
            continue;
        }
        if (component == QLatin1String("..")) {
            if (!resolved.isEmpty()) {
                resolved.removeLast();
            }
            existing = true;
            continue;
        }
        const auto name = checkComponentName(component);
        if (!name) {
            return name.status();
        }
        if (existing) {
            const QString folder =
                resolved.isEmpty() ? drive().hostRoot
                                   : host::join(drive().hostRoot, resolved.join(QLatin1Char('/')));
            auto found = host::findEntry(folder, name.value());
            // A short name stands for its entry, as it does on Windows
            // (the command lines handed to programs carry short paths).
            if (!found && name.value().contains(QLatin1Char('~')) && isShortName(name.value())) {
                found = host::findByShortName(folder, name.value());
            }
            if (found) {
                resolved.append(*found);
                continue;
            }
            existing = false;
        }
        resolved.append(name.value());
    }
    if (resolved.isEmpty()) {
        return drive().hostRoot;
    }
    return host::join(drive().hostRoot, resolved.join(QLatin1Char('/')));
}

bool HostDrive::namesIgnoreCase() const
{
    struct statfs info {};
    return ::statfs(host::encodeName(drive().hostRoot).constData(), &info) == 0 &&
           info.f_type == MSDOS_SUPER_MAGIC;
}

Result<DiskIdentity> HostDrive::presentIdentity() const
{
    const QString& root = drive().hostRoot;
    const auto link = host::lstatPath(root);
    if (!link) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound,
            QStringLiteral("the drive's folder %1 is missing: is the disk mounted?").arg(root));
    }
    if (S_ISLNK(link->st_mode)) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound,
            QStringLiteral("the drive's folder %1 is now a symbolic link").arg(root));
    }
    if (!S_ISDIR(link->st_mode)) {
        return Result<DiskIdentity>::failure(FileError::PathNotFound,
                                             QStringLiteral("%1 is not a folder").arg(root));
    }
    const auto entries = host::folderEntries(root);
    if (!entries) {
        return entries.status();
    }
    // An unmounted drive leaves its mount point as an empty folder of the
    // host, where nothing of the disk's may be written.
    if (entries->isEmpty()) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound,
            QStringLiteral("the drive's folder %1 is empty: is the disk mounted?").arg(root));
    }
    return folderIdentity(root);
}

Result<EntryInfo> HostDrive::entryInfo(const Machine& machine, const QString& drivePath) const
{
    const auto found = existing(machine, drivePath);
    if (!found) {
        return found.status();
    }
    const struct stat& info = found->info;
    EntryInfo entry;
    entry.isFolder = S_ISDIR(info.st_mode);
    entry.size = entry.isFolder ? 0 : qint64(info.st_size);
    entry.attributes = hostAttributes(found->host).valueOr(0);
    entry.modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                                    info.st_mtim.tv_nsec / 1000000);
    return entry;
}

bool HostDrive::isExecutable(const Machine& machine, const QString& drivePath) const
{
    const auto host = machine.hostPath(drivePath);
    if (!host) {
        return false;
    }
    const QFileInfo info(host.value());
    return info.isFile() && info.isExecutable();
}

std::optional<EntryKey> HostDrive::entryKey(const Machine& machine, const QString& drivePath) const
{
    const QString real = realHostPath(machine, drivePath);
    if (real.isEmpty()) {
        return std::nullopt;
    }
    return EntryKey{real, QLatin1Char('/')};
}

Result<QStringList> HostDrive::trashCandidates(const Machine& machine,
                                               const QString& drivePath) const
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts || parts->components.isEmpty() || !host::hasWildcards(parts->components.last())) {
        const auto resolved = machine.hostPath(drivePath);
        if (!resolved) {
            return resolved.status();
        }
        return QStringList{resolved.value()};
    }
    const auto folder = machine.hostPath(parts->folder());
    if (!folder) {
        return folder.status();
    }
    const auto matching = host::matchingEntries(folder.value(), parts->components.last());
    if (!matching) {
        return matching.status();
    }
    QStringList candidates;
    for (const QString& name : matching.value()) {
        candidates.append(host::join(folder.value(), name));
    }
    return candidates;
}

Status HostDrive::moveToTrash(const Machine&, const Trash& trash, const QString& candidate) const
{
    if (const Status allowed = checkChangeAllowed(drive(), candidate, true); !allowed) {
        return allowed;
    }
    return trash.moveToTrash(candidate).status();
}

Result<QByteArray> HostDrive::readFile(const Machine& machine, const QString& drivePath) const
{
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved) {
        return resolved.status();
    }
    auto data = host::readWholeFile(resolved.value(), host::Links::Refuse);
    if (!data) {
        if (data.error() == FileError::FileNotFound) {
            return missing(resolved.value(), drivePath);
        }
        return failure(data.error(), drivePath, data.message());
    }
    return data;
}

Result<QString> HostDrive::changeableHostPath(const Machine& machine, const QString& drivePath,
                                              bool lastMayBeLink) const
{
    auto resolved = machine.hostPath(drivePath);
    if (!resolved) {
        return resolved;
    }
    if (const Status allowed = checkChangeAllowed(drive(), resolved.value(), lastMayBeLink);
        !allowed) {
        return allowed;
    }
    return resolved;
}

Result<QString> HostDrive::readableHostPath(const Machine& machine, const QString& drivePath) const
{
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved) {
        return resolved;
    }
    const auto info = host::statPath(resolved.value());
    if (!info) {
        return missing(resolved.value(), drivePath);
    }
    if (!S_ISREG(info->st_mode)) {
        return failure(host::notRegularError(info->st_mode), drivePath,
                       host::notRegularReason(info->st_mode));
    }
    return resolved;
}

void HostDrive::recoverLeftovers(const Machine& machine) const
{
    // The folders every install writes: the drive's root (LOGO.SYS,
    // MSDOS.SYS) and the Windows folder when it is on this drive.
    removeStaleTemporaries(drive(), drive().hostRoot);
    const auto parts = splitDrivePath(machine.windowsFolder());
    if (parts && parts->letter == drive().letter) {
        if (const auto windows = machine.hostPath(machine.windowsFolder());
            windows && host::isFolder(windows.value())) {
            removeStaleTemporaries(drive(), windows.value());
        }
    }
}

} // namespace vistamond::platform::host
