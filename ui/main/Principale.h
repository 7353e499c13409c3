// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SettingsWindow.h"
#include "install/MainState.h"
#include "install/MainWindowPort.h"
#include "library/Maintenance.h"
#include "library/SetList.h"
#include "ui/browser/PictureActions.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/dialogs/FrmOptions.h"
#include "ui/main/SetListView.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;

namespace vistamond::core {
struct Program;
}

namespace vistamond::platform {
class ProgramStarter;
class Trash;
} // namespace vistamond::platform

namespace vistamond::install {
struct InstallContext;
}

namespace vistamond::library {
struct LibraryContext;
}

namespace vistamond::ui {

class FormLayout;
class HelpViewer;
class PictureActionRunner;
class PictureBox;
class SetListView;

// The names of the tools of the menu and tool bar, in the order of the
// bands that hold them.
QStringList toolNames();

// The main window: the set list with the count, the default set and the
// kind of the set shown, the three previews of the selected set, and the
// menu bar and tool bar that reach every command. It is a view: the set
// list, installing, the maintenance of sets and the end sequence are the
// library's and the installation's operations, which it calls.
class Principale : public QMainWindow,
                   public install::MainWindowPort,
                   public core::SettingsWindow,
                   public PreferencesOwner,
                   public PictureActions {
    Q_OBJECT
public:
    // Opens a modal window of the program (the logo browser, the
    // Preferences dialog) over the owner and returns when it is closed.
    using WindowOpener = std::function<void(QWidget* owner)>;

    Principale(core::Program& program, platform::ProgramStarter& starter,
               const platform::Trash& trash, QWidget* parent = nullptr);
    ~Principale() override;

    // The controls, under their names.
    QLabel* NumLogo;
    QLabel* DefaultLogo;
    QLabel* LogoType;
    SetListView* MyList;
    std::array<PictureBox*, 3> Imag;
    std::array<QLabel*, 3> des;
    QTimer* Timer1;
    QMenuBar* MainMenu;
    QMenu* LogoBand;
    QMenu* OptionsBand;
    QMenu* HelpBand;
    QToolBar* BarMain;

    // A tool by its name (ToolRename, MnuLogo, ...), or null.
    QAction* tool(const QString& name) const;

    // Loading and closing.
    void Form_Load();
    void Form_Unload();

    // The one handler of every tool: runs the command of the tool by its
    // name; a name not in the table does nothing.
    void ActiveBar1_Click(const QString& toolName);

    // The commands.
    void ItmRename_Click();
    void ItmDelete_Click();
    void ItmSetDefault_Click();
    void ItmLogoManager_Click();
    void ItmExplore_Click();
    void itmRefresh_Click();
    void ItmViewDefOrActual_Click();
    void ItmRandomSpin_Click();
    void ItmPref_Click();
    void ItmContents_Click();
    void ItmTutorial_Click();
    void ItmBugReport_Click();
    void ItmAbout_Click();
    void ItmExit_Click();
    void Timer1_Timer();

    // The set list's and the previews' reactions.
    void MyList_ItemClick(int row);
    void MyList_MouseDown(Qt::MouseButton button, QPoint position);
    void MyList_MouseUp(Qt::MouseButton button, QPoint position);
    void MyList_DblClick();
    void MyList_KeyUp(int keyCode);
    void MyList_OLEDragDrop(const QStringList& hostPaths);
    void Imag_MouseUp(int Index, Qt::MouseButton Button, Qt::MouseButtons stillHeld);
    void Form_KeyUp(int keyCode);

    // What the library and the installation ask of the window.
    void ShowListaLogo() override;
    void emptyPreviews() override;
    void setPointer(library::Pointer pointer) override;
    void focusSetList() override;
    pictures::PictureBox* previewBox(library::LogoSlot slot) override;
    void setCurrentSettingTools(install::ToolState state) override;

    // What loading and saving the settings, and the Preferences dialog,
    // ask of the window.
    void ItmViewType_Click(qint16 index) override;
    void setCustomProgramCaption(const QString& caption) override;
    qint16 currentView() const override;
    void rebuildSetList() override;

    // The picture actions, for the logo browser.
    void runDefaultAction(QWidget* window) override;
    void showOpenWith(QWidget* window) override;

    // The parts of the window that other windows share.
    library::SetList& setList() { return list_; }
    install::MainState& state() { return state_; }
    MessageBoxPrompter& prompter() { return prompter_; }
    PictureActionRunner& pictureActionRunner() { return *pictureActionRunner_; }
    HelpViewer& helpViewer() { return *helpViewer_; }
    core::Program& program() { return program_; }
    platform::ProgramStarter& starter() { return starter_; }
    const platform::Trash& trash() const { return trash_; }
    library::LibraryContext libraryContext();
    install::InstallContext installContext();

    // Who opens the logo browser and the Preferences dialog (by default the
    // program's own windows).
    void setLogoBrowser(WindowOpener opener) { openBrowser_ = std::move(opener); }
    void setPreferencesDialog(WindowOpener opener);

    // What ends the process once the end sequence has run; the program's
    // entry leaves its event loop, a test records the call.
    void setEndProgram(std::function<void()> end) { endProgram_ = std::move(end); }

    // Where the design's twips lie in this window's pixels.
    const FormLayout& formLayout() const { return *layout_; }

    // The position kept at the last mouse-down over the set list.
    QPoint lastMouseDown() const { return lastMouseDown_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void buildTools();
    void buildControls();
    void showLabels();
    void applySetCommandRule();
    void setCurrentView(ListViewMode mode);
    void startPendingRename(int row, const QString& newText);

    core::Program& program_;
    platform::ProgramStarter& starter_;
    const platform::Trash& trash_;
    library::SetList list_;
    install::MainState state_;
    MessageBoxPrompter prompter_;
    std::unique_ptr<HelpViewer> helpViewer_;
    PictureActionRunner* pictureActionRunner_;
    FormLayout* layout_;
    QHash<QString, QAction*> tools_;
    ListViewMode view_ = ListViewMode::List;
    QPoint lastMouseDown_;
    std::optional<library::LabelEdit> edit_;
    WindowOpener openBrowser_;
    WindowOpener openPreferences_;
    std::function<void()> endProgram_;
    bool ended_ = false;
};

} // namespace vistamond::ui
