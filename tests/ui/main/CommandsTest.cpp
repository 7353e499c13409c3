// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: the dispatch by tool name, the view modes,
// the current-setting view, the logo browser's timer, help, About and Exit.
#include "tests/ui/main/MainWindowFixture.h"

#include "resources/Resources.h"
#include "ui/browser/LogoBrowserDialog.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/HelpViewer.h"
#include "ui/dialogs/PreferencesDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

using namespace vistamond;

namespace {

// Drives the main window through its named actions and simulated input, then reads the outcome
// from labels, previews, the selection, stored settings and the counters that the fixture keeps.
// SetUp puts the system logos, the sets Summer and Winter, the default name Winter and the help
// file in place first, and each test then opens the window itself, so a test can still change that
// state before startup. Most tests select a set with rowOf and clickItem, fire a tool with click
// and check what followed. Closing and reopening the window within one test stands for a restart,
// with the stored values as the link between the runs.
class CommandsTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeSystemLogos();
        makeSet(QStringLiteral("Summer"));
        makeSet(QStringLiteral("Winter"));
        store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Winter"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its help file.
        ASSERT_TRUE(machine.writeFile(program->helpFile, resources::helpDocument()));
    }
    // The window must be open and the text in the list, because the result is dereferenced without
    // a check. Look the row up again after a refresh, since a new set can shift the rows.
    int rowOf(const QString& text) const { return *window->setList().findText(text); }
    // Triggers the action directly, so no mouse position or open menu is involved, then handles
    // the events that are already waiting. A tool that runs a modal dialog holds inside trigger()
    // until the dialog closes, so whatever answers the dialog has to be set up before this call.
    void click(const char* toolName)
    {
        window->tool(QString::fromLatin1(toolName))->trigger();
        QApplication::processEvents();
    }
};

TEST_F(CommandsTest, BandsAndToolBarShareOneActionPerTool)
{
    ui::MainWindow& w = open();
    // Keeps the actions' order, so the comparisons below check the sequence as well as the
    // content. A separator is an action too and would appear as an extra entry.
    const auto names = [](const QList<QAction*>& actions) {
        QStringList list;
        for (QAction* action : actions) {
            list << action->objectName();
        }
        return list;
    };
    EXPECT_EQ(names(w.menuBar()->actions()),
              (QStringList{"MnuLogo", "MnuOptions", "MnuHelp", "MnuExit"}));
    EXPECT_EQ(names(w.logoMenu()->actions()),
              (QStringList{"ToolRename", "ToolDelete", "ToolSetDefault", "ToolBrowser",
                           "ToolExplore", "ToolRefresh"}));
    EXPECT_EQ(names(w.optionsMenu()->actions()),
              (QStringList{"ToolListView", "ToolReportView", "ToolShowCurrent", "ToolRandom",
                           "ToolPrefer", "ToolMachine", "ToolStartWindows"}));
    EXPECT_EQ(names(w.helpMenu()->actions()),
              (QStringList{"ToolContents", "ToolTutorial", "ToolBug", "ToolAbout"}));
    EXPECT_EQ(
        names(w.toolBar()->actions()),
        (QStringList{"ToolRename", "ToolDelete", "ToolSetDefault", "ToolBrowser", "ToolRefresh",
                     "ToolShowCurrent", "ToolRandom", "ToolContents", "ToolAbout"}));
    // Compares pointers: equal names could also belong to two separate actions, whose enabled and
    // checked states could then drift apart.
    EXPECT_EQ(w.logoMenu()->actions().first(), w.toolBar()->actions().first());
    EXPECT_EQ(w.tool(QStringLiteral("MnuLogo"))->text(), QStringLiteral("&Logo"));
    EXPECT_EQ(w.tool(QStringLiteral("ToolRefresh"))->toolTip(),
              QStringLiteral("Refreshed the logo sets list"));
    EXPECT_EQ(w.tool(QStringLiteral("ToolExplore"))->toolTip(),
              QStringLiteral("Opens the folder in Explorer"));
    for (QAction* action : w.toolBar()->actions()) {
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    }
    // No customisation menu on the bars.
    EXPECT_EQ(w.toolBar()->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_FALSE(w.toolBar()->isMovable());
}

TEST_F(CommandsTest, AToolNotInTheTableDoesNothing)
{
    ui::MainWindow& w = open();
    // With a set selected, a command run by mistake, such as Rename or Set as default, has
    // something to act on and would show in the checks below.
    clickItem(rowOf(QStringLiteral("Summer")));
    const QStringList before = listTexts();
    test::MessageBoxWatcher boxes;
    // A tool added to the bar later, with no command of its own.
    QAction* added = w.toolBar()->addAction(QStringLiteral("Customize"));
    added->setObjectName(QStringLiteral("ToolCustomize"));
    added->trigger();
    // Leaves time for an effect that comes through a timer, as the logo browser's opening does,
    // before the checks that nothing happened.
    QTest::qWait(30);
    EXPECT_EQ(listTexts(), before);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(browserOpenings, 0);
    EXPECT_EQ(preferencesOpenings, 0);
    EXPECT_FALSE(w.setListView()->isEditing());
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Winter"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CommandsTest, EachToolRunsItsCommand)
{
    ui::MainWindow& w = open();

    // SetUp made Winter the default, so the label can only read Summer afterwards if the command
    // worked.
    clickItem(rowOf(QStringLiteral("Summer")));
    click("ToolSetDefault");
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Summer"));

    click("ToolRename");
    EXPECT_TRUE(w.setListView()->isEditing());
    // Escape gives up the edit, so the set keeps the name Summer that rowOf looks for further
    // down.
    QTest::keyClick(view()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QApplication::processEvents();

    makeSet(QStringLiteral("Later"));
    click("ToolRefresh");
    EXPECT_TRUE(listTexts().contains(QStringLiteral("Later")));

    click("ToolPrefer");
    EXPECT_EQ(preferencesOpenings, 1);

    // The random change installs the set that is not selected.
    clickItem(rowOf(QStringLiteral("Summer")));
    makeSet(QStringLiteral("Later"));
    click("ToolRefresh");
    clickItem(rowOf(QStringLiteral("Winter")));
    click("ToolRandom");
    // Before the click Winter was selected and Summer was the default. Several sets remain to
    // choose from, so no exact name is expected; the second check is the one that shows that the
    // selection moved to the set that was installed.
    EXPECT_NE(w.defaultSetLabel()->text(), QStringLiteral("Winter"));
    EXPECT_EQ(selectedText(), w.defaultSetLabel()->text());

    click("ToolContents");
    ASSERT_NE(w.helpViewer().window(), nullptr);
    EXPECT_EQ(w.helpViewer().window()->currentTopic(), 1);
    click("ToolTutorial");
    EXPECT_EQ(w.helpViewer().window()->currentTopic(), 30);

    // Comes last because it closes the window that the steps above work on.
    click("MnuExit");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CommandsTest, ExploreOpensTheSetsFolderOrTheLogoFolder)
{
    open();
    clickItem(rowOf(QStringLiteral("Summer")));
    click("ToolExplore");
    // A click beside the items clears the selection. The assertion after it makes sure that the
    // second Explore really runs with no set selected, which is the case that opens the folder
    // holding the sets.
    clickAt(emptySpot());
    ASSERT_TRUE(setCommandsDisabled());
    click("ToolExplore");
    ASSERT_EQ(starter.started.size(), 2);
    // Each entry is the program followed by its arguments. The Windows-style path is first mapped
    // to its place on the host and then written as a fully encoded file URL.
    EXPECT_EQ(starter.started[0],
              (QStringList{QStringLiteral("xdg-open"),
                           QUrl::fromLocalFile(machine.host(logoPath + QStringLiteral("Summer")))
                               .toString(QUrl::FullyEncoded)}));
    EXPECT_EQ(
        starter.started[1],
        (QStringList{QStringLiteral("xdg-open"),
                     QUrl::fromLocalFile(machine.host(logoPath)).toString(QUrl::FullyEncoded)}));
}

TEST_F(CommandsTest, TheBugReportStartsAMailToTheSecondAddress)
{
    open();
    click("ToolBug");
    ASSERT_EQ(starter.started.size(), 1);
    // The space in the subject has to arrive encoded: "Bug report" becomes Bug%20report.
    EXPECT_EQ(starter.started[0], (QStringList{QStringLiteral("xdg-open"),
                                               QStringLiteral("mailto:bugs@quillbrook.example"
                                                              "?subject=Bug%20report")}));
}

TEST_F(CommandsTest, TheLogoBrowserOpensOnceAfterTheClickThroughTheTimer)
{
    open();
    click("ToolBrowser");
    // The second click comes while the timer from the first is still running, so the two lead to
    // one opening: the count is 0 here and 1 after the wait, not 2.
    click("ToolBrowser");
    EXPECT_EQ(browserOpenings, 0) << "the browser opened inside the click";
    EXPECT_TRUE(window->browserTimer()->isActive());
    QTest::qWait(60);
    EXPECT_EQ(browserOpenings, 1);
    // The timer has to stop after firing, or the browser would open again by itself. The next
    // click starts it anew and brings the count to 2.
    EXPECT_FALSE(window->browserTimer()->isActive());
    click("ToolBrowser");
    QTest::qWait(60);
    EXPECT_EQ(browserOpenings, 2);
}

TEST_F(CommandsTest, TheLogoBrowserAndThePreferencesAreTheProgramsOwnWindows)
{
    open(Windows::Real);
    clickItem(rowOf(QStringLiteral("Summer")));

    // While each is open, its questions are asked over it, and over the
    // main window again once it has closed.
    core::Prompter& prompter = window->prompter();
    test::DialogWatcher<ui::LogoBrowserDialog> browsers;
    QString loaded;
    bool askedOverBrowser = false;
    // The zero timer puts the work off until the dialog's own event loop runs, so the dialog is
    // fully open when it is examined and closed. The lambdas write to locals by reference, which
    // is sound because the test waits for the dialog to close before it goes on.
    browsers.then([&](ui::LogoBrowserDialog* browser) {
        QTimer::singleShot(0, browser, [&, browser] {
            loaded = browser->model().loadedSetName();
            askedOverBrowser = prompter.parentWindow() == browser;
            browser->findChild<QPushButton*>(QStringLiteral("CloseButton"))->click();
        });
    });
    click("ToolBrowser");
    // The browser opens from a timer after the click has returned, so the test waits until one has
    // been seen and is gone again.
    ASSERT_TRUE(test::waitUntil([&] { return browsers.count() == 1 && !browsers.last(); }));
    EXPECT_EQ(loaded, QStringLiteral("Summer"));
    EXPECT_TRUE(askedOverBrowser);
    EXPECT_EQ(prompter.parentWindow(), nullptr);
    // Qt returns null here only when each override cursor that was set has been restored, so a
    // wait cursor left behind by the opening would fail this.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    test::DialogWatcher<ui::PreferencesDialog> preferences;
    bool askedOverPreferences = false;
    preferences.then([&](ui::PreferencesDialog* dialog) {
        QTimer::singleShot(0, dialog, [&, dialog] {
            askedOverPreferences = prompter.parentWindow() == dialog;
            dialog->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
        });
    });
    click("ToolPrefer");
    // No wait is needed, unlike for the browser: the preferences open and close within the click.
    EXPECT_EQ(preferences.count(), 1);
    EXPECT_TRUE(askedOverPreferences);
    EXPECT_EQ(prompter.parentWindow(), nullptr);
}

TEST_F(CommandsTest, TheViewModeIsKeptAcrossARestart)
{
    ui::MainWindow& first = open();
    EXPECT_EQ(first.setListView()->mode(), ui::ListViewMode::List);
    EXPECT_TRUE(pressed("ToolListView"));
    EXPECT_FALSE(pressed("ToolReportView"));
    clickItem(rowOf(QStringLiteral("Summer")));

    click("ToolReportView");
    EXPECT_EQ(first.setListView()->mode(), ui::ListViewMode::Report);
    EXPECT_TRUE(pressed("ToolReportView"));
    EXPECT_FALSE(pressed("ToolListView"));
    // The selection has to survive the change of view, since the set commands go on acting on it.
    EXPECT_EQ(selectedText(), QStringLiteral("Summer"));
    EXPECT_EQ(first.setListView()->reportView()->model()->rowCount(), listTexts().size());

    // Choosing the view that is already on keeps it on.
    click("ToolReportView");
    EXPECT_TRUE(pressed("ToolReportView"));

    closeWindow();
    EXPECT_EQ(ends, 1);
    // View is stored as text, 1 for the report and 0 for the list. It is read after closing, when
    // the end sequence has saved the settings.
    EXPECT_EQ(stored(QStringLiteral("View")), QStringLiteral("1"));

    ui::MainWindow& second = open();
    EXPECT_EQ(second.setListView()->mode(), ui::ListViewMode::Report);
    EXPECT_TRUE(pressed("ToolReportView"));
    EXPECT_FALSE(pressed("ToolListView"));

    click("ToolListView");
    EXPECT_EQ(second.setListView()->mode(), ui::ListViewMode::List);
    closeWindow();
    EXPECT_EQ(stored(QStringLiteral("View")), QStringLiteral("0"));
}

TEST_F(CommandsTest, TheCurrentSettingViewShowsTheSystemFilesAndGivesBackTheSet)
{
    ui::MainWindow& w = open();
    clickItem(rowOf(QStringLiteral("Summer")));

    click("ToolShowCurrent");
    EXPECT_TRUE(pressed("ToolShowCurrent"));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Current logo setting"));
    // shownColour is given the label as well as the designed green, while the blue further down is
    // compared exactly as designed.
    EXPECT_EQ(w.defaultSetLabel()->palette().color(QPalette::WindowText),
              test::shownColour(w.defaultSetLabel(), QColor(0, 128, 0)));
    EXPECT_EQ(w.defaultSetLabel()->toolTip(), QStringLiteral("Showing current logo setting"));
    EXPECT_FALSE(enabled("MnuLogo"));
    EXPECT_FALSE(enabled("ToolRandom"));
    EXPECT_TRUE(enabled("ToolBrowser"));
    EXPECT_TRUE(w.kindLabel()->isHidden());
    // A preview's tag is the Windows path of the picture it shows, here the system's own files.
    // Once the view is switched off, the same tag points into the selected set's folder again.
    EXPECT_EQ(w.previews()[0]->tag(), QStringLiteral("C:\\LOGO.SYS"));
    EXPECT_EQ(w.previews()[1]->tag(), QStringLiteral("C:\\WINDOWS\\LOGOW.SYS"));
    EXPECT_EQ(w.previews()[2]->tag(), QStringLiteral("C:\\WINDOWS\\LOGOS.SYS"));
    EXPECT_FALSE(w.previews()[0]->isEmpty());

    // A click on another set while the current setting is shown must not replace the remembered
    // selection: Summer is expected back below, not Winter.
    clickItem(rowOf(QStringLiteral("Winter")));

    click("ToolShowCurrent");
    EXPECT_FALSE(pressed("ToolShowCurrent"));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Winter"));
    EXPECT_EQ(w.defaultSetLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w.defaultSetLabel()->toolTip(), QStringLiteral("Default logo set"));
    EXPECT_TRUE(enabled("MnuLogo"));
    EXPECT_TRUE(enabled("ToolRandom"));
    EXPECT_FALSE(w.kindLabel()->isHidden());
    EXPECT_EQ(selectedText(), QStringLiteral("Summer"));
    EXPECT_EQ(w.previews()[0]->tag(), logoPath + QStringLiteral("Summer\\LOGO.SYS"));
}

TEST_F(CommandsTest, F1OpensTheHelpContents)
{
    ui::MainWindow& w = open();
    key(Qt::Key_F1);
    ASSERT_NE(w.helpViewer().window(), nullptr);
    EXPECT_EQ(w.helpViewer().window()->currentTopic(), 1);
}

TEST_F(CommandsTest, TheHelpAndSetListKeysAreShownInTheMenus)
{
    ui::MainWindow& w = open();
    // The keys are shortcuts of the actions themselves, which is why Qt shows them beside the menu
    // texts. The tool's name is added to a failure to tell the entries apart.
    const struct {
        const char* tool;
        Qt::Key key;
    } keys[] = {{"ToolRename", Qt::Key_F2},
                {"ToolDelete", Qt::Key_Delete},
                {"ToolRefresh", Qt::Key_F5},
                {"ToolContents", Qt::Key_F1}};
    for (const auto& k : keys) {
        EXPECT_EQ(w.tool(QString::fromLatin1(k.tool))->shortcut(), QKeySequence(k.key)) << k.tool;
    }
}

// Presses OK on every message box that appears, however many there are,
// and counts them.
class EveryBoxAnswered : public QObject {
public:
    // A filter on the application object sees the events of the widgets in the program, so a box
    // is caught without knowing beforehand who opens it. It works for as long as this object
    // lives.
    EveryBoxAnswered() { qApp->installEventFilter(this); }
    ~EveryBoxAnswered() override { qApp->removeEventFilter(this); }
    QStringList titles;

protected:
    // Passes the event on through the base class, so the box still appears as usual. The title is
    // noted at each Show event, before any answer is given.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            titles << box->windowTitle();
            QPointer<QMessageBox> guard(box);
            // The click waits for the event loop, after the Show event has been dealt with. A box
            // without an OK button is still listed in titles but is left open.
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->button(QMessageBox::Ok)) {
                    guard->button(QMessageBox::Ok)->click();
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(CommandsTest, OneF1WithTheHelpFileMissingShowsOneMessage)
{
    ASSERT_TRUE(QFile::remove(machine.host(program->helpFile)));
    ui::MainWindow& w = open();
    EveryBoxAnswered boxes;
    key(Qt::Key_F1);
    // Gives a second box time to appear. Comparing the whole list then fails for no message as
    // well as for two.
    QTest::qWait(50);
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Vistamond Help")});
    EXPECT_EQ(w.helpViewer().window(), nullptr);
}

TEST_F(CommandsTest, AMissingHelpFileIsReportedByTheHelpViewer)
{
    ASSERT_TRUE(QFile::remove(machine.host(program->helpFile)));
    ui::MainWindow& w = open();
    test::MessageBoxWatcher boxes;
    // The answer is arranged before the click, because a modal box would otherwise hold the test
    // there.
    boxes.press(QMessageBox::Ok);
    click("ToolTutorial");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Vistamond Help"));
    EXPECT_TRUE(boxes.seen()[0].text.contains(program->helpFile));
    EXPECT_EQ(w.helpViewer().window(), nullptr);
}

TEST_F(CommandsTest, AboutOpensTheAboutBoxModally)
{
    open();
    test::DialogWatcher<ui::AboutDialog> about;
    // Set up before the click, which does not return until the box is closed. The zero timer lets
    // the box start its own loop before OK is pressed.
    about.then([](ui::AboutDialog* box) {
        QTimer::singleShot(0, box, [box] { box->okButton()->click(); });
    });
    click("ToolAbout");
    EXPECT_EQ(about.count(), 1);
}

TEST_F(CommandsTest, ClosingTheWindowRunsTheEndSequenceOnce)
{
    open();
    // Another copy of the program saves a value this run leaves alone.
    store(QStringLiteral("View"), QStringLiteral("7"));
    // The 7 was stored after this window had opened, and it is neither of the values 0 and 1 that
    // the view modes use. It survives only if closing writes back what this run changed rather
    // than every value it read at the start.
    window->close();
    EXPECT_EQ(ends, 1);
    // The end sequence saved the settings and kept the other copy's value.
    EXPECT_EQ(stored(QStringLiteral("View")), QStringLiteral("7"));
    EXPECT_EQ(stored(QStringLiteral("DefaultLogoSet")), QStringLiteral("Winter"));
    // The window object still exists after the first close, so a second close reaches it; the
    // count has to stay at 1.
    window->close();
    EXPECT_EQ(ends, 1);
}

TEST_F(CommandsTest, ClosingWarnsWhenTheSettingsCannotBeSaved)
{
    open();
    // A directory at the lock file's path stops the lock file from being created there, so saving
    // fails. Any lock file already there is removed first, because mkdir would fail on it.
    const QString lockFile = machine.machine().registryFile() + QStringLiteral(".lock");
    QFile::remove(lockFile);
    ASSERT_TRUE(QDir().mkdir(lockFile));
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    window->close();
    // The failed save is reported but does not hold the program open: the end sequence still
    // counts as run.
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Vistamond"));
    EXPECT_TRUE(boxes.seen()[0].text.startsWith(QStringLiteral("The settings were not saved: ")))
        << boxes.seen()[0].text.toStdString();
    QDir().rmdir(lockFile);
}

} // namespace

TEST_F(CommandsTest, WithNoDefaultSetFoundSetAsDefaultChangesNoFile)
{
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Gone"));
    // Reads the three system files as they are on the host. One that cannot be opened counts as
    // empty, so a file that is newly created with content shows up as a difference too.
    const auto systemFiles = [this] {
        QList<QByteArray> contents;
        for (const char* path :
             {"C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOW.SYS", "C:\\WINDOWS\\LOGOS.SYS"}) {
            QFile file(machine.host(QString::fromLatin1(path)));
            contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return contents;
    };
    // Taken before the window opens, so a change made during startup would be noticed as well as
    // one made by the command.
    const QList<QByteArray> before = systemFiles();
    ui::MainWindow& w = open();
    ASSERT_EQ(w.defaultSetLabel()->text(), QStringLiteral("<Don't know>"));

    // The list takes the focus, and with it Qt's current item, which is no
    // selection the user can see.
    w.activateWindow();
    view()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(view()->currentIndex().isValid());
    EXPECT_TRUE(view()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(selectedText(), std::nullopt);
    EXPECT_TRUE(w.previews()[0]->isEmpty());

    // The current item is valid here but nothing is selected. A command that went by the current
    // item would install that set and change the system files.
    click("ToolSetDefault");
    EXPECT_EQ(systemFiles(), before);
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("<Don't know>"));
    EXPECT_EQ(program->defaultSetName(), QStringLiteral("<Don't know>"));
    EXPECT_TRUE(view()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(CommandsTest, TheListViewsShareTheLibrarysSelection)
{
    ui::MainWindow& w = open();
    // Both views must hold the library's very selection model, not one with equal content. Qt
    // gives a view a new selection model whenever setModel is called, so the shared one has to be
    // set again after such a call.
    EXPECT_EQ(w.setListView()->listView()->selectionModel(), w.library().selectionModel());
    EXPECT_EQ(w.setListView()->reportView()->selectionModel(), w.library().selectionModel());
    clickAt(itemCentre(rowOf(QStringLiteral("Summer"))));
    EXPECT_EQ(w.library().selectedName(), QStringLiteral("Summer"));
    EXPECT_EQ(w.previews()[0]->tag(), logoPath + QStringLiteral("Summer\\LOGO.SYS"));
}

TEST_F(CommandsTest, StartWindowsRunsTheMachinesEmulatorOrSaysHowToSetOne)
{
    ui::MainWindow& w = open();
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    click("ToolStartWindows");
    // No emulator command has been configured yet, so the tool answers with a message that names
    // the option for setting one.
    ASSERT_TRUE(test::waitUntil([&] { return boxes.count() == 1; }));
    EXPECT_TRUE(boxes.seen()[0].text.contains(QStringLiteral("--emulator")))
        << boxes.seen()[0].text.toStdString();

    // Attached, with a command: the emulator gets the image, nothing is
    // asked.
    QTemporaryDir scratch;
    const QString stub = scratch.filePath(QStringLiteral("emulator"));
    const QString log = scratch.filePath(QStringLiteral("arguments"));
    QFile script(stub);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The stub stands in for the emulator and writes each argument it receives on a line of its
    // own: -hda and a path give two lines. That makes the way the command was split visible in the
    // log.
    script.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(program->machine.iniFile());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // The leading line break makes sure that the section header starts on its own line, whatever
    // the file ended with. The quotes keep the stub's path together as one word, and {image} is to
    // be replaced by the Source path.
    ini.write(("\r\n[Attached]\r\nSource=" + scratch.filePath(QStringLiteral("disk.img")) +
               "\r\nKind=image\r\nEmulator='" + stub + "' -hda {image}\r\n")
                  .toUtf8());
    ini.close();
    // The window has stayed open since before the ini file was changed, so the tool has to read
    // the section at the click and not only at startup.
    click("ToolStartWindows");
    // The emulator runs as a separate process. The shell creates the log before printf fills it,
    // so the test waits for content and not just for the file to exist.
    ASSERT_TRUE(test::waitUntil([&] { return QFileInfo(log).size() > 0; }));
    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    EXPECT_EQ(logged.readAll(), "-hda\n" + QFile::encodeName(scratch.filePath("disk.img")) + "\n");
    // Still the one box from the first click: the second start asked nothing.
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(w.isVisible());
}
