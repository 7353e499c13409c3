// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths of an image drive taken apart and found on the image, and what an
// interrupted write left behind.

#include "platform/FileError.h"
#include "platform/images/FolderCache.h"
#include "platform/images/ImageLock.h"
#include "platform/images/ImageTools.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace vistamond::platform::image {

// The long-name prefixes of the program's own temporary entries: the new
// content before it is renamed into place, and the old one while it is
// moved aside.
extern const QString newPrefix;
extern const QString oldPrefix;
bool isLeftover(const QString& name);

// ".." resolved and the names checked.
struct Place {
    Volume volume;
    QStringList components;
    QString drivePath;

    bool isRoot() const { return components.isEmpty(); }
    QString name() const { return components.isEmpty() ? QString() : components.last(); }
    QStringList folderComponents() const { return components.mid(0, components.size() - 1); }
};

Result<Place> placeOf(const Machine& machine, const QString& drivePath);

struct Located {
    QString folder; // tool path of the folder that holds the entry
    QList<Entry> siblings;
    std::optional<Entry> entry;

    QString pathOf(const Entry& of) const { return inFolder(folder, of.shortName); }
};

// Finds the folder of the components, each one by its short name.
Result<QString> folderPath(const Place& place, const QStringList& components, bool exact = false);
Result<Located> locate(const Place& place);

// mattrib's arguments that give an entry these attributes.
QStringList attributeArguments(quint32 attributes);

// Puts right what an interrupted write left in a folder; the lock must be
// held. Gives whether anything was found.
Result<bool> recoverFolder(const Volume& volume, const QString& folder, const QList<Entry>& entries,
                           const QString& drivePath);

// A place of an image about to be changed, with its volume's write lock,
// held as long as this lives.
struct LockedPlace {
    Place place;
    std::shared_ptr<WriteLock> lock;
};

Result<LockedPlace> lockedPlace(const Machine& machine, const QString& drivePath,
                                const Status& rootRefusal);
// Locates a path for a change, the folder's leftovers put right first.
Result<Located> locateForChange(const Place& place);

Status missing(const Place& place);

// A host file holding data, for mcopy to copy onto the image.
Result<std::unique_ptr<QTemporaryFile>>
hostCopyOf(const QByteArray& data, const QDateTime& modified, const QString& drivePath);

// The tool path of an entry just made under a name.
Result<QString> madePath(const Place& place, const QString& folder, const QString& name);

} // namespace vistamond::platform::image
