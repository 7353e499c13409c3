// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Beneath.h"

#include "platform/HostFiles.h"

#include <QDir>
#include <QStringList>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vistamond::platform::host {

namespace {

// Opens and checks host paths under a root folder while refusing symbolic links inside it.
// openBeneath gives a descriptor, through one openat2 call or, where that is absent or switched
// off by this flag, through walk, which goes down folder by folder. checkNoLinksBeneath serves
// callers that need a path: it looks for links with lstat and then opens the existing part through
// openBeneath as well. The flag is shared by all threads, hence atomic.
std::atomic<bool> forceWalk{false};

Status linkFailure(const QString& path)
{
    return Status::failure(
        FileError::PathFileAccess,
        QStringLiteral("%1 is a symbolic link; nothing is reached through a link "
                       "inside a machine")
            .arg(path));
}

QString joined(const QString& root, const QStringList& components, qsizetype count)
{
    QString path = root;
    for (qsizetype i = 0; i < count; ++i) {
        path = join(path, components[i]);
    }
    return path;
}

// The first component (counting from 1) that is a link, from lstat; 0 when
// none of those that exist is one.
qsizetype firstLink(const QString& root, const QStringList& components)
{
    for (qsizetype i = 0; i < components.size(); ++i) {
        const auto info = lstatPath(joined(root, components, i + 1));
        if (!info) {
            return 0;
        }
        if (S_ISLNK(info->st_mode)) {
            return i + 1;
        }
    }
    return 0;
}

// Takes over rootFd: it is closed on each way out, and the caller owns the descriptor returned.
// One folder is held open at a time, so each name is looked up in the folder just opened and not
// again from the root.
Result<int> walk(int rootFd, const QString& root, const QStringList& components, int flags)
{
    int fd = rootFd;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QByteArray name = encodeName(components[i]);
        const bool last = i + 1 == components.size();
        struct stat info {};
        // The link test comes first because O_PATH with O_NOFOLLOW would open a link itself
        // instead of failing. A missing name goes on to openat, which may create the last one
        // under O_CREAT.
        const bool exists = ::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISLNK(info.st_mode)) {
            ::close(fd);
            return linkFailure(joined(root, components, i + 1));
        }
        const int next =
            last ? ::openat(fd, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0666)
                 : ::openat(fd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            if (error == ELOOP) {
                return linkFailure(joined(root, components, i + 1));
            }
            return Status::fromErrno(error, joined(root, components, i + 1));
        }
        fd = next;
    }
    // With no components fd is still the O_PATH descriptor of the root, which cannot be read from,
    // so "." is opened again with the flags asked for.
    if (components.isEmpty()) {
        const int again = ::openat(fd, ".", flags | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        if (again < 0) {
            return Status::fromErrno(error, root);
        }
        return again;
    }
    return fd;
}

bool openat2Missing()
{
    // Probed once per process, on the first call. ENOSYS means an older kernel, EPERM is what a
    // system call filter may answer, and E2BIG means the kernel does not take this structure;
    // other errors count as present.
    static const bool missing = [] {
        struct open_how how {};
        how.flags = O_PATH | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH;
        const int fd = int(::syscall(SYS_openat2, AT_FDCWD, ".", &how, sizeof how));
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
        return errno == ENOSYS || errno == EPERM || errno == E2BIG;
    }();
    return missing;
}

} // namespace

bool beneathUsesOpenat2()
{
    return !forceWalk && !openat2Missing();
}

void setBeneathWalkForTests(bool walkOnly)
{
    forceWalk = walkOnly;
}

Result<int> openBeneath(const QString& root, const QString& relative, int flags)
{
    const QStringList components = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        if (component == QLatin1String(".") || component == QLatin1String("..")) {
            return Status::failure(FileError::BadFileName,
                                   QStringLiteral("%1: no \".\" or \"..\" inside a machine")
                                       .arg(join(root, relative)));
        }
    }
    const int rootFd = ::open(encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        return Status::fromErrno(errno, root);
    }
    if (!beneathUsesOpenat2()) {
        return walk(rootFd, root, components, flags);
    }
    struct open_how how {};
    how.flags = quint64(flags | O_NOFOLLOW | O_CLOEXEC);
    // openat2 rejects a nonzero mode unless a file may be created, where plain open would ignore
    // it.
    how.mode = (flags & O_CREAT) ? 0666 : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray path =
        components.isEmpty() ? QByteArray(".") : encodeName(components.join(u'/'));
    const int fd = int(::syscall(SYS_openat2, rootFd, path.constData(), &how, sizeof how));
    const int error = errno;
    ::close(rootFd);
    if (fd >= 0) {
        return fd;
    }
    // The kernel does not say which component was the link, so it is looked up again for the
    // message. If none is found by then, the whole path is named.
    if (error == ELOOP) {
        const qsizetype link = firstLink(root, components);
        return linkFailure(link > 0 ? joined(root, components, link) : join(root, relative));
    }
    if (error == EXDEV) {
        return Status::failure(
            FileError::PathNotFound,
            QStringLiteral("%1 lies outside %2").arg(join(root, relative), root));
    }
    return Status::fromErrno(error, join(root, relative));
}

Status checkNoLinksBeneath(const QString& root, const QString& path, bool lastMayBeLink)
{
    const QString cleanRoot = QDir::cleanPath(root);
    const QString cleanPath = QDir::cleanPath(path);
    QString relative;
    if (cleanPath == cleanRoot) {
        // The root "/" has its own case, since adding a '/' would make "//". Elsewhere the added
        // '/' keeps "/m/c2" from passing as part of "/m/c"; for "/m/c/WINDOWS", mid(5) leaves
        // "WINDOWS".
        relative.clear();
    } else if (cleanRoot == QLatin1String("/") && cleanPath.startsWith(QLatin1Char('/'))) {
        relative = cleanPath.mid(1);
    } else if (cleanPath.startsWith(cleanRoot + QLatin1Char('/'))) {
        relative = cleanPath.mid(cleanRoot.size() + 1);
    } else {
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("%1 lies outside %2").arg(path, root));
    }
    const QStringList components = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype link = firstLink(cleanRoot, components);
    if (link != 0 && !(lastMayBeLink && link == components.size())) {
        return linkFailure(joined(cleanRoot, components, link));
    }
    // The part that exists is opened beneath the root as well, through the
    // kernel's own refusal of links where it has one.
    qsizetype existing = 0;
    while (existing < components.size() && lstatPath(joined(cleanRoot, components, existing + 1))) {
        ++existing;
    }
    // A permitted link at the end is left out, so that the open covers just the folders above it.
    if (lastMayBeLink && existing == components.size() && link == components.size()) {
        --existing;
    }
    const auto opened =
        openBeneath(cleanRoot, components.mid(0, existing).join(QLatin1Char('/')), O_PATH);
    // Only PathFileAccess, the error linkFailure gives, is passed on; a path that fails to open
    // for another reason still passes.
    if (!opened) {
        return opened.error() == FileError::PathFileAccess ? opened.status() : Status::success();
    }
    ::close(opened.value());
    return Status::success();
}

} // namespace vistamond::platform::host
