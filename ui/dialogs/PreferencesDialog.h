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
class PictureActionCaption;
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

    // Rebuilds the set list from the logo folder (LogoLibrary::reload), after the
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
    // Who shows the third picture action, whose caption an OK sets.
    core::PictureActionCaption& caption;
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
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(PreferencesContext context, QWidget* parent = nullptr);
    ~PreferencesDialog() override;

    // The drive menu, which m_driveLabel pops up.
    QMenu* driveMenu() const { return m_driveMenu; }

    // The display name for a program file chosen with "...": the file title
    // without its extension when it ends in one of three characters with its
    // dot ("PSP.EXE" gives "PSP"), else the whole title, since a program
    // here needs no extension ("gimp" stays "gimp").
    static QString programNameFromTitle(const QString& fileTitle);

protected:
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onTabChanged();
    void onDriveLabelClicked();
    void onDriveTriggered(int index);
    void onCustomProgramEdited();
    void onCustomNameFocused();
    void onCustomProgramFocused();
    void onLogoFolderFocused();
    void onBrowseProgramClicked();
    void onBrowseFolderClicked();
    void onStartUpActionClicked(int index);
    void onStartUpLogoToggled();
    void onCancelClicked();
    void onOkClicked();

private:
    void buildControls();
    // The help topic numbers of the controls.
    void initialize();
    // Fills the controls from the settings, once, when the dialog is first
    // shown.
    void activate();
    // Shows the page of the selected tab and hides the others.
    void showSelectedPage();
    void showToolAvailability();
    // Fills the drive menu with one item per fixed drive, in drive order.
    void fillDriveMenu();

    PreferencesContext m_context;
    install::StartUpActionChoice m_startUpChoice;
    bool m_filling = false;
    bool m_activated = false;
    // The index m_doubleClickCombo shows for the setting when the dialog opens; a
    // setting out of the list's range is kept unless the user picks again.
    int m_shownDoubleClickIndex = 0;
    std::unique_ptr<FormLayout> m_layout;

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QList<QWidget*> m_pages;

    QCheckBox* m_showSplashBox = nullptr;
    QCheckBox* m_startUpLogoBox = nullptr;
    QCheckBox* m_synchronizeBox = nullptr;
    QLabel* m_startUpDriveLabel = nullptr;
    ClickLabel* m_driveLabel = nullptr;
    QLabel* m_logoFolderLabel = nullptr;
    QLineEdit* m_logoFolderEdit = nullptr;
    QPushButton* m_browseFolderButton = nullptr;
    QLabel* m_doubleClickLabel = nullptr;
    QComboBox* m_doubleClickCombo = nullptr;

    QCheckBox* m_recycleBox = nullptr;
    QCheckBox* m_confirmDeleteBox = nullptr;
    QCheckBox* m_confirmKindChangeBox = nullptr;

    QGroupBox* m_clickGroup = nullptr;
    QList<QRadioButton*> m_clickOptions;
    QLineEdit* m_customNameEdit = nullptr;
    QLineEdit* m_customProgramEdit = nullptr;
    QPushButton* m_browseProgramButton = nullptr;

    QLabel* m_startUpRunLabel = nullptr;
    // Why the start-up actions cannot be offered on this machine; hidden
    // where they can.
    QLabel* m_startUpUnavailableLabel = nullptr;
    QList<QRadioButton*> m_startUpActionOptions;

    QMenu* m_driveMenu = nullptr;
    QList<QAction*> m_driveActions;
};

// Shows the Preferences dialog as a modal window over the parent; returns
// once it has closed. The dialog is made afresh for every showing.
void showPreferences(QWidget* parent, PreferencesContext context);

} // namespace vistamond::ui
