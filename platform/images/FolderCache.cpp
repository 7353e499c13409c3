// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/images/FolderCache.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/images/DirectReads.h"

#include <QHash>
#include <QMutex>

#include <time.h>

namespace vistamond::platform::image {

// The tool path of a folder from its components: "::/" for the root.
QString toolFolder(const QStringList& shortComponents)
{
    return QStringLiteral("::/") + shortComponents.join(QLatin1Char('/'));
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// One line of mdir's listing: the 8.3 name in its columns, the size or
// <DIR>, date and time, and the long name when the entry has one.
const QRegularExpression& mdirLine()
{
    static const QRegularExpression line(QStringLiteral(
        R"(^(.{8}) (.{3}) +(<DIR>|\d+) +(\d{4})-(\d\d)-(\d\d) +(\d{1,2}):(\d\d)(?::(\d\d))?(?:  (.*))?\s*$)"));
    return line;
}

// Reads folders from the image itself where it can, else with the tools:
// the entries of each folder, in the order given.
Result<QList<QList<Entry>>> readFoldersFresh(const Volume& volume, const QStringList& folders,
                                             const QString& drivePath)
{
    if (auto direct = readFoldersDirectly(volume, folders)) {
        return std::move(direct).value();
    }
    return readFoldersWithTools(volume, folders, drivePath);
}

Result<QList<QList<Entry>>> readFoldersWithTools(const Volume& volume, const QStringList& folders,
                                                 const QString& drivePath)
{
    // -f: the free space, which a large FAT32 volume counts over its whole
    // FAT, is not asked for.
    QStringList listed{QStringLiteral("-a"), QStringLiteral("-f")};
    for (const QString& folder : folders) {
        listed.append(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
    const auto directory = runOn(volume, QStringLiteral("mdir"), listed, drivePath);
    if (!directory) {
        if (directory.error() == FileError::FileNotFound) {
            return failure(FileError::PathNotFound, drivePath);
        }
        return directory.status();
    }
    // One section a folder, each under its "Directory for" line.
    QList<QList<Entry>> all;
    QList<bool> sawDots;
    for (const QByteArray& raw : directory->out.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        if (text.startsWith(QLatin1String("Directory for "))) {
            all.append(QList<Entry>());
            sawDots.append(false);
            continue;
        }
        const auto match = mdirLine().match(text);
        if (!match.hasMatch() || all.isEmpty()) {
            continue;
        }
        const QString base = match.captured(1).trimmed();
        const QString extension = match.captured(2).trimmed();
        if (base.isEmpty()) {
            continue;
        }
        Entry entry;
        entry.shortName = extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
        if (entry.shortName == QLatin1String(".") || entry.shortName == QLatin1String("..")) {
            sawDots.last() = true;
            continue;
        }
        entry.isFolder = match.captured(3) == QLatin1String("<DIR>");
        entry.size = entry.isFolder ? 0 : match.captured(3).toLongLong();
        const QString longName = match.captured(10);
        entry.name = longName.isEmpty() ? entry.shortName : longName;
        entry.modified = QDateTime(
            QDate(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt()),
            QTime(match.captured(7).toInt(), match.captured(8).toInt(), match.captured(9).toInt()));
        entry.attributes = entry.isFolder ? Attribute::Directory : 0;
        all.last().append(entry);
    }
    if (all.size() != folders.size()) {
        return failure(FileError::PathFileAccess, drivePath,
                       QStringLiteral("the folder listing of the disk image was not understood"));
    }
    QStringList patterns;
    for (qsizetype at = 0; at < folders.size(); ++at) {
        // Only a folder other than the root lists "." and "..": a file
        // given as a folder is not one.
        if (folders[at] != QLatin1String("::/") && !sawDots[at]) {
            return failure(FileError::PathNotFound, drivePath);
        }
        if (!all[at].isEmpty()) {
            patterns.append(inFolder(folders[at], QStringLiteral("*")));
        }
    }
    if (patterns.isEmpty()) {
        return all;
    }

    const auto attributes = runOn(volume, QStringLiteral("mattrib"), patterns, drivePath);
    if (!attributes) {
        return attributes.status();
    }
    // mattrib shows the attribute letters, then the path as "::/..." with
    // the long name (or the short one).
    QList<QHash<QString, quint32>> byName(folders.size());
    for (const QByteArray& raw : attributes->out.split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const qsizetype at = text.indexOf(QLatin1String("::/"));
        if (at < 0) {
            continue;
        }
        const QString flags = text.left(at);
        const QString path = text.mid(at);
        quint32 bits = 0;
        if (flags.contains(QLatin1Char('A'))) {
            bits |= Attribute::Archive;
        }
        if (flags.contains(QLatin1Char('S'))) {
            bits |= Attribute::System;
        }
        if (flags.contains(QLatin1Char('H'))) {
            bits |= Attribute::Hidden;
        }
        if (flags.contains(QLatin1Char('R'))) {
            bits |= Attribute::ReadOnly;
        }
        for (qsizetype folder = 0; folder < folders.size(); ++folder) {
            const QString prefix = inFolder(folders[folder], QString());
            if (!path.startsWith(prefix, Qt::CaseInsensitive)) {
                continue;
            }
            const QString name = path.mid(prefix.size());
            // The root's prefix also starts the paths of the folders in it.
            if (!name.contains(QLatin1Char('/'))) {
                byName[folder].insert(name, bits);
            }
        }
    }
    for (qsizetype folder = 0; folder < folders.size(); ++folder) {
        for (Entry& entry : all[folder]) {
            const auto found = byName[folder].constFind(entry.name);
            if (found != byName[folder].constEnd()) {
                entry.attributes |= found.value();
            } else if (const auto byShort = byName[folder].constFind(entry.shortName);
                       byShort != byName[folder].constEnd()) {
                entry.attributes |= byShort.value();
            }
        }
    }
    return all;
}

// --- What the folders held ---------------------------------------------------

std::optional<Signature> signatureOf(const Volume& volume)
{
    const auto info = host::statPath(volume.image);
    if (!info) {
        return std::nullopt;
    }
    return Signature{info->st_dev, info->st_ino, info->st_size, info->st_mtim, info->st_ctim};
}

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

qint64 realNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

namespace {

struct VolumeCache {
    std::optional<Signature> signature;
    bool trusted = false;
    QHash<QString, QList<Entry>> folders;
};

QMutex cacheMutex;
QHash<QString, VolumeCache>& caches()
{
    static QHash<QString, VolumeCache> all;
    return all;
}

QString cacheKey(const QString& folder)
{
    QString key = folder.toUpper();
    while (key.size() > 3 && key.endsWith(QLatin1Char('/'))) {
        key.chop(1);
    }
    return key;
}

} // namespace

// Reads the folders not kept yet, all at once, and keeps them; gives the
// entries of each folder in the order given.
Result<QList<QList<Entry>>> readFolders(const Volume& volume, const QStringList& folders,
                                        const QString& drivePath)
{
    QList<QList<Entry>> result(folders.size());
    QStringList missing;
    QList<qsizetype> missingAt;
    const auto before = signatureOf(volume);
    {
        QMutexLocker locker(&cacheMutex);
        const VolumeCache& cache = caches()[volume.spec()];
        for (qsizetype at = 0; at < folders.size(); ++at) {
            if (before && cache.signature == before && cache.trusted) {
                const auto found = cache.folders.constFind(cacheKey(folders[at]));
                if (found != cache.folders.constEnd()) {
                    result[at] = found.value();
                    continue;
                }
            }
            missing.append(folders[at]);
            missingAt.append(at);
        }
    }
    if (missing.isEmpty()) {
        return result;
    }
    const qint64 started = realNow();
    auto read = readFoldersFresh(volume, missing, drivePath);
    if (!read) {
        return read.status();
    }
    for (qsizetype at = 0; at < missing.size(); ++at) {
        result[missingAt[at]] = read.value()[at];
    }
    if (!before || !(signatureOf(volume) == before)) {
        return result;
    }
    QMutexLocker locker(&cacheMutex);
    VolumeCache& cache = caches()[volume.spec()];
    const bool settled = started - nanoseconds(before->modified) > 20000000;
    if (!(cache.signature == before)) {
        cache.folders.clear();
        cache.signature = before;
        cache.trusted = settled;
    } else if (!cache.trusted && settled) {
        // What was read before the image had settled is not kept.
        cache.folders.clear();
        cache.trusted = true;
    }
    for (qsizetype at = 0; at < missing.size(); ++at) {
        cache.folders.insert(cacheKey(missing[at]), read.value()[at]);
    }
    return result;
}

Result<QList<Entry>> readFolder(const Volume& volume, const QString& folder,
                                const QString& drivePath)
{
    const auto read = readFolders(volume, {folder}, drivePath);
    if (!read) {
        return read.status();
    }
    return read->first();
}

// How deep a kept folder lies: 0 for the root "::/". The keys hold no "."
// or "..", so two keys of different depth never name the same folder.
qsizetype folderDepth(const QString& key)
{
    return key == QLatin1String("::/") ? 0 : key.count(QLatin1Char('/'));
}

// After this process changed the entries of one folder of the image under
// its lock (files written, deleted, attributes set; never a folder made,
// moved or removed): that folder is brought up to date by update (or
// dropped when update gives false or is empty). Every other folder holds
// what it held, so the folders at another depth are kept; one at the same
// depth under another key is dropped, as another spelling (long or short
// names) could name the changed folder.
void changedFolder(const Volume& volume, const QString& folder,
                   const std::function<bool(QList<Entry>&)>& update)
{
    const QString key = cacheKey(folder);
    const qsizetype depth = folderDepth(key);
    QMutexLocker locker(&cacheMutex);
    VolumeCache& cache = caches()[volume.spec()];
    cache.signature = signatureOf(volume);
    QHash<QString, QList<Entry>> kept;
    if (cache.trusted) {
        for (auto at = cache.folders.begin(); at != cache.folders.end(); ++at) {
            if (at.key() == key || folderDepth(at.key()) != depth) {
                kept.insert(at.key(), at.value());
            }
        }
    }
    cache.trusted = true;
    if (kept.contains(key) && (!update || !update(kept[key]))) {
        kept.remove(key);
    }
    cache.folders = kept;
}

// After a change whose effect is not followed: nothing kept is trusted.
void forgetFolders(const Volume& volume)
{
    QMutexLocker locker(&cacheMutex);
    caches().remove(volume.spec());
}

std::optional<Entry> findIn(const QList<Entry>& entries, const QString& name)
{
    // The exact spelling first, then any spelling, as FAT does.
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return entry;
        }
    }
    for (const Entry& entry : entries) {
        if (entry.matches(name)) {
            return entry;
        }
    }
    return std::nullopt;
}

// Whether a name can be handed to the tools as it is: they take * ? [ ]
// as wildcards, so a name holding them is given by its short name.
bool isPlain(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char('[') ||
            c == QLatin1Char(']') || c == QLatin1Char('*') || c == QLatin1Char('?')) {
            return false;
        }
    }
    return true;
}

// A located path: the folder that holds it, read, and the entry itself
// when it exists.

} // namespace vistamond::platform::image
