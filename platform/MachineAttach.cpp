// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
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

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

using attach_detail::attachedSection;
using attach_detail::failure;
using attach_detail::fitsMachineIni;
using attach_detail::iniOfHostFile;
using attach_detail::machineIniName;
using attach_detail::namedWindowsFolder;

namespace {

// Turns a mounted Windows drive or a disk image into an attached machine: a folder with a
// machine.ini and a registry file. attachMachine() checks what the user gave, then builds trial
// machines in a staging folder, writing a machine.ini, opening it with Machine::open() and letting
// inspectWindowsSystem() judge it, until it knows which partition is drive C: and which other
// drives Windows needs. It then writes the final files and renames the staging folder into place,
// so a machine appears under its name complete or not at all. The helpers above it produce the
// text, names and drive values.
const QString shellFoldersKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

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
    // An empty field writes no line, so the file states only what is known about the disk.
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
        // The value is filled in last, so a '%' in a path stays as it is.
        driveLines += QStringLiteral("%1=%2\r\n").arg(drive.letter).arg(drive.value);
        // Built in the same loop as the [Drives] lines because load() refuses a type line for a
        // drive that is not mapped.
        typeLines += QStringLiteral("%1=fixed\r\n").arg(drive.letter);
    }
    const QString program{QChar(hostProgramDrive)};
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral(
        "; A Windows 9x system attached by vistamond attach. Drive C: is the system;\r\n"
        "; V: is Vistamond's own folder on this computer, shared by every attached\r\n"
        "; system; Z: is this computer's file system.\r\n"
        "[Attached]\r\n");
    // Empty while attachMachine() is still trying partitions; the real source is written once the
    // system has been found.
    text += QStringLiteral("Source=") + source + crlf;
    text += QStringLiteral("Kind=") + (image ? QStringLiteral("image") : QStringLiteral("drive")) +
            crlf;
    // Lists only the drives of the attached system, for example "C,D"; the host program drive and
    // Z: are not among them.
    text += QStringLiteral("SystemDrives=") + letters.join(QLatin1Char(',')) + crlf;
    if (!emulator.isEmpty()) {
        text += QStringLiteral("Emulator=") + emulator + crlf;
    }
    text += identityLines(identity);
    text += QStringLiteral("[Drives]\r\n") + driveLines;
    text += program + QLatin1Char('=') + hostProgramFolder() + crlf;
    // Z: maps the root of the host's file system, which onHostDrive() relies on for the Temp= line
    // below.
    text += QStringLiteral("Z=/\r\n[DriveTypes]\r\n") + typeLines;
    text += program + QStringLiteral("=fixed\r\nZ=remote\r\n[Folders]\r\n");
    text += QStringLiteral("Windows=") + windowsFolder + crlf;
    text += QStringLiteral("Program=") + program + QStringLiteral(":\\") + crlf;
    // Reached through Z:, the temporary folder lies in the data folder on this computer and not on
    // the attached disk.
    text += QStringLiteral("Temp=") + onHostDrive(dataFolder() + QStringLiteral("/temp")) + crlf;
    text += QStringLiteral("[Programs]\r\nPaint=\r\n");
    return text.toUtf8();
}

QString defaultNameOf(const QString& source, bool image)
{
    const QFileInfo info(source);
    // An image loses only its last suffix: "My Disk.old.img" becomes "My Disk.old" and then
    // "My-Disk.old". A folder keeps its full name, dots included.
    QString base = image ? info.completeBaseName() : info.fileName();
    QString name;
    for (const QChar c : base) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') {
            name += c;
        } else {
            name += u'-';
        }
    }
    // Leading dots and dashes are removed one by one, then the rest is cut to 64 characters. When
    // nothing is left, as for the folder "/", the name is "windows". The caller still passes the
    // result through checkMachineName().
    while (name.startsWith(u'.') || name.startsWith(u'-')) {
        name.remove(0, 1);
    }
    name.truncate(64);
    return name.isEmpty() ? QStringLiteral("windows") : name;
}

// A source given by the user, as an absolute path machine.ini can hold,
// with what is there.
Result<std::pair<QString, struct stat>> sourceOf(const QString& source)
{
    // load() takes a relative path in machine.ini from the machine's own folder, so what the user
    // gave relative to the current directory has to be made absolute before it is written.
    const QString path = QFileInfo(source).absoluteFilePath();
    const auto info = host::statPath(path);
    if (!info) {
        return Status::fromErrno(errno, path);
    }
    // The parser would cut such a path at the comment sign: "/mnt/a ;b" would be read back as
    // "/mnt/a".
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
    // A folder is used as it is, without looking for wantedFolder in it; whether Windows is there
    // is found out later by the inspection of the whole system.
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
    // Tries each partition as drive C: of a throwaway machine and takes the first one that holds
    // the wanted folder. The temporary folder belongs to the lambda, so it is removed before the
    // next partition is tried.
    for (const qint64 offset : candidates) {
        const auto found = [&]() -> bool {
            QTemporaryDir probe;
            const QString ini = probe.path() + QLatin1Char('/') + machineIniName;
            // load() insists on all three folder lines, but checks only their form and that their
            // drive is mapped, so the root of C: serves for each.
            const QByteArray text =
                (QStringLiteral("[Drives]\nC=") + diskImageDriveValue(path, offset) +
                 QStringLiteral("\n[Folders]\nWindows=C:\\\nProgram=C:\\\nTemp=C:\\\n"))
                    .toUtf8();
            if (!probe.isValid() || !host::writeAtomically(ini, text)) {
                return false;
            }
            const auto machine = Machine::open(probe.path());
            // The letter is exchanged, since the partition is C: in the probe: "D:\WINDOWS" is
            // looked up as "C:\WINDOWS". With an empty wantedFolder this asks for "C:" itself, the
            // root of the partition.
            const auto entry =
                machine ? entryInfo(machine.value(), QStringLiteral("C:") + wantedFolder.mid(2))
                        : Result<EntryInfo>(machine.status());
            return entry && entry->isFolder;
        }();
        if (found) {
            return diskImageDriveValue(path, offset);
        }
    }
    // Not finding the folder is no failure here: the default FAT partition of the disk is used,
    // and the inspection of the system decides whether that is enough.
    return diskImageDriveValue(path, disk->fatOffset);
}

// The drive letters of a disk's FAT partitions in the order MS-DOS gives
// them for one disk: the partition it starts from (C:), the logical
// partitions, then the other primary ones.
QList<qint64> dosDriveOrder(const DiskImageInfo& disk, qint64 boot)
{
    // With the boot partition 1, logical partitions 5 and 6 and another primary partition 2, the
    // order is 1, 5, 6, 2, which makes them C:, D:, E: and F:. Numbers above 4 are logical
    // partitions. The contains() tests keep the boot partition from being listed twice.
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

// Returns the name of the new machine, which the caller needs when no name was given. The work
// goes from cheap checks of the input to the search for drive C: and then to the final files;
// after the search, every failure removes the staging folder before returning. settingsKeyPath is
// the key created under LocalMachine in the new registry. notes may be null.
Result<QString> attachMachine(const QString& source, const AttachOptions& options,
                              const QString& settingsKeyPath, QStringList* notes)
{
    const auto given = sourceOf(source);
    if (!given) {
        return given.status();
    }
    const auto& [path, info] = given.value();
    // The command ends up as one line of machine.ini, so the same limits hold for it as for a
    // path.
    if (!fitsMachineIni(options.emulator)) {
        return Result<QString>::failure(
            FileError::BadFileName,
            QStringLiteral("the emulator command cannot be written to machine.ini: it holds a "
                           "line break or a blank before ';' or '#'"));
    }
    // A regular file is taken for a disk image. Everything else must be a folder, which is checked
    // below.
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
    // Checked early so that the message can say what the name is attached to. It does not reserve
    // the name; the rename at the end settles that.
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
        // C: is the system itself, Z: the host's root, and the host program drive is mapped on
        // every attached machine, so none of them is free. Letters must be capitals.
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
    // For a mounted folder this one entry makes the search below run once; the offset is not used
    // then.
    QList<qint64> candidates{-1};
    if (image) {
        auto opened = openDiskImage(path);
        if (!opened) {
            return opened.status();
        }
        disk = std::move(opened).value();
        candidates = fatPartitionCandidates(*disk);
        // 0 means the user chose no partition. A chosen one becomes the only candidate, so the
        // search cannot move on to another.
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
    // Gives 0 when no listed partition begins at the offset, and for a mounted folder, which has
    // no partition list.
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
        // mkpath() also succeeds for a folder that exists already, so later attachments pass
        // through here unchanged. The second and third folders are those that machineIniText()
        // writes for the program drive and for Temp=.
        if (!QDir().mkpath(folder)) {
            return Result<QString>::failure(FileError::PathFileAccess,
                                            QStringLiteral("%1: cannot be made").arg(folder));
        }
    }
    // The machine is made beside its place and moved in whole once it is
    // complete.
    const QString staging =
        attachedMachinesFolder() + QStringLiteral("/.attach-%1-%2").arg(name).arg(::getpid());
    // The process number in the name of the staging folder keeps two runs that attach the same
    // name at once from writing into each other's files.
    const QString ini = staging + QLatin1Char('/') + machineIniName;
    struct Found {
        QList<MappedDrive> drives;
        WindowsSystem system;
        // Where the partition taken as drive C: begins; -1 for a mounted folder.
        qint64 offset = -1;
    };
    // The system with C: on one partition: D: (and the drives given) added
    // where MSDOS.SYS puts the Windows folder on another drive.
    const auto systemOn = [&](qint64 offset) -> Result<Found> {
        // Clears what the previous candidate, or a broken-off run with the same process number,
        // left there.
        QDir(staging).removeRecursively();
        if (!QDir().mkpath(staging)) {
            return Result<Found>::failure(FileError::PathFileAccess,
                                          QStringLiteral("%1: cannot be made").arg(staging));
        }
        QList<MappedDrive> drives{
            {u'C', image ? diskImageDriveValue(disk->hostPath, offset) : path}};
        // Writes machine.ini for the drives as they are at the moment of the call, opens the
        // staging folder as a machine and inspects it. It sees drives by reference, so the callers
        // below change that list to try another combination. "C:\WINDOWS" only fills the line
        // load() requires; the folder need not exist for the machine to open.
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
        // This first machine has drive C: alone. That is enough to read which Windows folder the
        // system names, and the letter of that folder tells which further drive is needed.
        const auto machine = Machine::open(staging);
        if (!machine) {
            return machine.status();
        }
        const auto named = namedWindowsFolder(machine.value());
        // Without a named folder, Windows is expected on C:.
        const QChar windowsLetter = named ? named->at(0).toUpper() : QChar(u'C');
        for (const auto& [letter, drivePath] : options.drives) {
            // Only the drive that should hold Windows gets a folder to look for. named has a value
            // whenever the letters are equal: without one windowsLetter is C, a letter the check
            // of the options has refused.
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
        // The search on the same disk is skipped when Windows is on C:, when the user gave a drive
        // for the letter, and for a mounted folder, which has no other partitions to offer.
        if (named && windowsLetter != u'C' && !given && disk) {
            // On the same disk: the drive MS-DOS gives that letter, else any
            // other FAT partition that holds the folder.
            const QList<qint64> order = dosDriveOrder(*disk, offset);
            QList<qint64> tried;
            // C: has index 0, D: 1, E: 2. With the order 1, 5, 6, 2 a Windows folder on E: makes
            // partition 6 the first to be tried.
            const int index = windowsLetter.unicode() - u'C';
            if (index < order.size()) {
                tried.append(order[index]);
            }
            for (const qint64 other : order) {
                // The partition in use as C: is left out, as is the one already placed first.
                if (other != offset && !tried.contains(other)) {
                    tried.append(other);
                }
            }
            for (const qint64 other : tried) {
                QList<MappedDrive> with = drives;
                with.append({windowsLetter, diskImageDriveValue(disk->hostPath, other)});
                // tryDrives() reads drives, so the longer list is swapped in for the trial. After
                // a failure it must be swapped out again: otherwise the next trial would map the
                // same letter twice, which load() refuses.
                std::swap(drives, with);
                const auto system = tryDrives();
                if (system) {
                    return Found{drives, system.value(), offset};
                }
                std::swap(drives, with);
            }
        }
        // Also reached when every partition tried above has failed; the failure returned then
        // describes the system with just C: and the drives the user gave.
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
                // The candidates come best first, so the failure of the first one tells the user
                // most; those of later partitions are dropped.
                firstFailure = system.status();
            }
            continue;
        }
        // Once a system has been found, further ones are only collected for the note to the user.
        // Trying them has overwritten the staging machine.ini, which is why it is written anew
        // from found below.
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
                                    // The active flag counts only for the primary partitions,
                                    // numbers 1 to 4. If a partition found to hold Windows is not
                                    // active, the search goes on, so that other installations can
                                    // be mentioned.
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
    // The choice is reported only when there was one to make and the caller wants notes.
    if (!others.isEmpty() && notes) {
        notes->append(QStringLiteral("partition %1 was taken as drive C:; Windows is also on "
                                     "partition %2 (choose with --partition N)")
                          .arg(partitionNumber(found->offset))
                          .arg(others.join(QStringLiteral(", "))));
    }

    // What identifies the disk, checked at every open.
    const Drive systemDrive{
        u'C', DriveType::Fixed, path, image ? path : QString(), image ? found->offset : -1, {}};
    // Asked through an access object made from the chosen partition, not through the staged
    // machine, which may describe a later candidate by now. The answer goes into the [Attached]
    // section.
    const auto identity = makeDriveAccess(systemDrive)->presentIdentity();
    if (!identity) {
        QDir(staging).removeRecursively();
        return identity.status();
    }
    // Gathers the last writing steps in one lambda, so that a failure in any of them reaches the
    // same clean-up below.
    const auto made = [&]() -> Status {
        if (const Status written = host::writeAtomically(
                ini, machineIniText(path, image, found->drives, found->system.windowsFolder,
                                    options.emulator, identity.value()));
            !written) {
            return written;
        }
        // The name must be the one Machine::registryFile() uses, since that is where the machine
        // looks after the rename.
        const Registry registry(staging + QStringLiteral("/registry.reg"));
        const WindowsSystem& system = found->system;
        return registry.edit([&](RegistryEdit& edit) -> Status {
            if (const Status key = edit.createKey(RegistryRoot::LocalMachine, settingsKeyPath);
                !key) {
                return key;
            }
            // Without a known startup folder the Shell Folders key is not created at all; the
            // settings key above is made in either case.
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
    // The staging folder lies next to the target, so the finished machine moves in one step. A
    // machine that has taken the name since the check above is not replaced; the call fails
    // instead.
    if (host::renameNoReplace(staging, target) != 0) {
        // The status is made before the clean-up, because removing files may change errno.
        const Status moved = Status::fromErrno(errno, target);
        QDir(staging).removeRecursively();
        return moved;
    }
    return name;
}

} // namespace vistamond::platform
