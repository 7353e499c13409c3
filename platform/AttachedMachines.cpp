// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/Attributes.h"
#include "platform/DiskImage.h"
#include "platform/DiskPresence.h"
#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/QemuExport.h"
#include "platform/Registry.h"
#include "platform/UserFolders.h"
#include "platform/drives/DriveAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

const QString machineIniName = QStringLiteral("machine.ini");
const QString attachedSection = QStringLiteral("Attached");
const QString shellFoldersKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

QString configFile()
{
    return QDir::cleanPath(userConfigFolder() + QStringLiteral("/vistamond/vistamond.conf"));
}

IniFile iniOfHostFile(const QString& path)
{
    const auto bytes = host::readWholeFile(path);
    return bytes ? IniFile(bytes.value()) : IniFile();
}

// The drive path of a host folder on the Z: drive, which maps the host's
// root on every attached machine.
QString onHostDrive(const QString& hostPath)
{
    QString path = QDir::cleanPath(hostPath);
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("Z:") + path;
}

// What identifies the attached disk, checked at every open.
QString identityLines(const DiskIdentity& identity)
{
    QString lines;
    if (!identity.serial.isEmpty()) {
        lines += QStringLiteral("Serial=%1\r\n").arg(identity.serial);
    }
    if (!identity.label.isEmpty()) {
        lines += QStringLiteral("Label=%1\r\n").arg(identity.label);
    }
    if (!identity.fileSystem.isEmpty()) {
        lines += QStringLiteral("FileSystem=%1\r\n").arg(identity.fileSystem);
    }
    return lines;
}

// fusefat gives every file it writes a made-up short name ("~1"), and
// Windows 95/98 starts from MSDOS.SYS and LOGO.SYS by their short names:
// nothing is written through it.
const QString fuseFatType = QStringLiteral("fuse.fusefat");

// One drive of an attached system as machine.ini maps it.
struct MappedDrive {
    QChar letter;
    QString value; // a folder, or "image:PATH@@OFFSET"
};

// machine.ini of an attached system: its drives (C: first), the host
// program drive and Z:, its Windows folder and its emulator command.
QByteArray machineIniText(const QString& source, bool image, const QList<MappedDrive>& drives,
                          const QString& windowsFolder, const QString& emulator,
                          const DiskIdentity& identity = {})
{
    QStringList letters;
    QString driveLines;
    QString typeLines;
    for (const MappedDrive& drive : drives) {
        letters.append(QString(drive.letter));
        driveLines += QStringLiteral("%1=%2\r\n").arg(drive.letter).arg(drive.value);
        typeLines += QStringLiteral("%1=fixed\r\n").arg(drive.letter);
    }
    const QString program{QChar(hostProgramDrive)};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral(
        "; A Windows 9x system attached by vistamond attach. Drive C: is the system;\r\n"
        "; V: is Vistamond's own folder on this computer, shared by every attached\r\n"
        "; system; Z: is this computer's file system.\r\n"
        "[Attached]\r\n");
    text += QStringLiteral("Source=") + source + crlf;
    text += QStringLiteral("Kind=") + (image ? QStringLiteral("image") : QStringLiteral("drive")) +
            crlf;
    text += QStringLiteral("SystemDrives=") + letters.join(QLatin1Char(',')) + crlf;
    if (!emulator.isEmpty()) {
        text += QStringLiteral("Emulator=") + emulator + crlf;
    }
    text += identityLines(identity);
    text += QStringLiteral("[Drives]\r\n") + driveLines;
    text += program + QLatin1Char('=') + hostProgramFolder() + crlf;
    text += QStringLiteral("Z=/\r\n[DriveTypes]\r\n") + typeLines;
    text += program + QStringLiteral("=fixed\r\nZ=remote\r\n[Folders]\r\n");
    text += QStringLiteral("Windows=") + windowsFolder + crlf;
    text += QStringLiteral("Program=") + program + QStringLiteral(":\\") + crlf;
    text += QStringLiteral("Temp=") + onHostDrive(dataFolder() + QStringLiteral("/temp")) + crlf;
    text += QStringLiteral("[Programs]\r\nPaint=\r\n");
    return text.toUtf8();
}

Status failure(FileError error, const QString& message)
{
    return Status::failure(error, message);
}

// The name of the entry a drive path's last component stands for, as the
// disk spells it; empty when it is not a folder there.
QString folderSpelling(const Machine& machine, const QString& parent, const QString& name)
{
    const auto found = list(machine, parent + QLatin1Char('\\') + name, Attribute::Directory);
    if (!found) {
        return {};
    }
    for (const ListEntry& entry : found.value()) {
        if ((entry.attributes & Attribute::Directory) &&
            entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return entry.name;
        }
    }
    return {};
}

QString defaultNameOf(const QString& source, bool image)
{
    const QFileInfo info(source);
    QString base = image ? info.completeBaseName() : info.fileName();
    QString name;
    for (const QChar c : base) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') {
            name += c;
        } else {
            name += u'-';
        }
    }
    while (name.startsWith(u'.') || name.startsWith(u'-')) {
        name.remove(0, 1);
    }
    name.truncate(64);
    return name.isEmpty() ? QStringLiteral("windows") : name;
}

} // namespace

QString fuseFatRefusal(const QString& folder)
{
    return QStringLiteral("%1 is a fusefat mount: fusefat gives each file it writes a made-up "
                          "short name (~1), and Windows 95/98 finds MSDOS.SYS and LOGO.SYS by "
                          "their short names, so Vistamond does not write there; unmount it "
                          "and attach the disk image itself (vistamond attach IMAGE)")
        .arg(folder);
}

QString dataFolder()
{
    return QDir::cleanPath(userDataFolder() + QStringLiteral("/vistamond"));
}

QString attachedMachinesFolder()
{
    return dataFolder() + QStringLiteral("/machines");
}

QString hostProgramFolder()
{
    return dataFolder() + QStringLiteral("/program");
}

bool isMachineName(const QString& option)
{
    return !option.isEmpty() && !option.contains(QLatin1Char('/')) && option != u"." &&
           option != u"..";
}

QString attachedMachineFolder(const QString& name)
{
    return attachedMachinesFolder() + QLatin1Char('/') + name;
}

Status checkMachineName(const QString& name)
{
    const auto bad = [&](const QString& why) {
        return failure(FileError::BadFileName,
                       QStringLiteral("\"%1\" cannot name a machine: %2").arg(name, why));
    };
    if (name.isEmpty()) {
        return bad(QStringLiteral("the name is empty"));
    }
    if (name.size() > 64) {
        return bad(QStringLiteral("the name is longer than 64 characters"));
    }
    if (name.startsWith(u'.') || name.startsWith(u' ')) {
        return bad(QStringLiteral("a name begins with a letter or a digit"));
    }
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ')) {
            return bad(QStringLiteral("use letters, digits, '-', '_', '.' and blanks"));
        }
    }
    return Status::success();
}

namespace {

// The Windows folder that the MSDOS.SYS in the root of drive C: names
// ([Paths] WinDir=, else C:\WINDOWS), as a drive path without a trailing
// '\'; the failure says what is missing.
// That drive C: of a machine holds no Windows system, and why.
Status notWindowsOn(const Machine& machine, const QString& why)
{
    const auto drive = machine.drive(u'C');
    const QString where = drive ? drive->hostRoot : QStringLiteral("drive C:");
    return Status::failure(
        FileError::FileNotFound,
        QStringLiteral("%1 holds no Windows 95 or 98 system: %2").arg(where, why));
}

Result<QString> namedWindowsFolder(const Machine& machine)
{
    const auto notWindows = [&](const QString& why) { return notWindowsOn(machine, why); };
    if (const auto root = entryInfo(machine, QStringLiteral("C:\\")); !root) {
        return root.status();
    }
    const auto msdos = readFile(machine, QStringLiteral("C:\\MSDOS.SYS"));
    if (!msdos) {
        if (msdos.error() == FileError::FileNotFound || msdos.error() == FileError::PathNotFound) {
            return notWindows(QStringLiteral("there is no MSDOS.SYS in its root"));
        }
        return msdos.status();
    }
    // The MSDOS.SYS of MS-DOS is a program file; that of Windows 9x a
    // short text.
    if (msdos->contains('\0') || msdos->size() > 65536) {
        return notWindows(
            QStringLiteral("its MSDOS.SYS is not the text file of Windows 95 or 98 (MS-DOS?)"));
    }

    QString windows =
        IniFile(msdos.value())
            .value(QStringLiteral("Paths"), QStringLiteral("WinDir"), QStringLiteral("C:\\WINDOWS"))
            .trimmed();
    if (windows.isEmpty()) {
        windows = QStringLiteral("C:\\WINDOWS");
    }
    if (windows.startsWith(u'\\')) {
        windows.prepend(QStringLiteral("C:"));
    }
    while (windows.size() > 3 && windows.endsWith(u'\\')) {
        windows.chop(1);
    }
    const auto parts = splitDrivePath(windows);
    if (!parts || parts->components.isEmpty()) {
        return notWindows(
            QStringLiteral("MSDOS.SYS names the Windows folder \"%1\" ([Paths] WinDir=)")
                .arg(windows));
    }
    return windows;
}

} // namespace

Result<WindowsSystem> inspectWindowsSystem(const Machine& machine)
{
    const auto notWindows = [&](const QString& why) { return notWindowsOn(machine, why); };
    const auto named = namedWindowsFolder(machine);
    if (!named) {
        return named.status();
    }
    const QString windows = named.value();
    const QChar letter = windows.at(0).toUpper();
    const auto windowsDrive = machine.drive(letter);
    if (letter != u'C' && (!windowsDrive || windowsDrive->hostRoot == QLatin1String("/") ||
                           letter == hostProgramDrive)) {
        return notWindows(QStringLiteral("MSDOS.SYS puts the Windows folder on another drive, %1: "
                                         "(WinDir=%2), which is not attached; give the disk or "
                                         "the folder that holds it with --drive %1=PATH")
                              .arg(letter)
                              .arg(windows));
    }
    const auto folder = entryInfo(machine, windows);
    if (!folder || !folder->isFolder) {
        return notWindows(
            QStringLiteral("there is no Windows folder %1 (MSDOS.SYS [Paths] WinDir=)")
                .arg(windows));
    }
    const bool winCom = entryInfo(machine, windows + QStringLiteral("\\WIN.COM")).ok();
    const bool systemDat = entryInfo(machine, windows + QStringLiteral("\\SYSTEM.DAT")).ok();
    if (!winCom && !systemDat) {
        return notWindows(QStringLiteral("%1 holds neither WIN.COM nor SYSTEM.DAT").arg(windows));
    }

    WindowsSystem system;
    system.windowsFolder = windows;
    QString startup = windows;
    for (const char* component : {"Start Menu", "Programs", "StartUp"}) {
        const QString spelled = folderSpelling(machine, startup, QString::fromLatin1(component));
        if (spelled.isEmpty()) {
            startup.clear();
            break;
        }
        startup += QLatin1Char('\\') + spelled;
    }
    system.startupFolder = startup;
    return system;
}

QList<AttachedMachine> attachedMachines()
{
    QList<AttachedMachine> machines;
    const QDir folder(attachedMachinesFolder());
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(u'.')) {
            continue;
        }
        const QString machineFolder = folder.filePath(name);
        const QString ini = machineFolder + QLatin1Char('/') + machineIniName;
        if (!QFileInfo(ini).isFile()) {
            continue;
        }
        const IniFile file = iniOfHostFile(ini);
        machines.append({name, machineFolder, file.value(attachedSection, QStringLiteral("Source")),
                         file.value(attachedSection, QStringLiteral("Kind")) == u"image"});
    }
    return machines;
}

AttachedMachine attachmentOf(const Machine& machine)
{
    const IniFile file = iniOfHostFile(machine.iniFile());
    return {QFileInfo(machine.folder()).fileName(), machine.folder(),
            file.value(attachedSection, QStringLiteral("Source")),
            file.value(attachedSection, QStringLiteral("Kind")) == u"image"};
}

namespace {

// machine.ini takes ';' or '#' after a blank as the start of a comment,
// and a value ends at the line's end.
bool fitsMachineIni(const QString& value)
{
    static const QRegularExpression unwritable(QStringLiteral("\\s[;#]|[\\r\\n]"));
    return !value.contains(unwritable);
}

// A source given by the user, as an absolute path machine.ini can hold,
// with what is there.
Result<std::pair<QString, struct stat>> sourceOf(const QString& source)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    const auto info = host::statPath(path);
    if (!info) {
        return Status::fromErrno(errno, path);
    }
    if (!fitsMachineIni(path)) {
        return Status::failure(
            FileError::BadFileName,
            QStringLiteral("%1: a path with a blank before ';' or '#', or with a line break, "
                           "cannot be written to machine.ini; mount or move it elsewhere")
                .arg(path));
    }
    return std::pair{path, *info};
}

// A drive given by the user: a disk image (the value names the FAT
// partition that holds the folder wanted, else its first) or a folder.
Result<QString> driveValueOf(const QString& source, const QString& wantedFolder)
{
    const auto given = sourceOf(source);
    if (!given) {
        return given.status();
    }
    const auto& [path, info] = given.value();
    if (S_ISDIR(info.st_mode)) {
        return path;
    }
    if (!S_ISREG(info.st_mode)) {
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: neither a folder (a mounted drive) nor a disk image file")
                .arg(path));
    }
    const auto disk = openDiskImage(path);
    if (!disk) {
        return disk.status();
    }
    const QList<qint64> candidates = fatPartitionCandidates(disk.value());
    for (const qint64 offset : candidates) {
        const auto found = [&]() -> bool {
            QTemporaryDir probe;
            const QString ini = probe.path() + QLatin1Char('/') + machineIniName;
            const QByteArray text =
                (QStringLiteral("[Drives]\nC=") + diskImageDriveValue(path, offset) +
                 QStringLiteral("\n[Folders]\nWindows=C:\\\nProgram=C:\\\nTemp=C:\\\n"))
                    .toUtf8();
            if (!probe.isValid() || !host::writeAtomically(ini, text)) {
                return false;
            }
            const auto machine = Machine::open(probe.path());
            const auto entry =
                machine ? entryInfo(machine.value(), QStringLiteral("C:") + wantedFolder.mid(2))
                        : Result<EntryInfo>(machine.status());
            return entry && entry->isFolder;
        }();
        if (found) {
            return diskImageDriveValue(path, offset);
        }
    }
    return diskImageDriveValue(path, disk->fatOffset);
}

// The drive letters of a disk's FAT partitions in the order MS-DOS gives
// them for one disk: the partition it starts from (C:), the logical
// partitions, then the other primary ones.
QList<qint64> dosDriveOrder(const DiskImageInfo& disk, qint64 boot)
{
    QList<qint64> order{boot};
    for (const DiskPartition& partition : disk.partitions) {
        if (partition.isFat && partition.number > 4 && !order.contains(partition.offset)) {
            order.append(partition.offset);
        }
    }
    for (const DiskPartition& partition : disk.partitions) {
        if (partition.isFat && !order.contains(partition.offset)) {
            order.append(partition.offset);
        }
    }
    return order;
}

} // namespace

Result<QString> attachMachine(const QString& source, const AttachOptions& options,
                              const QString& settingsKeyPath, QStringList* notes)
{
    const auto given = sourceOf(source);
    if (!given) {
        return given.status();
    }
    const auto& [path, info] = given.value();
    if (!fitsMachineIni(options.emulator)) {
        return Result<QString>::failure(
            FileError::BadFileName,
            QStringLiteral("the emulator command cannot be written to machine.ini: it holds a "
                           "line break or a blank before ';' or '#'"));
    }
    const bool image = S_ISREG(info.st_mode);
    if (!image && mountTypeOf(path) == fuseFatType) {
        return Result<QString>::failure(FileError::PathFileAccess, fuseFatRefusal(path));
    }
    if (!image && !S_ISDIR(info.st_mode)) {
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: neither a folder (a mounted Windows drive) nor a disk image file")
                .arg(path));
    }

    const QString name = options.name.isEmpty() ? defaultNameOf(path, image) : options.name;
    if (const Status valid = checkMachineName(name); !valid) {
        return valid;
    }
    const QString target = attachedMachineFolder(name);
    if (host::lstatPath(target)) {
        const QString attachedTo = iniOfHostFile(target + QLatin1Char('/') + machineIniName)
                                       .value(attachedSection, QStringLiteral("Source"));
        return Result<QString>::failure(
            FileError::AlreadyExists,
            QStringLiteral("a machine named \"%1\" is attached already%2; give another name with "
                           "--name, or detach it first")
                .arg(name, attachedTo.isEmpty() ? QString()
                                                : QStringLiteral(" (to %1)").arg(attachedTo)));
    }
    for (const auto& [letter, drivePath] : options.drives) {
        if (letter < u'D' || letter > u'Y' || letter == hostProgramDrive) {
            return Result<QString>::failure(
                FileError::BadFileName,
                QStringLiteral("--drive %1: takes a letter from D to Y other than %2")
                    .arg(letter)
                    .arg(QChar(hostProgramDrive)));
        }
    }

    // The partitions that may be drive C:, best first.
    std::optional<DiskImageInfo> disk;
    QList<qint64> candidates{-1};
    if (image) {
        auto opened = openDiskImage(path);
        if (!opened) {
            return opened.status();
        }
        disk = std::move(opened).value();
        candidates = fatPartitionCandidates(*disk);
        if (options.partition != 0) {
            const auto chosen =
                std::find_if(disk->partitions.cbegin(), disk->partitions.cend(),
                             [&](const DiskPartition& p) { return p.number == options.partition; });
            if (chosen == disk->partitions.cend() || !chosen->isFat) {
                return Result<QString>::failure(
                    FileError::BadFormat,
                    QStringLiteral("%1: there is no FAT partition %2 (the FAT partitions are %3)")
                        .arg(path)
                        .arg(options.partition)
                        .arg([&] {
                            QStringList numbers;
                            for (const DiskPartition& p : disk->partitions) {
                                if (p.isFat) {
                                    numbers.append(QString::number(p.number));
                                }
                            }
                            return numbers.isEmpty() ? QStringLiteral("none")
                                                     : numbers.join(QStringLiteral(", "));
                        }()));
            }
            candidates = {chosen->offset};
        }
    } else if (options.partition != 0) {
        return Result<QString>::failure(
            FileError::BadFormat,
            QStringLiteral("%1: --partition is for disk images; a mounted drive is one partition")
                .arg(path));
    }
    const auto partitionNumber = [&](qint64 offset) {
        if (disk) {
            for (const DiskPartition& partition : disk->partitions) {
                if (partition.offset == offset) {
                    return partition.number;
                }
            }
        }
        return 0;
    };

    for (const QString& folder :
         {attachedMachinesFolder(), hostProgramFolder(), dataFolder() + QStringLiteral("/temp")}) {
        if (!QDir().mkpath(folder)) {
            return Result<QString>::failure(FileError::PathFileAccess,
                                            QStringLiteral("%1: cannot be made").arg(folder));
        }
    }
    // The machine is made beside its place and moved in whole once it is
    // complete.
    const QString staging =
        attachedMachinesFolder() + QStringLiteral("/.attach-%1-%2").arg(name).arg(::getpid());
    const QString ini = staging + QLatin1Char('/') + machineIniName;
    struct Found {
        QList<MappedDrive> drives;
        WindowsSystem system;
        qint64 offset = -1;
    };
    // The system with C: on one partition: D: (and the drives given) added
    // where MSDOS.SYS puts the Windows folder on another drive.
    const auto systemOn = [&](qint64 offset) -> Result<Found> {
        QDir(staging).removeRecursively();
        if (!QDir().mkpath(staging)) {
            return Result<Found>::failure(FileError::PathFileAccess,
                                          QStringLiteral("%1: cannot be made").arg(staging));
        }
        QList<MappedDrive> drives{
            {u'C', image ? diskImageDriveValue(disk->hostPath, offset) : path}};
        const auto tryDrives = [&]() -> Result<WindowsSystem> {
            if (const Status written = host::writeAtomically(
                    // Without its source the machine is not attached yet: the
                    // check says what the disk lacks, not that it is gone.
                    ini,
                    machineIniText(QString(), image, drives, QStringLiteral("C:\\WINDOWS"), {}));
                !written) {
                return written;
            }
            const auto machine = Machine::open(staging);
            if (!machine) {
                return machine.status();
            }
            return inspectWindowsSystem(machine.value());
        };
        // The folder MSDOS.SYS names decides which other drives are needed.
        if (const Status written = host::writeAtomically(
                ini, machineIniText(QString(), image, drives, QStringLiteral("C:\\WINDOWS"), {}));
            !written) {
            return written;
        }
        const auto machine = Machine::open(staging);
        if (!machine) {
            return machine.status();
        }
        const auto named = namedWindowsFolder(machine.value());
        const QChar windowsLetter = named ? named->at(0).toUpper() : QChar(u'C');
        for (const auto& [letter, drivePath] : options.drives) {
            const auto value =
                driveValueOf(drivePath, letter == windowsLetter ? named.value() : QString());
            if (!value) {
                return value.status();
            }
            drives.append({letter.toUpper(), value.value()});
        }
        const bool given = std::any_of(drives.cbegin(), drives.cend(), [&](const MappedDrive& d) {
            return d.letter == windowsLetter;
        });
        if (named && windowsLetter != u'C' && !given && disk) {
            // On the same disk: the drive MS-DOS gives that letter, else any
            // other FAT partition that holds the folder.
            const QList<qint64> order = dosDriveOrder(*disk, offset);
            QList<qint64> tried;
            const int index = windowsLetter.unicode() - u'C';
            if (index < order.size()) {
                tried.append(order[index]);
            }
            for (const qint64 other : order) {
                if (other != offset && !tried.contains(other)) {
                    tried.append(other);
                }
            }
            for (const qint64 other : tried) {
                QList<MappedDrive> with = drives;
                with.append({windowsLetter, diskImageDriveValue(disk->hostPath, other)});
                std::swap(drives, with);
                const auto system = tryDrives();
                if (system) {
                    return Found{drives, system.value(), offset};
                }
                std::swap(drives, with);
            }
        }
        const auto system = tryDrives();
        if (!system) {
            return system.status();
        }
        return Found{drives, system.value(), offset};
    };

    std::optional<Found> found;
    std::optional<Status> firstFailure;
    QStringList others;
    for (const qint64 offset : candidates) {
        const auto system = systemOn(offset);
        if (!system) {
            if (!firstFailure) {
                firstFailure = system.status();
            }
            continue;
        }
        if (found) {
            others.append(QString::number(partitionNumber(offset)));
            continue;
        }
        found = system.value();
        // The active partition is the one the PC starts: no other is
        // looked at then.
        const bool active =
            disk && std::any_of(disk->partitions.cbegin(), disk->partitions.cend(),
                                [&](const DiskPartition& p) {
                                    return p.offset == offset && p.bootable && p.number <= 4;
                                });
        if (active) {
            break;
        }
    }
    if (!found) {
        QDir(staging).removeRecursively();
        return *firstFailure;
    }
    if (!others.isEmpty() && notes) {
        notes->append(QStringLiteral("partition %1 was taken as drive C:; Windows is also on "
                                     "partition %2 (choose with --partition N)")
                          .arg(partitionNumber(found->offset))
                          .arg(others.join(QStringLiteral(", "))));
    }

    // What identifies the disk, checked at every open.
    const Drive systemDrive{
        u'C', DriveType::Fixed, path, image ? path : QString(), image ? found->offset : -1, {}};
    const auto identity = makeDriveAccess(systemDrive)->presentIdentity();
    if (!identity) {
        QDir(staging).removeRecursively();
        return identity.status();
    }
    const auto made = [&]() -> Status {
        if (const Status written = host::writeAtomically(
                ini, machineIniText(path, image, found->drives, found->system.windowsFolder,
                                    options.emulator, identity.value()));
            !written) {
            return written;
        }
        const Registry registry(staging + QStringLiteral("/registry.reg"));
        const WindowsSystem& system = found->system;
        return registry.edit([&](RegistryEdit& edit) -> Status {
            if (const Status key = edit.createKey(RegistryRoot::LocalMachine, settingsKeyPath);
                !key) {
                return key;
            }
            if (system.startupFolder.isEmpty()) {
                return Status::success();
            }
            if (const Status key = edit.createKey(RegistryRoot::CurrentUser, shellFoldersKey);
                !key) {
                return key;
            }
            return edit.setString(RegistryRoot::CurrentUser, shellFoldersKey,
                                  QStringLiteral("Startup"), system.startupFolder);
        });
    }();
    if (!made) {
        QDir(staging).removeRecursively();
        return made;
    }
    if (host::renameNoReplace(staging, target) != 0) {
        const Status moved = Status::fromErrno(errno, target);
        QDir(staging).removeRecursively();
        return moved;
    }
    return name;
}

QChar bootDriveLetter(const Machine& machine)
{
    const QString drives =
        iniOfHostFile(machine.iniFile()).value(attachedSection, QStringLiteral("SystemDrives"));
    const QChar first = drives.isEmpty() ? QChar() : drives.at(0).toUpper();
    return first.isLetter() && machine.drive(first) ? first : QChar();
}

QString emulatorCommand(const Machine& machine)
{
    return iniOfHostFile(machine.iniFile()).value(attachedSection, QStringLiteral("Emulator"));
}

Status setEmulatorCommand(const Machine& machine, const QString& command)
{
    if (!fitsMachineIni(command)) {
        return failure(FileError::BadFileName,
                       QStringLiteral("the emulator command cannot be written to machine.ini: it "
                                      "holds a line break or a blank before ';' or '#'"));
    }
    const QString file = machine.iniFile();
    const auto bytes = host::readWholeFile(file);
    if (!bytes) {
        return bytes.status();
    }
    IniFile ini(bytes.value());
    if (command.isEmpty()) {
        if (!ini.removeKey(attachedSection, QStringLiteral("Emulator"))) {
            return Status::success();
        }
    } else if (const Status set =
                   ini.setValue(attachedSection, QStringLiteral("Emulator"), command);
               !set) {
        return set;
    }
    return host::writeAtomically(file, ini.bytes());
}

QStringList emulatorArguments(const QString& command, const QString& source)
{
    // Words as a POSIX shell reads them: blanks separate, '...' keeps every
    // character, "..." keeps all but a backslash before " \ $ or `, and a
    // backslash outside quotes keeps the next character. {image} is put in
    // after the split, so a blank in the image's path stays in its word.
    QStringList arguments;
    QString word;
    bool inWord = false;
    for (qsizetype at = 0; at < command.size(); ++at) {
        const QChar c = command[at];
        if (c == u'\'') {
            const qsizetype end = command.indexOf(u'\'', at + 1);
            const qsizetype stop = end < 0 ? command.size() : end;
            word += command.mid(at + 1, stop - at - 1);
            at = stop;
            inWord = true;
        } else if (c == u'"') {
            for (++at; at < command.size() && command[at] != u'"'; ++at) {
                if (command[at] == u'\\' && at + 1 < command.size() &&
                    QStringView(u"\"\\$`").contains(command[at + 1])) {
                    ++at;
                }
                word += command[at];
            }
            inWord = true;
        } else if (c == u'\\') {
            if (at + 1 < command.size()) {
                word += command[++at];
            }
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) {
                arguments.append(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        arguments.append(word);
    }
    for (QString& argument : arguments) {
        argument.replace(QLatin1String("{image}"), source);
    }
    return arguments;
}

Result<qint64> startEmulator(const Machine& machine)
{
    const AttachedMachine attached = attachmentOf(machine);
    if (attached.source.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("this machine is not attached to a Windows disk; attach one with "
                           "vistamond attach IMAGE --emulator '%1'")
                .arg(exampleEmulatorCommand));
    }
    const QString command = emulatorCommand(machine);
    QStringList arguments = emulatorArguments(command, attached.source);
    if (arguments.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("no emulator command is set for the machine %1; set one with: "
                           "vistamond --machine %1 boot --emulator '%2'")
                .arg(attached.name, exampleEmulatorCommand));
    }
    const QString given = arguments.takeFirst();
    const QString program =
        given.contains(QLatin1Char('/')) ? given : QStandardPaths::findExecutable(given);
    if (program.isEmpty()) {
        return Result<qint64>::failure(
            FileError::FileNotFound,
            QStringLiteral("the emulator %1 is not installed (the machine's command is: %2)")
                .arg(given, command));
    }
    // The emulator takes the disk over: nothing of this run may hold it.
    for (const Drive& drive : machine.drives()) {
        if (drive.onImage()) {
            stopExport(drive.image);
        }
    }
    stopExport(attached.source);
    QProcess emulator;
    emulator.setProgram(program);
    emulator.setArguments(arguments);
    emulator.setWorkingDirectory(attached.image ? QFileInfo(attached.source).absolutePath()
                                                : attached.source);
    emulator.setStandardInputFile(QProcess::nullDevice());
    const QString log = machine.folder() + QStringLiteral("/emulator.log");
    emulator.setStandardOutputFile(log);
    emulator.setStandardErrorFile(log, QIODevice::Append);
    qint64 pid = 0;
    if (!emulator.startDetached(&pid)) {
        return Result<qint64>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1 could not be started: %2").arg(program, emulator.errorString()));
    }
    return pid;
}

Status detachMachine(const QString& name)
{
    if (const Status valid = checkMachineName(name); !valid) {
        return valid;
    }
    const QString folder = attachedMachineFolder(name);
    if (!QFileInfo(folder + QLatin1Char('/') + machineIniName).isFile()) {
        return failure(FileError::FileNotFound,
                       QStringLiteral("no machine named \"%1\" is attached").arg(name));
    }
    // Only the machine's own files are removed, one by one; a link is
    // removed as a link, never followed.
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            return failure(FileError::PathFileAccess,
                           QStringLiteral("%1 holds the folder %2, which is not the program's: "
                                          "the machine is left in place")
                               .arg(folder, entry.fileName()));
        }
    }
    for (const QFileInfo& entry : entries) {
        if (::unlink(host::encodeName(entry.absoluteFilePath()).constData()) != 0) {
            return Status::fromErrno(errno, entry.absoluteFilePath());
        }
    }
    if (::rmdir(host::encodeName(folder).constData()) != 0) {
        return Status::fromErrno(errno, folder);
    }
    if (rememberedMachine() == name) {
        return rememberMachine({});
    }
    return Status::success();
}

namespace {

// A mount point as mountinfo writes it: blanks, tabs, newlines and
// backslashes as three-digit octal escapes.
QString unescapeMountPath(const QByteArray& field)
{
    QByteArray path;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && at + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(at + 1, 3).toInt(&ok, 8);
            if (ok) {
                path.append(char(code));
                at += 3;
                continue;
            }
        }
        path.append(field[at]);
    }
    return QFile::decodeName(path);
}

} // namespace

// A mountinfo file: /proc gives its files no size, so it is read to its
// end (within a bound) rather than by the size it gives.
std::optional<QByteArray> readMountInfo(const QString& mountInfoFile)
{
    QFile file(mountInfoFile);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(16 << 20);
}

QString mountTypeOf(const QString& folder, const QString& mountInfoFile)
{
    const auto bytes = readMountInfo(mountInfoFile);
    if (!bytes) {
        return {};
    }
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    QString type;
    for (const QByteArray& line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size()) {
            continue;
        }
        const QString mountPoint = unescapeMountPath(fields[4]);
        const bool holds = path == mountPoint || mountPoint == u"/" ||
                           path.startsWith(mountPoint + QLatin1Char('/'));
        // The last of equally long mount points is the one on top.
        if (holds && mountPoint.size() >= best.size()) {
            best = mountPoint;
            type = QString::fromLatin1(fields[dash + 1]);
        }
    }
    return type;
}

QStringList suggestedWindowsDrives(const QString& mountInfoFile)
{
    const auto bytes = readMountInfo(mountInfoFile);
    if (!bytes) {
        return {};
    }
    QStringList found;
    for (const QByteArray& line : bytes->split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source ...
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size()) {
            continue;
        }
        const QByteArray type = fields[dash + 1];
        // The kernel's FAT file systems, and FAT through FUSE (fuse.fusefat
        // and the like), whose type names its file system after "fuse.".
        const bool fuseFat = type.startsWith("fuse.") && type.mid(5).contains("fat");
        if (type != "vfat" && type != "msdos" && type != "fat" && !fuseFat) {
            continue;
        }
        const QString mountPoint = unescapeMountPath(fields[4]);
        if (found.contains(mountPoint)) {
            continue;
        }
        QTemporaryDir probe;
        if (!probe.isValid()) {
            return found;
        }
        const QString ini = probe.path() + QLatin1Char('/') + machineIniName;
        const QByteArray text =
            QStringLiteral("[Drives]\nC=%1\n[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\\n"
                           "Temp=C:\\\n")
                .arg(mountPoint)
                .toUtf8();
        if (!host::writeAtomically(ini, text)) {
            continue;
        }
        const auto machine = Machine::open(probe.path());
        if (machine && inspectWindowsSystem(machine.value())) {
            found.append(mountPoint);
        }
    }
    return found;
}

QString rememberedMachine()
{
    const QString name =
        iniOfHostFile(configFile()).value(QStringLiteral("Machine"), QStringLiteral("Name"));
    return checkMachineName(name) ? name : QString();
}

Status rememberMachine(const QString& name)
{
    const QString file = configFile();
    IniFile ini = iniOfHostFile(file);
    if (name.isEmpty()) {
        if (!ini.removeKey(QStringLiteral("Machine"), QStringLiteral("Name"))) {
            return Status::success();
        }
    } else {
        if (const Status valid = checkMachineName(name); !valid) {
            return valid;
        }
        if (const Status set =
                ini.setValue(QStringLiteral("Machine"), QStringLiteral("Name"), name);
            !set) {
            return set;
        }
    }
    if (!QDir().mkpath(host::parentOf(file))) {
        return failure(FileError::PathFileAccess,
                       QStringLiteral("%1: cannot be made").arg(host::parentOf(file)));
    }
    return host::writeAtomically(file, ini.bytes());
}

} // namespace vistamond::platform
