// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileError.h"

#include <cerrno>
#include <cstring>

namespace vistamond::platform {

// Gives failures their kind and their words: errno values are grouped into FileError kinds, and
// each kind has a fixed English phrase. Status::fromErrno() uses the grouping for the kind and the
// system's own text for the message, while Status::failure() takes the phrase from here when it
// gets no message.
QString describe(FileError error)
{
    switch (error) {
    case FileError::None:
        return QStringLiteral("no error");
    case FileError::PathFileAccess:
        return QStringLiteral("path/file access error");
    case FileError::AlreadyExists:
        return QStringLiteral("already exists");
    case FileError::BadFileName:
        return QStringLiteral("bad file name");
    case FileError::FileNotFound:
        return QStringLiteral("file not found");
    case FileError::PermissionDenied:
        return QStringLiteral("permission denied");
    case FileError::PathNotFound:
        return QStringLiteral("path not found");
    case FileError::DiskFull:
        return QStringLiteral("disk full");
    case FileError::Other:
        return QStringLiteral("error");
    case FileError::BadFormat:
        return QStringLiteral("malformed file");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("error");
}

// ENOENT gives FileNotFound even when a folder on the way is missing, because errno does not tell
// the two apart; callers that care must look at the parent folder themselves.
FileError fileErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return FileError::None;
    case ENOENT:
        return FileError::FileNotFound;
    case ENOTDIR:
        return FileError::PathNotFound;
    case EEXIST:
    case ENOTEMPTY:
        return FileError::AlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return FileError::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileError::DiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
        return FileError::BadFileName;
    case EBUSY:
    case EIO:
    case EXDEV:
        return FileError::PathFileAccess;
    default:
        return FileError::Other;
    }
}

Status Status::fromErrno(int error, const QString& what)
{
    // An error of 0 still gives a failure, since failure() turns None into Other.
    return failure(
        fileErrorFromErrno(error),
        QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace vistamond::platform
