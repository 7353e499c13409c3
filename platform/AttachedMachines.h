// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own Windows 9x systems, each attached as a machine of its own
// under $XDG_DATA_HOME/vistamond/machines/NAME/, and which machine the
// program was last told to use.

#include "platform/FileError.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// Attaches a mounted Windows drive (a host folder) or a disk image file as
// the machine `name` (empty: made from the last component of source). The
// machine is made beside its place and renamed into it once the check has
// passed, so a failure leaves nothing behind, and the system itself is only
// read. registry.reg holds the settings key (settingsKeyPath, under
// HKEY_LOCAL_MACHINE) and the user's Startup folder, nothing else. Gives
// the machine's name.
Result<QString> attachMachine(const QString& source, const QString& name,
                              const QString& settingsKeyPath);

// Forgets an attached machine: its machine folder (machine.ini,
// registry.reg and what the program keeps beside them) is removed; the
// attached drive or image is not touched. A machine folder holding folders
// of its own is left in place and the failure says so.
Status detachMachine(const QString& name);

// The folders among the mounted file systems (a mountinfo file such as
// /proc/self/mountinfo) that are FAT (vfat, msdos, fat) and hold a Windows
// 9x system, in mount order.
QStringList
suggestedWindowsDrives(const QString& mountInfoFile = QStringLiteral("/proc/self/mountinfo"));

// The machine the user chose last, remembered on the host in
// $XDG_CONFIG_HOME/vistamond/vistamond.conf: an attached machine's name, or
// empty for the demo machine.
QString rememberedMachine();
Status rememberMachine(const QString& name);

} // namespace vistamond::platform
