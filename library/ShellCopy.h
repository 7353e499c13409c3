// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's copy of a folder with its whole content, as the import by drop
// asks for it: files that exist are replaced without a question, the
// progress is shown through the prompter, and an error stops the copy with
// the shell's message.

#include <QString>

namespace vistamond::core {
class Prompter;
}

namespace vistamond::platform {
class Machine;
}

namespace vistamond::library {

inline const QString copyErrorTitle = QStringLiteral("Error Copying File or Folder");

enum class CopyOutcome { Copied, Refused, Failed };

// Where a folder copy would put the folder into itself: the destination
// folder is the source folder, or lies inside it. Compared on the real
// folders, so two spellings or two drives for the same folder are caught.
enum class SelfCopy { None, SameFolder, IntoSubfolder };
SelfCopy selfCopy(const platform::Machine& machine, const QString& sourceFolder,
                  const QString& destinationFolder);

// Copies sourceFolder (no trailing "\") into destinationParent (ending with
// "\") under its own name. Each file goes through a temporary file and a
// rename, so no destination file is ever half written. A copy into itself is
// refused with the shell's message before anything is written.
CopyOutcome copyFolderInto(const platform::Machine& machine, core::Prompter& prompter,
                           const QString& sourceFolder, const QString& destinationParent);

} // namespace vistamond::library
