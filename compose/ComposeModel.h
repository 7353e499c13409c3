// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser's composition: three slots, the composing mode, the set
// name with the list of every set name, and the commands that create, update
// and delete a set or save the logo folder's default wait and shut-down
// screens. It holds no widget: the window ui::LogoBrowserDialog shows its state and
// forwards the user's actions, and the tests drive it directly.

#include "compose/PictureFolderModel.h"
#include "pictures/AnimatedLogo.h"

#include <QColor>
#include <QCoreApplication>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vistamond::core {
class Prompter;
struct Program;
} // namespace vistamond::core

namespace vistamond::library {
class LogoLibrary;
}

namespace vistamond::compose {

enum class ComposeMode { CompleteSet, StartupOnly, DefaultScreens };

enum class PictureClass { NoPicture, ReadyLogo, NeedsConversion };

// Who changed the mode: only the user's changes count as changes of the
// composition.
enum class ChangeBy { User, Program };

// The commands of the Action menu.
enum class ActionCommand { CreateNewSet, UpdateSet, DeleteSet, ClearAll };

// m_saveActions 0 and 1.
enum class SaveCommand { CreateNewSet = 0, UpdateSet = 1 };

enum class Pointer { Busy, Normal };

// Whether the window may close after the closing check.
enum class CloseDecision { Close, StayOpen };

// What the main window does once the browser has closed.
struct CloseOutcome {
    CloseDecision decision = CloseDecision::Close;
    // Rebuild the set list (LogoLibrary::reload).
    bool rebuildSetList = false;
    // Select this set afterwards (LogoLibrary::selectByName); empty for none.
    QString selectSet;
};

// What the composition needs from its window.
class ComposeView {
public:
    virtual ~ComposeView() = default;
    virtual void setPointer(Pointer pointer) = 0;
};

// Which entries of the file view's Manage menu are available.
struct ManageMenuState {
    bool rename = false;
    bool remove = false;
    bool refresh = true;
    // The three "Set as" entries, which place the previewed picture.
    bool setAs = false;
    friend bool operator==(const ManageMenuState&, const ManageMenuState&) = default;
};

inline const QString noLogoSelected =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ComposeModel", "No logo selected"));
inline const QString actionCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ComposeModel", "Ac&tion..."));
inline const QString saveSettingCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("ComposeModel", "Save se&tting"));

// The sizes of the picture boxes the pictures are drawn for, in pixels.
struct BoxSizes {
    QSize preview{185, 161};
    QSize slot{89, 73};
};

// The question to ask before renaming or deleting the entry at a drive
// path (isFolder: a folder), or empty when none is needed: a folder on a
// drive that maps the host's root, or any entry while asRoot, is named by
// its host path and asked about.
QString hostChangeQuestion(const platform::Machine& machine, const QString& drivePath,
                           bool isFolder, bool deleting, bool asRoot);

class ComposeModel : public QObject {
    Q_OBJECT

public:
    static constexpr int slotCount = 3;

    struct Slot {
        // What the slot's box shows; null when the slot is empty.
        pictures::imaging::RgbBlock picture;
        // The file written when the slot is saved; may be empty, and may name
        // a file that does not exist (a missing member of a loaded set).
        QString file;
        // The picture the slot file was made from: the placed picture or
        // the loaded member. The start-up slot is converted again from it
        // when its motion changes.
        QString source;
        // Whether the source is itself a logo file, which needs no
        // conversion when its motion is the one chosen.
        bool sourceIsLogo = false;
    };

    // The context's set list is the main window's, whose default set the
    // deletion of a set may forget; its prompter asks every question.
    ComposeModel(library::LogoLibrary& library, ComposeView& view, BoxSizes sizes = {},
                 QObject* parent = nullptr);

    void setBoxSizes(BoxSizes sizes) { m_sizes = sizes; }

    // State, as the window shows it.
    ComposeMode mode() const { return m_mode; }
    const QString& name() const { return m_name; }
    const QStringList& nameList() const { return m_nameList; }
    // The row of the name list the name box shows when the name was chosen
    // from the list; -1 once it has been edited, saved or typed.
    int chosenRow() const { return m_chosenRow; }
    bool nameEnabled() const { return m_mode != ComposeMode::DefaultScreens; }
    const QString& loadedSetName() const { return m_loadedSetName; }
    bool slotsChanged() const { return m_slotsChanged; }
    bool nameChanged() const { return m_nameChanged; }
    bool diskChanged() const { return m_diskChanged; }
    const QString& previewPath() const { return m_previewPath; }
    // The state PictureClass (the getter cannot carry the type's name).
    vistamond::compose::PictureClass pictureClass() const { return m_pictureClass; }
    bool imageUsable() const { return m_imageUsable; }
    const QStringList& temporaryFiles() const { return m_tempFiles; }

    const pictures::imaging::RgbBlock& previewPicture() const { return m_previewPicture; }
    // The tag of the preview box: the path of the picture it shows.
    const QString& previewTag() const { return m_previewTag; }
    const QString& imageInfoCaption() const { return m_imageInfoCaption; }
    const QColor& imageInfoColour() const { return m_imageInfoColour; }

    const Slot& slot(int index) const { return m_slots.at(index); }
    // Whether the slot's box and its buttons are shown, or the label that
    // stands in for it (m_missingLabels) instead.
    bool slotShown(int index) const;
    bool addEnabled() const { return m_addEnabled; }
    // The start-up slot's motion: a still picture or one with the moving
    // bar. Shown and chosen beside the slot, and shown while the slot is.
    pictures::LogoMotion startupMotion() const { return m_startupMotion; }
    bool startupMotionShown() const { return slotShown(0); }
    bool commandEnabled(ActionCommand command) const;
    QString actButtonCaption() const;

    // The logo folder path, ending with "\".
    QString logoFolder() const;
    // The logo folder path followed by the name and "\".
    QString setFolder(const QString& setName) const;

    // Fills the name list (kept sorted without regard to case).
    void setNameList(const QStringList& names);

    // The file view's folder and entries. A save or a deletion rereads it,
    // since it may show the folder just written.
    PictureFolderModel& files() { return m_files; }
    const PictureFolderModel& files() const { return m_files; }

    // The set-up as the browser opens: the name list from the main
    // window's set list, then the set selected there, loaded, in the
    // single-logo mode when its name says so. False when the main window
    // has no selected set.
    bool loadMainWindowSelection();
    // The folder the browser opens on: the one it showed last, or the
    // program folder when that one is gone; the setting follows.
    QString startFolder();
    // What the browser shows when it cannot open on its start folder: the
    // program folder, which also becomes the setting.
    void showProgramFolder();
    // Keeps the folder shown for the next opening (saved with the settings).
    void rememberFolder();

    // A click on an entry of the file view: a picture file is previewed; a
    // folder and ".." change nothing.
    void previewEntry(int row);
    // A picture dropped from elsewhere (a file manager), by its drive path:
    // previewed as a click on it in the file view would preview it, when
    // its name is one the view lists. Whether the preview can be placed.
    bool previewDroppedFile(const QString& drivePath);
    // Moves the entry to the Trash (which asks its own confirmation) and
    // rereads the folder; ".." is never removed. An entry of the host's own
    // files is first asked about (confirmHostChange).
    void recycleEntry(int row);
    // Before the entry is renamed or deleted: a folder on a drive that maps
    // this computer's own root (the demo machine's Z:), or any entry while
    // the program runs as root, is asked about first, naming its host path,
    // since a change there reaches the host's system. Gives whether to go
    // on: true at once for every other entry.
    bool confirmHostChange(int row, bool deleting);
    // Whether the program is taken to run as root: the system's answer
    // unless a test ran as root sets one.
    static void setRunsAsRootForTests(std::optional<bool> asRoot);
    // The Manage menu as it opens, for the entry that has the view's focus
    // (none when the view is empty) and whether it is marked selected.
    ManageMenuState manageMenuState(std::optional<int> currentRow, bool rowSelected) const;

    // Operations.
    void checkPicture(const QString& path, const QString& fileName);
    void enablePicture();
    void disablePicture();
    void placePreview(int index);
    void clearSlot(int index);
    void clearAllSlots();
    void loadSet(const QString& setName);
    void setTypedName(const QString& text);
    // The user's choice of the start-up slot's motion. It applies to every
    // picture placed there from now on and converts the picture the slot
    // holds again (a logo file that already moves as chosen is kept as it
    // is); a conversion that fails keeps the slot and the motion it had.
    void chooseStartupMotion(pictures::LogoMotion motion);
    void setMode(ComposeMode mode, ChangeBy by);
    void chooseCompleteSet() { setMode(ComposeMode::CompleteSet, ChangeBy::User); }
    void chooseStartupOnly() { setMode(ComposeMode::StartupOnly, ChangeBy::User); }
    void chooseDefaultScreens() { setMode(ComposeMode::DefaultScreens, ChangeBy::User); }
    void updateButtons();
    void save(SaveCommand command);
    // "Save se&tting": the default wait and shut-down screens.
    void saveDefaultScreens();
    void deleteLoadedSet();
    // The closing check. Deletes the temporary files when the library was
    // written and says what the main window does next.
    CloseOutcome closeCheck();

Q_SIGNALS:
    // Any state changed; the window shows the state again.
    void changed();

private:
    class SaveRun;

    void setNameText(const QString& text);
    void addToNameList(const QString& setName);
    void removeFromNameList(const QString& setName);
    void emptySlot(int index);
    void drawSlot(int index, const QString& path);
    pictures::LogoMotion motionFor(int index) const;
    // The slot file for the slot's source under the slot's motion: the
    // source itself when it is a logo that moves as chosen, else a new
    // temporary conversion. Empty when the conversion failed.
    QString slotFileFromSource(int index);
    void endOfSave();
    bool refuseBadName(const QString& setName);
    void copyMember(SaveRun& run, const QString& source, const QString& destination);

    library::LogoLibrary& m_library;
    core::Program& m_program;
    core::Prompter& m_prompter;
    ComposeView& m_view;
    BoxSizes m_sizes;
    PictureFolderModel m_files;

    ComposeMode m_mode = ComposeMode::CompleteSet;
    QString m_name;
    QStringList m_nameList;
    int m_chosenRow = -1;
    QString m_loadedSetName;
    bool m_slotsChanged = false;
    bool m_nameChanged = false;
    bool m_diskChanged = false;
    QString m_previewPath;
    vistamond::compose::PictureClass m_pictureClass = vistamond::compose::PictureClass::NoPicture;
    bool m_imageUsable = false;
    QStringList m_tempFiles;

    pictures::imaging::RgbBlock m_previewPicture;
    QString m_previewTag;
    QString m_imageInfoCaption = noLogoSelected;
    QColor m_imageInfoColour{255, 0, 0};

    std::array<Slot, slotCount> m_slots;
    bool m_addEnabled = false;
    pictures::LogoMotion m_startupMotion = pictures::LogoMotion::Still;
    bool m_createEnabled = false;
    bool m_updateEnabled = false;
    bool m_deleteSetEnabled = false;
};

} // namespace vistamond::compose
