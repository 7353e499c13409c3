// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/ImageTools.h"

#include "platform/DiskImage.h"
#include "platform/HostFiles.h"
#include "platform/QemuExport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vistamond::platform::image {

// Turns an image drive into a Volume, the file that holds the disk's sectors plus the byte offset
// of its FAT file system, and runs mtools on it. volumeOf examines the image through a cache tied
// to the file's identity. runOn puts the volume in front of a tool's arguments, has runTool start
// the process and collect its output, and gives a non-zero exit to toolFailure to be sorted into a
// failure kind. Container details, program paths and open image descriptors are kept in
// function-local tables shared by the whole process, each under its own mutex.
Status failure(FileError error, const QString& path, const QString& why)
{
    return Status::failure(
        error, QStringLiteral("%1: %2").arg(path, why.isEmpty() ? describe(error) : why));
}

std::optional<Drive> driveOf(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts) {
        return std::nullopt;
    }
    auto drive = machine.drive(parts->letter);
    // A letter with no drive and a drive that is not on an image both give nullopt, so a caller
    // cannot tell the two apart from this result.
    if (!drive || !drive->onImage()) {
        return std::nullopt;
    }
    return drive;
}

namespace {

// Where the sectors of an image are, read again only when the image file
// changed.
Result<DiskContainerInfo> containerOf(const QString& image, const struct stat& info)
{
    static QMutex mutex;
    static QHash<QString, std::pair<QByteArray, DiskContainerInfo>> known;
    // Device and inode change when another file is put at the path, size and modification time
    // when the file is written in place. A stored entry counts only while all of them match.
    const QByteArray stamp = QByteArray::number(qulonglong(info.st_dev)) + ':' +
                             QByteArray::number(qulonglong(info.st_ino)) + ':' +
                             QByteArray::number(qlonglong(info.st_size)) + ':' +
                             QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
                             QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
    {
        // The mutex is let go before the image is inspected, so a slow inspection does not hold up
        // lookups of other images. Two threads may then inspect the same image; the later insert
        // replaces the earlier one.
        QMutexLocker locker(&mutex);
        const auto found = known.constFind(image);
        if (found != known.constEnd() && found->first == stamp) {
            return found->second;
        }
    }
    const auto container = inspectDiskContainer(image);
    // A failed inspection is not stored, so the next call tries again.
    if (!container) {
        return container;
    }
    QMutexLocker locker(&mutex);
    known.insert(image, {stamp, container.value()});
    return container;
}

} // namespace

Result<Volume> volumeOf(const Drive& drive)
{
    Volume volume{drive.letter, drive.image, drive.imageOffset, {}};
    if (!drive.machineFolder.isEmpty()) {
        volume.verdictCache = drive.machineFolder + QStringLiteral("/fat-checks");
    }
    const auto info = host::statPath(drive.image);
    if (!info) {
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("drive %1: the disk image %2 is not there")
                                   .arg(drive.letter)
                                   .arg(drive.image));
    }
    if (!S_ISREG(info->st_mode)) {
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("drive %1: %2 is not a disk image file")
                                   .arg(drive.letter)
                                   .arg(drive.image));
    }
    // PathFileAccess keeps its kind, any other failure becomes PathNotFound, and the drive letter
    // goes in front of the message.
    const auto failed = [&](const Status& status) {
        return Status::failure(
            status.error() == FileError::PathFileAccess ? FileError::PathFileAccess
                                                        : FileError::PathNotFound,
            QStringLiteral("drive %1: %2").arg(drive.letter).arg(status.message()));
    };
    // A disk is reached three ways: a raw image (or fixed VHD) is the file
    // itself, a flat VMDK or an 86Box image the file that holds its sectors
    // at their offset, and a format only QEMU reads the raw view its export
    // gives.
    auto container = containerOf(drive.image, *info);
    if (!container) {
        return failed(container.status());
    }
    if (container->container == DiskContainer::Qemu) {
        const auto view = exportedRawView(drive.image, container.value());
        if (!view) {
            return failed(view.status());
        }
        // The exported view starts at the disk's first byte, so the data offset must be zero: it
        // is added to the volume's offset below. This changes a local copy; the cached entry keeps
        // its values.
        container.value().dataPath = view.value();
        container.value().dataOffset = 0;
        container.value().dataSize = 0;
    }
    // A negative offset asks for the FAT file system to be searched for. This has to follow the
    // export step, because the layout is read with the container's final data path.
    if (volume.offset < 0) {
        const auto inspected = inspectDiskLayout(drive.image, container.value());
        if (!inspected) {
            return failed(inspected.status());
        }
        volume.offset = inspected->fatOffset;
    }
    volume.image = container->dataPath;
    // Moves the offset from the disk's first byte to that of the file. A file system at 32256 on a
    // disk whose sectors start at 65536 in the file ends up at 97792.
    volume.offset += container->dataOffset;
    return volume;
}

// A drive path taken apart: its volume and its components with "." and

namespace {

QProcessEnvironment toolEnvironment()
{
    // Starts empty, so of this process's own environment nothing but PATH reaches a tool.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"),
                       qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    // The output is parsed: a fixed locale (with UTF-8 for long names), no
    // user configuration, and the image is not checked against a drive
    // geometry it does not have.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MTOOLSRC"), QStringLiteral("/dev/null"));
    environment.insert(QStringLiteral("MTOOLS_SKIP_CHECK"), QStringLiteral("1"));
    environment.insert(QStringLiteral("MTOOLS_TWENTY_FOUR_HOUR_CLOCK"), QStringLiteral("1"));
    return environment;
}

} // namespace

// Starts the program with both output channels on pipes, reads them until both are closed or two
// minutes have passed, then reaps the process. A non-zero exit is no failure here: it is handed
// back in exitCode for the caller to judge.
Result<ToolOutput> runTool(const QString& tool, const QStringList& arguments)
{
    static QMutex mutex;
    static QHash<QString, QString> programs;
    QString program;
    {
        QMutexLocker locker(&mutex);
        program = programs.value(tool);
        // A search that found nothing stores an empty path, which is searched for again at the
        // next call. A tool installed meanwhile is thus found without a restart.
        if (program.isEmpty()) {
            program = QStandardPaths::findExecutable(tool);
            programs.insert(tool, program);
        }
    }
    if (program.isEmpty()) {
        return Status::failure(
            FileError::Other, QStringLiteral("%1 is not installed: disk images are reached through "
                                             "mtools (Debian package mtools)")
                                  .arg(tool));
    }
    // Started directly with posix_spawn: the tools run many times in one
    // operation, and a QProcess costs more than the tool itself. The
    // standard input is /dev/null, so a tool that would ask gets no answer.
    static const QList<QByteArray> environment = [] {
        // Built once per process: a PATH changed later does not reach the tools.
        QList<QByteArray> list;
        const QProcessEnvironment variables = toolEnvironment();
        for (const QString& name : variables.keys()) {
            list.append((name + QLatin1Char('=') + variables.value(name)).toLocal8Bit());
        }
        return list;
    }();
    std::vector<char*> envp;
    // envp and argv point into the byte arrays of environment and encoded, so neither list may
    // change before posix_spawn has returned.
    for (const QByteArray& entry : environment) {
        envp.push_back(const_cast<char*>(entry.constData()));
    }
    envp.push_back(nullptr);
    const QByteArray file = QFile::encodeName(program);
    QList<QByteArray> encoded{file};
    for (const QString& argument : arguments) {
        encoded.append(QFile::encodeName(argument));
    }
    std::vector<char*> argv;
    for (const QByteArray& argument : encoded) {
        argv.push_back(const_cast<char*>(argument.constData()));
    }
    argv.push_back(nullptr);

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    // Close-on-exec keeps a tool started by another thread at the same moment from inheriting a
    // write end, which would hold back this pipe's end of file. The copies made by dup2 on 1 and 2
    // do not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {out[0], out[1], err[0], err[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return Status::fromErrno(errno, tool);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, file.constData(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write ends are closed right after the start. Were they kept, the pipes would
    // never report end of file and the loop below would run into its time limit.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return Status::failure(FileError::Other,
                               QStringLiteral("%1 could not be started: %2")
                                   .arg(tool, QString::fromLocal8Bit(std::strerror(spawned))));
    }
    QByteArray output;
    QByteArray errors;
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    QElapsedTimer timer;
    timer.start();
    int open = 2;
    bool timedOut = false;
    char buffer[1 << 16];
    while (open > 0) {
        // Both pipes are watched together, since a tool blocks once a pipe nobody reads is full.
        // The wait ends after one second at the latest, so the time limit is checked even while
        // the tool is silent.
        const int ready = ::poll(fds, 2, 1000);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        for (struct pollfd& entry : fds) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            const ssize_t got = ::read(entry.fd, buffer, sizeof buffer);
            if (got > 0) {
                (entry.fd == out[0] ? output : errors).append(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                ::close(entry.fd);
                // poll skips negative descriptors, so the closed pipe is no longer watched, and
                // the cleanup after the loop does not close it twice.
                entry.fd = -1;
                --open;
            }
        }
        // The limit of 120 seconds counts the whole run, not the time since the last output.
        if (timer.elapsed() > 120000) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    for (const struct pollfd& entry : fds) {
        if (entry.fd >= 0) {
            ::close(entry.fd);
        }
    }
    int status = 0;
    // The process is reaped before the timeout is reported, so that a killed tool does not stay
    // behind as a zombie. A wait broken off by a signal is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        return Status::failure(FileError::Other, QStringLiteral("%1 did not finish").arg(tool));
    }
    ToolOutput result;
    // A tool ended by a signal has no exit status; it gets -1, which runOn treats as a failure
    // like any other non-zero code.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = output;
    result.err = QString::fromUtf8(errors).trimmed();
    return result;
}

// The kind of failure a tool's message tells of.
Status toolFailure(const ToolOutput& output, const QString& drivePath)
{
    const QString text = output.err + QLatin1Char(' ') + QString::fromUtf8(output.out);
    FileError error = FileError::Other;
    // Both channels are searched and the first match decides: output with "Disk full" and "not
    // found" counts as DiskFull. Comparing with English text works because runTool fixes the
    // locale.
    if (text.contains(QLatin1String("Disk full"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("No space"), Qt::CaseInsensitive)) {
        error = FileError::DiskFull;
    } else if (text.contains(QLatin1String("not found"), Qt::CaseInsensitive)) {
        error = FileError::FileNotFound;
    } else if (text.contains(QLatin1String("ermission denied"), Qt::CaseInsensitive) ||
               text.contains(QLatin1String("Read-only"), Qt::CaseInsensitive)) {
        error = FileError::PermissionDenied;
    }
    const QString said =
        output.err.isEmpty() ? QString::fromUtf8(output.out).trimmed() : output.err;
    return failure(error, drivePath,
                   error == FileError::DiskFull
                       ? QStringLiteral("the disk image is full")
                       : QStringLiteral("%1 (%2)").arg(describe(error), said.left(300)));
}

Result<QString> toolImagePath(const QString& image)
{
    static QMutex mutex;
    static QHash<QString, int> handles;
    QMutexLocker locker(&mutex);
    const QByteArray name = host::encodeName(image);
    // The path is looked up at each call, so an image that was removed fails here even while a
    // descriptor on it is still held.
    struct stat now {};
    if (::stat(name.constData(), &now) != 0) {
        return Status::fromErrno(errno, image);
    }
    int fd = handles.value(image, -1);
    struct stat held {};
    // A file put in the image's place since is opened anew.
    if (fd >= 0 &&
        (::fstat(fd, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino)) {
        ::close(fd);
        handles.remove(image);
        fd = -1;
    }
    // O_PATH only refers to the file and needs no read or write permission on it; the tool's own
    // open through /proc asks for the access it needs.
    if (fd < 0) {
        // Without close-on-exec: the tools open it again through /proc.
        fd = ::open(name.constData(), O_PATH | O_NOCTTY);
        if (fd < 0) {
            return Status::fromErrno(errno, image);
        }
        handles.insert(image, fd);
    }
    // The tool inherits the descriptor under the same number, and /proc/self then means the tool's
    // own process.
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

Result<ToolOutput> runOn(const Volume& volume, const QString& tool, QStringList arguments,
                         const QString& drivePath)
{
    const auto reached = toolImagePath(volume.image);
    if (!reached) {
        return reached.status();
    }
    // Prepended back to front: the arguments {file} become -i, /proc/self/fd/7@@32256, file.
    arguments.prepend(reached.value() + QStringLiteral("@@") + QString::number(volume.offset));
    arguments.prepend(QStringLiteral("-i"));
    auto output = runTool(tool, arguments);
    if (!output) {
        return output.status();
    }
    if (output->exitCode != 0) {
        return toolFailure(output.value(), drivePath);
    }
    return output;
}

} // namespace vistamond::platform::image
