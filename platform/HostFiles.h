// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Host-side helpers shared by the machine layer's own files. Nothing outside
// platform/ includes this header.

#include "platform/FileError.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>
#include <time.h>

#include <sys/types.h>

namespace vistamond::platform::host {

inline QByteArray encodeName(const QString& path)
{
    return QFile::encodeName(path);
}

// stat() of a host path (following links); std::nullopt with errno set.
std::optional<struct stat> statPath(const QString& path);
// lstat() of a host path.
std::optional<struct stat> lstatPath(const QString& path);

bool isFolder(const QString& path);

// The names in a host folder in the order the host reports them, without
// "." and "..". Names that do not survive decoding unchanged are left out,
// because no drive path could name them again.
Result<QStringList> folderEntries(const QString& folder);

// The entry of a folder that matches a name without regard to case, the
// exact spelling preferred; std::nullopt when there is none.
std::optional<QString> findEntry(const QString& folder, const QString& name);

// The folder state a reading of its names starts from: the clock (as file
// time stamps count it) and the folder's own stat, both taken before the
// first name is read. Empty when the folder cannot be stat'ed.
struct FolderReading {
    timespec started{};
    struct stat before {};
};
std::optional<FolderReading> startFolderReading(int folderDescriptor);

// Keeps the names of the last host folder read in full, so that a lookup
// of a name that is not there (which on a file system that tells case
// apart means reading the whole folder) costs one stat while the folder is
// unchanged. Names are raw bytes, "." and ".." left out.
void rememberFolderNames(const QByteArray& folder, const FolderReading& reading,
                         const QList<QByteArray>& names);

// Whether the names kept are those of this folder as it is now; and, after
// this program's own change of one of its names (made while they were),
// the names made to follow it: either name may be empty. Another change
// the folder went through meanwhile could not be told apart, so this is
// only called right around a single rename or removal.
bool rememberedIsCurrent(const QByteArray& folder);
void rememberOwnChange(const QByteArray& folder, const QByteArray& gone, const QByteArray& added);

// The entry of a folder whose short (8.3) name is the given one, without
// regard to case; std::nullopt when none has it.
std::optional<QString> findByShortName(const QString& folder, const QString& shortName);

// The last component and the folder above it ("/" for a top-level entry).
QString parentOf(const QString& path);
QString nameOf(const QString& path);
QString join(const QString& folder, const QString& name);

// The names of a folder's entries that match a wildcard pattern (hidden
// ones too), in the order the host reports them.
Result<QStringList> matchingEntries(const QString& folder, const QString& pattern);

// Whether a name holds * or ?.
bool hasWildcards(const QString& name);

// Why an entry of this mode is not a plain file ("is a folder", "is a pipe
// (FIFO)", ...), and the kind of failure that is: a folder is
// PermissionDenied as on Windows, anything else PathFileAccess.
QString notRegularReason(mode_t mode);
FileError notRegularError(mode_t mode);

// Whether the last component of a path may be a symbolic link to follow.
enum class Links { Follow, Refuse };

// Opens an existing regular file for reading. Nothing else is opened: a
// device, a pipe, a socket or a folder is refused before open() is called
// (opening a device can have effects of its own), and the open descriptor
// is checked again with fstat(), with O_NONBLOCK so that a pipe put in the
// file's place meanwhile cannot block. With Links::Refuse a symbolic link is
// refused too (O_NOFOLLOW). FileNotFound when it does not exist; the message
// is the reason without the path. The caller closes the descriptor; info
// receives its fstat().
Result<int> openRegularFile(const QString& path, Links links, struct stat* info);

// Writes all of data to fd, again after a short write or EINTR; false with
// errno set on failure.
bool writeAll(int fd, const char* data, qsizetype size);

// Copies what a regular file opened for reading holds to another descriptor.
// The copy stops with a failure when the source gives more than the size it
// had when it was opened, so a file that keeps growing (or a special file
// posing as an empty one) cannot fill the disk. what names the source in
// messages.
Status copyContent(int from, qint64 expectedSize, int to, const QString& what);

// Whether an existing entry may be replaced by a new regular file: true
// when it is absent or a regular file. A folder, a symbolic link, a device,
// a pipe or a socket is never replaced; the failure names it.
Status checkReplaceable(const QString& path);

// Reads a whole regular file with one open(), so that a file being replaced
// by a rename is read either old or new (a check for existence before
// opening can fail while another process renames over the file). A final
// symbolic link is followed; what it leads to must be a regular file.
// FileNotFound when it does not exist; the message is the reason.
Result<QByteArray> readWholeFile(const QString& path, Links links = Links::Follow);

// Writes a file atomically: a temporary file beside it is written, flushed to
// disk and renamed over the target. When the target exists, its mode and its
// DOS attributes pass to the new file. A target that exists and is not a
// regular file (a folder, a link, a device, a pipe) is left alone and the
// write fails.
Status writeAtomically(const QString& path, const QByteArray& data);

// The process's file-creation mask, for giving a file made under a private
// mode the mode a plain creation would give it. Read from /proc without
// changing it: setting the mask to read it back would, for that moment,
// give the files other threads make meanwhile the wrong mode, and two
// threads doing so at once could leave the mask at zero.
mode_t creationMask();

// Gives a file the DOS attributes another one carries, as they are stored
// (FAT attribute byte or user.DOSATTRIB); nothing when there are none. A
// FAT attribute byte the file system refuses (a vfat mount that keeps the
// system attribute for root, sys_immutable) is a failure naming the file;
// a file system that keeps no attributes at all is told once (keepsNothing).
Status copyDosAttributes(const QString& from, const QString& to);

// Whether a failed chmod, fchmod or setxattr means the file system keeps no
// mode or attributes at all (a FUSE FAT mount such as fusefat), rather than
// a refusal.
bool keepsNothing(int error);

// Tells once a run that the file system holding path keeps no attributes,
// so that the file was written without them.
void noteAttributesNotKept(const QString& path);

// rename() that fails with EEXIST instead of replacing an existing target
// (where the file system cannot promise that, the check is made just before).
// Returns 0, or -1 with errno set.
int renameNoReplace(const QString& from, const QString& to);

// Flushes a folder's entry list to disk after a rename into it.
void syncFolder(const QString& folder);

// Reads the DOS attributes of a folder's entries relative to the open
// folder: the folder's path is walked and its file system asked once, not
// once an entry. Gives what hostAttributes gives for each entry's full path.
class FolderAttributes {
public:
    explicit FolderAttributes(const QString& folder);
    ~FolderAttributes();
    FolderAttributes(const FolderAttributes&) = delete;
    FolderAttributes& operator=(const FolderAttributes&) = delete;

    Result<quint32> of(const QString& name) const;

private:
    QString m_folder;
    int m_fd = -1;
    dev_t m_device = 0;
    bool m_onFat = false;
};

// The errno of the last failing call as a status naming the path.
Status lastError(const QString& what);

} // namespace vistamond::platform::host
