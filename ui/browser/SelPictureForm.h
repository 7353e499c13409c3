// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo browser: a drive list and a file view to walk to pictures, a
// preview of the picture last clicked, and the composition (three slots, the
// composing mode, the set name and the Action menu), which lives in
// ComposeModel. This window only shows the model and forwards the user's
// actions to it.

#include "library/LibraryContext.h"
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
namespace BrowserHelp {
inline constexpr int NameLogoSet = 45;
inline constexpr int ImgPreview = 46;
inline constexpr int CurView = 47;
inline constexpr int LogoList = 48;
inline constexpr int AddButton = 49;
inline constexpr int DeleteButton = 50;
inline constexpr int ComposeMode = 53;
inline constexpr int ActButton = 19;
} // namespace BrowserHelp

// The mime type of a drag of the previewed picture; only the slots accept it.
inline constexpr const char* previewDragMimeType = "application/x-vistamond-preview";

class SelPictureForm : public QDialog, private ComposeView {
    Q_OBJECT

public:
    // mainContext is the main window's: its set list gives the names and the
    // selected set, and is rebuilt when the browser closes. The browser asks
    // its questions through prompter. help, when given, answers "What's
    // This?" on the controls.
    SelPictureForm(const library::LibraryContext& mainContext, core::Prompter& prompter,
                   PictureActions& actions, HelpViewer* help, QWidget* parent = nullptr);
    ~SelPictureForm() override;

    // When true, the next activation only clears it (set before each picture
    // action, whose window hands the activation back).
    bool SkipActivate = false;

    ComposeModel& model() { return *model_; }
    const QString& CurrentFolder() const { return currentFolder_; }

    // Handlers, under the names the rest of the program knows them by.
    void Form_Load();
    void Form_Activate();
    // Runs as the window closes; true cancels the closing.
    bool Form_Unload();
    void Form_Click();
    platform::Status FillList(const QString& path);
    void AggiornaDir() override;
    void Drive1_Change();
    void LogoList_ItemClick(QListWidgetItem* item);
    void LogoList_DblClick();
    void LogoList_KeyPress(int keyAscii);
    void MnuManage_Click();
    void ItmRename_Click();
    void ItmDelete_Click();
    void itmRefresh_Click();
    void ItmSetLogo_Click(int index);
    void CurView_MouseUp(Qt::MouseButton button);
    void ImgPreview_MouseUp(int index, Qt::MouseButton button);
    void ImgPreview_DragDrop(int index);
    void ActButton_Click();
    void CloseButton_Click();

    // The menus, for the tests: the file view's and the Action menu.
    QMenu* MnuManage() const { return mnuManage_; }
    QMenu* mnuAction() const { return mnuAction_; }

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
    void LogoList_BeforeLabelEdit();
    void LogoList_AfterLabelEdit(const QString& newText);

    library::LibraryContext context_;
    PictureActions& actions_;
    std::unique_ptr<ComposeModel> model_;
    std::unique_ptr<BusyPointer> busy_;
    bool normalPointerPushed_ = false;
    bool activated_ = false;
    bool rendering_ = false;
    bool editing_ = false;
    QString currentFolder_;
    QString OldItemText;
    std::optional<QPoint> pressPosition_;

    QLabel* Label1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* CurPath = nullptr;
    QListWidget* LogoList = nullptr;
    PictureBox* CurView = nullptr;
    QLabel* ImageInfo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptOnlyStart = nullptr;
    QRadioButton* OptCompSet = nullptr;
    QRadioButton* OptDefShut = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* NameLogoSet = nullptr;
    std::array<QPushButton*, 3> AddButton{};
    std::array<PictureBox*, 3> ImgPreview{};
    std::array<QLabel*, 3> LblNotAval{};
    std::array<QPushButton*, 3> DeleteButton{};
    QPushButton* ActButton = nullptr;
    QPushButton* CloseButton = nullptr;

    QMenu* mnuAction_ = nullptr;
    std::array<QAction*, 2> OkButton{};
    QAction* EliminaSetBtn = nullptr;
    QAction* ClearAllButton = nullptr;
    QMenu* mnuManage_ = nullptr;
    QAction* ItmRename = nullptr;
    QAction* ItmDelete = nullptr;
    QAction* itmRefresh = nullptr;
    std::array<QAction*, 3> ItmSetLogo{};
};

} // namespace vistamond::ui
