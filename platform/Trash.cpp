// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Trash.h"

#include "platform/HostFiles.h"
#include "platform/Machine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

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
    if (info)
        return S_ISDIR(info->st_mode);
    const QString parent = host::parentOf(path);
    if (parent != path && !host::lstatPath(parent) && !ensureFolder(parent, 0700))
        return false;
    return ::mkdir(host::encodeName(path).constData(), mode) == 0 || errno == EEXIST;
}

// The volume's top folder: the last folder above the path on the same
// device.
QString topFolderOf(const QString& path, dev_t device)
{
    QString top = host::parentOf(path);
    while (top != QLatin1String("/")) {
        const QString up = host::parentOf(top);
        const auto info = host::statPath(up);
        if (!info || info->st_dev != device)
            break;
        top = up;
    }
    return top;
}

Status copyRecursively(const QString& from, const QString& to)
{
    const auto info = host::lstatPath(from);
    if (!info)
        return host::lastError(from);
    if (S_ISDIR(info->st_mode)) {
        if (::mkdir(host::encodeName(to).constData(), info->st_mode & 07777) != 0)
            return host::lastError(to);
        const auto entries = host::folderEntries(from);
        if (!entries)
            return entries.status();
        for (const QString& entry : entries.value()) {
            const Status copied = copyRecursively(host::join(from, entry), host::join(to, entry));
            if (!copied)
                return copied;
        }
        return Status::success();
    }
    if (S_ISLNK(info->st_mode)) {
        char target[4096];
        const ssize_t size =
            ::readlink(host::encodeName(from).constData(), target, sizeof target - 1);
        if (size < 0)
            return host::lastError(from);
        target[size] = '\0';
        if (::symlink(target, host::encodeName(to).constData()) != 0)
            return host::lastError(to);
        return Status::success();
    }
    if (!QFile::copy(from, to))
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1: cannot be copied").arg(from));
    host::copyDosAttributes(from, to);
    return Status::success();
}

Status removeRecursively(const QString& path)
{
    const auto info = host::lstatPath(path);
    if (!info)
        return host::lastError(path);
    if (S_ISDIR(info->st_mode)) {
        const auto entries = host::folderEntries(path);
        if (!entries)
            return entries.status();
        for (const QString& entry : entries.value()) {
            const Status removed = removeRecursively(host::join(path, entry));
            if (!removed)
                return removed;
        }
        if (::rmdir(host::encodeName(path).constData()) != 0)
            return host::lastError(path);
        return Status::success();
    }
    if (::unlink(host::encodeName(path).constData()) != 0)
        return host::lastError(path);
    return Status::success();
}

enum class Transfer { Rename, CopyThenDelete };

// Puts one entry into a trash folder: reserves a unique name by creating
// its info file first (O_EXCL), then moves the entry into files/. A failed
// move takes the info file back. EXDEV from the rename is passed on so the
// caller can try another trash.
Result<QString> putInto(const QString& trash, const QString& source, const QByteArray& infoPath,
                        Transfer transfer, int* renameError = nullptr)
{
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    if (!ensureFolder(trash, 0700) || !ensureFolder(files, 0700) || !ensureFolder(info, 0700))
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: cannot make the trash folders").arg(trash));
    const QString name = host::nameOf(source);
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
            if (errno == EEXIST)
                continue;
            return host::lastError(infoFile);
        }
        const QString target = host::join(files, candidate);
        if (host::lstatPath(target)) {
            ::close(fd);
            ::unlink(host::encodeName(infoFile).constData());
            continue;
        }
        const QByteArray text = trashInfo(infoPath);
        const bool written =
            ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
        ::close(fd);
        auto takeBack = [&](Status failure) {
            ::unlink(host::encodeName(infoFile).constData());
            return failure;
        };
        if (!written)
            return takeBack(host::lastError(infoFile));
        if (transfer == Transfer::Rename) {
            if (host::renameNoReplace(source, target) != 0) {
                const int error = errno;
                if (renameError)
                    *renameError = error;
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
        if (!removed)
            return removed;
        return candidate;
    }
    return Result<QString>::failure(FileError::AlreadyExists,
                                    QStringLiteral("%1: no free name in the trash").arg(name));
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
            if (mine && S_ISDIR(mine->st_mode) && mine->st_uid == ::getuid())
                return own;
        }
    }
    const QString single = host::join(top, QStringLiteral(".Trash-") + uid);
    if (!host::lstatPath(single) && ::mkdir(host::encodeName(single).constData(), 0700) != 0)
        return std::nullopt;
    const auto info = host::lstatPath(single);
    if (!info || !S_ISDIR(info->st_mode) || info->st_uid != ::getuid())
        return std::nullopt;
    return single;
}

} // namespace

QString Trash::defaultHomeTrash()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Trash"));
}

Trash::Trash(QString homeTrash) : m_homeTrash(QDir::cleanPath(std::move(homeTrash))) {}

Result<QString> Trash::moveToTrash(const QString& hostPath) const
{
    if (!QDir::isAbsolutePath(hostPath))
        return Result<QString>::failure(FileError::PathNotFound,
                                        QStringLiteral("%1: not an absolute path").arg(hostPath));
    const QString path = QDir::cleanPath(hostPath);
    const auto info = host::lstatPath(path);
    if (!info)
        return Status::failure(host::isFolder(host::parentOf(path)) ? FileError::FileNotFound
                                                                    : FileError::PathNotFound,
                               QStringLiteral("%1: not found").arg(path));
    if (path == QLatin1String("/") || m_homeTrash == path ||
        m_homeTrash.startsWith(path + QLatin1Char('/')) ||
        path.startsWith(m_homeTrash + QLatin1Char('/')))
        return Result<QString>::failure(FileError::PermissionDenied,
                                        QStringLiteral("%1: cannot go to the trash").arg(path));
    const QByteArray absolute = host::encodeName(path).toPercentEncoding("/");

    // The home trash is made first, so that it is known which device it is on.
    if (!ensureFolder(m_homeTrash, 0700))
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: cannot make the trash").arg(m_homeTrash));
    const auto homeInfo = host::statPath(m_homeTrash);
    if (homeInfo && homeInfo->st_dev == info->st_dev) {
        int renameError = 0;
        auto moved = putInto(m_homeTrash, path, absolute, Transfer::Rename, &renameError);
        if (moved || renameError != EXDEV)
            return moved;
    }
    // On another volume: the volume's own trash, with the path relative to
    // the volume's top folder.
    const QString top = topFolderOf(path, info->st_dev);
    if (const auto trash = volumeTrash(top)) {
        const QString relative = path.mid(top == QLatin1String("/") ? 1 : top.size() + 1);
        auto moved = putInto(*trash, path, host::encodeName(relative).toPercentEncoding("/"),
                             Transfer::Rename);
        if (moved)
            return moved;
    }
    return putInto(m_homeTrash, path, absolute, Transfer::CopyThenDelete);
}

Status Trash::trashEntries(const Machine& machine, const QStringList& drivePaths) const
{
    QStringList hostPaths;
    for (const QString& drivePath : drivePaths) {
        const auto parts = splitDrivePath(drivePath);
        if (!parts || parts->components.isEmpty() ||
            !host::hasWildcards(parts->components.last())) {
            const auto resolved = machine.hostPath(drivePath);
            if (!resolved)
                return resolved.status();
            hostPaths.append(resolved.value());
            continue;
        }
        const auto folder = machine.hostPath(parts->folder());
        if (!folder)
            return folder.status();
        const auto matching = host::matchingEntries(folder.value(), parts->components.last());
        if (!matching)
            return matching.status();
        for (const QString& name : matching.value())
            hostPaths.append(host::join(folder.value(), name));
    }
    if (hostPaths.isEmpty())
        return Status::failure(
            FileError::FileNotFound,
            QStringLiteral("%1: nothing matches").arg(drivePaths.join(QStringLiteral(", "))));
    Status first;
    for (const QString& path : hostPaths) {
        const auto moved = moveToTrash(path);
        if (!moved && first.ok())
            first = moved.status();
    }
    return first;
}

} // namespace vistamond::platform
