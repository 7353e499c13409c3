// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own Windows 9x systems, each attached as a machine of its own
// under $XDG_DATA_HOME/vistamond/machines/NAME/, and which machine the
// program was last told to use.

#include "platform/FileError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace vistamond::platform {

class Machine;

// $XDG_DATA_HOME/vistamond (or ~/.local/share/vistamond).
QString dataFolder();
// dataFolder()/machines: one folder per attached system.
QString attachedMachinesFolder();
// The host folder that every attached machine maps as its program drive:
// the help file, the settings' files and by default the logo library, so
// that one library serves all of them.
QString hostProgramFolder();
// The drive letter of that folder on an attached machine.
inline constexpr char16_t hostProgramDrive = u'V';

// Whether a --machine value names an attached machine rather than a
// folder: a name without '/' that is not "." or "..".
bool isMachineName(const QString& option);
// attachedMachinesFolder()/name.
QString attachedMachineFolder(const QString& name);
// A name is a plain folder name: letters, digits, '-', '_', '.' and
// blanks, not beginning with '.' or a blank, at most 64 characters.
Status checkMachineName(const QString& name);

// What attaching found on a drive.
struct WindowsSystem {
    // The Windows folder as MSDOS.SYS names it ([Paths] WinDir=, else
    // C:\WINDOWS), as a drive path without a trailing '\'.
    QString windowsFolder;
    // <Windows folder>\Start Menu\Programs\StartUp when it is there, in the
    // spelling the disk gives it; empty when it is not.
    QString startupFolder;
};

// Checks that drive C: of a machine holds a Windows 9x system: an MSDOS.SYS
// in its root that is the text file of Windows 95 or 98 (not the program
// file of MS-DOS), and the Windows folder it names, holding WIN.COM or the
// registry file SYSTEM.DAT. Names are matched without regard to case, and
// hidden and system files count. The failure names what is missing.
Result<WindowsSystem> inspectWindowsSystem(const Machine& machine);

// One attached machine, as machine.ini records it.
struct AttachedMachine {
    QString name;
    QString folder;     // the machine folder on the host
    QString source;     // the mounted drive's folder or the disk image file
    bool image = false; // a disk image file rather than a mounted drive
};

// The attached machines, in name order. Folders that hold no machine.ini
// are not machines and are left out.
QList<AttachedMachine> attachedMachines();

// The attachment recorded in a machine's machine.ini; an empty source for a
// machine that is not attached (the demo machine, a hand-made one).
AttachedMachine attachmentOf(const Machine& machine);

// What attaching may be told besides the source.
struct AttachOptions {
    // The machine's name; empty: made from the last component of source.
    QString name;
    // The partition number (1-4 primary, 5 and up logical) of the drive C:
    // on a disk image; 0: the partition that holds Windows (the active
    // primary FAT partition, else the first FAT partition whose root holds
    // MSDOS.SYS and whose Windows folder is there).
    int partition = 0;
    // More drives by letter: a disk image (its FAT partition that holds the
    // Windows folder, else its first) or a mounted drive's folder. D: holds
    // the Windows folder of a system whose MSDOS.SYS names one there.
    QList<std::pair<QChar, QString>> drives;
    // The command that starts the system's emulator ({image} stands for the
    // image or the drive's folder); empty for none.
    QString emulator;

    static AttachOptions named(const QString& name)
    {
        AttachOptions options;
        options.name = name;
        return options;
    }
};

// Attaches a mounted Windows drive (a host folder) or a disk image file as
// the machine `name` (empty: made from the last component of source). The
// machine is made beside its place and renamed into it once the check has
// passed, so a failure leaves nothing behind, and the system itself is only
// read. registry.reg holds the settings key (settingsKeyPath, under
// HKEY_LOCAL_MACHINE) and the user's Startup folder, nothing else. Gives
// the machine's name.
// Where more than one partition holds Windows and none is active, the
// first is taken and notes (when given) says which others could be chosen
// with --partition.
Result<QString> attachMachine(const QString& source, const AttachOptions& options,
                              const QString& settingsKeyPath, QStringList* notes = nullptr);

// The drive Windows starts from, whose root holds MSDOS.SYS and LOGO.SYS,
// where machine.ini names it: the first of an attached machine's system
// drives. A null QChar for a machine that names none; the Windows folder's
// drive is that drive then.
QChar bootDriveLetter(const Machine& machine);

// The command that starts an attached machine's emulator, as machine.ini
// keeps it ([Attached] Emulator=); empty when none is set.
QString emulatorCommand(const Machine& machine);
// Sets it (empty: removes it). A command machine.ini cannot hold (a line
// break, a blank before ';' or '#') fails with BadFileName.
Status setEmulatorCommand(const Machine& machine, const QString& command);
// The program and arguments of an emulator command, split as a POSIX shell
// splits words (blanks, '...', "...", backslashes; nothing expanded) but
// run without one, with
// {image} replaced by the attachment's source in every argument. Empty
// when the command has no program.
QStringList emulatorArguments(const QString& command, const QString& source);

// The example emulator command the messages give.
inline const QString exampleEmulatorCommand = QStringLiteral("qemu-system-i386 -m 64 -hda {image}");

// Starts an attached machine's emulator, detached from this program, after
// ending this run's hold on its disks (their exports; the image lock is
// only held while a change is written). Its output goes to emulator.log in
// the machine folder. Gives the emulator's process id; fails, saying how to
// set one, when the machine has no emulator command, and when it is not
// attached or the program cannot be started.
Result<qint64> startEmulator(const Machine& machine);

// Forgets an attached machine: its machine folder (machine.ini,
// registry.reg and what the program keeps beside them) is removed; the
// attached drive or image is not touched. A machine folder holding folders
// of its own is left in place and the failure says so.
Status detachMachine(const QString& name);

// The folders among the mounted file systems (a mountinfo file such as
// /proc/self/mountinfo) that are FAT (vfat, msdos, fat, and the FUSE FAT
// types such as fuse.fusefat) and hold a Windows 9x system, in mount order.
QStringList
suggestedWindowsDrives(const QString& mountInfoFile = QStringLiteral("/proc/self/mountinfo"));

// The type of the file system mounted where a folder is, as mountinfo names
// it ("vfat", "fuse.fusefat"); empty when it cannot be told.
QString mountTypeOf(const QString& folder,
                    const QString& mountInfoFile = QStringLiteral("/proc/self/mountinfo"));

// Why a fusefat mount is not attached, naming the folder: fusefat writes
// made-up short names, and Windows finds its start-up files by theirs.
QString fuseFatRefusal(const QString& folder);

// The machine the user chose last, remembered on the host in
// $XDG_CONFIG_HOME/vistamond/vistamond.conf: an attached machine's name, or
// empty for the demo machine.
QString rememberedMachine();
Status rememberMachine(const QString& name);

} // namespace vistamond::platform
