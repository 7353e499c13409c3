// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Host-side helpers shared by the machine layer's own files. Nothing outside
// platform/ includes this header.

#include "platform/FileError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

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

// Reads a whole file with one open(), so that a file being replaced by a
// rename is read either old or new (a check for existence before opening
// can fail while another process renames over the file). FileNotFound when
// it does not exist; the message is the system's reason.
Result<QByteArray> readWholeFile(const QString& path);

// Writes a file atomically: a temporary file beside it is written, flushed to
// disk and renamed over the target. When the target exists, its mode and its
// DOS attributes pass to the new file.
Status writeAtomically(const QString& path, const QByteArray& data);

// Gives a file the DOS attributes another one carries, as they are stored
// (FAT attribute byte or user.DOSATTRIB); nothing when there are none.
void copyDosAttributes(const QString& from, const QString& to);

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
    QString folder_;
    int fd_ = -1;
    dev_t device_ = 0;
    bool onFat_ = false;
};

// The errno of the last failing call as a status naming the path.
Status lastError(const QString& what);

} // namespace vistamond::platform::host
