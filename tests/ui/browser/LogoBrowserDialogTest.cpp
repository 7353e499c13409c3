// SPDX-License-Identifier: GPL-3.0-or-later
// The logo browser window on the offscreen platform: the file view, its
// menu, the drives, dragging onto a slot and the set-up when it opens.
#include "ui/browser/LogoBrowserDialog.h"

#include "compose/ComposeModel.h"
#include "compose/PictureFolderModel.h"
#include "tests/support/Access.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/DarkPalette.h"
#include "ui/common/Colours.h"

#include "tests/compose/BrowserFixture.h"
#include "tests/support/LayoutChecks.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "ui/common/Translations.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/HelpViewer.h"
#include "ui/dialogs/PictureActionRunner.h"
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace vistamond::ui {
namespace {

// Drives the logo browser as a user would, with mouse, keys, drops and menu signals, and checks
// its widgets, its model and the files on the test machine. The fixture lays out C:\Pics and the
// set Autumn first; open() then makes a dialog and activates it, which reads those settings.
// Questions and messages go to the prompter and picture actions to a recorder, so tests can look
// at both afterwards. Widgets are found by object name, so a control renamed in the dialog must be
// renamed here too. Where the dialog answers input later, the tests run the event loop before they
// look.
class RecordingActions : public PictureActions {
public:
    explicit RecordingActions(core::Program& program) : m_program(program) {}
    void runDefaultAction(QWidget*) override
    {
        // The call carries no picture, so the dialog must have set currentPicturePath before it.
        // Recording the path here checks that order.
        defaultActions.append(m_program.currentPicturePath);
    }
    void showOpenWith(QWidget*, const QList<QAction*>& windowCommands,
                      std::optional<QPoint> at) override
    {
        popUps.append(m_program.currentPicturePath);
        // The list is replaced by each pop-up while popUps grows, so it describes the latest
        // pop-up alone.
        popUpCommands = windowCommands;
        popUpAt = at;
    }

    QStringList defaultActions;
    QStringList popUps;
    QList<QAction*> popUpCommands;
    // Empty before the first pop-up and also when the dialog gave no position, so a test has to
    // check popUps to tell the two apart.
    std::optional<QPoint> popUpAt;

private:
    // Held by reference, so the path is read at the moment of each call.
    core::Program& m_program;
};

// What one row of the file view shows. Rows compare as a whole, so comparing two lists checks
// names, icons and order at once.
struct Item {
    QString text;
    QString icon;
    friend bool operator==(const Item&, const Item&) = default;
};

// GoogleTest finds this operator through the argument's namespace and prints a row as a.BMP (im)
// when lists differ, not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << item.text.toStdString() << " (" << item.icon.toStdString() << ")";
}

// The files under C:\Pics mix upper and lower case, pictures and other files. The shades 40, 41
// and 42 mark the three logo files, so a test can tell by content which file lies under a name.
class LogoBrowserDialogTest : public test::BrowserFixture {
protected:
    LogoBrowserDialogTest()
    {
        machine.makeFolder(QStringLiteral("C:\\Pics\\sub\\deeper"));
        // The suffix gets this file listed, but its bytes do not decode, so it stands for a
        // picture that cannot be drawn.
        machine.writeFile(QStringLiteral("C:\\Pics\\B.jpg"), "not really a picture");
        machine.writeFile(QStringLiteral("C:\\Pics\\a.BMP"), test::logoBytes(40));
        machine.writeFile(QStringLiteral("C:\\Pics\\notes.txt"), "ignored");
        machine.writeFile(QStringLiteral("C:\\Pics\\LOGO.SYS"), test::logoBytes(41));
        machine.writeFile(QStringLiteral("C:\\Pics\\zeta.sys"), test::logoBytes(42));
        machine.makeFolder(QStringLiteral("C:\\Pics\\Alpha"));
        makeSet(QStringLiteral("Autumn"), {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS"),
                                           QStringLiteral("LOGOS.SYS")});
        fillSetList({QStringLiteral("Autumn")}, QStringLiteral("Autumn"));
        // Read when a form is activated, so a test that wants another folder or set list must
        // change it before open().
        program.settings.searchLogoPath = QStringLiteral("C:\\Pics");
    }

    // The form is not shown here, so activate() is called by hand to run the set-up that belongs
    // to opening. The null means no help viewer. The form uses the fixture's context, prompter and
    // actions, which outlive it when the test keeps it in a local variable.
    std::unique_ptr<LogoBrowserDialog> open()
    {
        auto form = std::make_unique<LogoBrowserDialog>(context, prompter, actions, nullptr);
        form->activate();
        return form;
    }

    static QListView* view(LogoBrowserDialog& form)
    {
        return form.findChild<QListView*>(QStringLiteral("LogoList"));
    }

    // Reads the model and not the painted view, so it also works on a form that was never shown.
    static QList<Item> items(LogoBrowserDialog& form)
    {
        QList<Item> result;
        const QAbstractItemModel* model = view(form)->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex index = model->index(i, 0);
            result.append({index.data().toString(),
                           index.data(compose::PictureFolderModel::IconKeyRole).toString()});
        }
        return result;
    }

    // The whole text must match, with case, and the search stops at the first hit. An invalid
    // index means the entry is not listed.
    static QModelIndex find(LogoBrowserDialog& form, const QString& text)
    {
        const QAbstractItemModel* model = view(form)->model();
        const auto found =
            model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    // The label may hold a shortened path and drops the final backslash; currentFolder() gives the
    // full path with it.
    static QString caption(LogoBrowserDialog& form)
    {
        return form.findChild<QLabel*>(QStringLiteral("CurPath"))->text();
    }

    static void show(LogoBrowserDialog& form)
    {
        // The click helpers need the entries laid out to aim at them, so the form is shown and its
        // first events are run. A form already visible is left as it is.
        if (!form.isVisible()) {
            form.show();
            QCoreApplication::processEvents();
        }
    }

    // A click of the mouse on an entry of the file view.
    static void click(LogoBrowserDialog& form, const QString& text)
    {
        show(form);
        const QModelIndex index = find(form, text);
        // The ASSERT leaves this helper alone: a missing entry is a fatal failure, yet the calling
        // test runs on.
        ASSERT_TRUE(index.isValid()) << text.toStdString();
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list around it.
        QTest::mouseClick(view(form)->viewport(), Qt::LeftButton, {},
                          view(form)->visualRect(index).center());
    }

    static void doubleClick(LogoBrowserDialog& form, const QString& text)
    {
        click(form, text);
        // Looked up again, since an index must not be kept across whatever the first click changed
        // in the model.
        const QModelIndex index = find(form, text);
        QTest::mouseDClick(view(form)->viewport(), Qt::LeftButton, {},
                           view(form)->visualRect(index).center());
        // The double-click is answered once the view has finished with it.
        QCoreApplication::processEvents();
    }

    // Found by object name, which stays the same when the menu's texts are translated. Null when
    // the menu has no such action.
    static QAction* menuItem(LogoBrowserDialog& form, const char* name)
    {
        return form.manageMenu()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Opens the Manage menu (which sets what it allows) and chooses an item.
    static void choose(LogoBrowserDialog& form, const char* name)
    {
        // Emitting the signal runs the enabling code without a menu on screen. It has to come
        // first, because trigger() does nothing on an action that is disabled.
        Q_EMIT form.manageMenu()->aboutToShow();
        QAction* action = menuItem(form, name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // Renames the entry through the view's own editor, as the user types.
    static void rename(LogoBrowserDialog& form, const QString& text, const QString& newText)
    {
        click(form, text);
        choose(form, "ItmRename");
        // The view makes its editor as a child of the viewport when editing begins, so finding
        // none means the rename was not allowed to start.
        auto* editor = view(form)->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no editor for " << text.toStdString();
        editor->setText(newText);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits from the event loop, and the browser answers
        // the rename once the editor has closed: two turns of the loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // A member of the fixture, so it outlives the forms that test bodies make and that call it.
    RecordingActions actions{program};
};

// A plain sort by character code would put B.jpg before a.BMP, since capitals come before small
// letters; the order expected here holds only when case is ignored. Alpha and sub come before
// a.BMP because folders form a group of their own. notes.txt is absent, as its suffix is not one
// the list shows.
TEST_F(LogoBrowserDialogTest, TheFileViewListsFoldersFirstThenPicturesEachSortedWithoutCase)
{
    auto form = open();
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\"));
    EXPECT_EQ(caption(*form), QStringLiteral("C:\\Pics"));
    const QList<Item> expected{
        {QStringLiteral(".."), QStringLiteral("closed")},
        {QStringLiteral("Alpha"), QStringLiteral("closed")},
        {QStringLiteral("sub"), QStringLiteral("closed")},
        {QStringLiteral("a.BMP"), QStringLiteral("im")},
        {QStringLiteral("B.jpg"), QStringLiteral("im")},
        {QStringLiteral("LOGO.SYS"), QStringLiteral("sys")},
        {QStringLiteral("zeta.sys"), QStringLiteral("sys")},
    };
    EXPECT_EQ(items(*form), expected);
}

// The steps share one form, and each starts in the folder where the step before ended, so their
// order matters.
TEST_F(LogoBrowserDialogTest, GoingUpAndDownFollowsTheFoldersAndStopsAtTheRoot)
{
    auto form = open();
    QListView* list = view(*form);

    // A double-click on a folder goes into it.
    doubleClick(*form, QStringLiteral("sub"));
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\sub\\"));
    doubleClick(*form, QStringLiteral("deeper"));
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\sub\\deeper\\"));

    // Backspace goes up with the whole path as caption.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\sub\\"));
    EXPECT_EQ(caption(*form), QStringLiteral("C:\\Pics\\sub"));

    // ".." goes up too; its caption is shortened to 30 characters.
    doubleClick(*form, QStringLiteral(".."));
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\"));
    EXPECT_EQ(caption(*form), QStringLiteral("C:\\Pics"));

    // A double-click on a picture runs the default action on the preview
    // and stays in the folder.
    doubleClick(*form, QStringLiteral("a.BMP"));
    EXPECT_EQ(actions.defaultActions, QStringList{QStringLiteral("C:\\Pics\\a.BMP")});
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\"));

    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\"));
    // A root has nothing above it, so the entry for going up is gone, while Pics, the folder just
    // left, has become an entry.
    EXPECT_FALSE(find(*form, QStringLiteral("..")).isValid());
    EXPECT_TRUE(find(*form, QStringLiteral("Pics")).isValid());

    // At the root Backspace does nothing.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\"));
    // The caption loses its final backslash even at a root, where currentFolder() keeps it.
    EXPECT_EQ(caption(*form), QStringLiteral("C:"));
}

TEST_F(LogoBrowserDialogTest, ALongFolderIsShortenedInTheCaptionOnlyWhenReachedByDoubleClick)
{
    // This path has 47 characters, over the limit of 30. Leaving out its first folder gives
    // C:\...\Summer holidays\Beach, which has 28, so the last two folder names still fit.
    const QString deep = QStringLiteral("C:\\Pictures of the family\\Summer holidays\\Beach");
    machine.makeFolder(deep + QStringLiteral("\\Day one"));
    program.settings.searchLogoPath = deep + QStringLiteral("\\Day one");
    auto form = open();
    doubleClick(*form, QStringLiteral(".."));
    EXPECT_EQ(form->currentFolder(), deep + QLatin1Char('\\'));
    EXPECT_EQ(caption(*form), QStringLiteral("C:\\...\\Summer holidays\\Beach"));

    // Going in and coming back by key ends in the same folder with the whole path shown, so the
    // way of arriving decides the caption and not the length alone.
    doubleClick(*form, QStringLiteral("Day one"));
    QTest::keyClick(view(*form), Qt::Key_Backspace);
    EXPECT_EQ(caption(*form), deep);
}

TEST_F(LogoBrowserDialogTest, TheManageMenuEnablesWhatTheSelectedItemAllows)
{
    // Renaming and deleting need a real entry, while setting as a logo also needs a picture that
    // can be drawn. A folder and an undrawable file therefore allow the first two and not the
    // third.
    struct Expect {
        bool rename;
        bool remove;
        bool setAs;
    };
    struct Case {
        const char* what;
        // Brings a newly opened form into the state under test, before the menu is asked what it
        // allows.
        std::function<void(LogoBrowserDialog&)> arrange;
        Expect expected;
    };
    const QList<Case> cases{
        {"a picture clicked and selected",
         [](LogoBrowserDialog& f) { click(f, QStringLiteral("a.BMP")); },
         {true, true, true}},
        {"a folder",
         [](LogoBrowserDialog& f) { click(f, QStringLiteral("sub")); },
         {true, true, false}},
        {"the folder above",
         [](LogoBrowserDialog& f) { click(f, QStringLiteral("..")); },
         {false, false, false}},
        {"a picture that is no longer marked selected",
         [](LogoBrowserDialog& f) {
             click(f, QStringLiteral("a.BMP"));
             // Deselecting leaves the entry as the current index, so this case separates the two:
             // being current is not enough for the menu, the entry must be selected too.
             view(f)->selectionModel()->select(view(f)->currentIndex(),
                                               QItemSelectionModel::Deselect);
         },
         {false, false, false}},
        {"a file that cannot be drawn",
         [](LogoBrowserDialog& f) { click(f, QStringLiteral("B.jpg")); },
         {true, true, false}},
        {"an empty view, after a folder that could not be listed",
         [](LogoBrowserDialog& f) { f.model().files().fill(QStringLiteral("C:\\Gone")); },
         {false, false, false}},
    };
    for (const Case& c : cases) {
        // A form of its own for each case, so that no selection carries over from the case before.
        auto form = open();
        c.arrange(*form);
        Q_EMIT form->manageMenu()->aboutToShow();
        // A missing action counts as disabled, so a misspelt name shows up only where true is
        // expected. Each name used below has at least one such case.
        const auto enabled = [&](const char* name) {
            auto* action = form->manageMenu()->findChild<QAction*>(QString::fromLatin1(name));
            return action && action->isEnabled();
        };
        EXPECT_EQ(enabled("ItmRename"), c.expected.rename) << c.what;
        EXPECT_EQ(enabled("ItmDelete"), c.expected.remove) << c.what;
        for (const char* setAs : {"ItmSetLogo0", "ItmSetLogo1", "ItmSetLogo2"}) {
            EXPECT_EQ(enabled(setAs), c.expected.setAs) << c.what << " " << setAs;
        }
        // Refresh does not depend on the selection and stays available even for an empty view.
        // Object names are matched with case, and this one begins with a small letter.
        EXPECT_TRUE(enabled("itmRefresh")) << c.what;
    }
}

TEST_F(LogoBrowserDialogTest, ARenameThatCannotBeDoneShowsTheMessageAndChangesNothing)
{
    // An existing name, a name that would move the file into another folder
    // or above this one, and an edit left empty.
    for (const QString& newText :
         {QStringLiteral("zeta.sys"), QStringLiteral("sub\\a.BMP"), QStringLiteral("..\\a.BMP"),
          QStringLiteral("sub/a.BMP"), QString()}) {
        // The prompter outlives the forms, so its messages are cleared for each name; the size
        // check below counts one message per attempt.
        prompter.messages.clear();
        auto form = open();
        rename(*form, QStringLiteral("a.BMP"), newText);
        const std::string what = newText.toStdString();
        ASSERT_EQ(prompter.messages.size(), 1) << what;
        EXPECT_EQ(prompter.messages[0].text,
                  QStringLiteral("Cannot rename file or folder. The file/folder already exists or "
                                 "has an invalid name"));
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Vistamond"));
        EXPECT_TRUE(find(*form, QStringLiteral("a.BMP")).isValid()) << what;
        // The shades prove by content that nothing was moved or overwritten: 40 still lies under
        // a.BMP and 42 under zeta.sys, the name that was already taken.
        EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\a.BMP")), 40) << what;
        EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\zeta.sys")), 42) << what;
        // From C:\Pics the names with sub would lead to this file and the one with .. to C:\a.BMP,
        // so both places are checked for every name.
        EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\sub\\a.BMP"))) << what;
        EXPECT_FALSE(exists(QStringLiteral("C:\\a.BMP"))) << what;
    }
}

TEST_F(LogoBrowserDialogTest, ARenameToAFreeNameRenamesTheFileAndSelectsIt)
{
    auto form = open();
    rename(*form, QStringLiteral("a.BMP"), QStringLiteral("c.bmp"));
    EXPECT_TRUE(prompter.messages.isEmpty());
    // Shade 40 was written as a.BMP, so the content has moved along with the name.
    EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\c.bmp")), 40);
    const QModelIndex current = view(*form)->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.data().toString(), QStringLiteral("c.bmp"));
    // Selected as well as current, because the Manage menu allows nothing for an entry that is
    // current alone.
    EXPECT_TRUE(view(*form)->selectionModel()->isSelected(current));
    EXPECT_FALSE(find(*form, QStringLiteral("a.BMP")).isValid());
}

TEST_F(LogoBrowserDialogTest, TheSizeLineCanBeReadInEachOfItsColours)
{
    // A third kind of picture beside the undrawable B.jpg and the logo-format a.BMP. The size line
    // has a colour for each of the three, so all of them are needed to see every colour.
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "BMP"));
    machine.writeFile(QStringLiteral("C:\\Pics\\photo.bmp"), bytes);

    // Under the light and the dark Fusion palette alike: the strip is black
    // whatever the theme, and a colour too dark for it (the dark green) is
    // lightened in its own hue until it reads.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette saved = QApplication::palette();
    for (const QPalette& theme : {fusion->standardPalette(), test::darkFusionPalette()}) {
        QApplication::setPalette(theme);
        // Made after the palette is set, so that the form is built under the theme being tested.
        auto form = open();
        auto* info = form->findChild<QLabel*>(QStringLiteral("ImageInfo"));
        ASSERT_NE(info, nullptr);
        // The label paints its own background, so the dialog's face does not
        // show through behind the text.
        EXPECT_TRUE(info->autoFillBackground());
        const struct {
            const char* file;
            QColor colour;
        } cases[] = {
            {"B.jpg", QColor(255, 0, 0)},
            {"a.BMP", QColor(0, 128, 0)},
            {"photo.bmp", QColor(255, 255, 0)},
        };
        for (const auto& c : cases) {
            click(*form, QString::fromLatin1(c.file));
            const QPalette palette = info->palette();
            const QColor shown = palette.color(QPalette::WindowText);
            EXPECT_EQ(palette.color(QPalette::Window), QColor(Qt::black)) << c.file;
            // The model keeps the plain colour while the label may show a lighter one, so the two
            // are checked apart: this one exactly, the shown one by hue and contrast.
            EXPECT_EQ(form->model().imageInfoColour(), c.colour) << c.file;
            // Hues are in degrees. Red is 0, yellow 60 and green 120, so a tolerance of 3 allows
            // for rounding in the lightening and still tells the colours apart.
            EXPECT_NEAR(shown.toHsl().hslHue(), c.colour.toHsl().hslHue(), 3) << c.file;
            // Contrast is measured against the label's own Window colour, which is what lies
            // behind the text only because the label fills its background, as checked above.
            EXPECT_GE(ui::contrastRatio(shown, palette.color(QPalette::Window)),
                      ui::readableContrast)
                << c.file << ": " << info->text().toStdString();
        }
    }
    // The palette belongs to the whole application, so the old one is put back for the tests that
    // follow.
    QApplication::setPalette(saved);
}

TEST_F(LogoBrowserDialogTest, DroppingThePreviewOnTheWaitScreenPlacesItInSlotOne)
{
    auto form = open();
    click(*form, QStringLiteral("LOGO.SYS"));
    // Checked first, since without a usable preview the drop would have nothing to place and the
    // checks below would fail for another reason.
    ASSERT_TRUE(form->model().imageUsable());
    auto* box = form->findChild<QWidget*>(QStringLiteral("ImgPreview1"));
    ASSERT_NE(box, nullptr);

    // Plain text is refused even when it names a picture that exists: the offer is judged by its
    // type and not by its words.
    QMimeData other;
    other.setText(QStringLiteral("C:\\Pics\\a.BMP"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &refused);
    EXPECT_FALSE(refused.isAccepted());

    QMimeData data;
    data.setData(QString::fromLatin1(previewDragMimeType), QByteArray("whatever"));
    // A real drag delivers a drop only after the target has accepted the enter event, so both are
    // sent, in that order.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);

    // Whatever was dragged, the previewed picture is placed.
    EXPECT_EQ(form->model().slot(1).file, QStringLiteral("C:\\Pics\\LOGO.SYS"));
    // The file is called LOGO.SYS but fills the wait screen's slot: the slot it is dropped on
    // decides, not the name of the file.
    EXPECT_FALSE(form->model().slot(1).picture.isEmpty());
    EXPECT_TRUE(form->model().slotsChanged());
    // The neighbouring slot still names the file of the loaded set, so the drop did not spill
    // over.
    EXPECT_TRUE(form->model().slot(2).file.endsWith(QStringLiteral("Autumn\\LOGOS.SYS")));
}

TEST_F(LogoBrowserDialogTest, OpeningLoadsTheSelectedSetAndFallsBackToTheProgramFolder)
{
    // Winter and autumn2 are mere names in the list, given out of order. Autumn is the selected
    // one and has files, made by the fixture.
    fillSetList({QStringLiteral("Winter"), QStringLiteral("autumn2"), QStringLiteral("Autumn")},
                QStringLiteral("Autumn"));
    program.settings.searchLogoPath = QStringLiteral("C:\\Gone away");
    auto form = open();
    auto* names = form->findChild<QComboBox*>(QStringLiteral("NameLogoSet"));
    QStringList shown;
    for (int i = 0; i < names->count(); ++i) {
        shown.append(names->itemText(i));
    }
    // Sorted without case. With case, autumn2 would come last, because small letters follow
    // capitals.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Autumn"), QStringLiteral("autumn2"),
                                  QStringLiteral("Winter")}));
    EXPECT_EQ(names->currentText(), QStringLiteral("Autumn"));
    EXPECT_EQ(form->model().loadedSetName(), QStringLiteral("Autumn"));
    EXPECT_FALSE(form->model().slot(0).picture.isEmpty());
    // The folder in the settings does not exist, so the form shows the program folder instead.
    EXPECT_EQ(form->currentFolder(), program.programFolder);

    // Coming back from a picture action runs no set-up again.
    form->model().setTypedName(QStringLiteral("Edited"));
    form->setSkipNextActivation(true);
    form->activate();
    // One activation uses the flag up: activate() clears it and leaves the typed name alone, which
    // shows that the selected set was not loaded over it.
    EXPECT_FALSE(form->skipsNextActivation());
    EXPECT_EQ(names->currentText(), QStringLiteral("Edited"));

    // Closing stores the folder shown.
    form->show();
    // The answer has to be in the script before the click, because the prompter answers within the
    // call that asks.
    prompter.answers = {core::Answer::Yes};
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // The setting still held the folder that does not exist; closing replaces it with the folder
    // the form fell back to.
    EXPECT_EQ(program.settings.searchLogoPath, program.programFolder);
}

TEST_F(LogoBrowserDialogTest, TypingTheNameOfAnotherSetKeepsTheComposition)
{
    // Winter is a real set with a file of its own, so that loading it by mistake would change what
    // slot 0 holds.
    makeSet(QStringLiteral("Winter"), {QStringLiteral("LOGO.SYS")}, 12);
    fillSetList({QStringLiteral("Autumn"), QStringLiteral("Winter")}, QStringLiteral("Autumn"));
    auto form = open();
    click(*form, QStringLiteral("LOGO.SYS"));
    // Slot 0 now holds a file from C:\Pics and not one of a set, which makes a lost composition
    // visible in the path checked below.
    form->model().placePreview(0);
    QLineEdit* name = form->findChild<QComboBox*>(QStringLiteral("NameLogoSet"))->lineEdit();
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Winter"));
    // By default Return makes an editable combo box select the entry that equals its text, so
    // typing a listed name ends much like choosing it. The dialog has to tell the two apart.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(form->model().name(), QStringLiteral("Winter"));
    // The two names part here: name() follows the typing, while loadedSetName() still says which
    // set the composition came from. nameChanged() reports that difference.
    EXPECT_EQ(form->model().loadedSetName(), QStringLiteral("Autumn"));
    EXPECT_EQ(form->model().slot(0).file, QStringLiteral("C:\\Pics\\LOGO.SYS"));
    EXPECT_TRUE(form->model().nameChanged());
}

TEST_F(LogoBrowserDialogTest, ADriveThatCannotBeReadIsReportedAndTheProgramDriveShown)
{
    // A drive whose folder has gone, like a floppy drive without a disk.
    test::TestMachine twoDrives(
        {{QLatin1Char('A'), QStringLiteral("removable")}, {QLatin1Char('C')}});
    ASSERT_TRUE(twoDrives.ok()) << twoDrives.message().toStdString();
    // Removed after the machine was opened, so A: remains a known drive but has no folder to list.
    QDir(twoDrives.host(QStringLiteral("A:\\"))).removeRecursively();
    core::Program other(twoDrives.machine());
    other.programFolder = QStringLiteral("C:\\Program Files\\Vistamond\\");
    // The second library shares the fixture's prompter and trash, so the message about the drive
    // arrives where this test reads it.
    library::LogoLibrary otherContext(other, prompter, trash);
    LogoBrowserDialog browser(otherContext, prompter, actions, nullptr);
    auto* drives = browser.findChild<QComboBox*>(QStringLiteral("Drive1"));
    ASSERT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->itemText(0), QStringLiteral("a:"));
    drives->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices by the user, so the
    // signal is sent by hand to play that choice.
    Q_EMIT drives->activated(0);

    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text,
              QStringLiteral("Drive A: isn't accessible! Check it and retry."));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Vistamond"));
    EXPECT_EQ(prompter.messages[0].icon, core::MessageIcon::Critical);
    // The box springs back to c:, the drive of programFolder, and the list shows that drive's root
    // rather than the program folder itself.
    EXPECT_EQ(drives->currentText(), QStringLiteral("c:"));
    EXPECT_EQ(browser.currentFolder(), QStringLiteral("C:\\"));
    EXPECT_TRUE(find(browser, QStringLiteral("WINDOWS")).isValid());
}

TEST_F(LogoBrowserDialogTest, ClicksOnPicturesRunThePictureActionsWithoutRedoingTheSetUp)
{
    auto form = open();
    click(*form, QStringLiteral("a.BMP"));
    auto box = [&](const char* name) {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    };
    QTest::mouseClick(box("CurView"), Qt::LeftButton);
    EXPECT_EQ(actions.defaultActions, QStringList{QStringLiteral("C:\\Pics\\a.BMP")});
    // Set by the click, so that the next activation of the form skips its set-up and leaves the
    // composition as it is.
    EXPECT_TRUE(form->skipsNextActivation());
    QTest::mouseClick(box("ImgPreview0"), Qt::RightButton);
    // The slot's own file is reported and not the previewed a.BMP, so the dialog makes the clicked
    // picture the current one before it asks for the pop-up.
    EXPECT_EQ(actions.popUps, QStringList{logoPath + QStringLiteral("Autumn\\LOGO.SYS")});
    // A right click opens the pop-up at the pointer; the Menu key opens it
    // at the picture it is for.
    EXPECT_FALSE(actions.popUpAt);
    for (const char* name : {"CurView", "ImgPreview0"}) {
        SCOPED_TRACE(name);
        QWidget* picture = box(name);
        // Reset for each picture, so that a position left by the one before cannot stand in for a
        // missing one.
        actions.popUpAt.reset();
        QTest::keyClick(picture, Qt::Key_Menu);
        // The position is in screen coordinates, so the centre of the picture is mapped before the
        // two are compared.
        EXPECT_EQ(actions.popUpAt, picture->mapToGlobal(picture->rect().center()));
    }
    // An empty slot does nothing.
    form->model().clearSlot(2);
    QTest::mouseClick(box("ImgPreview2"), Qt::LeftButton);
    // Still the one action from the click on the preview; an answer from the empty slot would have
    // made it two.
    EXPECT_EQ(actions.defaultActions.size(), 1);
}

TEST_F(LogoBrowserDialogTest, DeletingAFileSendsItToTheTrashAndRereadsTheFolder)
{
    auto form = open();
    click(*form, QStringLiteral("a.BMP"));
    prompter.answers = {core::Answer::Yes, core::Answer::Yes};
    choose(*form, "ItmDelete");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\a.BMP")));
    EXPECT_FALSE(find(*form, QStringLiteral("a.BMP")).isValid());
    // Finding the file in the Trash's files folder shows that it was moved there and not erased.
    EXPECT_TRUE(QDir(trashDir.filePath(QStringLiteral("files"))).exists(QStringLiteral("a.BMP")));
    // The browser itself says nothing; only the Trash asks.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(LogoBrowserDialogTest, EveryControlHasItsWhatsThisTopic)
{
    // Declared before the form that is given its address, so it is destroyed after it.
    HelpViewer help(HelpFile{program.programFolder + QStringLiteral("vistamond.hlp"), nullptr});
    LogoBrowserDialog form(context, prompter, actions, &help);
    const QList<std::pair<const char*, int>> expected{
        {"NameLogoSet", 45},   {"ImgPreview0", 46},   {"ImgPreview1", 46},    {"ImgPreview2", 46},
        {"CurView", 47},       {"ImageInfo", 47},     {"LogoList", 48},       {"Drive1", 48},
        {"AddButton0", 49},    {"AddButton1", 49},    {"AddButton2", 49},     {"DeleteButton0", 50},
        {"DeleteButton1", 50}, {"DeleteButton2", 50}, {"OptOnlyStart", 53},   {"OptCompSet", 53},
        {"OptDefShut", 53},    {"ActButton", 19},     {"ChkAnimatedBar", 46},
    };
    for (const auto& [name, number] : expected) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(HelpViewer::contextOf(control), number) << name;
    }
}

TEST_F(LogoBrowserDialogTest, EachPictureOffersTheBootPreviewBesideThePictureActions)
{
    auto form = open();
    click(*form, QStringLiteral("a.BMP"));
    auto box = [&](const char* name) {
        return form->findChild<QWidget*>(QString::fromLatin1(name));
    };
    QStringList titles;
    // A slot's file may be a temporary conversion or a picture from
    // anywhere: its preview is named for the member it becomes.
    form->model().placePreview(1);
    for (const char* name : {"CurView", "ImgPreview1"}) {
        SCOPED_TRACE(name);
        // A watcher per preview: the next one may be made at the address of
        // the one before, which a watcher takes for one it has answered.
        test::DialogWatcher<BootPreviewDialog> previews;
        // The round before leaves the flag set. It is cleared so that the check at the end of this
        // round shows that this preview has set it.
        form->setSkipNextActivation(false);
        QTest::mouseClick(box(name), Qt::RightButton);
        ASSERT_EQ(actions.popUpCommands.size(), 1);
        QAction* command = actions.popUpCommands.first();
        EXPECT_EQ(command->text(), QStringLiteral("&Boot preview"));
        // Given before the command is triggered, because a watcher without an answer leaves the
        // dialog open. The titles are collected outside the loop, since each watcher lasts for one
        // round.
        previews.then([&titles](BootPreviewDialog* dialog) {
            titles.append(dialog->windowTitle());
            // Queued, so that the dialog closes from the event loop after the watcher's call has
            // returned and not in the middle of it.
            QTimer::singleShot(0, dialog, &QDialog::accept);
        });
        command->trigger();
        // Opened once the pop-up has closed, and closed again.
        ASSERT_TRUE(test::waitUntil([&] { return previews.count() == 1 && !previews.last(); }));
        EXPECT_TRUE(form->skipsNextActivation());
    }
    // Both previews come from a.BMP, but the second is titled LOGOW.SYS, the name that the picture
    // in slot 1 takes in a set.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Boot preview - a.BMP"),
                                   QStringLiteral("Boot preview - LOGOW.SYS")}));
    EXPECT_EQ(actions.popUps.last(), QStringLiteral("C:\\Pics\\a.BMP"));
    // The left click still runs the default action alone.
    QTest::mouseClick(box("CurView"), Qt::LeftButton);
    EXPECT_EQ(actions.defaultActions, QStringList{QStringLiteral("C:\\Pics\\a.BMP")});
}

TEST_F(LogoBrowserDialogTest, TheAnimatedBarChoiceShowsTheStartupSlotsMotion)
{
    QByteArray animated = test::logoBytes(60);
    // Byte 50 of a BMP file starts the header's count of important colours: 14 bytes of file
    // header and 36 of the info header come before it. The field is little-endian whatever the
    // host, hence the conversion. Changing it here is what makes this picture read as animated.
    qToLittleEndian(quint32(236), animated.data() + 50);
    // LOGO.SYS is left out of this call and written by the next line, so that the start-up slot
    // gets the changed bytes.
    makeSet(QStringLiteral("Motion"), {QStringLiteral("LOGOW.SYS")});
    machine.writeFile(logoPath + QStringLiteral("Motion\\LOGO.SYS"), animated);
    fillSetList({QStringLiteral("Autumn"), QStringLiteral("Motion")}, QStringLiteral("Autumn"));
    auto form = open();
    auto* check = form->findChild<QCheckBox*>(QStringLiteral("ChkAnimatedBar"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Animated &bar"));
    EXPECT_FALSE(check->isChecked());
    // isHidden() asks about the box's own state. isVisible() would be false here in any case,
    // because the form around it was never shown.
    EXPECT_FALSE(check->isHidden());

    form->model().loadSet(QStringLiteral("Motion"));
    // Loading another set moves the tick with it: Autumn's start-up picture is still, and the one
    // in Motion is animated.
    EXPECT_TRUE(check->isChecked());
    // Unticking it makes the loaded screen still: a change to save.
    check->click();
    EXPECT_EQ(form->model().startupMotion(), pictures::LogoMotion::Still);
    // The model offers to update the set, so unticking counts as a change even though no slot was
    // given another file.
    EXPECT_TRUE(form->model().commandEnabled(compose::ActionCommand::UpdateSet));

    // Only while the start-up slot is shown.
    form->findChild<QRadioButton*>(QStringLiteral("OptDefShut"))->click();
    EXPECT_TRUE(check->isHidden());
    form->findChild<QRadioButton*>(QStringLiteral("OptOnlyStart"))->click();
    EXPECT_FALSE(check->isHidden());
}

TEST(PictureActionsPopUp, AWindowsCommandsFollowThePictureActionsUntilTheMenuCloses)
{
    QMenu menu;
    // Kept as the list of pointers, so that the later comparisons check that the same three
    // actions remain, in the same order.
    const QList<QAction*> own{menu.addAction(QStringLiteral("&View actual size")),
                              menu.addAction(QStringLiteral("&Open Paint")),
                              menu.addAction(QStringLiteral("Custom Program"))};
    // Owned by this test and not by the menu. It is declared after the menu and so destroyed
    // first, and a QAction takes itself out of its menus when it goes.
    QAction command(bootPreviewCaption());
    addCommandsUntilClosed(menu, {&command});
    // Three actions of the menu's own, a separator and one command make five.
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions().mid(0, 3), own);
    EXPECT_TRUE(menu.actions().at(3)->isSeparator());
    EXPECT_EQ(menu.actions().at(4), &command);

    menu.popup(QPoint(0, 0));
    menu.hide();
    // The commands may still be there when hide() returns, so the event loop runs until the
    // separator and the command are gone and three actions are left.
    ASSERT_TRUE(test::waitUntil([&] { return menu.actions().size() == 3; }));
    EXPECT_EQ(menu.actions(), own);
    // A pop-up without commands of its own shows only the three.
    addCommandsUntilClosed(menu, {});
    // An empty list adds no separator either; one would stand at the menu's end with nothing below
    // it.
    EXPECT_EQ(menu.actions(), own);
}

// In German the browser shows translated texts, and its fixed places, laid
// out for the English words, still hold the longer German ones in each kind
// of set.
TEST_F(LogoBrowserDialogTest, InGermanTheTextsAreTranslatedAndNoneIsCutOff)
{
    // Installed before open(), so that the form is built with the German texts.
    ASSERT_TRUE(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    auto form = open();
    form->show();
    // Whether a text fits depends on the sizes its control gets on screen, so the check waits
    // until the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Logo-Browser"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("CloseButton"))->text(),
              QStringLiteral("&Fertig"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("ActButton"))->text(),
              QStringLiteral("Ak&tion..."));
    // The kind of set decides which controls are shown, so the texts are checked again after each
    // choice.
    for (const char* kind : {"OptCompSet", "OptOnlyStart", "OptDefShut"}) {
        SCOPED_TRACE(kind);
        form->findChild<QRadioButton*>(QString::fromLatin1(kind))->click();
        test::expectNoTextCutOff(form.get());
    }
    // The translation holds for the whole process, and other tests compare English texts, so it is
    // removed again.
    removeTranslations();
}

// Run as root, the browser asks before every rename and delete, naming the
// host path; No changes nothing.
TEST_F(LogoBrowserDialogTest, AsRootEveryRenameAndDeleteIsAskedAbout)
{
    // Lets an ordinary account go the way meant for root. It is set before open(), so the form
    // works under it from the start.
    compose::ComposeModel::setRunsAsRootForTests(true);
    auto form = open();
    const QString host = machine.host(QStringLiteral("C:\\Pics\\a.BMP"));
    click(*form, QStringLiteral("a.BMP"));
    // The two refusals come first and the consent last, since each No has to leave a.BMP in place
    // for the next step.
    prompter.answers = {core::Answer::No};
    choose(*form, "ItmDelete");
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions.first().text.contains(host))
        << prompter.questions.first().text.toStdString();
    // With No as the default, an Enter pressed without reading changes nothing.
    EXPECT_EQ(prompter.questions.first().defaultButton, core::DefaultButton::No);
    EXPECT_TRUE(exists(QStringLiteral("C:\\Pics\\a.BMP")));

    prompter.answers = {core::Answer::No};
    choose(*form, "ItmRename");
    // The question comes before the editor opens, so after a No there is nothing to type into.
    EXPECT_EQ(view(*form)->viewport()->findChild<QLineEdit*>(), nullptr) << "no editor was opened";
    // The questions are not cleared in between: the first was about the delete and the second is
    // about the rename.
    ASSERT_EQ(prompter.questions.size(), 2);
    EXPECT_TRUE(prompter.questions.last().text.contains("Rename it?"));

    prompter.answers = {core::Answer::Yes};
    // The helper fails if no editor appears, so this line also shows that a Yes lets the editing
    // begin.
    rename(*form, QStringLiteral("a.BMP"), QStringLiteral("c.bmp"));
    EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\c.bmp")), 40);
}

} // namespace
} // namespace vistamond::ui

namespace vistamond::ui {
namespace {

TEST_F(LogoBrowserDialogTest, EveryControlHasANameAndTabWalksTheLeftColumnThenTheRight)
{
    auto form = open();
    form->show();
    EXPECT_EQ(test::unnamedControls(form.get(), {QStringLiteral("vistamond::ui::PictureBox")}),
              QStringList());
    // Tab passes over a disabled control. The Add buttons are enabled here so that the walk below
    // meets all three of them.
    for (QPushButton* add :
         form->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^AddButton")))) {
        add->setEnabled(true);
    }
    // The whole walk is compared as one list, so a control added to the form needs its place in
    // it. It starts at the drive box, and the animated bar box is part of it because the start-up
    // slot is shown.
    EXPECT_EQ(test::tabOrder(form->findChild<QWidget*>(QStringLiteral("Drive1"))),
              QStringList({QStringLiteral("Drive1"), QStringLiteral("LogoList"),
                           QStringLiteral("AddButton0"), QStringLiteral("AddButton1"),
                           QStringLiteral("AddButton2"), QStringLiteral("ImgPreview0"),
                           QStringLiteral("ImgPreview1"), QStringLiteral("ImgPreview2"),
                           QStringLiteral("DeleteButton0"), QStringLiteral("DeleteButton1"),
                           QStringLiteral("DeleteButton2"), QStringLiteral("ChkAnimatedBar"),
                           QStringLiteral("CurView"), QStringLiteral("OptOnlyStart"),
                           QStringLiteral("OptCompSet"), QStringLiteral("OptDefShut"),
                           QStringLiteral("NameLogoSet"), QStringLiteral("ActButton"),
                           QStringLiteral("CloseButton")}));
}

} // namespace
} // namespace vistamond::ui

namespace vistamond::ui {
namespace {

TEST_F(LogoBrowserDialogTest, FromTheKeyboardTheCurrentItemPreviewsAndEnterOpensOrPlacesIt)
{
    // Sixty files, p00.bmp to p59.bmp with the number padded to two digits, make this folder
    // longer than the view, which the scrolling checks at the end need.
    for (int i = 0; i < 60; ++i) {
        machine.writeFile(QStringLiteral("C:\\Pics\\sub\\p%1.bmp").arg(i, 2, 10, QLatin1Char('0')),
                          test::logoBytes(i));
    }
    auto form = open();
    show(*form);
    QListView* list = view(*form);
    list->setFocus();

    // Moving the current item with the keys previews it, as a click does.
    QTest::keyClick(list, Qt::Key_End);
    // The sorted list ends with LOGO.SYS and zeta.sys, so End lands on the one and Up on the
    // other.
    EXPECT_EQ(form->model().previewPath(), QStringLiteral("C:\\Pics\\zeta.sys"));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(form->model().previewPath(), QStringLiteral("C:\\Pics\\LOGO.SYS"));

    // Enter on a picture fills the first empty slot of the kind of set
    // chosen; with every slot full it changes none.
    form->model().clearSlot(1);
    QTest::keyClick(list, Qt::Key_Return);
    // Enter is answered from the event loop, so the slots are looked at after one turn of it.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->model().slot(1).file, QStringLiteral("C:\\Pics\\LOGO.SYS"));
    // Slot 0 was full and keeps the set's own file, although the picture placed is called LOGO.SYS
    // as well.
    EXPECT_TRUE(form->model().slot(0).file.endsWith(QStringLiteral("Autumn\\LOGO.SYS")));
    // Moves to zeta.sys, so that the second Enter offers another file: had it replaced a slot,
    // that name would show up in the checks below.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->model().slot(1).file, QStringLiteral("C:\\Pics\\LOGO.SYS"));
    EXPECT_TRUE(form->model().slot(2).file.endsWith(QStringLiteral("Autumn\\LOGOS.SYS")));

    // Enter on a folder opens it, shown from its top with ".." first, even
    // when the folder before was scrolled down.
    list->setCurrentIndex(find(*form, QStringLiteral("sub")));
    // Scrolled to the end on purpose, so that a position carried over into the next folder would
    // be noticed.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->currentFolder(), QStringLiteral("C:\\Pics\\sub\\"));
    // Without anything to scroll, a value of 0 would prove nothing, so the range is checked first.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(list->viewport()->rect().contains(
        list->visualRect(find(*form, QStringLiteral(".."))).center()));
}

TEST_F(LogoBrowserDialogTest, TheMenuKeyAndShiftF10OpenTheManageMenuAtTheCurrentItem)
{
    auto form = open();
    show(*form);
    QListView* list = view(*form);
    list->setFocus();
    list->setCurrentIndex(find(*form, QStringLiteral("a.BMP")));
    // The menu goes by the selection and not by the current item alone, so the entry is made both.
    list->selectionModel()->select(list->currentIndex(), QItemSelectionModel::ClearAndSelect);
    struct Keys {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Keys keys :
         {Keys{Qt::Key_Menu, Qt::NoModifier}, Keys{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(int(keys.key));
        QTest::keyPress(list, keys.key, keys.modifiers);
        // The menu may open from the event loop after the key press, so the test waits for it and
        // does not look at once.
        ASSERT_TRUE(test::waitUntil([&] { return form->manageMenu()->isVisible(); }));
        const QRect item = list->visualRect(list->currentIndex());
        // A menu's pos() is in screen coordinates and the item's rectangle in those of the
        // viewport, so the position is mapped back before they are compared.
        EXPECT_TRUE(item.contains(list->viewport()->mapFromGlobal(form->manageMenu()->pos())));
        // What the menu allows is set as it opens: a picture can be renamed.
        EXPECT_TRUE(menuItem(*form, "ItmRename")->isEnabled());
        // Closed so that the wait in the second round sees the menu opened by its own keys and not
        // this one still standing.
        form->manageMenu()->close();
    }
}

TEST_F(LogoBrowserDialogTest, PicturesDroppedFromAFileManagerArePlacedAsFromTheList)
{
    auto form = open();
    show(*form);
    auto* slot = form->findChild<QWidget*>(QStringLiteral("ImgPreview2"));
    auto* preview = form->findChild<QWidget*>(QStringLiteral("CurView"));
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(preview, nullptr);
    // The caller owns the returned data, while drop() merely borrows it, so it must be kept in a
    // variable for as long as the events use it.
    auto urlsOf = [](const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data->setUrls(urls);
        return std::unique_ptr<QMimeData>(data);
    };
    auto drop = [](QWidget* target, QMimeData* data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A target that refuses the enter event gets no drop, as in a real drag, and the whole
        // attempt counts as refused.
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    };

    // What is not a picture the list would show, or lies on no drive of the
    // machine, is refused and changes nothing.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("photo.bmp"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(outside).open(QIODevice::WriteOnly);
    for (const QString& refused : {machine.host(QStringLiteral("C:\\Pics\\notes.txt")), outside}) {
        SCOPED_TRACE(refused.toStdString());
        auto data = urlsOf({refused});
        EXPECT_FALSE(drop(slot, data.get()));
        EXPECT_TRUE(form->model().slot(2).file.endsWith(QStringLiteral("Autumn\\LOGOS.SYS")));
    }

    // A logo file dropped on the shut-down slot goes there, converted as a
    // drag from the list would be; on the preview it is previewed only.
    auto logo = urlsOf({machine.host(QStringLiteral("C:\\Pics\\zeta.sys")),
                        machine.host(QStringLiteral("C:\\Pics\\a.BMP"))});
    EXPECT_TRUE(drop(slot, logo.get()));
    // Two files were dropped together and the slot takes the first of them, zeta.sys.
    EXPECT_EQ(form->model().slot(2).file, QStringLiteral("C:\\Pics\\zeta.sys"));
    EXPECT_FALSE(form->model().slot(2).picture.isEmpty());
    EXPECT_TRUE(form->model().slotsChanged());
    auto bmp = urlsOf({machine.host(QStringLiteral("C:\\Pics\\a.BMP"))});
    EXPECT_TRUE(drop(preview, bmp.get()));
    EXPECT_EQ(form->model().previewPath(), QStringLiteral("C:\\Pics\\a.BMP"));
    // The drop on the preview changed the preview alone; the slot keeps the picture it was given
    // before.
    EXPECT_EQ(form->model().slot(2).file, QStringLiteral("C:\\Pics\\zeta.sys"));
}

} // namespace
} // namespace vistamond::ui

namespace vistamond::ui {
namespace {

TEST_F(LogoBrowserDialogTest, AScreenReaderMeetsEachSlotAndItsButtonsByTheScreenTheyAreFor)
{
    auto form = open();
    show(*form);
    // The kind decides what is shown, so the names are checked under each one. OptCompSet comes
    // last and stays chosen for the checks of the single slots below.
    for (const char* kind : {"OptOnlyStart", "OptDefShut", "OptCompSet"}) {
        SCOPED_TRACE(kind);
        form->findChild<QRadioButton*>(QString::fromLatin1(kind))->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(test::accessibleNameProblems(form.get()), QStringList());
    }
    // In the order of the slots, so that index i is also the number at the end of the object
    // names.
    const QStringList screens{QStringLiteral("start-up screen"), QStringLiteral("wait screen"),
                              QStringLiteral("shut-down screen")};
    for (int i = 0; i < 3; ++i) {
        for (const QString& button : {QStringLiteral("Add"), QStringLiteral("Delete")}) {
            auto* widget = form->findChild<QWidget*>(button + QStringLiteral("Button%1").arg(i));
            ASSERT_NE(widget, nullptr);
            // For i = 1 the two buttons must be called "Add wait screen" and "Delete wait screen",
            // so that each can be told from its neighbours without seeing the layout.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name),
                      button + u' ' + screens[i]);
        }
        QAccessibleInterface* slot = QAccessible::queryAccessibleInterface(
            form->findChild<QWidget*>(QStringLiteral("ImgPreview%1").arg(i)));
        // The slot is a picture that acts on a click, so it has to be announced as something to
        // press.
        EXPECT_EQ(slot->role(), QAccessible::Button);
        // Only the start of the screen's name is looked for: the part before the hyphen, cut to
        // four letters, gives "star", "wait" and "shut". The slot's name may thus be worded or
        // capitalised differently from the buttons'.
        EXPECT_TRUE(slot->text(QAccessible::Name)
                        .contains(screens[i].section(u'-', 0, 0).left(4), Qt::CaseInsensitive));
    }
}

} // namespace
} // namespace vistamond::ui
