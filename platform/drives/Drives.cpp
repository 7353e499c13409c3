// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives/DriveAccess.h"

#include "platform/host/HostDrive.h"
#include "platform/images/ImageDrive.h"

namespace vistamond::platform {

Status DriveAccess::checkAttached(const Machine&) const
{
    return Status::success();
}

std::shared_ptr<const DriveAccess> makeDriveAccess(const Drive& drive)
{
    // The one place that tells the kinds of drive apart: machine.ini names
    // an image for a drive on a disk image.
    if (drive.onImage()) {
        return std::make_shared<const image::ImageDrive>(drive);
    }
    return std::make_shared<const host::HostDrive>(drive);
}

Result<LocatedDrive> locateDrive(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts) {
        return Result<LocatedDrive>::failure(
            FileError::PathNotFound,
            QStringLiteral("\"%1\" is not a path on a drive of the machine").arg(drivePath));
    }
    const DriveAccess* drive = machine.driveAccess(parts->letter);
    if (!drive) {
        return Result<LocatedDrive>::failure(
            FileError::PathNotFound,
            QStringLiteral("\"%1\": drive %2 is not mapped").arg(drivePath).arg(parts->letter));
    }
    if (const Status attached = drive->checkAttached(machine); !attached) {
        return attached;
    }
    return LocatedDrive{*drive, drivePath};
}

} // namespace vistamond::platform
