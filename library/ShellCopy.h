// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copy of a dropped folder into the logo folder. The copy is made in a
// staging folder inside the hidden folder ".vistamond-imports" of the logo
// folder and moved into place only when it is whole, so a set is never
// listed half copied; an import over an existing set stages the merged set
// and swaps it in. Only plain files and
// folders are copied: links, devices, pipes and sockets are left out and
// named, as are entries whose names Windows cannot hold.

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace vistamond::core {
class Prompter;
}

namespace vistamond::platform {
class Machine;
struct RawEntry;
} // namespace vistamond::platform

namespace vistamond::library {

inline const QString copyErrorTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Library", "Error Copying File or Folder"));

enum class CopyOutcome { Copied, Refused, Failed };

// Where a folder copy would put the folder into itself: the destination
// folder is the source folder, or lies inside it. Compared on the real
// folders, so two spellings or two drives for the same folder are caught.
enum class SelfCopy { None, SameFolder, IntoSubfolder };
SelfCopy selfCopy(const platform::Machine& machine, const QString& sourceFolder,
                  const QString& destinationFolder);

// An entry of a dropped folder that was not copied, and why: its path below
// the logo folder ("Summer\link") and a reason for a person.
struct SkippedEntry {
    QString path;
    QString reason;
};

struct ImportResult {
    CopyOutcome outcome = CopyOutcome::Copied;
    // What stopped the copy (Refused or Failed), in the shell's words.
    QString failure;
    // Entries left out of a copy that went ahead.
    QList<SkippedEntry> skipped;
};

// Why an entry is not a plain file or folder ("It is a symbolic link", "It
// is a device", ...); empty for a plain file or a folder, or when it is
// missing. Links are not followed.
QString specialEntryReason(const platform::Machine& machine, const QString& drivePath);

// Imports sourceFolder (a drive path, no trailing "\") into logoFolder
// (ending with "\") as the set setName. With mergeIntoExisting the set
// setName exists and the result holds its entries with the source's copied
// over them; otherwise setName must not exist yet. Nothing of the logo
// folder changes unless the whole copy succeeded. A copy into itself is
// refused before anything is written. The progress goes to the prompter;
// no message is shown: the result says what went wrong.
ImportResult importFolder(const platform::Machine& machine, core::Prompter& prompter,
                          const QString& sourceFolder, const QString& logoFolder,
                          const QString& setName, bool mergeIntoExisting);

// Whether a name of the logo folder is one of the staging folders imports
// work in; such a folder is never a logo set.
bool isStagingName(const QString& name);

// Removes what imports that were killed left in the logo folder: their
// staging folders (with the temporary files inside them). A set that was
// moved aside to be replaced and whose replacement never arrived is put
// back first. Staging folders of a process that is still running are left
// alone, and so is a folder named like one that holds anything an import
// does not put there. The staging folders are kept in one folder of a fixed
// name, looked up alone; the staging folders that earlier versions made
// beside the sets are searched for (a reading of the whole logo folder)
// until one search of this machine found none left, which the machine
// folder records. Returns how many staging folders were removed.
int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder);

// The same over every entry of the logo folder already read
// (platform::rawEntries): the folder is not read again, and the staging
// folders of earlier versions are searched for among them whatever the
// record says.
int removeImportLeftovers(const platform::Machine& machine, const QString& logoFolder,
                          const QList<platform::RawEntry>& entries);

} // namespace vistamond::library
