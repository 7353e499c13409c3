// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace vistamond::platform {

class DriveAccess;

enum class DriveType { Fixed, Removable, Cdrom, Remote, Ramdisk };

// The machine.ini spelling of a drive type ("fixed", "removable", ...).
QString driveTypeName(DriveType type);

struct Drive {
    QChar letter; // upper case, 'A' to 'Z'
    DriveType type = DriveType::Fixed;
    QString hostRoot; // absolute host folder, without a trailing '/' (except "/")
    // A drive on a disk image: the image file (then also in hostRoot, for
    // showing) and the byte offset of its FAT file system; -1 for "the
    // first FAT partition", found when the drive is used. Empty for a drive
    // that is a host folder.
    QString image;
    qint64 imageOffset = -1;
    // The machine folder the drive belongs to, where what the program keeps
    // of a drive lies (the verdicts of the FAT check).
    QString machineFolder;

    bool onImage() const { return !image.isEmpty(); }
};

// Whether Machine::open found an existing machine or made the demo machine.
enum class MachineOrigin { Existing, CreatedDemo };

// The Windows 9x installation the program works on: a folder tree described
// by machine.ini, with a drive map, the well-known folders and the registry
// file. Every path the rest of the program holds is a drive path such as
// C:\WINDOWS\LOGOW.SYS; this class turns those into host paths and back.
class Machine {
public:
    // $XDG_DATA_HOME/vistamond/machine, or ~/.local/share/vistamond/machine.
    static QString defaultMachineFolder();

    // The folder to use: the --machine option when given (non-empty; a bare
    // name without '/' names an attached machine), else the environment
    // variable VISTAMOND_MACHINE when set, else the attached machine the
    // user chose last while it is attached, else the default.
    static QString chooseMachineFolder(const QString& machineOption);

    // Opens the machine in the host folder. A folder that does not exist is
    // first created as the demo machine (without its three logo pictures);
    // origin() then says so. A missing, unreadable or malformed machine.ini
    // of an existing folder is a failure naming the file and line; nothing
    // is written then.
    static Result<Machine> open(const QString& hostFolder);

    // Creates the demo machine in a folder that must not exist yet. The tree
    // is built beside it and renamed into place, so a failure leaves no half
    // machine behind.
    static Status createDemo(const QString& hostFolder);

    MachineOrigin origin() const { return m_origin; }
    // The machine folder (host path, absolute, no trailing '/').
    const QString& folder() const { return m_folder; }
    // Host paths of machine.ini and registry.reg.
    QString iniFile() const;
    QString registryFile() const;

    // The drives in letter order.
    const QList<Drive>& drives() const { return m_drives; }
    std::optional<Drive> drive(QChar letter) const;
    // What carries out the operations on a drive's files; null for a
    // letter that is not mapped. Made once for each drive when the machine
    // is opened.
    const DriveAccess* driveAccess(QChar letter) const;

    // The folders as machine.ini gives them, as drive paths without a
    // trailing '\' (a drive root keeps its "X:\").
    const QString& windowsFolder() const { return m_windowsFolder; }
    const QString& programFolder() const { return m_programFolder; }
    const QString& tempFolder() const { return m_tempFolder; }

    // The host command standing in for pbrush.exe; empty when machine.ini
    // leaves the choice to the program.
    const QString& paintCommand() const { return m_paintCommand; }

    // Makes sure the program folder exists (a setup program would have left
    // it), creating missing folders on the way below its drive's root. A
    // drive root that is missing is never made: that fails as hostPath()
    // does.
    Status ensureProgramFolder() const;

    // The host path a drive path stands for. '\' and '/' separate
    // components; each component is matched against the host folder without
    // regard to case, the exact spelling preferred; a component that does
    // not exist keeps the spelling given, so the result can name a file to
    // be created. A short name with '~' (PROGRA~1) names the entry it
    // stands for. "." and ".." are resolved within the drive. Names that
    // break the Windows rules fail with BadFileName; a relative, UNC or
    // unmapped path fails with PathNotFound, and so does every path on a
    // drive whose host folder is not there ("drive C: points to ... which is
    // not there: is the disk mounted?"), so that nothing is ever created in
    // an empty mount point. A drive on a disk image ("image:PATH@@OFFSET" in
    // machine.ini) has no host paths: it fails with PathFileAccess, and its
    // files are reached through the operations of FileOps, Listing,
    // Attributes, TempFiles and Trash (readableHostPath gives a read-only
    // copy to readers that need a host file).
    Result<QString> hostPath(const QString& drivePath) const;

    // The drive path of a host path: the drive with the longest root that
    // contains it (drives on disk images contain none). Empty when no drive
    // contains it.
    std::optional<QString> drivePath(const QString& hostPath) const;

private:
    static Result<Machine> load(const QString& hostFolder, MachineOrigin origin);
    // hostPath(), with the check that the drive's root folder exists made
    // only when asked for.
    Result<QString> resolve(const QString& drivePath, bool checkRoot) const;

    MachineOrigin m_origin = MachineOrigin::Existing;
    QString m_folder;
    QList<Drive> m_drives;
    // One for each drive, in the order of m_drives; shared by the copies of
    // the machine.
    QList<std::shared_ptr<const DriveAccess>> m_access;
    QString m_windowsFolder;
    QString m_programFolder;
    QString m_tempFolder;
    QString m_paintCommand;
};

// Windows name rules for one path component: trailing dots and spaces are
// dropped; an empty result, a character out of \ / : * ? " < > | or below
// 32, or a reserved device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or
// without extension) fails with BadFileName. Gives the cleaned name.
Result<QString> checkComponentName(const QString& component);

// Splits a drive path into its drive letter (upper case) and components,
// without checking names; std::nullopt for a path without a drive letter
// followed by ':' (relative, UNC).
struct DrivePathParts {
    QChar letter;
    QStringList components;

    // The drive path of the folder that holds the last component ("X:\"
    // for a top-level entry or the root itself).
    QString folder() const;
};
std::optional<DrivePathParts> splitDrivePath(const QString& drivePath);

} // namespace vistamond::platform
