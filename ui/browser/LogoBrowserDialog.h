// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser: a drive list and a file view to walk to pictures, a
// preview of the picture last clicked, and the composition (three slots, the
// composing mode, the set name and the Action menu), which lives in
// ComposeModel. This window only shows the model and forwards the user's
// actions to it.

#include "library/LogoLibrary.h"
#include "platform/FileError.h"
#include "ui/browser/ComposeModel.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;

namespace vistamond::ui {

class BusyPointer;
class HelpViewer;
class PictureActions;
class PictureBox;

// The role under which each file view item keeps its icon's key ("closed",
// "sys" or "im").
inline constexpr int iconKeyRole = Qt::UserRole + 1;

// The help context numbers of the browser's controls.
namespace BrowserHelpTopic {
inline constexpr int m_setNameCombo = 45;
inline constexpr int m_slotBoxes = 46;
inline constexpr int m_pictureBox = 47;
inline constexpr int m_fileList = 48;
inline constexpr int m_addButtons = 49;
inline constexpr int m_clearButtons = 50;
inline constexpr int ComposeMode = 53;
inline constexpr int m_actionButton = 19;
} // namespace BrowserHelpTopic

// The mime type of a drag of the previewed picture; only the slots accept it.
inline constexpr const char* previewDragMimeType = "application/x-vistamond-preview";

class LogoBrowserDialog : public QDialog, private ComposeView {
    Q_OBJECT

public:
    // library is the main window's: its set list gives the names and the
    // selected set, and is rebuilt when the browser closes. While the
    // browser is open, the library's questions and the browser's go through
    // prompter. help, when given, answers "What's This?" on the controls.
    LogoBrowserDialog(library::LogoLibrary& library, core::Prompter& prompter,
                      PictureActions& actions, HelpViewer* help, QWidget* parent = nullptr);
    ~LogoBrowserDialog() override;

    // When true, the next activation only clears it (set before each picture
    // action, whose window hands the activation back).
    bool m_skipActivate = false;

    ComposeModel& model() { return *m_model; }
    const QString& currentFolder() const { return m_currentFolder; }

    // Handlers, under the names the rest of the program knows them by.
    void initialize();
    void activate();
    // Runs as the window closes; true cancels the closing.
    bool shouldStayOpen();
    void onBackgroundClicked();
    platform::Status fillFileList(const QString& path);
    void refreshFileView() override;
    void onDriveChanged();
    void onFileClicked(QListWidgetItem* item);
    void onFileDoubleClicked();
    void onFileListKeyPressed(int keyAscii);
    void onManageMenuAboutToShow();
    void onRenameTriggered();
    void onDeleteTriggered();
    void onRefreshTriggered();
    void onSetLogoTriggered(int index);
    void onPictureReleased(Qt::MouseButton button);
    void onSlotReleased(int index, Qt::MouseButton button);
    void onSlotDropped(int index);
    void onActionClicked();
    void onCloseClicked();

    // The menus, for the tests: the file view's and the Action menu.
    QMenu* manageMenu() const { return m_manageMenu; }
    QMenu* actionMenu() const { return m_actionMenu; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void assignHelp(HelpViewer* help);
    void render();
    void setPointer(Pointer pointer) override;
    bool selectDrive(const QString& drive);
    QString driveText() const;
    void showFolder(const QString& folder, const QString& caption);
    void runPictureAction(const QString& path, Qt::MouseButton button);
    void startDrag(QWidget* source);
    void beginFileRename();
    void finishFileRename(const QString& newText);

    // What the browser works on, all of it the library's.
    struct Context {
        library::LogoLibrary& library;
        core::Program& program;
        library::SetListModel& list;
        core::Prompter& prompter;
        const platform::Trash& trash;
    };
    Context m_context;
    core::Prompter& m_ownerPrompter;
    PictureActions& m_actions;
    std::unique_ptr<ComposeModel> m_model;
    std::unique_ptr<BusyPointer> m_busy;
    bool m_normalPointerPushed = false;
    bool m_activated = false;
    bool m_rendering = false;
    bool m_editing = false;
    QString m_currentFolder;
    QString m_oldItemText;
    std::optional<QPoint> m_pressPosition;

    QLabel* m_selectLabel = nullptr;
    QComboBox* m_driveCombo = nullptr;
    QLabel* m_pathLabel = nullptr;
    QListWidget* m_fileList = nullptr;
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
};

} // namespace vistamond::ui
