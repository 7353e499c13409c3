// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/ImageDrive.h"

#include "platform/Attributes.h"
#include "platform/DiskImage.h"
#include "platform/HostFiles.h"
#include "platform/Trash.h"
#include "platform/drives/CrossDrive.h"
#include "platform/images/DirectReads.h"
#include "platform/images/FolderCache.h"
#include "platform/images/ImageLock.h"
#include "platform/images/ImagePlaces.h"
#include "platform/images/ImageTools.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vistamond::platform::image {

// Answers file operations for a drive kept as a FAT file system in an image file, by resolving
// drive paths to places on a volume and reading folders and files from there. Path lookups start
// with placeOf(), then locate() or readFolder() fetches the entries they compare names with.
// Larger jobs, such as copying a tree out, deleting one or sending it to the trash, are built from
// the single-entry operations and stop at the first failure. Host copies for readableHostPath()
// share one process-wide table behind a mutex, and leftover recovery takes the image's write lock
// before it changes a folder.
Result<DiskIdentity> ImageDrive::presentIdentity() const
{
    const QString& image = drive().image;
    const auto info = host::statPath(image);
    if (!info) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound, QStringLiteral("the disk image %1 is missing").arg(image));
    }
    // A folder, device or pipe at the image path stops here, before volumeOf() is asked about it,
    // and the message says which kind it is.
    if (!S_ISREG(info->st_mode)) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound, QStringLiteral("%1 is not a disk image file (%2)")
                                         .arg(image, host::notRegularReason(info->st_mode)));
    }
    // The volume as the tools reach it: the sectors behind a header, or the
    // raw view of a format only QEMU reads.
    const auto volume = volumeOf(drive());
    if (!volume) {
        return volume.status();
    }
    // The place to read comes from volumeOf(), since it can differ from the configured file; the
    // error still names the configured image.
    const auto identity = fatVolumeIdentity(volume->image, volume->offset);
    if (!identity) {
        return Result<DiskIdentity>::failure(
            FileError::PathNotFound, QStringLiteral("the FAT file system of %1 cannot be read (%2)")
                                         .arg(image, identity.message()));
    }
    return identity;
}

// Component names are checked first, so a bad name is reported as such whatever checkRoot says.
// Only then does checkRoot choose between the image file's own path and a refusal.
Result<QString> ImageDrive::hostPath(const Machine&, const DrivePathParts& parts,
                                     const QString& drivePath, bool checkRoot) const
{
    // A drive on a disk image has no host path: its files are reached
    // through the machine layer's operations alone.
    for (const QString& component : parts.components) {
        if (component == QLatin1String(".") || component == QLatin1String("..")) {
            continue;
        }
        if (const auto name = checkComponentName(component); !name) {
            return name.status();
        }
    }
    // Every path on the drive gives the same answer here, the image file itself, so the result
    // cannot be used to open the entry that drivePath names.
    if (!checkRoot) {
        return drive().image;
    }
    return Result<QString>::failure(
        FileError::PathFileAccess,
        QStringLiteral("\"%1\" is on the disk image %2, which is not a host folder")
            .arg(drivePath, drive().image));
}

// The key is built from the canonical path without its drive letter. With the image /v/d.img at
// offset 32256, D:\docs\a.txt becomes "image:/v/d.img@@32256:\DOCS\A.TXT", and a second letter on
// that partition gives the same key. A path that does not exist has no canonical form and so no
// key.
std::optional<EntryKey> ImageDrive::entryKey(const Machine& machine, const QString& drivePath) const
{
    const auto canonical = canonicalPath(machine, drivePath);
    if (!canonical) {
        return std::nullopt;
    }
    // Two letters on one partition of one image name the same entries.
    return EntryKey{QStringLiteral("image:") + drive().image + QStringLiteral("@@") +
                        QString::number(drive().imageOffset) + canonical->mid(1),
                    QLatin1Char('\\')};
}

// Turns a pattern into one full path for each matching entry. A path without wildcards is handed
// back without a look at the image; moveToTrash() finds out later whether it exists.
Result<QStringList> ImageDrive::trashCandidates(const Machine& machine,
                                                const QString& drivePath) const
{
    const auto parts = splitDrivePath(drivePath);
    if (!parts || parts->components.isEmpty() || !host::hasWildcards(parts->components.last())) {
        return QStringList{drivePath};
    }
    // The mask asks for folders besides files but not for hidden or system entries, so a pattern
    // leaves those two kinds alone.
    const auto matching = list(machine, drivePath, Attribute::Directory);
    if (!matching) {
        return matching.status();
    }
    QStringList candidates;
    for (const ListEntry& entry : matching.value()) {
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String("..")) {
            candidates.append(parts->folder() + QLatin1Char('\\') + entry.name);
        }
    }
    return candidates;
}

// The copy must be complete before anything is deleted, so a failed copy leaves the image as it
// was. If the deletion fails part way, its error is returned although the trash already has the
// copy.
Status ImageDrive::moveToTrash(const Machine& machine, const Trash& trash,
                               const QString& candidate) const
{
    const auto parts = splitDrivePath(candidate);
    // A drive's root has no components, hence no name to file in the trash, and is refused.
    if (!parts || parts->components.isEmpty()) {
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("%1: cannot go to the trash").arg(candidate));
    }
    if (const auto info = entryInfo(machine, candidate); !info) {
        return info.status();
    }
    const QString origin =
        drive().image + QLatin1Char('/') + parts->components.join(QLatin1Char('/'));
    // The trash picks the target path and calls back to have it filled. copyOut() creates that
    // target itself and fails if something is already there.
    const Status copied =
        trash.receiveCopy(parts->components.last(), origin, [&](const QString& target) {
            return copyOut(machine, candidate, target);
        });
    if (!copied) {
        return copied;
    }
    return removeTree(machine, candidate);
}

Status ImageDrive::copyFileFrom(const Machine& machine, const DriveAccess& sourceDrive,
                                const QString& source, const QString& destination) const
{
    return copyThroughMemory(machine, sourceDrive, source, *this, destination);
}

// The test compares the two objects, not image and offset, so two letters mapped to one partition
// still take the route across drives.
Status ImageDrive::moveEntryFrom(const Machine& machine, const DriveAccess& sourceDrive,
                                 const QString& source, const QString& target) const
{
    // One letter is one drive: the same image and partition.
    if (&sourceDrive == this) {
        return moveWithin(machine, source, target);
    }
    return moveAcrossDrives(machine, source, target);
}

Result<EntryInfo> ImageDrive::entryInfo(const Machine& machine, const QString& drivePath) const
{
    const auto place = placeOf(machine, drivePath);
    if (!place) {
        return place.status();
    }
    // The root of a FAT volume has no directory entry describing it, so its answer is made up
    // here, with size and time left at their defaults.
    if (place->isRoot()) {
        EntryInfo info;
        info.isFolder = true;
        info.attributes = Attribute::Directory;
        return info;
    }
    const auto located = locate(place.value());
    if (!located) {
        return located.status();
    }
    // Here the lookup itself worked but the folder holds no such name, which is a different
    // outcome from a folder that could not be read.
    if (!located->entry) {
        return missing(place.value());
    }
    EntryInfo info;
    info.isFolder = located->entry->isFolder;
    info.size = located->entry->size;
    info.attributes = located->entry->attributes;
    info.modified = located->entry->modified;
    return info;
}

// Splits the pattern into a folder and a name pattern, reads the whole folder, then filters its
// entries one by one. The mask widens the result: plain files need no bit, while folders, hidden
// entries and system entries each need theirs.
Result<QList<ListEntry>> ImageDrive::list(const Machine& machine, const QString& pattern,
                                          quint32 mask) const
{
    const auto parts = splitDrivePath(pattern);
    if (!parts) {
        return failure(FileError::PathNotFound, pattern);
    }
    // A trailing separator asks for the contents of the folder: "D:\DOCS\" lists what DOCS holds,
    // while "D:\DOCS" looks for the entry DOCS in the root.
    const bool ownEntries = pattern.endsWith(QLatin1Char('\\')) ||
                            pattern.endsWith(QLatin1Char('/')) || parts->components.isEmpty();
    QString namePattern = QStringLiteral("*");
    QString folderPathText = pattern;
    if (!ownEntries) {
        namePattern = parts->components.last();
        folderPathText = parts->folder();
        for (const QChar c : namePattern) {
            // The wildcards * and ? are left out of this set because a name pattern may hold them.
            if (c.unicode() < 32 || QStringLiteral("\\/:\"<>|").contains(c)) {
                return failure(FileError::BadFileName, namePattern,
                               QStringLiteral("the name holds a character Windows does not allow"));
            }
        }
    }
    const auto place = placeOf(machine, folderPathText);
    if (!place) {
        return place.status();
    }
    const auto folder = folderPath(place.value(), place->components);
    if (!folder) {
        return folder.status();
    }
    const auto entries = readFolder(place->volume, folder.value(), folderPathText);
    if (!entries) {
        return entries.status();
    }

    const bool wantFolders = mask & Attribute::Directory;
    const bool wildcard = host::hasWildcards(namePattern);
    QString exactName;
    // "." and ".." skip the name check and leave exactName empty, so for them no stored entry
    // matches and the result can hold dot entries alone.
    if (!wildcard && namePattern != QLatin1String(".") && namePattern != QLatin1String("..")) {
        const auto name = checkComponentName(namePattern);
        if (!name) {
            return name.status();
        }
        exactName = name.value();
    }
    QList<ListEntry> result;
    // The dot entries are supplied here rather than taken from the folder's entries. A root has
    // none, and they count as folders, so the mask must ask for them.
    if (!place->isRoot() && wantFolders) {
        for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
            if (matchesWildcard(namePattern, dots)) {
                result.append({dots, Attribute::Directory});
            }
        }
    }
    // The exact name is looked up once over the whole folder; the loop then recognises the entry
    // by its short name, which is unique within a FAT folder.
    std::optional<Entry> exact;
    if (!wildcard && !exactName.isEmpty()) {
        exact = findIn(entries.value(), exactName);
    }
    for (const Entry& entry : entries.value()) {
        // Leftovers of interrupted writes stay out of every listing, even when asked for by their
        // exact name; recoverLeftovers() reads the folder by another way to see them.
        if (isLeftover(entry.name)) {
            continue;
        }
        // Either name may match, as on Windows: *.HTM can find page.html through a short name such
        // as PAGE~1.HTM.
        if (wildcard) {
            if (!matchesWildcard(namePattern, entry.name) &&
                !matchesWildcard(namePattern, entry.shortName)) {
                continue;
            }
        } else if (!exact || exact->shortName != entry.shortName) {
            continue;
        }
        // An entry whose name checkComponentName() refuses or would spell differently is left out,
        // because a path built from the listed name would not lead back to it unchanged.
        const auto spelled = checkComponentName(entry.name);
        if (!spelled || spelled.value() != entry.name) {
            continue;
        }
        // What remains after masking is any hidden or system bit the caller did not ask for. An
        // entry with both bits is skipped if the mask holds just one of them.
        if (entry.attributes & (Attribute::Hidden | Attribute::System) & ~mask) {
            continue;
        }
        if (entry.isFolder && !wantFolders) {
            continue;
        }
        result.append({entry.name, entry.attributes});
    }
    return result;
}

// Walks down from the root, reading each folder by the short names found so far and adding the
// stored short name of the next component. "D:\My Documents\a.txt" may thus become
// "D:\MYDOCU~1\A.TXT". Every component has to exist, the last one too.
Result<QString> ImageDrive::shortPath(const Machine& machine, const QString& drivePath) const
{
    const auto place = placeOf(machine, drivePath);
    if (!place) {
        return place.status();
    }
    QStringList shortNames;
    for (qsizetype at = 0; at < place->components.size(); ++at) {
        const auto entries = readFolder(place->volume, toolFolder(shortNames), drivePath);
        if (!entries) {
            return entries.status();
        }
        const auto found = findIn(entries.value(), place->components[at]);
        // A file in the middle of the path counts as missing, since nothing can lie below it. For
        // D:\A\B\C, a missing B gives PathNotFound and a missing C gives FileNotFound.
        if (!found || (at + 1 < place->components.size() && !found->isFolder)) {
            return failure(at + 1 == place->components.size() ? FileError::FileNotFound
                                                              : FileError::PathNotFound,
                           drivePath);
        }
        shortNames.append(found->shortName.toUpper());
    }
    QString result =
        QString(place->volume.letter) + QStringLiteral(":\\") + shortNames.join(QLatin1Char('\\'));
    // A separator at the end of the input is kept. The root already ends in one, because joining
    // no names leaves "D:\", so it is not doubled.
    if ((drivePath.endsWith(QLatin1Char('\\')) || drivePath.endsWith(QLatin1Char('/'))) &&
        !result.endsWith(QLatin1Char('\\'))) {
        result += QLatin1Char('\\');
    }
    return result;
}

Result<QString> ImageDrive::canonicalPath(const Machine& machine, const QString& drivePath) const
{
    return shortPath(machine, drivePath);
}

// Tries to read the file's data straight from the volume and falls back to mcopy. Both results are
// measured against the size in the directory entry, so a short read is not passed off as the file.
Result<QByteArray> ImageDrive::readFile(const Machine& machine, const QString& drivePath) const
{
    const auto place = placeOf(machine, drivePath);
    if (!place) {
        return place.status();
    }
    if (place->isRoot()) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    }
    const auto located = locate(place.value());
    if (!located) {
        return located.status();
    }
    if (!located->entry) {
        return missing(place.value());
    }
    if (located->entry->isFolder) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    }
    // A failed direct read or one of the wrong size is no error yet; it only means that mcopy gets
    // its turn.
    if (const auto direct = readFileDirectly(place->volume, *located->entry);
        direct && direct->size() == located->entry->size) {
        return direct.value();
    }
    // The target "-" makes mcopy write the file to its standard output, so no temporary host file
    // is needed.
    const auto copied = runOn(place->volume, QStringLiteral("mcopy"),
                              {located->pathOf(*located->entry), QStringLiteral("-")}, drivePath);
    if (!copied) {
        return copied.status();
    }
    if (copied->out.size() != located->entry->size) {
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the file on the disk image could not be read whole"));
    }
    return copied->out;
}

// Finds or makes the host copy under a key of image, offset and canonical path, so different
// spellings of one path share a copy. A stored stamp tells whether that copy still fits the image.
Result<QString> ImageDrive::readableHostPath(const Machine& machine, const QString& drivePath) const
{
    const auto canonical = canonicalPath(machine, drivePath);
    if (!canonical) {
        return canonical;
    }
    const auto info = entryInfo(machine, drivePath);
    if (!info) {
        return info.status();
    }
    if (info->isFolder) {
        return failure(FileError::PermissionDenied, drivePath, QStringLiteral("is a folder"));
    }
    // One private folder for the process, removed when it ends.
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> folder;
    static QHash<QString, std::pair<QString, QString>> copies; // drive path -> (stamp, file)
    // Held until the method returns, so threads take turns through the check, the read and the
    // write, and none can replace a table entry that another is using.
    QMutexLocker locker(&mutex);
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                 QStringLiteral("/vistamond-read-XXXXXX"));
        if (!folder->isValid()) {
            return failure(
                FileError::PathFileAccess, drivePath,
                QStringLiteral("no private folder for a copy: %1").arg(folder->errorString()));
        }
    }
    const auto drive = machine.drive(canonical->at(0));
    // Unlike entryKey(), this key keeps the drive letter, so two letters on one partition get
    // separate copies.
    const QString key =
        drive->image + QLatin1Char('@') + QString::number(drive->imageOffset) + canonical.value();
    // The listing's times are in minutes: a file rewritten with as many
    // bytes within a minute would look the same, so any change of the image
    // file makes a new copy.
    const auto place = placeOf(machine, drivePath);
    if (!place) {
        return place.status();
    }
    // Taken before the data is read: if the image changes during the read, the copy carries the
    // older stamp and the next call makes a new one. Without a signature, the stamp rests on size
    // and attributes.
    const auto signature = signatureOf(place->volume);
    const QString stamp = QStringLiteral("%1/%2/%3/%4/%5")
                              .arg(info->size)
                              .arg(info->attributes)
                              .arg(signature ? nanoseconds(signature->modified) : 0)
                              .arg(signature ? nanoseconds(signature->changed) : 0)
                              .arg(signature ? qint64(signature->inode) : 0);
    const auto known = copies.constFind(key);
    // A matching stamp is not enough, as the copy may have been deleted from the temporary folder
    // in the meantime.
    if (known != copies.constEnd() && known->first == stamp && host::statPath(known->second)) {
        return known->second;
    }
    const auto data = readFile(machine, drivePath);
    if (!data) {
        return data.status();
    }
    // The copy keeps the file's name (decoders go by its extension) in a
    // folder of its own.
    const QString holder = folder->path() + QLatin1Char('/') + QString::number(copies.size());
    const QString name = canonical->mid(canonical->lastIndexOf(QLatin1Char('\\')) + 1);
    const QString path = holder + QLatin1Char('/') + name;
    // The iterator is still valid, because the table has not been changed since the lookup.
    if (known != copies.constEnd()) {
        QFile::remove(known->second);
    }
    QDir().mkpath(holder);
    QFile file(path);
    // A copy already at this path is read-only and would refuse to be opened for writing, so it is
    // unlinked first.
    file.remove();
    // The flush brings out errors such as a full disk while they can still be reported; at close()
    // they would go unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(data.value()) != data->size() ||
        !file.flush()) {
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the copy failed: %1").arg(file.errorString()));
    }
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0400);
    // Recorded only after a complete write, so a failed attempt does not enter the table as a
    // usable copy.
    copies.insert(key, {stamp, path});
    return path;
}

// The names of what a folder of an image holds, files and folders, hidden
// and system ones too, without "." and ".."; folder is its drive path without a separator at the
// end.
Result<QStringList> ImageDrive::namesIn(const Machine& machine, const QString& folder) const
{
    // The mask lifts the attribute filters alone; the other filters of list() still apply. The
    // folder comes without a trailing separator because one is added here.
    const auto entries = list(machine, folder + QStringLiteral("\\*"),
                              Attribute::Directory | Attribute::Hidden | Attribute::System);
    if (!entries) {
        return entries.status();
    }
    QStringList names;
    for (const ListEntry& entry : entries.value()) {
        if (entry.name != QLatin1String(".") && entry.name != QLatin1String("..")) {
            names.append(entry.name);
        }
    }
    return names;
}

// Works depth first and calls itself for each entry of a folder. A failure ends the whole copy and
// leaves what was already written at the target, so cleaning up falls to the caller.
Status ImageDrive::copyOut(const Machine& machine, const QString& drivePath,
                           const QString& hostTarget) const
{
    const auto info = entryInfo(machine, drivePath);
    if (!info) {
        return info.status();
    }
    if (!info->isFolder) {
        const auto data = readFile(machine, drivePath);
        if (!data) {
            return data.status();
        }
        QFile file(hostTarget);
        // NewOnly makes the open fail on an existing file, so nothing on the host is overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(data.value()) != data->size() || !file.flush()) {
            return Status::failure(FileError::PathFileAccess,
                                   QStringLiteral("%1: %2").arg(hostTarget, file.errorString()));
        }
        return Status::success();
    }
    // An existing folder makes this fail too, so trees are not merged. Mode 0700 keeps the copied
    // folder closed to other users.
    if (::mkdir(host::encodeName(hostTarget).constData(), 0700) != 0) {
        return host::lastError(hostTarget);
    }
    QString folder = drivePath;
    // Trailing separators go, so that adding one and a name gives a well-formed path: "D:\"
    // becomes "D:" and then "D:\NAME".
    while (folder.endsWith(QLatin1Char('\\'))) {
        folder.chop(1);
    }
    const auto names = namesIn(machine, folder);
    if (!names) {
        return names.status();
    }
    for (const QString& name : names.value()) {
        const Status copied =
            copyOut(machine, folder + QLatin1Char('\\') + name, host::join(hostTarget, name));
        if (!copied) {
            return copied;
        }
    }
    return Status::success();
}

// Deletes the contents before the folder that holds them, so removeFolder() comes last at every
// level. There is no rollback: after a failure, the entries already deleted stay deleted.
Status ImageDrive::removeTree(const Machine& machine, const QString& drivePath) const
{
    const auto info = entryInfo(machine, drivePath);
    if (!info) {
        return info.status();
    }
    if (!info->isFolder) {
        // deleteFiles() also accepts patterns, but a name on a FAT volume cannot contain * or ?,
        // so a name taken from a listing stands for one file.
        return deleteFiles(machine, drivePath);
    }
    QString folder = drivePath;
    while (folder.endsWith(QLatin1Char('\\'))) {
        folder.chop(1);
    }
    const auto names = namesIn(machine, folder);
    if (!names) {
        return names.status();
    }
    for (const QString& name : names.value()) {
        const Status removed = removeTree(machine, folder + QLatin1Char('\\') + name);
        if (!removed) {
            return removed;
        }
    }
    return removeFolder(machine, folder);
}

void ImageDrive::recoverLeftovers(const Machine& machine) const
{
    const Drive& drive = this->drive();
    // The final "x" is a placeholder that need not exist. These lookups resolve the folder around
    // the last component, so "C:\x" leads to the root and its entries.
    QStringList folders{QString(drive.letter) + QStringLiteral(":\\x")};
    // The Windows folder is added only if it lies on this drive; otherwise the root alone is
    // looked at.
    if (const auto windows = splitDrivePath(machine.windowsFolder());
        windows && windows->letter == drive.letter) {
        folders.append(machine.windowsFolder() + QStringLiteral("\\x"));
    }
    // Both folders are read in one go, and kept for what follows.
    QStringList toolFolders;
    std::optional<Volume> volume;
    for (const QString& folder : folders) {
        const auto place = placeOf(machine, folder);
        if (!place) {
            break;
        }
        volume = place->volume;
        if (const auto path = folderPath(place.value(), place->folderComponents())) {
            toolFolders.append(path.value());
        }
    }
    // The result is dropped because the point is to have both folders kept for the locate() calls
    // below. With a single folder there is nothing to combine.
    if (volume && toolFolders.size() > 1) {
        (void)readFolders(*volume, toolFolders, folders.first());
    }
    for (const QString& folder : folders) {
        const auto place = placeOf(machine, folder);
        if (!place) {
            break;
        }
        const auto located = locate(place.value());
        // An unreadable folder is skipped and the next one still gets its turn, whereas a failure
        // of placeOf() or of the lock ends the whole pass.
        if (!located) {
            continue;
        }
        bool any = false;
        for (const Entry& entry : located->siblings) {
            any = any || isLeftover(entry.name);
        }
        // The lock is asked for only when a leftover was seen. Taking it can wait for another
        // program and check the whole FAT, which a drive without leftovers is spared.
        if (!any) {
            continue;
        }
        // Held to the end of this round, so it covers recoverFolder(). If it cannot be had, the
        // leftovers stay for a later attempt and no error is reported, as the method returns
        // nothing.
        const auto lock = WriteLock::take(place->volume);
        if (!lock) {
            break;
        }
        recoverFolder(place->volume, located->folder, located->siblings, folder);
    }
}

} // namespace vistamond::platform::image
