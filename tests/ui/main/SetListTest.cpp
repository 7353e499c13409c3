// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's set list as a user meets it: loading, the set-command
// rule, the keys, double-clicks, rename, delete and drops.
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/common/FormLayout.h"
#include "ui/common/PictureBox.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTreeView>
#include <QUrl>

using namespace vistamond;
using test::MessageBoxWatcher;

namespace {

// Drives a real main window with synthetic mouse, key and drag events, then reads back its labels,
// previews, tools and message boxes as well as the files on a test machine. The tests build set
// folders and store settings first and then call open(), because the opening window takes its
// list, default set and options from them. Rows are looked up by name through rowOf() or assumed
// from the order in which the sets were made. A MessageBoxWatcher has to exist, with its answer
// given, before the input that brings up a box, or nothing would be there to press the button.
// Machine paths such as C:\LOGO.SYS go through machine.host() whenever a test touches the real
// file itself.
class SetListTest : public test::MainWindowTest {
protected:
    // Five sets, the first the default one, asking before deletes and
    // deleting outright.
    void makeFiveSets()
    {
        // The names are in alphabetical order and start with different letters. Tests rely on the
        // resulting rows: Autumn 0, Beach 1, Castle 2, Desert 3 and Evening 4.
        for (const char* name : {"Autumn", "Beach", "Castle", "Desert", "Evening"}) {
            makeSet(QString::fromLatin1(name));
        }
        store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Autumn"));
        store(QStringLiteral("DeleteInTheRecycleBin"), QStringLiteral("0"));
        store(QStringLiteral("ConfirmLogosetDelete"), QStringLiteral("1"));
    }
    // The result of findText() is dereferenced unchecked, so the window must be open and the text
    // must be in the list. Use assertions on findText() itself where the name may be absent. A row
    // is good until the list changes, so look it up again after a delete or a refresh.
    int rowOf(const QString& text) const { return *window->setList().findText(text); }
};

TEST_F(SetListTest, OpensWithTheLibraryTheDefaultSetAndItsPreviews)
{
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter.sls"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    ui::MainWindow& w = open();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vistamond"));
    QStringList texts = listTexts();
    // Sorting takes the order in which the folder is listed out of this check; the test is about
    // which sets are loaded.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Summer"), QStringLiteral("Winter.sls")}));
    // The default set comes up selected, so the kind label and the previews checked below belong
    // to Summer without any click having been made.
    EXPECT_EQ(selectedText(), QStringLiteral("Summer"));
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 2 logo sets"));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Summer"));
    EXPECT_EQ(w.defaultSetLabel()->toolTip(), QStringLiteral("Default logo set"));
    EXPECT_EQ(w.defaultSetLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(w.countLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_EQ(w.kindLabel()->text(), QStringLiteral("Multi logo"));
    EXPECT_EQ(w.kindLabel()->palette().color(QPalette::WindowText),
              test::shownColour(w.kindLabel(), QColor(0, 128, 0)));
    EXPECT_EQ(w.previewTags()[0]->text(), QStringLiteral("LOGO.SYS\nStartup screen"));
    EXPECT_EQ(w.previewTags()[1]->text(), QStringLiteral("LOGOW.SYS\nWait screen"));
    EXPECT_EQ(w.previewTags()[2]->text(), QStringLiteral("LOGOS.SYS\nShutdown screen"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(w.previews()[i]->isEmpty()) << "preview " << i;
    }
    // Preview 0 is the startup screen, 1 the wait screen and 2 the shutdown screen. The tag holds
    // the machine path with backslashes, not the host path of the real file.
    EXPECT_EQ(w.previews()[0]->tag(), logoPath + QStringLiteral("Summer\\LOGO.SYS"));
    EXPECT_EQ(w.previews()[2]->tag(), logoPath + QStringLiteral("Summer\\LOGOS.SYS"));
    // The report mode's one column, as wide as the list less 600 twips.
    EXPECT_EQ(w.setListView()->reportView()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Logoset name"));
    EXPECT_EQ(w.setListView()->columnWidth(), w.setListView()->width() - w.formLayout().x(600));
    for (const QString& name : ui::toolNames()) {
        EXPECT_TRUE(w.tool(name)->isEnabled()) << name.toStdString();
    }
}

TEST_F(SetListTest, ASingleLogoSetShowsTheSharedScreensAndAMissingMemberAnEmptyBox)
{
    // Night.SLS is made with neither a wait nor a shutdown screen of its own, while Half lacks
    // just the wait screen. The .SLS ending is what makes a set a single logo set.
    makeSet(QStringLiteral("Night.SLS"), false, false);
    makeSet(QStringLiteral("Half"), false, true);
    // These two files lie directly in the logo folder, beside the set folders. A single logo set
    // shows them as its second and third pictures.
    ASSERT_TRUE(machine.writeFile(logoPath + QStringLiteral("LOGOW.SYS"), test::logoBytes(1)));
    ASSERT_TRUE(machine.writeFile(logoPath + QStringLiteral("LOGOS.SYS"), test::logoBytes(2)));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Night.SLS"));
    ui::MainWindow& w = open();

    EXPECT_EQ(w.kindLabel()->text(), QStringLiteral("Single logo"));
    EXPECT_EQ(w.previews()[1]->tag(), logoPath + QStringLiteral("LOGOW.SYS"));
    EXPECT_FALSE(w.previews()[1]->isEmpty());

    clickItem(rowOf(QStringLiteral("Half")));
    EXPECT_EQ(w.kindLabel()->text(), QStringLiteral("Multi logo"));
    // The shared LOGOW.SYS exists at this point, so an empty box proves that a multi logo set does
    // not fall back on it. The tag still names the path inside Half where the picture would be.
    EXPECT_TRUE(w.previews()[1]->isEmpty());
    EXPECT_EQ(w.previews()[1]->tag(), logoPath + QStringLiteral("Half\\LOGOW.SYS"));
    EXPECT_FALSE(w.previews()[2]->isEmpty());
}

TEST_F(SetListTest, SetCommandsFollowTheLastMouseReleaseAndNotTheKeys)
{
    makeFiveSets();
    ui::MainWindow& w = open();

    clickItem(1);
    EXPECT_TRUE(setCommandsEnabled());
    EXPECT_EQ(selectedText(), QStringLiteral("Beach"));

    // The release on empty space turns the set commands off but leaves Beach as the place the keys
    // move from: Down goes from row 1 to row 2, Castle.
    clickAt(emptySpot());
    EXPECT_TRUE(setCommandsDisabled());

    // Arrow keys select another set, but the commands stay as the last
    // release left them, and Delete does nothing while Delete is disabled.
    key(Qt::Key_Down);
    EXPECT_EQ(selectedText(), QStringLiteral("Castle"));
    EXPECT_TRUE(setCommandsDisabled());
    // The watcher is created before the keys are pressed, so a count of 0 means that Delete asked
    // nothing. The five names and the closed editor then show that neither key acted silently.
    MessageBoxWatcher boxes;
    key(Qt::Key_Delete);
    key(Qt::Key_F2);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(listTexts().size(), 5);
    EXPECT_FALSE(w.setListView()->isEditing());

    // A right-click on empty space opens the Logo menu with the three set
    // commands disabled.
    clickAt(emptySpot(), Qt::RightButton);
    EXPECT_TRUE(w.logoMenu()->isVisible());
    EXPECT_TRUE(setCommandsDisabled());
    // The menu is closed here so that the next isVisible() check can pass only if the second
    // right-click opens it again.
    w.logoMenu()->close();

    // A right-click on a set selects it and enables them.
    clickItem(3, Qt::RightButton);
    EXPECT_TRUE(w.logoMenu()->isVisible());
    EXPECT_TRUE(setCommandsEnabled());
    w.logoMenu()->close();
}

TEST_F(SetListTest, AClickOnTheSelectedSetShowsItsPicturesAsTheyAreNow)
{
    makeFiveSets();
    ui::MainWindow& w = open();
    clickItem(1);
    // One pixel stands for the whole picture. It is read through the canvas, so it shows what the
    // box has loaded and not what the file holds.
    const QRgb before = w.previews()[0]->canvas().picture().pixel(1, 1);

    // Another program repaints the set's start-up screen; a click on the set
    // that is already selected shows the new picture.
    ASSERT_TRUE(machine.writeFile(logoPath + selectedText().value() + QStringLiteral("\\LOGO.SYS"),
                                  test::logoBytes(qRgb(0, 0, 0))));
    // The selection does not change with this click, so a reload tied to selection changes alone
    // would leave the old picture up.
    clickItem(1);
    const QRgb after = w.previews()[0]->canvas().picture().pixel(1, 1);
    // This guards the next check: had the set been black from the start, reading black afterwards
    // would prove nothing.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, qRgb(0, 0, 0));
}

TEST_F(SetListTest, MovingTheSelectionByKeyShowsThatSetButLeavesTheSetCommands)
{
    // The three sets differ in kind and in the screens they hold, so the kind label and the
    // preview tags tell which one is shown. Beach.SLS is a single logo set, and Castle is a multi
    // logo set without a wait screen.
    makeSet(QStringLiteral("Autumn"));
    makeSet(QStringLiteral("Beach.SLS"), false, false);
    makeSet(QStringLiteral("Castle"), false, true);
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Autumn"));
    store(QStringLiteral("DeleteInTheRecycleBin"), QStringLiteral("0"));
    store(QStringLiteral("ConfirmLogosetDelete"), QStringLiteral("1"));
    ui::MainWindow& w = open();
    // The moves below count on this order: Down from row 0 must reach Beach.SLS and End must reach
    // Castle. Stopping here gives a clear reason in place of a series of puzzling failures.
    ASSERT_EQ(rowOf(QStringLiteral("Beach.SLS")), 1)
        << "the test machine lists the sets out of order";
    // The first click puts the selection on Autumn and the second, on empty space, disables the
    // commands. The keys thus start from row 0 with the commands off.
    clickItem(0);
    EXPECT_TRUE(setCommandsEnabled());
    clickAt(emptySpot());
    ASSERT_TRUE(setCommandsDisabled());
    // Each redraw of the previews for the selection the keys made.
    QSignalSpy clicks(&w.library(), &library::LogoLibrary::previewsChanged);

    // The selected name, the kind and the first preview are checked together, because a key could
    // move the selection and leave the rest showing the previous set.
    const auto expectPreviewsOf = [&](const QString& name, const QString& kind) {
        EXPECT_EQ(selectedText(), name);
        EXPECT_EQ(w.kindLabel()->text(), kind);
        EXPECT_EQ(w.previews()[0]->tag(), logoPath + name + QStringLiteral("\\LOGO.SYS"));
        EXPECT_FALSE(w.previews()[0]->isEmpty());
    };

    // Each key that moves the selection shows the set it lands on, once,
    // and the three set commands stay as the last mouse release left them.
    key(Qt::Key_Down);
    expectPreviewsOf(QStringLiteral("Beach.SLS"), QStringLiteral("Single logo"));
    // The tag points at the shared screen in the logo folder. This test writes no file there, so
    // the path is checked but not the picture.
    EXPECT_EQ(w.previews()[1]->tag(), logoPath + QStringLiteral("LOGOW.SYS"));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(setCommandsDisabled());

    key(Qt::Key_End);
    expectPreviewsOf(QStringLiteral("Castle"), QStringLiteral("Multi logo"));
    EXPECT_EQ(w.previews()[1]->tag(), logoPath + QStringLiteral("Castle\\LOGOW.SYS"));
    EXPECT_TRUE(w.previews()[1]->isEmpty());
    EXPECT_EQ(clicks.count(), 2);

    // A key that leaves the selection where it is reports nothing.
    key(Qt::Key_End);
    EXPECT_EQ(clicks.count(), 2);

    // Typing a letter jumps to the set whose name starts with it, here from Castle back to Autumn.
    // This moves the selection by another way than the arrow keys and must redraw the previews
    // just the same.
    QTest::keyClicks(view(), QStringLiteral("a"));
    QApplication::processEvents();
    expectPreviewsOf(QStringLiteral("Autumn"), QStringLiteral("Multi logo"));
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(setCommandsDisabled());

    // With the commands enabled by a click, the keys leave them enabled, and
    // Delete then acts on the set whose previews are shown.
    clickItem(0);
    key(Qt::Key_Down);
    expectPreviewsOf(QStringLiteral("Beach.SLS"), QStringLiteral("Single logo"));
    EXPECT_TRUE(setCommandsEnabled());
    MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Yes);
    // The box is opened and answered before key() returns, so the count can be checked at once.
    // The click was on Autumn and the key then moved to Beach.SLS, so the two file checks below
    // show that the selection decides what is deleted, not the last click.
    key(Qt::Key_Delete);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.seen()[0].text.contains(QStringLiteral("delete Beach.SLS logo set")));
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Beach.SLS")));
    EXPECT_TRUE(exists(logoPath + QStringLiteral("Autumn")));
}

TEST_F(SetListTest, F5ReadsTheLogoFolderAgain)
{
    makeSet(QStringLiteral("Summer"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    open();
    // The folder is made after the window has opened, so the list read at opening cannot contain
    // it.
    makeSet(QStringLiteral("Later"));
    clickAt(emptySpot());
    key(Qt::Key_F5);
    EXPECT_EQ(listTexts().size(), 2);
    EXPECT_TRUE(listTexts().contains(QStringLiteral("Later")));
    EXPECT_EQ(window->countLabel()->text(), QStringLiteral(" 2 logo sets"));
}

// Every item of the list mode has the size of the widest name, measured
// again when the names change; the report mode keeps one row height.
TEST_F(SetListTest, EveryNameFitsItsItemAfterARefreshAndARename)
{
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    ui::MainWindow& w = open();
    QListView* list = w.setListView()->listView();

    // Works out the widest text over all items with the list's own font, then requires that every
    // row has the size of row 0 and room for that text plus the icon. Events are processed first
    // so that a pending layout is done before anything is measured. The argument only labels
    // failures.
    const auto checkFits = [&](const char* when) {
        QApplication::processEvents();
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (const library::SetItem& item : w.setList().items()) {
            widest = std::max(widest, metrics.horizontalAdvance(item.text));
        }
        QSize first;
        for (int row = 0; row < w.setList().count(); ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            if (row == 0) {
                first = rect.size();
            }
            EXPECT_EQ(rect.size(), first) << when << ", row " << row;
            EXPECT_GE(rect.width(), widest + list->iconSize().width()) << when << ", row " << row;
        }
    };
    checkFits("opened");

    // This name has 41 characters against 6 in Summer and Winter, so a size kept from the opening
    // would fail the check after F5.
    makeSet(QStringLiteral("A much longer name than any other set has"));
    clickAt(emptySpot());
    key(Qt::Key_F5);
    ASSERT_EQ(w.setList().count(), 3);
    checkFits("after F5");

    clickItem(rowOf(QStringLiteral("Winter")));
    EXPECT_EQ(selectedText(), QStringLiteral("Winter"));
    key(Qt::Key_F2);
    // The edit field is a child of the view and exists only while an edit is running, so finding
    // one also proves that F2 started the edit.
    auto* editor = view()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // With the old name selected, the typed text replaces it whatever part of it the editor had
    // selected by itself.
    editor->selectAll();
    // At 51 characters the new name beats the 41 of the longest one so far, so the items have to
    // grow once more after the rename.
    QTest::keyClicks(editor, QStringLiteral("Winter nights the longest name of all the sets here"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The rename is made once the editor has closed.
    QApplication::processEvents();
    QApplication::processEvents();
    // Without this stop, a rename that failed would go unnoticed, since the old names would still
    // pass checkFits(). The message lists the names that are there instead.
    ASSERT_TRUE(
        w.setList().findText(QStringLiteral("Winter nights the longest name of all the sets here")))
        << listTexts().join(QLatin1Char('|')).toStdString();
    checkFits("after a rename");

    w.setListView()->setMode(ui::ListViewMode::Report);
    QApplication::processEvents();
    QTreeView* report = w.setListView()->reportView();
    const int height = report->visualRect(report->model()->index(0, 0)).height();
    EXPECT_GT(height, 0);
    for (int row = 0; row < w.setList().count(); ++row) {
        const QRect rect = report->visualRect(report->model()->index(row, 0));
        EXPECT_EQ(rect.height(), height) << "row " << row;
        // Rows must follow each other without gaps or overlap: row 2, for example, starts exactly
        // two heights below row 0.
        EXPECT_EQ(rect.top(),
                  report->visualRect(report->model()->index(0, 0)).top() + row * height);
    }
}

// A large library: the size is measured on the names with the most
// characters only, so a shorter name of wide letters grows every item once
// it is painted; the count label takes the room its number needs.
TEST_F(SetListTest, AShortWideNameAndALargeCountAreNotCutShort)
{
    makeSet(QStringLiteral("WWWWWWWWWWWW"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("WWWWWWWWWWWW"));
    const QString folder = machine.host(logoPath);
    // The folders are made directly on the host and left empty, and still count as sets: 10000 of
    // them and the W set give 10001. Padding the number to five digits, as in 00007, gives all
    // these names the same length. They have more characters than the 12 of the W name, which
    // keeps that one out of the first measurement.
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(QDir(folder).mkdir(
            QStringLiteral("iiiiiiiiiiiiiiiiiii %1").arg(i, 5, 10, QLatin1Char('0'))));
    }
    ui::MainWindow& w = open();
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 10001 logo sets"));
    EXPECT_GE(w.countLabel()->width(), w.countLabel()->sizeHint().width());

    QListView* list = w.setListView()->listView();
    const QModelIndex wide = list->model()->index(rowOf(QStringLiteral("WWWWWWWWWWWW")), 0);
    // The W row has to be painted for its width to be noticed, so it is scrolled into view and
    // repainted at once. The events processed afterwards let the new item size take effect before
    // it is read.
    list->scrollTo(wide);
    list->viewport()->repaint();
    QApplication::processEvents();
    QApplication::processEvents();
    const int needed = QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("WWWWWWWWWWWW"));
    EXPECT_GE(list->visualRect(wide).width(), needed + list->iconSize().width());
    // Row 0 must have grown along with the painted row, as the items share one size.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).size(), list->visualRect(wide).size());
}

TEST_F(SetListTest, DoubleClickInstallsTheSetOnItsItemAndNothingOnEmptySpace)
{
    makeSystemLogos();
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Winter"));
    ui::MainWindow& w = open();

    // The default label must still read Winter after this, so a double-click beside the items does
    // not install whichever set is selected.
    doubleClickAt(emptySpot());
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Winter"));

    doubleClickAt(itemCentre(rowOf(QStringLiteral("Summer"))));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Summer"));
    // Reading the installed file shows that the pictures were really copied; the label alone could
    // change without that.
    QFile installed(machine.host(QStringLiteral("C:\\LOGO.SYS")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), test::logoBytes(qRgb(200, 0, 0)));
    // This test stores no ActionOnDoubleClick, so it also fixes installing as what happens without
    // that setting.
    EXPECT_EQ(browserOpenings, 0);
}

TEST_F(SetListTest, DoubleClickOnASetRenamedMeanwhileWarnsAndKeepsTheInstalledLogos)
{
    makeSystemLogos();
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Winter"));
    ui::MainWindow& w = open();
    // Another program renames the set while the window shows it.
    ASSERT_TRUE(QDir().rename(machine.host(logoPath + QStringLiteral("Summer")),
                              machine.host(logoPath + QStringLiteral("Elsewhere"))));

    MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    doubleClickAt(itemCentre(rowOf(QStringLiteral("Summer"))));
    EXPECT_TRUE(test::waitUntil([&] { return boxes.count() == 1; }));
    QApplication::processEvents();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(
        boxes.seen()[0].text.contains(QStringLiteral("\"Summer\" is no longer in the logo folder")))
        << boxes.seen()[0].text.toStdString();
    // All three installed screens are compared, since a set that fails halfway could leave the
    // first one replaced and the others old. They must still hold the bytes that were in place
    // before the double-click.
    for (const char* path : {"C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOW.SYS", "C:\\WINDOWS\\LOGOS.SYS"}) {
        QFile installed(machine.host(QString::fromLatin1(path)));
        ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << path;
        EXPECT_EQ(installed.readAll(), test::logoBytes(qRgb(9, 9, 9))) << path;
    }
    // The stale row is taken out but Elsewhere is not added, so the warning removes one item and
    // does not read the folder again.
    EXPECT_EQ(listTexts(), QStringList{QStringLiteral("Winter")});
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Winter"));
    // The label uses the singular for one set.
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 1 logo set"));
}

TEST_F(SetListTest, DoubleClickOpensTheLogoBrowserWhenThatIsTheChosenAction)
{
    makeSystemLogos();
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Winter"));
    // With the value 1 a double-click opens the logo browser. The label checked at the end shows
    // that the set is not installed as well.
    store(QStringLiteral("ActionOnDoubleClick"), QStringLiteral("1"));
    ui::MainWindow& w = open();

    doubleClickAt(itemCentre(rowOf(QStringLiteral("Summer"))));
    EXPECT_TRUE(test::waitUntil([&] { return browserOpenings == 1; }));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Winter"));
}

TEST_F(SetListTest, RenameByF2AsksBeforeAKindChange)
{
    makeSet(QStringLiteral("Summer"));
    makeSet(QStringLiteral("Winter"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    store(QStringLiteral("ConfirmLogoTypeChange"), QStringLiteral("1"));
    ui::MainWindow& w = open();

    // Renames Summer through the in-place editor, answers the question with the given button and
    // returns the boxes seen. It needs a set called Summer in the list, so it can run a second
    // time only because the first answer, No, keeps the old name.
    const auto renameTo = [&](const QString& newName, QMessageBox::StandardButton answer) {
        clickItem(rowOf(QStringLiteral("Summer")));
        key(Qt::Key_F2);
        auto* editor = view()->findChild<QLineEdit*>();
        EXPECT_NE(editor, nullptr) << "F2 started no edit";
        // A lambda that returns a value cannot use the ASSERT macros, which return nothing, so the
        // failure is recorded above and the lambda leaves by hand. The empty result then stops the
        // caller at its check for one box.
        if (!editor) {
            return std::vector<test::SeenBox>{};
        }
        MessageBoxWatcher boxes;
        boxes.press(answer);
        editor->selectAll();
        QTest::keyClicks(editor, newName);
        QTest::keyClick(editor, Qt::Key_Return);
        // The question comes after the editor has closed and not inside the key press, so the test
        // has to wait for it. The delete tests can check their count straight away.
        EXPECT_TRUE(test::waitUntil([&] { return boxes.count() == 1; }));
        QApplication::processEvents();
        return boxes.seen();
    };

    const std::vector<test::SeenBox> no = renameTo(QStringLiteral("Summer.SLS"), QMessageBox::No);
    ASSERT_EQ(no.size(), 1u);
    EXPECT_EQ(no[0].text, QStringLiteral("Would you like to change your logoset format from "
                                         "Multi Logo to Single Logo?"));
    EXPECT_EQ(no[0].icon, QMessageBox::Question);
    EXPECT_EQ(no[0].defaultButton, QMessageBox::Yes);
    EXPECT_TRUE(exists(logoPath + QStringLiteral("Summer\\LOGO.SYS")));
    // The row is kept for use after the second rename. Checking the same row there shows that the
    // set changes its name and icon in place and does not move in the list.
    const int row = rowOf(QStringLiteral("Summer"));
    EXPECT_EQ(w.setList().item(row).iconKey, QStringLiteral("multilogo"));
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Summer"));

    const std::vector<test::SeenBox> yes = renameTo(QStringLiteral("Summer.SLS"), QMessageBox::Yes);
    ASSERT_EQ(yes.size(), 1u);
    EXPECT_TRUE(exists(logoPath + QStringLiteral("Summer.SLS\\LOGO.SYS")));
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Summer")));
    ASSERT_TRUE(w.setList().findText(QStringLiteral("Summer.SLS")));
    EXPECT_EQ(w.setList().item(row).iconKey, QStringLiteral("singlelogo"));
    // Summer is the default set, so its label has to follow the new name, or it would name a
    // folder that no longer exists.
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Summer.SLS"));
    EXPECT_EQ(selectedText(), QStringLiteral("Summer.SLS"));
}

TEST_F(SetListTest, DeletingTheLastOfFiveSetsSelectsTheNewLastOne)
{
    makeFiveSets();
    ui::MainWindow& w = open();
    const int last = rowOf(QStringLiteral("Evening"));
    // The test is about the end of the list, so it stops if Evening is not at row 4.
    ASSERT_EQ(last, 4) << "the test machine lists the sets out of order";

    clickItem(last);
    MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Yes);
    key(Qt::Key_Delete);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Confirm deletions"));
    // The path replaces %1, and logoPath already ends in a backslash, so Evening follows it
    // directly.
    EXPECT_EQ(boxes.seen()[0].text,
              QStringLiteral("Are you sure you want to delete Evening logo set? This operation "
                             "will delete all files contained in '%1Evening' folder!")
                  .arg(logoPath));
    EXPECT_EQ(boxes.seen()[0].defaultButton, QMessageBox::Yes);

    EXPECT_EQ(listTexts().size(), 4);
    EXPECT_FALSE(listTexts().contains(QStringLiteral("Evening")));
    // Row 4 is gone after the delete, so the selection falls back to row 3. The preview tag below
    // checks that the pictures moved to Desert with it.
    EXPECT_EQ(selectedText(), QStringLiteral("Desert"));
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 4 logo sets"));
    EXPECT_EQ(w.previews()[0]->tag(), logoPath + QStringLiteral("Desert\\LOGO.SYS"));
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Evening")));
}

TEST_F(SetListTest, ADeclinedDeleteKeepsTheSet)
{
    makeFiveSets();
    open();
    clickItem(2);
    MessageBoxWatcher boxes;
    boxes.press(QMessageBox::No);
    // The delete is started from its tool here and not by the Delete key, so this way in is shown
    // to ask the same question first.
    window->tool(QStringLiteral("ToolDelete"))->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(listTexts().size(), 5);
    EXPECT_TRUE(exists(logoPath + QStringLiteral("Castle\\LOGO.SYS")));
}

TEST_F(SetListTest, DroppingTwoFoldersAndAFileImportsTheFolders)
{
    makeSet(QStringLiteral("Summer"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    // Each folder holds just a LOGO.SYS. The name alone decides the kind after the import: A
    // becomes a multi logo set and B.SLS a single logo set.
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Incoming\\A\\LOGO.SYS"), test::logoBytes(3)));
    ASSERT_TRUE(
        machine.writeFile(QStringLiteral("C:\\Incoming\\B.SLS\\LOGO.SYS"), test::logoBytes(4)));
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Incoming\\notes.txt"), "notes"));
    ui::MainWindow& w = open();
    // Selects Summer so that the selection is known when the drop arrives.
    clickItem(0);

    // The events hold a pointer to this object and do not own it, so it has to outlive both of
    // them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(machine.host(QStringLiteral("C:\\Incoming\\A"))),
                  QUrl::fromLocalFile(machine.host(QStringLiteral("C:\\Incoming\\B.SLS"))),
                  QUrl::fromLocalFile(machine.host(QStringLiteral("C:\\Incoming\\notes.txt")))});
    const QPoint at = emptySpot();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // An item view receives drags on its viewport, not on the view itself. sendEvent() returns
    // after the event has been handled, so the results can be read directly.
    QApplication::sendEvent(view()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &drop);

    // The new sets are added at the end in the order of the drop; sorted by name, A would come
    // before Summer.
    EXPECT_EQ(listTexts(), (QStringList{QStringLiteral("Summer"), QStringLiteral("A"),
                                        QStringLiteral("B.SLS")}));
    EXPECT_EQ(w.setList().item(1).iconKey, QStringLiteral("multilogo"));
    EXPECT_EQ(w.setList().item(2).iconKey, QStringLiteral("singlelogo"));
    EXPECT_TRUE(exists(logoPath + QStringLiteral("A\\LOGO.SYS")));
    EXPECT_TRUE(exists(logoPath + QStringLiteral("B.SLS\\LOGO.SYS")));
    EXPECT_FALSE(exists(logoPath + QStringLiteral("notes.txt")));
    // The last dropped item was no folder, so the selection stays.
    EXPECT_EQ(selectedText(), QStringLiteral("Summer"));
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 3 logo sets"));
}

TEST_F(SetListTest, ADropWithoutAFileListIsRefused)
{
    makeSet(QStringLiteral("Summer"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Summer"));
    open();
    QMimeData data;
    // The text looks like a folder path, but text is not a list of files. The drag is turned down
    // on entry, so no drop event needs to be sent.
    data.setText(QStringLiteral("C:\\Incoming\\A"));
    QDragEnterEvent enter(emptySpot(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(listTexts().size(), 1);
}

} // namespace
