// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiskPresence.h"

#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"
#include "platform/drives/DriveAccess.h"

#include <QFileInfo>

namespace vistamond::platform {

// Confirms that the disk behind an attached machine is still there, by asking the access object of
// each listed system drive in turn. The first drive that fails decides the result, and a machine
// whose Attached section names no Source passes.
Status checkAttachedDisk(const Machine& machine)
{
    const auto bytes = host::readWholeFile(machine.iniFile());
    // A machine.ini that cannot be read also passes, so success here does not prove that the file
    // was readable.
    if (!bytes) {
        return Status::success();
    }
    const IniFile ini(bytes.value());
    const QString attached = QStringLiteral("Attached");
    if (ini.value(attached, QStringLiteral("Source")).isEmpty()) {
        return Status::success();
    }
    QString letters = ini.value(attached, QStringLiteral("SystemDrives"));
    if (letters.isEmpty()) {
        letters = QStringLiteral("C");
    }
    for (const QChar letter : letters) {
        // Whatever is not a letter acts as a separator: "c, D" checks C and then D.
        if (!letter.isLetter()) {
            continue;
        }
        const DriveAccess* drive = machine.driveAccess(letter.toUpper());
        // A listed letter without a mapping is a failure, not a drive to skip.
        if (!drive) {
            return Status::failure(FileError::PathNotFound,
                                   QStringLiteral("the disk of %1 is not there: machine.ini maps "
                                                  "no drive %2:")
                                       .arg(QFileInfo(machine.folder()).fileName())
                                       .arg(letter));
        }
        if (const Status present = drive->checkAttached(machine); !present) {
            return present;
        }
    }
    return Status::success();
}

} // namespace vistamond::platform
