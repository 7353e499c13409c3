// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one typical request, through the window: the browser opens
// modally over the library, a photo is walked to, previewed, converted into
// the three slots, saved as a new set; the browser closes, the set list is
// rebuilt with the new set selected, and installing it writes the system's
// three logo files.
#include "ui/browser/SelPictureForm.h"

#include "core/SettingsWindow.h"
#include "install/InstallContext.h"
#include "install/Installing.h"
#include "install/MainState.h"
#include "install/MainWindowPort.h"
#include "library/SetListing.h"
#include "pictures/LogoFormat.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrint.h"
#include "tests/ui/browser/BrowserFixture.h"
#include "ui/browser/PictureActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace vistamond::ui {
namespace {

// Picture actions that do nothing. The browser's constructor asks for some, and with these a click
// on a picture can neither start a program nor open a pop-up that would hold up the modal loop.
class NoActions : public PictureActions {
public:
    void runDefaultAction(QWidget*) override {}
    void showOpenWith(QWidget*) override {}
};

// Adds what installing needs beyond the browser fixture: a main window port, the main state and a
// settings window. They are members so that they outlive the InstallContext built near the end of
// the test.
class ComposeRoadTest : public test::BrowserFixture {
protected:
    // Reads through the host path, so the bytes checked do not pass through the machine layer
    // under test. A file that cannot be opened gives an empty array, the same as an empty file.
    QByteArray read(const QString& drivePath) const
    {
        QFile file(machine.host(drivePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    install::NoMainWindow mainWindow;
    install::MainState state;
    core::RecordingSettingsWindow settingsWindow;
    NoActions actions;
};

TEST_F(ComposeRoadTest, APhotoBecomesANewSetThatIsInstalled)
{
    const QString corpus = test::corpusPicture(QStringLiteral("photos/iptc.jpg"));
    // The photo comes from a corpus kept outside the test, so its absence skips the test instead
    // of failing it.
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "VISTAMOND_TESTDATA has no photos/iptc.jpg (a 640 x 480 JPEG)";
    }
    QFile source(corpus);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(
        machine.writeFile(QStringLiteral("C:\\My Pictures\\Harbour.jpg"), source.readAll()));
    // A first set has to exist and be selected beforehand; otherwise finding "Harbour" selected at
    // the end would not show that saving moved the selection.
    makeSet(QStringLiteral("Original Logos"),
            {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS"), QStringLiteral("LOGOS.SYS")},
            5);
    program.settings.StartUpDrive = QStringLiteral("C:\\");
    program.settings.DefaultLogoSet = QStringLiteral("Original Logos");
    program.settings.SearchLogoPath = QStringLiteral("C:\\My Pictures");
    library::LeggiDatiDisco(context);
    ASSERT_EQ(list.selectedText(), QStringLiteral("Original Logos"));

    // The browser, shown modally as the main window's timer shows it.
    SelPictureForm browser(context, prompter, actions, nullptr);
    QStringList temps;
    // Registered before exec(), which blocks until the browser closes: the steps inside run while
    // the modal loop is turning, and *ran tells afterwards whether they did.
    auto ran = test::whenModal<SelPictureForm>([&](SelPictureForm* form) {
        auto* view = form->findChild<QListWidget*>(QStringLiteral("LogoList"));
        const auto found = view->findItems(QStringLiteral("Harbour.jpg"), Qt::MatchExactly);
        if (found.isEmpty()) {
            // The form must be rejected before leaving, or exec() would wait for a close that
            // never comes.
            ADD_FAILURE() << "the photo is not listed";
            form->reject();
            return;
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(found.first()).center());
        EXPECT_EQ(form->model().pictureClass(), PictureClass::NeedsConversion);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("AddButton%1").arg(i)),
                              Qt::LeftButton);
        }
        // Copied while the browser is still open, because the names are needed after it has closed
        // to check that the files are gone.
        temps = form->model().TempFiles();
        auto* name = form->findChild<QComboBox*>(QStringLiteral("NameLogoSet"));
        // keyClicks() inserts into the text already there, so the name is emptied first.
        name->lineEdit()->clear();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Harbour"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ActButton")),
                          Qt::LeftButton);
        EXPECT_TRUE(form->mnuAction()->isVisible());
        QAction* create = form->mnuAction()->findChild<QAction*>(QStringLiteral("OkButton0"));
        EXPECT_TRUE(create->isEnabled());
        // trigger() does not close a menu that is showing, so it is hidden by hand before the next
        // click.
        form->mnuAction()->hide();
        create->trigger();
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("CloseButton")),
                          Qt::LeftButton);
    });
    browser.exec();
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());

    // The set holds the three converted pictures; the temporary files went
    // with the browser.
    ASSERT_EQ(temps.size(), 3);
    for (const QString& temp : temps) {
        EXPECT_FALSE(exists(temp)) << temp.toStdString();
    }
    // logoPath is joined directly to the name, so it has to end in a backslash.
    const QString set = logoPath + QStringLiteral("Harbour\\");
    for (const char* member : {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"}) {
        EXPECT_EQ(pictures::logoFormatProblem(read(set + QString::fromLatin1(member))), QString())
            << member;
    }
    // The setting went in without a closing backslash and comes back with one: closing stores the
    // folder in the form the browser keeps it.
    EXPECT_EQ(program.settings.SearchLogoPath, QStringLiteral("C:\\My Pictures\\"));

    // The main window's list was rebuilt and selects the new set.
    EXPECT_TRUE(list.findText(QStringLiteral("Harbour")).has_value());
    EXPECT_EQ(list.selectedText(), QStringLiteral("Harbour"));

    // "Set as default" installs it.
    install::InstallContext installing{program, list,  mainWindow,    prompter,
                                       trash,   state, settingsWindow};
    install::ItmSetDefault_Click(installing);
    EXPECT_EQ(read(QStringLiteral("C:\\LOGO.SYS")), read(set + QStringLiteral("LOGO.SYS")));
    EXPECT_EQ(read(QStringLiteral("C:\\WINDOWS\\LOGOW.SYS")),
              read(set + QStringLiteral("LOGOW.SYS")));
    EXPECT_EQ(read(QStringLiteral("C:\\WINDOWS\\LOGOS.SYS")),
              read(set + QStringLiteral("LOGOS.SYS")));
    // Two files that are both missing read as equal empty arrays, so the comparisons need this one
    // check that something was written.
    EXPECT_FALSE(read(QStringLiteral("C:\\LOGO.SYS")).isEmpty());
    EXPECT_EQ(program.settings.DefaultLogoSet, QStringLiteral("Harbour"));
}

} // namespace
} // namespace vistamond::ui
