// SPDX-License-Identifier: GPL-3.0-or-later
// The road of one typical request, entirely through the windows: the main
// window opens the logo browser, a photo is walked to, previewed, converted
// into the three slots and saved as a new set; "Finish" closes the browser,
// the set list is rebuilt with the new set selected, and "Set as default"
// installs it as the system's three logo files.
#include "tests/ui/main/MainWindowFixture.h"

#include "pictures/LogoFormat.h"
#include "ui/browser/LogoBrowserDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>

using namespace vistamond;

namespace {

// Drives the main window and the logo browser through their own buttons and lists, then checks the
// result on the test machine's files. The browser is worked from a callback that is registered
// before the toolbar command opens it, and what happens there is handed back in two local
// variables. After it closes, the test compares the files of the new set with those the default
// command writes. Both helpers rely on the machine and window of the base fixture, so trigger()
// may be called only after open().
class ComposeAndInstallTest : public test::MainWindowTest {
protected:
    // A file that cannot be opened reads as empty bytes instead of failing here, so the members'
    // format is checked before they are compared with the installed files.
    QByteArray read(const QString& drivePath) const
    {
        QFile file(machine.host(drivePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void trigger(const char* toolName)
    {
        window->tool(QString::fromLatin1(toolName))->trigger();
        QApplication::processEvents();
    }
};

TEST_F(ComposeAndInstallTest, APhotoBecomesANewSetThatIsInstalled)
{
    const QString corpus = qEnvironmentVariable("VISTAMOND_TESTDATA");
    QFile photo(QDir(corpus).filePath(QStringLiteral("photos/iptc.jpg")));
    // The empty check comes first because QDir takes an empty path as the current folder, and a
    // photo there must not be picked up.
    if (corpus.isEmpty() || !photo.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "VISTAMOND_TESTDATA has no photos/iptc.jpg (a 640 x 480 JPEG)";
    }
    ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\My Pictures\\Harbour.jpg"), photo.readAll()));
    makeSystemLogos();
    makeSet(QStringLiteral("Original Logos"));
    // Both settings go into the registry before open(), where the window is initialized as at a
    // start.
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Original Logos"));
    store(QStringLiteral("SearchLogoPath"), QStringLiteral("C:\\My Pictures"));
    // With the default, Counted, opening the browser would only raise a counter and no dialog
    // would appear.
    open(Windows::Real);
    ASSERT_EQ(selectedText(), QStringLiteral("Original Logos"));

    test::DialogWatcher<ui::LogoBrowserDialog> browsers;
    QStringList temps;
    bool composed = false;
    browsers.then([&](ui::LogoBrowserDialog* browser) {
        // The zero timer lets the dialog finish opening before it is worked. The dialog pointer is
        // captured by value because the outer callback has returned by then.
        QTimer::singleShot(0, browser, [&, browser] {
            auto* files = browser->findChild<QListView*>(QStringLiteral("LogoList"));
            const auto found =
                files->model()->match(files->model()->index(0, 0), Qt::DisplayRole,
                                      QStringLiteral("Harbour.jpg"), 1, Qt::MatchExactly);
            // A photo that is not listed skips the work but still reaches the close button below;
            // an assertion here would leave the browser open.
            if (!found.isEmpty()) {
                QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                                  files->visualRect(found.first()).center());
                const QString size =
                    browser->findChild<QLabel*>(QStringLiteral("ImageInfo"))->text();
                // 16777216 is 256 x 256 x 256, the number of colours with 8 bits each for red,
                // green and blue.
                EXPECT_EQ(size, QStringLiteral("640 x 480 x 16777216"));
                for (int i = 0; i < 3; ++i) {
                    QTest::mouseClick(
                        browser->findChild<QPushButton*>(QStringLiteral("AddButton%1").arg(i)),
                        Qt::LeftButton);
                }
                // Copied while the browser exists, since the check that the files are gone comes
                // after it.
                temps = browser->model().temporaryFiles();
                QLineEdit* name =
                    browser->findChild<QComboBox*>(QStringLiteral("NameLogoSet"))->lineEdit();
                // Selecting the old text first makes the typed name replace it instead of joining
                // it.
                name->selectAll();
                QTest::keyClicks(name, QStringLiteral("Harbour"));
                QTest::mouseClick(browser->findChild<QPushButton*>(QStringLiteral("ActButton")),
                                  Qt::LeftButton);
                QMenu* action = browser->actionMenu();
                EXPECT_TRUE(action->isVisible());
                QAction* create = action->findChild<QAction*>(QStringLiteral("OkButton0"));
                // Read before the trigger, as triggering a disabled action does nothing and would
                // go unnoticed here.
                composed = create->isEnabled();
                action->hide();
                create->trigger();
            }
            QTest::mouseClick(browser->findChild<QPushButton*>(QStringLiteral("CloseButton")),
                              Qt::LeftButton);
        });
    });
    trigger("ToolBrowser");
    ASSERT_TRUE(test::waitUntil([&] { return browsers.count() == 1 && !browsers.last(); }));
    ASSERT_TRUE(composed) << "the photo was not listed, or Create new set was unavailable";

    // The new set holds the three converted pictures; the temporary files
    // went with the browser.
    const QString set = logoPath + QStringLiteral("Harbour\\");
    for (const char* member : {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"}) {
        EXPECT_EQ(pictures::logoFormatProblem(read(set + QString::fromLatin1(member))), QString())
            << member;
    }
    // Without this count an empty list would pass the loop below with nothing checked.
    ASSERT_EQ(temps.size(), 3);
    for (const QString& temp : temps) {
        EXPECT_FALSE(exists(temp)) << temp.toStdString();
    }
    // The set list was rebuilt and selects the new set.
    EXPECT_TRUE(listTexts().contains(QStringLiteral("Harbour")));
    EXPECT_EQ(selectedText(), QStringLiteral("Harbour"));

    trigger("ToolSetDefault");
    // makeSystemLogos() filled these three files with another colour, so equal bytes show that
    // they were replaced.
    EXPECT_EQ(read(QStringLiteral("C:\\LOGO.SYS")), read(set + QStringLiteral("LOGO.SYS")));
    EXPECT_EQ(read(QStringLiteral("C:\\WINDOWS\\LOGOW.SYS")),
              read(set + QStringLiteral("LOGOW.SYS")));
    EXPECT_EQ(read(QStringLiteral("C:\\WINDOWS\\LOGOS.SYS")),
              read(set + QStringLiteral("LOGOS.SYS")));
    EXPECT_EQ(window->defaultSetLabel()->text(), QStringLiteral("Harbour"));
    EXPECT_EQ(program->settings.defaultLogoSet, QStringLiteral("Harbour"));
}

} // namespace
