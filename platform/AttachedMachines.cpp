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
#include "platform/Registry.h"
#include "platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

// machine.ini of an attached system.
QByteArray machineIniText(const QString& source, bool image, const QString& driveValue,
                          const QString& windowsFolder, const DiskIdentity& identity)
{
    const QString text =
        QStringLiteral(
            "; A Windows 9x system attached by vistamond attach. Drive C: is the system;\r\n"
            "; V: is Vistamond's own folder on this computer, shared by every attached\r\n"
            "; system; Z: is this computer's file system.\r\n"
            "[Attached]\r\n"
            "Source=%1\r\n"
            "Kind=%2\r\n"
            "SystemDrives=C\r\n"
            "%8"
            "[Drives]\r\n"
            "C=%3\r\n"
            "%4=%5\r\n"
            "Z=/\r\n"
            "[DriveTypes]\r\n"
            "C=fixed\r\n"
            "%4=fixed\r\n"
            "Z=remote\r\n"
            "[Folders]\r\n"
            "Windows=%6\r\n"
            "Program=%4:\\\r\n"
            "Temp=%7\r\n"
            "[Programs]\r\n"
            "Paint=\r\n")
            .arg(source, image ? QStringLiteral("image") : QStringLiteral("drive"), driveValue,
                 QString(QChar(hostProgramDrive)), hostProgramFolder(), windowsFolder,
                 onHostDrive(dataFolder() + QStringLiteral("/temp")), identityLines(identity));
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

Result<WindowsSystem> inspectWindowsSystem(const Machine& machine)
{
    const auto drive = machine.drive(u'C');
    const QString where = drive ? drive->hostRoot : QStringLiteral("drive C:");
    const auto notWindows = [&](const QString& why) {
        return Result<WindowsSystem>::failure(
            FileError::FileNotFound,
            QStringLiteral("%1 holds no Windows 95 or 98 system: %2").arg(where, why));
    };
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
    if (parts->letter != u'C') {
        return notWindows(QStringLiteral("MSDOS.SYS puts the Windows folder on another drive "
                                         "(WinDir=%1); only the start-up drive C: is attached")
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

Result<QString> attachMachine(const QString& source, const QString& givenName,
                              const QString& settingsKeyPath)
{
    const QString path = QFileInfo(source).absoluteFilePath();
    const auto info = host::statPath(path);
    if (!info) {
        return Status::fromErrno(errno, path);
    }
    // machine.ini takes ';' or '#' after a blank as the start of a comment,
    // and a value ends at the line's end.
    static const QRegularExpression unwritable(QStringLiteral("\\s[;#]|[\\r\\n]"));
    if (path.contains(unwritable)) {
        return Result<QString>::failure(
            FileError::BadFileName,
            QStringLiteral("%1: a path with a blank before ';' or '#', or with a line break, "
                           "cannot be written to machine.ini; mount or move it elsewhere")
                .arg(path));
    }
    const bool image = S_ISREG(info->st_mode);
    if (!image && !S_ISDIR(info->st_mode)) {
        return Result<QString>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: neither a folder (a mounted Windows drive) nor a disk image file")
                .arg(path));
    }

    const QString name = givenName.isEmpty() ? defaultNameOf(path, image) : givenName;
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

    QString driveValue = path;
    qint64 offset = 0;
    if (image) {
        const auto disk = inspectDiskImage(path);
        if (!disk) {
            return disk.status();
        }
        driveValue = diskImageDriveValue(disk->hostPath, disk->fatOffset);
        offset = disk->fatOffset;
    }
    const auto identity = sourceIdentity(path, image, offset);
    if (!identity) {
        return identity.status();
    }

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
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        return Result<QString>::failure(FileError::PathFileAccess,
                                        QStringLiteral("%1: cannot be made").arg(staging));
    }
    const auto made = [&]() -> Status {
        const QString ini = staging + QLatin1Char('/') + machineIniName;
        if (const Status written = host::writeAtomically(
                // Without its source, the machine is not yet attached: the
                // check below says what the disk lacks, not that it is gone.
                ini, machineIniText(QString(), image, driveValue, QStringLiteral("C:\\WINDOWS"),
                                    identity.value()));
            !written) {
            return written;
        }
        const auto machine = Machine::open(staging);
        if (!machine) {
            return machine.status();
        }
        const auto system = inspectWindowsSystem(machine.value());
        if (!system) {
            return system.status();
        }
        if (const Status written =
                host::writeAtomically(ini, machineIniText(path, image, driveValue,
                                                          system->windowsFolder, identity.value()));
            !written) {
            return written;
        }
        const Registry registry(staging + QStringLiteral("/registry.reg"));
        return registry.edit([&](RegistryEdit& edit) -> Status {
            if (const Status key = edit.createKey(RegistryRoot::LocalMachine, settingsKeyPath);
                !key) {
                return key;
            }
            if (system->startupFolder.isEmpty()) {
                return Status::success();
            }
            if (const Status key = edit.createKey(RegistryRoot::CurrentUser, shellFoldersKey);
                !key) {
                return key;
            }
            return edit.setString(RegistryRoot::CurrentUser, shellFoldersKey,
                                  QStringLiteral("Startup"), system->startupFolder);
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

QStringList suggestedWindowsDrives(const QString& mountInfoFile)
{
    const auto bytes = host::readWholeFile(mountInfoFile);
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
        if (type != "vfat" && type != "msdos" && type != "fat") {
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
