// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PreferencesDialog.h"

#include "core/Program.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsWindow.h"
#include "core/StartUp.h"
#include "install/Installer.h"
#include "install/Installing.h"
#include "install/MainState.h"
#include "install/StartUpActions.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/SetListing.h"
#include "platform/Attributes.h"
#include "platform/IniFile.h"
#include "platform/Trash.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/common/Pickers.h"
#include "ui/common/Translations.h"
#include "ui/dialogs/HelpViewer.h"

#include "tests/support/Access.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/LogoFixture.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestMachine.h"
#include "ui/dialogs/AboutDialog.h"
#include <QTabWidget>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWhatsThis>

#include <memory>

namespace vistamond::ui {
namespace {

using test::TestDrive;

// Keeps what confirming the dialog asked of the main window and of its
// picture actions.
class RecordingOwner : public PreferencesOwner, public core::PictureActionCaption {
public:
    // Each call is appended, so a test can check how often a caption was sent as well as its text:
    // one confirmed dialog leaves one entry and a cancelled one leaves the list empty.
    void setCustomProgramCaption(const QString& caption) override { captions.push_back(caption); }
    void rebuildSetList() override { ++rebuilds; }

    QStringList captions;
    // Stays 0 when the dialog is confirmed without touching the logo folder, and goes to 1 when
    // the folder is edited or picked before OK.
    int rebuilds = 0;
};

// Compares field by field, so a setting missing from this list could change without the OK and
// Cancel tests noticing. A new preference needs a line here too.
bool sameSettings(const core::Settings& a, const core::Settings& b)
{
    return a.synchronizeLogos == b.synchronizeLogos && a.defaultLogoSet == b.defaultLogoSet &&
           a.startUpDrive == b.startUpDrive && a.searchLogoPath == b.searchLogoPath &&
           a.logoPath == b.logoPath && a.actionOnDoubleClick == b.actionOnDoubleClick &&
           a.customProgramName == b.customProgramName &&
           a.customProgramPath == b.customProgramPath && a.defaultAction == b.defaultAction &&
           a.deleteInTheRecycleBin == b.deleteInTheRecycleBin &&
           a.confirmSetDelete == b.confirmSetDelete && a.confirmKindChange == b.confirmKindChange &&
           a.showSplashScreen == b.showSplashScreen;
}

// A machine with a logo folder and everything the dialog, installing and
// the end sequence work on.
struct Fixture {
    // Kept with its trailing backslash because the dialog stores folders in that form: a typed
    // D:\Logos ends up in the settings as D:\Logos\. Tests also append set names to it directly.
    static inline const QString logoPath = QStringLiteral("C:\\Logos\\");

    // Members are built in the order of their declaration, not of this list. The prompter, the
    // trash folder and the settings window are missing here but are default-constructed in their
    // turn, before the library and installer that take references to them.
    explicit Fixture(QList<TestDrive> drives)
        : machine(std::move(drives)), program(machine.machine()),
          trash(trashFolder.path() + QStringLiteral("/Trash")), library(program, prompter, trash),
          installer(library, settingsWindow), list(library.model()), state(installer.state())
    {
        // A constructor cannot use a fatal gtest assertion, so a machine that failed to set up
        // leaves the rest undone. Callers have to check ok() before they use the fixture.
        if (!machine.ok()) {
            return;
        }
        core::establishFolders(program);
        machine.makeFolder(logoPath);
        program.settings.logoPath = logoPath;
        program.settings.startUpDrive = QStringLiteral("C:\\");
        program.settings.defaultLogoSet = core::unknownDefaultSet;
        // The boot logo test creates and reads this file as C:\MSDOS.SYS, so both spellings have
        // to lead to the same file on the test machine.
        state.bootConfigPath = QStringLiteral("C:\\msdos.sys");
    }

    bool ok() const { return machine.ok(); }
    // A file that cannot be opened and an empty file both give an empty array. Tests that need to
    // know a file is absent ask the machine's exists() instead.
    QByteArray read(const QString& drivePath) const
    {
        // QFile works on the host's own file system, so the drive path is translated to a host
        // path first.
        QFile file(machine.host(drivePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of these members matters: each one may only depend on those above it, and
    // destruction runs the other way. Moving the library above the trash, for example, would hand
    // it a reference to an object not yet built.
    test::TestMachine machine;
    core::Program program;
    vistamond::testing::ScriptedPrompter prompter;
    // Declared before the trash, which takes its path from here. QTemporaryDir removes its folder
    // when destroyed, and that happens after the trash object is gone.
    QTemporaryDir trashFolder;
    platform::Trash trash;
    core::RecordingSettingsWindow settingsWindow;
    library::LogoLibrary library;
    install::Installer installer;
    // This reference and the next point into the library and the installer of the same fixture, so
    // a change made through them is seen by those objects at once.
    library::SetListModel& list;
    install::MainState& state;
};

// Both folders end in a backslash so that a shortcut's file name can be appended without a
// separator.
const QString startupFolder = QStringLiteral("C:\\WINDOWS\\Start Menu\\Programs\\StartUp\\");
const QString programFolder = QStringLiteral("C:\\Program Files\\Vistamond\\");
const QString stepper = QStringLiteral("Boot Stepper.lnk");
const QString shuffler = QStringLiteral("Boot Shuffler.lnk");

class PreferencesDialogTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a working
    // machine, a start-up folder without shortcuts and both shortcuts in the program folder.
    void SetUp() override
    {
        ASSERT_TRUE(fixture.ok()) << fixture.machine.message().toStdString();
        fixture.machine.makeFolder(startupFolder);
        fixture.program.startupFolder = startupFolder;
        // The contents serve as markers. Tests put "old stepper" into the start-up folder, and
        // reading "stepper shortcut" there afterwards proves that a fresh copy was made.
        fixture.machine.writeFile(programFolder + stepper, "stepper shortcut");
        fixture.machine.writeFile(programFolder + shuffler, "shuffler shortcut");
        core::Settings& settings = fixture.program.settings;
        settings.customProgramName = QStringLiteral("Paint Shop Pro");
        settings.customProgramPath = QStringLiteral("C:\\PSP\\PSP.EXE");
        settings.defaultAction = core::PictureAction::ActualSize;
        settings.showSplashScreen = true;
        settings.deleteInTheRecycleBin = true;
        settings.confirmSetDelete = true;
        settings.confirmKindChange = true;
        // With the switch at 1 the dialog opens with ActiveStart checked, which by itself already
        // raises bootLogoChanged. A test that needs the flag down at opening sets the switch to 0
        // first.
        fixture.state.bootLogoSwitch = 1;
    }

    // Opens a fresh dialog, as every showing does.
    PreferencesDialog& open()
    {
        // The new dialog is complete before the assignment destroys the previous one. Widget
        // pointers fetched from the earlier dialog are dangling after this, so they must be looked
        // up again. The owner is passed twice because it plays two roles, receiver of rebuild
        // requests and receiver of captions.
        dialog = std::make_unique<PreferencesDialog>(
            PreferencesContext{fixture.program, fixture.state, prompter, owner, owner, nullptr});
        dialog->show();
        // Simulated clicks, focus and visibility checks need a window that is really on the
        // screen, so the helper waits for that before it returns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    // An unknown name is recorded as a failure together with the name, and null is still returned,
    // since a fatal assertion cannot be used in a function that returns a value.
    template <typename W> W* control(const QString& name) const
    {
        W* found = dialog->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Builds the object name from the group and the position: option("OptOpen", 2) looks for the
    // radio button OptOpen_2.
    QRadioButton* option(const char* array, int index) const
    {
        return control<QRadioButton>(QString::fromLatin1(array) + QLatin1Char('_') +
                                     QString::number(index));
    }
    // Sends a real mouse press and release instead of calling the button's slot, so the button
    // reacts as it would to a user.
    void click(const QString& button) const
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // The drive letters the drive menu offers, in its order.
    QStringList offeredDrives() const
    {
        QStringList letters;
        for (QAction* action : dialog->driveMenu()->actions()) {
            // Hidden entries stay in the menu's action list, so they have to be filtered out to
            // get what the user sees.
            if (action->isVisible()) {
                letters.push_back(action->text());
            }
        }
        return letters;
    }

    // A is marked as removable and C and D are left at the default kind, so the drive menu has one
    // drive to leave out and two to offer.
    Fixture fixture{
        {{QLatin1Char('A'), QStringLiteral("removable")}, {QLatin1Char('C')}, {QLatin1Char('D')}}};
    // The dialog gets the prompter that shows real message boxes, which lets a watcher inspect
    // their text, icon and owner. The library inside the fixture uses its own scripted prompter.
    MessageBoxPrompter prompter;
    RecordingOwner owner;
    // Declared last so that it is destroyed first, while the program, state, prompter and owner it
    // refers to still exist.
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(PreferencesDialogTest, OkWithoutChangesKeepsEverySettingAndTheSetList)
{
    // A copy, not a reference, since the dialog writes into the same settings object and a
    // reference would be compared with itself.
    const core::Settings before = fixture.program.settings;
    open();
    EXPECT_TRUE(option("OptOpen", 0)->isChecked());
    EXPECT_FALSE(option("OptOpen", 2)->isChecked());
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustomName"))->text(),
              QStringLiteral("Paint Shop Pro"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustProg"))->text(),
              QStringLiteral("C:\\PSP\\PSP.EXE"));
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("ActiveStart"))->isChecked());
    EXPECT_EQ(control<QLabel>(QStringLiteral("DriveHost"))->text(), QStringLiteral("C"));

    click(QStringLiteral("BtnOK"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(sameSettings(fixture.program.settings, before));
    EXPECT_EQ(fixture.program.settings.defaultAction, core::PictureAction::ActualSize);
    // The logo folder was neither edited nor picked, so the set list is left alone. The caption,
    // in contrast, is sent on OK even though the program name is the same as before.
    EXPECT_EQ(owner.rebuilds, 0);
    EXPECT_EQ(owner.captions, QStringList{QStringLiteral("Paint Shop Pro")});
    // The check box was set from the switch when the dialog opened.
    EXPECT_TRUE(fixture.state.bootLogoChanged);
    EXPECT_EQ(fixture.state.bootLogoSwitch, 1);
}

TEST_F(PreferencesDialogTest, TypingIntoEitherProgramBoxSelectsOpenProgram)
{
    for (const char* box : {"CustomName", "CustProg"}) {
        open();
        // The program boxes are on the third page, and a widget on a page that is not shown cannot
        // take the keyboard focus.
        control<QTabWidget>(QStringLiteral("TabStrip1"))->setCurrentIndex(2);
        ASSERT_TRUE(option("OptOpen", 0)->isChecked());
        auto* edit = control<QLineEdit>(QString::fromLatin1(box));
        edit->setFocus();
        // The whole text is selected on entry, so typing replaces it.
        EXPECT_EQ(edit->selectedText(), edit->text()) << box;
        QTest::keyClicks(edit, QStringLiteral("xv"));
        EXPECT_EQ(edit->text(), QStringLiteral("xv")) << box;
        EXPECT_TRUE(option("OptOpen", 2)->isChecked()) << box;
        click(QStringLiteral("BtnOK"));
        EXPECT_EQ(fixture.program.settings.defaultAction, core::PictureAction::CustomProgram)
            << box;
        // The round just ended stored CustomProgram. Without this reset the second dialog would
        // open with option 2 checked and fail the assertion at the top of the loop.
        fixture.program.settings.defaultAction = core::PictureAction::ActualSize;
    }
    // The first round changes the name and the second the path. Both read "xv" at the end because
    // the second dialog loaded and stored again the name saved by the first.
    EXPECT_EQ(fixture.program.settings.customProgramName, QStringLiteral("xv"));
    EXPECT_EQ(fixture.program.settings.customProgramPath, QStringLiteral("xv"));
    EXPECT_EQ(owner.captions.last(), QStringLiteral("xv"));
}

TEST_F(PreferencesDialogTest, AnEmptyProgramNameIsCaptionedCustomProgram)
{
    open();
    control<QLineEdit>(QStringLiteral("CustomName"))->clear();
    click(QStringLiteral("BtnOK"));
    // The empty name is stored as it is; the fallback text goes to the caption alone, so the next
    // dialog would show an empty box again.
    EXPECT_EQ(fixture.program.settings.customProgramName, QString());
    EXPECT_EQ(owner.captions, QStringList{QStringLiteral("Custom Program")});
}

TEST_F(PreferencesDialogTest, CancelDiscardsTheEditsButNotTheBootLogoFlag)
{
    // With the switch at 0 the check box starts unchecked, setting it up changes nothing and the
    // flag stays down. Any rise of the flag later in the test then comes from the click on
    // ActiveStart.
    fixture.state.bootLogoSwitch = 0;
    const core::Settings before = fixture.program.settings;
    open();
    EXPECT_FALSE(fixture.state.bootLogoChanged);
    for (const char* box : {"ChkShowSplash", "ChkSyncronize", "ActiveStart"}) {
        control<QCheckBox>(QString::fromLatin1(box))->click();
    }
    control<QTabWidget>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
    for (const char* box : {"ChkDeleteRecycle", "ChkDelConfirm", "ChkConfirmChange"}) {
        control<QCheckBox>(QString::fromLatin1(box))->click();
    }
    control<QComboBox>(QStringLiteral("DblAction"))->setCurrentIndex(1);
    control<QLineEdit>(QStringLiteral("TxtLogoPath"))->setText(QStringLiteral("D:\\Other"));

    click(QStringLiteral("BtnCancel"));
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(sameSettings(fixture.program.settings, before));
    // The click raised bootLogoChanged at once, but the new switch value is taken over on OK.
    // After Cancel the flag is therefore up while the switch still holds its old 0.
    EXPECT_EQ(fixture.state.bootLogoSwitch, 0);
    EXPECT_TRUE(fixture.state.bootLogoChanged);
    EXPECT_EQ(owner.rebuilds, 0);
    EXPECT_TRUE(owner.captions.isEmpty());
}

TEST_F(PreferencesDialogTest, EveryEditTakesEffectOnOk)
{
    open();
    for (const char* box : {"ChkShowSplash", "ChkSyncronize"}) {
        control<QCheckBox>(QString::fromLatin1(box))->click();
    }
    for (const char* box : {"ChkDeleteRecycle", "ChkDelConfirm", "ChkConfirmChange"}) {
        control<QCheckBox>(QString::fromLatin1(box))->click();
    }
    control<QComboBox>(QStringLiteral("DblAction"))->setCurrentIndex(1);
    // The option's number follows the picture actions: 0 stands for ActualSize, 1 for Paint and 2
    // for CustomProgram.
    option("OptOpen", 1)->click();
    click(QStringLiteral("BtnOK"));

    const core::Settings& settings = fixture.program.settings;
    EXPECT_FALSE(settings.showSplashScreen);
    EXPECT_TRUE(settings.synchronizeLogos);
    EXPECT_FALSE(settings.deleteInTheRecycleBin);
    EXPECT_FALSE(settings.confirmSetDelete);
    EXPECT_FALSE(settings.confirmKindChange);
    EXPECT_EQ(settings.actionOnDoubleClick, core::DoubleClickAction::OpenLogoBrowser);
    EXPECT_EQ(settings.defaultAction, core::PictureAction::Paint);
}

TEST_F(PreferencesDialogTest, ASettingOutOfTheListsRangeIsKeptUnlessChosenAgain)
{
    // Neither value belongs to an entry of the dialog. The list falls back to showing entry 1 for
    // the 5, and no radio button is checked for the -1, yet OK must not write these fallbacks
    // back.
    fixture.program.settings.actionOnDoubleClick = core::DoubleClickAction(5);
    fixture.program.settings.defaultAction = core::PictureAction(-1);
    open();
    EXPECT_EQ(control<QComboBox>(QStringLiteral("DblAction"))->currentIndex(), 1);
    for (int index = 0; index < 3; ++index) {
        EXPECT_FALSE(option("OptOpen", index)->isChecked());
    }
    click(QStringLiteral("BtnOK"));
    // Cast to a number because the stored values have no enumerator to compare with; 5 has to
    // survive although the list displayed entry 1.
    EXPECT_EQ(qint16(fixture.program.settings.actionOnDoubleClick), 5);
    EXPECT_EQ(qint16(fixture.program.settings.defaultAction), -1);
}

TEST_F(PreferencesDialogTest, EachTabShowsItsOwnPage)
{
    open();
    auto* tabs = control<QTabWidget>(QStringLiteral("TabStrip1"));
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("StartUp settings"));
    // The order jumps forwards and backwards, so a page left visible by an earlier switch would
    // show up in one of the inner checks.
    for (int tab : {0, 3, 1, 2}) {
        tabs->setCurrentIndex(tab);
        for (int page = 0; page < 4; ++page) {
            EXPECT_EQ(
                control<QWidget>(QStringLiteral("Myframe_") + QString::number(page))->isVisible(),
                page == tab)
                << "tab " << tab << " page " << page;
        }
    }
}

TEST_F(PreferencesDialogTest, TheDriveMenuOffersTheFixedDrivesInOrder)
{
    open();
    EXPECT_EQ(offeredDrives(), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(dialog->driveMenu()->title(), QStringLiteral("StartUpLogoIn"));

    // A click on the drive label pops the menu up; choosing D shows it.
    bool picked = false;
    // The timer has to be started before the label is clicked, because that click does not return
    // until the popup has closed. The lambda runs inside the popup's own event loop. A failed
    // assertion in it leaves only the lambda, with picked still false, which the check after the
    // click reports.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The number in the name is not the position among the visible entries: D is the second
        // letter offered, yet its action ends in 2, counted from 0.
        QAction* d = menu->findChild<QAction*>(QStringLiteral("ItmDriveList_2"));
        ASSERT_NE(d, nullptr);
        // A menu's actions are not widgets of their own, so the click goes to the menu at the
        // centre of the area the action occupies.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(d).center());
        picked = true;
    });
    QTest::mouseClick(control<QLabel>(QStringLiteral("DriveHost")), Qt::LeftButton);
    EXPECT_TRUE(picked);
    EXPECT_EQ(control<QLabel>(QStringLiteral("DriveHost"))->text(), QStringLiteral("D"));
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.program.settings.startUpDrive, QStringLiteral("D:\\"));

    // The next install puts the start-up screen at the root of D.
    const QByteArray summer = vistamond::testing::LogoFixture::memberBytes(
        QStringLiteral("Summer"), vistamond::library::LogoSlot::Startup);
    // The set is written straight to the disk, so the library has to be reloaded before the set
    // can be selected, and it must be selected before the installer has something to install.
    fixture.machine.writeFile(Fixture::logoPath + QStringLiteral("Summer\\LOGO.SYS"), summer);
    fixture.library.reload();
    fixture.library.selectByName(QStringLiteral("Summer"));
    fixture.installer.installSelected();
    EXPECT_EQ(fixture.read(QStringLiteral("D:\\LOGO.SYS")), summer);
    EXPECT_FALSE(fixture.machine.exists(QStringLiteral("C:\\LOGO.SYS")));

    // At program end the settings key keeps the drive letter alone.
    fixture.installer.finishSession();
    EXPECT_EQ(core::readRegistryValue(fixture.program, core::RegRoot::LocalMachine,
                                      core::settingsKeyPath, QStringLiteral("StartUpDrive")),
              QStringLiteral("D"));
}

TEST_F(PreferencesDialogTest, TheDriveMenuIsBuiltAfreshAtEveryShowing)
{
    open();
    open();
    // A second showing must give the same two letters, not C, D, C, D, as would happen if entries
    // of the first one were carried over.
    EXPECT_EQ(offeredDrives(), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
}

TEST_F(PreferencesDialogTest, BothShortcutsPresentSelectNoActionAndOkKeepsThem)
{
    fixture.machine.writeFile(startupFolder + stepper, "old stepper");
    fixture.machine.writeFile(startupFolder + shuffler, "old shuffler");
    open();
    for (int index = 0; index < 3; ++index) {
        EXPECT_FALSE(option("StartUpAction", index)->isChecked());
    }
    // With no option checked there is nothing to carry out, so neither file is copied nor removed.
    // The old contents prove that they were not even rewritten.
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.read(startupFolder + stepper), QByteArray("old stepper"));
    EXPECT_EQ(fixture.read(startupFolder + shuffler), QByteArray("old shuffler"));

    // A click on an option, then OK, leaves only the chosen shortcut.
    open();
    option("StartUpAction", 1)->click();
    click(QStringLiteral("BtnOK"));
    EXPECT_FALSE(fixture.machine.exists(startupFolder + stepper));
    EXPECT_EQ(fixture.read(startupFolder + shuffler), QByteArray("shuffler shortcut"));

    open();
    // At this point only the shuffler is left from the previous step. Option 2 stands for no
    // action at start-up and clears the folder of both shortcuts.
    option("StartUpAction", 2)->click();
    click(QStringLiteral("BtnOK"));
    EXPECT_FALSE(fixture.machine.exists(startupFolder + stepper));
    EXPECT_FALSE(fixture.machine.exists(startupFolder + shuffler));
}

TEST_F(PreferencesDialogTest, OnlyBootStepperPresentIsCopiedAgainOnOk)
{
    fixture.machine.writeFile(startupFolder + stepper, "old stepper");
    open();
    // The dialog derives the checked option from the files it finds: the stepper alone gives
    // option 0. Since an option is checked, OK carries it out without a click and replaces the old
    // file with the program folder's copy.
    EXPECT_TRUE(option("StartUpAction", 0)->isChecked());
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.read(startupFolder + stepper), QByteArray("stepper shortcut"));
    EXPECT_FALSE(fixture.machine.exists(startupFolder + shuffler));
}

TEST_F(PreferencesDialogTest, AMissingShortcutIsReportedAndTheOtherSettingsApplied)
{
    fixture.machine.writeFile(startupFolder + stepper, "old stepper");
    // Takes away the source of the copy while the old shortcut is still in the start-up folder, so
    // OK has something to remove but nothing to put in its place.
    QFile::remove(fixture.machine.host(programFolder + stepper));
    open();
    control<QCheckBox>(QStringLiteral("ChkShowSplash"))->click();
    control<QLineEdit>(QStringLiteral("TxtLogoPath"))->setText(QStringLiteral("D:\\Logos"));
    option("StartUpAction", 0)->click();

    // The watcher must be in place before OK is clicked, because the message box is modal and the
    // click returns only after the box has been answered.
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    click(QStringLiteral("BtnOK"));
    ASSERT_EQ(boxes.count(), 1);
    const test::SeenBox* box = &boxes.seen().front();
    EXPECT_EQ(box->text, QStringLiteral("Could not find C:\\Program Files\\Vistamond\\Boot "
                                        "Stepper.lnk. Please reinstall Vistamond from the "
                                        "original setup package!"));
    EXPECT_EQ(box->title, QStringLiteral("Vistamond"));
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(box->owner, dialog.get());
    // The old shortcut is gone although the copy failed: existing shortcuts are cleared first, and
    // the missing source does not bring them back.
    EXPECT_FALSE(fixture.machine.exists(startupFolder + stepper));
    EXPECT_FALSE(fixture.program.settings.showSplashScreen);
    EXPECT_EQ(fixture.program.settings.logoPath, QStringLiteral("D:\\Logos\\"));
    EXPECT_EQ(owner.rebuilds, 1);
    // The failed copy neither keeps the dialog open nor holds back the other edits. The typed
    // folder gets its trailing backslash and causes one rebuild.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PreferencesDialogTest, TheBootLogoSwitchReachesMsdosSysAtProgramEnd)
{
    const QByteArray msdos =
        "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nBootGUI=1\r\nLogo=1\r\n";
    fixture.machine.writeFile(QStringLiteral("C:\\MSDOS.SYS"), msdos);
    // Gives the file the read-only, hidden and system attributes, so the later write has to get
    // past the read-only one.
    platform::setAttributes(fixture.machine.machine(), QStringLiteral("C:\\MSDOS.SYS"),
                            platform::Attribute::ReadOnly | platform::Attribute::Hidden |
                                platform::Attribute::System);
    install::loadBootLogoSwitch(fixture.program, fixture.state);
    ASSERT_EQ(fixture.state.bootLogoSwitch, 1);

    open();
    // The box starts checked because the switch is 1, so one click clears it and OK turns the
    // switch to 0.
    control<QCheckBox>(QStringLiteral("ActiveStart"))->click();
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.state.bootLogoSwitch, 0);
    EXPECT_TRUE(fixture.state.bootLogoChanged);

    fixture.installer.finishSession();
    const platform::IniFile written(fixture.read(QStringLiteral("C:\\MSDOS.SYS")));
    EXPECT_EQ(written.value(QStringLiteral("Options"), QStringLiteral("Logo")),
              QStringLiteral("0"));
    // BootGUI stands beside Logo in the same section and must come through unchanged, which shows
    // that one value was replaced and not the whole section.
    EXPECT_EQ(written.value(QStringLiteral("Options"), QStringLiteral("BootGUI")),
              QStringLiteral("1"));
}

TEST_F(PreferencesDialogTest, AFolderFromThePickerBecomesTheLogoFolder)
{
    fixture.machine.makeFolder(QStringLiteral("D:\\Logo Sets"));
    open();
    // The picker runs modally inside the button click, so its handler is registered beforehand;
    // otherwise nothing would answer it and the click would not return.
    test::DialogWatcher<FolderPicker> folderPickers;
    folderPickers.then([](FolderPicker* picker) {
        EXPECT_TRUE(picker->selectFolder(QStringLiteral("D:\\Logo Sets")));
        picker->accept();
    });
    click(QStringLiteral("btnBrwFolder"));
    // The box shows the folder as picked, without a trailing backslash. The backslash is added
    // when OK stores the path.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("TxtLogoPath"))->text(),
              QStringLiteral("D:\\Logo Sets"));
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.program.settings.logoPath, QStringLiteral("D:\\Logo Sets\\"));
    EXPECT_EQ(owner.rebuilds, 1);
}

TEST_F(PreferencesDialogTest, PickingTheSameLogoFolderStillRebuildsTheList)
{
    open();
    test::DialogWatcher<FolderPicker> folderPickers;
    folderPickers.then([](FolderPicker* picker) {
        picker->selectFolder(Fixture::logoPath);
        picker->accept();
    });
    click(QStringLiteral("btnBrwFolder"));
    click(QStringLiteral("BtnOK"));
    EXPECT_EQ(fixture.program.settings.logoPath, Fixture::logoPath);
    // Picking counts as a change in itself; the path is not compared with the old one. The user
    // can thus refresh the list by choosing the same folder again.
    EXPECT_EQ(owner.rebuilds, 1);
}

TEST_F(PreferencesDialogTest, CancellingAPickerChangesNothing)
{
    open();
    test::DialogWatcher<FolderPicker> folderPickers;
    folderPickers.then([](FolderPicker* picker) { picker->reject(); });
    click(QStringLiteral("btnBrwFolder"));
    test::DialogWatcher<OpenFilePicker> filePickers;
    filePickers.then([](OpenFilePicker* picker) { picker->reject(); });
    click(QStringLiteral("BtnBrowse"));
    // The checks look at the controls, not at the settings, since the dialog is still open and
    // nothing has been confirmed.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("TxtLogoPath"))->text(), Fixture::logoPath);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustProg"))->text(),
              QStringLiteral("C:\\PSP\\PSP.EXE"));
    EXPECT_TRUE(option("OptOpen", 0)->isChecked());
}

TEST_F(PreferencesDialogTest, AProgramFromThePickerFillsPathNameAndOption)
{
    fixture.machine.writeFile(QStringLiteral("C:\\Jasc\\PSP.EXE"), "MZ");
    fixture.machine.writeFile(QStringLiteral("C:\\Jasc\\gimp"), "#!/bin/sh\n");
    // setPermissions replaces the whole set, so reading and writing are listed along with the
    // execute right. Having no extension, gimp cannot be recognised as a program by its name.
    QFile::setPermissions(fixture.machine.host(QStringLiteral("C:\\Jasc\\gimp")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Case {
        QString file;
        QString name;
    };
    // A program without an extension keeps its whole name.
    for (const Case& c : {Case{QStringLiteral("PSP.EXE"), QStringLiteral("PSP")},
                          Case{QStringLiteral("gimp"), QStringLiteral("gimp")}}) {
        open();
        // Kept outside the handler because the picker's title has to be read while it is open,
        // whereas the comparison comes after the click has returned.
        QString caption;
        test::DialogWatcher<OpenFilePicker> filePickers;
        filePickers.then([&](OpenFilePicker* picker) {
            caption = picker->windowTitle();
            picker->fileNameBox()->setText(QStringLiteral("C:\\Jasc\\") + c.file);
            picker->openTypedName();
        });
        click(QStringLiteral("BtnBrowse"));
        EXPECT_EQ(caption, QStringLiteral("Where is your favourite graphic program?"));
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustProg"))->text(),
                  QStringLiteral("C:\\Jasc\\") + c.file);
        EXPECT_EQ(control<QLineEdit>(QStringLiteral("CustomName"))->text(), c.name);
        // No round is confirmed with OK, so each new dialog starts from the stored ActualSize and
        // the checked option 2 is the picker's doing.
        EXPECT_TRUE(option("OptOpen", 2)->isChecked());
    }
}

// The name is cut when a dot stands fourth from the end with something before it: in PSP.EXE the
// dot is at index 3 of 7 characters, leaving PSP. The extension .10 in gimp-2.10 is too short, feh
// has three letters but no dot, and .exe would leave an empty name.
TEST(PreferencesProgramName, DropsOnlyAThreeCharacterExtension)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("PSP.EXE"), QStringLiteral("PSP")},
        {QStringLiteral("i_view32.exe"), QStringLiteral("i_view32")},
        {QStringLiteral("gimp"), QStringLiteral("gimp")},
        {QStringLiteral("feh"), QStringLiteral("feh")},
        {QStringLiteral("run.sh"), QStringLiteral("run.sh")},
        {QStringLiteral("gimp-2.10"), QStringLiteral("gimp-2.10")},
        {QStringLiteral(".exe"), QStringLiteral(".exe")},
    };
    for (const auto& [title, name] : cases) {
        EXPECT_EQ(PreferencesDialog::programNameFromTitle(title), name) << title.toStdString();
    }
}

TEST_F(PreferencesDialogTest, TheControlsCarryTheirHelpTopics)
{
    // Declared before the dialog so that it outlives it, as the dialog is given its address. The
    // dialog is built here and not with open(), which passes no help viewer.
    HelpViewer help(HelpFile{fixture.program.helpFile, &fixture.machine.machine()});
    PreferencesDialog withHelp(
        PreferencesContext{fixture.program, fixture.state, prompter, owner, owner, &help});
    // Controls that belong together share a topic: the logo folder box and its button have 36, the
    // custom program option and its name box 43, and the program path and its button 44.
    const QList<std::pair<const char*, int>> topics = {
        {"ChkShowSplash", 33},    {"ActiveStart", 32},      {"ChkSyncronize", 34},
        {"DriveHost", 35},        {"TxtLogoPath", 36},      {"btnBrwFolder", 36},
        {"DblAction", 37},        {"ChkDeleteRecycle", 38}, {"ChkDelConfirm", 39},
        {"ChkConfirmChange", 40}, {"OptOpen_0", 41},        {"OptOpen_1", 42},
        {"OptOpen_2", 43},        {"CustomName", 43},       {"CustProg", 44},
        {"BtnBrowse", 44},        {"StartUpAction_0", 54},  {"StartUpAction_1", 55},
    };
    for (const auto& [name, number] : topics) {
        auto* widget = withHelp.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(HelpViewer::contextOf(widget), number) << name;
    }
    EXPECT_TRUE(withHelp.windowFlags() & Qt::WindowContextHelpButtonHint);
    withHelp.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&withHelp));
    QTest::keyClick(&withHelp, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode belongs to the whole application, so it is left here or it would swallow
    // the first click of a later test.
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_FALSE(withHelp.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(PreferencesDialogTest, ShowPreferencesIsModalAndReturnsWhenClosed)
{
    QString title;
    test::DialogWatcher<PreferencesDialog> shownOnes;
    // The title is copied out while the dialog exists, and Escape then ends the modal loop.
    // Without that key press showPreferences would not return.
    shownOnes.then([&title](PreferencesDialog* shown) {
        title = shown->windowTitle();
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    showPreferences(nullptr, PreferencesContext{fixture.program, fixture.state, prompter, owner,
                                                owner, nullptr});
    EXPECT_EQ(shownOnes.count(), 1);
    EXPECT_EQ(title, QStringLiteral("Preferences"));
    EXPECT_TRUE(owner.captions.isEmpty());
}

} // namespace
// In German every page shows translated texts, and the longer words are
// not cut off on any page.
TEST_F(PreferencesDialogTest, InGermanEveryPageIsTranslatedAndNoTextIsCutOff)
{
    // Installed before open() so that the dialog is created with German texts. The translators act
    // on the whole application, which is why they are removed at the end, before tests that expect
    // English.
    ASSERT_TRUE(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Einstellungen"));
    auto* tabs = control<QTabWidget>(QStringLiteral("TabStrip1"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Starteinstellungen"));
    EXPECT_EQ(control<QPushButton>(QStringLiteral("BtnCancel"))->text(),
              QStringLiteral("&Abbrechen"));
    EXPECT_EQ(option("StartUpAction", 2)->text(), QStringLiteral("&Nichts"));
    for (int page = 0; page < 4; ++page) {
        tabs->setCurrentIndex(page);
        // Adds the page number to a failure reported inside the helper, which otherwise would not
        // tell which of the four pages was shown.
        SCOPED_TRACE(page);
        test::expectNoTextCutOff(dialog.get());
    }
    removeTranslations();
}

} // namespace vistamond::ui

namespace vistamond::ui {
namespace {

TEST_F(PreferencesDialogTest, EveryControlOnEveryPageAndInTheAboutBoxHasAName)
{
    open();
    // Found by type instead of by name, so the walk through the pages does not depend on the tab
    // widget having one.
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_EQ(test::unnamedControls(dialog.get(), {}), QStringList()) << i;
    }
    // The starter is handed to the About box by reference and therefore declared first, to be
    // destroyed after it.
    test::RecordingStarter starter;
    AboutDialog about(starter);
    about.show();
    EXPECT_EQ(test::unnamedControls(&about, {}), QStringList());
}

TEST_F(PreferencesDialogTest, TheSiblingToolsChoicesAreOfferedOnlyWhereTheToolsAreOnTheDisk)
{
    struct Case {
        const char* what;
        bool attached;
        // Inside a row this member hides the constant of the same name. The rows that pass
        // programFolder mean the constant, the folder on C.
        QString programFolder;
        bool offered;
        const char* reasonNames; // a part of the start-up actions' reason
    };
    const Case cases[] = {
        {"own machine", false, programFolder, true, ""},
        {"attached, program folder on this computer", true, QStringLiteral("V:\\"), false, "V:\\"},
        {"attached, tools on its disk", true, programFolder, true, ""},
    };
    for (const Case& c : cases) {
        // Each row gets a fixture of its own, with a drive V that the shared one lacks. Only the
        // prompter and the owner are taken from the test class.
        Fixture machine{{{QLatin1Char('C')}, {QLatin1Char('V')}}};
        ASSERT_TRUE(machine.ok());
        machine.machine.makeFolder(startupFolder);
        machine.program.startupFolder = startupFolder;
        machine.program.programFolder = c.programFolder;
        // The shortcuts are on C in all three rows, so what differs is the program folder and
        // whether the machine is attached, not the files.
        machine.machine.writeFile(programFolder + stepper, "stepper shortcut");
        machine.machine.writeFile(programFolder + shuffler, "shuffler shortcut");
        // Set to true so that a disabled box shown unchecked would be noticed by the check further
        // down.
        machine.program.settings.synchronizeLogos = true;
        if (c.attached) {
            QFile ini(machine.machine.folder() + "/machine.ini");
            ASSERT_TRUE(ini.open(QIODevice::Append));
            // The leading line break puts the section header on a line of its own whatever the
            // file ended with. The QFile is closed at the end of this block, so the text is on the
            // disk before the dialog is created.
            ini.write("\n[Attached]\nSource=/media/ann/WIN98\nKind=drive\nSystemDrives=C\n");
        }
        PreferencesDialog shown(
            PreferencesContext{machine.program, machine.state, prompter, owner, owner, nullptr});
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        auto actionOption = [&](int index) {
            return shown.findChild<QRadioButton*>(QStringLiteral("StartUpAction_%1").arg(index));
        };
        auto* reason = shown.findChild<QLabel*>(QStringLiteral("LblStartUpUnavailable"));
        auto* synchronize = shown.findChild<QCheckBox*>(QStringLiteral("ChkSyncronize"));
        ASSERT_TRUE(reason && synchronize && actionOption(0) && actionOption(2)) << c.what;

        for (int index : {0, 1}) {
            EXPECT_EQ(actionOption(index)->isEnabled(), c.offered) << c.what << " " << index;
            // The tool tip gives the reason for a disabled option, so it is empty exactly when the
            // option is offered.
            EXPECT_EQ(actionOption(index)->toolTip().isEmpty(), c.offered) << c.what;
        }
        EXPECT_TRUE(actionOption(2)->isEnabled()) << c.what;
        // isHidden() tells whether the label itself was hidden. isVisible() would also be false
        // whenever its page is not the current tab, and could not tell the rows apart.
        EXPECT_EQ(reason->isHidden(), c.offered) << c.what;
        EXPECT_TRUE(reason->text().contains(QString::fromUtf8(c.reasonNames)))
            << c.what << ": " << reason->text().toStdString();
        // The deferred copy is the program's own Run entry, never offered on
        // an attached system.
        EXPECT_EQ(synchronize->isEnabled(), !c.attached) << c.what;
        if (c.attached) {
            EXPECT_TRUE(synchronize->toolTip().contains("/media/ann/WIN98")) << c.what;
        }
        // The setting stays as it was: a disabled box is not a choice.
        EXPECT_TRUE(synchronize->isChecked()) << c.what;
        if (!c.offered) {
            // Called directly, since the window is not the class's dialog and the click helper
            // searches only that one. OK must not copy a shortcut whose option was disabled.
            shown.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            EXPECT_FALSE(machine.machine.exists(startupFolder + stepper)) << c.what;
            EXPECT_FALSE(machine.machine.exists(startupFolder + shuffler)) << c.what;
        }
    }
}

} // namespace
} // namespace vistamond::ui
