// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageDrive.h"

#include "platform/Attributes.h"
#include "platform/DiskImage.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/QemuExport.h"
#include "platform/TempFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <functional>
#include <time.h>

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

namespace {

// The long-name prefixes of the program's own temporary entries: the new
// content before it is renamed into place, and the old one while it is
// moved aside.
const QString newPrefix = QStringLiteral(".vistamond-new.");
const QString oldPrefix = QStringLiteral(".vistamond-old.");

bool isLeftover(const QString& name)
{
    return name.startsWith(newPrefix, Qt::CaseInsensitive) ||
           name.startsWith(oldPrefix, Qt::CaseInsensitive);
}

Status failure(FileError error, const QString& path, const QString& why = {})
{
    return Status::failure(
        error, QStringLiteral("%1: %2").arg(path, why.isEmpty() ? describe(error) : why));
}

// The file system of an image drive: the image file and the byte offset.
struct Volume {
    QChar letter;
    QString image;
    qint64 offset = 0;

    QString spec() const { return image + QStringLiteral("@@") + QString::number(offset); }
};

std::optional<Drive> driveOf(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts)
        return std::nullopt;
    auto drive = machine.drive(parts->letter);
    if (!drive || !drive->onImage())
        return std::nullopt;
    return drive;
}

// Where the sectors of an image are, read again only when the image file
// changed.
Result<DiskContainerInfo> containerOf(const QString& image, const struct stat& info)
{
    static QMutex mutex;
    static QHash<QString, std::pair<QByteArray, DiskContainerInfo>> known;
    const QByteArray stamp = QByteArray::number(qulonglong(info.st_dev)) + ':' +
                             QByteArray::number(qulonglong(info.st_ino)) + ':' +
                             QByteArray::number(qlonglong(info.st_size)) + ':' +
                             QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
                             QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
    {
        QMutexLocker locker(&mutex);
        const auto found = known.constFind(image);
        if (found != known.constEnd() && found->first == stamp)
            return found->second;
    }
    const auto container = inspectDiskContainer(image);
    if (!container)
        return container;
    QMutexLocker locker(&mutex);
    known.insert(image, {stamp, container.value()});
    return container;
}

Result<Volume> volumeOf(const Drive& drive)
{
    Volume volume{drive.letter, drive.image, drive.imageOffset};
    const auto info = host::statPath(drive.image);
    if (!info)
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("drive %1: the disk image %2 is not there")
                                   .arg(drive.letter)
                                   .arg(drive.image));
    if (!S_ISREG(info->st_mode))
        return Status::failure(FileError::PathNotFound,
                               QStringLiteral("drive %1: %2 is not a disk image file")
                                   .arg(drive.letter)
                                   .arg(drive.image));
    const auto failed = [&](const Status& status) {
        return Status::failure(
            status.error() == FileError::PathFileAccess ? FileError::PathFileAccess
                                                        : FileError::PathNotFound,
            QStringLiteral("drive %1: %2").arg(drive.letter).arg(status.message()));
    };
    auto container = containerOf(drive.image, *info);
    if (!container)
        return failed(container.status());
    // An image only QEMU reads is reached through its export, a raw view
    // of its sectors; the others through the file that holds them.
    if (container->container == DiskContainer::Qemu) {
        const auto view = exportedRawView(drive.image, container.value());
        if (!view)
            return failed(view.status());
        container.value().dataPath = view.value();
        container.value().dataOffset = 0;
        container.value().dataSize = 0;
    }
    if (volume.offset < 0) {
        const auto inspected = inspectDiskLayout(drive.image, container.value());
        if (!inspected)
            return failed(inspected.status());
        volume.offset = inspected->fatOffset;
    }
    volume.image = container->dataPath;
    volume.offset += container->dataOffset;
    return volume;
}

// A drive path taken apart: its volume and its components with "." and
// ".." resolved and the names checked.
struct Place {
    Volume volume;
    QStringList components;
    QString drivePath;

    bool isRoot() const { return components.isEmpty(); }
    QString name() const { return components.isEmpty() ? QString() : components.last(); }
    QStringList folderComponents() const { return components.mid(0, components.size() - 1); }
};

Result<Place> placeOf(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    const auto drive = driveOf(machine, drivePath);
    if (!parts || !drive)
        return failure(FileError::PathNotFound, drivePath);
    const auto volume = volumeOf(*drive);
    if (!volume)
        return volume.status();
    Place place{volume.value(), {}, drivePath};
    for (const QString& component : parts->components) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            if (!place.components.isEmpty())
                place.components.removeLast();
            continue;
        }
        const auto name = checkComponentName(component);
        if (!name)
            return name.status();
        place.components.append(name.value());
    }
    return place;
}

// --- Running the tools ---------------------------------------------------

struct ToolOutput {
    int exitCode = -1;
    QByteArray out;
    QString err; // what the tool said on both channels, for messages
};

QProcessEnvironment toolEnvironment()
{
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

Result<ToolOutput> runTool(const QString& tool, const QStringList& arguments)
{
    static QMutex mutex;
    static QHash<QString, QString> programs;
    QString program;
    {
        QMutexLocker locker(&mutex);
        program = programs.value(tool);
        if (program.isEmpty()) {
            program = QStandardPaths::findExecutable(tool);
            programs.insert(tool, program);
        }
    }
    if (program.isEmpty())
        return Status::failure(
            FileError::Other, QStringLiteral("%1 is not installed: disk images are reached through "
                                             "mtools (Debian package mtools)")
                                  .arg(tool));
    // Started directly with posix_spawn: the tools run many times in one
    // operation, and a QProcess costs more than the tool itself. The
    // standard input is /dev/null, so a tool that would ask gets no answer.
    static const QList<QByteArray> environment = [] {
        QList<QByteArray> list;
        const QProcessEnvironment variables = toolEnvironment();
        for (const QString& name : variables.keys())
            list.append((name + QLatin1Char('=') + variables.value(name)).toLocal8Bit());
        return list;
    }();
    std::vector<char*> envp;
    for (const QByteArray& entry : environment)
        envp.push_back(const_cast<char*>(entry.constData()));
    envp.push_back(nullptr);
    const QByteArray file = QFile::encodeName(program);
    QList<QByteArray> encoded{file};
    for (const QString& argument : arguments)
        encoded.append(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (const QByteArray& argument : encoded)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd >= 0)
                ::close(fd);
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
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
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
        const int ready = ::poll(fds, 2, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        for (struct pollfd& entry : fds) {
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::read(entry.fd, buffer, sizeof buffer);
            if (got > 0) {
                (entry.fd == out[0] ? output : errors).append(buffer, got);
            } else if (got == 0 || errno != EINTR) {
                ::close(entry.fd);
                entry.fd = -1;
                --open;
            }
        }
        if (timer.elapsed() > 120000) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    for (const struct pollfd& entry : fds)
        if (entry.fd >= 0)
            ::close(entry.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        return Status::failure(FileError::Other, QStringLiteral("%1 did not finish").arg(tool));
    ToolOutput result;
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
    if (text.contains(QLatin1String("Disk full"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("No space"), Qt::CaseInsensitive))
        error = FileError::DiskFull;
    else if (text.contains(QLatin1String("not found"), Qt::CaseInsensitive))
        error = FileError::FileNotFound;
    else if (text.contains(QLatin1String("ermission denied"), Qt::CaseInsensitive) ||
             text.contains(QLatin1String("Read-only"), Qt::CaseInsensitive))
        error = FileError::PermissionDenied;
    const QString said =
        output.err.isEmpty() ? QString::fromUtf8(output.out).trimmed() : output.err;
    return failure(error, drivePath,
                   error == FileError::DiskFull
                       ? QStringLiteral("the disk image is full")
                       : QStringLiteral("%1 (%2)").arg(describe(error), said.left(300)));
}

Result<ToolOutput> runOn(const Volume& volume, const QString& tool, QStringList arguments,
                         const QString& drivePath)
{
    arguments.prepend(volume.spec());
    arguments.prepend(QStringLiteral("-i"));
    auto output = runTool(tool, arguments);
    if (!output)
        return output.status();
    if (output->exitCode != 0)
        return toolFailure(output.value(), drivePath);
    return output;
}

// --- Writing: the image must be free ---------------------------------------

// A write lock on the whole image file, held while the image is changed.
// An emulator holds such locks on the images it runs (QEMU does), so a lock
// that cannot be had means another program has the disk open, and nothing
// is written. The descriptor is handed down to the mtools processes
// (no close-on-exec), so a write that goes on after this process was killed
// still keeps the next one out. Taken again in the same process, the lock
// is shared by counting.
class WriteLock {
public:
    static Result<std::shared_ptr<WriteLock>> take(const Volume& volume)
    {
        static QMutex mutex;
        static QHash<QString, std::weak_ptr<WriteLock>> held;
        QMutexLocker locker(&mutex);
        if (auto existing = held.value(volume.image).lock())
            return existing;
        const QByteArray name = host::encodeName(volume.image);
        struct stat info {};
        if (::stat(name.constData(), &info) != 0)
            return Status::fromErrno(errno, volume.image);
        auto readOnly = [&] {
            return Status::failure(FileError::PermissionDenied,
                                   QStringLiteral("%1: the disk image file is read-only; nothing "
                                                  "was changed")
                                       .arg(volume.image));
        };
        // A file without any write permission is read-only by its owner's
        // choice, even for a user whom the host would let write it.
        if ((info.st_mode & 0222) == 0)
            return readOnly();
        const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            if (errno == EACCES || errno == EROFS || errno == EPERM)
                return readOnly();
            return Status::fromErrno(errno, volume.image);
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // A write that a killed run of this program left to its tools
        // finishes within moments: it is waited for a little.
        QElapsedTimer timer;
        timer.start();
        while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            if ((errno != EAGAIN && errno != EACCES) || timer.elapsed() > 1500) {
                ::close(fd);
                return Status::failure(
                    FileError::PathFileAccess,
                    QStringLiteral("%1: the disk image is in use by another program, such as a "
                                   "running emulator; shut the emulator down first (nothing was "
                                   "changed)")
                        .arg(volume.image));
            }
            QThread::msleep(20);
        }
        auto taken = std::shared_ptr<WriteLock>(new WriteLock(fd));
        held.insert(volume.image, taken);
        return taken;
    }
    ~WriteLock() { ::close(m_fd); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    explicit WriteLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// --- Reading folders ---------------------------------------------------------

struct Entry {
    QString name;      // the long name, or the short one when there is none
    QString shortName; // as the tool shows it ("LOGO.SYS", or "h.txt" with case bits)
    bool isFolder = false;
    qint64 size = 0;
    quint32 attributes = 0;
    QDateTime modified;

    bool matches(const QString& wanted) const
    {
        return name.compare(wanted, Qt::CaseInsensitive) == 0 ||
               shortName.compare(wanted, Qt::CaseInsensitive) == 0;
    }
};

// The tool path of a folder from its components: "::/" for the root.
QString toolFolder(const QStringList& shortComponents)
{
    return QStringLiteral("::/") + shortComponents.join(QLatin1Char('/'));
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// One line of mdir's listing: the 8.3 name in its columns, the size or
// <DIR>, date and time, and the long name when the entry has one.
const QRegularExpression& mdirLine()
{
    static const QRegularExpression line(QStringLiteral(
        R"(^(.{8}) (.{3}) +(<DIR>|\d+) +(\d{4})-(\d\d)-(\d\d) +(\d{1,2}):(\d\d)(?::(\d\d))?(?:  (.*))?\s*$)"));
    return line;
}

// Reads folders with one mdir and one mattrib for all of them (each tool
// start costs more than the reading): the entries of each folder, in the
// order given.
Result<QList<QList<Entry>>> readFoldersFresh(const Volume& volume, const QStringList& folders,
                                             const QString& drivePath)
{
    QStringList listed{QStringLiteral("-a")};
    for (const QString& folder : folders)
        listed.append(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    const auto directory = runOn(volume, QStringLiteral("mdir"), listed, drivePath);
    if (!directory) {
        if (directory.error() == FileError::FileNotFound)
            return failure(FileError::PathNotFound, drivePath);
        return directory.status();
    }
    // One section a folder, each under its "Directory for" line.
    QList<QList<Entry>> all;
    QList<bool> sawDots;
    for (const QByteArray& raw : directory->out.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        if (text.startsWith(QLatin1String("Directory for "))) {
            all.append(QList<Entry>());
            sawDots.append(false);
            continue;
        }
        const auto match = mdirLine().match(text);
        if (!match.hasMatch() || all.isEmpty())
            continue;
        const QString base = match.captured(1).trimmed();
        const QString extension = match.captured(2).trimmed();
        if (base.isEmpty())
            continue;
        Entry entry;
        entry.shortName = extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
        if (entry.shortName == QLatin1String(".") || entry.shortName == QLatin1String("..")) {
            sawDots.last() = true;
            continue;
        }
        entry.isFolder = match.captured(3) == QLatin1String("<DIR>");
        entry.size = entry.isFolder ? 0 : match.captured(3).toLongLong();
        const QString longName = match.captured(10);
        entry.name = longName.isEmpty() ? entry.shortName : longName;
        entry.modified = QDateTime(
            QDate(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt()),
            QTime(match.captured(7).toInt(), match.captured(8).toInt(), match.captured(9).toInt()));
        entry.attributes = entry.isFolder ? Attribute::Directory : 0;
        all.last().append(entry);
    }
    if (all.size() != folders.size())
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the folder listing of the disk image was not understood"));
    QStringList patterns;
    for (qsizetype at = 0; at < folders.size(); ++at) {
        // Only a folder other than the root lists "." and "..": a file
        // given as a folder is not one.
        if (folders[at] != QLatin1String("::/") && !sawDots[at])
            return failure(FileError::PathNotFound, drivePath);
        if (!all[at].isEmpty())
            patterns.append(inFolder(folders[at], QStringLiteral("*")));
    }
    if (patterns.isEmpty())
        return all;

    const auto attributes = runOn(volume, QStringLiteral("mattrib"), patterns, drivePath);
    if (!attributes)
        return attributes.status();
    // mattrib shows the attribute letters, then the path as "::/..." with
    // the long name (or the short one).
    QList<QHash<QString, quint32>> byName(folders.size());
    for (const QByteArray& raw : attributes->out.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const qsizetype at = text.indexOf(QLatin1String("::/"));
        if (at < 0)
            continue;
        const QString flags = text.left(at);
        const QString path = text.mid(at);
        quint32 bits = 0;
        if (flags.contains(QLatin1Char('A')))
            bits |= Attribute::Archive;
        if (flags.contains(QLatin1Char('S')))
            bits |= Attribute::System;
        if (flags.contains(QLatin1Char('H')))
            bits |= Attribute::Hidden;
        if (flags.contains(QLatin1Char('R')))
            bits |= Attribute::ReadOnly;
        for (qsizetype folder = 0; folder < folders.size(); ++folder) {
            const QString prefix = inFolder(folders[folder], QString());
            if (!path.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            const QString name = path.mid(prefix.size());
            // The root's prefix also starts the paths of the folders in it.
            if (!name.contains(QLatin1Char('/')))
                byName[folder].insert(name, bits);
        }
    }
    for (qsizetype folder = 0; folder < folders.size(); ++folder) {
        for (Entry& entry : all[folder]) {
            const auto found = byName[folder].constFind(entry.name);
            if (found != byName[folder].constEnd())
                entry.attributes |= found.value();
            else if (const auto byShort = byName[folder].constFind(entry.shortName);
                     byShort != byName[folder].constEnd())
                entry.attributes |= byShort.value();
        }
    }
    return all;
}

// --- What the folders held ---------------------------------------------------

// The folders read from an image, kept while the image file is unchanged
// (its inode, size and change times), so that the many lookups of one
// operation do not each start the tools again. The kernel's file times are
// coarse, so a listing is trusted only when the image had not been changed
// for a while when it was read; changes this process makes under its write
// lock are applied to the kept folders, which stay trusted.
struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    bool operator==(const Signature& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<Signature> signatureOf(const Volume& volume)
{
    const auto info = host::statPath(volume.image);
    if (!info)
        return std::nullopt;
    return Signature{info->st_dev, info->st_ino, info->st_size, info->st_mtim, info->st_ctim};
}

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

qint64 realNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

struct VolumeCache {
    std::optional<Signature> signature;
    bool trusted = false;
    QHash<QString, QList<Entry>> folders;
};

QMutex cacheMutex;
QHash<QString, VolumeCache>& caches()
{
    static QHash<QString, VolumeCache> all;
    return all;
}

QString cacheKey(const QString& folder)
{
    QString key = folder.toUpper();
    while (key.size() > 3 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

// Reads the folders not kept yet, all at once, and keeps them; gives the
// entries of each folder in the order given.
Result<QList<QList<Entry>>> readFolders(const Volume& volume, const QStringList& folders,
                                        const QString& drivePath)
{
    QList<QList<Entry>> result(folders.size());
    QStringList missing;
    QList<qsizetype> missingAt;
    const auto before = signatureOf(volume);
    {
        QMutexLocker locker(&cacheMutex);
        const VolumeCache& cache = caches()[volume.spec()];
        for (qsizetype at = 0; at < folders.size(); ++at) {
            if (before && cache.signature == before && cache.trusted) {
                const auto found = cache.folders.constFind(cacheKey(folders[at]));
                if (found != cache.folders.constEnd()) {
                    result[at] = found.value();
                    continue;
                }
            }
            missing.append(folders[at]);
            missingAt.append(at);
        }
    }
    if (missing.isEmpty())
        return result;
    const qint64 started = realNow();
    auto read = readFoldersFresh(volume, missing, drivePath);
    if (!read)
        return read.status();
    for (qsizetype at = 0; at < missing.size(); ++at)
        result[missingAt[at]] = read.value()[at];
    if (!before || !(signatureOf(volume) == before))
        return result;
    QMutexLocker locker(&cacheMutex);
    VolumeCache& cache = caches()[volume.spec()];
    const bool settled = started - nanoseconds(before->modified) > 20000000;
    if (!(cache.signature == before)) {
        cache.folders.clear();
        cache.signature = before;
        cache.trusted = settled;
    } else if (!cache.trusted && settled) {
        // What was read before the image had settled is not kept.
        cache.folders.clear();
        cache.trusted = true;
    }
    for (qsizetype at = 0; at < missing.size(); ++at)
        cache.folders.insert(cacheKey(missing[at]), read.value()[at]);
    return result;
}

Result<QList<Entry>> readFolder(const Volume& volume, const QString& folder,
                                const QString& drivePath)
{
    const auto read = readFolders(volume, {folder}, drivePath);
    if (!read)
        return read.status();
    return read->first();
}

// How deep a kept folder lies: 0 for the root "::/". The keys hold no "."
// or "..", so two keys of different depth never name the same folder.
qsizetype folderDepth(const QString& key)
{
    return key == QLatin1String("::/") ? 0 : key.count(QLatin1Char('/'));
}

// After this process changed the entries of one folder of the image under
// its lock (files written, deleted, attributes set; never a folder made,
// moved or removed): that folder is brought up to date by update (or
// dropped when update gives false or is empty). Every other folder holds
// what it held, so the folders at another depth are kept; one at the same
// depth under another key is dropped, as another spelling (long or short
// names) could name the changed folder.
void changedFolder(const Volume& volume, const QString& folder,
                   const std::function<bool(QList<Entry>&)>& update = {})
{
    const QString key = cacheKey(folder);
    const qsizetype depth = folderDepth(key);
    QMutexLocker locker(&cacheMutex);
    VolumeCache& cache = caches()[volume.spec()];
    cache.signature = signatureOf(volume);
    QHash<QString, QList<Entry>> kept;
    if (cache.trusted) {
        for (auto at = cache.folders.begin(); at != cache.folders.end(); ++at) {
            if (at.key() == key || folderDepth(at.key()) != depth)
                kept.insert(at.key(), at.value());
        }
    }
    cache.trusted = true;
    if (kept.contains(key) && (!update || !update(kept[key])))
        kept.remove(key);
    cache.folders = kept;
}

// After a change whose effect is not followed: nothing kept is trusted.
void forgetFolders(const Volume& volume)
{
    QMutexLocker locker(&cacheMutex);
    caches().remove(volume.spec());
}

// Forgets the kept folders of a volume when a change ends without saying
// what it changed.
class ChangeGuard {
public:
    explicit ChangeGuard(const Volume& volume) : m_volume(volume) {}
    ~ChangeGuard()
    {
        if (!m_done)
            forgetFolders(m_volume);
    }
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;

    void done(const QString& folder, const std::function<bool(QList<Entry>&)>& update)
    {
        changedFolder(m_volume, folder, update);
        m_done = true;
    }

private:
    Volume m_volume;
    bool m_done = false;
};

std::optional<Entry> findIn(const QList<Entry>& entries, const QString& name);

std::optional<Entry> findIn(const QList<Entry>& entries, const QString& name)
{
    // The exact spelling first, then any spelling, as FAT does.
    for (const Entry& entry : entries) {
        if (entry.name == name)
            return entry;
    }
    for (const Entry& entry : entries) {
        if (entry.matches(name))
            return entry;
    }
    return std::nullopt;
}

// Whether a name can be handed to the tools as it is: they take * ? [ ]
// as wildcards, so a name holding them is given by its short name.
bool isPlain(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char('[') ||
            c == QLatin1Char(']') || c == QLatin1Char('*') || c == QLatin1Char('?'))
            return false;
    }
    return true;
}

// A located path: the folder that holds it, read, and the entry itself
// when it exists.
struct Located {
    QString folder; // tool path of the folder that holds the entry
    QList<Entry> siblings;
    std::optional<Entry> entry;

    QString pathOf(const Entry& of) const { return inFolder(folder, of.shortName); }
};

// Finds the folder of the components, each one by its short name; plain
// names are handed over as they are, which saves reading every folder on
// the way.
Result<QString> folderPath(const Place& place, const QStringList& components, bool exact = false)
{
    QStringList shortNames;
    for (const QString& component : components) {
        if (!exact && isPlain(component)) {
            shortNames.append(component);
            continue;
        }
        const auto entries = readFolder(place.volume, toolFolder(shortNames), place.drivePath);
        if (!entries)
            return entries.status();
        const auto found = findIn(entries.value(), component);
        if (!found || !found->isFolder)
            return failure(FileError::PathNotFound, place.drivePath);
        shortNames.append(found->shortName);
    }
    return toolFolder(shortNames);
}

Result<Located> locate(const Place& place)
{
    const auto folder = folderPath(place, place.folderComponents());
    if (!folder)
        return folder.status();
    const auto entries = readFolder(place.volume, folder.value(), place.drivePath);
    if (!entries)
        return entries.status();
    Located located{folder.value(), entries.value(), std::nullopt};
    if (!place.isRoot())
        located.entry = findIn(located.siblings, place.name());
    return located;
}

QStringList attributeArguments(quint32 attributes)
{
    auto flag = [&](quint32 bit, char letter) {
        return QString(QLatin1Char((attributes & bit) ? '+' : '-')) + QLatin1Char(letter);
    };
    return {flag(Attribute::ReadOnly, 'r'), flag(Attribute::Hidden, 'h'),
            flag(Attribute::System, 's'), flag(Attribute::Archive, 'a')};
}

// Puts right what an interrupted write left in a folder: a moved-aside old
// file goes back when the new one did not take its place, and is deleted
// when it did; an unfinished new file is deleted. Gives whether anything
// was found. The lock must be held.
Result<bool> recoverFolder(const Volume& volume, const QString& folder, const QList<Entry>& entries,
                           const QString& drivePath)
{
    bool found = false;
    for (const Entry& entry : entries) {
        if (!entry.name.startsWith(oldPrefix, Qt::CaseInsensitive))
            continue;
        found = true;
        const QString original = entry.name.mid(oldPrefix.size());
        const QString path = inFolder(folder, entry.shortName);
        if (findIn(entries, original)) {
            const auto removed = runOn(volume, QStringLiteral("mdel"), {path}, drivePath);
            if (!removed)
                return removed.status();
        } else {
            const auto renamed = runOn(volume, QStringLiteral("mren"),
                                       {path, inFolder(folder, original)}, drivePath);
            if (!renamed)
                return renamed.status();
        }
    }
    for (const Entry& entry : entries) {
        if (!entry.name.startsWith(newPrefix, Qt::CaseInsensitive) || entry.isFolder)
            continue;
        found = true;
        const auto removed =
            runOn(volume, QStringLiteral("mdel"), {inFolder(folder, entry.shortName)}, drivePath);
        if (!removed)
            return removed.status();
    }
    if (found)
        forgetFolders(volume);
    return found;
}

// A place of an image about to be changed, with its volume's write lock,
// held as long as this lives.
struct LockedPlace {
    Place place;
    std::shared_ptr<WriteLock> lock;
};

// The place of drivePath with its volume locked for writing; rootRefusal
// when it is a drive's root, which the change cannot be made to.
Result<LockedPlace> lockedPlace(const Machine& machine, const QString& drivePath,
                                const Status& rootRefusal)
{
    auto place = placeOf(machine, drivePath);
    if (!place)
        return place.status();
    if (place->isRoot())
        return rootRefusal;
    auto lock = WriteLock::take(place->volume);
    if (!lock)
        return lock.status();
    return LockedPlace{std::move(place).value(), std::move(lock).value()};
}

// Locates a path for a change: the lock is taken, the folder's leftovers
// are put right first.
Result<Located> locateForChange(const Place& place)
{
    auto located = locate(place);
    if (!located)
        return located;
    bool any = false;
    for (const Entry& entry : located->siblings)
        any = any || isLeftover(entry.name);
    if (!any)
        return located;
    const auto recovered =
        recoverFolder(place.volume, located->folder, located->siblings, place.drivePath);
    if (!recovered)
        return recovered.status();
    return locate(place);
}

Status missing(const Place& place)
{
    return failure(FileError::FileNotFound, place.drivePath);
}

// A host file holding data, for mcopy to copy onto the image.
Result<std::unique_ptr<QTemporaryFile>>
hostCopyOf(const QByteArray& data, const QDateTime& modified, const QString& drivePath)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/vistamond-image-XXXXXX"));
    if (!file->open())
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("no temporary file: %1").arg(file->errorString()));
    if (file->write(data) != data.size() || !file->flush())
        return failure(file->error() == QFileDevice::ResourceError ? FileError::DiskFull
                                                                   : FileError::PathFileAccess,
                       drivePath,
                       QStringLiteral("the temporary copy failed: %1").arg(file->errorString()));
    if (modified.isValid()) {
        const qint64 seconds = modified.toSecsSinceEpoch();
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        ::futimens(file->handle(), times);
    }
    return file;
}

// The tool path of an entry just made under a name: the name itself when it
// is plain, else its short name from the folder read again.
Result<QString> madePath(const Place& place, const QString& folder, const QString& name)
{
    if (isPlain(name))
        return inFolder(folder, name);
    const auto entries = readFolder(place.volume, folder, place.drivePath);
    if (!entries)
        return entries.status();
    const auto found = findIn(entries.value(), name);
    if (!found)
        return failure(FileError::FileNotFound, place.drivePath);
    return inFolder(folder, found->shortName);
}

} // namespace

bool isOnImage(const Machine& machine, const QString& drivePath)
{
    return driveOf(machine, drivePath).has_value();
}

Result<EntryInfo> entryInfo(const Machine& machine, const QString& drivePath)
{
    const auto place = placeOf(machine, drivePath);
    if (!place)
        return place.status();
    if (place->isRoot()) {
        EntryInfo info;
        info.isFolder = true;
        info.attributes = Attribute::Directory;
        return info;
    }
    const auto located = locate(place.value());
    if (!located)
        return located.status();
    if (!located->entry)
        return missing(place.value());
    EntryInfo info;
    info.isFolder = located->entry->isFolder;
    info.size = located->entry->size;
    info.attributes = located->entry->attributes;
    info.modified = located->entry->modified;
    return info;
}

Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern, quint32 mask)
{
    const auto parts = splitDrivePath(pattern);
    if (!parts)
        return failure(FileError::PathNotFound, pattern);
    const bool ownEntries = pattern.endsWith(QLatin1Char('\\')) ||
                            pattern.endsWith(QLatin1Char('/')) || parts->components.isEmpty();
    QString namePattern = QStringLiteral("*");
    QString folderPathText = pattern;
    if (!ownEntries) {
        namePattern = parts->components.last();
        folderPathText = parts->folder();
        for (const QChar c : namePattern) {
            if (c.unicode() < 32 || QStringLiteral("\\/:\"<>|").contains(c))
                return failure(FileError::BadFileName, namePattern,
                               QStringLiteral("the name holds a character Windows does not allow"));
        }
    }
    const auto place = placeOf(machine, folderPathText);
    if (!place)
        return place.status();
    const auto folder = folderPath(place.value(), place->components);
    if (!folder)
        return folder.status();
    const auto entries = readFolder(place->volume, folder.value(), folderPathText);
    if (!entries)
        return entries.status();

    const bool wantFolders = mask & Attribute::Directory;
    const bool wildcard = host::hasWildcards(namePattern);
    QString exactName;
    if (!wildcard && namePattern != QLatin1String(".") && namePattern != QLatin1String("..")) {
        const auto name = checkComponentName(namePattern);
        if (!name)
            return name.status();
        exactName = name.value();
    }
    QList<ListEntry> result;
    if (!place->isRoot() && wantFolders) {
        for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
            if (matchesWildcard(namePattern, dots))
                result.append({dots, Attribute::Directory});
        }
    }
    std::optional<Entry> exact;
    if (!wildcard && !exactName.isEmpty())
        exact = findIn(entries.value(), exactName);
    for (const Entry& entry : entries.value()) {
        if (isLeftover(entry.name))
            continue;
        if (wildcard) {
            if (!matchesWildcard(namePattern, entry.name) &&
                !matchesWildcard(namePattern, entry.shortName))
                continue;
        } else if (!exact || exact->shortName != entry.shortName) {
            continue;
        }
        const auto spelled = checkComponentName(entry.name);
        if (!spelled || spelled.value() != entry.name)
            continue;
        if (entry.attributes & (Attribute::Hidden | Attribute::System))
            continue;
        if (entry.isFolder && !wantFolders)
            continue;
        result.append({entry.name, entry.attributes});
    }
    return result;
}

Result<QString> shortPath(const Machine& machine, const QString& drivePath)
{
    const auto place = placeOf(machine, drivePath);
    if (!place)
        return place.status();
    QStringList shortNames;
    for (qsizetype at = 0; at < place->components.size(); ++at) {
        const auto entries = readFolder(place->volume, toolFolder(shortNames), drivePath);
        if (!entries)
            return entries.status();
        const auto found = findIn(entries.value(), place->components[at]);
        if (!found || (at + 1 < place->components.size() && !found->isFolder))
            return failure(at + 1 == place->components.size() ? FileError::FileNotFound
                                                              : FileError::PathNotFound,
                           drivePath);
        shortNames.append(found->shortName.toUpper());
    }
    QString result =
        QString(place->volume.letter) + QStringLiteral(":\\") + shortNames.join(QLatin1Char('\\'));
    if ((drivePath.endsWith(QLatin1Char('\\')) || drivePath.endsWith(QLatin1Char('/'))) &&
        !result.endsWith(QLatin1Char('\\')))
        result += QLatin1Char('\\');
    return result;
}

Result<QString> canonicalPath(const Machine& machine, const QString& drivePath)
{
    return image::shortPath(machine, drivePath);
}

Result<QByteArray> readFile(const Machine& machine, const QString& drivePath)
{
    const auto place = placeOf(machine, drivePath);
    if (!place)
        return place.status();
    if (place->isRoot())
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    const auto located = locate(place.value());
    if (!located)
        return located.status();
    if (!located->entry)
        return missing(place.value());
    if (located->entry->isFolder)
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    const auto copied = runOn(place->volume, QStringLiteral("mcopy"),
                              {located->pathOf(*located->entry), QStringLiteral("-")}, drivePath);
    if (!copied)
        return copied.status();
    if (copied->out.size() != located->entry->size)
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the file on the disk image could not be read whole"));
    return copied->out;
}

Result<QString> readableCopy(const Machine& machine, const QString& drivePath)
{
    const auto canonical = image::canonicalPath(machine, drivePath);
    if (!canonical)
        return canonical;
    const auto info = image::entryInfo(machine, drivePath);
    if (!info)
        return info.status();
    if (info->isFolder)
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    // One private folder for the process, removed when it ends.
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> folder;
    static QHash<QString, std::pair<QString, QString>> copies; // drive path -> (stamp, file)
    QMutexLocker locker(&mutex);
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                 QStringLiteral("/vistamond-read-XXXXXX"));
        if (!folder->isValid())
            return failure(
                FileError::PathFileAccess, drivePath,
                QStringLiteral("no private folder for a copy: %1").arg(folder->errorString()));
    }
    const auto drive = machine.drive(canonical->at(0));
    const QString key =
        drive->image + QLatin1Char('@') + QString::number(drive->imageOffset) + canonical.value();
    // The listing's times are in minutes: a file rewritten with as many
    // bytes within a minute would look the same, so any change of the image
    // file makes a new copy.
    const auto place = placeOf(machine, drivePath);
    if (!place)
        return place.status();
    const auto signature = signatureOf(place->volume);
    const QString stamp = QStringLiteral("%1/%2/%3/%4/%5")
                              .arg(info->size)
                              .arg(info->attributes)
                              .arg(signature ? nanoseconds(signature->modified) : 0)
                              .arg(signature ? nanoseconds(signature->changed) : 0)
                              .arg(signature ? qint64(signature->inode) : 0);
    const auto known = copies.constFind(key);
    if (known != copies.constEnd() && known->first == stamp && host::statPath(known->second))
        return known->second;
    const auto data = image::readFile(machine, drivePath);
    if (!data)
        return data.status();
    // The copy keeps the file's name (decoders go by its extension) in a
    // folder of its own.
    const QString holder = folder->path() + QLatin1Char('/') + QString::number(copies.size());
    const QString name = canonical->mid(canonical->lastIndexOf(QLatin1Char('\\')) + 1);
    const QString path = holder + QLatin1Char('/') + name;
    if (known != copies.constEnd())
        QFile::remove(known->second);
    QDir().mkpath(holder);
    QFile file(path);
    file.remove();
    if (!file.open(QIODevice::WriteOnly) || file.write(data.value()) != data->size() ||
        !file.flush())
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the copy failed: %1").arg(file.errorString()));
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0400);
    copies.insert(key, {stamp, path});
    return path;
}

Status writeFile(const Machine& machine, const QString& drivePath, const QByteArray& data,
                 std::optional<quint32> attributes, const QDateTime& modified)
{
    const auto locked =
        lockedPlace(machine, drivePath,
                    failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder")));
    if (!locked)
        return locked.status();
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located)
        return located.status();
    const std::optional<Entry>& old = located->entry;
    if (old && old->isFolder)
        return failure(FileError::PermissionDenied, drivePath,
                       QStringLiteral("is a folder; it is not replaced"));
    if (old && (old->attributes & Attribute::ReadOnly))
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    const QString name = old ? old->name : place.name();
    if (name.size() + newPrefix.size() > 255)
        return failure(FileError::BadFileName, drivePath, QStringLiteral("the name is too long"));

    const auto hostCopy = hostCopyOf(data, modified, drivePath);
    if (!hostCopy)
        return hostCopy.status();
    const Volume& volume = place.volume;
    ChangeGuard guard(volume);
    const QString folder = located->folder;
    const QString temporaryName = newPrefix + name;
    QStringList copyArguments;
    if (modified.isValid())
        copyArguments.append(QStringLiteral("-m"));
    copyArguments << hostCopy.value()->fileName() << inFolder(folder, temporaryName);
    auto dropTemporary = [&] {
        if (const auto path = madePath(place, folder, temporaryName))
            runOn(volume, QStringLiteral("mdel"), {path.value()}, drivePath);
    };
    if (const auto copied = runOn(volume, QStringLiteral("mcopy"), copyArguments, drivePath);
        !copied) {
        dropTemporary();
        return copied.status();
    }
    const auto temporary = madePath(place, folder, temporaryName);
    if (!temporary)
        return temporary.status();
    // The new file takes its attributes before it takes the name, so that
    // what is in place at any moment carries them.
    // A file written gains the archive bit, as on Windows.
    const quint32 wanted = (attributes ? *attributes
                            : old      ? old->attributes | Attribute::Archive
                                       : Attribute::Archive) &
                           ~Attribute::Directory;
    // What the folder holds afterwards, for the kept folders: only an 8.3
    // name keeps a short name that is known without reading the folder.
    auto written = [&](QList<Entry>& entries) {
        if (!isShortName(name))
            return false;
        Entry entry;
        entry.name = name;
        entry.shortName = name;
        entry.size = data.size();
        entry.attributes = wanted;
        entry.modified = modified.isValid() ? modified : QDateTime::currentDateTime();
        for (Entry& existing : entries) {
            if (existing.matches(name)) {
                entry.shortName = existing.shortName;
                existing = entry;
                return true;
            }
        }
        entries.append(entry);
        return true;
    };
    if ((wanted & ~Attribute::Directory) != Attribute::Archive) {
        if (const auto set = runOn(volume, QStringLiteral("mattrib"),
                                   attributeArguments(wanted) << temporary.value(), drivePath);
            !set) {
            dropTemporary();
            return set.status();
        }
    }
    if (!old) {
        if (const auto renamed = runOn(volume, QStringLiteral("mren"),
                                       {temporary.value(), inFolder(folder, name)}, drivePath);
            !renamed) {
            dropTemporary();
            return renamed.status();
        }
        guard.done(folder, written);
        return Status::success();
    }
    // The old file is moved aside, the new one takes its name, the old one
    // goes: a kill at any point leaves the old or the new file under the
    // name, or the old one aside, which the next write puts back.
    const QString backupName = oldPrefix + name;
    if (const auto aside = runOn(volume, QStringLiteral("mren"),
                                 {located->pathOf(*old), inFolder(folder, backupName)}, drivePath);
        !aside) {
        dropTemporary();
        return aside.status();
    }
    const auto backup = madePath(place, folder, backupName);
    if (const auto renamed = runOn(volume, QStringLiteral("mren"),
                                   {temporary.value(), inFolder(folder, name)}, drivePath);
        !renamed) {
        if (backup)
            runOn(volume, QStringLiteral("mren"), {backup.value(), inFolder(folder, name)},
                  drivePath);
        dropTemporary();
        return renamed.status();
    }
    if (backup)
        runOn(volume, QStringLiteral("mdel"), {backup.value()}, drivePath);
    guard.done(folder, written);
    return Status::success();
}

namespace {

Status deleteOne(const Place& place, const Located& located, const Entry& entry,
                 const QString& shown)
{
    if (entry.isFolder)
        return failure(FileError::PermissionDenied, shown, QStringLiteral("is a folder"));
    if (entry.attributes & Attribute::ReadOnly)
        return failure(FileError::PermissionDenied, shown, QStringLiteral("is read-only"));
    const auto removed =
        runOn(place.volume, QStringLiteral("mdel"), {located.pathOf(entry)}, shown);
    return removed ? Status::success() : removed.status();
}

} // namespace

Status deleteFiles(const Machine& machine, const QString& pathOrPattern)
{
    const auto parts = splitDrivePath(pathOrPattern);
    const bool wildcard =
        parts && !parts->components.isEmpty() && host::hasWildcards(parts->components.last());
    // A pattern is not a name: only the folder above it is checked.
    const auto locked = lockedPlace(
        machine, wildcard ? parts->folder() + QStringLiteral("\\x") : pathOrPattern,
        failure(FileError::PermissionDenied, pathOrPattern, QStringLiteral("is a folder")));
    if (!locked)
        return locked.status();
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located)
        return located.status();
    ChangeGuard guard(place.volume);
    QStringList deleted;
    auto removeDeleted = [&](QList<Entry>& entries) {
        entries.removeIf([&](const Entry& entry) { return deleted.contains(entry.shortName); });
        return true;
    };
    if (!wildcard) {
        if (!located->entry)
            return missing(place);
        const Status status = deleteOne(place, located.value(), *located->entry, pathOrPattern);
        if (status)
            deleted.append(located->entry->shortName);
        guard.done(located->folder, removeDeleted);
        return status;
    }
    const auto matches = image::list(machine, pathOrPattern, 0);
    if (!matches)
        return matches.status();
    if (matches->isEmpty())
        return failure(FileError::FileNotFound, pathOrPattern, QStringLiteral("no file matches"));
    Status first;
    for (const ListEntry& match : matches.value()) {
        const auto entry = findIn(located->siblings, match.name);
        if (!entry)
            continue;
        const Status one = deleteOne(place, located.value(), *entry, match.name);
        if (one)
            deleted.append(entry->shortName);
        else if (first.ok())
            first = one;
    }
    guard.done(located->folder, removeDeleted);
    return first;
}

Status moveEntry(const Machine& machine, const QString& source, const QString& target)
{
    const auto from = placeOf(machine, source);
    if (!from)
        return from.status();
    const auto to = placeOf(machine, target);
    if (!to)
        return to.status();
    if (from->isRoot() || to->isRoot())
        return failure(FileError::PathNotFound, target);
    if (from->volume.image != to->volume.image || from->volume.offset != to->volume.offset)
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("cannot be moved to another disk image directly"));
    const auto lock = WriteLock::take(from->volume);
    if (!lock)
        return lock.status();
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(from->volume);
    const auto sourceAt = locateForChange(from.value());
    if (!sourceAt)
        return sourceAt.status();
    if (!sourceAt->entry)
        return missing(from.value());
    const auto targetAt = locateForChange(to.value());
    if (!targetAt)
        return targetAt.status();
    const QString fromPath = sourceAt->pathOf(*sourceAt->entry);
    if (targetAt->entry) {
        const bool same = targetAt->folder.compare(sourceAt->folder, Qt::CaseInsensitive) == 0 &&
                          targetAt->entry->shortName == sourceAt->entry->shortName;
        if (!same)
            return failure(FileError::AlreadyExists, target);
        if (targetAt->entry->name == to->name())
            return Status::success();
        // A change of case only: the tools see the same name, so it goes
        // by way of another one. That one is the name of an old entry moved
        // aside, so a kill in between leaves what the next open puts back
        // under the new spelling, never what it would delete.
        if (to->name().size() + oldPrefix.size() > 255)
            return failure(FileError::BadFileName, target, QStringLiteral("the name is too long"));
        const QString between = inFolder(sourceAt->folder, oldPrefix + to->name());
        if (const auto step =
                runOn(from->volume, QStringLiteral("mren"), {fromPath, between}, target);
            !step)
            return step.status();
        const auto done = runOn(from->volume, QStringLiteral("mren"),
                                {between, inFolder(targetAt->folder, to->name())}, target);
        return done ? Status::success() : done.status();
    }
    if (sourceAt->entry->isFolder &&
        (to->components.mid(0, from->components.size())
             .join(QLatin1Char('/'))
             .compare(from->components.join(QLatin1Char('/')), Qt::CaseInsensitive) == 0))
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved into itself"));
    const auto moved = runOn(from->volume, QStringLiteral("mren"),
                             {fromPath, inFolder(targetAt->folder, to->name())}, target);
    return moved ? Status::success() : moved.status();
}

Status createFolder(const Machine& machine, const QString& drivePath)
{
    const auto locked =
        lockedPlace(machine, drivePath, failure(FileError::AlreadyExists, drivePath));
    if (!locked)
        return locked.status();
    const Place& place = locked->place;
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place.volume);
    const auto located = locateForChange(place);
    if (!located)
        return located.status();
    if (located->entry)
        return failure(FileError::AlreadyExists, drivePath);
    const auto made = runOn(place.volume, QStringLiteral("mmd"),
                            {inFolder(located->folder, place.name())}, drivePath);
    return made ? Status::success() : made.status();
}

Status removeFolder(const Machine& machine, const QString& drivePath)
{
    const auto locked = lockedPlace(
        machine, drivePath,
        failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a drive's root")));
    if (!locked)
        return locked.status();
    const Place& place = locked->place;
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place.volume);
    const auto located = locateForChange(place);
    if (!located)
        return located.status();
    if (!located->entry)
        return missing(place);
    if (!located->entry->isFolder)
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not a folder"));
    if (located->entry->attributes & Attribute::ReadOnly)
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    const QString path = located->pathOf(*located->entry);
    const auto inside = readFolder(place.volume, path, drivePath);
    if (!inside)
        return inside.status();
    if (!inside->isEmpty())
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not empty"));
    const auto removed = runOn(place.volume, QStringLiteral("mrd"), {path}, drivePath);
    return removed ? Status::success() : removed.status();
}

Result<quint32> attributes(const Machine& machine, const QString& drivePath)
{
    const auto info = image::entryInfo(machine, drivePath);
    if (!info)
        return info.status();
    return info->attributes;
}

Status setAttributes(const Machine& machine, const QString& drivePath, quint32 attributes)
{
    const Status rootRefusal =
        failure(FileError::PermissionDenied, drivePath,
                QStringLiteral("a drive's root has no attributes to change"));
    const auto locked = lockedPlace(machine, drivePath, rootRefusal);
    if (!locked)
        return locked.status();
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located)
        return located.status();
    if (!located->entry)
        return missing(place);
    // Nothing to do when the attributes are already so.
    const quint32 wanted = attributes & ~(Attribute::Directory | Attribute::Normal);
    if ((located->entry->attributes & ~Attribute::Directory) == wanted)
        return Status::success();
    ChangeGuard guard(place.volume);
    const auto set =
        runOn(place.volume, QStringLiteral("mattrib"),
              attributeArguments(attributes) << located->pathOf(*located->entry), drivePath);
    if (!set)
        return set.status();
    const QString shortName = located->entry->shortName;
    guard.done(located->folder, [&](QList<Entry>& entries) {
        for (Entry& entry : entries) {
            if (entry.shortName == shortName)
                entry.attributes = (entry.attributes & Attribute::Directory) | wanted;
        }
        return true;
    });
    return Status::success();
}

Result<QString> createTempFile(const Machine& machine, const QString& folder, const QString& prefix)
{
    const auto checked = temp_files::nameHead(prefix, u"\\/:*?\"<>|[]");
    if (!checked)
        return checked.status();
    const QString& head = checked.value();
    const QString drivePath = temp_files::withoutTrailingSeparators(folder);
    auto place = placeOf(machine, drivePath + QStringLiteral("\\x"));
    if (!place)
        return place.status();
    const auto lock = WriteLock::take(place->volume);
    if (!lock)
        return lock.status();
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place->volume);
    const auto located = locateForChange(place.value());
    if (!located)
        return located.status();
    const auto empty = hostCopyOf({}, {}, folder);
    if (!empty)
        return empty.status();
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 step = 0; step < 0xffff; ++step) {
        const quint32 number = (start + step - 1) % 0xffff + 1;
        const QString name = head + QString::number(number, 16) + QStringLiteral(".tmp");
        if (findIn(located->siblings, name))
            continue;
        const auto made =
            runOn(place->volume, QStringLiteral("mcopy"),
                  {empty.value()->fileName(), inFolder(located->folder, name)}, folder);
        if (!made)
            return made.status();
        return drivePath + QLatin1Char('\\') + name;
    }
    return Result<QString>::failure(FileError::AlreadyExists,
                                    QStringLiteral("%1: no free temporary name").arg(folder));
}

namespace {

// The names of what a folder of an image holds, files and folders, without
// "." and ".."; folder is its drive path without a separator at the end.
Result<QStringList> namesIn(const Machine& machine, const QString& folder)
{
    const auto entries = image::list(machine, folder + QStringLiteral("\\*"), Attribute::Directory);
    if (!entries)
        return entries.status();
    QStringList names;
    for (const ListEntry& entry : entries.value()) {
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String(".."))
            names.append(entry.name);
    }
    return names;
}

} // namespace

Status copyOut(const Machine& machine, const QString& drivePath, const QString& hostTarget)
{
    const auto info = image::entryInfo(machine, drivePath);
    if (!info)
        return info.status();
    if (!info->isFolder) {
        const auto data = image::readFile(machine, drivePath);
        if (!data)
            return data.status();
        QFile file(hostTarget);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(data.value()) != data->size() || !file.flush())
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("%1: %2").arg(hostTarget, file.errorString()));
        return Status::success();
    }
    if (::mkdir(host::encodeName(hostTarget).constData(), 0700) != 0)
        return host::lastError(hostTarget);
    QString folder = drivePath;
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const auto names = namesIn(machine, folder);
    if (!names)
        return names.status();
    for (const QString& name : names.value()) {
        const Status copied = image::copyOut(machine, folder + QLatin1Char('\\') + name,
                                             host::join(hostTarget, name));
        if (!copied)
            return copied;
    }
    return Status::success();
}

Status removeTree(const Machine& machine, const QString& drivePath)
{
    const auto info = image::entryInfo(machine, drivePath);
    if (!info)
        return info.status();
    if (!info->isFolder)
        return image::deleteFiles(machine, drivePath);
    QString folder = drivePath;
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const auto names = namesIn(machine, folder);
    if (!names)
        return names.status();
    for (const QString& name : names.value()) {
        const Status removed = image::removeTree(machine, folder + QLatin1Char('\\') + name);
        if (!removed)
            return removed;
    }
    return image::removeFolder(machine, folder);
}

void recoverLeftovers(const Machine& machine)
{
    for (const Drive& drive : machine.drives()) {
        if (!drive.onImage())
            continue;
        QStringList folders{QString(drive.letter) + QStringLiteral(":\\x")};
        if (const auto windows = splitDrivePath(machine.windowsFolder());
            windows && windows->letter == drive.letter)
            folders.append(machine.windowsFolder() + QStringLiteral("\\x"));
        // Both folders are read in one go, and kept for what follows.
        QStringList toolFolders;
        std::optional<Volume> volume;
        for (const QString& folder : folders) {
            const auto place = placeOf(machine, folder);
            if (!place)
                break;
            volume = place->volume;
            if (const auto path = folderPath(place.value(), place->folderComponents()))
                toolFolders.append(path.value());
        }
        if (volume && toolFolders.size() > 1)
            (void)readFolders(*volume, toolFolders, folders.first());
        for (const QString& folder : folders) {
            const auto place = placeOf(machine, folder);
            if (!place)
                break;
            const auto located = locate(place.value());
            if (!located)
                continue;
            bool any = false;
            for (const Entry& entry : located->siblings)
                any = any || isLeftover(entry.name);
            if (!any)
                continue;
            const auto lock = WriteLock::take(place->volume);
            if (!lock)
                break;
            recoverFolder(place->volume, located->folder, located->siblings, folder);
        }
    }
}

} // namespace vistamond::platform::image
