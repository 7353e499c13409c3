// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryStore.h"

#include "platform/HostFiles.h"
#include "platform/LockFiles.h"
#include "platform/registry/RegistryParser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::registry_detail {

namespace {

// What a stat() tells of a file's identity and its last change. A file
// replaced by a rename has another inode; one written in place has another
// size or change time, unless it was written twice within one tick of the
// file system's clock, which the comparison of bytes below covers.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static Identity of(const struct stat& info)
    {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const Identity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// Within this time of a file's last change a second change may carry the
// same time stamp (FAT keeps two seconds), so an identity that young is
// trusted only together with the same bytes.
constexpr qint64 settleNanoseconds = 3'000'000'000;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool settledAt(const Identity& identity, const timespec& now)
{
    const qint64 newest = std::max(nanoseconds(identity.modified), nanoseconds(identity.changed));
    return nanoseconds(now) - newest > settleNanoseconds;
}

timespec clockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The last parse of each registry file this process read or wrote.
struct Parsed {
    Identity identity;
    QByteArray bytes;
    std::shared_ptr<const Document> document;
    bool settled = false;
};

std::mutex& parsedLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, Parsed>& parsedFiles()
{
    static QHash<QString, Parsed> parsed;
    return parsed;
}

Status readFailure(const QString& file, int error)
{
    return Status::failure(fileErrorFromErrno(error),
                           QStringLiteral("%1: cannot be read: %2")
                               .arg(file, QString::fromLocal8Bit(std::strerror(error))));
}

// The file's bytes, read straight into one buffer of the size fstat gave
// (the parse keeps them, so no spare capacity is left over); a file that
// grows meanwhile is read to its end all the same.
Result<QByteArray> readAll(int fd, const QString& file, off_t expected)
{
    QByteArray bytes(qsizetype(std::max<off_t>(expected, 0)) + 1, Qt::Uninitialized);
    qsizetype have = 0;
    for (;;) {
        if (have == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + have, std::size_t(bytes.size() - have));
        if (got == 0) {
            bytes.truncate(have);
            return bytes;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return readFailure(file, errno);
        }
        have += got;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::shared_ptr<const Document>> load(const QString& file)
{
    // O_NONBLOCK: a FIFO put in the file's place must not stop the program;
    // it is refused below as not a regular file.
    const Descriptor fd(
        ::open(host::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            const std::lock_guard hold(parsedLock());
            parsedFiles().remove(file);
            return std::make_shared<const Document>();
        }
        return readFailure(file, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return readFailure(file, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1: cannot be read: not a regular file").arg(file));
    }
    const Identity identity = Identity::of(info);

    Parsed known;
    {
        const std::lock_guard hold(parsedLock());
        known = parsedFiles().value(file);
    }
    const bool same = known.document && known.identity == identity;
    if (same && known.settled) {
        return known.document;
    }

    auto bytes = readAll(fd.get(), file, info.st_size);
    if (!bytes) {
        return bytes.status();
    }
    std::shared_ptr<const Document> document;
    if (same && bytes.value() == known.bytes) {
        document = known.document;
    } else {
        auto parsed = parse(file, bytes.value());
        if (!parsed) {
            return parsed.status();
        }
        document = std::make_shared<const Document>(std::move(parsed.value()));
    }
    const std::lock_guard hold(parsedLock());
    parsedFiles().insert(
        file, {identity, std::move(bytes.value()), document, settledAt(identity, clockNow())});
    return document;
}

// After a replacement this process made under the lock: the file holds
// exactly these bytes, so their parse is kept for the next read.
void remember(const QString& file, const QByteArray& bytes,
              const std::shared_ptr<const Document>& document)
{
    const auto info = host::statPath(file);
    const std::lock_guard hold(parsedLock());
    if (!info || !S_ISREG(info->st_mode) || info->st_size != bytes.size()) {
        parsedFiles().remove(file);
        return;
    }
    parsedFiles().insert(file, {Identity::of(*info), bytes, document, false});
}

FileLock::FileLock(const QString& file) : m_lockFile(file + QStringLiteral(".lock"))
{
    m_fd = host::lockExclusively(m_lockFile, m_status);
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        host::removeAndUnlock(m_fd, m_lockFile);
    }
}

void removeStaleTemporaries(const QString& file)
{
    const QString prefix = QStringLiteral(".") + host::nameOf(file) + QLatin1Char('.');
    const auto entries = host::folderEntries(host::parentOf(file));
    if (!entries) {
        return;
    }
    for (const QString& entry : entries.value()) {
        if (entry.size() == prefix.size() + 6 && entry.startsWith(prefix)) {
            ::unlink(host::encodeName(host::join(host::parentOf(file), entry)).constData());
        }
    }
}

// A registry file whose owner may not write it was made read-only on
// purpose; it is not replaced behind that (as root, rename would).
Status writable(const QString& file)
{
    const auto info = host::statPath(file);
    if (info && (info->st_mode & S_IWUSR) == 0) {
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("%1: the file is read-only").arg(file));
    }
    return Status::success();
}

} // namespace vistamond::platform::registry_detail
