// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Listing.h"

#include "platform/drives/DriveAccess.h"

namespace vistamond::platform {

// Finds the drive a path or pattern belongs to and passes the call, arguments unchanged, to that
// drive's own implementation. If locating fails, that status is returned and no drive is asked.
Result<QList<ListEntry>> list(const Machine& machine, const QString& pattern, quint32 mask)
{
    const auto at = locateDrive(machine, pattern);
    if (!at) {
        return at.status();
    }
    return at->drive.list(machine, pattern, mask);
}

Result<QString> shortPath(const Machine& machine, const QString& drivePath)
{
    const auto at = locateDrive(machine, drivePath);
    if (!at) {
        return at.status();
    }
    return at->drive.shortPath(machine, drivePath);
}

} // namespace vistamond::platform
