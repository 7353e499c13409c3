// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SetListing.h"

#include "core/Program.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/ShellCopy.h"
#include "platform/Attributes.h"
#include "platform/Listing.h"

#include <QCoreApplication>
#include <algorithm>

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
        if (l == r)
            continue;
        if (l >= 128 || r >= 128)
            return QString::compare(a, b, Qt::CaseInsensitive);
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : int(c); };
        if (lower(l) != lower(r))
            return lower(l) - lower(r);
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool listsBefore(const SetItem& a, const SetItem& b)
{
    const int folded = foldedCompare(a.text, b.text);
    return folded != 0 ? folded < 0 : a.text < b.text;
}

} // namespace

void LogoLibrary::reload()
{
    core::Program& program = m_program;
    const QString& defaultName = program.defaultSetName();

    QList<SetItem> items;
    bool defaultFound = false;
    bool readError = false;
    const auto listing = platform::list(program.machine, program.settings.logoPath + "*.*",
                                        platform::Attribute::Directory);
    if (listing) {
        items.reserve(listing->size());
        for (const platform::ListEntry& entry : *listing) {
            if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
                continue;
            }
            if ((entry.attributes & platform::Attribute::Directory) == 0) {
                continue;
            }
            // An import still being built (or one that was killed) is no set.
            if (isStagingName(entry.name)) {
                continue;
            }
            if (entry.name == defaultName) {
                defaultFound = true;
            }
            items.append({entry.name, iconKey(setKind(entry.name))});
        }
        std::stable_sort(items.begin(), items.end(), listsBefore);
    } else if (listing.error() != platform::FileError::PathNotFound &&
               listing.error() != platform::FileError::FileNotFound &&
               listing.error() != platform::FileError::BadFileName) {
        // A logo folder that is simply not there lists as empty; anything
        // else is a read error, which leaves the default set name alone.
        readError = true;
    }

    ++m_selecting;
    m_model.setItems(std::move(items));
    m_selection.clear();
    --m_selecting;
    Q_EMIT previewsCleared();
    updateCountLabel(m_model);
    if (defaultFound) {
        const QString name = defaultName;
        selectByName(name);
        m_model.setDefaultSetCaption(name);
    } else {
        m_model.setDefaultSetCaption(core::unknownDefaultSet);
        if (!readError) {
            program.defaultSetName() = core::unknownDefaultSet;
        }
    }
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
