// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ShellCopy.h"

#include "core/PathHelpers.h"
#include "core/Prompter.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "platform/RawEntries.h"

#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>

namespace vistamond::library {

namespace {

// Deeper trees than Windows paths can hold are a loop on the host.
constexpr int maximumDepth = 64;

const QString stagingPrefix = QStringLiteral(".vistamond-import-");
// Inside a staging folder: the set being built, the set it replaces while
// the two are swapped, and the name of that set, so that a start after a
// kill in the middle of the swap can put the old set back.
const QString stagedSetName = QStringLiteral("set");
const QString replacedSetName = QStringLiteral("old");
const QString targetNameFile = QStringLiteral("target");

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
    return stagingPrefix + QString::number(platform::currentProcessId()) + QLatin1Char('-') +
           QString::number(QRandomGenerator::global()->generate(), 16);
}

qint64 stagingOwner(const QString& name)
{
    const QString rest = name.mid(stagingPrefix.size());
    bool ok = false;
    const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
    return ok ? pid : -1;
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
    return name.startsWith(stagingPrefix, Qt::CaseInsensitive);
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

    const QString stagingName = newStagingName();
    const QString staging = logoFolder + stagingName;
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

    if (const platform::Status made = platform::createFolder(machine, staging); !made) {
        return fail(shellError(name, made.message()));
    }
    // Hidden as well as dot-named, so no listing offers it on any file system.
    platform::setAttributes(machine, staging, platform::Attribute::Hidden);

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
    platform::removeTree(machine, staging);
    return result;
}

int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder)
{
    const auto entries = platform::rawEntries(machine, logoFolder, stagingPrefix);
    if (!entries) {
        return 0;
    }
    return removeImportLeftovers(machine, logoFolder, *entries);
}

int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder,
                          const QList<platform::RawEntry>& entries)
{
    int removed = 0;
    for (const platform::RawEntry& entry : entries) {
        if (!entry.nameIsText || !isStagingName(entry.name)) {
            continue;
        }
        const qint64 owner = stagingOwner(entry.name);
        if (owner != platform::currentProcessId() && platform::processIsRunning(owner)) {
            continue;
        }
        const QString staging = logoFolder + entry.name;
        if (entry.kind != platform::EntryKind::Folder) {
            // Only a folder of ours is removed; a link of that name would
            // take the removal elsewhere.
            if (entry.kind == platform::EntryKind::SymbolicLink) {
                platform::removeTree(machine, staging);
            }
            continue;
        }
        const QString aside = staging + QLatin1Char('\\') + replacedSetName;
        if (platform::entryKind(machine, aside) == platform::EntryKind::Folder) {
            const auto named =
                platform::readFile(machine, staging + QLatin1Char('\\') + targetNameFile);
            if (named) {
                const QString setName = QString::fromUtf8(named->left(1024));
                const auto spelled = platform::checkComponentName(setName);
                const QString home = logoFolder + setName;
                if (spelled && spelled.value() == setName && !isStagingName(setName) &&
                    platform::entryKind(machine, home) == platform::EntryKind::Missing) {
                    platform::moveEntry(machine, aside, home);
                }
            }
        }
        if (platform::removeTree(machine, staging)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace vistamond::library
