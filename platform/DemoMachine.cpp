// SPDX-License-Identifier: GPL-3.0-or-later
// The demo machine: a small Windows 95 tree that the program makes for
// itself when the chosen machine folder does not exist yet.
#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

const char machineIni[] =
    "[Drives]\n"
    "C=drive_c            ; relative to the machine folder, or an absolute host path\n"
    "Z=/                  ; the host file system, so every host path has a drive path\n"
    "[DriveTypes]\n"
    "C=fixed              ; fixed | removable | cdrom | remote | ramdisk\n"
    "Z=remote\n"
    "[Folders]\n"
    "Windows=C:\\WINDOWS\n"
    "Program=C:\\Program Files\\Vistamond\n"
    "Temp=C:\\WINDOWS\\TEMP\n"
    "[Programs]\n"
    "Paint=               ; host command standing in for pbrush.exe; empty: first of\n"
    "                     ; kolourpaint, pinta, mtpaint, gimp found on PATH\n";

QByteArray crlf(const QByteArray& text)
{
    QByteArray result = text;
    result.replace("\n", "\r\n");
    return result;
}

// The boot configuration file as Windows 95 setup leaves it. The comment
// lines at the end are part of it: other programs expect the file to be over
// 1024 bytes long.
QByteArray msdosSys()
{
    QByteArray text = "[Paths]\n"
                      "WinDir=C:\\WINDOWS\n"
                      "WinBootDir=C:\\WINDOWS\n"
                      "HostWinBootDrv=C\n"
                      "\n"
                      "[Options]\n"
                      "BootMulti=1\n"
                      "BootGUI=1\n"
                      "Network=0\n"
                      "Logo=1\n"
                      ";\n"
                      ";The following lines are required for compatibility with other "
                      "programs.\n"
                      ";Do not remove them (MSDOS.SYS needs to be >1024 bytes).\n";
    for (char letter = 'a'; letter <= 's'; ++letter) {
        text += ";" + QByteArray(70, 'x') + letter + "\n";
    }
    return crlf(text);
}

QByteArray registryReg()
{
    return crlf("REGEDIT4\n"
                "\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
                "\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft]\n"
                "\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows]\n"
                "\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"
                "\"SystemRoot\"=\"C:\\\\WINDOWS\"\n"
                "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n"
                "\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer]\n"
                "\n"
                "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                "Shell Folders]\n"
                "\"Start Menu\"=\"C:\\\\WINDOWS\\\\Start Menu\"\n"
                "\"Programs\"=\"C:\\\\WINDOWS\\\\Start Menu\\\\Programs\"\n"
                "\"Startup\"=\"C:\\\\WINDOWS\\\\Start Menu\\\\Programs\\\\StartUp\"\n"
                "\n");
}

// A minimal Windows shell link (.lnk) that points to a program beside it by
// a relative path: the 76-byte header, the relative path in the code page
// (no Unicode strings) and the empty extra-data terminal block. It stands
// for the shortcut a setup program leaves for each of the sibling tools.
QByteArray shellLinkTo(const QByteArray& programName)
{
    constexpr quint32 headerSize = 0x4C;
    constexpr quint32 hasRelativePath = 0x08;
    constexpr quint32 showNormal = 1;
    // {00021401-0000-0000-C000-000000000046} as it is stored.
    const char linkClsid[16] = {0x01,       0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                char(0xC0), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
    auto appendLittleEndian = [](QByteArray& out, quint32 value, int bytes) {
        for (int at = 0; at < bytes; ++at) {
            out.append(char((value >> (8 * at)) & 0xFF));
        }
    };
    QByteArray link;
    appendLittleEndian(link, headerSize, 4);
    link.append(linkClsid, sizeof linkClsid);
    appendLittleEndian(link, hasRelativePath, 4);
    appendLittleEndian(link, Attribute::Archive, 4); // the target's attributes
    link.append(QByteArray(3 * 8 + 4 + 4, '\0'));    // three times, file size, icon index
    appendLittleEndian(link, showNormal, 4);
    link.append(QByteArray(2 + 2 + 4 + 4, '\0')); // hot key and the reserved fields
    const QByteArray relativePath = ".\\" + programName;
    appendLittleEndian(link, quint32(relativePath.size()), 2);
    link.append(relativePath);
    appendLittleEndian(link, 0, 4); // the terminal block ends the extra data
    return link;
}

Status writeNew(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() ||
        !file.flush()) {
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    return Status::success();
}

Status buildTree(const QString& root)
{
    const QString driveC = root + QStringLiteral("/drive_c");
    for (const char* folder :
         {"WINDOWS/TEMP", "WINDOWS/Start Menu/Programs/StartUp", "Program Files/Vistamond"}) {
        if (!QDir().mkpath(driveC + QLatin1Char('/') + QLatin1String(folder))) {
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("%1: cannot create %2").arg(driveC, folder));
        }
    }
    for (const auto& [path, data] :
         {std::pair{root + QStringLiteral("/machine.ini"), QByteArray(machineIni)},
          std::pair{root + QStringLiteral("/registry.reg"), registryReg()},
          std::pair{driveC + QStringLiteral("/MSDOS.SYS"), msdosSys()},
          std::pair{driveC + QStringLiteral("/Program Files/Vistamond/Boot Stepper.lnk"),
                    shellLinkTo("Boot Stepper.exe")},
          std::pair{driveC + QStringLiteral("/Program Files/Vistamond/Boot Shuffler.lnk"),
                    shellLinkTo("Boot Shuffler.exe")}}) {
        const Status written = writeNew(path, data);
        if (!written) {
            return written;
        }
    }
    return setHostAttributes(driveC + QStringLiteral("/MSDOS.SYS"),
                             Attribute::Hidden | Attribute::System | Attribute::ReadOnly);
}

} // namespace

Status Machine::createDemo(const QString& hostFolder)
{
    const QString folder = QDir::cleanPath(QDir(hostFolder).absolutePath());
    if (host::lstatPath(folder)) {
        return Status::failure(FileError::AlreadyExists,
                               QStringLiteral("%1: the folder exists already").arg(folder));
    }
    const QString parent = host::parentOf(folder);
    if (!QDir().mkpath(parent)) {
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1: cannot create the folder").arg(parent));
    }

    // The tree is built under a temporary name beside its place and renamed
    // into place as a whole, so that an interrupted start never leaves a
    // machine without its machine.ini.
    QByteArray pattern = host::encodeName(host::join(
        parent, QStringLiteral(".") + host::nameOf(folder) + QStringLiteral(".new-XXXXXX")));
    if (!::mkdtemp(pattern.data())) {
        return host::lastError(parent);
    }
    const QString building = QFile::decodeName(pattern);
    auto discard = [&] { QDir(building).removeRecursively(); };
    if (::chmod(pattern.constData(), 0777 & ~host::creationMask()) != 0) {
        const Status failed = host::lastError(building);
        discard();
        return failed;
    }
    const Status built = buildTree(building);
    if (!built) {
        discard();
        return built;
    }
    if (host::renameNoReplace(building, folder) != 0) {
        const Status failed = host::lastError(folder);
        discard();
        return failed;
    }
    host::syncFolder(parent);
    return Status::success();
}

} // namespace vistamond::platform
