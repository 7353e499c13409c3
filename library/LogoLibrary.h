// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The library of logo sets: the set list model, the one selection over it,
// and the operations on the sets of the logo folder. The main window, the
// logo browser and the command line all work through one of these.

#include "library/Maintenance.h"
#include "library/SetListModel.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vistamond::core {
struct Program;
class Prompter;
} // namespace vistamond::core

namespace vistamond::platform {
class Trash;
}

namespace vistamond::library {

// The selection is the selection model's: a set is selected when its row is
// selected there. The current index alone (the keyboard's item, which a
// click on empty space leaves in place) selects nothing, so a command that
// acts on "the selected set" does nothing then.
class LogoLibrary : public QObject {
    Q_OBJECT

public:
    LogoLibrary(core::Program& program, core::Prompter& prompter, const platform::Trash& trash,
                QObject* parent = nullptr);

    core::Program& program() const { return m_program; }
    core::Prompter& prompter() const { return *m_prompter; }
    const platform::Trash& trash() const { return m_trash; }

    // The questions of a window opened over the main window (the logo
    // browser) are asked over that window while it is open.
    void setPrompter(core::Prompter& prompter) { m_prompter = &prompter; }

    SetListModel& model() { return m_model; }
    const SetListModel& model() const { return m_model; }
    QItemSelectionModel* selectionModel() { return &m_selection; }

    // The selected row, if any.
    std::optional<int> selectedRow() const;
    // The name of the selected set.
    std::optional<QString> selectedName() const;
    // The item the keyboard and the mouse last went to, selected or not.
    std::optional<int> currentRow() const;

    // Selects the row and makes it current; the view scrolls to it.
    void select(int row);

    // The set-command rule: Rename, Delete and Set as default are enabled
    // when the list has an item and one is selected.
    bool setCommandsEnabled() const { return m_model.count() > 0 && selectedRow().has_value(); }

    // Rebuilds the set list from the logo folder: every folder that is
    // neither hidden nor system is a set. Selects the default set and shows
    // its name in the default set label (or "<Don't know>", which then also
    // becomes the in-memory default set name, and then nothing is selected),
    // refreshes the count and empties the previews. The list is refilled in
    // one step, so a view repaints once.
    void reload();

    // What reload() leaves for a command that acts on one named set, without
    // reading every set: the list holds that set alone, or nothing when there
    // is no set of exactly that name (reload()'s rules: a folder, neither
    // hidden nor system, no staging folder). The default set is looked up
    // alone too, and the default set label and the in-memory default set
    // name come out as reload() would leave them.
    void loadNamedSet(const QString& setName);

    // Selects the first item whose text equals the name, scrolls it into
    // view and redraws the previews; with no such item only the previews
    // are redrawn.
    void selectByName(const QString& setName);

    // Starts an edit on the selected item; no edit when none is selected.
    std::optional<LabelEdit> beginRename() const;

    // Renames the set of the edit to newText, less the trailing dots and
    // blanks that a folder name loses: asks before a change of kind when
    // confirmKindChange is on, renames the folder, updates the item, its
    // icon, the selection and the default set. Cancelled means the item
    // keeps its old text and icon: the user said No, or the rename failed
    // (after the one message), or the new name is not a single folder name.
    EditOutcome finishRename(const LabelEdit& edit, const QString& newText);

    // Deletes the set whose folder is folder (the logo folder path followed
    // by setName). True when the user confirmed or no question was asked,
    // whatever the deletion steps did; false when the user declined, or
    // when setName is not a single folder name of the logo folder, or when
    // the machine's lock could not be had (with a message), in which case
    // nothing is touched. A set folder that is a link is removed as the
    // link: nothing of the folder it points to is touched.
    bool remove(const QString& folder, const QString& setName);

    // Deletes the selected set and selects the one that took its place.
    void deleteSelected();

    // After a delete: selects the item that moved into position index
    // (1-based), the new last item when the last one was deleted, or
    // empties the previews.
    void selectAfterRemoval(int index);

    // Takes a row off the list, as a refresh would after its folder went,
    // and selects the item that moved into its place.
    void dropRow(int row);

    // Imports the dropped folders (drive paths) into the logo folder, asking
    // before it copies over a set of the same name, and appends their items.
    // Plain files are ignored. A folder that would be copied into itself or
    // into one of its own subfolders (the logo folder, or a folder above it)
    // is refused with the shell's message and nothing of it is copied. Each
    // set is built aside and moved in only when whole, under the machine's
    // lock; a set whose copy failed is not added and the set it would have
    // replaced stays as it was. One message at the end names what was not
    // imported.
    ImportReport importFolders(const QStringList& droppedPaths);

Q_SIGNALS:
    // The previews must be drawn again for the selected set.
    void previewsChanged();
    // The previews must be emptied.
    void previewsCleared();
    // An operation that takes a while begins (true) or ends (false).
    void busyChanged(bool busy);

private:
    friend class BusyScope;
    void beginBusy();
    void endBusy();
    void onSelectionChanged();
    // The end of reload() and loadNamedSet(): the list takes the items, the
    // default set is selected when it is listed, and the default set label
    // and name follow whether it exists.
    void showListing(QList<SetItem> items, bool defaultFound, bool readError);
    // The first reading of the logo folder also removes what killed imports
    // left there; false once that was done (or could not be, another copy
    // holding the machine).
    bool takeLeftoverSearch();

    core::Program& m_program;
    core::Prompter* m_prompter;
    const platform::Trash& m_trash;
    SetListModel m_model;
    QItemSelectionModel m_selection;
    // Set while an operation changes the selection: it asks for the
    // previews itself, at the point where they are due.
    int m_selecting = 0;
    bool m_leftoversSearched = false;
};

// The library's busy state for the length of a scope, on every way out.
class BusyScope {
public:
    explicit BusyScope(LogoLibrary& library) : m_library(library) { m_library.beginBusy(); }
    ~BusyScope() { m_library.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    LogoLibrary& m_library;
};

} // namespace vistamond::library
