// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RawEntries.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Looks at host entries behind drive paths without following symbolic links, and removes whole
// trees. The public functions first turn the drive path into a host path through
// Machine::hostPath(), then work on raw bytes, so names that are not valid text can still be
// listed and deleted. Kinds come from the folder listing where it gives them and from lstat
// otherwise. Errors travel as errno values and become a Status at the public functions. The
// process checks at the end stand apart from this.
bool lstatOf(const QByteArray& path, struct stat& info)
{
    return ::lstat(path.constData(), &info) == 0;
}

// The mode has to come from lstat; stat would describe a link's target, and SymbolicLink would
// never be given.
EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Folder;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::SymbolicLink;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return EntryKind::Device;
    }
    if (S_ISFIFO(mode)) {
        return EntryKind::Pipe;
    }
    if (S_ISSOCK(mode)) {
        return EntryKind::Socket;
    }
    return EntryKind::Other;
}

// The raw names of a host folder, "." and ".." left out; names are kept as
// bytes so that one that is not valid text is still seen.
bool rawNames(const QByteArray& folder, QList<QByteArray>& names,
              QList<unsigned char>* types = nullptr)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        return false;
    }
    const std::optional<host::FolderReading> reading = host::startFolderReading(::dirfd(dir));
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(name);
            if (types) {
                types->append(entry->d_type);
            }
        }
    }
    ::closedir(dir);
    // The names of a folder read in full answer later lookups of names
    // that are not there (the search for import leftovers is followed by
    // the end sequence's lookups in the same folder).
    if (reading) {
        host::rememberFolderNames(folder, *reading, names);
    }
    return true;
}

// The kind the folder listing itself gives (without following links), so
// that a folder of thousands of entries needs no lstat of each; nothing
// where the file system does not say.
std::optional<EntryKind> kindOfType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return EntryKind::SymbolicLink;
    case DT_CHR:
    case DT_BLK:
        return EntryKind::Device;
    case DT_FIFO:
        return EntryKind::Pipe;
    case DT_SOCK:
        return EntryKind::Socket;
    // DT_UNKNOWN ends up here, and the caller then asks lstat.
    default:
        return std::nullopt;
    }
}

// Removes an entry and, for a folder, everything below it, going on past
// a failure. 0, or the errno of the first failure: a folder that stays
// because something below it could not go says why that was, not only
// that the folder is not empty.
int removeHostTree(const QByteArray& path)
{
    struct stat info {};
    if (!lstatOf(path, info)) {
        // An entry that is already gone counts as removed.
        return errno == ENOENT ? 0 : errno;
    }
    // A link to a folder is unlinked here and never entered, so what it points to stays.
    if (!S_ISDIR(info.st_mode)) {
        return ::unlink(path.constData()) == 0 ? 0 : errno;
    }
    ::chmod(path.constData(), (info.st_mode & 07777) | S_IRWXU);
    // The names are read in full before anything is removed, so the folder does not change while
    // it is being listed and no directory stays open during the recursion.
    QList<QByteArray> names;
    int first = rawNames(path, names) ? 0 : errno;
    for (const QByteArray& name : names) {
        const int error = removeHostTree(path + '/' + name);
        // If "a" fails with EACCES, "b" is still removed; rmdir then fails because the folder is
        // not empty, but EACCES is what gets returned.
        if (first == 0) {
            first = error;
        }
    }
    if (::rmdir(path.constData()) != 0 && first == 0) {
        first = errno;
    }
    return first;
}

} // namespace

EntryKind entryKind(const Machine& machine, const QString& drivePath)
{
    const auto host = machine.hostPath(drivePath);
    if (!host && host.error() == FileError::PathFileAccess) {
        // On a disk image: a folder or a plain file, or nothing.
        const auto info = entryInfo(machine, drivePath);
        return !info ? EntryKind::Missing : info->isFolder ? EntryKind::Folder : EntryKind::File;
    }
    if (!host) {
        return EntryKind::Missing;
    }
    struct stat info {};
    if (!lstatOf(QFile::encodeName(host.value()), info)) {
        return EntryKind::Missing;
    }
    return kindOf(info.st_mode);
}

EntryKind exactEntryKind(const Machine& machine, const QString& folder, const QString& name)
{
    QString parent = folder;
    while (parent.endsWith(QLatin1Char('\\'))) {
        parent.chop(1);
    }
    const auto host = machine.hostPath(parent);
    if (!host && host.error() == FileError::PathFileAccess) {
        return entryKind(machine, parent + QLatin1Char('\\') + name);
    }
    if (!host || name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return EntryKind::Missing;
    }
    struct stat info {};
    if (!lstatOf(QFile::encodeName(host::join(host.value(), name)), info)) {
        return EntryKind::Missing;
    }
    return kindOf(info.st_mode);
}

QString specialKindReason(EntryKind kind)
{
    // An empty text means there is nothing special to report.
    switch (kind) {
    case EntryKind::Missing:
    case EntryKind::File:
    case EntryKind::Folder:
        return {};
    case EntryKind::SymbolicLink:
        return QStringLiteral("It is a symbolic link");
    case EntryKind::Device:
        return QStringLiteral("It is a device");
    case EntryKind::Pipe:
        return QStringLiteral("It is a named pipe");
    case EntryKind::Socket:
        return QStringLiteral("It is a socket");
    case EntryKind::Other:
        break;
    }
    return QStringLiteral("It is not a plain file");
}

namespace {

Result<QList<RawEntry>> entriesWithoutHostPath(const Machine& machine, const QString& drivePath,
                                               const QString& asciiPrefix)
{
    QString folder = drivePath;
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    const auto listed = list(machine, folder + QStringLiteral("\\*.*"),
                             Attribute::Directory | Attribute::Hidden | Attribute::System);
    if (!listed) {
        return listed.status();
    }
    QList<RawEntry> entries;
    for (const ListEntry& entry : *listed) {
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..") ||
            !entry.name.startsWith(asciiPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        entries.append(
            {entry.name, true,
             (entry.attributes & Attribute::Directory) ? EntryKind::Folder : EntryKind::File});
    }
    return entries;
}

} // namespace

Result<QList<RawEntry>> rawEntries(const Machine& machine, const QString& drivePath,
                                   const QString& asciiPrefix)
{
    const QByteArray prefix = asciiPrefix.toLatin1();
    const auto host = machine.hostPath(drivePath);
    if (!host && host.error() == FileError::PathFileAccess) {
        // A folder with no host path (on a disk image, whose FAT holds only
        // folders and plain files) is read through the machine's listing.
        return entriesWithoutHostPath(machine, drivePath, asciiPrefix);
    }
    if (!host) {
        return host.status();
    }
    const QByteArray folder = QFile::encodeName(host.value());
    QList<QByteArray> names;
    QList<unsigned char> types;
    if (!rawNames(folder, names, &types)) {
        return Status::fromErrno(errno, drivePath);
    }
    QList<RawEntry> entries;
    entries.reserve(names.size());
    for (qsizetype at = 0; at < names.size(); ++at) {
        const QByteArray& raw = names.at(at);
        if (!prefix.isEmpty() &&
            (raw.size() < prefix.size() ||
             qstrnicmp(raw.constData(), prefix.constData(), size_t(prefix.size())) != 0)) {
            continue;
        }
        RawEntry entry;
        entry.name = QFile::decodeName(raw);
        entry.nameIsText = QFile::encodeName(entry.name) == raw;
        if (const auto kind = kindOfType(types.at(at))) {
            entry.kind = *kind;
            entries.append(entry);
            continue;
        }
        struct stat info {};
        if (!lstatOf(folder + '/' + raw, info)) {
            return Status::fromErrno(errno, drivePath + QLatin1Char('\\') + entry.name);
        }
        entry.kind = kindOf(info.st_mode);
        entries.append(entry);
    }
    return entries;
}

Status removeTree(const Machine& machine, const QString& drivePath)
{
    const auto host = machine.hostPath(drivePath);
    if (!host && host.error() == FileError::PathFileAccess) {
        // On a disk image, through the machine: what a folder holds goes
        // first, read-only entries included.
        const auto info = entryInfo(machine, drivePath);
        if (!info) {
            return info.status();
        }
        if (info->attributes & Attribute::ReadOnly) {
            (void)setAttributes(machine, drivePath, info->attributes & ~Attribute::ReadOnly);
        }
        if (!info->isFolder) {
            return deleteFiles(machine, drivePath);
        }
        const auto entries = rawEntries(machine, drivePath);
        if (!entries) {
            return entries.status();
        }
        for (const RawEntry& entry : *entries) {
            if (const Status removed =
                    removeTree(machine, drivePath + QLatin1Char('\\') + entry.name);
                !removed) {
                return removed;
            }
        }
        return removeFolder(machine, drivePath);
    }
    if (!host) {
        return host.status();
    }
    if (const int error = removeHostTree(QFile::encodeName(host.value())); error != 0) {
        return Status::fromErrno(error, drivePath);
    }
    return Status::success();
}

qint64 currentProcessId()
{
    return ::getpid();
}

bool processIsRunning(qint64 pid)
{
    // kill() takes 0 and negative numbers as process groups, so they must not reach it.
    if (pid <= 0) {
        return false;
    }
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists but may
    // not be signalled by this user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace vistamond::platform
