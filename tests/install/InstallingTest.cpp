// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/Installing.h"
#include "library/SetListing.h"
#include "platform/Attributes.h"
#include "tests/support/LogoFixture.h"
#include "tests/support/Unwritable.h"
#include <QFile>
#include <QFileInfo>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtEndian>

#include <functional>

#include <gtest/gtest.h>

using namespace vistamond;
using namespace vistamond::install;
using vistamond::library::LogoSlot;
using vistamond::testing::LogoFixture;
using vistamond::testing::LogoTest;

namespace {

// These tests install logo sets on a test machine and compare the three system files, the default
// set's name and label, the messages and the window state afterwards. A test makes sets in the
// logo folder, reads them with list(), selects one and calls the installer, which either replaces
// the system files or leaves them with their old content. Because selection works on the list,
// sets must be made before list() and selected after it. Further tests cover the target paths on
// machines with several drives, the preview boxes, the view of the current setting and the random
// choice.
const QString systemStartup = QStringLiteral("C:\\LOGO.SYS");
const QString systemWait = QStringLiteral("C:\\WINDOWS\\LOGOW.SYS");
const QString systemShutdown = QStringLiteral("C:\\WINDOWS\\LOGOS.SYS");

// A real picture in the logo format, so that the preview drawing shows it.
QByteArray logoPicture(int shade)
{
    // The size and the eight-bit palette are those of a logo, as a picture of another size is
    // refused by the install.
    QImage image(320, 400, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        // The shade shifts the green part of the palette and also picks the fill index, so
        // pictures made with different shades differ in their bytes.
        colours.append(qRgb(i, (i + shade) % 256, 255 - i));
    }
    image.setColorTable(colours);
    image.fill(shade % 256);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Adds to LogoTest, which supplies the fixture f and list(), three system files with known old
// content, so that a test can tell a replaced file from an untouched one.
class Installing : public LogoTest {
protected:
    void SetUp() override
    {
        LogoTest::SetUp();
        // A skip in the base class returns only from its own SetUp, so it has to be asked for here
        // before f is used.
        if (IsSkipped()) {
            return;
        }
        for (const QString& path : {systemStartup, systemWait, systemShutdown}) {
            // The content includes the path, so the three files differ and one copied over another
            // would be noticed.
            f.machine.writeFile(path, "old " + path.toUtf8());
        }
    }

    // The result of findText is dereferenced unchecked: the name must be in the list, so list()
    // has to run first.
    void select(const QString& name) { f.library().select(*f.list.findText(name)); }

    // For tests that judge an install by its effects; the cast drops the outcome on purpose.
    void install() { (void)installOutcome(); }

    InstallOutcome installOutcome()
    {
        install::Installer& installer = f.install();
        return installer.installSelected();
    }

    // The three system files are still the ones SetUp wrote.
    void expectSystemFilesUntouched()
    {
        for (const QString& path : {systemStartup, systemWait, systemShutdown}) {
            EXPECT_EQ(f.read(path), "old " + path.toUtf8()) << path.toStdString();
        }
    }

    // The one warning the install gave.
    QString warning() const
    {
        // Anything but exactly one message with the warning icon gives an empty text, so a
        // contains() check on it fails for a missing, a second or a differently marked message
        // alike.
        if (f.prompter.messages.size() != 1 ||
            f.prompter.messages.first().icon != core::MessageIcon::Exclamation) {
            return {};
        }
        return f.prompter.messages.first().text;
    }
};

} // namespace

TEST_F(Installing, AMultiLogoSetCopiesItsOwnThreeScreens)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    // Default screens are present as a temptation: a set with several logos must use its own files
    // and not these.
    f.makeDefaultScreens();
    list();
    select("Summer");
    install();
    EXPECT_EQ(f.read(systemStartup), LogoFixture::memberBytes("Summer", LogoSlot::Startup));
    EXPECT_EQ(f.read(systemWait), LogoFixture::memberBytes("Summer", LogoSlot::Wait));
    EXPECT_EQ(f.read(systemShutdown), LogoFixture::memberBytes("Summer", LogoSlot::Shutdown));
    EXPECT_EQ(f.program.defaultSetName(), "Summer");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Summer");
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));
    EXPECT_FALSE(f.state.pendingCopy);
    // The busy state must be left as often as it was entered.
    EXPECT_EQ(f.window.busyDepth, 0);
}

TEST_F(Installing, ASingleLogoSetTakesTheLogoFoldersDefaultScreens)
{
    // The ending .sls makes this a single logo set: only its start-up screen is its own, and the
    // other two come from the logo folder itself.
    f.makeSet("Dawn.sls");
    f.makeDefaultScreens();
    list();
    select("Dawn.sls");
    install();
    EXPECT_EQ(f.read(systemStartup), LogoFixture::memberBytes("Dawn.sls", LogoSlot::Startup));
    EXPECT_EQ(f.read(systemWait), LogoFixture::memberBytes("default", LogoSlot::Wait));
    EXPECT_EQ(f.read(systemShutdown), LogoFixture::memberBytes("default", LogoSlot::Shutdown));
}

TEST_F(Installing, SynchronizedInstallCopiesOnlyTheStartupScreen)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    list();
    // With synchronizing on, the install replaces just the start-up screen and records in
    // pendingCopy that the other two are still to be copied.
    f.program.settings.synchronizeLogos = true;
    select("Summer");
    install();
    EXPECT_EQ(f.read(systemStartup), LogoFixture::memberBytes("Summer", LogoSlot::Startup));
    EXPECT_EQ(f.read(systemWait), "old " + systemWait.toUtf8());
    EXPECT_EQ(f.read(systemShutdown), "old " + systemShutdown.toUtf8());
    EXPECT_TRUE(f.state.pendingCopy);

    // An ordinary install afterwards copies all three screens, so nothing is left pending.
    f.program.settings.synchronizeLogos = false;
    select("Winter");
    install();
    EXPECT_FALSE(f.state.pendingCopy);
    EXPECT_EQ(f.read(systemWait), LogoFixture::memberBytes("Winter", LogoSlot::Wait));
}

TEST_F(Installing, AMissingMemberLeavesNoSystemFile)
{
    // The set has no shutdown screen. The system's old one has to go as well, or a screen of the
    // former set would appear among the new ones.
    f.makeSet("Half", {LogoSlot::Startup, LogoSlot::Wait});
    list();
    select("Half");
    install();
    EXPECT_FALSE(f.machine.exists(systemShutdown));
    EXPECT_EQ(f.read(systemWait), LogoFixture::memberBytes("Half", LogoSlot::Wait));
}

TEST_F(Installing, ProtectedSystemFilesAreReplacedAllTheSame)
{
    using namespace platform::Attribute;
    // Each file gets a different mix of attributes, so that neither read-only nor hidden nor
    // system files stop the replacement.
    ASSERT_TRUE(
        platform::setAttributes(f.machine.machine(), systemStartup, ReadOnly | Hidden | System));
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), systemWait, ReadOnly));
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), systemShutdown, Hidden));
    f.makeSet("Summer");
    list();
    select("Summer");
    install();
    EXPECT_EQ(f.read(systemStartup), LogoFixture::memberBytes("Summer", LogoSlot::Startup));
    EXPECT_EQ(f.read(systemWait), LogoFixture::memberBytes("Summer", LogoSlot::Wait));
    EXPECT_EQ(f.read(systemShutdown), LogoFixture::memberBytes("Summer", LogoSlot::Shutdown));
    // No temporary file of the copies stays behind.
    EXPECT_EQ(QDir(f.machine.host("C:\\WINDOWS")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"LOGOS.SYS", "LOGOW.SYS"}));
}

TEST_F(Installing, WithNoSetSelectedNothingChanges)
{
    f.makeSet("Summer");
    list();
    // Nothing is selected and no default set is known, so there is no set to install and the label
    // stays at its placeholder.
    install();
    EXPECT_EQ(f.read(systemStartup), "old " + systemStartup.toUtf8());
    EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
    EXPECT_EQ(f.program.defaultSetName(), "<Don't know>");
}

TEST_F(Installing, ASetThatIsTheWindowsFolderKeepsItsFiles)
{
    // With the drive root as logo folder, the set WINDOWS is the Windows
    // folder: its wait screen is the system's own, and deleting the system
    // file before the copy would lose it.
    f.program.settings.logoPath = "C:\\";
    // Only the start-up screen is a real logo here; it lies in the Windows folder while the system
    // reads its own from the drive root, so this one file has a source that differs from its
    // target.
    const QByteArray startup = LogoFixture::memberBytes("WINDOWS", LogoSlot::Startup);
    f.machine.writeFile("C:\\WINDOWS\\LOGO.SYS", startup);
    list();
    select("WINDOWS");
    EXPECT_EQ(installOutcome(), InstallOutcome::Installed);
    // Source and target are the same file for the wait and shutdown screens, so both must still
    // hold the content written by SetUp.
    EXPECT_EQ(f.read(systemWait), "old " + systemWait.toUtf8());
    EXPECT_EQ(f.read(systemShutdown), "old " + systemShutdown.toUtf8());
    EXPECT_EQ(f.read(systemStartup), startup);
}

TEST(InstallingDrives, OnlyAFixedDriveOfTheMachineIsTheStartUpDrive)
{
    // Z: is the host's own root on a default machine; a start-up screen
    // there would be written outside the Windows system.
    test::TestMachine drives({{QLatin1Char('C')},
                              {QLatin1Char('D')},
                              {QLatin1Char('E'), QStringLiteral("removable")},
                              {QLatin1Char('Z'), QStringLiteral("remote")}});
    ASSERT_TRUE(drives.ok()) << drives.message().toStdString();
    core::Program program(drives.machine());
    // Set by hand on this bare Program, because its drive is the one to fall back to.
    program.windowsFolder = "C:\\WINDOWS\\";
    // Each pair is the setting and the resulting path. A usable drive keeps its letter as written,
    // so "d:\" stays lower case; the remote, the removable and the unknown drive, and texts that
    // name no drive, all end at C:.
    const QList<std::pair<QString, QString>> cases = {
        {"D:\\", "D:\\LOGO.SYS"},
        {"d:\\", "d:\\LOGO.SYS"},
        {"Z:\\", "C:\\LOGO.SYS"},
        {"E:\\", "C:\\LOGO.SYS"},
        {"Q:\\", "C:\\LOGO.SYS"},
        {"\\\\", "C:\\LOGO.SYS"},
        {QString(QChar(0)) + ":\\", "C:\\LOGO.SYS"},
        {"", "C:\\LOGO.SYS"},
    };
    for (const auto& [setting, expected] : cases) {
        program.settings.startUpDrive = setting;
        EXPECT_EQ(systemLogoPath(program, LogoSlot::Startup), expected) << setting.toStdString();
    }
}

TEST(InstallingDrives, TheStartupScreenGoesToTheStartUpDrive)
{
    test::TestMachine twoDrives({{QLatin1Char('C')}, {QLatin1Char('D')}});
    ASSERT_TRUE(twoDrives.ok()) << twoDrives.message().toStdString();
    core::Program program(twoDrives.machine());
    program.windowsFolder = "C:\\WINDOWS\\";
    program.settings.startUpDrive = "D:\\";
    EXPECT_EQ(systemLogoPath(program, LogoSlot::Startup), "D:\\LOGO.SYS");
    // An empty setting falls back to the drive of the Windows folder.
    program.settings.startUpDrive.clear();
    EXPECT_EQ(systemLogoPath(program, LogoSlot::Startup), "C:\\LOGO.SYS");
    // The wait and shutdown screens are placed by the Windows folder and not by the start-up
    // drive.
    EXPECT_EQ(systemLogoPath(program, LogoSlot::Wait), "C:\\WINDOWS\\LOGOW.SYS");
    EXPECT_EQ(systemLogoPath(program, LogoSlot::Shutdown), "C:\\WINDOWS\\LOGOS.SYS");
}

TEST_F(Installing, PreviewsShowTheSlotsFilesAndTagMissingOnes)
{
    // Real pictures are needed, since the boxes have to draw them. Summer lacks its wait screen,
    // and the logo folder lacks its shutdown screen.
    f.machine.writeFile("C:\\Logos\\Summer\\LOGO.SYS", logoPicture(10));
    f.machine.writeFile("C:\\Logos\\Summer\\LOGOS.SYS", logoPicture(20));
    f.machine.writeFile("C:\\Logos\\Dawn.SLS\\LOGO.SYS", logoPicture(30));
    f.machine.writeFile("C:\\Logos\\Dawn.SLS\\LOGOW.SYS", logoPicture(40));
    f.machine.writeFile("C:\\Logos\\LOGOW.SYS", logoPicture(50));
    list();
    install::Installer& installer = f.install();

    select("Summer");
    installer.drawSetPreviews();
    EXPECT_TRUE(f.window.boxes[0]->hasPicture());
    EXPECT_FALSE(f.window.boxes[1]->hasPicture());
    EXPECT_TRUE(f.window.boxes[2]->hasPicture());
    // The tag names the expected file even though it is missing, so an empty box still tells which
    // file belongs there.
    EXPECT_EQ(f.window.boxes[1]->tag(), "C:\\Logos\\Summer\\LOGOW.SYS");
    EXPECT_EQ(f.list.kindLabel().caption, "Multi logo");

    select("Dawn.SLS");
    installer.drawSetPreviews();
    // Dawn.SLS holds a LOGOW.SYS of its own, but for a single logo set the preview must show the
    // one in the logo folder, as the install would copy that one.
    EXPECT_EQ(f.window.boxes[1]->tag(), "C:\\Logos\\LOGOW.SYS");
    EXPECT_EQ(f.window.boxes[2]->tag(), "C:\\Logos\\LOGOS.SYS");
    EXPECT_TRUE(f.window.boxes[1]->hasPicture());
    EXPECT_FALSE(f.window.boxes[2]->hasPicture());
    EXPECT_EQ(f.list.kindLabel().caption, "Single logo");

    // Without a selection both picture and tag must go; the boxes still hold those of Dawn.SLS at
    // this point.
    f.library().selectionModel()->clear();
    installer.drawSetPreviews();
    for (const auto& box : f.window.boxes) {
        EXPECT_FALSE(box->hasPicture());
        EXPECT_TRUE(box->tag().isEmpty());
    }
}

TEST_F(Installing, TheCurrentSettingViewShowsTheSystemFilesAndRestoresTheWindow)
{
    f.machine.writeFile(systemStartup, logoPicture(60));
    f.machine.writeFile(systemWait, logoPicture(70));
    // One system file is missing, so that the view also has a box to leave empty.
    QFile::remove(f.machine.host(systemShutdown));
    f.makeSet("Summer");
    f.makeSet("Winter");
    // Set before list(), so that Summer is found as the default set and is the one the view
    // returns to.
    f.program.defaultSetName() = "Summer";
    list();
    install::Installer& installer = f.install();

    installer.toggleCurrentSettingView(Toggle::Pressed);
    EXPECT_TRUE(f.state.currentView.on);
    EXPECT_FALSE(f.window.toolsEnabled);
    EXPECT_FALSE(f.list.kindLabel().visible);
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Current logo setting");
    EXPECT_EQ(f.list.defaultSetLabel().colour, library::green);
    EXPECT_EQ(f.list.defaultSetLabel().toolTip, "Showing current logo setting");
    EXPECT_TRUE(f.window.boxes[0]->hasPicture());
    EXPECT_TRUE(f.window.boxes[1]->hasPicture());
    EXPECT_FALSE(f.window.boxes[2]->hasPicture());
    EXPECT_EQ(f.window.boxes[0]->tag(), systemStartup);
    EXPECT_EQ(f.window.boxes[2]->tag(), systemShutdown);

    // Another set is clicked while the view is on; leaving the view
    // reselects the set of its start.
    select("Winter");
    // Drops what was recorded so far; the events checked below then come from leaving the view.
    f.window.events.clear();
    installer.toggleCurrentSettingView(Toggle::Released);
    EXPECT_FALSE(f.state.currentView.on);
    EXPECT_TRUE(f.window.toolsEnabled);
    EXPECT_TRUE(f.list.kindLabel().visible);
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Summer");
    EXPECT_EQ(f.list.defaultSetLabel().colour, library::blue);
    EXPECT_EQ(f.list.defaultSetLabel().toolTip, "Default logo set");
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));
    EXPECT_TRUE(f.window.events.contains("showPreviews Summer"));
    EXPECT_TRUE(f.window.events.contains("focus"));
}

TEST_F(Installing, LeavingTheCurrentSettingViewNamesADefaultSetChangedMeanwhile)
{
    // The tool bar's Set as default stays usable in the view; the label
    // must not go back to the set that is no longer the default.
    f.makeSet("Summer");
    f.makeSet("Winter");
    f.program.defaultSetName() = "Summer";
    list();
    install::Installer& installer = f.install();
    installer.toggleCurrentSettingView(Toggle::Pressed);
    // The install happens while the view is on. Afterwards the label and the selection part ways:
    // the label names the new default set Winter, while the selection goes back to Summer, where
    // the view began.
    select("Winter");
    install();
    installer.toggleCurrentSettingView(Toggle::Released);
    EXPECT_EQ(f.program.defaultSetName(), "Winter");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Winter");
    EXPECT_EQ(f.list.defaultSetLabel().colour, library::blue);
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));
}

TEST_F(Installing, RandomChangeNeedsTwoSets)
{
    install::Installer& installer = f.install();
    // Tried first with no set listed and then with a single one; in neither case is there another
    // set to change to.
    installer.installRandom();
    f.makeSet("Only");
    list();
    installer.installRandom();
    EXPECT_EQ(f.read(systemStartup), "old " + systemStartup.toUtf8());
    // No set was selected along the way either.
    EXPECT_EQ(f.library().selectedRow(), std::nullopt);
}

TEST_F(Installing, RandomChangeNeverPicksTheSelectedSet)
{
    f.makeSet("First");
    f.makeSet("Second");
    list();
    install::Installer& installer = f.install();
    // With two sets only Second is allowed each time. If First could be drawn as well, twenty
    // rounds in a row would go right by chance only about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        select("First");
        installer.installRandom();
        EXPECT_EQ(f.library().selectedName(), QStringLiteral("Second"));
        EXPECT_EQ(f.program.defaultSetName(), "Second");
        EXPECT_EQ(f.read(systemStartup), LogoFixture::memberBytes("Second", LogoSlot::Startup));
    }
}

TEST(RandomChoice, EveryOtherItemIsEquallyLikely)
{
    RandomSource source(12345.678);
    const int n = 5;
    // Items are numbered from 1, so the array has one place more than there are items and place 0
    // is not used.
    std::array<int, n + 1> seen{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        const int r = drawOtherItem(source, n, 3);
        // These two checks come before the result is used as an index, as a number out of range
        // would write outside the array.
        ASSERT_GE(r, 1);
        ASSERT_LE(r, n);
        ++seen[r];
    }
    EXPECT_EQ(seen[3], 0);
    for (int r : {1, 2, 4, 5}) {
        // 10000 expected for each; six standard deviations is about 520.
        EXPECT_NEAR(seen[r], draws / 4, 600) << r;
    }
    // With nothing excluded every item comes up.
    std::array<int, n + 1> any{};
    // About 200 draws fall on each of the five items, so a count of zero means an item that cannot
    // be drawn.
    for (int i = 0; i < 1000; ++i) {
        ++any[drawOtherItem(source, n, std::nullopt)];
    }
    for (int r = 1; r <= n; ++r) {
        EXPECT_GT(any[r], 0) << r;
    }
}

TEST(RandomChoice, SeedsAFractionOfASecondApartDiffer)
{
    // Both seeds lie within the same second. If the fraction were dropped, the two sources would
    // start with the same number.
    RandomSource a(3600.25);
    RandomSource b(3600.5);
    EXPECT_NE(a.next(), b.next());
}

TEST_F(Installing, APictureThatIsNoLogoStopsTheInstallBeforeAnyChange)
{
    // The lambdas below capture this by reference, so it has to stay alive as long as the cases
    // do.
    const QByteArray whole = LogoFixture::memberBytes("Summer", LogoSlot::Wait);
    struct Case {
        const char* what;
        // Puts the bad member in place of the wait screen at path.
        std::function<void(const QString& path)> make;
        // A part of the warning that tells this case from the others.
        const char* reason;
    };
    const QList<Case> cases = {
        {"empty", [&](const QString& p) { f.machine.writeFile(p, {}); }, "the file is empty"},
        {"text", [&](const QString& p) { f.machine.writeFile(p, "not a picture at all"); },
         "not a BMP picture"},
        {"cut short", [&](const QString& p) { f.machine.writeFile(p, whole.left(5000)); },
         "cut short"},
        {"another size",
         [&](const QString& p) {
             // The shared original must stay intact for the other cases, so the header is changed
             // in a copy.
             QByteArray small = whole;
             // In a BMP file the picture's width is a little-endian number at byte 18. Writing 200
             // there changes the stated size and leaves the rest as it was.
             qToLittleEndian<quint32>(200, small.data() + 18);
             f.machine.writeFile(p, small);
         },
         "not 320 x 400"},
        {"a folder", [&](const QString& p) { f.machine.makeFolder(p); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty logo folder, as the bad member of the case before may
        // still be there.
        QDir(f.machine.host(LogoFixture::logoPath)).removeRecursively();
        f.machine.makeFolder(LogoFixture::logoPath);
        f.prompter.messages.clear();
        // The set is made without its wait screen, and the case then puts its own bad one in that
        // place.
        f.makeSet("Summer", {LogoSlot::Startup, LogoSlot::Shutdown});
        const QString bad = LogoFixture::logoPath + "Summer\\LOGOW.SYS";
        c.make(bad);
        list();
        // Given after list(), because listing replaces a default name it cannot find by the
        // placeholder. The name serves as a marker that a refused install must leave alone.
        f.program.defaultSetName() = "Before";
        select("Summer");
        EXPECT_EQ(installOutcome(), InstallOutcome::NotInstalled);
        // Start-up and shutdown screens of the set are good, yet they must not be copied: all
        // members are checked before the first system file is touched.
        expectSystemFilesUntouched();
        EXPECT_EQ(f.program.defaultSetName(), "Before");
        EXPECT_TRUE(warning().contains(bad)) << warning().toStdString();
        EXPECT_TRUE(warning().contains(c.reason)) << warning().toStdString();
        EXPECT_TRUE(warning().contains("\"Summer\" was not installed")) << warning().toStdString();
    }
}

TEST_F(Installing, ASingleLogoSetsDefaultScreensAreCheckedToo)
{
    f.makeSet("Dawn.sls", {LogoSlot::Startup});
    // An empty file in the logo folder, not in the set. It would become the wait screen of a
    // single logo set, so it stops the install just as a bad member does.
    f.machine.writeFile(LogoFixture::logoPath + "LOGOW.SYS", {});
    list();
    select("Dawn.sls");
    EXPECT_EQ(installOutcome(), InstallOutcome::NotInstalled);
    expectSystemFilesUntouched();
    EXPECT_TRUE(warning().contains("C:\\Logos\\LOGOW.SYS")) << warning().toStdString();
}

TEST_F(Installing, ASetFolderThatVanishedIsDroppedAndNothingIsDeleted)
{
    // Another program renamed the set after the list was read: the three
    // installed logos stay, the user is told, and the set leaves the list.
    f.makeSet("Autumn");
    f.makeSet("Summer");
    f.makeSet("Winter");
    list();
    select("Summer");
    // Done on the host after the list was read, so the list still names a folder that is gone.
    ASSERT_TRUE(QDir().rename(f.machine.host(LogoFixture::logoPath + "Summer"),
                              f.machine.host(LogoFixture::logoPath + "Renamed")));
    EXPECT_EQ(installOutcome(), InstallOutcome::NotInstalled);
    expectSystemFilesUntouched();
    EXPECT_TRUE(warning().contains("\"Summer\" is no longer in the logo folder"))
        << warning().toStdString();
    // Renamed is absent here: the vanished row is taken out without reading the folder again.
    EXPECT_EQ(f.listTexts(), QStringList({"Autumn", "Winter"}));
    EXPECT_EQ(f.list.countLabel().caption.trimmed(), "2 logo sets");
    // The selection moves to the set that followed the dropped one.
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Winter"));
    EXPECT_EQ(f.program.defaultSetName(), "<Don't know>");
    EXPECT_EQ(f.window.busyDepth, 0);
}

TEST_F(Installing, AFailedWritePutsBackWhatWasReplacedAndKeepsTheDefaultSet)
{
    // A folder where a system file belongs cannot be replaced. When it is
    // the last one, the two files already replaced get their old content
    // back.
    for (const QString& blocked : {systemStartup, systemShutdown}) {
        SCOPED_TRACE(blocked.toStdString());
        for (const QString& path : {systemStartup, systemWait, systemShutdown}) {
            // Clears the path whichever it is, a folder left by the round before or a file, since
            // the file cannot be written while a folder has its name.
            QDir(f.machine.host(path)).removeRecursively();
            QFile::remove(f.machine.host(path));
            f.machine.writeFile(path, "old " + path.toUtf8());
        }
        QFile::remove(f.machine.host(blocked));
        f.machine.makeFolder(blocked);
        // Makes the wait screen read-only, so that the test can see whether its attribute comes
        // back along with its content.
        ASSERT_TRUE(platform::setAttributes(f.machine.machine(), systemWait,
                                            platform::Attribute::ReadOnly));
        f.prompter.messages.clear();
        // Starts as true because only a successful install may clear it.
        f.state.pendingCopy = true;
        f.makeSet("Summer");
        list();
        f.program.defaultSetName() = "Before";
        select("Summer");
        EXPECT_EQ(installOutcome(), InstallOutcome::NotInstalled);
        for (const QString& path : {systemStartup, systemWait, systemShutdown}) {
            if (path != blocked) {
                EXPECT_EQ(f.read(path), "old " + path.toUtf8()) << path.toStdString();
            }
        }
        EXPECT_TRUE(QFileInfo(f.machine.host(blocked)).isDir());
        // A failed read counts as no attributes and so fails the comparison; the mask ignores
        // other attributes the file may have.
        EXPECT_EQ(platform::attributes(f.machine.machine(), systemWait).valueOr(0) &
                      platform::Attribute::ReadOnly,
                  platform::Attribute::ReadOnly);
        EXPECT_EQ(f.program.defaultSetName(), "Before");
        // The label still shows what list() put there, as a failed install does not touch it.
        EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
        EXPECT_TRUE(f.state.pendingCopy);
        EXPECT_TRUE(warning().contains(blocked)) << warning().toStdString();
        EXPECT_TRUE(warning().contains("folder")) << warning().toStdString();
        // Takes the read-only attribute off again, so that the next round can remove and rewrite
        // the file.
        ASSERT_TRUE(platform::setAttributes(f.machine.machine(), systemWait, 0));
    }
}

TEST_F(Installing, AnUnwritableWindowsFolderIsReported)
{
    // A folder that refuses new entries stands for a read-only mount: the
    // copy beside the system file cannot be made.
    const QString windows = f.machine.host("C:\\WINDOWS");
    const test::Unwritable unwritable(windows);
    // Where the host cannot refuse new entries the test would prove nothing, so it is skipped and
    // not failed.
    if (!unwritable.ok()) {
        GTEST_SKIP() << "no way to make a folder unwritable here";
    }
    f.makeSet("Summer");
    list();
    select("Summer");
    f.program.defaultSetName() = "Before";
    EXPECT_EQ(installOutcome(), InstallOutcome::NotInstalled);
    // The start-up screen lies in the drive root, which is still writable. Its old content shows
    // that a failure in the Windows folder leaves no half-installed set.
    EXPECT_EQ(f.read(systemStartup), "old " + systemStartup.toUtf8());
    EXPECT_EQ(f.read(systemWait), "old " + systemWait.toUtf8());
    EXPECT_EQ(f.program.defaultSetName(), "Before");
    EXPECT_TRUE(warning().contains(systemWait)) << warning().toStdString();
}

TEST_F(Installing, WithNoDefaultSetFoundTheInstallChangesNoFile)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    // No set has this name, so listing finds no default set and the label shows its placeholder.
    f.program.settings.defaultLogoSet = QStringLiteral("Gone");
    list();
    ASSERT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
    // The keyboard's item, which a view sets when it takes the focus, is not
    // a selected set.
    f.library().selectionModel()->setCurrentIndex(f.list.index(0), QItemSelectionModel::NoUpdate);
    // Having nothing to install is a different outcome from a refused or failed install, and it
    // gives no message.
    EXPECT_EQ(installOutcome(), InstallOutcome::NothingToDo);
    expectSystemFilesUntouched();
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(f.program.defaultSetName(), "<Don't know>");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
}
