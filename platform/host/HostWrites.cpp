// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host/HostDrive.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/TempFiles.h"
#include "platform/drives/CrossDrive.h"
#include "platform/host/HostDriveDetail.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::host {
using host_detail::failure;
using host_detail::isReadOnly;
using host_detail::missing;
using host_detail::removeStaleTemporaries;

namespace {

// A copy of a host file's bytes into a new temporary file beside the
// target, renamed into place at the end.
Status copyHostFile(const QString& source, const QString& target, const QString& drivePath)
{
    // The source is opened as what it is: a link is not followed, and only a
    // regular file is read (a device would be read without end, a pipe
    // would block).
    struct stat info {};
    // Size, mode and times used further down all come from this info, filled in for the file that
    // was opened, so a later change of the name's target does not mix two files.
    const auto opened = host::openRegularFile(source, host::Links::Refuse, &info);
    if (!opened) {
        return Status::failure(opened.error(),
                               QStringLiteral("%1: %2").arg(source, opened.message()));
    }
    const int in = opened.value();
    // Checked before any bytes are copied, and once more just before the rename, since the copy
    // can take long enough for the target to change.
    if (const Status replaceable = host::checkReplaceable(target); !replaceable) {
        ::close(in);
        return replaceable;
    }

    // The temporary file stands in the target's own folder because rename() cannot cross file
    // systems. mkostemp() writes the chosen letters over the X's in this buffer, which from then
    // on holds the real name for unlink() and rename().
    QByteArray pattern = host::encodeName(
        host::join(host::parentOf(target),
                   QStringLiteral(".") + host::nameOf(target) + QStringLiteral(".XXXXXX")));
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        // Saved first, as close() may change errno.
        const int error = errno;
        ::close(in);
        return Status::fromErrno(error, drivePath);
    }
    // The error is passed by value, so errno is read before the clean-up calls can change it.
    // Usable only while both descriptors are open; once the source is closed, the later exits
    // clean up by themselves.
    auto fail = [&](int error) {
        ::close(in);
        ::close(out);
        ::unlink(pattern.constData());
        return Status::fromErrno(error, drivePath);
    };
    if (const Status copied = host::copyContent(in, qint64(info.st_size), out, source); !copied) {
        ::close(in);
        ::close(out);
        ::unlink(pattern.constData());
        return copied;
    }
    // The extended attributes need write access, so the final mode comes
    // last.
    const mode_t mode = info.st_mode & 07777;
    // The content has to be on the disk before the rename. Otherwise a crash could leave the
    // target's name on a file whose data was never written, with the old content gone.
    if (::fsync(out) != 0) {
        return fail(errno);
    }
    // A file system that keeps no mode (FUSE FAT mounts) gets the copy
    // without one; the user is told once.
    bool modeKept = true;
    // The owner's write bit is added for the time being: a source of mode 0444 gives a temporary
    // file of 0644, and the exact mode is set once the attributes are in place.
    if (::fchmod(out, mode | S_IWUSR) != 0) {
        if (!host::keepsNothing(errno)) {
            return fail(errno);
        }
        modeKept = false;
        host::noteAttributesNotKept(target);
    }
    ::close(in);
    // As on Windows, the copy carries the source's attributes and the
    // archive bit.
    const QString temporary = QFile::decodeName(pattern);
    if (const Status kept = host::copyDosAttributes(source, temporary); !kept) {
        ::close(out);
        ::unlink(pattern.constData());
        return kept;
    }
    // The archive bit is added to what was just copied, so the other attributes stay. A failure
    // here does not fail the copy.
    if (const auto attributes = hostAttributes(temporary);
        attributes && !(attributes.value() & Attribute::Archive)) {
        setHostAttributes(temporary, attributes.value() | Attribute::Archive);
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    // The times are set after the content is written, as each write would move the modification
    // time. The mode is not tried again where the file system has already refused to keep it.
    if ((modeKept && ::fchmod(out, mode) != 0) ||
        (::futimens(out, times) != 0 && !host::keepsNothing(errno))) {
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
    // rename() replaces the target in one step: other programs see the old file or the complete
    // new one, and a failure leaves the old one as it was.
    if (::rename(pattern.constData(), host::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return Status::fromErrno(error, drivePath);
    }
    // The rename is a change to the folder, which the fsync() of the file does not cover.
    host::syncFolder(host::parentOf(target));
    return Status::success();
}

Status deleteOne(const QString& host, const QString& drivePath)
{
    // Looks at the entry itself, so a link whose target is gone can still be deleted.
    const auto info = host::lstatPath(host);
    if (!info) {
        return missing(host, drivePath);
    }
    if (S_ISDIR(info->st_mode)) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    }
    // A link is deleted as itself: it has no attributes of its own, and what
    // it leads to is neither asked nor touched.
    if (!S_ISLNK(info->st_mode) && isReadOnly(host)) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    }
    // unlink() asks for write permission on the folder, not on the file. The read-only check above
    // is therefore what protects such a file; the system call would remove it.
    if (::unlink(host::encodeName(host).constData()) != 0) {
        return Status::fromErrno(errno, drivePath);
    }
    return Status::success();
}

} // namespace

Status HostDrive::writeFile(const Machine& machine, const QString& drivePath,
                            const QByteArray& data, std::optional<quint32> attributes,
                            const QDateTime& modified) const
{
    // The last argument is true where the path names the entry to be changed, and false, as in
    // createTempFile(), where it names the folder in which something changes.
    const auto resolved = changeableHostPath(machine, drivePath, true);
    if (!resolved) {
        return resolved.status();
    }
    if (!host::isFolder(host::parentOf(resolved.value()))) {
        return failure(FileError::PathNotFound, drivePath);
    }
    removeStaleTemporaries(drive(), host::parentOf(resolved.value()));
    // No entry at this name is fine and means a new file. A link is not a regular file here, so it
    // is refused and not written through.
    if (const auto info = host::lstatPath(resolved.value())) {
        if (!S_ISREG(info->st_mode)) {
            return failure(host::notRegularError(info->st_mode), drivePath,
                           host::notRegularReason(info->st_mode) +
                               QStringLiteral("; it is not replaced"));
        }
        if (isReadOnly(resolved.value())) {
            return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
        }
    }
    // The failure is worded anew with the drive path, so the caller reads the path it passed in.
    const Status written = host::writeAtomically(resolved.value(), data);
    if (!written) {
        return Status::failure(written.error(),
                               QStringLiteral("%1: %2").arg(drivePath, describe(written.error())));
    }
    // An invalid date leaves the file with the time of the write. A valid one is cut to whole
    // seconds and set as both access and modification time; if that fails, the write still counts
    // as done.
    if (modified.isValid()) {
        const qint64 seconds = modified.toSecsSinceEpoch();
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        ::utimensat(AT_FDCWD, host::encodeName(resolved.value()).constData(), times, 0);
    }
    // Comes last, when the new content is already in place. A failure returned from here means
    // that the attributes were not set, not that the data is missing.
    if (attributes) {
        return setHostAttributes(resolved.value(), *attributes);
    }
    return written;
}

Status HostDrive::copyFileFrom(const Machine& machine, const DriveAccess& sourceDrive,
                               const QString& source, const QString& destination) const
{
    // A source that is not kept in host files has no host path to open, so its content goes
    // through memory.
    if (!sourceDrive.holdsHostFiles()) {
        return copyThroughMemory(machine, sourceDrive, source, *this, destination);
    }
    const auto from = machine.hostPath(source);
    if (!from) {
        return from.status();
    }
    const auto to = changeableHostPath(machine, destination, true);
    if (!to) {
        return to.status();
    }
    // The source is checked before the destination folder is touched, so a missing source is
    // reported without any clean-up there.
    const auto sourceInfo = host::lstatPath(from.value());
    if (!sourceInfo) {
        return missing(from.value(), source);
    }
    if (!S_ISREG(sourceInfo->st_mode)) {
        return failure(host::notRegularError(sourceInfo->st_mode), source,
                       host::notRegularReason(sourceInfo->st_mode));
    }
    if (!host::isFolder(host::parentOf(to.value()))) {
        return failure(FileError::PathNotFound, destination);
    }
    removeStaleTemporaries(drive(), host::parentOf(to.value()));
    if (const auto targetInfo = host::lstatPath(to.value())) {
        if (!S_ISREG(targetInfo->st_mode)) {
            return failure(host::notRegularError(targetInfo->st_mode), destination,
                           host::notRegularReason(targetInfo->st_mode) +
                               QStringLiteral("; it is not replaced"));
        }
        // Device and inode tell whether two paths lead to one file, which comparing the paths
        // would miss for hard links.
        if (targetInfo->st_dev == sourceInfo->st_dev && targetInfo->st_ino == sourceInfo->st_ino) {
            return failure(FileError::PathFileAccess, destination,
                           QStringLiteral("is the file being copied"));
        }
        if (isReadOnly(to.value())) {
            return failure(FileError::PermissionDenied, destination,
                           QStringLiteral("is read-only"));
        }
    }
    return copyHostFile(from.value(), to.value(), destination);
}

Status HostDrive::moveEntryFrom(const Machine& machine, const DriveAccess& sourceDrive,
                                const QString& source, const QString& target) const
{
    if (!sourceDrive.holdsHostFiles()) {
        return moveAcrossDrives(machine, source, target);
    }
    const auto from = machine.hostPath(source);
    if (!from) {
        return from.status();
    }
    // The target is not resolved as a whole: its folder is, and the checked last component is
    // joined on afterwards. That keeps the spelling asked for, which a change of case depends on.
    const auto parts = splitDrivePath(target);
    if (!parts || parts->components.isEmpty()) {
        return failure(FileError::PathNotFound, target);
    }
    const auto name = checkComponentName(parts->components.last());
    if (!name) {
        return name.status();
    }
    const auto folder = machine.hostPath(parts->folder());
    if (!folder) {
        return folder.status();
    }
    // Both ends are checked before anything is changed: the source entry, which will disappear,
    // and the folder that receives it.
    if (const Status allowed = checkChangeAllowed(sourceDrive.drive(), from.value(), true);
        !allowed) {
        return allowed;
    }
    if (const Status allowed = checkChangeAllowed(drive(), folder.value(), false); !allowed) {
        return allowed;
    }
    const auto sourceInfo = host::lstatPath(from.value());
    if (!sourceInfo) {
        return missing(from.value(), source);
    }
    if (!host::isFolder(folder.value())) {
        return failure(FileError::PathNotFound, target);
    }

    const QString to = host::join(folder.value(), name.value());
    // An entry of another spelling is the same name to Windows; only the
    // source itself may be renamed onto it (a change of case).
    if (const auto existing = host::findEntry(folder.value(), name.value())) {
        const auto existingInfo = host::lstatPath(host::join(folder.value(), *existing));
        const bool same = existingInfo && existingInfo->st_dev == sourceInfo->st_dev &&
                          existingInfo->st_ino == sourceInfo->st_ino;
        if (!same) {
            return failure(FileError::AlreadyExists, target);
        }
        // The entry already has exactly this name, so the move is done without a call.
        if (*existing == name.value()) {
            return Status::success();
        }
        // Renaming "readme.txt" to "README.TXT" ends up here: the entry found is the source
        // itself, and only the spelling differs.
        if (::rename(host::encodeName(from.value()).constData(),
                     host::encodeName(to).constData()) != 0) {
            return Status::fromErrno(errno, target);
        }
        return Status::success();
    }
    // Refuses to replace, so an entry that appeared after the search above is not overwritten. The
    // error is in errno and must be read before another call.
    if (host::renameNoReplace(from.value(), to) == 0) {
        return Status::success();
    }
    // Only a move between file systems goes on to the copy. It can happen between two host drives,
    // or within one that has another file system mounted below it.
    if (errno != EXDEV) {
        return Status::fromErrno(errno, target);
    }
    if (S_ISDIR(sourceInfo->st_mode)) {
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved to another drive"));
    }
    // The source is removed only after the copy is complete under its final name. If the copy
    // fails, the source is untouched; if the unlink() fails, both files exist and the error names
    // the source.
    const Status copied = copyHostFile(from.value(), to, target);
    if (!copied) {
        return copied;
    }
    if (::unlink(host::encodeName(from.value()).constData()) != 0) {
        return Status::fromErrno(errno, source);
    }
    return Status::success();
}

Status HostDrive::changeFiles(const Machine& machine, const QList<FileChange>& changes) const
{
    return changeFilesOneByOne(machine, changes);
}

Status HostDrive::deleteFiles(const Machine& machine, const QString& pathOrPattern) const
{
    const auto parts = splitDrivePath(pathOrPattern);
    // Without a wildcard in the last component exactly one entry is meant, and deleteOne() reports
    // what is wrong with it. This way also reaches hidden and system files.
    if (!parts || parts->components.isEmpty() || !host::hasWildcards(parts->components.last())) {
        const auto resolved = changeableHostPath(machine, pathOrPattern, true);
        if (!resolved) {
            return resolved.status();
        }
        return deleteOne(resolved.value(), pathOrPattern);
    }
    // With a mask of 0, list() leaves out folders and hidden and system files, so a pattern such
    // as "*.*" does not delete them. Read-only files are listed and then refused by deleteOne().
    const auto matches = list(machine, pathOrPattern, 0);
    if (!matches) {
        return matches.status();
    }
    if (matches->isEmpty()) {
        return failure(FileError::FileNotFound, pathOrPattern, QStringLiteral("no file matches"));
    }
    const auto folder = changeableHostPath(machine, parts->folder(), false);
    if (!folder) {
        return folder.status();
    }
    Status first;
    // One failure does not stop the others, and the first is what the caller gets. If the second
    // of three matches is read-only, the first and third are deleted and the error names the
    // second.
    for (const ListEntry& entry : matches.value()) {
        const Status deleted = deleteOne(host::join(folder.value(), entry.name), entry.name);
        if (!deleted && first.ok()) {
            first = deleted;
        }
    }
    return first;
}

Status HostDrive::createFolder(const Machine& machine, const QString& drivePath) const
{
    const auto resolved = changeableHostPath(machine, drivePath, true);
    if (!resolved) {
        return resolved.status();
    }
    // A link with a missing target counts as existing too, because the entry itself is looked at.
    if (host::lstatPath(resolved.value())) {
        return failure(FileError::AlreadyExists, drivePath);
    }
    if (!host::isFolder(host::parentOf(resolved.value()))) {
        return failure(FileError::PathNotFound, drivePath);
    }
    // The mode asked for is the widest; the process's umask narrows it.
    if (::mkdir(host::encodeName(resolved.value()).constData(), 0777) != 0) {
        return Status::fromErrno(errno, drivePath);
    }
    return Status::success();
}

Status HostDrive::removeFolder(const Machine& machine, const QString& drivePath) const
{
    const auto resolved = changeableHostPath(machine, drivePath, true);
    if (!resolved) {
        return resolved.status();
    }
    const auto info = host::lstatPath(resolved.value());
    if (!info) {
        return missing(resolved.value(), drivePath);
    }
    // A link to a folder is refused here as well, since the entry itself is looked at and not what
    // it leads to.
    if (!S_ISDIR(info->st_mode)) {
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not a folder"));
    }
    if (isReadOnly(resolved.value())) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    }
    const QByteArray parent = host::encodeName(host::parentOf(resolved.value()));
    // Has to be asked before rmdir(), because removing the folder changes its parent.
    const bool remembered = host::rememberedIsCurrent(parent);
    if (::rmdir(host::encodeName(resolved.value()).constData()) != 0) {
        // POSIX lets a system report a folder that still has entries with either of these codes.
        if (errno == ENOTEMPTY || errno == EEXIST) {
            return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not empty"));
        }
        return Status::fromErrno(errno, drivePath);
    }
    // The removal is noted only if what was remembered of the parent was current beforehand;
    // noting it on top of outdated knowledge would make that look current.
    if (remembered) {
        host::rememberOwnChange(parent, host::encodeName(host::nameOf(resolved.value())), {});
    }
    return Status::success();
}

Result<QString> HostDrive::createTempFile(const Machine& machine, const QString& folder,
                                          const QString& prefix) const
{
    const auto hostFolder = changeableHostPath(machine, folder, false);
    if (!hostFolder) {
        return hostFolder.status();
    }
    if (!host::isFolder(hostFolder.value())) {
        return Result<QString>::failure(FileError::PathNotFound,
                                        QStringLiteral("%1: folder not found").arg(folder));
    }
    const auto checked = temp_files::nameHead(prefix, u"\\/:*?\"<>|");
    if (!checked) {
        return checked.status();
    }
    const QString& head = checked.value();
    // The separator is put back when the result is built, so "C:\TEMP" and "C:\TEMP\" give the
    // same path with a single one.
    const QString drivePath = temp_files::withoutTrailingSeparators(folder);
    // The numbers are tried in turn from a random start, as the platform
    // counts on from the time; the first name free of any spelling wins.
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 step = 0; step < 0xffff; ++step) {
        // Keeps the number within 1 to 0xffff and goes through each value once. A start of 0xffff
        // gives 0xffff at step 0 and wraps to 1 at step 1; 0 is never used.
        const quint32 number = (start + step - 1) % 0xffff + 1;
        const QString name = head + QString::number(number, 16) + QStringLiteral(".tmp");
        // O_EXCL alone would notice only the exact spelling on a host file system that tells upper
        // from lower case.
        if (host::findEntry(hostFolder.value(), name)) {
            continue;
        }
        // O_EXCL makes the test and the creation one step, so two programs trying the same number
        // cannot both get it.
        const int fd = ::open(host::encodeName(host::join(hostFolder.value(), name)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The empty file stays behind and holds the name for the caller, who gets a drive path and
        // no open file.
        if (fd >= 0) {
            ::close(fd);
            return drivePath + QLatin1Char('\\') + name;
        }
        // A name taken since the search only means trying the next number. Any other error, such
        // as a folder without write permission, ends the search at once.
        if (errno != EEXIST) {
            return Status::fromErrno(errno, folder);
        }
    }
    return Result<QString>::failure(FileError::AlreadyExists,
                                    QStringLiteral("%1: no free temporary name").arg(folder));
}

} // namespace vistamond::platform::host
