// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Machine.h"

#include "platform/AttachedMachines.h"
#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/Listing.h"
#include "platform/UserFolders.h"
#include "platform/drives/DriveAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace vistamond::platform {

// Reads machine.ini into a Machine and translates between its drive paths and host paths. open()
// makes the host folder absolute, creates the demo machine when nothing is there, and hands over
// to load(), which parses the file, collects and sorts the drives, adds their types and
// DriveAccess objects, and checks the three well-known folders. The order matters: m_access runs
// parallel to m_drives by index, and resolve() needs both. hostPath() splits a drive path, finds
// its drive and leaves the matching of names to that drive's DriveAccess; drivePath() goes the
// other way, by the longest matching root.
QString driveTypeName(DriveType type)
{
    switch (type) {
    case DriveType::Fixed:
        return QStringLiteral("fixed");
    case DriveType::Removable:
        return QStringLiteral("removable");
    case DriveType::Cdrom:
        return QStringLiteral("cdrom");
    case DriveType::Remote:
        return QStringLiteral("remote");
    case DriveType::Ramdisk:
        return QStringLiteral("ramdisk");
    }
    return QStringLiteral("fixed");
}

namespace {

// Compares against driveTypeName(), so the spellings stand in one place. A new DriveType must be
// added to the list here as well as to that switch, or machine.ini cannot name it.
std::optional<DriveType> driveTypeFromName(const QString& name)
{
    for (DriveType type : {DriveType::Fixed, DriveType::Removable, DriveType::Cdrom,
                           DriveType::Remote, DriveType::Ramdisk}) {
        if (name.compare(driveTypeName(type), Qt::CaseInsensitive) == 0) {
            return type;
        }
    }
    return std::nullopt;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// ASCII letters only: QChar::isLetter() would also let through letters such as 'Ä', which no drive
// can have.
bool isDriveLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

QString cleanHostFolder(const QString& path)
{
    // A relative path is taken from the current directory here, once, so that m_folder stays right
    // even if the process changes directory later.
    QString clean = QDir::cleanPath(QDir(path).absolutePath());
    return clean;
}

// Joins drive-path components back into "X:\a\b" form.
QString drivePathOf(QChar letter, const QStringList& components)
{
    return QString(letter) + QStringLiteral(":\\") + components.join(QLatin1Char('\\'));
}

} // namespace

QString Machine::defaultMachineFolder()
{
    return QDir::cleanPath(userDataFolder() + QStringLiteral("/vistamond/machine"));
}

// The first source that gives something wins. The option and the environment variable are returned
// without looking at the disk, so a wrong one shows up as a failure in open() instead of quietly
// leading to another machine.
QString Machine::chooseMachineFolder(const QString& machineOption)
{
    if (!machineOption.isEmpty()) {
        // A bare name stands for an attached machine; anything else is taken as a host folder, as
        // it was given.
        return isMachineName(machineOption) ? attachedMachineFolder(machineOption) : machineOption;
    }
    const QString fromEnvironment = qEnvironmentVariable("VISTAMOND_MACHINE");
    if (!fromEnvironment.isEmpty()) {
        return fromEnvironment;
    }
    // The machine chosen last, as long as it is still attached.
    if (const QString remembered = rememberedMachine(); !remembered.isEmpty()) {
        const QString folder = attachedMachineFolder(remembered);
        // A remembered machine counts only while its machine.ini can be found. After a detach the
        // name may still be remembered, and returning its folder would make open() create a demo
        // machine in that place.
        if (host::statPath(folder + QStringLiteral("/machine.ini"))) {
            return folder;
        }
    }
    return defaultMachineFolder();
}

QString Machine::iniFile() const
{
    return m_folder + QStringLiteral("/machine.ini");
}
QString Machine::registryFile() const
{
    return m_folder + QStringLiteral("/registry.reg");
}

// Returns a copy, so changing it does not change the machine. It searches m_drives alone and
// therefore already works in load() before m_access is filled, which the check for duplicate
// letters relies on.
std::optional<Drive> Machine::drive(QChar letter) const
{
    for (const Drive& drive : m_drives) {
        if (drive.letter == letter.toUpper()) {
            return drive;
        }
    }
    return std::nullopt;
}

const DriveAccess* Machine::driveAccess(QChar letter) const
{
    // The index found in m_drives is used in m_access, so the two lists must keep the same order
    // and length. value() gives a null pointer for an index that m_access does not have.
    for (qsizetype at = 0; at < m_drives.size(); ++at) {
        if (m_drives[at].letter == letter.toUpper()) {
            return m_access.value(at).get();
        }
    }
    return nullptr;
}

Result<Machine> Machine::open(const QString& hostFolder)
{
    if (hostFolder.isEmpty()) {
        return Result<Machine>::failure(FileError::PathNotFound,
                                        QStringLiteral("no machine folder given"));
    }
    const QString folder = cleanHostFolder(hostFolder);
    const auto info = host::statPath(folder);
    if (!info) {
        // Only a folder that does not exist leads to the demo machine. Any other error, such as a
        // missing permission, is reported, because there may well be a machine behind it. errno
        // has to be read before another call can change it.
        if (errno != ENOENT) {
            return Status::fromErrno(errno, folder);
        }
        const Status created = createDemo(folder);
        if (!created) {
            return created;
        }
        return load(folder, MachineOrigin::CreatedDemo);
    }
    // Without this check a plain file given as the machine folder would fail later, with a message
    // about its machine.ini.
    if (!S_ISDIR(info->st_mode)) {
        return Result<Machine>::failure(
            FileError::PathNotFound,
            QStringLiteral("%1: the machine folder is not a folder").arg(folder));
    }
    auto machine = load(folder, MachineOrigin::Existing);
    // What a killed write left on a disk image is put right before the
    // image is used again.
    if (machine) {
        // Runs after load() because it needs the finished machine. Its outcome does not change the
        // result of open(). A demo machine made just above returns earlier and skips this step.
        for (const auto& drive : machine->m_access) {
            drive->recoverLeftovers(machine.value());
        }
    }
    return machine;
}

namespace {

// One line of machine.ini with its number, for the messages.
struct IniLine {
    int number;
    // The section heading that was in force at this line, in the spelling of the file; load()
    // compares it without regard to case.
    QString section;
    QString key;
    QString value;
};

// The machine's own description file: sections, key=value lines, comments
// beginning with ';' or '#' (also after a value, following a blank). Any
// other line is an error with its number.
Result<QList<IniLine>> parseMachineIni(const QString& file)
{
    const auto read = host::readWholeFile(file);
    if (!read) {
        // A missing file gets its own error code and message; every other read failure becomes
        // PathFileAccess with the reason attached.
        if (read.error() == FileError::FileNotFound) {
            return Result<QList<IniLine>>::failure(
                FileError::FileNotFound,
                QStringLiteral("%1: the machine description is missing").arg(file));
        }
        return Result<QList<IniLine>>::failure(
            FileError::PathFileAccess,
            QStringLiteral("%1: cannot be read: %2").arg(file, read.message()));
    }
    const QByteArray& bytes = read.value();

    QList<IniLine> lines;
    QString section;
    const QList<QByteArray> rawLines = bytes.split('\n');
    for (qsizetype index = 0; index < rawLines.size(); ++index) {
        // Counted from 1, as editors do. load() relies on this too: there, 0 means that a line was
        // not found.
        const int number = int(index) + 1;
        auto malformed = [&](const QString& why) {
            return Result<QList<IniLine>>::failure(
                FileError::BadFormat, QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(why));
        };
        QByteArray raw = rawLines[index];
        // A UTF-8 byte order mark can stand only at the start of the file, so it is looked for on
        // the first line and nowhere else.
        if (index == 0 && raw.startsWith("\xEF\xBB\xBF")) {
            raw.remove(0, 3);
        }
        QString text = QString::fromUtf8(raw);
        // fromUtf8() puts U+FFFD in place of bytes it cannot decode, so finding one means broken
        // text. A line that really contains that character is refused as well.
        if (text.contains(QChar::ReplacementCharacter)) {
            return malformed(QStringLiteral("the line is not UTF-8 text"));
        }
        // A comment runs from a ';' or '#' at the start of the line, or after
        // a blank, to the end of the line.
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text[at];
            // The blank before the sign is what makes a comment: "C=/mnt/a;b" keeps its whole
            // value, while "C=/mnt/a ;b" becomes "C=/mnt/a". Paths written to this file must
            // therefore not hold a blank before ';' or '#'.
            if ((c == QLatin1Char(';') || c == QLatin1Char('#')) &&
                (at == 0 || text[at - 1].isSpace())) {
                text.truncate(at);
                break;
            }
        }
        // Also removes the '\r' that split('\n') leaves at the end of each line in a file with
        // CRLF line ends.
        text = text.trimmed();
        if (text.isEmpty()) {
            continue;
        }
        if (text.startsWith(QLatin1Char('['))) {
            // The shortest heading is "[x]", three characters; "[]" is refused.
            if (!text.endsWith(QLatin1Char(']')) || text.size() < 3) {
                return malformed(QStringLiteral("a section name must be written as [Name]"));
            }
            section = text.mid(1, text.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // 0 means the line begins with '=' and has no name, -1 that there is no '=' at all. Only
        // the first '=' separates, so "C=/mnt/a=b" gives the value "/mnt/a=b".
        if (equals <= 0) {
            return malformed(QStringLiteral("expected Name=value, found \"%1\"").arg(text));
        }
        if (section.isEmpty()) {
            return malformed(QStringLiteral("a value before the first [section]"));
        }
        lines.append(
            {number, section, text.left(equals).trimmed(), text.mid(equals + 1).trimmed()});
    }
    return lines;
}

} // namespace

// Expects an absolute hostFolder, since relative drive roots are joined to it. Unknown sections,
// and unknown keys in [Folders] and [Programs], are passed over; a bad line in [Drives] or
// [DriveTypes] fails the whole load, so a Machine is never returned half filled.
Result<Machine> Machine::load(const QString& hostFolder, MachineOrigin origin)
{
    Machine machine;
    machine.m_origin = origin;
    machine.m_folder = hostFolder;
    const QString file = machine.iniFile();
    const auto parsed = parseMachineIni(file);
    if (!parsed) {
        return parsed.status();
    }

    auto malformed = [&](int number, const QString& why) {
        return Result<Machine>::failure(FileError::BadFormat,
                                        QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(why));
    };
    auto isSection = [](const IniLine& line, const char* name) {
        return line.section.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    auto isKey = [](const IniLine& line, const char* name) {
        return line.key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    auto letterOf = [](const IniLine& line) -> std::optional<QChar> {
        // The key must be the bare letter: "c" gives 'C', while "C:" has two characters and is
        // refused.
        if (line.key.size() != 1 || !isDriveLetter(line.key[0])) {
            return std::nullopt;
        }
        return line.key[0].toUpper();
    };

    struct FolderLine {
        // Stays 0 when the file has no such line; real line numbers begin at 1. When a folder is
        // given more than once, the last line counts.
        int number = 0;
        QString value;
    };
    FolderLine windows, program, temp;
    // Type lines are put aside until all drives are known, so [DriveTypes] may stand before
    // [Drives] in the file.
    QList<IniLine> typeLines;
    for (const IniLine& line : parsed.value()) {
        if (isSection(line, "Drives")) {
            const auto letter = letterOf(line);
            if (!letter) {
                return malformed(line.number,
                                 QStringLiteral("\"%1\" is not a drive letter").arg(line.key));
            }
            if (machine.drive(*letter)) {
                return malformed(line.number,
                                 QStringLiteral("drive %1 is given twice").arg(*letter));
            }
            if (line.value.isEmpty()) {
                return malformed(line.number,
                                 QStringLiteral("drive %1 has no host folder").arg(*letter));
            }
            // "image:PATH@@OFFSET" (or "image:PATH" for the first FAT
            // partition) is a drive on a disk image.
            QString value = line.value;
            const bool onImage = value.startsWith(QLatin1String("image:"), Qt::CaseInsensitive);
            // Stays -1 when no "@@" follows the path, which means the first FAT partition.
            qint64 offset = -1;
            if (onImage) {
                value = value.mid(6);
                // The last "@@" separates, so a path may itself contain "@@" as long as an offset
                // follows it.
                const qsizetype at = value.lastIndexOf(QLatin1String("@@"));
                if (at >= 0) {
                    bool ok = false;
                    // Base 0 takes the base from the prefix: "32256" and "0x7E00" give the same
                    // offset. A leading 0 means octal, so "010" is 8.
                    offset = value.mid(at + 2).toLongLong(&ok, 0);
                    if (!ok || offset < 0) {
                        return malformed(line.number,
                                         QStringLiteral("drive %1: \"%2\" is not a byte offset")
                                             .arg(*letter)
                                             .arg(value.mid(at + 2)));
                    }
                    value.truncate(at);
                }
                if (value.isEmpty()) {
                    return malformed(line.number,
                                     QStringLiteral("drive %1 names no disk image").arg(*letter));
                }
            }
            // A relative root is taken from the machine folder, not from the current directory:
            // with the machine in /m, "C=drive_c" maps C: to /m/drive_c. The path of a disk image
            // is treated in the same way.
            const QString root = QDir::isAbsolutePath(value)
                                     ? QDir::cleanPath(value)
                                     : QDir::cleanPath(hostFolder + QLatin1Char('/') + value);
            Drive drive{*letter, DriveType::Fixed, root, {}, -1, hostFolder};
            if (onImage) {
                drive.image = root;
                drive.imageOffset = offset;
            }
            machine.m_drives.append(drive);
        } else if (isSection(line, "DriveTypes")) {
            typeLines.append(line);
        } else if (isSection(line, "Folders")) {
            if (isKey(line, "Windows")) {
                windows = {line.number, line.value};
            } else if (isKey(line, "Program")) {
                program = {line.number, line.value};
            } else if (isKey(line, "Temp")) {
                temp = {line.number, line.value};
            }
        } else if (isSection(line, "Programs")) {
            if (isKey(line, "Paint")) {
                machine.m_paintCommand = line.value;
            }
        }
    }
    if (machine.m_drives.isEmpty()) {
        return Result<Machine>::failure(
            FileError::BadFormat,
            QStringLiteral("%1: the section [Drives] maps no drive").arg(file));
    }
    // drives() promises letter order, and drivePath() settles ties between equal roots by it.
    // Sorting must come before m_access is filled, or the indexes of the two lists would no longer
    // match.
    std::sort(machine.m_drives.begin(), machine.m_drives.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });

    for (const IniLine& line : typeLines) {
        const auto letter = letterOf(line);
        if (!letter) {
            return malformed(line.number,
                             QStringLiteral("\"%1\" is not a drive letter").arg(line.key));
        }
        const auto type = driveTypeFromName(line.value);
        if (!type) {
            return malformed(line.number,
                             QStringLiteral("unknown drive type \"%1\" (fixed, removable, cdrom, "
                                            "remote or ramdisk)")
                                 .arg(line.value));
        }
        auto drive = std::find_if(machine.m_drives.begin(), machine.m_drives.end(),
                                  [&](const Drive& d) { return d.letter == *letter; });
        if (drive == machine.m_drives.end()) {
            return malformed(line.number,
                             QStringLiteral("drive %1 is not in [Drives]").arg(*letter));
        }
        drive->type = *type;
    }
    // Comes after the sorting and the types, because each access object is made from its drive as
    // it stands now, and before folderOf(), whose call of resolve() needs the access objects.
    for (const Drive& drive : machine.m_drives) {
        machine.m_access.append(makeDriveAccess(drive));
    }

    // The well-known folders must be drive paths of mapped drives with
    // valid names; they are kept as written, without a trailing '\'.
    auto folderOf = [&](const FolderLine& line, const char* name,
                        QString& target) -> std::optional<Result<Machine>> {
        // Returns nothing when the folder is good and the failure otherwise, so the three calls
        // below can stop load() at the first bad line.
        if (line.number == 0) {
            return Result<Machine>::failure(
                FileError::BadFormat,
                QStringLiteral("%1: the section [Folders] has no %2= line").arg(file, name));
        }
        // Only the path itself is checked here: a drive that is not there
        // is reported when it is used, so the other drives still work.
        const auto resolved = machine.resolve(line.value, false);
        if (!resolved) {
            return malformed(line.number,
                             QStringLiteral("%1=%2: %3")
                                 .arg(QLatin1String(name), line.value, describe(resolved.error())));
        }
        QString value = line.value;
        // "C:\WINDOWS\" becomes "C:\WINDOWS". The loop stops at three characters, so "C:\" keeps
        // its backslash; a bare "C:" is given one below. All drive roots thus end up in the same
        // form.
        while (value.size() > 3 && isSeparator(value.back())) {
            value.chop(1);
        }
        if (value.size() == 2) {
            value += QLatin1Char('\\');
        }
        target = value;
        return std::nullopt;
    };
    if (auto failed = folderOf(windows, "Windows", machine.m_windowsFolder)) {
        return *failed;
    }
    if (auto failed = folderOf(program, "Program", machine.m_programFolder)) {
        return *failed;
    }
    if (auto failed = folderOf(temp, "Temp", machine.m_tempFolder)) {
        return *failed;
    }
    return machine;
}

Status Machine::ensureProgramFolder() const
{
    // The operations fail for a drive whose root is missing, so the
    // folders below are only ever made on a drive that is there.
    return createFolders(*this, m_programFolder);
}

Result<QString> checkComponentName(const QString& component)
{
    // Trailing dots and spaces go first, so the checks below see the name that will be used:
    // "AUX." is tested as "AUX". The names "." and ".." become empty here and fail, so they must
    // be resolved before a path component reaches this function.
    QString name = component;
    while (!name.isEmpty() &&
           (name.back() == QLatin1Char('.') || name.back() == QLatin1Char(' '))) {
        name.chop(1);
    }
    auto bad = [&](const QString& why) {
        return Result<QString>::failure(FileError::BadFileName,
                                        QStringLiteral("\"%1\": %2").arg(component, why));
    };
    if (name.isEmpty()) {
        return bad(QStringLiteral("the name is empty"));
    }
    if (name.size() > 255) {
        return bad(QStringLiteral("the name is longer than 255 characters"));
    }
    // One pass over the characters, and the device names compared only for
    // a first part of three or four characters: a listing checks every name
    // of a folder that may hold thousands.
    qsizetype firstPart = -1;
    for (qsizetype at = 0; at < name.size(); ++at) {
        const char16_t c = name.at(at).unicode();
        switch (c) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return bad(QStringLiteral("the name holds a character Windows does not allow"));
        case u'.':
            // Only the first dot counts, since a device name stays reserved whatever extensions
            // follow: "NUL.tar.gz" is still NUL.
            if (firstPart < 0) {
                firstPart = at;
            }
            break;
        default:
            if (c < 32) {
                return bad(QStringLiteral("the name holds a character Windows does not allow"));
            }
            break;
        }
    }
    if (firstPart < 0) {
        firstPart = name.size();
    }
    // Blanks before the dot do not count either: in "NUL .txt" the first part is four characters
    // long, shrinks to three and is recognised as NUL.
    while (firstPart > 0 && name.at(firstPart - 1) == QLatin1Char(' ')) {
        --firstPart;
    }
    if (firstPart == 3 || firstPart == 4) {
        const QString device = name.left(firstPart).toUpper();
        static const QStringList reserved = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                             QStringLiteral("AUX"), QStringLiteral("NUL")};
        const bool numbered =
            device.size() == 4 &&
            (device.startsWith(QLatin1String("COM")) || device.startsWith(QLatin1String("LPT"))) &&
            device[3] >= QLatin1Char('1') && device[3] <= QLatin1Char('9');
        if (reserved.contains(device) || numbered) {
            return bad(QStringLiteral("the name is reserved for a device"));
        }
    }
    return name;
}

QString DrivePathParts::folder() const
{
    // "C:\A\B" gives "C:\A"; "C:\A" and "C:\" both give "C:\".
    return drivePathOf(letter, components.mid(0, qMax<qsizetype>(0, components.size() - 1)));
}

std::optional<DrivePathParts> splitDrivePath(const QString& drivePath)
{
    if (drivePath.size() < 2 || !isDriveLetter(drivePath[0]) || drivePath[1] != QLatin1Char(':')) {
        return std::nullopt;
    }
    // "C:name" is relative to the drive's current folder, which a machine
    // does not have.
    if (drivePath.size() > 2 && !isSeparator(drivePath[2])) {
        return std::nullopt;
    }
    DrivePathParts parts;
    parts.letter = drivePath[0].toUpper();
    QString component;
    // Runs one step past the last character, so that the last component is stored by the same
    // branch as the others. Empty components are dropped: "c:/a//b\" gives the letter C with "a"
    // and "b", and "C:" gives no components.
    for (qsizetype at = 2; at <= drivePath.size(); ++at) {
        if (at == drivePath.size() || isSeparator(drivePath[at])) {
            if (!component.isEmpty()) {
                parts.components.append(component);
            }
            component.clear();
        } else {
            component += drivePath[at];
        }
    }
    return parts;
}

Result<QString> Machine::hostPath(const QString& drivePath) const
{
    return resolve(drivePath, true);
}

Result<QString> Machine::resolve(const QString& drivePath, bool checkRoot) const
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts) {
        return Result<QString>::failure(
            FileError::PathNotFound,
            QStringLiteral("\"%1\" is not a path on a drive of the machine").arg(drivePath));
    }
    const auto mapped = drive(parts->letter);
    if (!mapped) {
        return Result<QString>::failure(
            FileError::PathNotFound,
            QStringLiteral("\"%1\": drive %2 is not mapped").arg(drivePath).arg(parts->letter));
    }
    // The pointer cannot be null here: drive() has found the letter in m_drives, and load() makes
    // one access object for each drive before it first calls resolve().
    return driveAccess(parts->letter)->hostPath(*this, parts.value(), drivePath, checkRoot);
}

std::optional<QString> Machine::drivePath(const QString& hostPath) const
{
    if (!QDir::isAbsolutePath(hostPath)) {
        return std::nullopt;
    }
    const QString clean = QDir::cleanPath(hostPath);
    const Drive* best = nullptr;
    for (const Drive& drive : m_drives) {
        // A drive on an image keeps the path of the image file in hostRoot, so without this test
        // the image file itself would be taken for the root of that drive.
        if (!driveAccess(drive.letter)->holdsHostFiles()) {
            continue;
        }
        // The added '/' keeps "/mnt/cd" out of a drive rooted at "/mnt/c". The root "/" needs its
        // own test, since adding a '/' to it would give "//", which no cleaned path begins with.
        const bool inside = drive.hostRoot == QLatin1String("/") || clean == drive.hostRoot ||
                            clean.startsWith(drive.hostRoot + QLatin1Char('/'));
        // With C: at "/mnt/c" and Z: at "/", the path "/mnt/c/WINDOWS" lies in both; C: has the
        // longer root, so the result is "C:\WINDOWS". For equal roots the lower letter stays.
        if (inside && (!best || drive.hostRoot.size() > best->hostRoot.size())) {
            best = &drive;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const QString rest = clean.mid(best->hostRoot.size());
    // A host name with a backslash cannot be written as a drive path.
    if (rest.contains(QLatin1Char('\\'))) {
        return std::nullopt;
    }
    QStringList components = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return drivePathOf(best->letter, components);
}

} // namespace vistamond::platform
