// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash.h"

#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/MountInfo.h"
#include "platform/UserFolders.h"
#include "platform/drives/DriveAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

QByteArray trashInfo(const QByteArray& encodedPath)
{
    return "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
           "\n";
}

// Makes a folder (and those above it) with the given mode when missing;
// false when there is something else in its place.
bool ensureFolder(const QString& path, mode_t mode)
{
    const auto info = host::lstatPath(path);
    if (info) {
        return S_ISDIR(info->st_mode);
    }
    const QString parent = host::parentOf(path);
    if (parent != path && !host::lstatPath(parent) && !ensureFolder(parent, 0700)) {
        return false;
    }
    return ::mkdir(host::encodeName(path).constData(), mode) == 0 || errno == EEXIST;
}

// The top folder of the mount that holds a path (given with its folders'
// links resolved): the longest mount point containing it whose device is the
// entry's; when no mount names that device (btrfs subvolumes, some overlay
// file systems), the longest containing mount point. std::nullopt when the
// mount table cannot be read. A walk up the folders to where the device
// changes would miss bind mounts, whose folders above carry the same device.
std::optional<QString> mountTopOf(const QString& path, dev_t device)
{
    // mountinfo gives each mount's device; /proc/mounts, all that some
    // systems have, does not.
    auto table = readMountInfo();
    if (!table || table->isEmpty()) {
        table = readProcMounts();
    }
    const QList<MountEntry> mounts = table.value_or(QList<MountEntry>());
    auto contains = [&](const QString& point) {
        return point == QLatin1String("/") || path == point ||
               path.startsWith(point + QLatin1Char('/'));
    };
    const MountEntry* best = nullptr;
    const MountEntry* anyDevice = nullptr;
    for (const MountEntry& mount : mounts) {
        if (!mount.point.startsWith(QLatin1Char('/')) || !contains(mount.point)) {
            continue;
        }
        if (!anyDevice || mount.point.size() >= anyDevice->point.size()) {
            anyDevice = &mount;
        }
        if (mount.knownDevice && mount.device == device &&
            (!best || mount.point.size() >= best->point.size())) {
            best = &mount;
        }
    }
    if (!best) {
        best = anyDevice;
    }
    if (!best) {
        return std::nullopt;
    }
    return best->point;
}

// Copies one regular file into a new one, as a trash on another disk needs
// it. Only a regular file is read: a device or a pipe would be read without
// end or block.
Status copyRegularFile(const QString& from, const QString& to, const struct stat& info)
{
    struct stat opened {};
    const auto in = host::openRegularFile(from, host::Links::Refuse, &opened);
    if (!in) {
        return Status::failure(in.error(), QStringLiteral("%1: %2").arg(from, in.message()));
    }
    const int out = ::open(host::encodeName(to).constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0) {
        const int error = errno;
        ::close(in.value());
        return Status::fromErrno(error, to);
    }
    Status copied = host::copyContent(in.value(), qint64(opened.st_size), out, from);
    ::close(in.value());
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    if (copied && (::futimens(out, times) != 0 || ::fsync(out) != 0)) {
        copied = host::lastError(to);
    }
    ::close(out);
    if (copied) {
        (void)host::copyDosAttributes(from, to);
    }
    return copied;
}

Status copyRecursively(const QString& from, const QString& to)
{
    const auto info = host::lstatPath(from);
    if (!info) {
        return host::lastError(from);
    }
    if (S_ISDIR(info->st_mode)) {
        if (::mkdir(host::encodeName(to).constData(), info->st_mode & 07777) != 0) {
            return host::lastError(to);
        }
        const auto entries = host::folderEntries(from);
        if (!entries) {
            return entries.status();
        }
        for (const QString& entry : entries.value()) {
            const Status copied = copyRecursively(host::join(from, entry), host::join(to, entry));
            if (!copied) {
                return copied;
            }
        }
        return Status::success();
    }
    if (S_ISLNK(info->st_mode)) {
        char target[4096];
        const ssize_t size =
            ::readlink(host::encodeName(from).constData(), target, sizeof target - 1);
        if (size < 0) {
            return host::lastError(from);
        }
        target[size] = '\0';
        if (::symlink(target, host::encodeName(to).constData()) != 0) {
            return host::lastError(to);
        }
        return Status::success();
    }
    if (!S_ISREG(info->st_mode)) {
        return Status::failure(host::notRegularError(info->st_mode),
                               QStringLiteral("%1: %2; it cannot be moved to the trash")
                                   .arg(from, host::notRegularReason(info->st_mode)));
    }
    return copyRegularFile(from, to, *info);
}

Status removeRecursively(const QString& path)
{
    const auto info = host::lstatPath(path);
    if (!info) {
        return host::lastError(path);
    }
    if (S_ISDIR(info->st_mode)) {
        const auto entries = host::folderEntries(path);
        if (!entries) {
            return entries.status();
        }
        for (const QString& entry : entries.value()) {
            const Status removed = removeRecursively(host::join(path, entry));
            if (!removed) {
                return removed;
            }
        }
        if (::rmdir(host::encodeName(path).constData()) != 0) {
            return host::lastError(path);
        }
        return Status::success();
    }
    if (::unlink(host::encodeName(path).constData()) != 0) {
        return host::lastError(path);
    }
    return Status::success();
}

enum class Transfer { Rename, CopyThenDelete };

// A name reserved in a trash folder: the entry's name in files/, free when
// it was reserved, and its info file, already written.
struct TrashSlot {
    QString name;
    QString infoFile;
    QString target;
};

// Makes a trash's folders and reserves a unique name there for an entry
// called name by creating its info file first (O_EXCL), with infoPath as
// the recorded origin. A name whose info file or files/ entry exists is
// passed over for the next "base.N.ext".
Result<TrashSlot> reserveSlot(const QString& trash, const QString& name, const QByteArray& infoPath)
{
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (!ensureFolder(trash, 0700) || !ensureFolder(files, 0700) || !ensureFolder(info, 0700)) {
        return Result<TrashSlot>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: cannot make the trash folders").arg(trash));
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 1; number < 100000; ++number) {
        const QString candidate =
            number == 1 ? name : QStringLiteral("%1.%2%3").arg(base).arg(number).arg(extension);
        const QString infoFile = host::join(info, candidate + QStringLiteral(".trashinfo"));
        const int fd = ::open(host::encodeName(infoFile).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return host::lastError(infoFile);
        }
        const QString target = host::join(files, candidate);
        if (host::lstatPath(target)) {
            ::close(fd);
            ::unlink(host::encodeName(infoFile).constData());
            continue;
        }
        const QByteArray text = trashInfo(infoPath);
        if (!host::writeAll(fd, text.constData(), text.size()) || ::fsync(fd) != 0) {
            const Status failure = host::lastError(infoFile);
            ::close(fd);
            ::unlink(host::encodeName(infoFile).constData());
            return failure;
        }
        ::close(fd);
        return TrashSlot{candidate, infoFile, target};
    }
    return Result<TrashSlot>::failure(FileError::AlreadyExists,
                                      QStringLiteral("%1: no free name in the trash").arg(name));
}

// Puts one entry into a trash folder: reserves a unique name (reserveSlot),
// then moves the entry into files/. A failed move takes the info file back.
// EXDEV from the rename is passed on so the caller can try another trash.
Result<QString> putInto(const QString& trash, const QString& source, const QByteArray& infoPath,
                        Transfer transfer, int* renameError = nullptr)
{
    const Result<TrashSlot> slot = reserveSlot(trash, host::nameOf(source), infoPath);
    if (!slot) {
        return slot.status();
    }
    const QString& candidate = slot->name;
    const QString& infoFile = slot->infoFile;
    const QString& target = slot->target;
    auto takeBack = [&](Status failure) {
        ::unlink(host::encodeName(infoFile).constData());
        return failure;
    };
    if (transfer == Transfer::Rename) {
        if (host::renameNoReplace(source, target) != 0) {
            const int error = errno;
            if (renameError) {
                *renameError = error;
            }
            return takeBack(Status::fromErrno(error, source));
        }
        return candidate;
    }
    const Status copied = copyRecursively(source, target);
    if (!copied) {
        removeRecursively(target);
        return takeBack(copied);
    }
    const Status removed = removeRecursively(source);
    if (!removed) {
        return removed;
    }
    return candidate;
}

// A volume's own trash, as the freedesktop.org Trash layout allows it: $topdir/.Trash/$uid
// when .Trash is a real folder with the sticky bit, else $topdir/.Trash-$uid
// (made when missing, and refused when it is not our own folder).
std::optional<QString> volumeTrash(const QString& top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = host::join(top, QStringLiteral(".Trash"));
    if (const auto info = host::lstatPath(shared);
        info && S_ISDIR(info->st_mode) && (info->st_mode & S_ISVTX)) {
        const QString own = host::join(shared, uid);
        if (ensureFolder(own, 0700)) {
            const auto mine = host::lstatPath(own);
            if (mine && S_ISDIR(mine->st_mode) && mine->st_uid == ::getuid()) {
                return own;
            }
        }
    }
    const QString single = host::join(top, QStringLiteral(".Trash-") + uid);
    if (!host::lstatPath(single) && ::mkdir(host::encodeName(single).constData(), 0700) != 0) {
        return std::nullopt;
    }
    const auto info = host::lstatPath(single);
    if (!info || !S_ISDIR(info->st_mode) || info->st_uid != ::getuid()) {
        return std::nullopt;
    }
    return single;
}

} // namespace

QString Trash::defaultHomeTrash()
{
    return QDir::cleanPath(userDataFolder() + QStringLiteral("/Trash"));
}

Trash::Trash(QString homeTrash) : m_homeTrash(QDir::cleanPath(std::move(homeTrash))) {}

Result<QString> Trash::moveToTrash(const QString& hostPath) const
{
    if (!QDir::isAbsolutePath(hostPath)) {
        return Result<QString>::failure(FileError::PathNotFound,
                                        QStringLiteral("%1: not an absolute path").arg(hostPath));
    }
    const QString path = QDir::cleanPath(hostPath);
    const auto info = host::lstatPath(path);
    if (!info) {
        return Status::failure(host::isFolder(host::parentOf(path)) ? FileError::FileNotFound
                                                                    : FileError::PathNotFound,
                               QStringLiteral("%1: not found").arg(path));
    }
    if (path == QLatin1String("/") || m_homeTrash == path ||
        m_homeTrash.startsWith(path + QLatin1Char('/')) ||
        path.startsWith(m_homeTrash + QLatin1Char('/'))) {
        return Result<QString>::failure(FileError::PermissionDenied,
                                        QStringLiteral("%1: cannot go to the trash").arg(path));
    }
    const QByteArray absolute = host::encodeName(path).toPercentEncoding("/");

    // The home trash is made first, so that it is known which device it is on.
    if (!ensureFolder(m_homeTrash, 0700)) {
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: cannot make the trash").arg(m_homeTrash));
    }
    const auto homeInfo = host::statPath(m_homeTrash);
    if (homeInfo && homeInfo->st_dev == info->st_dev) {
        int renameError = 0;
        auto moved = putInto(m_homeTrash, path, absolute, Transfer::Rename, &renameError);
        if (moved || renameError != EXDEV) {
            return moved;
        }
    }
    // On another mount: that mount's own trash, with the path relative to
    // its top folder. The host's root folder is never given a trash (a
    // machine bind-mounted from the root file system would otherwise make
    // one there); nor is a top folder that cannot take one. The home trash
    // takes a copy then.
    const QString parent = QFileInfo(host::parentOf(path)).canonicalFilePath();
    if (!parent.isEmpty()) {
        const QString real = host::join(parent, host::nameOf(path));
        const auto top = mountTopOf(real, info->st_dev);
        // A mount point cannot be renamed, and copying it away would empty
        // a mounted disk: it stays.
        if (top && real == *top) {
            return Result<QString>::failure(
                FileError::PermissionDenied,
                QStringLiteral("%1: is where a disk is mounted; it cannot go to the trash")
                    .arg(path));
        }
        if (top && *top != QLatin1String("/")) {
            if (const auto trash = volumeTrash(*top)) {
                const QString relative = real.mid(top->size() + 1);
                auto moved =
                    putInto(*trash, path, host::encodeName(relative).toPercentEncoding("/"),
                            Transfer::Rename);
                if (moved) {
                    return moved;
                }
            }
        }
    }
    return putInto(m_homeTrash, path, absolute, Transfer::CopyThenDelete);
}

Status Trash::receiveCopy(const QString& name, const QString& origin,
                          const std::function<Status(const QString& target)>& copy) const
{
    const Result<TrashSlot> slot =
        reserveSlot(m_homeTrash, name, host::encodeName(origin).toPercentEncoding("/"));
    if (!slot) {
        return slot.status();
    }
    if (const Status copied = copy(slot->target); !copied) {
        if (host::lstatPath(slot->target)) {
            removeRecursively(slot->target);
        }
        ::unlink(host::encodeName(slot->infoFile).constData());
        return copied;
    }
    return Status::success();
}

Status Trash::trashEntries(const Machine& machine, const QStringList& drivePaths) const
{
    // What every path names is found first, so that nothing goes when one
    // of the paths is wrong.
    QList<std::pair<const DriveAccess*, QString>> candidates;
    for (const QString& drivePath : drivePaths) {
        const auto at = locateDrive(machine, drivePath);
        if (!at) {
            return at.status();
        }
        const auto found = at->drive.trashCandidates(machine, drivePath);
        if (!found) {
            return found.status();
        }
        for (const QString& candidate : found.value()) {
            candidates.append({&at->drive, candidate});
        }
    }
    if (candidates.isEmpty()) {
        return Status::failure(
            FileError::FileNotFound,
            QStringLiteral("%1: nothing matches").arg(drivePaths.join(QStringLiteral(", "))));
    }
    Status first;
    for (const auto& [drive, candidate] : candidates) {
        const Status moved = drive->moveToTrash(machine, *this, candidate);
        if (!moved && first.ok()) {
            first = moved;
        }
    }
    return first;
}

} // namespace vistamond::platform
