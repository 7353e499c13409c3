// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTreeView;

namespace vistamond::platform {
class Machine;
}

namespace vistamond::ui {

class MachineFolderModel;

// The folder picker: the drives of the machine and their folders, with the
// caller's title above the tree. Only folders can be chosen.
class FolderPicker : public QDialog {
    Q_OBJECT

public:
    FolderPicker(const platform::Machine& machine, const QString& title, QWidget* owner);

    // Opens the tree at a folder and selects it; false when it is not there.
    bool selectFolder(const QString& drivePath);

    // The selected folder as a drive path, without a trailing "\" except for
    // a drive root; empty while nothing is selected.
    QString chosenFolder() const;

    QTreeView* folderTree() const { return tree; }

private:
    MachineFolderModel* model;
    QTreeView* tree;
    QDialogButtonBox* buttons;
};

// Shows the folder picker, modal to the owner, with the title above the
// tree. Gives the chosen folder's drive path (no trailing "\" except for a
// drive root), or "" when the user cancels.
QString browseForFolder(QWidget* owner, const QString& title, const platform::Machine& machine);

// One entry of an open-file filter: its description and its patterns.
struct OpenFilter {
    QString description;
    QStringList patterns;
};

// Reads a filter of description and pattern pairs separated by "|", such
// as "Applications (*.exe)|*.exe"; several patterns of one entry are
// separated by ";". A trailing "|" is optional, and a description left
// without its pattern is dropped.
QList<OpenFilter> parseOpenFilter(const QString& filter);

// Whether a filter entry offers a plain file. A pattern of "*.exe" offers
// the host's executable files without an extension as well, because on
// this system a program needs no ".exe" to be one.
bool filterOffers(const OpenFilter& filter, const QString& name, bool hostExecutable);

// The open-file dialog: the machine's folders on the left, the files of the
// chosen folder that the chosen filter entry offers on the right, the file
// name box and the filter list below. Only an existing file can be chosen.
class OpenFilePicker : public QDialog {
    Q_OBJECT

public:
    OpenFilePicker(const platform::Machine& machine, const QString& filter, const QString& title,
                   const QString& initialFolder, QWidget* owner);

    // Shows a folder's files; false when the folder is not there.
    bool setFolder(const QString& drivePath);
    // The folder whose files are shown, without a trailing "\" except for a
    // drive root.
    QString folder() const { return currentFolder; }

    // The names the file list offers, in their order.
    QStringList offeredFiles() const;

    QLineEdit* fileNameBox() const { return fileName; }
    QComboBox* filterList() const { return filters; }
    QListWidget* fileList() const { return files; }
    QTreeView* folderTree() const { return tree; }

    // Takes the text of the file name box as the choice, as the Open button
    // does: a folder is opened, a missing file is reported and the dialog
    // stays, an existing file closes the dialog with it.
    void openTypedName();

    // The chosen file's drive path once the dialog was accepted.
    QString chosenPath() const { return chosen; }

private:
    void fillFiles();
    void folderActivated(const QModelIndex& index);
    void fileClicked(QListWidgetItem* item);

    const platform::Machine& machine;
    QList<OpenFilter> entries;
    MachineFolderModel* model;
    QTreeView* tree;
    QListWidget* files;
    QLineEdit* fileName;
    QComboBox* filters;
    QString currentFolder;
    // A pattern typed into the file name box replaces the filter's patterns
    // until another filter entry or folder is chosen.
    QString typedPattern;
    QString chosen;
};

// What showOpenDialog gives: the chosen file's full path, or "" after a
// cancel, and the last file title, the chosen file's name without folder
// (empty after a cancel).
struct OpenDialogChoice {
    QString path;
    QString fileTitle;
};

// Shows the open-file dialog, modal to the owner, with the title as its
// caption, starting in the initial folder (or, when that is empty or not
// there, at the root of the machine's first fixed drive).
OpenDialogChoice showOpenDialog(QWidget* owner, const platform::Machine& machine,
                                const QString& filter, const QString& title,
                                const QString& initialFolder);

} // namespace vistamond::ui
