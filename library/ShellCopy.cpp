// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ShellCopy.h"

#include "core/PathHelpers.h"
#include "core/Prompter.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/HostFiles.h"
#include "platform/Machine.h"
#include "platform/RawEntries.h"

#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace vistamond::library {

namespace {

// Deeper trees than Windows paths can hold are a loop on the host.
constexpr int maximumDepth = 64;

// Every import works in a staging folder of its own inside this one folder
// of the logo folder, which the last import to finish removes: where no
// import was killed, one lookup of this name finds that nothing is left.
const QString stagingRootName = QStringLiteral(".vistamond-imports");
// Earlier versions made their staging folders beside the sets, named with
// this prefix and the rest of the name a staging folder has now.
const QString looseStagingPrefix = QStringLiteral(".vistamond-import-");
// Inside a staging folder: the set being built, the set it replaces while
// the two are swapped, and the name of that set, so that a start after a
// kill in the middle of the swap can put the old set back.
const QString stagedSetName = QStringLiteral("set");
const QString replacedSetName = QStringLiteral("old");
const QString targetNameFile = QStringLiteral("target");
// The file of the machine folder that names the folders already searched
// for loose staging folders, one line each.
const QString looseSearchRecordName = QStringLiteral("import-leftovers-searched");

struct CopyStep {
    QString source;      // drive path
    QString destination; // drive path
    QString shown;       // the entry's path below the logo folder
    bool isFolder = false;
};

QString shellError(const QString& name, const QString& reason)
{
    return QCoreApplication::translate("Library", "Cannot copy %1: %2").arg(name, reason);
}

// Lists what a folder copy has to do: every folder and plain file, in the
// order the host lists them. Anything else is left out and noted, and so is
// an entry whose name a drive path cannot spell. Links are never followed.
platform::Status collectSteps(const platform::Machine& machine, const QString& source,
                              const QString& destination, const QString& shown, int depth,
                              QList<CopyStep>& steps, QList<SkippedEntry>& skipped)
{
    if (depth > maximumDepth) {
        return platform::Status::failure(
            platform::FileError::PathNotFound,
            QCoreApplication::translate("Library", "The folder is nested too deeply."));
    }
    steps.append({source, destination, shown, true});
    const auto entries = platform::rawEntries(machine, source);
    if (!entries) {
        return entries.status();
    }
    for (const platform::RawEntry& entry : *entries) {
        const QString& name = entry.name;
        const QString entryShown = shown + QLatin1Char('\\') + name;
        if (!entry.nameIsText) {
            skipped.append({entryShown, QCoreApplication::translate(
                                            "Library", "Its name cannot be read as text")});
            continue;
        }
        const auto spelled = platform::checkComponentName(name);
        if (!spelled || spelled.value() != name) {
            skipped.append({entryShown, QCoreApplication::translate(
                                            "Library", "Its name is not valid on Windows")});
            continue;
        }
        const QString from = source + QLatin1Char('\\') + name;
        const QString to = destination + QLatin1Char('\\') + name;
        if (entry.kind == platform::EntryKind::Folder) {
            const platform::Status status =
                collectSteps(machine, from, to, entryShown, depth + 1, steps, skipped);
            if (!status) {
                return status;
            }
        } else if (entry.kind == platform::EntryKind::File) {
            steps.append({from, to, entryShown, false});
        } else {
            skipped.append({entryShown, platform::specialKindReason(entry.kind)});
        }
    }
    return platform::Status::success();
}

platform::Status runStep(const platform::Machine& machine, const CopyStep& step)
{
    if (step.isFolder) {
        const platform::Status created = platform::createFolder(machine, step.destination);
        if (created || created.error() == platform::FileError::AlreadyExists) {
            const auto info = platform::entryInfo(machine, step.destination);
            if (info && info->isFolder) {
                return platform::Status::success();
            }
        }
        return created ? platform::Status::failure(platform::FileError::AlreadyExists) : created;
    }
    platform::Status copied = platform::copyFile(machine, step.source, step.destination);
    if (copied.error() == platform::FileError::PermissionDenied) {
        // The shell's copy without confirmation answers "Yes to all" to its
        // question about replacing a read-only file.
        const auto attributes = platform::attributes(machine, step.destination);
        if (attributes && (*attributes & platform::Attribute::ReadOnly) &&
            platform::setAttributes(machine, step.destination, platform::Attribute::Normal)) {
            copied = platform::copyFile(machine, step.source, step.destination);
        }
    }
    return copied;
}

// The steps that carry the entries of the set being replaced into the
// staged set, where the import did not bring an entry of that name. A file
// of the old set where the import brought a folder (or the other way
// round) stops the import: one of the two would be lost.
platform::Status keepOldEntries(const platform::Machine& machine, const QList<CopyStep>& old,
                                QList<CopyStep>& steps)
{
    for (const CopyStep& step : old) {
        const auto staged = platform::entryInfo(machine, step.destination);
        if (!staged) {
            steps.append(step);
            continue;
        }
        if (staged->isFolder != step.isFolder) {
            QString name = step.source;
            return platform::Status::failure(
                platform::FileError::AlreadyExists,
                shellError(core::takeFileName(name),
                           step.isFolder
                               ? QCoreApplication::translate(
                                     "Library", "The set holds a folder where the dropped folder "
                                                "has a file of that name.")
                               : QCoreApplication::translate(
                                     "Library", "The set holds a file where the dropped folder "
                                                "has a folder of that name.")));
        }
    }
    return platform::Status::success();
}

// A fresh staging folder's name: the process's id, so a start can tell a
// running import's folder from a killed one's, and a random part.
QString newStagingName()
{
    return QString::number(platform::currentProcessId()) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate(), 16);
}

// The process whose staging folder has this name ("PID-HEX", the prefix of
// a loose one taken off); nothing for a name no import gives.
std::optional<qint64> stagingOwner(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,9})-[0-9a-fA-F]{1,8}$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toLongLong();
}

// Makes a staging folder inside the staging root, making the root first
// where there is none. The root must be exactly the folder of that name: on
// a host folder a root in another case would not be found by the search
// for leftovers. The last import of another copy of the program (one of
// another machine that shares the library holds another lock) may remove
// an empty root at any moment, so a staging folder whose root went is
// tried again.
platform::Status makeStagingFolder(const platform::Machine& machine, const QString& logoFolder,
                                   const QString& staging)
{
    const QString root = logoFolder + stagingRootName;
    platform::Status made = platform::Status::success();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::Status rootMade = platform::createFolder(machine, root);
        if (rootMade) {
            // Hidden as well as dot-named, so no listing offers it on any
            // file system.
            platform::setAttributes(machine, root, platform::Attribute::Hidden);
        } else if (rootMade.error() != platform::FileError::AlreadyExists) {
            return rootMade;
        }
        if (platform::exactEntryKind(machine, logoFolder, stagingRootName) !=
            platform::EntryKind::Folder) {
            return platform::Status::failure(
                platform::FileError::AlreadyExists,
                QCoreApplication::translate("Library",
                                            "The logo folder holds an entry %1 that is not the "
                                            "folder this program copies in.")
                    .arg(stagingRootName));
        }
        made = platform::createFolder(machine, staging);
        if (made || platform::exactEntryKind(machine, logoFolder, stagingRootName) ==
                        platform::EntryKind::Folder) {
            return made;
        }
    }
    return made;
}

// Removes the staging root once it is empty; a root that still holds
// another import's staging folder stays.
void removeEmptyStagingRoot(const platform::Machine& machine, const QString& logoFolder)
{
    (void)platform::removeFolder(machine, logoFolder + stagingRootName);
}

} // namespace

SelfCopy selfCopy(const platform::Machine& machine, const QString& sourceFolder,
                  const QString& destinationFolder)
{
    if (platform::sameEntry(machine, sourceFolder, destinationFolder)) {
        return SelfCopy::SameFolder;
    }
    return platform::isInsideOf(machine, destinationFolder, sourceFolder) ? SelfCopy::IntoSubfolder
                                                                          : SelfCopy::None;
}

QString specialEntryReason(const platform::Machine& machine, const QString& drivePath)
{
    return platform::specialKindReason(platform::entryKind(machine, drivePath));
}

bool isStagingName(const QString& name)
{
    return name.compare(stagingRootName, Qt::CaseInsensitive) == 0 ||
           name.startsWith(looseStagingPrefix, Qt::CaseInsensitive);
}

ImportResult importFolder(const platform::Machine& machine, core::Prompter& prompter,
                          const QString& sourceFolder, const QString& logoFolder,
                          const QString& setName, bool mergeIntoExisting)
{
    ImportResult result;
    QString source = sourceFolder;
    const QString name = core::takeFileName(source);
    const QString target = logoFolder + setName;
    auto refuse = [&](const QString& reason) {
        result.outcome = CopyOutcome::Refused;
        result.failure = shellError(name, reason);
        return result;
    };
    auto fail = [&](const QString& message) {
        result.outcome = CopyOutcome::Failed;
        result.failure = message;
        result.skipped.clear();
        return result;
    };

    // Copying a folder into itself would never end; the shell refuses it.
    switch (selfCopy(machine, source, target)) {
    case SelfCopy::SameFolder:
        return refuse(QCoreApplication::translate(
            "Library", "The source and destination file names are the same."));
    case SelfCopy::IntoSubfolder:
        return refuse(QCoreApplication::translate(
            "Library", "The destination folder is a subfolder of the source folder."));
    case SelfCopy::None:
        break;
    }
    if (selfCopy(machine, source, logoFolder) != SelfCopy::None) {
        return refuse(QCoreApplication::translate(
            "Library", "The destination folder is a subfolder of the source folder."));
    }

    const auto targetHost = machine.hostPath(target);
    if (!targetHost) {
        return fail(shellError(name, targetHost.message()));
    }
    // The set keeps the spelling its folder has (a drop of "SUMMER" over
    // "Summer" stays "Summer").
    QString finalName = setName;
    if (mergeIntoExisting) {
        const QString reason = specialEntryReason(machine, target);
        if (!reason.isEmpty()) {
            return fail(shellError(name, QCoreApplication::translate(
                                             "Library", "The set of that name in the logo folder "
                                                        "is not a plain folder: %1.")
                                             .arg(reason.toLower())));
        }
        finalName = targetHost.value().section(QLatin1Char('/'), -1);
    }

    const QString staging = logoFolder + stagingRootName + QLatin1Char('\\') + newStagingName();
    const QString staged = staging + QLatin1Char('\\') + stagedSetName;
    if (const auto stagingHost = machine.hostPath(staging); !stagingHost) {
        return fail(shellError(name, stagingHost.message()));
    }

    QList<CopyStep> steps;
    if (const platform::Status listed =
            collectSteps(machine, source, staged, finalName, 0, steps, result.skipped);
        !listed) {
        return fail(shellError(name, listed.message()));
    }
    QList<CopyStep> oldSteps;
    QList<SkippedEntry> oldSkipped;
    if (mergeIntoExisting) {
        if (const platform::Status listed =
                collectSteps(machine, target, staged, finalName, 0, oldSteps, oldSkipped);
            !listed) {
            return fail(shellError(finalName, listed.message()));
        }
        if (!oldSkipped.isEmpty()) {
            // The set's own links or devices would not survive the swap.
            return fail(shellError(
                finalName,
                QCoreApplication::translate("Library", "%1 in the set cannot be kept: %2.")
                    .arg(oldSkipped.first().path, oldSkipped.first().reason.toLower())));
        }
    }

    if (const platform::Status made = makeStagingFolder(machine, logoFolder, staging); !made) {
        removeEmptyStagingRoot(machine, logoFolder);
        return fail(shellError(name, made.message()));
    }

    const QString progressText = QCoreApplication::translate("Library", "Copying %1").arg(name);
    auto run = [&](const QList<CopyStep>& todo, int done, int total) -> platform::Status {
        for (const CopyStep& step : todo) {
            const platform::Status status = runStep(machine, step);
            if (!status) {
                QString failed = step.source;
                return platform::Status::failure(
                    status.error(), shellError(core::takeFileName(failed), status.message()));
            }
            prompter.progress(progressText, ++done, total);
        }
        return platform::Status::success();
    };
    auto abandon = [&](const QString& message) {
        prompter.progress(progressText, 1, 1);
        platform::removeTree(machine, staging);
        removeEmptyStagingRoot(machine, logoFolder);
        return fail(message);
    };

    int total = static_cast<int>(steps.size() + oldSteps.size());
    prompter.progress(progressText, 0, total);
    if (const platform::Status copied = run(steps, 0, total); !copied) {
        return abandon(copied.message());
    }
    if (mergeIntoExisting) {
        QList<CopyStep> kept;
        if (const platform::Status checked = keepOldEntries(machine, oldSteps, kept); !checked) {
            return abandon(checked.message());
        }
        total = static_cast<int>(steps.size() + kept.size());
        if (const platform::Status copied = run(kept, static_cast<int>(steps.size()), total);
            !copied) {
            return abandon(copied.message());
        }
    }
    prompter.progress(progressText, total, total);

    const QString finalPath = logoFolder + finalName;
    if (!mergeIntoExisting) {
        if (const platform::Status moved = platform::moveEntry(machine, staged, finalPath);
            !moved) {
            return abandon(shellError(name, moved.message()));
        }
        platform::removeTree(machine, staging);
        removeEmptyStagingRoot(machine, logoFolder);
        return result;
    }

    // The swap: the old set steps aside into the staging folder, the new one
    // takes its place. A kill between the two moves is mended at the next
    // start, which puts the old set back.
    if (const platform::Status written = platform::writeFile(
            machine, staging + QLatin1Char('\\') + targetNameFile, finalName.toUtf8());
        !written) {
        return abandon(shellError(name, written.message()));
    }
    const QString aside = staging + QLatin1Char('\\') + replacedSetName;
    if (const platform::Status moved = platform::moveEntry(machine, finalPath, aside); !moved) {
        return abandon(shellError(finalName, moved.message()));
    }
    if (const platform::Status moved = platform::moveEntry(machine, staged, finalPath); !moved) {
        if (!platform::moveEntry(machine, aside, finalPath)) {
            // The old set is still aside in the staging folder, with the
            // name it goes back to: removing the folder would lose it, so
            // it stays for the next start to put back.
            prompter.progress(progressText, 1, 1);
            return fail(shellError(name, moved.message()));
        }
        return abandon(shellError(name, moved.message()));
    }
    // The old set goes before the name it would go back to: a kill in the
    // middle of the removal then leaves the rest of it with its name, for
    // the next start to remove, never a set aside that has lost its name
    // and so must stay.
    platform::removeTree(machine, aside);
    platform::removeTree(machine, staging);
    removeEmptyStagingRoot(machine, logoFolder);
    return result;
}

namespace {

enum class Sweep { Removed, Kept, Failed };

// Whether a folder holds only what an import puts into its staging folder:
// the set being built and the set moved aside (folders), the name of that
// set, and the temporary copies a killed write of that name leaves (plain
// files whose names begin with a dot). A folder that holds anything else is
// not one of ours, whatever its name.
bool holdsOnlyStaging(const platform::Machine& machine, const QString& folder)
{
    const auto entries = platform::rawEntries(machine, folder);
    if (!entries) {
        return false;
    }
    for (const platform::RawEntry& entry : *entries) {
        const bool folderEntry = entry.name.compare(stagedSetName, Qt::CaseInsensitive) == 0 ||
                                 entry.name.compare(replacedSetName, Qt::CaseInsensitive) == 0;
        const bool fileEntry = entry.name.compare(targetNameFile, Qt::CaseInsensitive) == 0 ||
                               entry.name.startsWith(QLatin1Char('.'));
        if (!entry.nameIsText || !(entry.kind == platform::EntryKind::Folder
                                       ? folderEntry
                                       : entry.kind == platform::EntryKind::File && fileEntry)) {
            return false;
        }
    }
    return true;
}

// Removes one staging folder that a killed import left: the set it had
// moved aside goes back first where its place is still free. The folder of
// an import still at work (its process is running) stays, and so does a
// folder that is not one of ours: a name of the right form with anything
// else inside.
Sweep sweepStaging(const platform::Machine& machine, const QString& logoFolder,
                   const QString& staging, const QString& ownName, platform::EntryKind kind)
{
    const std::optional<qint64> owner = stagingOwner(ownName);
    if (!owner) {
        return Sweep::Kept;
    }
    if (*owner != platform::currentProcessId() && platform::processIsRunning(*owner)) {
        return Sweep::Kept;
    }
    if (kind != platform::EntryKind::Folder) {
        // A link of that name would take the removal elsewhere: only the
        // link goes.
        if (kind == platform::EntryKind::SymbolicLink) {
            return platform::removeTree(machine, staging) ? Sweep::Removed : Sweep::Failed;
        }
        return Sweep::Kept;
    }
    if (!holdsOnlyStaging(machine, staging)) {
        return Sweep::Kept;
    }
    const QString aside = staging + QLatin1Char('\\') + replacedSetName;
    if (platform::entryKind(machine, aside) == platform::EntryKind::Folder) {
        const auto named =
            platform::readFile(machine, staging + QLatin1Char('\\') + targetNameFile);
        if (!named) {
            // Without the name it goes back to, the set stays aside.
            return Sweep::Failed;
        }
        const QString setName = QString::fromUtf8(named->left(1024));
        const auto spelled = platform::checkComponentName(setName);
        if (!spelled || spelled.value() != setName || isStagingName(setName)) {
            return Sweep::Failed;
        }
        const QString home = logoFolder + setName;
        if (platform::entryKind(machine, home) == platform::EntryKind::Missing &&
            !platform::moveEntry(machine, aside, home)) {
            return Sweep::Failed;
        }
    }
    return platform::removeTree(machine, staging) ? Sweep::Removed : Sweep::Failed;
}

struct SweepTally {
    int removed = 0;
    // A staging folder of a killed import that could not go.
    bool failed = false;
    // A staging folder of an import still at work.
    bool live = false;
};

void count(SweepTally& tally, Sweep sweep, bool live)
{
    tally.removed += sweep == Sweep::Removed ? 1 : 0;
    tally.failed = tally.failed || sweep == Sweep::Failed;
    tally.live = tally.live || live;
}

bool ownerIsRunning(const QString& ownName)
{
    const std::optional<qint64> owner = stagingOwner(ownName);
    return owner && *owner != platform::currentProcessId() && platform::processIsRunning(*owner);
}

// The staging folders inside the staging root, then the root itself once
// it is empty.
void sweepStagingRoot(const platform::Machine& machine, const QString& logoFolder,
                      platform::EntryKind rootKind, SweepTally& tally)
{
    const QString root = logoFolder + stagingRootName;
    if (rootKind == platform::EntryKind::SymbolicLink) {
        // Never followed; in the way of every import, and nothing of the
        // folder it points to goes with it.
        count(tally, platform::removeTree(machine, root) ? Sweep::Removed : Sweep::Failed, false);
        return;
    }
    if (rootKind != platform::EntryKind::Folder) {
        return;
    }
    const auto entries = platform::rawEntries(machine, root);
    if (!entries) {
        return;
    }
    for (const platform::RawEntry& entry : *entries) {
        if (!entry.nameIsText) {
            continue;
        }
        count(tally,
              sweepStaging(machine, logoFolder, root + QLatin1Char('\\') + entry.name, entry.name,
                           entry.kind),
              ownerIsRunning(entry.name));
    }
    removeEmptyStagingRoot(machine, logoFolder);
}

// The staging folders of earlier versions among entries of the logo folder.
void sweepLoose(const platform::Machine& machine, const QString& logoFolder,
                const QList<platform::RawEntry>& entries, SweepTally& tally)
{
    for (const platform::RawEntry& entry : entries) {
        if (!entry.nameIsText || !entry.name.startsWith(looseStagingPrefix, Qt::CaseInsensitive)) {
            continue;
        }
        const QString ownName = entry.name.mid(looseStagingPrefix.size());
        count(tally,
              sweepStaging(machine, logoFolder, logoFolder + entry.name, ownName, entry.kind),
              ownerIsRunning(ownName));
    }
}

// How the record of searched folders names a logo folder: its drive path
// in one case, and for a host folder the folder itself (device and inode),
// so that a drive mapped elsewhere is searched anew.
QString looseSearchKey(const platform::Machine& machine, const QString& logoFolder)
{
    QString key = logoFolder.toUpper();
    if (const auto host = machine.hostPath(logoFolder)) {
        if (const auto info = platform::host::statPath(host.value())) {
            key += QStringLiteral("\t%1:%2")
                       .arg(static_cast<qulonglong>(info->st_dev))
                       .arg(static_cast<qulonglong>(info->st_ino));
        }
    }
    return key;
}

QString looseSearchRecord(const platform::Machine& machine)
{
    return machine.folder() + QLatin1Char('/') + looseSearchRecordName;
}

bool looseSearchRecorded(const platform::Machine& machine, const QString& key)
{
    const auto kept = platform::host::readWholeFile(looseSearchRecord(machine));
    return kept && kept->split('\n').contains(key.toUtf8());
}

void recordLooseSearch(const platform::Machine& machine, const QString& key)
{
    QByteArray kept;
    if (const auto old = platform::host::readWholeFile(looseSearchRecord(machine))) {
        kept = old.value();
        if (kept.split('\n').contains(key.toUtf8())) {
            return;
        }
    }
    if (!kept.isEmpty() && !kept.endsWith('\n')) {
        kept += '\n';
    }
    kept += key.toUtf8() + '\n';
    (void)platform::writeHostFileAtomically(looseSearchRecord(machine), kept);
}

// Once a folder was searched for loose staging folders and none was left
// behind, no version of the program that makes them had a killed import
// there since: the search is not made again on this machine.
void noteLooseSearch(const platform::Machine& machine, const QString& key, const SweepTally& tally)
{
    if (!tally.failed && !tally.live) {
        recordLooseSearch(machine, key);
    }
}

} // namespace

int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder)
{
    SweepTally tally;
    sweepStagingRoot(machine, logoFolder,
                     platform::exactEntryKind(machine, logoFolder, stagingRootName), tally);
    const QString key = looseSearchKey(machine, logoFolder);
    if (!looseSearchRecorded(machine, key)) {
        if (const auto entries = platform::rawEntries(machine, logoFolder, looseStagingPrefix)) {
            SweepTally loose;
            sweepLoose(machine, logoFolder, *entries, loose);
            noteLooseSearch(machine, key, loose);
            tally.removed += loose.removed;
        }
    }
    return tally.removed;
}

int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder,
                          const QList<platform::RawEntry>& entries)
{
    SweepTally tally;
    platform::EntryKind rootKind = platform::EntryKind::Missing;
    for (const platform::RawEntry& entry : entries) {
        if (entry.nameIsText && entry.name == stagingRootName) {
            rootKind = entry.kind;
        }
    }
    sweepStagingRoot(machine, logoFolder, rootKind, tally);
    SweepTally loose;
    sweepLoose(machine, logoFolder, entries, loose);
    const QString key = looseSearchKey(machine, logoFolder);
    if (!looseSearchRecorded(machine, key)) {
        noteLooseSearch(machine, key, loose);
    }
    return tally.removed + loose.removed;
}

} // namespace vistamond::library
