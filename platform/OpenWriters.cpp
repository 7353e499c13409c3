// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenWriters.h"

#include "platform/HostFiles.h"

#include <QByteArray>
#include <QFileInfo>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;

    bool operator==(const FileId& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};

FileId idOf(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, true};
}

// A file of /proc, which says its size is 0: read until its end.
QByteArray readSmall(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return bytes;
    }
    char buffer[4096];
    while (bytes.size() < (1 << 20)) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

// The parent's pid from /proc/PID/stat: the field after the name, which is
// in parentheses and may itself hold blanks and parentheses.
qint64 parentOf(const QByteArray& procRoot, const QByteArray& pid)
{
    const QByteArray stat = readSmall(procRoot + '/' + pid + "/stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) {
        return 0;
    }
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// What a descriptor's fdinfo says: open for writing, and holding a lock
// of the kind this program's writes take.
struct DescriptorUse {
    bool writes = false;
    bool locked = false;
};

DescriptorUse useOf(const QByteArray& fdinfo)
{
    DescriptorUse use;
    for (const QByteArray& line : fdinfo.split('\n')) {
        if (line.startsWith("flags:")) {
            bool ok = false;
            const int flags = line.mid(6).trimmed().toInt(&ok, 8);
            use.writes = ok && ((flags & O_ACCMODE) == O_WRONLY || (flags & O_ACCMODE) == O_RDWR);
        } else if (line.startsWith("lock:") && line.contains("OFDLCK")) {
            use.locked = true;
        }
    }
    return use;
}

// Whether the kernel tells in one step that no process has the file open
// for writing: a read lease is granted only on a file that nobody has open
// for writing. Where it is not granted (someone writes, the file system has
// no leases, the file is another user's) the processes are looked at.
bool noOneWrites(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool granted = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // A lease broken while it is held sends SIGIO, which would end the
        // process: it is ignored for the moment the lease is held.
        struct sigaction ignore {};
        struct sigaction saved {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGIO, &ignore, &saved);
        granted = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
        if (granted) {
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        }
        ::sigaction(SIGIO, &saved, nullptr);
    }
    ::close(fd);
    return granted;
}

} // namespace

QList<OpenWriter> openWriters(const QString& file, const QString& procRoot)
{
    QList<OpenWriter> writers;
    // Looking at every process costs milliseconds on a busy machine; the
    // lease answers for the host's own processes at once.
    if (procRoot == QLatin1String("/proc") && noOneWrites(host::encodeName(file))) {
        return writers;
    }
    const FileId target = idOf(host::encodeName(file));
    if (!target.valid) {
        return writers;
    }
    const QByteArray root = host::encodeName(procRoot);
    const FileId ownExe = idOf("/proc/self/exe");
    const qint64 self = ::getpid();
    DIR* processes = ::opendir(root.constData());
    if (!processes) {
        return writers;
    }
    while (const struct dirent* process = ::readdir(processes)) {
        const QByteArray pid(process->d_name);
        bool numeric = !pid.isEmpty();
        for (const char c : pid) {
            numeric = numeric && c >= '0' && c <= '9';
        }
        if (!numeric || pid.toLongLong() == self) {
            continue;
        }
        const QByteArray base = root + '/' + pid;
        DIR* descriptors = ::opendir((base + "/fd").constData());
        if (!descriptors) {
            continue;
        }
        // A process that holds the lock through one descriptor (a tool of
        // a run that was killed, finishing its write) is waited for by the
        // lock, whatever its other descriptors of the file do.
        bool writes = false;
        bool locked = false;
        while (const struct dirent* fd = ::readdir(descriptors)) {
            if (fd->d_name[0] == '.') {
                continue;
            }
            const QByteArray name(fd->d_name);
            if (!(idOf(base + "/fd/" + name) == target)) {
                continue;
            }
            const DescriptorUse use = useOf(readSmall(base + "/fdinfo/" + name));
            writes = writes || use.writes;
            locked = locked || use.locked;
        }
        ::closedir(descriptors);
        if (!writes || locked) {
            continue;
        }
        // Whether the writer is another run of this program or one of its
        // tools is asked only now: reading a process's stat costs more than
        // looking at its descriptors, and few processes hold the image.
        if (idOf(base + "/exe") == ownExe) {
            continue;
        }
        const qint64 parent = parentOf(root, pid);
        if (parent == self || idOf(root + '/' + QByteArray::number(parent) + "/exe") == ownExe) {
            continue;
        }
        const QString program = QString::fromLocal8Bit(readSmall(base + "/comm")).trimmed();
        writers.append(
            {pid.toLongLong(), program.isEmpty() ? QStringLiteral("a program") : program});
    }
    ::closedir(processes);
    return writers;
}

QString describeOpenWriters(const QList<OpenWriter>& writers, const QString& file)
{
    if (writers.isEmpty()) {
        return {};
    }
    const OpenWriter& first = writers.first();
    QString text = QStringLiteral("%1 (pid %2) has %3 open")
                       .arg(first.program)
                       .arg(first.pid)
                       .arg(QFileInfo(file).fileName());
    if (writers.size() > 1) {
        text += QStringLiteral(" (and %1 more)").arg(writers.size() - 1);
    }
    return text;
}

} // namespace vistamond::platform
