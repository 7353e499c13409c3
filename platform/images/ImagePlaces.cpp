// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/ImagePlaces.h"

#include "platform/Attributes.h"

#include <QDir>

#include <time.h>

#include <sys/stat.h>

namespace vistamond::platform::image {

// The long-name prefixes of the program's own temporary entries: the new
// content before it is renamed into place, and the old one while it is
// moved aside.
const QString newPrefix = QStringLiteral(".vistamond-new.");
const QString oldPrefix = QStringLiteral(".vistamond-old.");

bool isLeftover(const QString& name)
{
    return name.startsWith(newPrefix, Qt::CaseInsensitive) ||
           name.startsWith(oldPrefix, Qt::CaseInsensitive);
}

Result<Place> placeOf(const Machine& machine, const QString& drivePath)
{
    const auto parts = splitDrivePath(drivePath);
    const auto drive = driveOf(machine, drivePath);
    if (!parts || !drive) {
        return failure(FileError::PathNotFound, drivePath);
    }
    const auto volume = volumeOf(*drive);
    if (!volume) {
        return volume.status();
    }
    Place place{volume.value(), {}, drivePath};
    for (const QString& component : parts->components) {
        if (component == QLatin1String(".")) {
            continue;
        }
        if (component == QLatin1String("..")) {
            if (!place.components.isEmpty()) {
                place.components.removeLast();
            }
            continue;
        }
        const auto name = checkComponentName(component);
        if (!name) {
            return name.status();
        }
        place.components.append(name.value());
    }
    return place;
}

// Finds the folder of the components, each one by its short name; plain
// names are handed over as they are, which saves reading every folder on
// the way.
Result<QString> folderPath(const Place& place, const QStringList& components, bool exact)
{
    QStringList shortNames;
    for (const QString& component : components) {
        if (!exact && isPlain(component)) {
            shortNames.append(component);
            continue;
        }
        const auto entries = readFolder(place.volume, toolFolder(shortNames), place.drivePath);
        if (!entries) {
            return entries.status();
        }
        const auto found = findIn(entries.value(), component);
        if (!found || !found->isFolder) {
            return failure(FileError::PathNotFound, place.drivePath);
        }
        shortNames.append(found->shortName);
    }
    return toolFolder(shortNames);
}

Result<Located> locate(const Place& place)
{
    const auto folder = folderPath(place, place.folderComponents());
    if (!folder) {
        return folder.status();
    }
    const auto entries = readFolder(place.volume, folder.value(), place.drivePath);
    if (!entries) {
        return entries.status();
    }
    Located located{folder.value(), entries.value(), std::nullopt};
    if (!place.isRoot()) {
        located.entry = findIn(located.siblings, place.name());
    }
    return located;
}

QStringList attributeArguments(quint32 attributes)
{
    auto flag = [&](quint32 bit, char letter) {
        return QString(QLatin1Char((attributes & bit) ? '+' : '-')) + QLatin1Char(letter);
    };
    return {flag(Attribute::ReadOnly, 'r'), flag(Attribute::Hidden, 'h'),
            flag(Attribute::System, 's'), flag(Attribute::Archive, 'a')};
}

// Puts right what an interrupted write left in a folder: a moved-aside old
// file goes back when the new one did not take its place, and is deleted
// when it did; an unfinished new file is deleted. Gives whether anything
// was found. The lock must be held.
Result<bool> recoverFolder(const Volume& volume, const QString& folder, const QList<Entry>& entries,
                           const QString& drivePath)
{
    bool found = false;
    for (const Entry& entry : entries) {
        if (!entry.name.startsWith(oldPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        found = true;
        const QString original = entry.name.mid(oldPrefix.size());
        const QString path = inFolder(folder, entry.shortName);
        if (findIn(entries, original)) {
            const auto removed = runOn(volume, QStringLiteral("mdel"), {path}, drivePath);
            if (!removed) {
                return removed.status();
            }
        } else {
            const auto renamed = runOn(volume, QStringLiteral("mren"),
                                       {path, inFolder(folder, original)}, drivePath);
            if (!renamed) {
                return renamed.status();
            }
        }
    }
    for (const Entry& entry : entries) {
        if (!entry.name.startsWith(newPrefix, Qt::CaseInsensitive) || entry.isFolder) {
            continue;
        }
        found = true;
        const auto removed =
            runOn(volume, QStringLiteral("mdel"), {inFolder(folder, entry.shortName)}, drivePath);
        if (!removed) {
            return removed.status();
        }
    }
    if (found) {
        forgetFolders(volume);
    }
    return found;
}

// The place of drivePath with its volume locked for writing; rootRefusal
// when it is a drive's root, which the change cannot be made to.
Result<LockedPlace> lockedPlace(const Machine& machine, const QString& drivePath,
                                const Status& rootRefusal)
{
    auto place = placeOf(machine, drivePath);
    if (!place) {
        return place.status();
    }
    if (place->isRoot()) {
        return rootRefusal;
    }
    auto lock = WriteLock::take(place->volume);
    if (!lock) {
        return lock.status();
    }
    return LockedPlace{std::move(place).value(), std::move(lock).value()};
}

// Locates a path for a change: the lock is taken, the folder's leftovers
// are put right first.
Result<Located> locateForChange(const Place& place)
{
    auto located = locate(place);
    if (!located) {
        return located;
    }
    bool any = false;
    for (const Entry& entry : located->siblings) {
        any = any || isLeftover(entry.name);
    }
    if (!any) {
        return located;
    }
    const auto recovered =
        recoverFolder(place.volume, located->folder, located->siblings, place.drivePath);
    if (!recovered) {
        return recovered.status();
    }
    return locate(place);
}

Status missing(const Place& place)
{
    return failure(FileError::FileNotFound, place.drivePath);
}

// A host file holding data, for mcopy to copy onto the image.
Result<std::unique_ptr<QTemporaryFile>>
hostCopyOf(const QByteArray& data, const QDateTime& modified, const QString& drivePath)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/vistamond-image-XXXXXX"));
    if (!file->open()) {
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("no temporary file: %1").arg(file->errorString()));
    }
    if (file->write(data) != data.size() || !file->flush()) {
        return failure(file->error() == QFileDevice::ResourceError ? FileError::DiskFull
                                                                   : FileError::PathFileAccess,
                       drivePath,
                       QStringLiteral("the temporary copy failed: %1").arg(file->errorString()));
    }
    if (modified.isValid()) {
        const qint64 seconds = modified.toSecsSinceEpoch();
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        ::futimens(file->handle(), times);
    }
    return file;
}

// The tool path of an entry just made under a name: the name itself when it
// is plain, else its short name from the folder read again.
Result<QString> madePath(const Place& place, const QString& folder, const QString& name)
{
    if (isPlain(name)) {
        return inFolder(folder, name);
    }
    const auto entries = readFolder(place.volume, folder, place.drivePath);
    if (!entries) {
        return entries.status();
    }
    const auto found = findIn(entries.value(), name);
    if (!found) {
        return failure(FileError::FileNotFound, place.drivePath);
    }
    return inFolder(folder, found->shortName);
}

} // namespace vistamond::platform::image
