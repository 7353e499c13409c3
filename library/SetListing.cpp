// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SetListing.h"

#include "core/OriginalSets.h"
#include "core/Program.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/ShellCopy.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/MachineLock.h"
#include "platform/RawEntries.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace vistamond::library {

namespace {

// Names in any case sort together, and names that differ only in case keep
// a fixed order, so the list reads the same at every rebuild whatever order
// the host file system returns.
// QString::compare without regard to case, with ASCII letters compared in
// place: the sort of tens of thousands of set names spends most of its time
// here. The first other character hands the whole comparison to Qt.
int foldedCompare(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* left = a.constData();
    const QChar* right = b.constData();
    for (qsizetype at = 0; at < common; ++at) {
        const char16_t l = left[at].unicode();
        const char16_t r = right[at].unicode();
        if (l == r) {
            continue;
        }
        if (l >= 128 || r >= 128) {
            return QString::compare(a, b, Qt::CaseInsensitive);
        }
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : int(c); };
        if (lower(l) != lower(r)) {
            return lower(l) - lower(r);
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool listsBefore(const SetItem& a, const SetItem& b)
{
    const int folded = foldedCompare(a.text, b.text);
    return folded != 0 ? folded < 0 : a.text < b.text;
}

// A listing error that means only that there is nothing of that name (no
// logo folder, no such entry, a name no folder can have); anything else is
// a read error, which leaves the default set name alone.
bool isReadError(platform::FileError error)
{
    return error != platform::FileError::PathNotFound &&
           error != platform::FileError::FileNotFound && error != platform::FileError::BadFileName;
}

// Whether an entry of the machine's listing of the logo folder is a set:
// a folder ("." and ".." aside) that is no import still being built (or
// one that was killed). The listing gives no hidden or system entry.
bool isSetEntry(const platform::ListEntry& entry)
{
    return entry.name != QLatin1String(".") && entry.name != QLatin1String("..") &&
           (entry.attributes & platform::Attribute::Directory) != 0 && !isStagingName(entry.name);
}

// The sets among every entry of a host folder, by the rules of the
// machine's listing: a name a drive path can spell as it stands, whose
// attributes say folder and neither hidden nor system.
QList<SetItem> setItemsOf(const QString& hostFolder, const QList<platform::RawEntry>& raw,
                          const QString& defaultName, bool& defaultFound)
{
    QList<SetItem> items;
    items.reserve(raw.size());
    const platform::host::FolderAttributes attributes(hostFolder);
    for (const platform::RawEntry& entry : raw) {
        switch (entry.kind) {
        case platform::EntryKind::File:
        case platform::EntryKind::Device:
        case platform::EntryKind::Pipe:
        case platform::EntryKind::Socket:
            continue;
        default:
            break;
        }
        if (!entry.nameIsText || isStagingName(entry.name)) {
            continue;
        }
        const auto spelled = platform::checkComponentName(entry.name);
        if (!spelled || spelled.value() != entry.name) {
            continue;
        }
        const auto attributeBits = attributes.of(entry.name);
        if (!attributeBits ||
            (attributeBits.value() & (platform::Attribute::Hidden | platform::Attribute::System)) ||
            !(attributeBits.value() & platform::Attribute::Directory)) {
            continue;
        }
        defaultFound = defaultFound || entry.name == defaultName;
        items.append({entry.name, iconKey(setKind(entry.name))});
    }
    return items;
}

enum class Lookup { Found, Missing, ReadError };

// Whether the logo folder holds a set of exactly this name, by the listing's
// rules, from the one entry: the host's lookup finds a name in any case (the
// exact spelling first), and the list matches names exactly.
Lookup lookUpSet(const platform::Machine& machine, const QString& logoPath, const QString& name,
                 QString* spelled = nullptr)
{
    // A wildcard would list many entries; no set's name holds one.
    if (name.isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        return Lookup::Missing;
    }
    const auto listing = platform::list(machine, logoPath + name, platform::Attribute::Directory);
    if (!listing) {
        return isReadError(listing.error()) ? Lookup::ReadError : Lookup::Missing;
    }
    // On FAT a name is one name in any case: the set is found under the
    // spelling the disk gives it.
    const Qt::CaseSensitivity sensitivity =
        platform::namesIgnoreCase(machine, logoPath) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const platform::ListEntry& entry : *listing) {
        if (entry.name.compare(name, sensitivity) == 0 && isSetEntry(entry)) {
            if (spelled) {
                *spelled = entry.name;
            }
            return Lookup::Found;
        }
    }
    return Lookup::Missing;
}

// The machine's lock when no other copy of the program holds it: a cleanup
// of import leftovers must not take away another copy's work in progress.
std::optional<platform::MachineLock> idleMachineLock(const platform::Machine& machine)
{
    auto lock = platform::MachineLock::acquire(machine, {}, std::chrono::milliseconds(0));
    if (!lock) {
        return std::nullopt;
    }
    return std::move(lock).value();
}

} // namespace

void LogoLibrary::reload()
{
    core::Program& program = m_program;
    const platform::Machine& machine = program.machine;
    const QString& logoPath = program.settings.logoPath;
    const QString& defaultName = program.defaultSetName();

    // A logo folder that is a host folder is read once: its names give the
    // sets and, at the first reading, the leftovers of killed imports.
    // Anything else (a folder with no host path, such as one on a disk
    // image, or one that is not there) goes through the machine's own
    // listing, which says what it found in its own terms.
    const auto hostFolder = machine.hostPath(logoPath);
    if (hostFolder && platform::host::isFolder(hostFolder.value())) {
        auto raw = platform::rawEntries(machine, logoPath);
        if (raw && takeLeftoverSearch()) {
            if (const auto lock = idleMachineLock(machine);
                lock && removeImportLeftovers(machine, logoPath, *raw) > 0) {
                // A set put back from a staging folder is listed with the
                // rest.
                raw = platform::rawEntries(machine, logoPath);
            }
        }
        if (raw) {
            bool defaultFound = false;
            QList<SetItem> items = setItemsOf(hostFolder.value(), *raw, defaultName, defaultFound);
            std::stable_sort(items.begin(), items.end(), listsBefore);
            showListing(std::move(items), defaultFound, false);
            return;
        }
    }
    if (takeLeftoverSearch()) {
        if (const auto lock = idleMachineLock(machine)) {
            removeImportLeftovers(machine, logoPath);
        }
    }

    QList<SetItem> items;
    bool defaultFound = false;
    bool readError = false;
    const auto listing = platform::list(machine, logoPath + "*.*", platform::Attribute::Directory);
    if (listing) {
        items.reserve(listing->size());
        for (const platform::ListEntry& entry : *listing) {
            if (isSetEntry(entry)) {
                defaultFound = defaultFound || entry.name == defaultName;
                items.append({entry.name, iconKey(setKind(entry.name))});
            }
        }
        std::stable_sort(items.begin(), items.end(), listsBefore);
    } else {
        readError = isReadError(listing.error());
    }
    showListing(std::move(items), defaultFound, readError);
}

void LogoLibrary::loadNamedSet(const QString& setName)
{
    core::Program& program = m_program;
    const platform::Machine& machine = program.machine;
    const QString& logoPath = program.settings.logoPath;
    const QString& defaultName = program.defaultSetName();

    if (takeLeftoverSearch()) {
        if (const auto lock = idleMachineLock(machine)) {
            removeImportLeftovers(machine, logoPath);
        }
    }
    QList<SetItem> items;
    QString spelled;
    if (lookUpSet(machine, logoPath, setName, &spelled) == Lookup::Found) {
        items.append({spelled, iconKey(setKind(spelled))});
    }
    bool defaultFound = !items.isEmpty() && spelled == defaultName;
    bool readError = false;
    if (!defaultFound) {
        const Lookup lookup = lookUpSet(machine, logoPath, defaultName);
        defaultFound = lookup == Lookup::Found;
        readError = lookup == Lookup::ReadError;
    }
    showListing(std::move(items), defaultFound, readError);
}

void LogoLibrary::showListing(QList<SetItem> items, bool defaultFound, bool readError)
{
    core::Program& program = m_program;
    // The library is shared by the attached machines: another machine's
    // originals are its own, never shown, picked or installed here.
    const QString ownOriginals = core::originalSetName(program);
    items.removeIf([&](const SetItem& item) {
        return core::isAnotherMachinesOriginals(ownOriginals, item.text);
    });
    ++m_selecting;
    m_model.setItems(std::move(items));
    m_selection.clear();
    --m_selecting;
    Q_EMIT previewsCleared();
    updateCountLabel(m_model);
    if (defaultFound) {
        const QString name = program.defaultSetName();
        selectByName(name);
        m_model.setDefaultSetCaption(name);
    } else {
        m_model.setDefaultSetCaption(core::unknownDefaultSet);
        // A read error leaves the default set name alone.
        if (!readError) {
            program.defaultSetName() = core::unknownDefaultSet;
        }
    }
}

bool LogoLibrary::takeLeftoverSearch()
{
    return !std::exchange(m_leftoversSearched, true);
}

void LogoLibrary::selectByName(const QString& setName)
{
    if (const auto row = m_model.findText(setName)) {
        select(*row);
    }
    Q_EMIT previewsChanged();
}

void updateCountLabel(SetListModel& list)
{
    const int n = list.count();
    Label label = list.countLabel();
    label.caption = QStringLiteral(" %1 %2").arg(n).arg(
        n == 1 ? QCoreApplication::translate("Library", "logo set")
               : QCoreApplication::translate("Library", "logo sets"));
    list.setCountLabel(label);
    if (n == 0) {
        list.setKindCaption(QString());
    }
}

QString kindCaption(const QString& setName)
{
    return isSingleLogoSet(setName) ? QCoreApplication::translate("Library", "Single logo")
                                    : QCoreApplication::translate("Library", "Multi logo");
}

} // namespace vistamond::library
