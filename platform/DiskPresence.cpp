// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiskPresence.h"

#include "platform/AttachedMachines.h"
#include "platform/DiskImage.h"
#include "platform/HostFiles.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace vistamond::platform {

namespace {

const QString attachedSection = QStringLiteral("Attached");

Status notThere(const QString& name, const QString& why)
{
    return Status::failure(FileError::PathNotFound,
                           QStringLiteral("the disk of %1 is not there: %2").arg(name, why));
}

// The drive's source, checked to be there; gives its identity now.
Result<DiskIdentity> presentIdentity(const QString& name, const Drive& drive)
{
    if (drive.onImage()) {
        const auto info = host::statPath(drive.image);
        if (!info)
            return notThere(name, QStringLiteral("the disk image %1 is missing").arg(drive.image));
        if (!S_ISREG(info->st_mode))
            return notThere(name,
                            QStringLiteral("%1 is not a disk image file (%2)")
                                .arg(drive.image, host::notRegularReason(info->st_mode)));
        qint64 offset = drive.imageOffset;
        if (offset < 0) {
            const auto inspected = inspectDiskImage(drive.image);
            if (!inspected)
                return notThere(name, inspected.message());
            offset = inspected->fatOffset;
        }
        const auto identity = fatVolumeIdentity(drive.image, offset);
        if (!identity)
            return notThere(name, QStringLiteral("the FAT file system of %1 cannot be read (%2)")
                                      .arg(drive.image, identity.message()));
        return identity;
    }
    const auto link = host::lstatPath(drive.hostRoot);
    if (!link)
        return notThere(name, QStringLiteral("the drive's folder %1 is missing: is the disk "
                                             "mounted?")
                                  .arg(drive.hostRoot));
    if (S_ISLNK(link->st_mode))
        return notThere(name, QStringLiteral("the drive's folder %1 is now a symbolic link")
                                  .arg(drive.hostRoot));
    if (!S_ISDIR(link->st_mode))
        return notThere(name, QStringLiteral("%1 is not a folder").arg(drive.hostRoot));
    const auto entries = host::folderEntries(drive.hostRoot);
    if (!entries)
        return notThere(name, entries.message());
    if (entries->isEmpty())
        return notThere(name, QStringLiteral("the drive's folder %1 is empty: is the disk "
                                             "mounted?")
                                  .arg(drive.hostRoot));
    const auto identity = folderIdentity(drive.hostRoot);
    if (!identity)
        return notThere(name, identity.message());
    return identity;
}

} // namespace

Result<DiskIdentity> sourceIdentity(const QString& source, bool image, qint64 offset)
{
    return image ? fatVolumeIdentity(source, offset) : folderIdentity(source);
}

Status checkAttachedDisk(const Machine& machine)
{
    const auto bytes = host::readWholeFile(machine.iniFile());
    if (!bytes)
        return Status::success();
    const IniFile ini(bytes.value());
    if (ini.value(attachedSection, QStringLiteral("Source")).isEmpty())
        return Status::success();
    const QString name = QFileInfo(machine.folder()).fileName();
    DiskIdentity recorded;
    recorded.serial = ini.value(attachedSection, QStringLiteral("Serial"));
    recorded.label = ini.value(attachedSection, QStringLiteral("Label"));
    recorded.fileSystem = ini.value(attachedSection, QStringLiteral("FileSystem"));
    QString letters = ini.value(attachedSection, QStringLiteral("SystemDrives"));
    if (letters.isEmpty())
        letters = QStringLiteral("C");
    for (const QChar letter : letters) {
        if (!letter.isLetter())
            continue;
        const auto drive = machine.drive(letter.toUpper());
        if (!drive)
            return notThere(name, QStringLiteral("machine.ini maps no drive %1:").arg(letter));
        const auto now = presentIdentity(name, *drive);
        if (!now)
            return now.status();
        // The identity recorded is that of the first system drive.
        if (letter.toUpper() == letters.front().toUpper() && !recorded.isEmpty() &&
            !recorded.matches(now.value())) {
            const QString where = drive->onImage() ? drive->image : drive->hostRoot;
            return Status::failure(
                FileError::PathNotFound,
                QStringLiteral("the disk of %1 is not the one attached: %2 holds %3, but %4 was "
                               "attached; attach the other disk as a machine of its own")
                    .arg(name, where, now->describe(), recorded.describe()));
        }
    }
    return Status::success();
}

} // namespace vistamond::platform
