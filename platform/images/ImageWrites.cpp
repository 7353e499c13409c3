// SPDX-License-Identifier: GPL-3.0-or-later
// The changes an image drive makes: each one under the image's write lock,
// with the leftovers of an interrupted write put right first.
#include "platform/images/ImageDrive.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/TempFiles.h"
#include "platform/images/FolderCache.h"
#include "platform/images/ImageLock.h"
#include "platform/images/ImagePlaces.h"
#include "platform/images/ImageTools.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <time.h>

namespace vistamond::platform::image {

// Changes the FAT file system of an image drive: files are written, deleted and moved, folders
// made and removed, attributes set. A change resolves its drive path, takes the volume's
// WriteLock, lets locateForChange repair leftovers and find the entry, refuses what must not be
// touched, and then runs mtools. Replaced content goes in under a temporary name and is renamed
// into place while the old file stands aside. A ChangeGuard ties this to the kept folder listings:
// done tells how a folder's entries changed, and a change that ends without it has the listings
// forgotten.
Status ImageDrive::writeFile(const Machine& machine, const QString& drivePath,
                             const QByteArray& data, std::optional<quint32> attributes,
                             const QDateTime& modified) const
{
    const auto locked =
        lockedPlace(machine, drivePath,
                    failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder")));
    if (!locked) {
        return locked.status();
    }
    // locked owns the write lock until the method returns. It is declared before the guard and so
    // outlives it, and the tool runs below all happen under the lock.
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located) {
        return located.status();
    }
    const std::optional<Entry>& old = located->entry;
    if (old && old->isFolder) {
        return failure(FileError::PermissionDenied, drivePath,
                       QStringLiteral("is a folder; it is not replaced"));
    }
    if (old && (old->attributes & Attribute::ReadOnly)) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    }
    // An existing file keeps its spelling: writing README.TXT over ReadMe.txt leaves the name
    // ReadMe.txt.
    const QString name = old ? old->name : place.name();
    // A long name has at most 255 characters and the prefix takes 15, so names up to 240 pass.
    // oldPrefix is equally long, so the backup name made further down fits too.
    if (name.size() + newPrefix.size() > 255) {
        return failure(FileError::BadFileName, drivePath, QStringLiteral("the name is too long"));
    }

    // Made before the guard and the first tool run, so a full host disk ends the write with the
    // file on the image unchanged. The host file is deleted when hostCopy goes out of scope, which
    // must not be before mcopy has read it.
    const auto hostCopy = hostCopyOf(data, modified, drivePath);
    if (!hostCopy) {
        return hostCopy.status();
    }
    const Volume& volume = place.volume;
    // Stands before the first tool run, so that every early return from here on, with the image
    // perhaps half changed, has the kept listings forgotten.
    ChangeGuard guard(volume);
    const QString folder = located->folder;
    const QString temporaryName = newPrefix + name;
    QStringList copyArguments;
    // With -m mcopy keeps the time hostCopyOf gave the host file; without it the new file gets the
    // present time.
    if (modified.isValid()) {
        copyArguments.append(QStringLiteral("-m"));
    }
    copyArguments << hostCopy.value()->fileName() << inFolder(folder, temporaryName);
    // The entry is looked up by name, because a failed mcopy may or may not have made it. The
    // result of mdel is ignored: the caller reports the failure that came first, and recoverFolder
    // deletes unfinished new files.
    auto dropTemporary = [&] {
        if (const auto path = madePath(place, folder, temporaryName)) {
            runOn(volume, QStringLiteral("mdel"), {path.value()}, drivePath);
        }
    };
    if (const auto copied = runOn(volume, QStringLiteral("mcopy"), copyArguments, drivePath);
        !copied) {
        dropTemporary();
        return copied.status();
    }
    // mcopy picks the short name of a long-named entry itself, so the path for the next tools has
    // to be read back from the folder.
    const auto temporary = madePath(place, folder, temporaryName);
    if (!temporary) {
        return temporary.status();
    }
    // The new file takes its attributes before it takes the name, so that
    // what is in place at any moment carries them.
    // A file written gains the archive bit, as on Windows.
    const quint32 wanted = (attributes ? *attributes
                            : old      ? old->attributes | Attribute::Archive
                                       : Attribute::Archive) &
                           ~Attribute::Directory;
    // What the folder holds afterwards, for the kept folders: only an 8.3
    // name keeps a short name that is known without reading the folder.
    auto written = [&](QList<Entry>& entries) {
        // False says that the folder's new listing cannot be worked out here.
        if (!isShortName(name)) {
            return false;
        }
        Entry entry;
        entry.name = name;
        entry.shortName = name;
        entry.size = data.size();
        entry.attributes = wanted;
        entry.modified = modified.isValid() ? modified : QDateTime::currentDateTime();
        // A replaced entry keeps the short name the listing has for it; a name not yet listed is
        // added at the end.
        for (Entry& existing : entries) {
            if (existing.matches(name)) {
                entry.shortName = existing.shortName;
                existing = entry;
                return true;
            }
        }
        entries.append(entry);
        return true;
    };
    // A file with the archive bit alone needs no mattrib run, which saves a process for an
    // ordinary write.
    if ((wanted & ~Attribute::Directory) != Attribute::Archive) {
        if (const auto set = runOn(volume, QStringLiteral("mattrib"),
                                   attributeArguments(wanted) << temporary.value(), drivePath);
            !set) {
            dropTemporary();
            return set.status();
        }
    }
    // With no old file there is nothing to move aside: one rename puts the new file in place.
    if (!old) {
        if (const auto renamed = runOn(volume, QStringLiteral("mren"),
                                       {temporary.value(), inFolder(folder, name)}, drivePath);
            !renamed) {
            dropTemporary();
            return renamed.status();
        }
        guard.done(folder, written);
        return Status::success();
    }
    // The old file is moved aside, the new one takes its name, the old one
    // goes: a kill at any point leaves the old or the new file under the
    // name, or the old one aside, which the next write puts back.
    const QString backupName = oldPrefix + name;
    if (const auto aside = runOn(volume, QStringLiteral("mren"),
                                 {located->pathOf(*old), inFolder(folder, backupName)}, drivePath);
        !aside) {
        dropTemporary();
        return aside.status();
    }
    // When the backup cannot be found the write goes on, but the old file can then be neither put
    // back nor deleted by the steps below; it stays aside for recoverFolder.
    const auto backup = madePath(place, folder, backupName);
    if (const auto renamed = runOn(volume, QStringLiteral("mren"),
                                   {temporary.value(), inFolder(folder, name)}, drivePath);
        !renamed) {
        // The old file gets its name back before the temporary is dropped, so the name is filled
        // again as early as possible. The failure returned is that of the rename, whatever these
        // repairs give.
        if (backup) {
            runOn(volume, QStringLiteral("mren"), {backup.value(), inFolder(folder, name)},
                  drivePath);
        }
        dropTemporary();
        return renamed.status();
    }
    // A failed delete does not fail the write, since the new content already stands under the
    // name.
    if (backup) {
        runOn(volume, QStringLiteral("mdel"), {backup.value()}, drivePath);
    }
    guard.done(folder, written);
    return Status::success();
}

// Works in stages: read the sources, lock the image and check the destinations, copy the new
// contents in under temporary names, then exchange the names file by file. A change with an empty
// source deletes its destination. A source that cannot be read or a destination that is refused
// thus stops the whole set before any of its changes is made. Copies, attributes and final deletes
// are gathered into few tool runs.
Status ImageDrive::changeFiles(const Machine& machine, const QList<FileChange>& changes) const
{
    if (changes.isEmpty()) {
        return Status::success();
    }
    // One file to change, as found before anything is written.
    struct Step {
        QString destination;
        Place place;
        Located located;
        QString name; // the name it keeps: the old spelling when there is one
        // False marks a deletion: the destination is moved aside and nothing takes its place.
        bool write = false;
        QByteArray data;
        QDateTime modified;
        quint32 attributes = Attribute::Archive;
        QString temporary; // tool path of the new file, once copied in
        // Empty while there is no old file to put back.
        QString backup;    // tool path of the old file, once moved aside
        // Set once the new file has taken its final name. From then on the temporary path no
        // longer exists, so dropTemporaries skips it and putBack deletes the file under its name
        // instead.
        bool inPlace = false;
    };
    QList<Step> steps;
    // The sources are read before the image is locked.
    for (const FileChange& change : changes) {
        Step step;
        step.destination = change.destination;
        if (!change.source.isEmpty()) {
            // The source may lie on another drive than the destination; it is read through the
            // drive it belongs to.
            const auto from = locateDrive(machine, change.source);
            if (!from) {
                return from.status();
            }
            const auto info = from->drive.entryInfo(machine, change.source);
            if (!info) {
                return info.status();
            }
            if (info->isFolder) {
                return failure(FileError::PermissionDenied, change.source,
                               QStringLiteral("is a folder"));
            }
            // Without this check the file would be moved aside and replaced by its own copy.
            if (sameEntry(machine, change.source, change.destination)) {
                return failure(FileError::PathFileAccess, change.destination,
                               QStringLiteral("is the file being copied"));
            }
            auto data = from->drive.readFile(machine, change.source);
            if (!data) {
                return data.status();
            }
            step.write = true;
            step.data = std::move(data).value();
            step.modified = info->modified;
            // The other attributes come from the source, so the copy of a read-only file is
            // read-only too.
            step.attributes = (info->attributes & ~Attribute::Directory) | Attribute::Archive;
        }
        steps.append(step);
    }
    // The lock and the volume come from the first destination and the tool runs below use that
    // volume, so the caller must pass destinations that lie on one image.
    const auto locked =
        lockedPlace(machine, changes.first().destination,
                    failure(FileError::PermissionDenied, changes.first().destination,
                            QStringLiteral("is a folder")));
    if (!locked) {
        return locked.status();
    }
    const Volume& volume = locked->place.volume;
    // Every change is checked before the first is made.
    for (qsizetype at = 0; at < steps.size(); ++at) {
        Step& step = steps[at];
        auto place = placeOf(machine, step.destination);
        if (!place) {
            return place.status();
        }
        if (place->isRoot()) {
            return failure(FileError::PermissionDenied, step.destination,
                           QStringLiteral("is a folder"));
        }
        // This may already rename or delete leftovers of an earlier write in the folder; the
        // changes asked for have not begun.
        auto located = locateForChange(place.value());
        if (!located) {
            return located.status();
        }
        const std::optional<Entry>& old = located->entry;
        if (old && old->isFolder) {
            return failure(FileError::PermissionDenied, step.destination,
                           QStringLiteral("is a folder; it is not replaced"));
        }
        if (old && (old->attributes & Attribute::ReadOnly)) {
            return failure(FileError::PermissionDenied, step.destination,
                           QStringLiteral("is read-only"));
        }
        step.name = old ? old->name : place->name();
        if (step.name.size() + newPrefix.size() > 255) {
            return failure(FileError::BadFileName, step.destination,
                           QStringLiteral("the name is too long"));
        }
        // Compared without regard to case, as FAT names are: DOS\A.TXT and dos\a.txt are one file.
        // Two such steps would share one temporary and one backup name. The names compared are the
        // ones found on the image, so a short and a long spelling of one existing file are caught
        // as well.
        for (qsizetype before = 0; before < at; ++before) {
            if (steps[before].located.folder.compare(located->folder, Qt::CaseInsensitive) == 0 &&
                steps[before].name.compare(step.name, Qt::CaseInsensitive) == 0) {
                return failure(FileError::PathFileAccess, step.destination,
                               QStringLiteral("is changed twice in one step"));
            }
        }
        // old refers into located, so this move has to stay behind its last use.
        step.place = std::move(place).value();
        step.located = std::move(located).value();
    }

    // What changed is followed below only when all went well.
    ChangeGuard guard(volume);
    // Deletes the new files that have not taken their names yet, in one run. As its result is
    // ignored, callers can return the failure that brought them here.
    auto dropTemporaries = [&] {
        QStringList paths;
        for (const Step& step : steps) {
            if (!step.temporary.isEmpty() && !step.inPlace) {
                paths.append(step.temporary);
            }
        }
        if (!paths.isEmpty()) {
            runOn(volume, QStringLiteral("mdel"), paths, changes.first().destination);
        }
    };
    // The new files, under their temporary names, with one mcopy: the host
    // copies are laid out as the image's folders, named as the temporary
    // entries are to be, and mcopy copies them into the folders that are
    // there.
    QTemporaryDir hostFolder(QDir::tempPath() + QStringLiteral("/vistamond-image-XXXXXX"));
    if (!hostFolder.isValid()) {
        return failure(FileError::PathFileAccess, changes.first().destination,
                       QStringLiteral("no temporary folder: %1").arg(hostFolder.errorString()));
    }
    // With -s mcopy goes down into the host folders, with -m it keeps the times set on the host
    // files below.
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-m")};
    // Holds pointers into steps, so no step may be added to or removed from that list from here
    // on.
    QList<Step*> written;
    for (Step& step : steps) {
        if (!step.write) {
            continue;
        }
        // Cuts off the leading "::/" of the tool path: ::/DOS/SUB gives DOS/SUB, and the root
        // gives an empty string.
        const QString inside = step.located.folder.mid(3);
        const QString holder =
            hostFolder.path() + (inside.isEmpty() ? QString() : QLatin1Char('/') + inside);
        QDir().mkpath(holder);
        const QString hostFile = holder + QLatin1Char('/') + newPrefix + step.name;
        QFile file(hostFile);
        // Flushed here, before the times are set: content written out later would change the
        // modification time again.
        if (!file.open(QIODevice::WriteOnly) || file.write(step.data) != step.data.size() ||
            !file.flush()) {
            return failure(file.error() == QFileDevice::ResourceError ? FileError::DiskFull
                                                                      : FileError::PathFileAccess,
                           step.destination,
                           QStringLiteral("the temporary copy failed: %1").arg(file.errorString()));
        }
        // Since -m applies to the whole copy, a file without a time of its own gets the present
        // one.
        const qint64 seconds =
            (step.modified.isValid() ? step.modified : QDateTime::currentDateTime())
                .toSecsSinceEpoch();
        const struct timespec times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
        ::futimens(file.handle(), times);
        file.close();
        // A file of the root is named itself, one in a folder by the first
        // folder on its way.
        const QString top = inside.isEmpty() ? hostFile
                                             : hostFolder.path() + QLatin1Char('/') +
                                                   inside.section(QLatin1Char('/'), 0, 0);
        // Files in DOS and in DOS/SUB both lead to the host folder DOS. Named once, it brings both
        // along; named twice, it would be copied twice.
        if (!arguments.contains(top)) {
            arguments.append(top);
        }
        written.append(&step);
    }
    // A set made up of deletions has nothing to copy.
    if (!written.isEmpty()) {
        // The target is the image's root because the host folders repeat the whole path from
        // there: the host's DOS/SUB lands in ::/DOS/SUB.
        arguments.append(QStringLiteral("::/"));
        const auto copied =
            runOn(volume, QStringLiteral("mcopy"), arguments, written.first()->destination);
        // What the copy made is known by name even when it failed part way.
        for (Step* step : written) {
            // A file that cannot be found keeps an empty temporary, which dropTemporaries skips
            // and the check below reports.
            if (const auto path =
                    madePath(step->place, step->located.folder, newPrefix + step->name)) {
                step->temporary = path.value();
            }
        }
        if (!copied) {
            dropTemporaries();
            return copied.status();
        }
        // Each new file must be there under a known path before names are exchanged; the renames
        // below would otherwise run with an empty path.
        for (Step* step : written) {
            if (step->temporary.isEmpty()) {
                dropTemporaries();
                return failure(FileError::FileNotFound, step->destination);
            }
        }
    }
    // The new files take their attributes before their names, so that what
    // is in place at any moment carries them: one mattrib for each set.
    QMap<quint32, QStringList> byAttributes;
    // Two files that are both read-only and archive share one mattrib run. Files with the archive
    // bit alone are left out, as in writeFile, and so are deletions.
    for (const Step& step : steps) {
        if (step.write && step.attributes != Attribute::Archive) {
            byAttributes[step.attributes].append(step.temporary);
        }
    }
    for (auto group = byAttributes.cbegin(); group != byAttributes.cend(); ++group) {
        if (const auto set =
                runOn(volume, QStringLiteral("mattrib"),
                      attributeArguments(group.key()) + group.value(), changes.first().destination);
            !set) {
            dropTemporaries();
            return set.status();
        }
    }
    // Each old file goes aside and its new one takes the name: a kill at
    // any point leaves each file old or new under its name, or the old one
    // aside, which the next write puts back. A failure puts every old file
    // back.
    auto putBack = [&] {
        // Goes backwards through the steps. Within one step the new file is deleted first, because
        // the backup can take the name only once it is free. Steps not reached yet have neither
        // inPlace nor a backup, so for them only the temporary remains to be dropped.
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            const QString home = inFolder(step->located.folder, step->name);
            if (step->inPlace) {
                // The name may be a long one whose short name mren has just made, so its path is
                // read from the folder.
                if (const auto path = madePath(step->place, step->located.folder, step->name)) {
                    runOn(volume, QStringLiteral("mdel"), {path.value()}, step->destination);
                }
            }
            if (!step->backup.isEmpty()) {
                runOn(volume, QStringLiteral("mren"), {step->backup, home}, step->destination);
            }
        }
        dropTemporaries();
    };
    for (Step& step : steps) {
        const QString home = inFolder(step.located.folder, step.name);
        // Without an old file there is nothing to move aside. Deleting a name that does not exist
        // is therefore a step that does nothing and still succeeds.
        if (const std::optional<Entry>& old = step.located.entry) {
            const QString backupName = oldPrefix + step.name;
            if (const auto aside =
                    runOn(volume, QStringLiteral("mren"),
                          {step.located.pathOf(*old), inFolder(step.located.folder, backupName)},
                          step.destination);
                !aside) {
                putBack();
                return aside.status();
            }
            const auto backup = madePath(step.place, step.located.folder, backupName);
            // The path must be known before the new file takes the name, since both putBack and
            // the final mdel work from step.backup.
            if (!backup) {
                putBack();
                return backup.status();
            }
            step.backup = backup.value();
        }
        // A deletion ends with the file standing aside. It is really deleted after the loop, so
        // that it can still be put back when a later step fails.
        if (step.write) {
            if (const auto renamed =
                    runOn(volume, QStringLiteral("mren"), {step.temporary, home}, step.destination);
                !renamed) {
                putBack();
                return renamed.status();
            }
            // Set only after the rename succeeded; putBack would otherwise look for a new file
            // that never got the name.
            step.inPlace = true;
        }
    }
    QStringList backups;
    for (const Step& step : steps) {
        if (!step.backup.isEmpty()) {
            backups.append(step.backup);
        }
    }
    // Old files left aside by a failure here are put right at the next write.
    if (!backups.isEmpty()) {
        // By now every new file has its name, so a failure here is not reported and nothing is put
        // back.
        runOn(volume, QStringLiteral("mdel"), backups, changes.first().destination);
    }
    // What the folders hold afterwards, for the kept folders: only an 8.3
    // name keeps a short name that is known without reading the folder.
    QStringList changedFolders;
    // Several steps may share a folder. It is listed once, because the update made for it goes
    // through all of its steps.
    for (const Step& step : steps) {
        if (!changedFolders.contains(step.located.folder)) {
            changedFolders.append(step.located.folder);
        }
    }
    // Builds the update for one folder. The returned function keeps its own copy of the folder's
    // path, as it outlives this call, but refers to steps, which lives until the method returns.
    const auto updateOf = [&](const QString& folder) {
        return [&steps, folder](QList<Entry>& entries) {
            for (const Step& step : steps) {
                if (step.located.folder != folder) {
                    continue;
                }
                if (!step.write) {
                    if (step.located.entry) {
                        // Short names are unique within a folder, so exactly the deleted entry
                        // goes.
                        const QString shortName = step.located.entry->shortName;
                        entries.removeIf(
                            [&](const Entry& entry) { return entry.shortName == shortName; });
                    }
                    continue;
                }
                // One name whose short form is unknown makes the listing of the whole folder
                // unusable, even if its other steps could be followed.
                if (!isShortName(step.name)) {
                    return false;
                }
                Entry entry;
                entry.name = step.name;
                entry.shortName = step.name;
                entry.size = step.data.size();
                entry.attributes = step.attributes;
                entry.modified =
                    step.modified.isValid() ? step.modified : QDateTime::currentDateTime();
                bool found = false;
                for (Entry& existing : entries) {
                    if (existing.matches(step.name)) {
                        // The entry on the image may have another short name than the one typed,
                        // so the listed one is kept.
                        entry.shortName = existing.shortName;
                        existing = entry;
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    entries.append(entry);
                }
            }
            return true;
        };
    };
    // The guard's done takes a single folder. With three changed folders the first two are passed
    // on here and the third goes to done. There is at least one, since an empty set of changes
    // returned at the start.
    for (qsizetype at = 0; at + 1 < changedFolders.size(); ++at) {
        changedFolder(volume, changedFolders[at], updateOf(changedFolders[at]));
    }
    guard.done(changedFolders.last(), updateOf(changedFolders.last()));
    return Status::success();
}

namespace {

// Folders and read-only files are refused before mdel is started, so they get a failure kind and a
// message of their own. shown is the name used in messages. The kept listings are not touched
// here: the caller collects what was deleted.
Status deleteOne(const Place& place, const Located& located, const Entry& entry,
                 const QString& shown)
{
    if (entry.isFolder) {
        return failure(FileError::PermissionDenied, shown, QStringLiteral("is a folder"));
    }
    if (entry.attributes & Attribute::ReadOnly) {
        return failure(FileError::PermissionDenied, shown, QStringLiteral("is read-only"));
    }
    const auto removed =
        runOn(place.volume, QStringLiteral("mdel"), {located.pathOf(entry)}, shown);
    return removed ? Status::success() : removed.status();
}

} // namespace

Status ImageDrive::deleteFiles(const Machine& machine, const QString& pathOrPattern) const
{
    const auto parts = splitDrivePath(pathOrPattern);
    // For DOS\*.TMP the path that is locked and located becomes DOS\x. The x stands for no
    // particular file and need not exist; it makes the folder above the last component the one
    // that is read.
    const bool wildcard =
        parts && !parts->components.isEmpty() && host::hasWildcards(parts->components.last());
    // A pattern is not a name: only the folder above it is checked.
    const auto locked = lockedPlace(
        machine, wildcard ? parts->folder() + QStringLiteral("\\x") : pathOrPattern,
        failure(FileError::PermissionDenied, pathOrPattern, QStringLiteral("is a folder")));
    if (!locked) {
        return locked.status();
    }
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located) {
        return located.status();
    }
    ChangeGuard guard(place.volume);
    // Short names of the entries really deleted. The function below refers to this list, so it
    // sees what has been collected by the time done is called.
    QStringList deleted;
    auto removeDeleted = [&](QList<Entry>& entries) {
        entries.removeIf([&](const Entry& entry) { return deleted.contains(entry.shortName); });
        return true;
    };
    if (!wildcard) {
        if (!located->entry) {
            return missing(place);
        }
        const Status status = deleteOne(place, located.value(), *located->entry, pathOrPattern);
        if (status) {
            deleted.append(located->entry->shortName);
        }
        // When the delete was refused nothing is in the list, and the listing stays as it was.
        guard.done(located->folder, removeDeleted);
        return status;
    }
    const auto matches = list(machine, pathOrPattern, 0);
    if (!matches) {
        return matches.status();
    }
    // A pattern that matches nothing is a failure, just as a single name that is not there.
    if (matches->isEmpty()) {
        return failure(FileError::FileNotFound, pathOrPattern, QStringLiteral("no file matches"));
    }
    // Keeps the first failure while the remaining files are still tried. Of three matches with a
    // read-only one in the middle, the first and the third are deleted and the read-only failure
    // is returned.
    Status first;
    for (const ListEntry& match : matches.value()) {
        // Matches carry a name only; the entry with its short name and attributes comes from the
        // folder as located under the lock.
        const auto entry = findIn(located->siblings, match.name);
        if (!entry) {
            continue;
        }
        const Status one = deleteOne(place, located.value(), *entry, match.name);
        if (one) {
            deleted.append(entry->shortName);
        } else if (first.ok()) {
            first = one;
        }
    }
    // Called even after failures, because the list names just those files that are gone.
    guard.done(located->folder, removeDeleted);
    return first;
}

// Moves or renames an entry with one mren inside one file system. An existing target is refused,
// not replaced, unless it is the source itself, in which case only the spelling of the name
// changes.
Status ImageDrive::moveWithin(const Machine& machine, const QString& source,
                              const QString& target) const
{
    const auto from = placeOf(machine, source);
    if (!from) {
        return from.status();
    }
    const auto to = placeOf(machine, target);
    if (!to) {
        return to.status();
    }
    if (from->isRoot() || to->isRoot()) {
        return failure(FileError::PathNotFound, target);
    }
    // The offset is compared too: two partitions of one image file are separate file systems, and
    // mren works within one.
    if (from->volume.image != to->volume.image || from->volume.offset != to->volume.offset) {
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("cannot be moved to another disk image directly"));
    }
    // Taken directly, not through lockedPlace, because both paths had to be resolved first to see
    // that they share a volume. One lock then covers both ends.
    const auto lock = WriteLock::take(from->volume);
    if (!lock) {
        return lock.status();
    }
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(from->volume);
    const auto sourceAt = locateForChange(from.value());
    if (!sourceAt) {
        return sourceAt.status();
    }
    // The source is looked at before the target, so a missing source is what gets reported when
    // both are at fault.
    if (!sourceAt->entry) {
        return missing(from.value());
    }
    const auto targetAt = locateForChange(to.value());
    if (!targetAt) {
        return targetAt.status();
    }
    const QString fromPath = sourceAt->pathOf(*sourceAt->entry);
    if (targetAt->entry) {
        // The target name may have matched the source's own entry, by another case or by its short
        // name. Same folder and same short name mean the same entry.
        const bool same = targetAt->folder.compare(sourceAt->folder, Qt::CaseInsensitive) == 0 &&
                          targetAt->entry->shortName == sourceAt->entry->shortName;
        if (!same) {
            return failure(FileError::AlreadyExists, target);
        }
        // The entry already has exactly the spelling asked for.
        if (targetAt->entry->name == to->name()) {
            return Status::success();
        }
        // A change of case only: the tools see the same name, so it goes
        // by way of another one. That one is the name of an old entry moved
        // aside, so a kill in between leaves what the next open puts back
        // under the new spelling, never what it would delete.
        if (to->name().size() + oldPrefix.size() > 255) {
            return failure(FileError::BadFileName, target, QStringLiteral("the name is too long"));
        }
        const QString between = inFolder(sourceAt->folder, oldPrefix + to->name());
        if (const auto step =
                runOn(from->volume, QStringLiteral("mren"), {fromPath, between}, target);
            !step) {
            return step.status();
        }
        // If this second rename fails, the entry stays under its old-file prefix, and
        // recoverFolder gives it the new spelling at the next change in this folder.
        const auto done = runOn(from->volume, QStringLiteral("mren"),
                                {between, inFolder(targetAt->folder, to->name())}, target);
        return done ? Status::success() : done.status();
    }
    // Compares as many leading components of the target as the source has. Moving A to A\B\C is
    // refused since the target starts with A; moving A to AB\C passes, because whole components
    // are compared and not characters.
    if (sourceAt->entry->isFolder &&
        (to->components.mid(0, from->components.size())
             .join(QLatin1Char('/'))
             .compare(from->components.join(QLatin1Char('/')), Qt::CaseInsensitive) == 0)) {
        return failure(FileError::PathFileAccess, target,
                       QStringLiteral("a folder cannot be moved into itself"));
    }
    const auto moved = runOn(from->volume, QStringLiteral("mren"),
                             {fromPath, inFolder(targetAt->folder, to->name())}, target);
    return moved ? Status::success() : moved.status();
}

// Makes the last folder of the path only: the ones above must exist, as locateForChange reads the
// parent. A drive's root counts as existing and gets the same failure as a name already taken,
// whether by a file or a folder.
Status ImageDrive::createFolder(const Machine& machine, const QString& drivePath) const
{
    const auto locked =
        lockedPlace(machine, drivePath, failure(FileError::AlreadyExists, drivePath));
    if (!locked) {
        return locked.status();
    }
    const Place& place = locked->place;
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place.volume);
    const auto located = locateForChange(place);
    if (!located) {
        return located.status();
    }
    if (located->entry) {
        return failure(FileError::AlreadyExists, drivePath);
    }
    const auto made = runOn(place.volume, QStringLiteral("mmd"),
                            {inFolder(located->folder, place.name())}, drivePath);
    return made ? Status::success() : made.status();
}

// Removes a folder only when it is empty and not read-only; nothing is deleted along with it.
Status ImageDrive::removeFolder(const Machine& machine, const QString& drivePath) const
{
    const auto locked = lockedPlace(
        machine, drivePath,
        failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a drive's root")));
    if (!locked) {
        return locked.status();
    }
    const Place& place = locked->place;
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place.volume);
    const auto located = locateForChange(place);
    if (!located) {
        return located.status();
    }
    if (!located->entry) {
        return missing(place);
    }
    if (!located->entry->isFolder) {
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not a folder"));
    }
    if (located->entry->attributes & Attribute::ReadOnly) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is read-only"));
    }
    const QString path = located->pathOf(*located->entry);
    // The content is read first, so that a folder still in use gets a clear reason instead of
    // whatever mrd says about it.
    const auto inside = readFolder(place.volume, path, drivePath);
    if (!inside) {
        return inside.status();
    }
    if (!inside->isEmpty()) {
        return failure(FileError::PathFileAccess, drivePath, QStringLiteral("is not empty"));
    }
    const auto removed = runOn(place.volume, QStringLiteral("mrd"), {path}, drivePath);
    return removed ? Status::success() : removed.status();
}

Result<quint32> ImageDrive::attributes(const Machine& machine, const QString& drivePath) const
{
    const auto info = entryInfo(machine, drivePath);
    if (!info) {
        return info.status();
    }
    return info->attributes;
}

Status ImageDrive::setAttributes(const Machine& machine, const QString& drivePath,
                                 quint32 attributes) const
{
    const Status rootRefusal =
        failure(FileError::PermissionDenied, drivePath,
                QStringLiteral("a drive's root has no attributes to change"));
    // Directory and Normal are not attributes mattrib sets. A request for Normal alone gives 0
    // here, and attributeArguments then turns it into -r -h -s -a, clearing all four.
    const quint32 wanted = attributes & ~(Attribute::Directory | Attribute::Normal);
    // Nothing to do when the attributes are already so: the kept folders
    // tell without the lock, whose taking looks at every process.
    if (const auto place = placeOf(machine, drivePath); place && !place->isRoot()) {
        // A path that cannot be resolved or found is not reported here: the steps under the lock
        // meet the same failure and return it.
        if (const auto known = locate(place.value());
            known && known->entry && (known->entry->attributes & ~Attribute::Directory) == wanted) {
            return Status::success();
        }
    }
    const auto locked = lockedPlace(machine, drivePath, rootRefusal);
    if (!locked) {
        return locked.status();
    }
    const Place& place = locked->place;
    const auto located = locateForChange(place);
    if (!located) {
        return located.status();
    }
    if (!located->entry) {
        return missing(place);
    }
    // Checked again, because the entry may have changed between the look without the lock and the
    // moment the lock was had.
    if ((located->entry->attributes & ~Attribute::Directory) == wanted) {
        return Status::success();
    }
    ChangeGuard guard(place.volume);
    const auto set =
        runOn(place.volume, QStringLiteral("mattrib"),
              attributeArguments(attributes) << located->pathOf(*located->entry), drivePath);
    if (!set) {
        return set.status();
    }
    // The update finds the entry by its short name, which mattrib does not change.
    const QString shortName = located->entry->shortName;
    guard.done(located->folder, [&](QList<Entry>& entries) {
        for (Entry& entry : entries) {
            if (entry.shortName == shortName) {
                // The directory bit stays as it was, so a folder made hidden is still listed as a
                // folder.
                entry.attributes = (entry.attributes & Attribute::Directory) | wanted;
            }
        }
        return true;
    });
    return Status::success();
}

// Picks a free name made of the prefix, a hexadecimal number and .tmp, creates it as an empty file
// and returns its drive path. The lock is held from reading the folder to the copy, so no other
// holder of the lock can take the name in between.
Result<QString> ImageDrive::createTempFile(const Machine& machine, const QString& folder,
                                           const QString& prefix) const
{
    const auto checked = temp_files::nameHead(prefix, u"\\/:*?\"<>|[]");
    if (!checked) {
        return checked.status();
    }
    const QString& head = checked.value();
    const QString drivePath = temp_files::withoutTrailingSeparators(folder);
    // The added x is a placeholder for the name not chosen yet; it makes the given folder the one
    // that is located.
    auto place = placeOf(machine, drivePath + QStringLiteral("\\x"));
    if (!place) {
        return place.status();
    }
    const auto lock = WriteLock::take(place->volume);
    if (!lock) {
        return lock.status();
    }
    // What changed is not followed: the kept folders are forgotten.
    const ChangeGuard guard(place->volume);
    const auto located = locateForChange(place.value());
    if (!located) {
        return located.status();
    }
    // An empty host file, because mcopy needs something to copy from.
    const auto empty = hostCopyOf({}, {}, folder);
    if (!empty) {
        return empty.status();
    }
    // The upper bound is excluded, so the start lies between 1 and 0xffff. A random start makes it
    // likely that the first name tried is free.
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 step = 0; step < 0xffff; ++step) {
        // Runs through the numbers 1 to 0xffff once each and never gives 0. From start 0xffff the
        // first number is 65534 % 65535 + 1 = 65535, the next 65535 % 65535 + 1 = 1.
        const quint32 number = (start + step - 1) % 0xffff + 1;
        const QString name = head + QString::number(number, 16) + QStringLiteral(".tmp");
        if (findIn(located->siblings, name)) {
            continue;
        }
        const auto made =
            runOn(place->volume, QStringLiteral("mcopy"),
                  {empty.value()->fileName(), inFolder(located->folder, name)}, folder);
        // A failed copy ends the search; only a name already taken leads on to the next number.
        if (!made) {
            return made.status();
        }
        // Built from the caller's folder, not from the resolved place, so the path comes back in
        // the caller's spelling.
        return drivePath + QLatin1Char('\\') + name;
    }
    // Reached only when all 65535 numbers are taken for this prefix.
    return Result<QString>::failure(FileError::AlreadyExists,
                                    QStringLiteral("%1: no free temporary name").arg(folder));
}

} // namespace vistamond::platform::image
