// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HostFiles.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vistamond::platform::host {

std::optional<struct stat> statPath(const QString& path)
{
    struct stat info {};
    if (::stat(encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

std::optional<struct stat> lstatPath(const QString& path)
{
    struct stat info {};
    if (::lstat(encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

bool isFolder(const QString& path)
{
    const auto info = statPath(path);
    return info && S_ISDIR(info->st_mode);
}

Result<QStringList> folderEntries(const QString& folder)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encodeName(folder).constData()), &::closedir);
    if (!dir) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return Status::failure(FileError::PathNotFound,
                                   QStringLiteral("%1: folder not found").arg(folder));
        }
        return Status::fromErrno(error, folder);
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..") {
            continue;
        }
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) != raw) {
            continue;
        }
        names.append(name);
    }
    return names;
}

namespace {

// Both of the same length, ASCII only; whatever the C library's locale.
bool equalIgnoringAsciiCase(const char* a, const char* b)
{
    for (; *a; ++a, ++b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(*a) != lower(*b)) {
            return false;
        }
    }
    return true;
}

// The names of the last folder read in full, with the folder's stat at the
// start of that reading: while the folder's time stamps and identity are
// the same, its names are too.
struct RememberedFolder {
    QByteArray folder;
    struct stat before {};
    // Every ASCII name, and the same lowered, each closed by '/', which no
    // name holds.
    QByteArray names;
    QByteArray lowered;
    // Whether some name has other bytes: a lookup then reads the folder
    // again, as only the decoded name can say whether it matches.
    bool otherNames = false;
};

// A few folders are kept, so that a lookup in another folder between two
// in the logo folder does not drop the logo folder's names.
constexpr qsizetype rememberedFolderCount = 8;
std::mutex rememberedLock;
QList<RememberedFolder> remembered;

// The same folder whatever slashes end its path.
QByteArray folderKey(QByteArray folder)
{
    while (folder.size() > 1 && folder.endsWith('/')) {
        folder.chop(1);
    }
    return folder;
}

// The kept names of a folder; the lock is held.
RememberedFolder* rememberedFor(const QByteArray& folder)
{
    const QByteArray key = folderKey(folder);
    for (RememberedFolder& kept : remembered) {
        if (kept.folder == key) {
            return &kept;
        }
    }
    return nullptr;
}

void forgetFolder(const QByteArray& folder)
{
    const QByteArray key = folderKey(folder);
    remembered.removeIf([&](const RememberedFolder& kept) { return kept.folder == key; });
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFolderState(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && sameTime(a.st_mtim, b.st_mtim) &&
           sameTime(a.st_ctim, b.st_ctim);
}

// Whether a time stamp is older than the clock tick a reading started in by
// at least the file system's granularity. Only the host's own file systems
// with fine time stamps are trusted to the tick; any other (FAT keeps two
// seconds, a network drive the server's clock) only for a folder left
// alone for a few seconds.
bool olderThan(const timespec& stamp, const timespec& started, bool fineStamps)
{
    const qint64 margin = fineStamps ? 0 : 3;
    return stamp.tv_sec + margin < started.tv_sec ||
           (stamp.tv_sec + margin == started.tv_sec && stamp.tv_nsec < started.tv_nsec);
}

// Whether a folder lies on one of the host's own file systems (ext2/3/4,
// XFS, Btrfs, tmpfs, F2FS): their time stamps are fine, and they find a
// name in a folder by an index, not by reading the folder through.
bool isHostOwnFileSystem(int folderDescriptor)
{
    struct statfs info {};
    if (::fstatfs(folderDescriptor, &info) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // XFS
    case 0x9123683EUL: // Btrfs
    case 0x01021994UL: // tmpfs
    case 0xF2F52010UL: // F2FS
        return true;
    default:
        return false;
    }
}

// The entry the remembered names give for an ASCII name: the name as the
// folder spells it, or an empty string when it is not there; std::nullopt
// when the folder has to be read.
std::optional<QString> rememberedEntry(const QByteArray& folder, const QByteArray& wanted)
{
    const std::lock_guard guard(rememberedLock);
    const RememberedFolder* kept = rememberedFor(folder);
    if (!kept || kept->otherNames) {
        return std::nullopt;
    }
    struct stat now {};
    if (::stat(folder.constData(), &now) != 0 || !sameFolderState(now, kept->before)) {
        return std::nullopt;
    }
    const QByteArray needle = '/' + wanted.toLower() + '/';
    // The names start after a '/' of their own: the blob opens with one.
    const qsizetype at = kept->lowered.indexOf(needle);
    if (at < 0) {
        return QString();
    }
    return QString::fromLatin1(kept->names.mid(at + 1, wanted.size()));
}

} // namespace

std::optional<FolderReading> startFolderReading(int folderDescriptor)
{
    FolderReading reading;
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &reading.started) != 0 ||
        ::fstat(folderDescriptor, &reading.before) != 0) {
        return std::nullopt;
    }
    const bool fine = isHostOwnFileSystem(folderDescriptor);
    // A folder changed within the tick its reading started in could change
    // again in that tick and keep its time stamps: it is read every time.
    if (!olderThan(reading.before.st_mtim, reading.started, fine) ||
        !olderThan(reading.before.st_ctim, reading.started, fine)) {
        return std::nullopt;
    }
    return reading;
}

void rememberFolderNames(const QByteArray& folder, const FolderReading& reading,
                         const QList<QByteArray>& names)
{
    RememberedFolder next;
    next.folder = folderKey(folder);
    next.before = reading.before;
    qsizetype length = 1;
    for (const QByteArray& name : names) {
        length += name.size() + 1;
    }
    next.names.reserve(length);
    next.names.append('/');
    for (const QByteArray& name : names) {
        for (const char c : name) {
            next.otherNames = next.otherNames || static_cast<unsigned char>(c) >= 128;
        }
        next.names.append(name);
        next.names.append('/');
    }
    next.lowered = next.names.toLower();
    const std::lock_guard guard(rememberedLock);
    forgetFolder(next.folder);
    if (remembered.size() >= rememberedFolderCount) {
        remembered.removeFirst();
    }
    remembered.append(std::move(next));
}

namespace {

// The other spellings of an ASCII name that a lookup without regard to case
// would match: each letter in either case, and for "s" and "k" also the
// two letters whose case folding gives them (U+017F LATIN SMALL LETTER LONG
// S, U+212A KELVIN SIGN), as QString compares them.
QList<QList<QChar>> spellingsOf(const QString& name)
{
    QList<QList<QChar>> choices;
    choices.reserve(name.size());
    for (const QChar c : name) {
        const char16_t lower = c.toLower().unicode();
        if (lower < u'a' || lower > u'z') {
            choices.append({c});
            continue;
        }
        QList<QChar> choice{QChar(lower), QChar(lower - 32)};
        if (lower == u's') {
            choice.append(QChar(0x017F));
        } else if (lower == u'k') {
            choice.append(QChar(0x212A));
        }
        choices.append(choice);
    }
    return choices;
}

// How many bytes of a folder's size stand for one lookup of a name that is
// not there: on ext4 a reading costs about 16 us for every 1 KB of the
// folder (25 ms for 50,000 set folders), a lookup 2 us when the kernel has
// looked the name up before and up to 9 us when it has not.
constexpr qint64 folderBytesPerLookup = 512;
// Beyond this many spellings the folder is read whatever its size.
constexpr qint64 mostSpellings = 4096;

// A name that is not there in its own spelling, in a folder so large that
// looking up each of its other spellings costs less than a reading: the
// spelling found, an empty string when there is none, nothing when the
// folder is better read.
std::optional<QString> probeSpellings(const QString& folder, const QString& name)
{
    const auto info = statPath(folder);
    if (!info || !S_ISDIR(info->st_mode)) {
        return std::nullopt;
    }
    const QList<QList<QChar>> choices = spellingsOf(name);
    qint64 count = 1;
    for (const QList<QChar>& choice : choices) {
        count *= choice.size();
        if (count > mostSpellings || count * folderBytesPerLookup > qint64(info->st_size)) {
            return std::nullopt;
        }
    }
    // Each spelling is looked up from the folder itself, not from the root.
    // On a file system that finds names by reading the folder through (FAT,
    // a network drive) each lookup would cost a reading.
    const int descriptor = ::open(encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    if (!isHostOwnFileSystem(descriptor)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QString result;
    QString spelling(name.size(), QChar());
    for (qint64 n = 0; n < count && result.isEmpty(); ++n) {
        // The next spelling, counted in mixed radix over the choices.
        qint64 rest = n;
        for (qsizetype i = 0; i < choices.size(); ++i) {
            spelling[i] = choices[i][rest % choices[i].size()];
            rest /= choices[i].size();
        }
        struct stat found {};
        if (spelling != name && ::fstatat(descriptor, encodeName(spelling).constData(), &found,
                                          AT_SYMLINK_NOFOLLOW) == 0) {
            result = spelling;
        }
    }
    ::close(descriptor);
    return result;
}

} // namespace

std::optional<QString> findEntry(const QString& folder, const QString& name)
{
    if (lstatPath(join(folder, name))) {
        return name;
    }
    const QByteArray folderBytes = encodeName(folder);
    const QByteArray wanted = name.toLatin1();
    bool wantedIsAscii = true;
    for (const QChar c : name) {
        wantedIsAscii = wantedIsAscii && c.unicode() < 128;
    }
    // A name looked for again in a folder read in full and not changed
    // since (the end sequence's files in the program folder that is also the
    // logo folder) is answered from that reading.
    if (wantedIsAscii) {
        if (const auto known = rememberedEntry(folderBytes, wanted)) {
            if (known->isEmpty()) {
                return std::nullopt;
            }
            return *known;
        }
    }
    if (wantedIsAscii) {
        if (const auto probed = probeSpellings(folder, name)) {
            if (probed->isEmpty()) {
                return std::nullopt;
            }
            return *probed;
        }
    }
    // The folder is read as bytes: an entry of ASCII bytes is compared as
    // it stands, and only one with other bytes is decoded, so that looking
    // for a name that is not there in a folder of thousands of sets costs
    // about the folder's reading alone.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folderBytes.constData()), &::closedir);
    if (!dir) {
        return std::nullopt;
    }
    const std::optional<FolderReading> reading = startFolderReading(::dirfd(dir.get()));
    QList<QByteArray> seen;
    while (const dirent* entry = ::readdir(dir.get())) {
        const char* raw = entry->d_name;
        const size_t length = std::strlen(raw);
        bool ascii = true;
        for (size_t at = 0; at < length && ascii; ++at) {
            ascii = static_cast<unsigned char>(raw[at]) < 128;
        }
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) {
            continue;
        }
        if (reading) {
            seen.append(QByteArray(raw, qsizetype(length)));
        }
        if (ascii && wantedIsAscii) {
            if (length == size_t(wanted.size()) &&
                equalIgnoringAsciiCase(raw, wanted.constData())) {
                return QString::fromLatin1(raw, qsizetype(length));
            }
            continue;
        }
        const QByteArray bytes(raw, qsizetype(length));
        const QString decoded = QFile::decodeName(bytes);
        if (QFile::encodeName(decoded) != bytes) {
            continue;
        }
        if (decoded.compare(name, Qt::CaseInsensitive) == 0) {
            return decoded;
        }
    }
    if (reading) {
        rememberFolderNames(folderBytes, *reading, seen);
    }
    return std::nullopt;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return QStringLiteral("/");
    }
    return path.left(slash);
}

QString nameOf(const QString& path)
{
    // Without a slash, lastIndexOf gives -1 and the whole path is returned. A path ending in a
    // slash gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString join(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/'))) {
        return folder + name;
    }
    return folder + QLatin1Char('/') + name;
}

bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Call it directly after the failing call, since any library call in between may overwrite errno.
Status lastError(const QString& what)
{
    return Status::fromErrno(errno, what);
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether the remembered names are those of this folder as it is now.
bool rememberedIsCurrent(const QByteArray& folder)
{
    const std::lock_guard guard(rememberedLock);
    const RememberedFolder* kept = rememberedFor(folder);
    struct stat now {};
    return kept && ::stat(folder.constData(), &now) == 0 && sameFolderState(now, kept->before);
}

// Our own change of one name of the remembered folder, which was current
// just before it: the names follow it, so that the next lookup does not
// read the folder again. Either name may be empty.
void rememberOwnChange(const QByteArray& folder, const QByteArray& gone, const QByteArray& added)
{
    const std::lock_guard guard(rememberedLock);
    RememberedFolder* kept = rememberedFor(folder);
    struct stat now {};
    if (!kept || ::stat(folder.constData(), &now) != 0) {
        forgetFolder(folder);
        return;
    }
    if (!gone.isEmpty()) {
        const qsizetype at = kept->names.indexOf('/' + gone + '/');
        if (at < 0) {
            forgetFolder(folder);
            return;
        }
        kept->names.remove(at + 1, gone.size() + 1);
    }
    if (!added.isEmpty()) {
        kept->names.append(added + '/');
        for (const char c : added) {
            kept->otherNames = kept->otherNames || static_cast<unsigned char>(c) >= 128;
        }
    }
    kept->lowered = kept->names.toLower();
    kept->before = now;
}

int renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = encodeName(from);
    const QByteArray target = encodeName(to);
    const QByteArray sourceFolder = encodeName(parentOf(from));
    const QByteArray targetFolder = encodeName(parentOf(to));
    const bool sourceRemembered = rememberedIsCurrent(sourceFolder);
    const bool targetRemembered = !sourceRemembered && rememberedIsCurrent(targetFolder);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0) {
        if (sourceRemembered) {
            rememberOwnChange(sourceFolder, encodeName(nameOf(from)),
                              sourceFolder == targetFolder ? encodeName(nameOf(to)) : QByteArray());
        } else if (targetRemembered) {
            rememberOwnChange(targetFolder, {}, encodeName(nameOf(to)));
        }
        return 0;
    }
    // The fallback below is left unremembered: the names are read again.
    {
        const std::lock_guard guard(rememberedLock);
        forgetFolder(sourceFolder);
        forgetFolder(targetFolder);
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return -1;
    }
    struct stat info {};
    if (::lstat(target.constData(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(source.constData(), target.constData());
}

QString notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return QStringLiteral("is a folder");
    }
    if (S_ISLNK(mode)) {
        return QStringLiteral("is a symbolic link");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("is a pipe (FIFO), not a file");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("is a device, not a file");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("is a socket, not a file");
    }
    return QStringLiteral("is not a regular file");
}

FileError notRegularError(mode_t mode)
{
    return S_ISDIR(mode) ? FileError::PermissionDenied : FileError::PathFileAccess;
}

namespace {

Status openFailure(int error)
{
    // ENOENT is singled out so that a missing file is told as FileNotFound, whatever the general
    // mapping gives for it.
    return Status::failure(error == ENOENT ? FileError::FileNotFound : fileErrorFromErrno(error),
                           QString::fromLocal8Bit(std::strerror(error)));
}

Status notRegular(mode_t mode)
{
    return Status::failure(notRegularError(mode), notRegularReason(mode));
}

} // namespace

Result<int> openRegularFile(const QString& path, Links links, struct stat* info)
{
    const QByteArray name = encodeName(path);
    struct stat before {};
    const int found = links == Links::Follow ? ::stat(name.constData(), &before)
                                             : ::lstat(name.constData(), &before);
    if (found != 0) {
        return openFailure(errno);
    }
    if (!S_ISREG(before.st_mode)) {
        return notRegular(before.st_mode);
    }
    const int flags =
        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(name.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        // O_NOFOLLOW fails with ELOOP on a link that replaced the file.
        if (error == ELOOP && links == Links::Refuse) {
            return notRegular(S_IFLNK);
        }
        return openFailure(error);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return openFailure(error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notRegular(opened.st_mode);
    }
    if (info) {
        *info = opened;
    }
    return fd;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

Status copyContent(int from, qint64 expectedSize, int to, const QString& what)
{
    char buffer[1 << 16];
    qint64 total = 0;
    while (true) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Status::fromErrno(errno, what);
        }
        if (got == 0) {
            return Status::success();
        }
        total += got;
        if (total > expectedSize) {
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("%1: the file grew while it was read").arg(what));
        }
        if (!writeAll(to, buffer, got)) {
            return Status::fromErrno(errno, what);
        }
    }
}

Status checkReplaceable(const QString& path)
{
    const auto info = lstatPath(path);
    if (!info || S_ISREG(info->st_mode)) {
        return Status::success();
    }
    return Status::failure(
        notRegularError(info->st_mode),
        QStringLiteral("%1: %2; it is not replaced").arg(path, notRegularReason(info->st_mode)));
}

Result<QByteArray> readWholeFile(const QString& path, Links links)
{
    struct stat info {};
    const auto opened = openRegularFile(path, links, &info);
    if (!opened) {
        return opened.status();
    }
    const int fd = opened.value();
    QByteArray data;
    data.reserve(qsizetype(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return Status::failure(fileErrorFromErrno(error),
                                   QString::fromLocal8Bit(std::strerror(error)));
        }
        if (got == 0) {
            break;
        }
        // A file that gives more than its size is growing while it is read
        // (or is a special file that only poses as a regular one): it is
        // not read without end.
        if (data.size() + got > qsizetype(info.st_size)) {
            ::close(fd);
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("the file grew while it was read"));
        }
        data.append(buffer, got);
    }
    ::close(fd);
    return data;
}

mode_t creationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) {
                    return mode_t(value & 0777);
                }
            }
        }
    }
    // Kernels before 4.7 do not show it; there it is read the old way.
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
}

Status writeAtomically(const QString& path, const QByteArray& data)
{
    if (const Status replaceable = checkReplaceable(path); !replaceable) {
        return replaceable;
    }
    const QString folder = parentOf(path);
    QByteArray pattern =
        encodeName(join(folder, QStringLiteral(".") + nameOf(path) + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return Status::failure(FileError::PathNotFound,
                                   QStringLiteral("%1: folder not found").arg(folder));
        }
        return Status::fromErrno(error, path);
    }
    const QString temporary = QFile::decodeName(pattern);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(pattern.constData());
        return Status::fromErrno(error, path);
    };
    if (!writeAll(fd, data.constData(), data.size()) || ::fsync(fd) != 0) {
        return fail(errno);
    }

    // Checked again now: what replaced the target meanwhile is not
    // replaced in its turn.
    const auto old = lstatPath(path);
    if (old && !S_ISREG(old->st_mode)) {
        ::close(fd);
        ::unlink(pattern.constData());
        return checkReplaceable(path);
    }
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~creationMask());
    // The DOS attributes belong to the file, not to its bytes, so a replaced
    // file keeps them. Writing them needs write access: the mode comes last.
    // A file system that keeps no mode (FUSE FAT mounts) gets the file
    // without one, and the user is told once.
    bool modeKept = true;
    if (::fchmod(fd, mode | S_IWUSR) != 0) {
        if (!keepsNothing(errno)) {
            return fail(errno);
        }
        modeKept = false;
        noteAttributesNotKept(path);
    }
    if (old) {
        // A replaced file that would lose its attributes is not replaced.
        if (const Status kept = copyDosAttributes(path, temporary); !kept) {
            ::close(fd);
            ::unlink(pattern.constData());
            return Status::failure(
                kept.error(), kept.message() + QStringLiteral("; the file was left as it was"));
        }
    }
    if (modeKept && ::fchmod(fd, mode) != 0) {
        return fail(errno);
    }
    ::close(fd);
    if (::rename(pattern.constData(), encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return Status::fromErrno(error, path);
    }
    syncFolder(folder);
    return Status::success();
}

} // namespace vistamond::platform::host
