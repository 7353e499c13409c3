// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser: a drive list and a file view to walk to pictures, a
// preview of the picture last clicked, and the composition (three slots, the
// composing mode, the set name and the Action menu). The composition and the
// file view's folder live in compose::ComposeModel and its
// compose::PictureFolderModel; this window shows them and forwards the
// user's actions to them.

#include "compose/ComposeModel.h"
#include "library/LogoLibrary.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace vistamond::ui {

class BusyPointer;
class HelpViewer;
class PictureActions;
class PictureBox;

// The help context numbers of the browser's controls.
namespace BrowserHelpTopic {
inline constexpr int setName = 45;
inline constexpr int slotBoxes = 46;
inline constexpr int preview = 47;
inline constexpr int fileView = 48;
inline constexpr int addButtons = 49;
inline constexpr int clearButtons = 50;
inline constexpr int composeMode = 53;
inline constexpr int actionButton = 19;
} // namespace BrowserHelpTopic

// The mime type of a drag of the previewed picture; only the slots accept it.
inline constexpr const char* previewDragMimeType = "application/x-vistamond-preview";

class LogoBrowserDialog : public QDialog, private compose::ComposeView {
    Q_OBJECT

public:
    // library is the main window's: its set list gives the names and the
    // selected set, and is rebuilt when the browser closes. While the
    // browser is open, the library's questions and the browser's go through
    // prompter. help, when given, answers "What's This?" on the controls.
    LogoBrowserDialog(library::LogoLibrary& library, core::Prompter& prompter,
                      PictureActions& actions, HelpViewer* help, QWidget* parent = nullptr);
    ~LogoBrowserDialog() override;

    // Whether the next activation only clears this mark (set before each
    // picture action, whose window hands the activation back).
    bool skipsNextActivation() const { return m_skipActivate; }
    void setSkipNextActivation(bool skip) { m_skipActivate = skip; }

    compose::ComposeModel& model() { return *m_model; }
    const QString& currentFolder() const { return m_model->files().currentFolder(); }

    // The set-up of the first activation: the name list, the main window's
    // selected set and the folder shown last. Later activations do nothing.
    void activate();

    // The menus, for the tests: the file view's and the Action menu.
    QMenu* manageMenu() const { return m_manageMenu; }
    QMenu* actionMenu() const { return m_actionMenu; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onDriveChanged();
    void onFilePressed(const QModelIndex& index);
    void onFileDoubleClicked();
    void onFileRenamed(const QString& newName);
    void onFileRenameFailed();
    void onManageMenuAboutToShow();
    void onRenameTriggered();
    void onDeleteTriggered();
    void onRefreshTriggered();
    void onSetLogoTriggered(int index);
    // menuAt: where a pop-up asked for from the keyboard opens.
    void onPictureReleased(Qt::MouseButton button, std::optional<QPoint> menuAt = {});
    void onSlotReleased(int index, Qt::MouseButton button, std::optional<QPoint> menuAt = {});
    void onSlotDropped(int index);
    void onBootPreviewTriggered();
    void onActionClicked();
    void onCloseClicked();

private:
    void buildControls();
    void connectControls();
    void assignHelp(HelpViewer* help);
    void useNormalPointer();
    void render();
    void setPointer(compose::Pointer pointer) override;
    // Runs as the window closes; true cancels the closing.
    bool shouldStayOpen();
    bool showStartFolder();
    bool selectDrive(const QString& drive);
    QString driveText() const;
    void goUpOneFolder();
    // Enter in the file view: opens a folder, or places the picture in the
    // first empty slot that the chosen kind of set shows.
    void onFileEntered();
    // A new folder is shown from its top, ".." first.
    void onFolderFilled();
    std::optional<int> currentRow() const;
    // Opens the current entry when it is a folder (nothing is left to do
    // then); otherwise gives the row of the picture.
    std::optional<int> openCurrentEntry();
    // The picture a drop from a file manager carries, as a drive path.
    std::optional<QString> droppedPicture(const QMimeData& data) const;
    void runPictureAction(const QString& path, Qt::MouseButton button,
                          std::optional<QPoint> menuAt = {});
    void startDrag(QWidget* source);

    // What the browser works on, all of it the library's.
    struct Context {
        library::LogoLibrary& library;
        core::Program& program;
        core::Prompter& prompter;
    };
    Context m_context;
    core::Prompter& m_ownerPrompter;
    PictureActions& m_actions;
    std::unique_ptr<compose::ComposeModel> m_model;
    std::unique_ptr<BusyPointer> m_busy;
    bool m_skipActivate = false;
    bool m_activated = false;
    bool m_rendering = false;
    std::optional<QPoint> m_pressPosition;
    QString m_filledFolder;

    QLabel* m_selectLabel = nullptr;
    QComboBox* m_driveCombo = nullptr;
    QLabel* m_pathLabel = nullptr;
    QListView* m_fileView = nullptr;
    PictureBox* m_pictureBox = nullptr;
    QLabel* m_imageInfoLabel = nullptr;
    QGroupBox* m_kindGroup = nullptr;
    QRadioButton* m_startupOnlyOption = nullptr;
    QRadioButton* m_completeSetOption = nullptr;
    QRadioButton* m_defaultScreensOption = nullptr;
    QLabel* m_setNameLabel = nullptr;
    QComboBox* m_setNameCombo = nullptr;
    std::array<QPushButton*, 3> m_addButtons{};
    std::array<PictureBox*, 3> m_slotBoxes{};
    std::array<QLabel*, 3> m_missingLabels{};
    std::array<QPushButton*, 3> m_clearButtons{};
    // The start-up slot's choice of a still picture or one with the moving bar.
    QCheckBox* m_animatedBarCheck = nullptr;
    QPushButton* m_actionButton = nullptr;
    QPushButton* m_closeButton = nullptr;

    QMenu* m_actionMenu = nullptr;
    std::array<QAction*, 2> m_saveActions{};
    QAction* m_deleteSetAction = nullptr;
    QAction* m_clearAllAction = nullptr;
    QMenu* m_manageMenu = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_refreshAction = nullptr;
    std::array<QAction*, 3> m_setLogoActions{};
    // Beside the picture actions in their pop-up: the picture as the PC
    // shows it.
    QAction* m_bootPreviewAction = nullptr;
    // Its caption's name: a slot's member name (its file may be a temporary
    // conversion), or the previewed file's own.
    QString m_bootPreviewTitle;
};

} // namespace vistamond::ui
