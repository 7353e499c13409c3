// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renaming, deleting and importing logo sets, and the Recycle Bin operation
// that the logo browser shares.

#include "library/LibraryContext.h"

#include <QString>
#include <QStringList>

namespace vistamond::core {
class Prompter;
}

namespace vistamond::platform {
class Machine;
class Trash;
} // namespace vistamond::platform

namespace vistamond::library {

class SetListModel;

inline const QString renameFailedText =
    QStringLiteral("Cannot rename folder. The folder already exists or has an invalid name");
inline const QString toMultiQuestion =
    QStringLiteral("Would you like to change your logoset format from Single Logo to Multi Logo?");
inline const QString toSingleQuestion =
    QStringLiteral("Would you like to change your logoset format from Multi Logo to Single Logo?");
inline const QString confirmDeletionsTitle = QStringLiteral("Confirm deletions");

// The question before a set is deleted.
QString deleteQuestion(const QString& logoName, const QString& folderToKill);
// The question before an import copies over an existing set.
QString overwriteQuestion(const QString& name);

// An in-place edit of the set list: the item and its text when the edit
// began (the "old name").
struct LabelEdit {
    int row = -1;
    QString oldName;
};

enum class EditOutcome { Accepted, Cancelled };

// Starts an edit on the selected item; no edit when no item is selected.
std::optional<LabelEdit> beginRename(const SetListModel& list);

// Renames the set of the edit to newText, less the trailing dots and
// blanks that a folder name loses: asks before a change of kind when
// confirmKindChange is on, renames the folder, updates the item, its
// icon, the selection and the default set. Cancelled means the item keeps its
// old text and icon: the user said No, or the rename failed (after the one
// message), or the new name is not a single folder name.
EditOutcome finishRename(LibraryContext& context, const LabelEdit& edit, const QString& newText);

// Deletes the set whose folder is folderToKill (the logo folder path
// followed by logoName). True when the user confirmed or no question was
// asked, whatever the deletion steps did; false when the user declined, or
// when logoName is not a single folder name of the logo folder, or when the
// machine's lock could not be had (with a message), in which case nothing is
// touched. A set folder that is a link is removed as the link: nothing of
// the folder it points to is touched.
bool removeSet(LibraryContext& context, const QString& folder, const QString& setName);

// Deletes the selected set and selects the one that took its place.
void deleteSelectedSet(LibraryContext& context);

// After a delete: selects the item that moved into position index (1-based),
// the new last item when the last one was deleted, or empties the previews.
void selectAfterRemoval(LibraryContext& context, int index);

// Sends files and folders to the Trash as the shell's undoable delete does:
// each path may hold a wildcard in its last component; the shell's own
// confirmation is asked through the prompter and its progress shown there.
// Returns 0 on success, non-zero when nothing was sent (declined, nothing
// matched, or a failure).
int recycleFiles(const platform::Machine& machine, const platform::Trash& trash,
                 core::Prompter& prompter, const QStringList& paths);

// What an import did: how many sets it added to the list, and every
// dropped folder or entry of one that it did not bring in, one line each,
// as the message to the user lists them.
struct ImportReport {
    int added = 0;
    // A dropped folder that was not imported at all.
    bool failed = false;
    QStringList notImported;
};

// The message that lists what an import left out.
QString notImportedMessage(const QStringList& lines);

// Imports the dropped folders (drive paths) into the logo folder, asking
// before it copies over a set of the same name, and appends their items.
// Plain files are ignored. A folder that would be copied into itself or into
// one of its own subfolders (the logo folder, or a folder above it) is
// refused with the shell's message and nothing of it is copied. Each set is
// built aside and moved in only when whole, under the machine's lock; a set
// whose copy failed is not added and the set it would have replaced stays
// as it was. One message at the end names what was not imported.
ImportReport importFolders(LibraryContext& context, const QStringList& droppedPaths);

} // namespace vistamond::library
