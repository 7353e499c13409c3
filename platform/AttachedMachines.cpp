// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AttachedMachines.h"

#include "platform/AttachedMachinesDetail.h"
#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <unistd.h>

namespace vistamond::platform {

using attach_detail::attachedSection;
using attach_detail::failure;
using attach_detail::iniOfHostFile;
using attach_detail::machineIniName;

namespace {

// Names, lists and removes the folders of attached machines, and keeps the remembered choice in
// the program's configuration file. A machine counts as attached when its folder under
// attachedMachinesFolder() holds the file machineIniName; no list is held in memory, so each query
// reads the disk again. Names pass checkMachineName before they lead to a deletion or are stored
// as the choice. When detachMachine removes the remembered machine, it clears the choice through
// rememberMachine.
QString configFile()
{
    return QDir::cleanPath(userConfigFolder() + QStringLiteral("/vistamond/vistamond.conf"));
}

} // namespace

namespace attach_detail {

// A file that cannot be read counts as an empty one, so callers need no error path of their own.
IniFile iniOfHostFile(const QString& path)
{
    const auto bytes = host::readWholeFile(path);
    return bytes ? IniFile(bytes.value()) : IniFile();
}

Status failure(FileError error, const QString& message)
{
    return Status::failure(error, message);
}

bool fitsMachineIni(const QString& value)
{
    // The expression finds a line break, or white space before ';' or '#': "a;b" fits, "a ;b" does
    // not.
    static const QRegularExpression unwritable(QStringLiteral("\\s[;#]|[\\r\\n]"));
    return !value.contains(unwritable);
}

} // namespace attach_detail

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
    // Looser than checkMachineName, as it only tells a name from a path: ".x" counts as a name
    // here and is refused there.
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
    // '/' is not among the allowed characters, and a leading '.' was refused above, so an accepted
    // name stays a single folder directly under attachedMachinesFolder(). isLetterOrNumber takes
    // letters of other scripts as well.
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ')) {
            return bad(QStringLiteral("use letters, digits, '-', '_', '.' and blanks"));
        }
    }
    return Status::success();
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

QChar bootDriveLetter(const Machine& machine)
{
    const QString drives =
        iniOfHostFile(machine.iniFile()).value(attachedSection, QStringLiteral("SystemDrives"));
    // Only the first letter counts, in either case: "cd" gives C if the machine has that drive. A
    // null QChar is no letter and so falls through to the null result.
    const QChar first = drives.isEmpty() ? QChar() : drives.at(0).toUpper();
    return first.isLetter() && machine.drive(first) ? first : QChar();
}

Status detachMachine(const QString& name)
{
    // The name is checked before a path is built from it, because files under that path are
    // deleted below.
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
    // The whole listing is searched for folders before the first file is removed, so a refusal
    // leaves the machine complete.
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
    // rmdir removes only an empty folder, so a file added since the listing was made causes a
    // failure here instead of being lost.
    if (::rmdir(host::encodeName(folder).constData()) != 0) {
        return Status::fromErrno(errno, folder);
    }
    // The machine's folder is already gone at this point; a failure returned from here concerns
    // only the configuration file.
    if (rememberedMachine() == name) {
        return rememberMachine({});
    }
    return Status::success();
}

QString rememberedMachine()
{
    const QString name =
        iniOfHostFile(configFile()).value(QStringLiteral("Machine"), QStringLiteral("Name"));
    // The stored name is checked again on reading, since the file may have been edited by hand; an
    // unfit one counts as no choice.
    return checkMachineName(name) ? name : QString();
}

Status rememberMachine(const QString& name)
{
    const QString file = configFile();
    IniFile ini = iniOfHostFile(file);
    if (name.isEmpty()) {
        // With no stored name there is nothing to clear, and the file is neither created nor
        // rewritten.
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
    // The folder may not exist before the first choice is stored; mkpath also succeeds when it is
    // already there.
    if (!QDir().mkpath(host::parentOf(file))) {
        return failure(FileError::PathFileAccess,
                       QStringLiteral("%1: cannot be made").arg(host::parentOf(file)));
    }
    // The entries read at the start are written back with the change, so other settings in the
    // file are kept.
    return host::writeAtomically(file, ini.bytes());
}

} // namespace vistamond::platform
