// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SettingsWindow.h"
#include "install/Installer.h"
#include "library/LogoLibrary.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/main/SetListView.h"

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
// list and the maintenance of sets are its LogoLibrary's, installing, the
// previews and the end sequence its Installer's; it calls them and follows
// their signals.
class MainWindow : public QMainWindow, public core::SettingsWindow, public PreferencesOwner {
    Q_OBJECT
public:
    // The tools of the menu and tool bar, in the order of the bands that
    // hold them.
    enum class Tool {
        Rename,
        Delete,
        SetDefault,
        Browser,
        Explore,
        Refresh,
        ListView,
        ReportView,
        ShowCurrent,
        Random,
        Preferences,
        Machine,
        StartWindows,
        Contents,
        Tutorial,
        BugReport,
        About,
        Exit,
    };
    static constexpr int toolCount = int(Tool::Exit) + 1;

    // Opens a modal window of the program (the logo browser, the
    // Preferences dialog) over the owner and returns when it is closed.
    using WindowOpener = std::function<void(QWidget* owner)>;

    MainWindow(core::Program& program, platform::ProgramStarter& starter,
               const platform::Trash& trash, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The controls.
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* defaultSetLabel() const { return m_defaultSetLabel; }
    QLabel* kindLabel() const { return m_kindLabel; }
    SetListView* setListView() const { return m_setListView; }
    const std::array<PictureBox*, 3>& previews() const { return m_previews; }
    const std::array<QLabel*, 3>& previewTags() const { return m_previewTags; }
    QTimer* browserTimer() const { return m_browserTimer; }
    QMenu* logoMenu() const { return m_logoMenu; }
    QMenu* optionsMenu() const { return m_optionsMenu; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QToolBar* toolBar() const { return m_toolBar; }

    // A tool's action.
    QAction* tool(Tool which) const { return m_tools[size_t(which)]; }
    // A tool or a band's menu action by its object name (ToolRename,
    // MnuLogo, ...), or null.
    QAction* tool(const QString& name) const;

    // Loading and closing.
    void initialize();
    void endSession();

    // The previews of the selected set, drawn in one repaint.
    void showPreviews();
    // From now until the window has been shown and painted once, the
    // previews are not drawn; they follow right after that first paint.
    // The start-up asks for this so that a large library's window appears
    // without waiting for the pictures.
    void holdPreviewsUntilShown();

    // What loading and saving the settings, and the Preferences dialog,
    // ask of the window; the caption of the third picture action is the
    // picture action runner's.
    void applyViewMode(qint16 index) override;
    qint16 currentView() const override;
    core::PictureActionCaption& pictureActionCaption() override;
    void rebuildSetList() override;

    // The parts of the window that other windows share.
    library::LogoLibrary& library() { return m_library; }
    install::Installer& installer() { return m_installer; }
    library::SetListModel& setList() { return m_library.model(); }
    install::MainState& state() { return m_installer.state(); }
    MessageBoxPrompter& prompter() { return m_prompter; }
    PictureActionRunner& pictureActionRunner() { return *m_pictureActionRunner; }
    HelpViewer& helpViewer() { return *m_helpViewer; }
    core::Program& program() { return m_program; }
    platform::ProgramStarter& starter() { return m_starter; }
    const platform::Trash& trash() const { return m_trash; }

    // Who opens the logo browser and the Preferences dialog (by default the
    // program's own windows).
    void setLogoBrowser(WindowOpener opener) { m_openBrowser = std::move(opener); }
    void setPreferencesDialog(WindowOpener opener);
    // Who opens the machine chooser (by default the program's own).
    void setMachineChooser(WindowOpener opener) { m_openMachineChooser = std::move(opener); }

    // What reloads the program on another machine once the user has chosen
    // it: an attached machine's name, or empty for the demo machine.
    using MachineSwitch = std::function<void(const QString& machineName)>;
    void setMachineSwitch(MachineSwitch machineSwitch)
    {
        m_switchMachine = std::move(machineSwitch);
    }
    // Runs the end sequence for the machine shown, as closing does, without
    // ending the process: the window is about to be replaced by one on
    // another machine.
    void finishForSwitch();

    // What ends the process once the end sequence has run; the program's
    // entry leaves its event loop, a test records the call.
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

    // Where the design's twips lie in this window's pixels.
    const FormLayout& formLayout() const { return *m_layout; }

    // The position kept at the last mouse-down over the set list.
    QPoint lastMouseDown() const { return m_lastMouseDown; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    QMenu* createPopupMenu() override;

private Q_SLOTS:
    // The commands, one for each tool.
    void onRenameTriggered();
    void onDeleteTriggered();
    void onSetDefaultTriggered();
    void onLogoManagerTriggered();
    void onExploreTriggered();
    void onRefreshTriggered();
    void onListViewTriggered();
    void onReportViewTriggered();
    void onCurrentSettingToggled();
    void onRandomTriggered();
    void onPreferencesTriggered();
    void onMachineTriggered();
    void onStartWindowsTriggered();
    void onContentsTriggered();
    void onTutorialTriggered();
    void onBugReportTriggered();
    void onAboutTriggered();
    void onExitTriggered();
    void onBrowserTimerTimeout();

    // The set list's and the previews' reactions.
    void onSetListPressed(Qt::MouseButton button, QPoint position);
    void onSetListReleased(Qt::MouseButton button, QPoint position);
    void onSetListDoubleClicked();
    void onFilesDropped(const QStringList& hostPaths);
    void onPreviewMenuRequested(int index, QPoint globalPosition);
    void onPreviewReleased(int index, Qt::MouseButton button, Qt::MouseButtons stillHeld);

private:
    // The table of the tools, with the window's code; it names the slots.
    friend struct MainWindowTools;
    // Whether the previews wait for the first paint, and whether they were
    // asked for meanwhile.
    bool m_previewsHeld = false;
    bool m_previewsWanted = false;

    void buildTools();
    void buildControls();
    void showLabels();
    void applySetCommandRule();
    void setCurrentView(ListViewMode mode);
    void startPendingRename(int row, const QString& newText);
    void setBusy(bool busy);
    void setCurrentSettingTools(install::ToolState state);
    // Makes the picture of a preview the current picture; false when that
    // preview is empty (or there is none of that number).
    bool choosePreviewPicture(int index);

    QLabel* m_countLabel;
    QLabel* m_defaultSetLabel;
    QLabel* m_kindLabel;
    SetListView* m_setListView;
    std::array<PictureBox*, 3> m_previews;
    QAction* m_bootPreviewAction = nullptr;
    std::array<QLabel*, 3> m_previewTags;
    QTimer* m_browserTimer;
    QMenuBar* m_menuBar;
    QMenu* m_logoMenu;
    QMenu* m_optionsMenu;
    QMenu* m_helpMenu;
    QToolBar* m_toolBar;

    core::Program& m_program;
    platform::ProgramStarter& m_starter;
    const platform::Trash& m_trash;
    MessageBoxPrompter m_prompter;
    library::LogoLibrary m_library;
    install::Installer m_installer;
    std::unique_ptr<HelpViewer> m_helpViewer;
    PictureActionRunner* m_pictureActionRunner;
    std::unique_ptr<FormLayout> m_layout;
    std::array<QAction*, toolCount> m_tools{};
    ListViewMode m_view = ListViewMode::List;
    QPoint m_lastMouseDown;
    bool m_previewsDrawnSincePress = false;
    std::optional<library::LabelEdit> m_edit;
    WindowOpener m_openBrowser;
    WindowOpener m_openPreferences;
    WindowOpener m_openMachineChooser;
    MachineSwitch m_switchMachine;
    std::function<void()> m_endProgram;
    bool m_ended = false;
};

} // namespace vistamond::ui
