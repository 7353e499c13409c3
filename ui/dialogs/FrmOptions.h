// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "install/StartUpActions.h"

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vistamond::core {
struct Program;
class Prompter;
} // namespace vistamond::core

namespace vistamond::install {
struct MainState;
}

namespace vistamond::ui {

class FormLayout;
class HelpViewer;

// What confirming the Preferences dialog changes in the window that opened
// it. The main window implements it.
class PreferencesOwner {
public:
    virtual ~PreferencesOwner() = default;

    // Sets the caption of the third picture action (ItmOpenAct index 2).
    virtual void setCustomProgramCaption(const QString& caption) = 0;

    // Rebuilds the set list from the logo folder (LeggiDatiDisco), after the
    // logo folder changed.
    virtual void rebuildSetList() = 0;
};

// Everything the dialog reads and changes, passed by reference.
struct PreferencesContext {
    core::Program& program;
    // The main window's state: the boot-logo switch and its changed flag.
    install::MainState& state;
    core::Prompter& prompter;
    PreferencesOwner& owner;
    // The viewer that answers "What's This?"; none in tests that do not ask.
    HelpViewer* help = nullptr;
};

// A label that acts as a button: a press of either mouse button, or Space or
// Enter while it has the focus, is a click.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The Preferences dialog: four pages that edit the settings, the boot-logo
// switch and the start-up action. Nothing is applied before OK; Cancel and
// the close box discard the edits, except that every change of the "Show
// startup logo" box has already set the main window's boot-logo-changed
// flag. The controls carry their given names as object names (arrays as
// OptOpen_0, StartUpAction_2, ItmDriveList_1, Myframe_3).
class FrmOptions : public QDialog {
    Q_OBJECT

public:
    explicit FrmOptions(PreferencesContext context, QWidget* parent = nullptr);
    ~FrmOptions() override;

    // The help topic numbers of the controls.
    void Form_Load();
    // Fills the controls from the settings, once, when the dialog is first
    // shown.
    void Form_Activate();
    // Shows the page of the selected tab and hides the others.
    void DefineVisible();
    // Fills the drive menu with one item per fixed drive, in drive order.
    void GetDiskInfo();

    void TabStrip1_Click();
    void DriveHost_Click();
    void ItmDriveList_Click(int Index);
    void CustomName_Change();
    void CustProg_Change();
    void CustomName_GotFocus();
    void CustProg_GotFocus();
    void TxtLogoPath_GotFocus();
    void BtnBrowse_Click();
    void btnBrwFolder_Click();
    void StartUpAction_Click(int Index);
    void ActiveStart_Click();
    void BtnCancel_Click();
    void BtnOK_Click();

    // The drive menu, which DriveHost pops up.
    QMenu* driveMenu() const { return MnuDrive; }

    // The display name for a program file chosen with "...": the file title
    // without its extension when it ends in one of three characters with its
    // dot ("PSP.EXE" gives "PSP"), else the whole title, since a program
    // here needs no extension ("gimp" stays "gimp").
    static QString programNameFromTitle(const QString& fileTitle);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    PreferencesContext context;
    install::StartUpActionChoice startUpChoice;
    bool filling = false;
    bool activated = false;
    // The index DblAction shows for the setting when the dialog opens; a
    // setting out of the list's range is kept unless the user picks again.
    int shownDoubleClickIndex = 0;
    std::unique_ptr<FormLayout> layout;

    QTabWidget* TabStrip1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QList<QWidget*> Myframe;

    QCheckBox* ChkShowSplash = nullptr;
    QCheckBox* ActiveStart = nullptr;
    QCheckBox* ChkSyncronize = nullptr;
    QLabel* Label5 = nullptr;
    ClickLabel* DriveHost = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TxtLogoPath = nullptr;
    QPushButton* btnBrwFolder = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* DblAction = nullptr;

    QCheckBox* ChkDeleteRecycle = nullptr;
    QCheckBox* ChkDelConfirm = nullptr;
    QCheckBox* ChkConfirmChange = nullptr;

    QGroupBox* Frame1 = nullptr;
    QList<QRadioButton*> OptOpen;
    QLineEdit* CustomName = nullptr;
    QLineEdit* CustProg = nullptr;
    QPushButton* BtnBrowse = nullptr;

    QLabel* Label3 = nullptr;
    QList<QRadioButton*> StartUpAction;

    QMenu* MnuDrive = nullptr;
    QList<QAction*> ItmDriveList;
};

// Shows the Preferences dialog as a modal window over the parent; returns
// once it has closed. The dialog is made afresh for every showing.
void showPreferences(QWidget* parent, PreferencesContext context);

} // namespace vistamond::ui
