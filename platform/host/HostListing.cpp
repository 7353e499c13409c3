// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Listing.h"

#include "platform/Attributes.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/host/HostDrive.h"

#include <QSet>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace vistamond::platform {

namespace {

// Matches with backtracking over '*'. '?' takes one character, or none at
// the end of the name or before a '.', as DOS did ("LOGO?.SYS" matches
// "LOGO.SYS").
bool matchFrom(const QString& pattern, qsizetype p, const QString& name, qsizetype n)
{
    // Both indexes only move forward. The loop ends with the pattern used up, so the name must be
    // used up too, or "LOG" would match "LOGO".
    while (p < pattern.size()) {
        const QChar c = pattern[p];
        if (c == QLatin1Char('*')) {
            // A run of stars means the same as one. Folding it here keeps "**" from starting a
            // nested search for each star.
            while (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
                ++p;
            }
            if (p == pattern.size()) {
                return true;
            }
            // The bound includes name.size(), so the star can take everything that is left, as
            // well as nothing. "*B" against "ABB" fails at 0, matches a B at 1 but leaves one
            // over, and succeeds at 2.
            for (qsizetype at = n; at <= name.size(); ++at) {
                if (matchFrom(pattern, p, name, at)) {
                    return true;
                }
            }
            return false;
        }
        if (c == QLatin1Char('?')) {
            // Taking no character is tried first, but a '.' can still be taken as an ordinary
            // character below. "A?B" matches "A.B": the empty try compares 'B' with '.', fails,
            // and the '?' then takes the dot.
            if (n == name.size() || name[n] == QLatin1Char('.')) {
                if (matchFrom(pattern, p + 1, name, n)) {
                    return true;
                }
            }
            if (n == name.size()) {
                return false;
            }
            ++p;
            ++n;
            continue;
        }
        if (n == name.size() || c.toCaseFolded() != name[n].toCaseFolded()) {
            return false;
        }
        ++p;
        ++n;
    }
    return n == name.size();
}

bool isShortChar(QChar c)
{
    // isLetterOrNumber() also accepts letters outside ASCII, so they have to be turned away first.
    // Blanks and dots fail the test below as well, which isShortName() relies on.
    if (c.unicode() >= 128) {
        return false;
    }
    if (c.isLetterOrNumber()) {
        return true;
    }
    return QStringLiteral("!#$%&'()-@^_`{}~").contains(c);
}

// The Windows 95 alias of a long name: upper case, blanks and extra dots
// dropped, characters a short name cannot hold replaced by '_', the first
// six characters of the base, "~" and the number, and the first three of
// the extension.
QString alias(const QString& name, int number)
{
    // "My Long.File.html" with number 1 becomes "MYLONG.FILE.HTML", splits at the last dot into
    // "MYLONGFILE" and "HTML", and comes out as "MYLONG~1.HTM".
    QString upper = name.toUpper();
    upper.remove(QLatin1Char(' '));
    // Without this, the only dot of ".bashrc" would be taken for the start of an extension and
    // leave an empty base. With it the alias is "BASHRC~1".
    while (upper.startsWith(QLatin1Char('.'))) {
        upper.remove(0, 1);
    }
    const qsizetype dot = upper.lastIndexOf(QLatin1Char('.'));
    QString base = dot < 0 ? upper : upper.left(dot);
    QString extension = dot < 0 ? QString() : upper.mid(dot + 1);
    base.remove(QLatin1Char('.'));
    auto clean = [](QString text, qsizetype length) {
        text.truncate(length);
        for (QChar& c : text) {
            if (!isShortChar(c)) {
                c = QLatin1Char('_');
            }
        }
        return text;
    };
    const QString tail = QStringLiteral("~%1").arg(number);
    // The base gives way as the number grows, so that base and tail together stay within eight
    // characters: "~1" leaves six, "~10" leaves five.
    QString result = clean(base, 8 - tail.size()) + tail;
    extension = clean(extension, 3);
    if (!extension.isEmpty()) {
        result += QLatin1Char('.') + extension;
    }
    return result;
}

// The short names of a host folder's entries (all of them, hidden ones
// too), as Windows 95 gives them out: names that are 8.3 already keep their
// upper-case form, the others get the lowest free ~N, in folder order.
QHash<QString, QString> aliasesOf(const QStringList& entries)
{
    // The numbers depend on the order and the completeness of the entries. Callers must pass the
    // whole folder as folderEntries() returns it; a filtered list could give the same file another
    // number.
    QHash<QString, QString> result;
    QSet<QString> taken;
    // Names that are already short are reserved in a pass of their own, wherever they stand in the
    // folder. With "LONGFI~1.TXT" present, "Long filename.txt" gets "LONGFI~2.TXT" even if it is
    // listed first.
    for (const QString& entry : entries) {
        if (isShortName(entry)) {
            result.insert(entry, entry.toUpper());
            taken.insert(entry.toUpper());
        }
    }
    for (const QString& entry : entries) {
        if (result.contains(entry)) {
            continue;
        }
        // Below this limit the tail is at most seven characters, "~" and six digits, so alias()
        // always has room for at least one character of the base.
        for (int number = 1; number < 1000000; ++number) {
            const QString candidate = alias(entry, number);
            if (!taken.contains(candidate)) {
                taken.insert(candidate);
                result.insert(entry, candidate);
                break;
            }
        }
    }
    return result;
}

// On FAT the file system keeps the short names: read them with the vfat
// ioctl. Empty when the folder is not on FAT.
QHash<QString, QString> fatShortNames(const QString& folder)
{
    QHash<QString, QString> result;
    const QByteArray path = host::encodeName(folder);
    struct statfs info {};
    // An error and another file system give the same empty result. The callers take it as the sign
    // to work out the aliases with aliasesOf().
    if (::statfs(path.constData(), &info) != 0 || info.f_type != MSDOS_SUPER_MAGIC) {
        return result;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return result;
    }
    // The ioctl fills a pair for each directory entry: the short name in the first element, the
    // long name in the second.
    struct __fat_dirent entries[2];
    while (true) {
        // Cleared before each call, so that a zero d_reclen or an empty long name belongs to this
        // call and is not left from the one before.
        std::memset(entries, 0, sizeof entries);
        const int status = ::ioctl(fd, VFAT_IOCTL_READDIR_SHORT, entries);
        // The end of the folder and an error both stop the loop. After an error the names read so
        // far are still returned.
        if (status <= 0 || entries[0].d_reclen == 0) {
            break;
        }
        const QString shortName = QFile::decodeName(
            QByteArray(entries[0].d_name, qstrnlen(entries[0].d_name, sizeof entries[0].d_name)));
        // An entry stored with a short name only has no long one. The short name then serves as
        // the key too, so the entry can still be found by its host name.
        const QString longName =
            entries[1].d_name[0]
                ? QFile::decodeName(QByteArray(
                      entries[1].d_name, qstrnlen(entries[1].d_name, sizeof entries[1].d_name)))
                : shortName;
        result.insert(longName, shortName.toUpper());
    }
    ::close(fd);
    return result;
}

} // namespace

bool matchesWildcard(const QString& pattern, const QString& name)
{
    // Taken literally, "*.*" would ask for a dot in the name; here it has to match "README" as
    // well.
    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) {
        return true;
    }
    // "name.*" also matches the name without an extension, and a pattern
    // ending with '.' matches names that have none.
    if (pattern.endsWith(QLatin1String(".*")) &&
        matchFrom(pattern.left(pattern.size() - 2), 0, name, 0)) {
        return true;
    }
    // "README." matches "README" but not "README.TXT". The patterns "." and ".." are kept out of
    // this branch: the ban on dots in the name would stop them from matching the folder entries of
    // the same names.
    if (pattern.size() > 1 && pattern.endsWith(QLatin1Char('.')) &&
        !pattern.endsWith(QLatin1String(".."))) {
        return !name.contains(QLatin1Char('.')) && matchFrom(pattern.chopped(1), 0, name, 0);
    }
    return matchFrom(pattern, 0, name, 0);
}

bool isShortName(const QString& name)
{
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        return true;
    }
    // The first dot is used, so a second one falls into the extension, where isShortChar() refuses
    // it. "a.b.c" has the extension "b.c", which passes the length test and fails there.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    // An empty base turns away ".txt". The last condition turns away "name.", whose dot is
    // followed by nothing.
    if (base.isEmpty() || base.size() > 8 || extension.size() > 3 ||
        (dot >= 0 && extension.isEmpty())) {
        return false;
    }
    for (const QChar c : base + extension) {
        if (!isShortChar(c)) {
            return false;
        }
    }
    return true;
}

namespace host {

Result<QStringList> matchingEntries(const QString& folder, const QString& pattern)
{
    const auto entries = folderEntries(folder);
    if (!entries) {
        return entries.status();
    }
    QStringList result;
    // A folder with no matching entry gives an empty list, not a failure; only a folder that
    // cannot be read is an error.
    for (const QString& entry : entries.value()) {
        if (matchesWildcard(pattern, entry)) {
            result.append(entry);
        }
    }
    return result;
}

std::optional<QString> findByShortName(const QString& folder, const QString& shortName)
{
    QHash<QString, QString> names = fatShortNames(folder);
    if (names.isEmpty()) {
        const auto entries = folderEntries(folder);
        if (!entries) {
            return std::nullopt;
        }
        names = aliasesOf(entries.value());
    }
    // The table runs from host name to short name, so the search goes over the values and returns
    // the key, the spelling the host uses.
    for (auto at = names.cbegin(); at != names.cend(); ++at) {
        if (at.value().compare(shortName, Qt::CaseInsensitive) == 0) {
            return at.key();
        }
    }
    return std::nullopt;
}

Result<QList<ListEntry>> HostDrive::list(const Machine& machine, const QString& pattern,
                                         quint32 mask) const
{
    const auto parts = splitDrivePath(pattern);
    if (!parts) {
        return Result<QList<ListEntry>>::failure(
            FileError::PathNotFound,
            QStringLiteral("\"%1\" is not a path on a drive of the machine").arg(pattern));
    }
    // A trailing separator, or a bare drive root, asks for the contents: "C:\WINDOWS\" lists what
    // is in the folder, while "C:\WINDOWS" lists the one entry of that name in the root.
    const bool ownEntries = pattern.endsWith(QLatin1Char('\\')) ||
                            pattern.endsWith(QLatin1Char('/')) || parts->components.isEmpty();
    QString folderPath = pattern;
    QString namePattern = QStringLiteral("*");
    if (!ownEntries) {
        namePattern = parts->components.last();
        folderPath = parts->folder();
        // '*' and '?' are left out of the refused characters because they are the wildcards of the
        // pattern.
        for (const QChar c : namePattern) {
            if (c.unicode() < 32 || QStringLiteral("\\/:\"<>|").contains(c)) {
                return Result<QList<ListEntry>>::failure(
                    FileError::BadFileName,
                    QStringLiteral("\"%1\": the name holds a character Windows does not allow")
                        .arg(namePattern));
            }
        }
    }
    const auto folder = machine.hostPath(folderPath);
    if (!folder) {
        return folder.status();
    }
    if (!host::isFolder(folder.value())) {
        return Result<QList<ListEntry>>::failure(
            FileError::PathNotFound, QStringLiteral("%1: folder not found").arg(folderPath));
    }

    const bool wantFolders = mask & Attribute::Directory;
    QList<ListEntry> result;
    const auto driveRoot = machine.drive(parts->letter)->hostRoot;
    const bool isRoot = folder.value() == driveRoot;
    // A drive root has no "." and ".." entries. Elsewhere they are made here, still have to match
    // the pattern, and count as folders for the mask.
    if (!isRoot && wantFolders) {
        for (const QString& dots : {QStringLiteral("."), QStringLiteral("..")}) {
            if (matchesWildcard(namePattern, dots)) {
                result.append({dots, Attribute::Directory});
            }
        }
    }

    QStringList names;
    if (host::hasWildcards(namePattern)) {
        const auto matching = host::matchingEntries(folder.value(), namePattern);
        if (!matching) {
            return matching.status();
        }
        names = matching.value();
    } else if (namePattern != QLatin1String(".") && namePattern != QLatin1String("..")) {
        const auto name = checkComponentName(namePattern);
        if (!name) {
            return name.status();
        }
        // A plain name that is not there leaves the list empty and is no failure. The spelling
        // found on the host is what gets listed, not the one asked for.
        if (const auto found = host::findEntry(folder.value(), name.value())) {
            names.append(*found);
        }
    }
    const host::FolderAttributes entries(folder.value());
    for (const QString& name : names) {
        // A host name a drive path cannot spell is not offered.
        const auto spelled = checkComponentName(name);
        if (!spelled || spelled.value() != name) {
            continue;
        }
        // An entry whose attributes cannot be read is left out, so one such entry does not spoil
        // the whole listing.
        const auto attributes = entries.of(name);
        if (!attributes) {
            continue;
        }
        // Each of the two bits must be allowed by the mask on its own. A file that is both hidden
        // and system stays out when the mask names only Hidden.
        if (attributes.value() & (Attribute::Hidden | Attribute::System) & ~mask) {
            continue;
        }
        // The Directory bit adds folders to the result; it does not leave out ordinary files.
        if ((attributes.value() & Attribute::Directory) && !wantFolders) {
            continue;
        }
        result.append({name, attributes.value()});
    }
    return result;
}

Result<QString> HostDrive::shortPath(const Machine& machine, const QString& drivePath) const
{
    const auto parts = splitDrivePath(drivePath);
    const auto resolved = machine.hostPath(drivePath);
    if (!parts || !resolved) {
        return resolved.status();
    }
    // The entry must exist, because its alias is worked out from what its folder holds.
    if (!host::lstatPath(resolved.value())) {
        const FileError error = host::isFolder(host::parentOf(resolved.value()))
                                    ? FileError::FileNotFound
                                    : FileError::PathNotFound;
        return Result<QString>::failure(error,
                                        QStringLiteral("%1: %2").arg(drivePath, describe(error)));
    }
    // Walk the resolved host path below the drive root, component by
    // component, and give each one its short name in its folder.
    const QString root = machine.drive(parts->letter)->hostRoot;
    // Relies on the resolved path beginning with the drive root. With root "/srv/c",
    // "/srv/c/Program Files/a.txt" leaves two components; the root itself leaves none and gives
    // "C:\".
    const QString below = resolved.value().mid(root.size());
    QStringList shortNames;
    QString folder = root;
    for (const QString& component : below.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Asked again for each folder, since another file system may be mounted anywhere below the
        // root.
        QHash<QString, QString> names = fatShortNames(folder);
        if (names.isEmpty()) {
            const auto entries = host::folderEntries(folder);
            if (!entries) {
                return entries.status();
            }
            names = aliasesOf(entries.value());
        }
        shortNames.append(names.value(component, component.toUpper()));
        // The walk goes on with the host name, not the short one, because the next folder has to
        // be opened on the host.
        folder = host::join(folder, component);
    }
    QString result =
        QString(parts->letter) + QStringLiteral(":\\") + shortNames.join(QLatin1Char('\\'));
    // A separator at the end of the path given is kept in the answer. The drive root already ends
    // with one and must not get a second.
    if ((drivePath.endsWith(QLatin1Char('\\')) || drivePath.endsWith(QLatin1Char('/'))) &&
        !result.endsWith(QLatin1Char('\\'))) {
        result += QLatin1Char('\\');
    }
    return result;
}

} // namespace host

} // namespace vistamond::platform
