// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser's composition: three slots, the composing mode, the set
// name with the list of every set name, and the commands that create, update
// and delete a set or save the logo folder's default wait and shut-down
// screens. It holds no widget: the window SelPictureForm shows its state and
// forwards the user's actions, and the tests drive it directly.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace vistamond::core {
class Prompter;
struct Program;
} // namespace vistamond::core

namespace vistamond::library {
struct LibraryContext;
}

namespace vistamond::ui {

enum class ComposeMode { CompleteSet, StartupOnly, DefaultScreens };

enum class PictureClass { NoPicture, ReadyLogo, NeedsConversion };

// Who changed the mode: only the user's changes count as changes of the
// composition.
enum class ChangeBy { User, Program };

// The commands of the Action menu.
enum class ActionCommand { CreateNewSet, UpdateSet, DeleteSet, ClearAll };

// OkButton 0 and 1.
enum class SaveCommand { CreateNewSet = 0, UpdateSet = 1 };

enum class Pointer { Busy, Normal };

// Whether the window may close after the closing check.
enum class CloseDecision { Close, StayOpen };

// What the main window does once the browser has closed.
struct CloseOutcome {
    CloseDecision decision = CloseDecision::Close;
    // Rebuild the set list (LeggiDatiDisco).
    bool rebuildSetList = false;
    // Select this set afterwards (SelItem); empty for none.
    QString selectSet;
};

// What the composition needs from its window.
class ComposeView {
public:
    virtual ~ComposeView() = default;
    virtual void setPointer(Pointer pointer) = 0;
    // Rereads the file view, which may show a folder just written.
    virtual void AggiornaDir() = 0;
};

inline const QString noLogoSelected = QStringLiteral("No logo selected");
inline const QString actionCaption = QStringLiteral("Ac&tion...");
inline const QString saveSettingCaption = QStringLiteral("Save se&tting");

// The sizes of the picture boxes the pictures are drawn for, in pixels.
struct BoxSizes {
    QSize preview{185, 161};
    QSize slot{89, 73};
};

class ComposeModel : public QObject {
    Q_OBJECT

public:
    static constexpr int slotCount = 3;

    struct Slot {
        // What the slot's box shows; null when the slot is empty.
        QImage picture;
        // The file written when the slot is saved; may be empty, and may name
        // a file that does not exist (a missing member of a loaded set).
        QString file;
    };

    // The context's set list is the main window's, whose default set the
    // deletion of a set may forget; its prompter asks every question.
    ComposeModel(library::LibraryContext& library, ComposeView& view, BoxSizes sizes = {},
                 QObject* parent = nullptr);

    void setBoxSizes(BoxSizes sizes) { sizes_ = sizes; }

    // State, as the window shows it.
    ComposeMode mode() const { return mode_; }
    const QString& name() const { return name_; }
    const QStringList& nameList() const { return nameList_; }
    // The row of the name list the name box shows when the name was chosen
    // from the list; -1 once it has been edited, saved or typed.
    int chosenRow() const { return chosenRow_; }
    bool nameEnabled() const { return mode_ != ComposeMode::DefaultScreens; }
    const QString& LoadedSetName() const { return loadedSetName_; }
    bool SlotsChanged() const { return slotsChanged_; }
    bool NameChanged() const { return nameChanged_; }
    bool DiskChanged() const { return diskChanged_; }
    const QString& PreviewPath() const { return previewPath_; }
    // The state PictureClass (the getter cannot carry the type's name).
    vistamond::ui::PictureClass pictureClass() const { return pictureClass_; }
    bool ImageUsable() const { return imageUsable_; }
    const QStringList& TempFiles() const { return tempFiles_; }

    const QImage& previewPicture() const { return previewPicture_; }
    // The tag of the preview box: the path of the picture it shows.
    const QString& previewTag() const { return previewTag_; }
    const QString& imageInfoCaption() const { return imageInfoCaption_; }
    const QColor& imageInfoColour() const { return imageInfoColour_; }

    const Slot& slot(int index) const { return slots_.at(index); }
    // Whether the slot's box and its buttons are shown, or the label that
    // stands in for it (LblNotAval) instead.
    bool slotShown(int index) const;
    bool addEnabled() const { return addEnabled_; }
    bool commandEnabled(ActionCommand command) const;
    QString actButtonCaption() const;

    // The logo folder path, ending with "\".
    QString logoFolder() const;
    // The logo folder path followed by the name and "\".
    QString setFolder(const QString& setName) const;

    // Fills the name list (kept sorted without regard to case).
    void setNameList(const QStringList& names);

    // Operations.
    void CheckImage(const QString& path, const QString& fileName);
    void EnableImage();
    void DisableImage();
    void AddButton_Click(int index);
    void DeleteButton_Click(int index);
    void ClearAllButton_Click();
    void NameLogoSet_Click(const QString& setName);
    void NameLogoSet_Change(const QString& text);
    void setMode(ComposeMode mode, ChangeBy by);
    void OptCompSet_Click() { setMode(ComposeMode::CompleteSet, ChangeBy::User); }
    void OptOnlyStart_Click() { setMode(ComposeMode::StartupOnly, ChangeBy::User); }
    void OptDefShut_Click() { setMode(ComposeMode::DefaultScreens, ChangeBy::User); }
    void CheckBtnStatus();
    void OkButton_Click(SaveCommand command);
    // "Save se&tting": the default wait and shut-down screens.
    void saveDefaultScreens();
    void EliminaSetBtn_Click();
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
    void endOfSave();
    bool refuseBadName(const QString& setName);
    void copyMember(SaveRun& run, const QString& source, const QString& destination);

    library::LibraryContext& library_;
    core::Program& program_;
    core::Prompter& prompter_;
    ComposeView& view_;
    BoxSizes sizes_;

    ComposeMode mode_ = ComposeMode::CompleteSet;
    QString name_;
    QStringList nameList_;
    int chosenRow_ = -1;
    QString loadedSetName_;
    bool slotsChanged_ = false;
    bool nameChanged_ = false;
    bool diskChanged_ = false;
    QString previewPath_;
    vistamond::ui::PictureClass pictureClass_ = vistamond::ui::PictureClass::NoPicture;
    bool imageUsable_ = false;
    QStringList tempFiles_;

    QImage previewPicture_;
    QString previewTag_;
    QString imageInfoCaption_ = noLogoSelected;
    QColor imageInfoColour_{255, 0, 0};

    std::array<Slot, slotCount> slots_;
    bool addEnabled_ = false;
    bool createEnabled_ = false;
    bool updateEnabled_ = false;
    bool deleteSetEnabled_ = false;
};

} // namespace vistamond::ui
