// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Attributes.h"

#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/Notices.h"
#include "platform/host/HostDrive.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

constexpr quint32 storedBits =
    Attribute::ReadOnly | Attribute::Hidden | Attribute::System | Attribute::Archive;
const char xattrName[] = "user.DOSATTRIB";

bool onFat(const QByteArray& path)
{
    struct statfs info {};
    return ::statfs(path.constData(), &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
}

// The FAT attribute byte through the vfat ioctl; std::nullopt when the
// file system does not offer it.
std::optional<quint32> fatAttributes(const QByteArray& path)
{
    if (!onFat(path)) {
        return std::nullopt;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    __u32 attributes = 0;
    const int result = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes);
    ::close(fd);
    if (result != 0) {
        return std::nullopt;
    }
    return quint32(attributes);
}

// user.DOSATTRIB as Wine and older Samba write it: "0x" and hexadecimal
// digits, possibly followed by a NUL. The newer binary form of Samba is not
// read; such a file falls back to the host's own information.
std::optional<quint32> parsedXattr(const char* buffer, ssize_t size);

std::optional<quint32> xattrAttributes(const QByteArray& path)
{
    char buffer[64] = {};
    const ssize_t size = ::getxattr(path.constData(), xattrName, buffer, sizeof buffer - 1);
    return parsedXattr(buffer, size);
}

#if defined(__x86_64__)
// getxattrat(2), Linux 6.13 and later; the C library has no wrapper yet.
constexpr long getxattratCall = 464;
struct XattrArgs {
    __u64 value;
    __u32 size;
    __u32 flags;
};
#endif

// The same relative to an open folder, so that the folder's path is not
// walked again for each of its entries. Empty when the kernel does not
// offer the call (the caller then reads by the full path).
std::optional<std::optional<quint32>> xattrAttributesAt(int folder, const char* name)
{
#if defined(__x86_64__)
    static std::atomic<bool> unavailable{false};
    if (unavailable.load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    char buffer[64] = {};
    XattrArgs args{reinterpret_cast<__u64>(buffer), __u32(sizeof buffer - 1), 0};
    const long size = ::syscall(getxattratCall, folder, name, 0, xattrName, &args, sizeof args);
    // A sandbox that filters unknown calls may answer EPERM instead.
    if (size < 0 && (errno == ENOSYS || errno == EINVAL || errno == EPERM)) {
        unavailable.store(true, std::memory_order_relaxed);
        return std::nullopt;
    }
    return parsedXattr(buffer, ssize_t(size));
#else
    (void)folder;
    (void)name;
    return std::nullopt;
#endif
}

std::optional<quint32> parsedXattr(const char* buffer, ssize_t size)
{
    if (size <= 2 || buffer[0] != '0' || (buffer[1] != 'x' && buffer[1] != 'X')) {
        return std::nullopt;
    }
    bool ok = false;
    const quint32 value =
        QByteArray(buffer + 2, qstrnlen(buffer + 2, size_t(size - 2))).toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// What an entry's stat, its FAT attribute byte (when it is on FAT) and its
// stored user.DOSATTRIB make of its attributes.
quint32 combinedAttributes(const struct stat& info, const QString& name, std::optional<quint32> fat,
                           std::optional<quint32> stored)
{
    const quint32 directory = S_ISDIR(info.st_mode) ? Attribute::Directory : 0;
    if (fat) {
        return (*fat & storedBits) | directory;
    }

    quint32 attributes = 0;
    if (stored) {
        attributes = *stored & storedBits;
    } else {
        if (name.startsWith(QLatin1Char('.'))) {
            attributes |= Attribute::Hidden;
        }
        if (!directory) {
            attributes |= Attribute::Archive;
        }
    }
    // A file its owner cannot write is read-only whatever else is stored.
    if (!directory && !(info.st_mode & S_IWUSR)) {
        attributes |= Attribute::ReadOnly;
    }
    return attributes | directory;
}

} // namespace

Result<quint32> hostAttributes(const QString& hostPath)
{
    const QByteArray path = host::encodeName(hostPath);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return Status::fromErrno(errno, hostPath);
    }
    const auto fat = fatAttributes(path);
    return combinedAttributes(info, host::nameOf(hostPath), fat,
                              fat ? std::nullopt : xattrAttributes(path));
}

namespace host {

FolderAttributes::FolderAttributes(const QString& folder) : m_folder(folder)
{
    const QByteArray path = encodeName(folder);
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    struct statfs system {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || ::fstatfs(m_fd, &system) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_device = info.st_dev;
    m_onFat = system.f_type == MSDOS_SUPER_MAGIC;
}

FolderAttributes::~FolderAttributes()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

Result<quint32> FolderAttributes::of(const QString& name) const
{
    if (m_fd < 0) {
        return hostAttributes(join(m_folder, name));
    }
    const QByteArray raw = encodeName(name);
    struct stat info {};
    if (::fstatat(m_fd, raw.constData(), &info, 0) != 0) {
        return Status::fromErrno(errno, join(m_folder, name));
    }
    // An entry on another file system (a mount point, or a link that leads
    // there) is that file system's to describe.
    if (info.st_dev != m_device) {
        return hostAttributes(join(m_folder, name));
    }
    std::optional<quint32> fat;
    if (m_onFat) {
        const int fd =
            ::openat(m_fd, raw.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            __u32 value = 0;
            if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value) == 0) {
                fat = quint32(value);
            }
            ::close(fd);
        }
    }
    if (fat) {
        return combinedAttributes(info, name, fat, std::nullopt);
    }
    if (const auto stored = xattrAttributesAt(m_fd, raw.constData())) {
        return combinedAttributes(info, name, fat, *stored);
    }
    return combinedAttributes(info, name, fat, xattrAttributes(encodeName(join(m_folder, name))));
}

} // namespace host

namespace {

// An entry opened for changing its attributes, never through a link: the
// changes go to the descriptor (or, when the entry cannot be opened for
// reading, to the very inode an O_PATH descriptor holds, through its
// /proc/self/fd name), so a link put in the entry's place cannot redirect
// them.
class AttributeTarget {
public:
    explicit AttributeTarget(const QByteArray& path)
    {
        m_fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0 && errno == EACCES) {
            m_fd = ::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            m_byPath = m_fd >= 0;
        }
        if (m_fd >= 0) {
            m_procName = "/proc/self/fd/" + QByteArray::number(m_fd);
        }
    }
    ~AttributeTarget()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    AttributeTarget(const AttributeTarget&) = delete;
    AttributeTarget& operator=(const AttributeTarget&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Only a descriptor opened for reading can take the FAT ioctl.
    int ioctlDescriptor() const { return m_byPath ? -1 : m_fd; }
    int stat(struct stat* info) const { return ::fstat(m_fd, info); }
    bool onFat() const
    {
        struct statfs info {};
        return ::fstatfs(m_fd, &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
    }
    int chmod(mode_t mode) const
    {
        return m_byPath ? ::chmod(m_procName.constData(), mode) : ::fchmod(m_fd, mode);
    }
    int setxattr(const char* name, const char* value, size_t size) const
    {
        return m_byPath ? ::setxattr(m_procName.constData(), name, value, size, 0)
                        : ::fsetxattr(m_fd, name, value, size, 0);
    }

private:
    int m_fd = -1;
    bool m_byPath = false;
    QByteArray m_procName;
};

} // namespace

Status setHostAttributes(const QString& hostPath, quint32 attributes)
{
    const QByteArray path = host::encodeName(hostPath);
    // Attributes belong to the entry itself. A link has none of its own
    // (neither FAT nor an extended attribute can be kept on it) and what it
    // leads to may lie anywhere, so a link is refused rather than followed;
    // so are devices, pipes and sockets, whose mode is not the machine's to
    // change.
    const auto refused = [&hostPath](mode_t mode) {
        return Status::failure(host::notRegularError(mode),
                               QStringLiteral("%1: %2; its attributes are not changed")
                                   .arg(hostPath, host::notRegularReason(mode)));
    };
    struct stat before {};
    if (::lstat(path.constData(), &before) != 0) {
        return Status::fromErrno(errno, hostPath);
    }
    if (!S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode)) {
        return refused(before.st_mode);
    }
    const AttributeTarget target(path);
    if (!target.isOpen()) {
        // O_NOFOLLOW fails with ELOOP on a link that replaced the entry.
        if (errno == ELOOP) {
            return refused(S_IFLNK);
        }
        return Status::fromErrno(errno, hostPath);
    }
    struct stat info {};
    if (target.stat(&info) != 0) {
        return Status::fromErrno(errno, hostPath);
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        return refused(info.st_mode);
    }
    const bool directory = S_ISDIR(info.st_mode);
    const quint32 wanted = attributes & storedBits;

    if (target.onFat()) {
        if (target.ioctlDescriptor() < 0) {
            return Status::fromErrno(EACCES, hostPath);
        }
        __u32 value = wanted | (directory ? ATTR_DIR : 0);
        if (::ioctl(target.ioctlDescriptor(), FAT_IOCTL_SET_ATTRIBUTES, &value) != 0) {
            return Status::fromErrno(errno, hostPath);
        }
        return Status::success();
    }

    // The write bits follow read-only, so that host programs respect it as
    // well. They are given back before the extended attribute is written
    // (which needs write access) and taken away after it.
    const bool readOnly = !directory && (wanted & Attribute::ReadOnly);
    if (!directory && !readOnly && !(info.st_mode & S_IWUSR) &&
        target.chmod((info.st_mode & 07777) | S_IWUSR) != 0) {
        if (host::keepsNothing(errno)) {
            host::noteAttributesNotKept(hostPath);
            return Status::success();
        }
        return Status::fromErrno(errno, hostPath);
    }

    char text[16];
    std::snprintf(text, sizeof text, "0x%x", wanted | (directory ? Attribute::Directory : 0));
    const bool stored = target.setxattr(xattrName, text, qstrlen(text)) == 0;
    const int error = errno;

    bool modeKept = true;
    if (readOnly && target.chmod(info.st_mode & 07777 & ~mode_t(0222)) != 0) {
        if (!host::keepsNothing(errno)) {
            return Status::fromErrno(errno, hostPath);
        }
        modeKept = false;
    }
    if (!stored) {
        if (error != ENOTSUP && error != EOPNOTSUPP) {
            return Status::fromErrno(error, hostPath);
        }
        // A file system that keeps neither a mode nor extended attributes
        // (FUSE FAT mounts) keeps nothing: the file stays as it is, and
        // the user is told once.
        if (!modeKept) {
            host::noteAttributesNotKept(hostPath);
            return Status::success();
        }
        // Without extended attributes only read-only can be kept (in the
        // write bits) and hidden only follows the name; archive is not worth
        // failing for.
        const bool dotName = host::nameOf(hostPath).startsWith(QLatin1Char('.'));
        if ((wanted & Attribute::System) || bool(wanted & Attribute::Hidden) != dotName) {
            return Status::failure(
                FileError::PathFileAccess,
                QStringLiteral("%1: the file system cannot keep the hidden and system "
                               "attributes")
                    .arg(hostPath));
        }
    }
    return Status::success();
}

namespace host {

Result<quint32> HostDrive::attributes(const Machine& machine, const QString& drivePath) const
{
    const auto resolved = machine.hostPath(drivePath);
    if (!resolved) {
        return resolved.status();
    }
    const auto result = hostAttributes(resolved.value());
    if (!result && result.error() == FileError::FileNotFound &&
        !host::isFolder(host::parentOf(resolved.value()))) {
        return Result<quint32>::failure(FileError::PathNotFound, result.message());
    }
    return result;
}

Status HostDrive::setAttributes(const Machine& machine, const QString& drivePath,
                                quint32 attributes) const
{
    const auto resolved = changeableHostPath(machine, drivePath, true);
    if (!resolved) {
        return resolved.status();
    }
    return setHostAttributes(resolved.value(), attributes);
}

Status copyDosAttributes(const QString& from, const QString& to)
{
    const QByteArray source = encodeName(from);
    const QByteArray target = encodeName(to);
    if (const auto fat = fatAttributes(source)) {
        if (!onFat(target)) {
            return Status::success();
        }
        if (const Status set = setHostAttributes(to, *fat); !set) {
            return Status::failure(
                set.error(), QStringLiteral("%1: the file's attributes could not be kept (%2)")
                                 .arg(from, set.message()));
        }
        return Status::success();
    }
    char buffer[256];
    const ssize_t size = ::getxattr(source.constData(), xattrName, buffer, sizeof buffer);
    if (size >= 0 && ::setxattr(target.constData(), xattrName, buffer, size_t(size), 0) != 0 &&
        keepsNothing(errno)) {
        noteAttributesNotKept(to);
    }
    return Status::success();
}

bool keepsNothing(int error)
{
    return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

void noteAttributesNotKept(const QString& path)
{
    struct stat info {};
    const QString folder = parentOf(path);
    const QString key = ::stat(encodeName(folder).constData(), &info) == 0
                            ? QStringLiteral("attributes:%1").arg(qulonglong(info.st_dev))
                            : QStringLiteral("attributes:") + folder;
    noticeOnce(key, QStringLiteral("%1 is on a file system that keeps no attributes or modes "
                                   "(such as a FUSE FAT mount): files are written there without "
                                   "hidden, system and read-only")
                        .arg(folder));
}

} // namespace host

} // namespace vistamond::platform
