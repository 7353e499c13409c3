// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts and results of renaming, deleting and importing logo sets
// (the operations are LogoLibrary's), and the Recycle Bin operation that the
// logo browser shares.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

namespace vistamond::core {
class Prompter;
}

namespace vistamond::platform {
class Machine;
class Trash;
} // namespace vistamond::platform

namespace vistamond::library {

inline const QString renameFailedText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Library", "Cannot rename folder. The folder already exists or has an invalid name"));
inline const QString toMultiQuestion = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Library", "Would you like to change your logoset format from Single Logo to Multi Logo?"));
inline const QString toSingleQuestion = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Library", "Would you like to change your logoset format from Multi Logo to Single Logo?"));
inline const QString confirmDeletionsTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Library", "Confirm deletions"));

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
    // The user stopped the import between two sets; the sets before are
    // imported whole, the rest not begun.
    bool cancelled = false;
    QStringList notImported;
};

// The message that lists what an import left out.
QString notImportedMessage(const QStringList& lines);

} // namespace vistamond::library
