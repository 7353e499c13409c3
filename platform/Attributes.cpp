// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Attributes.h"

#include "platform/drives/DriveAccess.h"

namespace vistamond::platform {

// Reads and sets DOS attributes by drive path: locateDrive finds the drive behind the path, its
// failure is handed on unchanged, and otherwise that drive's own method does the work.
Result<quint32> attributes(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.attributes(machine, drivePath);
}

Status setAttributes(const Machine& machine, const QString& drivePath, quint32 attributes)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.setAttributes(machine, drivePath, attributes);
}

} // namespace vistamond::platform
