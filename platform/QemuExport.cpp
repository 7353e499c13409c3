// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QemuExport.h"

#include "platform/AttachedMachines.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Gives disk images in QEMU's container formats a raw view, by having qemu-storage-daemon mount
// the decoded disk over a plain file in a private folder. Each export has a forked keeper process
// that starts the daemon, watches a control pipe, and cleans up when that pipe closes, even if
// this program dies. Running exports sit in one map under a mutex, so callers share them.
// Launching does not wait; the raw path may be used only after waitUntilUp has succeeded.
extern char** environ;

namespace vistamond::platform {

namespace {

const char* const mountName = "disk.raw";
const char* const logName = "daemon.log";

QString convertLine(const QString& imagePath)
{
    return QStringLiteral("qemu-img convert -O raw \"%1\" disk.img (Debian package qemu-utils)")
        .arg(imagePath);
}

// The common answer of launch when something it needs is absent. It is given before any folder or
// process is made, so there is nothing to undo.
Status unavailable(const QString& imagePath, const DiskContainerInfo& container, const QString& why)
{
    return Status::failure(
        FileError::BadFormat,
        QStringLiteral("%1: this %2 image is read through QEMU's storage daemon, but %3; "
                       "install it, or convert the image to a raw one with %4")
            .arg(imagePath, container.formatName, why, convertLine(imagePath)));
}

// The key of an image: its device and inode, so that two spellings of one
// file share one export.
QString imageKey(const QString& imagePath)
{
    struct stat info {};
    if (::stat(host::encodeName(imagePath).constData(), &info) != 0) {
        // Without a device and inode the cleaned path has to serve, and two spellings through a
        // link then count as two images.
        return QDir::cleanPath(imagePath);
    }
    return QStringLiteral("%1:%2").arg(qulonglong(info.st_dev)).arg(qulonglong(info.st_ino));
}

// Whether a file is a mount point of its own (its device differs from its
// folder's), or a mount whose daemon is gone.
bool isMounted(const QByteArray& path, const QByteArray& folder)
{
    struct stat own {};
    struct stat parent {};
    if (::stat(path.constData(), &own) != 0) {
        // A FUSE mount whose server has ended answers stat with ENOTCONN; it is still mounted and
        // still has to be unmounted. Other errors count as not mounted.
        return errno == ENOTCONN;
    }
    // Before the mount, the file lies on the same device as its folder; the FUSE file system
    // brings a device number of its own.
    return ::stat(folder.constData(), &parent) == 0 && own.st_dev != parent.st_dev;
}

// A NUL-terminated argument vector, made before any fork.
struct ArgumentVector {
    QList<QByteArray> strings;
    // These point into the buffers of strings, so strings must not change after the constructor,
    // and the object must live until the fork.
    std::vector<char*> pointers;

    explicit ArgumentVector(const QList<QByteArray>& arguments) : strings(arguments)
    {
        for (QByteArray& argument : strings) {
            pointers.push_back(argument.data());
        }
        // execve finds the end of the arguments by this null pointer.
        pointers.push_back(nullptr);
    }
    char* const* data() { return pointers.data(); }
};

// Unmounts an export point: fusermount3 when it is there, else the
// unmount a root process may do itself. Only async-signal-safe calls, for
// the keeper.
void unmountInKeeper(const char* fusermount, char* const* fusermountArguments, const char* path)
{
    // The direct unmount below runs in either case. Where fusermount3 has already done the work it
    // merely fails, and its result is not looked at.
    if (fusermount != nullptr) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execve(fusermount, fusermountArguments, environ);
            ::_exit(127);
        }
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::umount2(path, MNT_DETACH);
}

// The value goes into the nanoseconds field, which must stay below one second, so the argument has
// to be under 1000.
void sleepMilliseconds(long milliseconds)
{
    struct timespec pause {
        0, milliseconds * 1000000L
    };
    // An interrupted nanosleep stores the time left in the same struct, so the loop sleeps only
    // the remainder.
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// The keeper: starts the daemon, and when its pipe closes (this program
// stopped the export, or ended) stops the daemon and removes the export.
// Runs in a forked child of a program with threads: only async-signal-safe
// calls, on memory prepared before the fork.
[[noreturn]] void runKeeper(int control, int status, int folderLock, int log, const char* daemon,
                            char* const* daemonArguments, const char* fusermount,
                            char* const* fusermountArguments, const char* mountPath,
                            const char* logPath, const char* folderPath)
{
    ::setpgid(0, 0);
    // The mask is inherited from the thread that forked and passes on through execve; a blocked
    // SIGTERM would keep the daemon from being told to stop.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // With these ignored, an interrupt or hangup does not end the keeper before its cleanup, and a
    // write to a status pipe without a reader returns an error instead of killing it.
    for (int signal : {SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) {
        ::sigaction(signal, &ignore, nullptr);
    }
    // If SIGCHLD were inherited as ignored, the kernel would reap the daemon by itself and waitpid
    // could not report its end.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &standard, nullptr);
    // The keeper's own descriptors at 3 to 6, every other one closed, so
    // that no pipe of another export is held open here.
    const int kept[] = {control, status, folderLock, log};
    // Copied to 10 and above first, because a source may already sit on a target number: if status
    // were 3, moving control to 3 directly would destroy it.
    int moved[4];
    for (int index = 0; index < 4; ++index) {
        moved[index] = ::fcntl(kept[index], F_DUPFD, 10);
    }
    for (int index = 0; index < 4; ++index) {
        ::dup2(moved[index], 3 + index);
    }
    ::close_range(7, ~0U, 0);
    // The folder lock, now at 5, gets no new name since it is only held open: the flock lasts
    // until the keeper exits and marks the folder as in use.
    control = 3;
    status = 4;
    log = 6;

    const pid_t keeper = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl. If the keeper ended between
        // the fork and that call, the parent's pid has already changed, and the child leaves by
        // itself.
        if (::getppid() != keeper) {
            ::_exit(127);
        }
        // The daemon reads nothing from the terminal and writes its messages to the log, from
        // which waitUntilUp takes the reason of a failure. The other descriptors are closed before
        // execve, so the daemon holds neither the folder lock nor a pipe.
        const int input = ::open("/dev/null", O_RDONLY);
        ::dup2(input, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::close_range(3, ~0U, 0);
        ::execve(daemon, daemonArguments, environ);
        ::_exit(127);
    }
    bool daemonGone = child < 0;
    if (daemonGone) {
        // One byte on the status pipe wakes the poll in waitUntilUp, which then need not wait for
        // its time limit.
        const char gone = 'x';
        [[maybe_unused]] const ssize_t written = ::write(status, &gone, 1);
    }
    for (;;) {
        struct pollfd watched {
            control, POLLIN, 0
        };
        // While the daemon lives, the poll ends every 20 ms so that its exit can be noticed below;
        // once it is gone, only the control pipe matters and the wait has no limit.
        const int ready = ::poll(&watched, 1, daemonGone ? -1 : 20);
        if (ready > 0) {
            char byte = 0;
            const ssize_t got = ::read(control, &byte, 1);
            // End of file means that the last write end is closed, by stop() or by the end of the
            // program. Nothing has to be sent, so this works after a crash too.
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
                break;
            }
        }
        if (!daemonGone) {
            int ended = 0;
            if (::waitpid(child, &ended, WNOHANG) == child) {
                // The keeper stays after the daemon's end, since the files and the folder are
                // still to be removed when the pipe closes.
                daemonGone = true;
                const char gone = 'x';
                [[maybe_unused]] const ssize_t written = ::write(status, &gone, 1);
            }
        }
    }
    if (!daemonGone) {
        // The daemon writes back what it holds and unmounts on SIGTERM.
        ::kill(child, SIGTERM);
        int ended = 0;
        bool finished = false;
        // Up to 15000 turns of at least 1 ms, so the daemon has about 15 seconds or more to write
        // back its data before it is killed.
        for (int wait = 0; wait < 15000 && !finished; ++wait) {
            const pid_t waited = ::waitpid(child, &ended, WNOHANG);
            finished = waited == child || (waited < 0 && errno == ECHILD);
            if (!finished) {
                sleepMilliseconds(1);
            }
        }
        if (!finished) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &ended, 0) < 0 && errno == EINTR) {
            }
        }
    }
    struct stat own {};
    struct stat parent {};
    // The same test as isMounted, written out on the prepared C strings. It also catches a mount
    // left by a daemon that was killed or had ended earlier.
    const bool stale = ::stat(mountPath, &own) != 0
                           ? errno == ENOTCONN
                           : ::stat(folderPath, &parent) == 0 && own.st_dev != parent.st_dev;
    // The unmount has to come before the removals below: a mount point cannot be unlinked, and
    // rmdir needs an empty folder.
    if (stale) {
        unmountInKeeper(fusermount, fusermountArguments, mountPath);
    }
    ::unlink(mountPath);
    ::unlink(logPath);
    ::rmdir(folderPath);
    ::_exit(0);
}

// One export: its keeper, the pipes to it, and its files.
class Export {
public:
    ~Export() { stop(); }

    // Starts the keeper and the daemon without waiting for them.
    static Result<std::unique_ptr<Export>> launch(const QString& imagePath,
                                                  const DiskContainerInfo& container);
    // Waits until the export is up; the failure gives QEMU's reason.
    Status waitUntilUp();

    const QString& rawPath() const { return m_rawPath; }
    // Whether waitUntilUp has seen it up (else it was only launched).
    bool wasUp() const { return m_up; }

    // Whether the export point still serves the disk.
    bool isUp() const { return isMounted(host::encodeName(m_rawPath), host::encodeName(m_folder)); }

    // Closing the control pipe is the whole request; the rest waits for the keeper's cleanup. A
    // second call does nothing, which lets the destructor call it after an explicit stop.
    void stop()
    {
        if (m_log >= 0) {
            ::close(m_log);
        }
        m_log = -1;
        if (m_keeper <= 0) {
            return;
        }
        ::close(m_control);
        ::close(m_status);
        int ended = 0;
        QElapsedTimer timer;
        timer.start();
        while (::waitpid(m_keeper, &ended, WNOHANG) == 0) {
            // Longer than the keeper's own 15 seconds for the daemon, so the keeper normally
            // finishes first. If it is killed here, the death signal still sends the daemon
            // SIGTERM.
            if (timer.elapsed() > 20000) {
                ::kill(m_keeper, SIGKILL);
                ::waitpid(m_keeper, &ended, 0);
                break;
            }
            QThread::usleep(500);
        }
        m_keeper = -1;
    }

private:
    // Private, so an Export comes only from launch, with its keeper and descriptors already set.
    Export() = default;

    QString m_imagePath;
    QString m_formatName;
    QString m_folder;
    QString m_rawPath;
    // Above 0 while there is a keeper to reap; stop() sets it back to -1.
    pid_t m_keeper = -1;
    // The write end. The keeper runs for as long as this is open.
    int m_control = -1;
    // The read end. It becomes readable when the daemon has ended, and reports a hangup if the
    // keeper itself is gone.
    int m_status = -1;
    // Kept only until the export is up or has failed, to read the daemon's messages.
    int m_log = -1;
    bool m_up = false;
};

QString daemonProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("qemu-storage-daemon"));
}

// Empty when it is not installed, which launch accepts only for root, who can call umount2
// directly.
QString fusermountProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
}

// Works in a fixed order: check what is needed, make and lock the folder, make its files, prepare
// the argument vectors, then fork. Each failure after the folder is made closes what was opened
// and removes the folder again.
Result<std::unique_ptr<Export>> Export::launch(const QString& imagePath,
                                               const DiskContainerInfo& container)
{
    using Made = Result<std::unique_ptr<Export>>;
    const QString daemon = daemonProgram();
    if (daemon.isEmpty()) {
        return unavailable(imagePath, container,
                           QStringLiteral("qemu-storage-daemon is not installed (Debian package "
                                          "qemu-system-common)"));
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return unavailable(imagePath, container,
                           QStringLiteral("/dev/fuse cannot be opened here (%1): FUSE is missing "
                                          "or not allowed on this system")
                               .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    const QString fusermount = fusermountProgram();
    if (fusermount.isEmpty() && ::geteuid() != 0) {
        return unavailable(imagePath, container,
                           QStringLiteral("fusermount3 is not installed (Debian package fuse3)"));
    }

    // Tells apart the exports of one process: pid 4242 makes 4242-0, then 4242-1.
    // removeStaleExports reads the owner's pid back from the part before the hyphen.
    static std::atomic<int> counter{0};
    const QString root = exportsFolder();
    if (!QDir().mkpath(root)) {
        return Made::failure(FileError::PathFileAccess,
                             QStringLiteral("%1: cannot be made").arg(root));
    }
    ::chmod(host::encodeName(root).constData(), 0700);
    const QString folder =
        root + QStringLiteral("/%1-%2").arg(::getpid()).arg(counter.fetch_add(1));
    const QByteArray folderName = host::encodeName(folder);
    // Plain mkdir fails on a folder that already exists, so two exports cannot end up in one.
    if (::mkdir(folderName.constData(), 0700) != 0) {
        return Status::fromErrno(errno, folder);
    }
    const int folderLock = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock < 0 || ::flock(folderLock, LOCK_EX | LOCK_NB) != 0) {
        // Taken before the cleanup, whose calls may overwrite errno.
        const Status failed = Status::fromErrno(errno, folder);
        if (folderLock >= 0) {
            ::close(folderLock);
        }
        ::rmdir(folderName.constData());
        return failed;
    }
    const QString rawPath = folder + QLatin1Char('/') + QLatin1String(mountName);
    const QString logPath = folder + QLatin1Char('/') + QLatin1String(logName);
    const QByteArray rawName = host::encodeName(rawPath);
    const QByteArray logFile = host::encodeName(logPath);
    auto removeFolder = [&] {
        ::unlink(rawName.constData());
        ::unlink(logFile.constData());
        ::rmdir(folderName.constData());
    };
    // The daemon mounts the disk over this empty file, so it has to exist before the daemon
    // starts.
    const int point = ::open(rawName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    const int log = ::open(logFile.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (point >= 0) {
        ::close(point);
    }
    if (point < 0 || log < 0) {
        const Status failed = Status::fromErrno(errno, folder);
        if (log >= 0) {
            ::close(log);
        }
        ::close(folderLock);
        removeFolder();
        return failed;
    }

    // A read-only image is exported read-only: the image drive then says
    // so before it writes anything.
    const bool writable = ::access(host::encodeName(imagePath).constData(), W_OK) == 0;
    // Given as JSON, so a comma or quote in the file name needs no escaping for QEMU's option
    // syntax.
    QJsonObject file{{QStringLiteral("driver"), QStringLiteral("file")},
                     {QStringLiteral("filename"), imagePath}};
    const QJsonObject node{{QStringLiteral("driver"), container.qemuFormat},
                           {QStringLiteral("node-name"), QStringLiteral("disk")},
                           {QStringLiteral("read-only"), !writable},
                           {QStringLiteral("file"), file}};
    // The node name has to match the one given to --blockdev above, as it ties the export to the
    // opened image.
    const QJsonObject exported{{QStringLiteral("type"), QStringLiteral("fuse")},
                               {QStringLiteral("id"), QStringLiteral("export")},
                               {QStringLiteral("node-name"), QStringLiteral("disk")},
                               {QStringLiteral("mountpoint"), rawPath},
                               {QStringLiteral("writable"), writable}};
    // Built here because the keeper may not allocate memory: after a fork in a program with
    // threads, another thread may have held the allocator's lock.
    ArgumentVector daemonArguments({host::encodeName(daemon), QByteArrayLiteral("--blockdev"),
                                    QJsonDocument(node).toJson(QJsonDocument::Compact),
                                    QByteArrayLiteral("--export"),
                                    QJsonDocument(exported).toJson(QJsonDocument::Compact)});
    const QByteArray daemonFile = host::encodeName(daemon);
    const QByteArray fusermountFile = host::encodeName(fusermount);
    // Unmounts (-u) quietly (-q) and lazily (-z), so that a file still open on the mount does not
    // block it.
    ArgumentVector fusermountArguments({fusermountFile, QByteArrayLiteral("-u"),
                                        QByteArrayLiteral("-q"), QByteArrayLiteral("-z"), rawName});

    int control[2] = {-1, -1};
    int status[2] = {-1, -1};
    // Close-on-exec matters for the control pipe: another program started from here would
    // otherwise hold its write end open, and the keeper would not see the end of file.
    if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(status, O_CLOEXEC) != 0) {
        const Status failed = Status::fromErrno(errno, folder);
        // The ends start as -1, so if the second pipe fails, only the descriptors that exist are
        // closed.
        for (int fd : {control[0], control[1], status[0], status[1], log, folderLock}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        removeFolder();
        return failed;
    }
    const pid_t keeper = ::fork();
    if (keeper == 0) {
        // Does not return. The child takes the read end of control and the write end of status;
        // the parent keeps the opposite ends.
        runKeeper(
            control[0], status[1], folderLock, log, daemonFile.constData(), daemonArguments.data(),
            fusermount.isEmpty() ? nullptr : fusermountFile.constData(), fusermountArguments.data(),
            rawName.constData(), logFile.constData(), folderName.constData());
    }
    // Saved because the three closes below may change errno. Closing the parent's copy of the
    // folder lock does not release it while the keeper holds the same open file.
    const int forkError = errno;
    ::close(control[0]);
    ::close(status[1]);
    ::close(folderLock);
    if (keeper < 0) {
        ::close(control[1]);
        ::close(status[0]);
        ::close(log);
        removeFolder();
        return Status::fromErrno(forkError, imagePath);
    }
    // make_unique cannot reach the private constructor.
    std::unique_ptr<Export> made(new Export);
    made->m_imagePath = imagePath;
    made->m_formatName = container.formatName;
    made->m_folder = folder;
    made->m_rawPath = rawPath;
    made->m_keeper = keeper;
    made->m_control = control[1];
    made->m_status = status[0];
    made->m_log = log;
    return made;
}

// Looks for the mount about once a millisecond until it appears, the daemon ends, or 30 seconds
// pass. A failure also stops the keeper, so the caller has to drop this export and launch another.
Status Export::waitUntilUp()
{
    if (m_up) {
        return Status::success();
    }
    // Up once the export file is a mount of its own; a daemon that ends
    // first said why in its log.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (isUp()) {
            ::close(m_log);
            m_log = -1;
            m_up = true;
            return Status::success();
        }
        struct pollfd watched {
            m_status, POLLIN, 0
        };
        // Serves as both the pause between two looks and the notice of the daemon's end; a hangup
        // counts as well as a byte.
        const bool ended = ::poll(&watched, 1, 1) > 0;
        if (ended || timer.elapsed() > 30000) {
            QByteArray said(8192, '\0');
            // The log's file position is shared with the daemon and stands after its last message,
            // so the read names offset 0. It has to come before stop(), which closes the log.
            const ssize_t got = ::pread(m_log, said.data(), size_t(said.size()), 0);
            said.resize(got > 0 ? got : 0);
            stop();
            QString reason = QString::fromLocal8Bit(said).trimmed();
            // The daemon names its own options first; the reason follows.
            static const QString prefix = QStringLiteral("qemu-storage-daemon: ");
            if (reason.startsWith(prefix)) {
                reason = reason.mid(prefix.size());
            }
            // The option is echoed as JSON before the reason: "--blockdev {...}: Image is corrupt"
            // becomes "Image is corrupt", the 3 skipping the brace, colon and blank.
            const qsizetype jsonEnd = reason.indexOf(QLatin1String("}: "));
            if (jsonEnd >= 0) {
                reason = reason.mid(jsonEnd + 3);
            }
            reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (reason.isEmpty()) {
                reason = ended ? QStringLiteral("the daemon ended without saying why")
                               : QStringLiteral("the export was not up within 30 seconds");
            }
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("%1: QEMU's storage daemon cannot open this %2 "
                                                  "image: %3 (nothing was changed)")
                                       .arg(m_imagePath, m_formatName, reason));
        }
    }
}

// The mutex guards both the map and the flag. Exports are held by shared_ptr, so one can be taken
// out under the lock and stopped after it is released.
struct Exports {
    QMutex mutex;
    QHash<QString, std::shared_ptr<Export>> byImage;
    // Set at the first launch, so leftovers of earlier runs are looked for at most once in a run.
    bool staleRemoved = false;
};

Exports& exports()
{
    // Left to the end of the run: its destructor stops every export.
    static Exports all;
    return all;
}

// To be called with the mutex of all held, since it reads and sets staleRemoved. The caller puts
// the result into the map.
Result<std::shared_ptr<Export>> launchExport(Exports& all, const QString& imagePath,
                                             const DiskContainerInfo& container)
{
    if (!all.staleRemoved) {
        all.staleRemoved = true;
        removeStaleExports();
    }
    auto launched = Export::launch(imagePath, container);
    if (!launched) {
        return launched.status();
    }
    return std::shared_ptr<Export>(std::move(launched).value());
}

} // namespace

// Starts the daemons of a machine's QEMU images without waiting, so they can come up side by side.
// exportedRawView later finds them in the map and waits only for what is left.
void startExportsEarly(const Machine& machine)
{
    Exports& all = exports();
    QMutexLocker locker(&all.mutex);
    for (const Drive& drive : machine.drives()) {
        if (!drive.onImage()) {
            continue;
        }
        const QString key = imageKey(drive.image);
        // Two drives on one image have the same key and get one daemon.
        if (all.byImage.contains(key)) {
            continue;
        }
        const auto container = inspectDiskContainer(drive.image);
        if (!container || container->container != DiskContainer::Qemu) {
            continue;
        }
        // What fails here fails again, with its message, at the first use.
        if (auto launched = launchExport(all, drive.image, container.value())) {
            all.byImage.insert(key, launched.value());
        }
    }
}

// Both launch and removeStaleExports ask here, so the answer has to stay the same between runs for
// leftovers to be found. With XDG_RUNTIME_DIR at /run/user/1000 it is
// /run/user/1000/vistamond/exports.
QString exportsFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return QDir::cleanPath(runtime + QStringLiteral("/vistamond/exports"));
    }
    return dataFolder() + QStringLiteral("/exports");
}

void removeStaleExports()
{
    const QDir root(exportsFolder());
    const QString fusermount = fusermountProgram();
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString folder = root.filePath(name);
        const QByteArray folderName = host::encodeName(folder);
        // A run that is still there, or making this folder now, keeps it.
        const pid_t owner = pid_t(name.section(QLatin1Char('-'), 0, 0).toLongLong());
        // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
        // A name that does not start with a number gives 0, and the lock below decides.
        if (owner > 0 && (::kill(owner, 0) == 0 || errno == EPERM)) {
            continue;
        }
        const int lock =
            ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (lock < 0) {
            continue;
        }
        // A keeper still cleaning up after its program has ended holds this lock, and its folder
        // is left to it.
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);
            continue;
        }
        const QByteArray point =
            host::encodeName(folder + QLatin1Char('/') + QLatin1String(mountName));
        if (isMounted(point, folderName)) {
            if (!fusermount.isEmpty()) {
                QProcess::execute(fusermount,
                                  {QStringLiteral("-u"), QStringLiteral("-q"), QStringLiteral("-z"),
                                   QString::fromLocal8Bit(point)});
            }
            ::umount2(point.constData(), MNT_DETACH);
        }
        // Asked again because the unmount may have failed; the folder then stays for a later run.
        if (!isMounted(point, folderName)) {
            ::unlink(point.constData());
            ::unlink(
                host::encodeName(folder + QLatin1Char('/') + QLatin1String(logName)).constData());
            ::rmdir(folderName.constData());
        }
        ::close(lock);
    }
}

// Holds the mutex through the launch and the wait, so a second caller for the same image finds the
// finished export instead of starting another daemon. Callers for other images wait too.
Result<QString> exportedRawView(const QString& imagePath, const DiskContainerInfo& container)
{
    Exports& all = exports();
    QMutexLocker locker(&all.mutex);
    const QString key = imageKey(imagePath);
    std::shared_ptr<Export> running = all.byImage.value(key);
    // An export that was only launched, by startExportsEarly, skips this block and goes straight
    // to waitUntilUp.
    if (running && running->wasUp()) {
        if (running->isUp()) {
            return running->rawPath();
        }
        // A daemon that went away is replaced.
        all.byImage.remove(key);
        // Drops the last reference, so the destructor stops the old keeper and clears its folder
        // before the new launch.
        running.reset();
    }
    if (!running) {
        auto launched = launchExport(all, imagePath, container);
        if (!launched) {
            return launched.status();
        }
        running = launched.value();
        all.byImage.insert(key, running);
    }
    if (const Status up = running->waitUntilUp(); !up) {
        // A failed export does not stay in the map, so the next call tries afresh.
        all.byImage.remove(key);
        return up;
    }
    return running->rawPath();
}

bool isExported(const QString& imagePath)
{
    Exports& all = exports();
    QMutexLocker locker(&all.mutex);
    const auto running = all.byImage.value(imageKey(imagePath));
    // False also for an export that was launched but is not yet mounted.
    return running && running->isUp();
}

bool stopExport(const QString& imagePath)
{
    std::shared_ptr<Export> running;
    {
        Exports& all = exports();
        QMutexLocker locker(&all.mutex);
        // Taken out under the lock but stopped outside it, since stop() may wait up to about 20
        // seconds and would hold up every other image.
        running = all.byImage.take(imageKey(imagePath));
    }
    if (!running) {
        return false;
    }
    running->stop();
    return true;
}

void stopAllExports()
{
    QHash<QString, std::shared_ptr<Export>> running;
    {
        Exports& all = exports();
        QMutexLocker locker(&all.mutex);
        // Empties the map in one step; exports launched from here on are not touched by the loop
        // below.
        running.swap(all.byImage);
    }
    for (const auto& one : running) {
        one->stop();
    }
}

Result<DiskImageInfo> openDiskImage(const QString& hostPath)
{
    const QString path = QDir::cleanPath(QDir(hostPath).absolutePath());
    auto container = inspectDiskContainer(path);
    if (!container) {
        return container.status();
    }
    // Other containers are read from the image file itself and need no daemon.
    if (container->container != DiskContainer::Qemu) {
        return inspectDiskLayout(path, container.value());
    }
    const auto view = exportedRawView(path, container.value());
    if (!view) {
        return view.status();
    }
    // From here the layout is looked for in the exported view, where the disk starts at the first
    // byte, so the offset is 0.
    container.value().dataPath = view.value();
    container.value().dataOffset = 0;
    container.value().dataSize = 0;
    return inspectDiskLayout(path, container.value());
}

} // namespace vistamond::platform
