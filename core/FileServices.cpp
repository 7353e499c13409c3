// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileServices.h"

#include "core/Program.h"
#include "platform/Attributes.h"
#include "platform/Machine.h"

namespace vistamond::core {

namespace {

// A negative mask would set every bit of the platform's 32-bit mask; the
// listing only looks at the folder bit, so keep the 16 bits as given.
quint32 platformMask(qint16 mask)
{
    return quint32(quint16(mask));
}

bool hasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

bool fileExists(Program& program, const QString& path, qint16 mask)
{
    if (path.isEmpty()) {
        return false;
    }
    const quint32 listingMask = platformMask(mask);
    const bool wantFolders = (listingMask & platform::Attribute::Directory) != 0;
    const auto parts = platform::splitDrivePath(path);
    const bool ownEntries = path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
    // One name, or a folder asked for by its own entries, is answered from
    // that entry's attributes alone: listing a folder of thousands of sets
    // to learn that it is there would read every entry's attributes. A
    // wildcard, a drive root and the rare plain-files question about a
    // folder's own entries go through the listing itself.
    if (parts && !parts->components.isEmpty() && !hasWildcards(parts->components.last()) &&
        (!ownEntries || wantFolders)) {
        const platform::Result<quint32> attributes = platform::attributes(program.machine, path);
        if (!attributes) {
            return false;
        }
        const bool folder = (attributes.value() & platform::Attribute::Directory) != 0;
        if (ownEntries) {
            // The listing of a folder's own entries holds "." and "..",
            // hidden folder or not.
            return folder;
        }
        if (attributes.value() & (platform::Attribute::Hidden | platform::Attribute::System)) {
            return false;
        }
        return !folder || wantFolders;
    }
    const platform::Result<QList<platform::ListEntry>> entries =
        platform::list(program.machine, path, listingMask);
    return entries && !entries->isEmpty();
}

QString shortPath(Program& program, const QString& path)
{
    const platform::Result<QString> shortPath = platform::shortPath(program.machine, path);
    if (!shortPath) {
        return {};
    }
    // The old call offered a buffer of 250 characters; a longer short form
    // did not fit and gave nothing.
    const QString trimmed = shortPath->trimmed();
    return trimmed.size() < 250 ? trimmed : QString();
}

platform::Result<QStringList> listNames(Program& program, const QString& pattern, qint16 mask)
{
    const platform::Result<QList<platform::ListEntry>> entries =
        platform::list(program.machine, pattern, platformMask(mask));
    if (!entries) {
        return entries.status();
    }
    QStringList names;
    names.reserve(entries->size());
    for (const platform::ListEntry& entry : *entries) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace vistamond::core
