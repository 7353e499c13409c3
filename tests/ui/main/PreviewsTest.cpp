// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on the main window's previews and the picture actions they run.
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/common/PictureBox.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/PictureActionRunner.h"
#include "ui/dialogs/PictureViewDialog.h"
#include "ui/dialogs/PreferencesDialog.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace vistamond;

namespace {

// Sends mouse clicks, keys and accessibility requests to the three preview boxes and checks which
// picture action follows. The default set lacks its wait screen, which leaves the middle box empty
// while the outer two hold pictures. Most tests store their settings first and then open the
// window, which reads them as it starts. The results are seen in the dialogs and message boxes
// that watchers catch, in the pop-up menu, in the program's current picture path and in the
// recorded program starts.
class PreviewsTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        // The base class must run first: makeSet and store work on the machine and the program it
        // prepares.
        MainWindowTest::SetUp();
        // A set without its wait screen, so the middle box is empty.
        makeSet(QStringLiteral("Half"), false, true);
        // Being the default, this set fills the previews when the window opens: box 0 shows
        // LOGO.SYS, box 1 stays empty and box 2 shows LOGOS.SYS.
        store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Half"));
    }
    void release(int box, Qt::MouseButton button)
    {
        // A full press and release well inside the box. The events are then processed so that work
        // queued by the click is done before the caller checks.
        QTest::mouseClick(window->previews()[box], button, {}, QPoint(20, 20));
        QApplication::processEvents();
    }
    QMenu* menu() { return window->pictureActionRunner().openWithMenu(); }
};

TEST_F(PreviewsTest, ClicksOnAnEmptyPreviewDoNothing)
{
    ui::MainWindow& w = open();
    ASSERT_TRUE(w.previews()[1]->isEmpty());
    // A marker no click would produce. If it is still there at the end, the empty box did not set
    // the path.
    program->currentPicturePath = QStringLiteral("unchanged");
    test::DialogWatcher<ui::PictureViewDialog> views;
    // Should a view open after all, it is closed at once, so the test fails on the count instead
    // of hanging.
    views.then([](ui::PictureViewDialog* view) { view->close(); });
    release(1, Qt::LeftButton);
    release(1, Qt::RightButton);
    // Leaves time for an opening that was put off to a later turn of the event loop.
    QTest::qWait(20);
    EXPECT_EQ(views.count(), 0);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(program->currentPicturePath, QStringLiteral("unchanged"));
}

TEST_F(PreviewsTest, ALeftClickShowsTheLogoAtItsActualSize)
{
    ui::MainWindow& w = open();
    ASSERT_FALSE(w.previews()[0]->isEmpty());
    test::DialogWatcher<ui::PictureViewDialog> views;
    QSize seen;
    // The size is read while the dialog exists. The click that closes it comes from a zero timer,
    // once the view's own event loop is running.
    views.then([&seen](ui::PictureViewDialog* view) {
        seen = view->size();
        QTimer::singleShot(0, view, [view] {
            QTest::mouseClick(view->picture(), Qt::LeftButton, {}, QPoint(5, 5));
        });
    });
    release(0, Qt::LeftButton);
    ASSERT_EQ(views.count(), 1);
    // The size of the pictures that logoBytes makes.
    EXPECT_EQ(seen, QSize(320, 400));
    EXPECT_EQ(program->currentPicturePath, logoPath + QStringLiteral("Half\\LOGO.SYS"));
}

TEST_F(PreviewsTest, ARightClickOffersTheActionsWithTheDefaultInBold)
{
    // Settings are stored before open(), because the window reads them as it loads.
    store(QStringLiteral("DefaultAction"), QStringLiteral("1"));
    store(QStringLiteral("CustomProgName"), QStringLiteral("My Painter"));
    ui::MainWindow& w = open();
    release(2, Qt::RightButton);
    ASSERT_TRUE(menu()->isVisible());
    ui::PictureActionRunner& actions = w.pictureActionRunner();
    EXPECT_EQ(actions.openWithActions()[0]->text(), QStringLiteral("&View actual size"));
    EXPECT_EQ(actions.openWithActions()[1]->text(), QStringLiteral("&Open Paint"));
    EXPECT_EQ(actions.openWithActions()[2]->text(), QStringLiteral("My Painter"));
    // The stored action is an index into the entries: 1 is the second, Paint.
    EXPECT_EQ(menu()->defaultAction(), actions.openWithActions()[1]);
    EXPECT_EQ(program->currentPicturePath, logoPath + QStringLiteral("Half\\LOGOS.SYS"));

    // Choosing "View actual size" there opens the full-size view and leaves
    // the setting as it was.
    test::DialogWatcher<ui::PictureViewDialog> views;
    views.then([](ui::PictureViewDialog* view) {
        QTimer::singleShot(0, view, [view] { QTest::keyClick(view, Qt::Key_Space); });
    });
    // Clicks the middle of the entry's rectangle, so the choice passes through the menu as a
    // user's click would.
    QTest::mouseClick(menu(), Qt::LeftButton, {},
                      menu()->actionGeometry(actions.openWithActions()[0]).center());
    EXPECT_TRUE(test::waitUntil([&] { return views.count() == 1; }));
    // Still Paint: a choice in the pop-up holds for that one time.
    EXPECT_EQ(program->settings.defaultAction, core::PictureAction::Paint);
}

TEST_F(PreviewsTest, FromTheKeyboardAPreviewTakesTheFocusAndOffersItsActions)
{
    ui::MainWindow& w = open();
    QWidget* list = w.findChild<QWidget*>(QStringLiteral("MyListListMode"));
    ASSERT_NE(list, nullptr);
    // The list has the focus first, so one Tab has to lead to the first preview.
    list->setFocus();
    ui::PictureBox* first = w.previews()[0];
    // Grabbed before the focus moves, to compare the same pixel in both states.
    const QImage unfocused = first->grab().toImage();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    // The focus shows: the box's edge takes the highlight colour.
    const QImage focused = first->grab().toImage();
    const QColor highlight = first->palette().color(QPalette::Highlight);
    // The pixel at x = 1 and half the height lies on the left edge, away from the corners and the
    // picture.
    EXPECT_NE(unfocused.pixelColor(1, first->height() / 2), highlight);
    EXPECT_EQ(focused.pixelColor(1, first->height() / 2), highlight);

    // Enter runs what a left click runs: the full-size view of that logo.
    test::DialogWatcher<ui::PictureViewDialog> views;
    views.then([](ui::PictureViewDialog* view) {
        QTimer::singleShot(0, view, [view] { QTest::keyClick(view, Qt::Key_Space); });
    });
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return views.count() == 1; }));
    EXPECT_EQ(program->currentPicturePath, logoPath + QStringLiteral("Half\\LOGO.SYS"));

    // The Menu key, Shift+F10 (taken when pressed, whichever key is let go
    // first) and a screen reader's request open the right click's pop-up,
    // over the box rather than where the pointer happens to be.
    enum class Request { MenuKey, ShiftF10, ReleasingShiftFirst, ScreenReader, ReadersAction };
    for (const Request request : {Request::MenuKey, Request::ShiftF10, Request::ReleasingShiftFirst,
                                  Request::ScreenReader, Request::ReadersAction}) {
        // Adds the request's number to a failure message, counted from 0 for MenuKey to 4 for
        // ReadersAction.
        SCOPED_TRACE(int(request));
        ui::PictureBox* last = w.previews()[2];
        last->setFocus();
        // Reset in each round, so that the path found below was set by this request and not by the
        // one before.
        program->currentPicturePath = QStringLiteral("unchanged");
        switch (request) {
        case Request::MenuKey:
            QTest::keyClick(last, Qt::Key_Menu);
            break;
        case Request::ShiftF10:
            QTest::keyClick(last, Qt::Key_F10, Qt::ShiftModifier);
            break;
        case Request::ReleasingShiftFirst:
            // A press without a release: the pop-up has to open on the press alone, since Shift
            // may be let go before F10.
            QTest::keyPress(last, Qt::Key_F10, Qt::ShiftModifier);
            break;
        case Request::ScreenReader: {
            QContextMenuEvent ask(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  last->mapToGlobal(QPoint(5, 5)));
            // sendEvent delivers at once and does not take ownership, so the event may live on the
            // stack.
            QApplication::sendEvent(last, &ask);
            break;
        }
        case Request::ReadersAction:
            QAccessible::queryAccessibleInterface(last)->actionInterface()->doAction(
                QAccessibleActionInterface::showMenuAction());
            break;
        }
        // Qt's own request after the keys finds the pop-up open and adds
        // nothing.
        QContextMenuEvent after(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                last->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(last, &after);
        ASSERT_TRUE(test::waitUntil([&] { return menu()->isVisible(); }));
        // The menu's position is on the screen. Mapped back into the box it must fall within its
        // rectangle, wherever the pointer is.
        EXPECT_TRUE(last->rect().contains(last->mapFromGlobal(menu()->pos())));
        // The same pop-up as the right click's: the boot preview follows.
        ASSERT_EQ(menu()->actions().size(), 5);
        EXPECT_EQ(menu()->actions()[4]->text(), QStringLiteral("&Boot preview"));
        EXPECT_EQ(program->currentPicturePath, logoPath + QStringLiteral("Half\\LOGOS.SYS"));
        menu()->close();
        // The two extra entries leave some time after the menu has closed. Waiting for three again
        // keeps them from running into the next round.
        EXPECT_TRUE(test::waitUntil([&] { return menu()->actions().size() == 3; }));
    }
}

TEST_F(PreviewsTest, KeysOnAnEmptyPreviewDoNothing)
{
    ui::MainWindow& w = open();
    ui::PictureBox* empty = w.previews()[1];
    ASSERT_TRUE(empty->isEmpty());
    // The focus is set directly, so this does not depend on whether Tab stops at an empty box.
    empty->setFocus();
    program->currentPicturePath = QStringLiteral("unchanged");
    test::DialogWatcher<ui::PictureViewDialog> views;
    QTest::keyClick(empty, Qt::Key_Return);
    QTest::keyClick(empty, Qt::Key_Menu);
    QTest::qWait(20);
    EXPECT_EQ(views.count(), 0);
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(program->currentPicturePath, QStringLiteral("unchanged"));
}

TEST_F(PreviewsTest, TheBootPreviewFollowsThePictureActionsInThePopUp)
{
    ui::MainWindow& w = open();
    release(0, Qt::RightButton);
    ASSERT_TRUE(menu()->isVisible());
    // A copy of the list, so the entries checked here stay at hand after the menu changes.
    const QList<QAction*> items = menu()->actions();
    ASSERT_EQ(items.size(), 5);
    for (int i = 0; i < 3; ++i) {
        // Compares pointers: the pop-up shows the runner's own actions and not copies with the
        // same text.
        EXPECT_EQ(items[i], w.pictureActionRunner().openWithActions()[i]);
    }
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4]->text(), QStringLiteral("&Boot preview"));

    test::DialogWatcher<ui::BootPreviewDialog> previews;
    QString title;
    // The title is read while the dialog exists, and the Space key that closes it follows once its
    // event loop runs.
    previews.then([&title](ui::BootPreviewDialog* dialog) {
        title = dialog->windowTitle();
        QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Space); });
    });
    QTest::mouseClick(menu(), Qt::LeftButton, {}, menu()->actionGeometry(items[4]).center());
    // Waits until the dialog has been opened and is gone again, which last() shows by being null.
    EXPECT_TRUE(test::waitUntil([&] { return previews.count() == 1 && !previews.last(); }));
    EXPECT_EQ(title, QStringLiteral("Boot preview - LOGO.SYS"));
    // The pop-up is the picture actions' own again once it has closed.
    EXPECT_TRUE(test::waitUntil([&] { return menu()->actions().size() == 3; }));
}

TEST_F(PreviewsTest, TheCustomProgramNamedInPreferencesNamesThePopUpsEntry)
{
    // Real windows are needed here, because by default the fixture replaces the Preferences dialog
    // with a counter.
    ui::MainWindow& w = open(Windows::Real);
    // The empty name comes second, so the entry has to fall back to "Custom Program" after it has
    // shown another name.
    const QString names[] = {QStringLiteral("My Painter"), QString()};
    for (const QString& name : names) {
        test::DialogWatcher<ui::PreferencesDialog> preferences;
        // Capturing the name by reference works because trigger() returns after the dialog is
        // done, within the same round of the loop.
        preferences.then([&name](ui::PreferencesDialog* dialog) {
            QTimer::singleShot(0, dialog, [&name, dialog] {
                dialog->findChild<QLineEdit*>(QStringLiteral("CustomName"))->setText(name);
                dialog->findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
            });
        });
        w.tool(ui::MainWindow::Tool::Preferences)->trigger();
        ASSERT_EQ(preferences.count(), 1);
        EXPECT_EQ(w.pictureActionRunner().openWithActions()[2]->text(),
                  name.isEmpty() ? QStringLiteral("Custom Program") : name);
    }
}

TEST_F(PreviewsTest, TheCustomProgramEntryReadsCustomProgramWithoutAName)
{
    // Outside the three actions, which are numbered 0 to 2.
    store(QStringLiteral("DefaultAction"), QStringLiteral("5"));
    ui::MainWindow& w = open();
    EXPECT_EQ(w.pictureActionRunner().openWithActions()[2]->text(),
              QStringLiteral("Custom Program"));
    release(0, Qt::RightButton);
    // A stored 5 behaves as 0.
    EXPECT_EQ(menu()->defaultAction(), w.pictureActionRunner().openWithActions()[0]);
    menu()->close();
}

TEST_F(PreviewsTest, WithoutACustomProgramTheQuestionOpensThePreferencesAndStartsNothing)
{
    store(QStringLiteral("DefaultAction"), QStringLiteral("2"));
    open();
    // No must open nothing and Yes must open the Preferences once, so the counter ends at 1 after
    // both rounds.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        // A new watcher in each round starts counting from zero again.
        test::MessageBoxWatcher boxes;
        boxes.press(answer);
        release(0, Qt::LeftButton);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.seen()[0].text, QStringLiteral("You haven't specified a custom program. "
                                                       "Would you like to do it now?"));
        EXPECT_EQ(boxes.seen()[0].defaultButton, QMessageBox::Yes);
        EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Question);
    }
    EXPECT_EQ(preferencesOpenings, 1);
    EXPECT_TRUE(starter.started.isEmpty());
}

TEST_F(PreviewsTest, AMissingCustomProgramIsNamedInTheMessage)
{
    store(QStringLiteral("DefaultAction"), QStringLiteral("2"));
    // The test never creates this file, so the path is set but leads nowhere.
    store(QStringLiteral("CustomProgPath"), QStringLiteral("C:\\Tools\\gone.exe"));
    open();
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    release(0, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].text,
              QStringLiteral("Cannot find the file C:\\Tools\\gone.exe or it is not an executable "
                             "file. Check it out and retry."));
    EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(starter.started.isEmpty());
}

TEST_F(PreviewsTest, PaintOpensTheShortPathOfTheLogo)
{
    store(QStringLiteral("DefaultAction"), QStringLiteral("1"));
    // The content does not matter, because the starter records the start instead of running the
    // file.
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\WINDOWS\\pbrush.exe"), "program"));
    open();
    release(0, Qt::LeftButton);
    // The command line names the picture by its short path, which stands for
    // the set's own file.
    ASSERT_EQ(starter.started.size(), 1);
    // The starter receives host paths, the program first and the picture second, so the drive
    // paths are translated for the comparison.
    EXPECT_EQ(starter.started[0],
              (QStringList{machine.host(QStringLiteral("C:\\WINDOWS\\pbrush.exe")),
                           machine.host(logoPath + QStringLiteral("Half\\LOGO.SYS"))}));
}

TEST_F(PreviewsTest, WithoutPaintTheMessageSaysSo)
{
    store(QStringLiteral("DefaultAction"), QStringLiteral("1"));
    // Makes the start itself fail. The file below exists, so the message cannot come from a
    // missing program.
    starter.succeed = false;
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\WINDOWS\\pbrush.exe"), "program"));
    open();
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    release(0, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].text, ui::cannotFindPaintText);
    EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Warning);
}

TEST_F(PreviewsTest, ACustomProgramInAFolderWithBlanksIsTheOneStarted)
{
    // With the path unquoted, Windows would start "C:\Program" (here: a
    // file of that name) with "Files\My" and the rest as arguments.
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Program"), "another program"));
    const QString painter = QStringLiteral("C:\\Program Files\\My Paint\\paint.exe");
    ASSERT_TRUE(machine.writeFile(painter, "program"));
    store(QStringLiteral("DefaultAction"), QStringLiteral("2"));
    store(QStringLiteral("CustomProgPath"), painter);
    open();
    // Box 2 is clicked, so the argument has to be LOGOS.SYS, the shutdown picture of the set.
    release(2, Qt::LeftButton);
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0],
              (QStringList{machine.host(painter),
                           machine.host(logoPath + QStringLiteral("Half\\LOGOS.SYS"))}));
}

TEST(CustomProgramCommandLine, QuotesAProgramPathWithBlanks)
{
    // Without a blank the program path stays unquoted, and a single blank separates it from the
    // picture.
    EXPECT_EQ(ui::customProgramCommandLine(QStringLiteral("C:\\PSP\\PSP.EXE"),
                                           QStringLiteral("C:\\PROGRA~1\\VISTAM~1\\A\\LOGO.SYS")),
              QStringLiteral("C:\\PSP\\PSP.EXE C:\\PROGRA~1\\VISTAM~1\\A\\LOGO.SYS"));
    // The quotes enclose the program path alone. The picture, which has no blank, follows outside
    // them.
    EXPECT_EQ(ui::customProgramCommandLine(QStringLiteral("C:\\Program Files\\PSP\\PSP.EXE"),
                                           QStringLiteral("C:\\LOGO.SYS")),
              QStringLiteral("\"C:\\Program Files\\PSP\\PSP.EXE\" C:\\LOGO.SYS"));
}

} // namespace
