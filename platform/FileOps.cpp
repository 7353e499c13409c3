// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileOps.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/ImageDrive.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Carries out file and folder operations on drive paths, either on the host file system or on a
// disk image. The public operations first ask whether a path is on an image and hand such work to
// the image functions; otherwise the machine resolves the drive path to a host path, the entry is
// examined, and only then is anything changed. Checks for folders, read-only files and existing
// targets come before the system call because the host would often allow what Windows refuses.
// Host copies are built under a temporary name and renamed into place. Failures name the drive
// path where one is at hand.
Status failure(FileError error, const QString& path, const QString& why = {})
{
    return Status::failure(
        error, QStringLiteral("%1: %2").arg(path, why.isEmpty() ? describe(error) : why));
}

// Why an entry that lstat() could not find is missing: the file itself
// (FileNotFound) or a folder on its way (PathNotFound).
Status missing(const QString& host, const QString& drivePath)
{
    // With a missing C:\docs\a.txt, the answer is FileNotFound if the docs folder is there and
    // PathNotFound if it is not.
    const FileError error =
        host::isFolder(host::parentOf(host)) ? FileError::FileNotFound : FileError::PathNotFound;
    return failure(error, drivePath);
}

// An existing entry of the machine: its host path and what stat() says.
struct Existing {
    QString host;
    struct stat info;
};

// Resolves a drive path and examines what it leads to. A path that cannot be resolved keeps the
// machine's own failure, while a path that resolves to nothing is sorted by missing().
Result<Existing> existing(const Machine& machine, const QString& drivePath)
{
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved)
        return resolved.status();
    const auto info = host::statPath(resolved.value());
    if (!info)
        return missing(resolved.value(), drivePath);
    return Existing{resolved.value(), *info};
}

// Attributes that cannot be read count as not read-only, so the operation goes on and the host's
// own permissions decide.
bool isReadOnly(const QString& host)
{
    const auto attributes = hostAttributes(host);
    return attributes && (attributes.value() & Attribute::ReadOnly);
}

// A copy of a host file's bytes into a new temporary file beside the
// target, renamed into place at the end.
Status copyHostFile(const QString& source, const QString& target, const QString& drivePath)
{
    // The source is opened as what it is: a link is not followed, and only a
    // regular file is read (a device would be read without end, a pipe
    // would block).
    struct stat info {};
    // The size, mode and times used below come from this call, so they describe the opened file
    // even if the name is given to another file during the copy.
    const auto opened = host::openRegularFile(source, host::Links::Refuse, &info);
    if (!opened)
        return Status::failure(opened.error(),
                               QStringLiteral("%1: %2").arg(source, opened.message()));
    const int in = opened.value();
    if (const Status replaceable = host::checkReplaceable(target); !replaceable) {
        ::close(in);
        return replaceable;
    }

    // The temporary file must be in the target's folder, because rename() replaces atomically only
    // within one file system. mkostemp() overwrites the six X characters in place, so from then on
    // pattern holds the real name for the clean-up and the rename.
    QByteArray pattern = host::encodeName(
        host::join(host::parentOf(target),
                   QStringLiteral(".") + host::nameOf(target) + QStringLiteral(".XXXXXX")));
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        // errno is saved first because close() may change it.
        const int error = errno;
        ::close(in);
        return Status::fromErrno(error, drivePath);
    }
    // For failures while both descriptors are open. The error is passed by value, so the calls
    // made here cannot change what is reported.
    auto fail = [&](int error) {
        ::close(in);
        ::close(out);
        ::unlink(pattern.constData());
        return Status::fromErrno(error, drivePath);
    };
    // This failure already carries a kind and a message, so it is returned as it is instead of
    // going through fail().
    if (const Status copied = host::copyContent(in, qint64(info.st_size), out, source); !copied) {
        ::close(in);
        ::close(out);
        ::unlink(pattern.constData());
        return copied;
    }
    // The extended attributes need write access, so the final mode comes
    // last.
    const mode_t mode = info.st_mode & 07777;
    // The bytes are flushed before the rename, so that a crash cannot leave the target's name on
    // unwritten data. Owner write is added for the attribute step: a source with mode 0444 gives
    // 0644 here and 0444 again further down.
    if (::fsync(out) != 0 || ::fchmod(out, mode | S_IWUSR) != 0)
        return fail(errno);
    ::close(in);
    // As on Windows, the copy carries the source's attributes and the
    // archive bit.
    const QString temporary = QFile::decodeName(pattern);
    host::copyDosAttributes(source, temporary);
    // The archive bit is added only when the attributes can be read and lack it. The result of
    // setting it is not examined, so it does not make the copy fail.
    if (const auto attributes = hostAttributes(temporary);
        attributes && !(attributes.value() & Attribute::Archive))
        setHostAttributes(temporary, attributes.value() | Attribute::Archive);
    // The times are set after the content is written, since writing would move the modification
    // time to now.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::fchmod(out, mode) != 0 || ::futimens(out, times) != 0) {
        // fail() cannot be used here: the source descriptor is already closed, and its number may
        // by now belong to another open file.
        const int error = errno;
        ::close(out);
        ::unlink(pattern.constData());
        return Status::fromErrno(error, drivePath);
    }
    ::close(out);
    // What took the destination's place meanwhile is not replaced.
    if (const Status replaceable = host::checkReplaceable(target); !replaceable) {
        ::unlink(pattern.constData());
        return replaceable;
    }
    // Until this call the old target is untouched, and every failure before it removes the
    // temporary file.
    if (::rename(pattern.constData(), host::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return Status::fromErrno(error, drivePath);
    }
    // The rename is an entry in the folder, so it is the folder that has to reach the disk for the
    // new name to last.
    host::syncFolder(host::parentOf(target));
    return Status::success();
}

// Deletes one entry that is not a folder. The read-only test is needed because unlink() asks for
// write permission on the folder and not on the file, so the host alone would let a read-only file
// go.
Status deleteOne(const QString& host, const QString& drivePath)
{
    const auto info = host::lstatPath(host);
    if (!info)
        return missing(host, drivePath);
    if (S_ISDIR(info->st_mode))
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    // A link is deleted as itself: it has no attributes of its own, and what
    // it leads to is neither asked nor touched.
    if (!S_ISLNK(info->st_mode) && isReadOnly(host))
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    if (::unlink(host::encodeName(host).constData()) != 0)
        return Status::fromErrno(errno, drivePath);
    return Status::success();
}

} // namespace

namespace {

// The real host path a drive path stands for, links resolved; empty when it
// does not exist.
QString realHostPath(const Machine& machine, const QString& drivePath)
{
    const auto host = machine.hostPath(drivePath);
    // A path that cannot be resolved gives the same empty string as a missing entry, so callers
    // must test for empty before they compare.
    return host ? QFileInfo(host.value()).canonicalFilePath() : QString();
}

} // namespace

bool isExecutable(const Machine& machine, const QString& drivePath)
{
    // Nothing on a disk image can be run by the host.
    if (image::isOnImage(machine, drivePath))
        return false;
    const auto host = machine.hostPath(drivePath);
    if (!host)
        return false;
    const QFileInfo info(host.value());
    return info.isFile() && info.isExecutable();
}

bool sameEntry(const Machine& machine, const QString& a, const QString& b)
{
    // An entry on an image and one in a host folder are never the same. For two image paths, both
    // must exist to have a canonical form.
    if (image::isOnImage(machine, a) || image::isOnImage(machine, b)) {
        if (!image::isOnImage(machine, a) || !image::isOnImage(machine, b))
            return false;
        const auto first = image::canonicalPath(machine, a);
        const auto second = image::canonicalPath(machine, b);
        if (!first || !second)
            return false;
        const auto driveA = machine.drive(first->at(0));
        const auto driveB = machine.drive(second->at(0));
        // Two letters can stand for the same partition, so the image and its offset are compared
        // in place of the letter. With D: and E: on one image and offset, D:\A.TXT and E:\A.TXT
        // both leave :\A.TXT after the first character and are equal.
        return driveA->image == driveB->image && driveA->imageOffset == driveB->imageOffset &&
               first->mid(1) == second->mid(1);
    }
    const QString realA = realHostPath(machine, a);
    // Without the test for empty, two missing paths would compare as equal.
    return !realA.isEmpty() && realA == realHostPath(machine, b);
}

bool isInsideOf(const Machine& machine, const QString& inner, const QString& outer)
{
    if (image::isOnImage(machine, inner) || image::isOnImage(machine, outer)) {
        if (!image::isOnImage(machine, inner) || !image::isOnImage(machine, outer))
            return false;
        const auto in = image::canonicalPath(machine, inner);
        auto out = image::canonicalPath(machine, outer);
        if (!in || !out || in->at(0) != out->at(0))
            return false;
        // The closing backslash makes the comparison end at a whole folder name: D:\AB\X is not
        // inside D:\A, although the text begins alike.
        QString folder = out.value();
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        // A path that already ends in a backslash, such as D:\, begins with itself, so equality
        // has to be ruled out separately.
        return in->startsWith(folder) && in.value() != out.value();
    }
    const QString realInner = realHostPath(machine, inner);
    QString realOuter = realHostPath(machine, outer);
    if (realInner.isEmpty() || realOuter.isEmpty() || realInner == realOuter)
        return false;
    // The same rule with host separators: /data/ab is not inside /data/a. A root of / keeps its
    // single slash.
    if (!realOuter.endsWith(QLatin1Char('/')))
        realOuter += QLatin1Char('/');
    return realInner.startsWith(realOuter);
}

namespace {

// A copy where the source or the destination (or both) is on a disk image:
// the bytes pass through memory, the destination is replaced atomically
// and gets the source's attributes with the archive bit, and its time.
Status copyWithImage(const Machine& machine, const QString& source, const QString& destination)
{
    const auto from = entryInfo(machine, source);
    if (!from)
        return from.status();
    if (from->isFolder)
        return failure(FileError::PermissionDenied, source, QStringLiteral("is a folder"));
    // When the destination cannot be examined it is treated as new; if its path is unusable, the
    // write below reports that.
    if (const auto to = entryInfo(machine, destination); to) {
        if (to->isFolder)
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is a folder; it is not replaced"));
        if (sameEntry(machine, source, destination))
            return failure(FileError::PathFileAccess, destination,
                           QStringLiteral("is the file being copied"));
        if (to->attributes & Attribute::ReadOnly)
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is read-only"));
    }
    const auto data = readFile(machine, source);
    if (!data)
        return data.status();
    // The source is known to be a plain file, so a directory bit is dropped before the attributes
    // are handed on.
    const quint32 attributes = (from->attributes & ~Attribute::Directory) | Attribute::Archive;
    if (image::isOnImage(machine, destination))
        return image::writeFile(machine, destination, data.value(), attributes, from->modified);
    // On a host folder the content goes first, because writeFile() puts a new file in place and
    // the time and attributes must land on that file.
    if (const Status written = writeFile(machine, destination, data.value()); !written)
        return written;
    const auto host = machine.hostPath(destination);
    if (!host)
        return host.status();
    // An invalid time leaves the file with the time of writing. Otherwise access and modification
    // time both get the source's modification time in whole seconds.
    if (from->modified.isValid()) {
        const qint64 seconds = from->modified.toSecsSinceEpoch();
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        ::utimensat(AT_FDCWD, host::encodeName(host.value()).constData(), times, 0);
    }
    // The result of this step is the result of the copy, so a failure here is reported although
    // the content is already in place.
    return setHostAttributes(host.value(), attributes);
}

// A rename or move where one side is on a disk image: within one image the
// tools move the entry; between drives a file is copied and the original
// deleted.
Status moveWithImage(const Machine& machine, const QString& source, const QString& target)
{
    const auto from = splitDrivePath(source);
    const auto to = splitDrivePath(target);
    // One letter is one drive: the same image and partition.
    if (from && to && from->letter == to->letter && image::isOnImage(machine, source))
        return image::moveEntry(machine, source, target);
    // From here on the move is between two drives. A target without components is a bare drive and
    // gives no name for the new file.
    if (!to || to->components.isEmpty())
        return failure(FileError::PathNotFound, target);
    if (const auto name = checkComponentName(to->components.last()); !name)
        return name.status();
    const auto info = entryInfo(machine, source);
    if (!info)
        return info.status();
    // copyFile() would replace an existing target, while a move must not, so this is checked
    // first.
    if (entryInfo(machine, target))
        return failure(FileError::AlreadyExists, target);
    if (info->isFolder)
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved to another drive"));
    // One side is on an image, so this call comes back to copyWithImage(). The original is deleted
    // only after the copy has succeeded, and a failed copy leaves it alone.
    if (const Status copied = copyFile(machine, source, target); !copied)
        return copied;
    return deleteFiles(machine, source);
}

} // namespace

Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath)
{
    if (image::isOnImage(machine, drivePath))
        return image::entryInfo(machine, drivePath);
    const auto found = existing(machine, drivePath);
    if (!found)
        return found.status();
    const struct stat& info = found->info;
    EntryInfo entry;
    entry.isFolder = S_ISDIR(info.st_mode);
    // Folders report a size of 0 in place of the host's own figure for the folder.
    entry.size = entry.isFolder ? 0 : qint64(info.st_size);
    // Attributes that cannot be read are given as 0 and do not make the call fail.
    entry.attributes = hostAttributes(found->host).valueOr(0);
    // Seconds and nanoseconds are joined into milliseconds: 5 s and 250000000 ns give 5250.
    entry.modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 +
                                                    info.st_mtim.tv_nsec / 1000000);
    return entry;
}

Status copyFile(const Machine& machine, const QString& source, const QString& destination)
{
    if (image::isOnImage(machine, source) || image::isOnImage(machine, destination))
        return copyWithImage(machine, source, destination);
    const auto from = machine.hostPath(source);
    if (!from)
        return from.status();
    const auto to = machine.hostPath(destination);
    if (!to)
        return to.status();
    // The entry itself is examined, not what a link leads to, so a link as the source is refused
    // as not being a regular file.
    const auto sourceInfo = host::lstatPath(from.value());
    if (!sourceInfo)
        return missing(from.value(), source);
    if (!S_ISREG(sourceInfo->st_mode))
        return failure(host::notRegularError(sourceInfo->st_mode), source,
                       host::notRegularReason(sourceInfo->st_mode));
    if (!host::isFolder(host::parentOf(to.value())))
        return failure(FileError::PathNotFound, destination);
    if (const auto targetInfo = host::lstatPath(to.value())) {
        if (!S_ISREG(targetInfo->st_mode))
            return failure(host::notRegularError(targetInfo->st_mode), destination,
                           host::notRegularReason(targetInfo->st_mode) +
                               QStringLiteral("; it is not replaced"));
        // Device and inode together identify a file, so this also catches another spelling and a
        // second hard link to the source.
        if (targetInfo->st_dev == sourceInfo->st_dev && targetInfo->st_ino == sourceInfo->st_ino)
            return failure(FileError::PathFileAccess, destination,
                           QStringLiteral("is the file being copied"));
        // Renaming over a file needs write permission only on its folder, so the read-only
        // attribute has to be tested here.
        if (isReadOnly(to.value()))
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is read-only"));
    }
    return copyHostFile(from.value(), to.value(), destination);
}

Status deleteFiles(const Machine& machine, const QString& pathOrPattern)
{
    if (image::isOnImage(machine, pathOrPattern))
        return image::deleteFiles(machine, pathOrPattern);
    const auto parts = splitDrivePath(pathOrPattern);
    // A path that cannot be split also takes this branch, so that hostPath() supplies the failure
    // for it.
    if (!parts || parts->components.isEmpty() || !host::hasWildcards(parts->components.last())) {
        const auto resolved = machine.hostPath(pathOrPattern);
        if (!resolved)
            return resolved.status();
        return deleteOne(resolved.value(), pathOrPattern);
    }
    // The matches are collected before the first deletion, so deleting does not disturb the
    // search.
    const auto matches = list(machine, pathOrPattern, 0);
    if (!matches)
        return matches.status();
    if (matches->isEmpty())
        return failure(FileError::FileNotFound, pathOrPattern, QStringLiteral("no file matches"));
    const auto folder = machine.hostPath(parts->folder());
    if (!folder)
        return folder.status();
    // Starts as success and keeps the first failure only. If the second of three matches is
    // read-only, the first and third are deleted and the second's failure is returned.
    Status first;
    for (const ListEntry& entry : matches.value()) {
        const Status deleted = deleteOne(host::join(folder.value(), entry.name), entry.name);
        if (!deleted && first.ok())
            first = deleted;
    }
    return first;
}

Status moveEntry(const Machine& machine, const QString& source, const QString& target)
{
    if (image::isOnImage(machine, source) || image::isOnImage(machine, target))
        return moveWithImage(machine, source, target);
    const auto from = machine.hostPath(source);
    if (!from)
        return from.status();
    const auto parts = splitDrivePath(target);
    if (!parts || parts->components.isEmpty())
        return failure(FileError::PathNotFound, target);
    const auto name = checkComponentName(parts->components.last());
    if (!name)
        return name.status();
    // The folder is resolved apart from the last component, because that name need not exist yet
    // and must keep the spelling the caller gave.
    const auto folder = machine.hostPath(parts->folder());
    if (!folder)
        return folder.status();
    const auto sourceInfo = host::lstatPath(from.value());
    if (!sourceInfo)
        return missing(from.value(), source);
    if (!host::isFolder(folder.value()))
        return failure(FileError::PathNotFound, target);

    const QString to = host::join(folder.value(), name.value());
    // An entry of another spelling is the same name to Windows; only the
    // source itself may be renamed onto it (a change of case).
    if (const auto existing = host::findEntry(folder.value(), name.value())) {
        // The match may be the source under another spelling; device and inode decide that, since
        // the names may differ in case.
        const auto existingInfo = host::lstatPath(host::join(folder.value(), *existing));
        const bool same = existingInfo && existingInfo->st_dev == sourceInfo->st_dev &&
                          existingInfo->st_ino == sourceInfo->st_ino;
        if (!same)
            return failure(FileError::AlreadyExists, target);
        // The entry already has exactly the wanted name. A change such as readme.txt to README.TXT
        // goes on to the rename.
        if (*existing == name.value())
            return Status::success();
        if (::rename(host::encodeName(from.value()).constData(),
                     host::encodeName(to).constData()) != 0)
            return Status::fromErrno(errno, target);
        return Status::success();
    }
    if (host::renameNoReplace(from.value(), to) == 0)
        return Status::success();
    // EXDEV means that the two paths are on different host file systems, which can happen even
    // under one drive letter. Only then is copying tried; other errors are final.
    if (errno != EXDEV)
        return Status::fromErrno(errno, target);
    // copyHostFile() handles one regular file, so a folder stops here before anything is written.
    if (S_ISDIR(sourceInfo->st_mode))
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved to another drive"));
    const Status copied = copyHostFile(from.value(), to, target);
    if (!copied)
        return copied;
    // If the original cannot be removed, the finished copy stays and the failure names the source.
    if (::unlink(host::encodeName(from.value()).constData()) != 0)
        return Status::fromErrno(errno, source);
    return Status::success();
}

Status createFolder(const Machine& machine, const QString& drivePath)
{
    if (image::isOnImage(machine, drivePath))
        return image::createFolder(machine, drivePath);
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved)
        return resolved.status();
    // A link counts as existing even when it leads nowhere, because the link itself is examined.
    if (host::lstatPath(resolved.value()))
        return failure(FileError::AlreadyExists, drivePath);
    if (!host::isFolder(host::parentOf(resolved.value())))
        return failure(FileError::PathNotFound, drivePath);
    // The process's umask takes bits away from 0777, so a umask of 022 gives 0755.
    if (::mkdir(host::encodeName(resolved.value()).constData(), 0777) != 0)
        return Status::fromErrno(errno, drivePath);
    return Status::success();
}

// Works from the drive down, one component at a time: for C:\a\b it looks at C:\a and then at
// C:\a\b. A path without components succeeds at once. After a failure, the folders made so far
// remain.
Status createFolders(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts)
        return machine.hostPath(drivePath).status();
    QString path = QString(parts->letter) + QStringLiteral(":");
    for (const QString& component : parts->components) {
        path += QLatin1Char('\\') + component;
        if (image::isOnImage(machine, path)) {
            const auto info = entryInfo(machine, path);
            // Anything other than an existing folder goes on to createFolder(), which also gives
            // the failure when a file is in the way.
            if (info && info->isFolder)
                continue;
        } else {
            const auto resolved = machine.hostPath(path);
            if (!resolved)
                return resolved.status();
            if (host::isFolder(resolved.value()))
                continue;
        }
        const Status created = createFolder(machine, path);
        if (!created)
            return created;
    }
    return Status::success();
}

Status removeFolder(const Machine& machine, const QString& drivePath)
{
    if (image::isOnImage(machine, drivePath))
        return image::removeFolder(machine, drivePath);
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved)
        return resolved.status();
    const auto info = host::lstatPath(resolved.value());
    if (!info)
        return missing(resolved.value(), drivePath);
    // A link to a folder is refused as well, since the link itself is examined and is not a
    // folder.
    if (!S_ISDIR(info->st_mode))
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not a folder"));
    if (isReadOnly(resolved.value()))
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    if (::rmdir(host::encodeName(resolved.value()).constData()) != 0) {
        // The host may report a folder with content by either value. They are caught here because
        // fileErrorFromErrno() would turn both into AlreadyExists, which makes no sense for a
        // removal.
        if (errno == ENOTEMPTY || errno == EEXIST)
            return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not empty"));
        return Status::fromErrno(errno, drivePath);
    }
    return Status::success();
}

Result<QByteArray> readFile(const Machine& machine, const QString& drivePath)
{
    if (image::isOnImage(machine, drivePath))
        return image::readFile(machine, drivePath);
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved)
        return resolved.status();
    auto data = host::readWholeFile(resolved.value(), host::Links::Refuse);
    if (!data) {
        // The reader's FileNotFound is looked at again, so that a missing folder on the way is
        // reported as PathNotFound.
        if (data.error() == FileError::FileNotFound)
            return missing(resolved.value(), drivePath);
        return failure(data.error(), drivePath, data.message());
    }
    return data;
}

Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data)
{
    if (image::isOnImage(machine, drivePath))
        return image::writeFile(machine, drivePath, data);
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved)
        return resolved.status();
    if (!host::isFolder(host::parentOf(resolved.value())))
        return failure(FileError::PathNotFound, drivePath);
    // A missing file is fine and is created. An existing one is tested because replacing it by
    // rename would not be stopped by its own permissions.
    if (const auto info = host::lstatPath(resolved.value())) {
        if (!S_ISREG(info->st_mode))
            return failure(host::notRegularError(info->st_mode), drivePath,
                           host::notRegularReason(info->st_mode) +
                               QStringLiteral("; it is not replaced"));
        if (isReadOnly(resolved.value()))
            return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    }
    const Status written = host::writeAtomically(resolved.value(), data);
    // The kind is kept, but the text is built anew around the drive path that the caller knows.
    if (!written)
        return Status::failure(written.error(),
                               QStringLiteral("%1: %2").arg(drivePath, describe(written.error())));
    return written;
}

Result<QString> readableHostPath(const Machine& machine, const QString& drivePath)
{
    if (!image::isOnImage(machine, drivePath)) {
        const auto resolved = machine.hostPath(drivePath);
        if (!resolved)
            return resolved;
        // Links are followed here, so a link to a regular file is accepted, and the path returned
        // is still that of the link.
        const auto info = host::statPath(resolved.value());
        if (!info)
            return missing(resolved.value(), drivePath);
        if (!S_ISREG(info->st_mode))
            return failure(host::notRegularError(info->st_mode), drivePath,
                           host::notRegularReason(info->st_mode));
        return resolved;
    }
    return image::readableCopy(machine, drivePath);
}

// Takes the host path as given, without the drive lookup and the read-only test that writeFile()
// makes.
Status writeHostFileAtomically(const QString& hostPath, const QByteArray& data)
{
    return host::writeAtomically(hostPath, data);
}

} // namespace vistamond::platform
