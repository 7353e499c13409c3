// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drives/DriveAccess.h"

#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/host/HostDrive.h"
#include "platform/images/ImageDrive.h"

#include <QFileInfo>

namespace vistamond::platform {

namespace {

const QString attachedSection = QStringLiteral("Attached");

// Device and inode together identify the file or folder itself, so a different one put at the same
// path gives a different pair. Empty when the path cannot be examined.
std::optional<std::pair<quint64, quint64>> fileMark(const QString& path)
{
    const auto info = host::statPath(path);
    if (!info) {
        return std::nullopt;
    }
    return std::pair{quint64(info->st_dev), quint64(info->st_ino)};
}

} // namespace

Status DriveAccess::checkAttached(const Machine& machine) const
{
    // Held for the whole check, so threads using the same drive at once wait for one full check
    // instead of each running their own.
    QMutexLocker locker(&m_attachedMutex);
    const QString marked = m_drive.onImage() ? m_drive.image : m_drive.hostRoot;
    if (m_attached.checked) {
        // For a drive that is not a system drive of an attached machine the first answer is final:
        // machine.ini is not read again by this object.
        if (!m_attached.systemDrive) {
            return Status::success();
        }
        const auto now = fileMark(marked);
        if (now && now->first == m_attached.device && now->second == m_attached.inode) {
            return Status::success();
        }
        // Unmounted, unplugged or replaced during the run: checked again
        // in full, and refused unless it is the disk attached.
        m_attached.checked = false;
    }
    // An unreadable machine.ini acts as an empty one: Source is then empty, the machine counts as
    // not attached and the check succeeds.
    const auto bytes = host::readWholeFile(machine.iniFile());
    const IniFile ini = bytes ? IniFile(bytes.value()) : IniFile();
    QString letters = ini.value(attachedSection, QStringLiteral("SystemDrives"));
    if (letters.isEmpty()) {
        letters = QStringLiteral("C");
    }
    const bool attached = !ini.value(attachedSection, QStringLiteral("Source")).isEmpty();
    // The letters form one string in which any position counts: with "CD" both C: and D: are
    // system drives, and E: is not.
    if (!attached || !letters.contains(m_drive.letter, Qt::CaseInsensitive)) {
        m_attached = {true, false, {}, 0, 0};
        return Status::success();
    }
    const QString name = QFileInfo(machine.folder()).fileName();
    const auto now = presentIdentity();
    // The failures from here on return with checked still false, so the next operation runs the
    // full check again and succeeds once the disk is back.
    if (!now) {
        return Status::failure(
            FileError::PathNotFound,
            QStringLiteral("the disk of %1 is not there: %2").arg(name, now.message()));
    }
    // The identity recorded is that of the first system drive.
    DiskIdentity recorded;
    recorded.serial = ini.value(attachedSection, QStringLiteral("Serial"));
    recorded.label = ini.value(attachedSection, QStringLiteral("Label"));
    recorded.fileSystem = ini.value(attachedSection, QStringLiteral("FileSystem"));
    // Only the first letter is compared with the record: with "CD", C: must match it while D: need
    // only be present. A record with no identity in it skips the comparison, so that the disk's
    // presence is enough.
    if (letters.front().toUpper() == m_drive.letter && !recorded.isEmpty() &&
        !recorded.matches(now.value())) {
        return Status::failure(
            FileError::PathNotFound,
            QStringLiteral("the disk of %1 is not the one attached: %2 holds %3, but %4 was "
                           "attached; attach the other disk as a machine of its own")
                .arg(name, marked, now->describe(), recorded.describe()));
    }
    // The mark is taken after the identity has been accepted. The path can vanish in between,
    // hence a failure of its own.
    const auto mark = fileMark(marked);
    if (!mark) {
        return Status::failure(
            FileError::PathNotFound,
            QStringLiteral("the disk of %1 is not there: %2 is missing").arg(name, marked));
    }
    // Stored last, so that the quick comparison above relies only on a disk that passed every
    // step.
    m_attached = {true, true, name, mark->first, mark->second};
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
    // The order matters: the letter comes from the split path, the drive from the letter, and the
    // disk is checked only for a mapped drive.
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
    // The result refers to the machine's drive object without keeping it alive, so it must not
    // outlive that object. The path is passed on exactly as given.
    return LocatedDrive{*drive, drivePath};
}

} // namespace vistamond::platform
