// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ShellCopy.h"

#include "core/PathHelpers.h"
#include "core/Prompter.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

#include <QList>

namespace vistamond::library {

namespace {

// Deeper trees than Windows paths can hold are a loop of links on the host.
constexpr int maximumDepth = 64;

struct CopyStep {
    QString source;
    QString destination;
    bool isFolder = false;
};

QString shellError(const QString& name, const QString& reason)
{
    return QStringLiteral("Cannot copy %1: %2").arg(name, reason);
}

// Lists the whole tree first, so the progress knows its total and a folder
// that changes while it is copied cannot make the copy run on for ever.
platform::Status collectSteps(const platform::Machine& machine, const QString& source,
                              const QString& destination, int depth, QList<CopyStep>& steps)
{
    if (depth > maximumDepth) {
        return platform::Status::failure(platform::FileError::PathNotFound,
                                         QStringLiteral("The folder is nested too deeply."));
    }
    steps.append({source, destination, true});
    const auto entries =
        platform::list(machine, source + QStringLiteral("\\*.*"), platform::Attribute::Directory);
    if (!entries) {
        return entries.status();
    }
    for (const platform::ListEntry& entry : *entries) {
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
            continue;
        }
        const QString from = source + QLatin1Char('\\') + entry.name;
        const QString to = destination + QLatin1Char('\\') + entry.name;
        if (entry.attributes & platform::Attribute::Directory) {
            const platform::Status status = collectSteps(machine, from, to, depth + 1, steps);
            if (!status) {
                return status;
            }
        } else {
            steps.append({from, to, false});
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

CopyOutcome copyFolderInto(const platform::Machine& machine, core::Prompter& prompter,
                           const QString& sourceFolder, const QString& destinationParent)
{
    QString source = sourceFolder;
    const QString name = core::FileNameFromPath(source);
    const QString destination = destinationParent + name;

    // Copying a folder into itself would never end; the shell refuses it.
    switch (selfCopy(machine, source, destination)) {
    case SelfCopy::SameFolder:
        prompter.warn(shellError(name, QStringLiteral("The source and destination file names "
                                                      "are the same.")),
                      copyErrorTitle);
        return CopyOutcome::Refused;
    case SelfCopy::IntoSubfolder:
        prompter.warn(shellError(name, QStringLiteral("The destination folder is a subfolder "
                                                      "of the source folder.")),
                      copyErrorTitle);
        return CopyOutcome::Refused;
    case SelfCopy::None:
        break;
    }
    if (selfCopy(machine, source, destinationParent) != SelfCopy::None) {
        prompter.warn(shellError(name, QStringLiteral("The destination folder is a subfolder "
                                                      "of the source folder.")),
                      copyErrorTitle);
        return CopyOutcome::Refused;
    }

    QList<CopyStep> steps;
    const platform::Status listed = collectSteps(machine, source, destination, 0, steps);
    if (!listed) {
        prompter.warn(shellError(name, listed.message()), copyErrorTitle);
        return CopyOutcome::Failed;
    }
    const int total = static_cast<int>(steps.size());
    const QString progressText = QStringLiteral("Copying %1").arg(name);
    prompter.progress(progressText, 0, total);
    for (int done = 0; done < total; ++done) {
        const CopyStep& step = steps.at(done);
        const platform::Status status = runStep(machine, step);
        if (!status) {
            QString failed = step.source;
            prompter.progress(progressText, total, total);
            prompter.warn(shellError(core::FileNameFromPath(failed), status.message()),
                          copyErrorTitle);
            return CopyOutcome::Failed;
        }
        prompter.progress(progressText, done + 1, total);
    }
    return CopyOutcome::Copied;
}

} // namespace vistamond::library
