// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/Maintenance.h"

#include <QCoreApplication>

#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/SettingsRegistry.h"
#include "core/Translated.h"
#include "library/LibraryLock.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/SetListing.h"
#include "library/ShellCopy.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/RawEntries.h"
#include "platform/Trash.h"

namespace vistamond::library {

namespace {

// The shell's result codes that the callers may look at.
constexpr int shellSuccess = 0;
constexpr int shellFileNotFound = 2;
constexpr int shellCancelled = 1223;
constexpr int shellFailed = 1;

enum class KindChange { None, ToMulti, ToSingle };

KindChange kindChange(const QString& oldName, const QString& newName)
{
    const bool wasSingle = isSingleLogoSet(oldName);
    const bool isSingle = isSingleLogoSet(newName);
    if (wasSingle && !isSingle) {
        return KindChange::ToMulti;
    }
    if (!wasSingle && isSingle) {
        return KindChange::ToSingle;
    }
    return KindChange::None;
}

bool isFolder(const platform::Machine& machine, const QString& path)
{
    const auto info = platform::entryInfo(machine, path);
    return info && info->isFolder;
}

bool hasWildcard(const QString& path)
{
    QString copy = path;
    const QString last = core::takeFileName(copy);
    return last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
}

// What one path of a Recycle Bin request stands for, for the shell's
// question: the entries that a wildcard matches, or the one entry named.
struct RecycleItems {
    int count = 0;
    QString firstName;
    bool firstIsFolder = false;
};

// Counts what the Trash will take: a wildcard matches every entry of the
// folder, hidden and system ones too, so the question counts them as well.
void countItems(const platform::Machine& machine, const QString& path, RecycleItems& items)
{
    if (hasWildcard(path)) {
        const auto parts = platform::splitDrivePath(path);
        if (!parts) {
            return;
        }
        const QString pattern =
            parts->components.isEmpty() ? QStringLiteral("*.*") : parts->components.last();
        const auto entries = platform::rawEntries(machine, parts->folder());
        if (!entries) {
            return;
        }
        for (const platform::RawEntry& entry : *entries) {
            if (!platform::matchesWildcard(pattern, entry.name)) {
                continue;
            }
            if (items.count++ == 0) {
                items.firstName = entry.name;
                items.firstIsFolder = entry.kind == platform::EntryKind::Folder;
            }
        }
        return;
    }
    const platform::EntryKind kind = platform::entryKind(machine, path);
    const bool special = !platform::specialKindReason(kind).isEmpty();
    if (!platform::entryInfo(machine, path) && !special) {
        return;
    }
    if (items.count++ == 0) {
        QString copy = path;
        items.firstName = core::takeFileName(copy);
        // A link is sent as the link, whatever it points to.
        items.firstIsFolder = kind == platform::EntryKind::Folder;
    }
}

// Whether a set's folder is a link rather than a folder of its own.
bool isLink(const platform::Machine& machine, const QString& drivePath)
{
    return platform::entryKind(machine, drivePath) == platform::EntryKind::SymbolicLink;
}

// The item of the set that an import copied over. The folder was found
// without regard to case, as the file system finds it, so a drop of "summer"
// over "Summer" is the item "Summer", not a second one.
std::optional<int> existingEntry(const SetListModel& list, const QString& name)
{
    if (const auto exact = list.findText(name)) {
        return exact;
    }
    for (int row = 0; row < list.count(); ++row) {
        if (QString::compare(list.text(row), name, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return std::nullopt;
}

struct RecycleQuestion {
    QString text;
    QString title;
};

RecycleQuestion recycleQuestion(const RecycleItems& items)
{
    if (items.count > 1) {
        return {QCoreApplication::translate(
                    "Library", "Are you sure you want to send these %1 items to the Recycle Bin?")
                    .arg(items.count),
                QCoreApplication::translate("Library", "Confirm Multiple File Delete")};
    }
    if (items.firstIsFolder) {
        return {QCoreApplication::translate(
                    "Library", "Are you sure you want to remove the folder '%1' and move all its "
                               "contents to the Recycle Bin?")
                    .arg(items.firstName),
                QCoreApplication::translate("Library", "Confirm Folder Delete")};
    }
    return {QCoreApplication::translate("Library",
                                        "Are you sure you want to send '%1' to the Recycle Bin?")
                .arg(items.firstName),
            QCoreApplication::translate("Library", "Confirm File Delete")};
}

// The shell's question before a Recycle Bin operation: shellSuccess to go
// on, else the code the operation returns.
int askRecycle(const platform::Machine& machine, core::Prompter& prompter, const QStringList& paths)
{
    RecycleItems items;
    for (const QString& path : paths) {
        countItems(machine, path, items);
    }
    if (items.count == 0) {
        return shellFileNotFound;
    }
    const RecycleQuestion question = recycleQuestion(items);
    if (prompter.ask(question.text, question.title, core::DefaultButton::Yes) == core::Answer::No) {
        return shellCancelled;
    }
    return shellSuccess;
}

int sendToTrash(const platform::Machine& machine, const platform::Trash& trash,
                core::Prompter& prompter, const QStringList& paths)
{
    const QString progressText = QCoreApplication::translate("Library", "Deleting...");
    const int total = static_cast<int>(paths.size());
    int result = shellSuccess;
    prompter.progress(progressText, 0, total);
    for (int done = 0; done < total; ++done) {
        const platform::Status status = trash.trashEntries(machine, {paths.at(done)});
        if (!status && result == shellSuccess) {
            result = status.error() == platform::FileError::FileNotFound ? shellFileNotFound
                                                                         : shellFailed;
        }
        prompter.progress(progressText, done + 1, total);
    }
    return result;
}

} // namespace

QString deleteQuestion(const QString& logoName, const QString& folderToKill)
{
    return QCoreApplication::translate(
               "Library", "Are you sure you want to delete %1 logo set? This operation will "
                          "delete all files contained in '%2' folder!")
        .arg(logoName, folderToKill);
}

QString overwriteQuestion(const QString& name)
{
    return QCoreApplication::translate(
               "Library", "The selected folder '%1' already exist in your logo folder. Would you "
                          "like to overwrite the existing files?")
        .arg(name);
}

std::optional<LabelEdit> LogoLibrary::beginRename() const
{
    const auto row = selectedRow();
    if (!row) {
        return std::nullopt;
    }
    return LabelEdit{*row, m_model.text(*row)};
}

EditOutcome LogoLibrary::finishRename(const LabelEdit& edit, const QString& newText)
{
    const QString& oldName = edit.oldName;
    // The item, its kind and the default set take the name the folder will
    // have, so that they still match it at the next listing: "Autumn " would
    // become a folder "Autumn" and a default set that is never found again.
    const QString newName = folderNameAsKept(newText);
    if (newName == oldName) {
        return EditOutcome::Accepted;
    }
    core::Program& program = m_program;
    const KindChange change = kindChange(oldName, newName);
    if (change != KindChange::None && program.settings.confirmKindChange) {
        const QString& question = core::translated(
            "Library", change == KindChange::ToMulti ? toMultiQuestion : toSingleQuestion);
        if (prompter().ask(question, core::programTitle, core::DefaultButton::Yes) ==
            core::Answer::No) {
            return EditOutcome::Cancelled;
        }
    }

    if (!core::registryCanHold(program, newName)) {
        prompter().warn(QCoreApplication::translate(
                            "Library", "The name %1 cannot be kept in this machine's registry, "
                                       "which is written in the Windows code page; the set was "
                                       "not renamed. Choose a name without that character.")
                            .arg(newName));
        return EditOutcome::Cancelled;
    }
    const QString& logoPath = program.settings.logoPath;
    std::optional<int> row;
    if (edit.row >= 0 && edit.row < m_model.count() && m_model.text(edit.row) == oldName) {
        row = edit.row;
    } else {
        row = m_model.findText(oldName);
    }
    const std::optional<platform::MachineLock> lock = lockLibrary(program.machine, prompter());
    if (!lock) {
        return EditOutcome::Cancelled;
    }
    // A name with a separator or one that means "." or ".." would move the
    // set out of the logo folder, or the logo folder itself; a staging
    // folder's name would hide the set.
    if (!row || !isSetName(oldName) || !isSetName(newName) || isStagingName(newName) ||
        !platform::moveEntry(program.machine, logoPath + oldName, logoPath + newName)) {
        prompter().warn(core::translated("Library", renameFailedText));
        return EditOutcome::Cancelled;
    }

    SetItem item = m_model.item(*row);
    item.text = newName;
    if (change != KindChange::None) {
        item.iconKey = iconKey(setKind(newName));
    }
    m_model.setItem(*row, item);
    selectByName(newName);
    if (program.defaultSetName() == oldName) {
        program.defaultSetName() = newName;
        m_model.setDefaultSetCaption(newName);
    }
    return EditOutcome::Accepted;
}

bool LogoLibrary::remove(const QString& folder, const QString& setName)
{
    core::Program& program = m_program;
    const core::Settings& settings = program.settings;
    // Only a set folder directly inside the logo folder is ever deleted: an
    // empty name or ".." would otherwise empty the logo folder or the folder
    // above it.
    if (!isSetName(setName) || folder != settings.logoPath + setName) {
        return false;
    }
    if (settings.confirmSetDelete &&
        prompter().ask(deleteQuestion(setName, folder),
                       core::translated("Library", confirmDeletionsTitle),
                       core::DefaultButton::Yes) == core::Answer::No) {
        return false;
    }
    BusyScope busy(*this);
    // A set folder that is a link goes as the link; its files are another
    // folder's, which a delete of the set must not reach.
    const bool link = isLink(program.machine, folder);
    const QString allFiles = link ? folder : folder + QStringLiteral("\\*.*");
    const bool recycle = settings.deleteInTheRecycleBin;
    const int asked = recycle ? askRecycle(program.machine, prompter(), {allFiles}) : shellSuccess;
    const std::optional<platform::MachineLock> lock = lockLibrary(program.machine, prompter());
    if (!lock) {
        return false;
    }
    if (recycle) {
        if (asked == shellSuccess) {
            sendToTrash(program.machine, m_trash, prompter(), {allFiles});
        }
    } else {
        platform::deleteFiles(program.machine, allFiles);
    }
    if (!link) {
        platform::removeFolder(program.machine, folder);
    }
    if (setName == program.defaultSetName()) {
        program.defaultSetName() = core::unknownDefaultSet;
        m_model.setDefaultSetCaption(core::unknownDefaultSet);
    }
    return true;
}

void LogoLibrary::deleteSelected()
{
    const auto row = selectedRow();
    if (!row) {
        return;
    }
    const QString name = m_model.text(*row);
    if (!remove(m_program.settings.logoPath + name, name)) {
        return;
    }
    // The item may have moved while the shell's dialogs were up; it is the
    // one with the deleted name that leaves the list.
    const std::optional<int> current =
        *row < m_model.count() && m_model.text(*row) == name ? row : m_model.findText(name);
    if (!current) {
        return;
    }
    dropRow(*current);
}

void LogoLibrary::dropRow(int row)
{
    ++m_selecting;
    m_model.remove(row);
    --m_selecting;
    selectAfterRemoval(row + 1);
    updateCountLabel(m_model);
}

void LogoLibrary::selectAfterRemoval(int index)
{
    const int n = m_model.count();
    if (n == 0) {
        Q_EMIT previewsCleared();
        return;
    }
    if (index >= n + 1) {
        selectByName(m_model.text(n - 1));
    } else {
        selectByName(m_model.text(std::max(index, 1) - 1));
    }
}

int recycleFiles(const platform::Machine& machine, const platform::Trash& trash,
                 core::Prompter& prompter, const QStringList& paths)
{
    if (const int asked = askRecycle(machine, prompter, paths); asked != shellSuccess) {
        return asked;
    }
    return sendToTrash(machine, trash, prompter, paths);
}

QString notImportedMessage(const QStringList& lines)
{
    return QCoreApplication::translate(
               "Library", "Not everything dropped was imported into the logo folder:\n\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

ImportReport LogoLibrary::importFolders(const QStringList& droppedPaths)
{
    core::Program& program = m_program;
    const QString& logoPath = program.settings.logoPath;
    ImportReport report;
    auto notImported = [&](const QString& what, const QString& why) {
        report.failed = true;
        report.notImported.append(
            QCoreApplication::translate("Library", "%1: not imported. %2.").arg(what, why));
    };
    // The row of the last dropped path's entry; -1 when that path was no
    // folder or was not copied.
    int lastEntry = -1;
    // Many sets are imported under a progress display that can stop the
    // import between two sets: each set is copied aside and moved into
    // place whole, so stopping there leaves no half set.
    const int total = static_cast<int>(droppedPaths.size());
    const bool batch = total > 1;
    const QString batchText = QCoreApplication::translate("Library", "Importing %1 of %2 folders");
    int done = 0;
    for (const QString& dropped : droppedPaths) {
        if (batch &&
            !prompter().cancellableProgress(batchText.arg(done + 1).arg(total), done, total)) {
            report.cancelled = true;
            break;
        }
        ++done;
        lastEntry = -1;
        QString named = dropped;
        const QString droppedName = core::takeFileName(named);
        if (const auto spelled = platform::checkComponentName(droppedName);
            !droppedName.isEmpty() && (!spelled || spelled.value() != droppedName)) {
            // "trail." would be read as "trail", another folder or none.
            notImported(dropped,
                        QCoreApplication::translate("Library", "Its name is not valid on Windows"));
            continue;
        }
        // A drive on a disk image has no host paths (PathFileAccess); its
        // folders are copied through the machine all the same.
        const auto host = program.machine.hostPath(dropped);
        if (!host && host.error() != platform::FileError::PathFileAccess) {
            // A host folder whose name Windows cannot hold ("CON", "a:b",
            // "trail.") has no drive path to be copied from.
            if (host.error() == platform::FileError::BadFileName) {
                notImported(dropped, QCoreApplication::translate(
                                         "Library", "Its name is not valid on Windows"));
            }
            continue;
        }
        if (const QString reason = specialEntryReason(program.machine, dropped);
            !reason.isEmpty()) {
            notImported(dropped, reason);
            continue;
        }
        if (!isFolder(program.machine, dropped)) {
            continue;
        }
        QString source = dropped;
        const QString name = core::takeFileName(source);
        if (!isSetName(name) || isStagingName(name)) {
            // A drive root has no folder name to become a set's name.
            prompter().warn(
                QCoreApplication::translate(
                    "Library", "Cannot copy %1: The folder name is not valid for a logo set.")
                    .arg(dropped),
                core::translated("Library", copyErrorTitle));
            report.failed = true;
            continue;
        }
        const QString target = logoPath + name;
        if (selfCopy(program.machine, source, target) != SelfCopy::None ||
            selfCopy(program.machine, source, logoPath) != SelfCopy::None) {
            const ImportResult refused =
                importFolder(program.machine, prompter(), source, logoPath, name, false);
            prompter().warn(refused.failure, core::translated("Library", copyErrorTitle));
            report.failed = true;
            continue;
        }
        bool overwrite = false;
        if (isFolder(program.machine, target)) {
            if (prompter().ask(overwriteQuestion(name), core::programTitle,
                               core::DefaultButton::No) == core::Answer::No) {
                continue;
            }
            overwrite = true;
        }
        ImportResult result;
        {
            const std::optional<platform::MachineLock> lock =
                lockLibrary(program.machine, prompter());
            if (!lock) {
                report.failed = true;
                continue;
            }
            result = importFolder(program.machine, prompter(), source, logoPath, name, overwrite);
        }
        if (result.outcome != CopyOutcome::Copied) {
            QString why = result.failure;
            if (why.endsWith(QLatin1Char('.'))) {
                why.chop(1);
            }
            notImported(name, overwrite ? why + QCoreApplication::translate(
                                                    "Library", ". The set in the logo folder is "
                                                               "as it was")
                                        : why);
            continue;
        }
        for (const SkippedEntry& skipped : result.skipped) {
            report.notImported.append(QCoreApplication::translate("Library", "%1: not copied. %2.")
                                          .arg(skipped.path, skipped.reason));
        }
        std::optional<int> entry = overwrite ? existingEntry(m_model, name) : std::nullopt;
        if (!entry) {
            entry = m_model.append({name, iconKey(setKind(name))});
            ++report.added;
        }
        lastEntry = *entry;
    }
    if (batch) {
        prompter().cancellableProgress(batchText.arg(total).arg(total), total, total);
    }
    if (lastEntry >= 0) {
        select(lastEntry);
        Q_EMIT previewsChanged();
    }
    updateCountLabel(m_model);
    if (!report.notImported.isEmpty()) {
        prompter().warn(notImportedMessage(report.notImported));
    }
    return report;
}

} // namespace vistamond::library
