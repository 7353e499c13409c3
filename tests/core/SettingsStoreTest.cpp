// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"
#include "core/Program.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsWindow.h"
#include "platform/Registry.h"
#include "tests/core/ProgramFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace vistamond;
using core::RegRoot;
using core::settingsKeyPath;

namespace {

// The helpers store() and stored() go straight to the registry file, so loading and saving are
// each checked against what the file holds and not merely against each other. The window stands in
// for the program's own and records the views and the caption that loading hands to it.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
        // The program belongs to the machine, so this pointer is good for as long as the fixture
        // lives. It is taken only after the machine is known to be ready.
        program = &machine.program();
    }

    // Stores a value of the settings key as a string, creating the key.
    void store(const QString& name, const QString& text)
    {
        const platform::Registry registry(machine.machine().registryFile());
        // The key is created on each call, so tests can store values in any order; values stored
        // earlier stay.
        ASSERT_TRUE(registry.createKey(RegRoot::LocalMachine, settingsKeyPath));
        ASSERT_TRUE(registry.setString(RegRoot::LocalMachine, settingsKeyPath, name, text));
    }

    // A value of the settings key as the registry file holds it.
    std::optional<platform::RegistryValue> stored(const QString& name)
    {
        const platform::Registry registry(machine.machine().registryFile());
        platform::Result<platform::RegistryValue> value =
            registry.value(RegRoot::LocalMachine, settingsKeyPath, name);
        // A missing value and a failed read both become nullopt, so callers check the result
        // before using its text where a value may be absent.
        return value ? std::optional(value.value()) : std::nullopt;
    }

    // Installs three recognisable logo files where the system reads them.
    void installLogos()
    {
        // The start-up logo lies in the root of C:, the other two in the Windows folder. Their
        // contents differ so that a copy under the wrong name is noticed.
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\LOGO.SYS"), "start-up"));
        ASSERT_TRUE(machine.writeFile(program->windowsFolder + "LOGOW.SYS", "wait"));
        ASSERT_TRUE(machine.writeFile(program->windowsFolder + "LOGOS.SYS", "shut-down"));
    }

    test::ProgramOnMachine machine;
    // Null until SetUp has run.
    core::Program* program = nullptr;
    core::RecordingSettingsWindow window;
};

TEST_F(SettingsStoreTest, FirstStartMakesOriginalLogosFromTheInstalledFiles)
{
    installLogos();
    // Nothing is stored yet, so each setting takes its default, and the missing default set starts
    // the first-use preparation that copies the logos.
    core::loadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.logoPath, program->programFolder);
    EXPECT_TRUE(s.logoPath.endsWith(u'\\'));
    // The drive is the first letter of the Windows folder with ":\" added, so a folder on C: gives
    // "C:\".
    EXPECT_EQ(s.startUpDrive, program->windowsFolder.left(1) + ":\\");
    EXPECT_EQ(s.defaultLogoSet, "Original Logos");
    EXPECT_TRUE(s.deleteInTheRecycleBin);
    EXPECT_TRUE(s.confirmSetDelete);
    EXPECT_TRUE(s.confirmKindChange);
    EXPECT_TRUE(s.showSplashScreen);
    EXPECT_EQ(s.defaultAction, core::PictureAction::ActualSize);
    EXPECT_EQ(s.actionOnDoubleClick, core::DoubleClickAction::Install);
    EXPECT_FALSE(s.synchronizeLogos);
    EXPECT_EQ(s.searchLogoPath, "");
    EXPECT_EQ(s.customProgramName, "");
    EXPECT_EQ(s.customProgramPath, "");
    // The list holds one entry for each view applied, so this also checks that loading applies the
    // view exactly once.
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    // The fallback caption is only shown; the name in the settings stays empty.
    EXPECT_EQ(window.customProgramCaption, "Custom Program");

    // The program folder already ends with a backslash, so the set's name is appended directly.
    const QString set = program->programFolder + "Original Logos\\";
    EXPECT_EQ(machine.readFile(set + "LOGO.SYS"), QByteArray("start-up"));
    EXPECT_EQ(machine.readFile(set + "LOGOW.SYS"), QByteArray("wait"));
    EXPECT_EQ(machine.readFile(set + "LOGOS.SYS"), QByteArray("shut-down"));
    // The set it made is saved as the default at once, so that a verb that
    // fails after the first use still leaves it the default.
    const auto saved = stored("DefaultLogoSet");
    // The check must come first, since the next line dereferences the optional.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, "Original Logos");
}

TEST_F(SettingsStoreTest, FirstUseInMemoryOnlyLeavesTheDiskAlone)
{
    installLogos();
    // The settings come out as on a normal first start, default set included, but the folder for
    // the set is not created.
    core::loadSettings(*program, window, core::FirstUse::InMemoryOnly);

    EXPECT_EQ(program->settings.defaultLogoSet, "Original Logos");
    EXPECT_TRUE(program->settings.showSplashScreen);
    EXPECT_FALSE(machine.exists(program->programFolder + "Original Logos\\"));
}

TEST_F(SettingsStoreTest, FirstStartLeavesOutAMissingLogoFile)
{
    installLogos();
    // Only the missing file is left out; the others are still copied and the set still becomes the
    // default.
    ASSERT_TRUE(QFile::remove(machine.hostPath("C:\\LOGO.SYS")));
    core::loadSettings(*program, window);

    const QString set = program->programFolder + "Original Logos\\";
    EXPECT_EQ(program->settings.defaultLogoSet, "Original Logos");
    EXPECT_FALSE(machine.exists(set + "LOGO.SYS"));
    EXPECT_EQ(machine.readFile(set + "LOGOW.SYS"), QByteArray("wait"));
}

TEST_F(SettingsStoreTest, EmptyDefaultSetWithAnExistingOriginalLogosFolderLeavesItAlone)
{
    installLogos();
    const QString set = program->programFolder + "Original Logos\\";
    // This puts the set's folder in place before loading, with a text that differs from the
    // installed logo, so an overwrite would show.
    ASSERT_TRUE(machine.writeFile(set + "LOGO.SYS", "kept"));
    store("DefaultLogoSet", "");
    // An empty default set counts as first use even when the key exists, and first use turns these
    // four switches on whatever is stored. That is why "0" is stored here and true is expected
    // below.
    for (const char* name : {"DeleteInTheRecycleBin", "ConfirmLogosetDelete",
                             "ConfirmLogoTypeChange", "ShowSplashScreen"}) {
        store(QString::fromLatin1(name), "0");
    }
    // Starting from false proves that loading sets the switch.
    program->settings.showSplashScreen = false;

    core::loadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.defaultLogoSet, "");
    EXPECT_EQ(machine.readFile(set + "LOGO.SYS"), QByteArray("kept"));
    // The existing folder is not filled up with the missing logos either, and the default set
    // stays empty.
    EXPECT_FALSE(machine.exists(set + "LOGOW.SYS"));
    EXPECT_TRUE(s.deleteInTheRecycleBin);
    EXPECT_TRUE(s.confirmSetDelete);
    EXPECT_TRUE(s.confirmKindChange);
    EXPECT_TRUE(s.showSplashScreen);
}

TEST_F(SettingsStoreTest, StoredValuesAreReadWithTheirRules)
{
    // The folder has to exist, or loading would replace the stored path with the program folder.
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    store("DefaultLogoSet", "Sunset");
    // Only the letter is stored; loading adds ":\".
    store("StartUpDrive", "D");
    // 5 is above the highest picture action and 3 above the highest view, so both fall back to 0:
    // actual size and the list.
    store("DefaultAction", "5");
    store("View", "3");
    store("DeleteInTheRecycleBin", "0");
    // Stored without the closing backslash, which loading adds so that names can be appended
    // directly.
    store("LogoPath", "C:\\Logos");
    store("Synchronize logos", "1");
    store("ActionOnDoubleClick", "1");
    store("CustomProgName", "GIMP");
    store("CustomProgPath", "C:\\GIMP\\gimp.exe");
    store("SearchLogoPath", "C:\\Pictures\\");

    core::loadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.defaultLogoSet, "Sunset");
    EXPECT_EQ(s.startUpDrive, "D:\\");
    EXPECT_EQ(s.defaultAction, core::PictureAction::ActualSize);
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    EXPECT_FALSE(s.deleteInTheRecycleBin);
    // Nothing was stored for this switch, so it takes its default of on.
    EXPECT_TRUE(s.confirmSetDelete);
    EXPECT_EQ(s.logoPath, "C:\\Logos\\");
    EXPECT_TRUE(s.synchronizeLogos);
    EXPECT_EQ(s.actionOnDoubleClick, core::DoubleClickAction::OpenLogoBrowser);
    EXPECT_EQ(s.customProgramName, "GIMP");
    EXPECT_EQ(s.customProgramPath, "C:\\GIMP\\gimp.exe");
    EXPECT_EQ(s.searchLogoPath, "C:\\Pictures\\");
    EXPECT_EQ(window.customProgramCaption, "GIMP");
    // A named default set means no first-use preparation.
    EXPECT_FALSE(machine.exists(program->programFolder + "Original Logos"));
}

TEST_F(SettingsStoreTest, ALogoPathThatIsNoFolderGivesTheProgramFolder)
{
    // A named default set keeps the first-use preparation out of this test.
    store("DefaultLogoSet", "Sunset");
    // In turn: a folder that does not exist, a file, a drive that the machine lacks, and a text
    // that begins with a null character.
    for (const QString& path : {QStringLiteral("C:\\Gone"), QStringLiteral("C:\\LOGO.SYS"),
                                QStringLiteral("Q:\\Logos"), QStringLiteral("|C:\\Logos")}) {
        ASSERT_TRUE(machine.writeFile("C:\\LOGO.SYS", "x"));
        // C:\Logos exists, so the last path is refused because its text ends at the leading null
        // and not because the folder is missing.
        ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
        QString text = path;
        // The bar stands for a null character, which would spoil the failure message. The
        // replacement works on the copy, so path stays printable.
        store("LogoPath", text.replace(u'|', QChar(u'\0')));
        core::loadSettings(*program, window);
        EXPECT_EQ(program->settings.logoPath, program->programFolder) << path.toStdString();
    }
}

TEST_F(SettingsStoreTest, MalformedAndOverflowingTextsLeaveTheirFields)
{
    // Stored texts end at their first null character, so only "Sunset" is read.
    store("DefaultLogoSet", QStringLiteral("Sunset") + QChar(u'\0') + "junk");
    // 40000 is beyond 32767, the largest signed 16-bit number, so the switch stays off.
    store("Synchronize logos", "40000");
    store("ActionOnDoubleClick", "abc");
    store("DefaultAction", "1x");
    store("View", "1.5"); // rounds to 2, which is no view: list
    store("DeleteInTheRecycleBin", "x");
    // 99999 does not fit in 16 bits either. The text is not empty, though, so the default of on is
    // not used and the switch ends up off.
    store("ConfirmLogosetDelete", "99999");
    // Spaces around a number are accepted, so this reads as 1.
    store("ConfirmLogoTypeChange", " 1 ");
    // The text ends before its first letter, so the name is empty and the caption falls back to
    // its default.
    store("CustomProgName", QString(QChar(u'\0')) + "Paint Shop");
    store("CustomProgPath", QStringLiteral("C:\\psp.exe") + QChar(u'\0'));
    store("StartUpDrive", QStringLiteral("E") + QChar(u'\0'));

    core::loadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.defaultLogoSet, "Sunset");
    EXPECT_FALSE(s.synchronizeLogos);
    EXPECT_EQ(s.actionOnDoubleClick, core::DoubleClickAction::Install);
    EXPECT_EQ(s.defaultAction, core::PictureAction::ActualSize);
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    // A stored text that is not empty does not fall back to 1.
    EXPECT_FALSE(s.deleteInTheRecycleBin);
    EXPECT_FALSE(s.confirmSetDelete);
    EXPECT_TRUE(s.confirmKindChange);
    EXPECT_EQ(s.customProgramName, "");
    EXPECT_EQ(window.customProgramCaption, "Custom Program");
    EXPECT_EQ(s.customProgramPath, "C:\\psp.exe");
    EXPECT_EQ(s.startUpDrive, "E:\\");
}

TEST_F(SettingsStoreTest, ViewAndActionRanges)
{
    // The first two members are the stored texts, the last two what loading must make of them.
    struct Case {
        const char* view;
        const char* defaultAction;
        qint16 appliedView;
        core::PictureAction action;
    };
    using enum core::PictureAction;
    // Only the upper end is limited: a view above 1 and an action above 2 become 0, while -1
    // passes through for both. An empty text reads as 0.
    const Case cases[] = {
        {"1", "2", 1, CustomProgram},
        {"0", "0", 0, ActualSize},
        {"2", "3", 0, ActualSize},
        // Only an edited key holds a negative action; loading keeps it.
        {"-1", "-1", -1, core::PictureAction(-1)},
        {"", "", 0, ActualSize},
    };
    store("DefaultLogoSet", "Sunset");
    for (const Case& c : cases) {
        store("View", c.view);
        store("DefaultAction", c.defaultAction);
        // A new recorder on each turn keeps the list down to the one view applied by this load.
        core::RecordingSettingsWindow recorder;
        core::loadSettings(*program, recorder);
        EXPECT_EQ(recorder.appliedViews, QList<qint16>{c.appliedView}) << c.view;
        // Compared as numbers, because -1 has no enumerator of its own.
        EXPECT_EQ(qint16(program->settings.defaultAction), qint16(c.action)) << c.defaultAction;
    }
}

TEST_F(SettingsStoreTest, ARegistryNumberIsReadAsItsDecimalText)
{
    const platform::Registry registry(machine.machine().registryFile());
    ASSERT_TRUE(registry.createKey(RegRoot::LocalMachine, settingsKeyPath));
    // The number 2 is read as the text "2" and then follows the same rules as a stored string,
    // which gives the custom program.
    ASSERT_TRUE(registry.setDword(RegRoot::LocalMachine, settingsKeyPath, "DefaultAction", 2));
    // The same character as a string would select the logo browser; as a value of this other type
    // it must not.
    ASSERT_TRUE(registry.setValue(RegRoot::LocalMachine, settingsKeyPath, "ActionOnDoubleClick",
                                  {3, {}, 0, QByteArray("1")}));
    store("DefaultLogoSet", "Sunset");
    program->settings.actionOnDoubleClick = core::DoubleClickAction::Install;

    core::loadSettings(*program, window);

    EXPECT_EQ(program->settings.defaultAction, core::PictureAction::CustomProgram);
    // A value of another type reads as empty, which converts to 0.
    EXPECT_EQ(program->settings.actionOnDoubleClick, core::DoubleClickAction::Install);
}

TEST_F(SettingsStoreTest, NumbersOutsideTheChoicesOfAnEditedKey)
{
    store("DefaultLogoSet", "Sunset");
    store("ActionOnDoubleClick", "5");
    store("DefaultAction", "-1");
    store("ConfirmLogosetDelete", "2");
    store("DeleteInTheRecycleBin", "-1");

    core::loadSettings(*program, window);

    // The two choices keep the stored number: 5 still opens the logo
    // browser, -1 names no picture action, and a save writes both back.
    const core::Settings& s = program->settings;
    // Compared as a number, because 5 matches no enumerator.
    EXPECT_EQ(qint16(s.actionOnDoubleClick), 5);
    EXPECT_NE(s.actionOnDoubleClick, core::DoubleClickAction::Install);
    EXPECT_EQ(qint16(s.defaultAction), -1);
    // A switch is on only for 1, so these are off.
    EXPECT_FALSE(s.confirmSetDelete);
    EXPECT_FALSE(s.deleteInTheRecycleBin);

    ASSERT_TRUE(core::saveSettings(*program, window));
    EXPECT_EQ(stored("ActionOnDoubleClick")->text, "5");
    EXPECT_EQ(stored("DefaultAction")->text, "-1");
    // The switches are held as bools, so the 2 and the -1 are lost on loading and the save writes
    // "0" for both, although this run changed neither.
    EXPECT_EQ(stored("ConfirmLogosetDelete")->text, "0");
    EXPECT_EQ(stored("DeleteInTheRecycleBin")->text, "0");
}

TEST_F(SettingsStoreTest, SaveWritesAllFourteenValuesAsStrings)
{
    // The settings are filled in by hand without loading first, so there are no earlier values to
    // compare with and the save writes every one, the empty and the false ones included.
    core::Settings& s = program->settings;
    s.searchLogoPath = "C:\\Pictures\\";
    s.synchronizeLogos = false;
    // Saving cuts this down to its letter, the reverse of what loading does.
    s.startUpDrive = "D:\\";
    // This text means that the default set is not known. It is for showing only and is stored as
    // an empty text.
    s.defaultLogoSet = "<Don't know>";
    s.defaultAction = core::PictureAction::CustomProgram;
    s.customProgramName = "";
    s.customProgramPath = "";
    s.deleteInTheRecycleBin = true;
    s.confirmSetDelete = false;
    s.confirmKindChange = true;
    s.showSplashScreen = false;
    s.logoPath = "C:\\Logos\\";
    s.actionOnDoubleClick = core::DoubleClickAction::OpenLogoBrowser;
    // The view is not part of the settings: saving asks the window for it.
    window.applyViewMode(1);

    core::saveSettings(*program, window);

    const std::pair<const char*, const char*> expected[] = {
        {"SearchLogoPath", "C:\\Pictures\\"},
        {"View", "1"},
        {"Synchronize logos", "0"},
        {"StartUpDrive", "D"},
        {"DefaultLogoSet", ""},
        {"DefaultAction", "2"},
        {"CustomProgName", ""},
        {"CustomProgPath", ""},
        {"DeleteInTheRecycleBin", "1"},
        {"ConfirmLogosetDelete", "0"},
        {"ConfirmLogoTypeChange", "1"},
        {"ShowSplashScreen", "0"},
        {"LogoPath", "C:\\Logos\\"},
        {"ActionOnDoubleClick", "1"},
    };
    for (const auto& [name, text] : expected) {
        const std::optional<platform::RegistryValue> value = stored(QString::fromLatin1(name));
        ASSERT_TRUE(value) << name << " was not written";
        // Numbers and switches are stored as strings too, never as registry numbers.
        EXPECT_EQ(value->type, int(platform::RegistryType::String)) << name;
        EXPECT_EQ(value->text, QString::fromUtf8(text)) << name;
    }
}

TEST_F(SettingsStoreTest, SaveWritesTheWindowsDriveWhenNoStartUpDriveIsKnown)
{
    // The second drive has a null character where its letter should be, so it counts as unknown
    // just like the empty one.
    for (const QString& drive : {QString(), QString(QChar(u'\0')) + ":\\"}) {
        program->settings.startUpDrive = drive;
        core::saveSettings(*program, window);
        const std::optional<platform::RegistryValue> value = stored("StartUpDrive");
        ASSERT_TRUE(value);
        // The fallback is the letter alone, in the same form as a known drive.
        EXPECT_EQ(value->text, program->windowsFolder.left(1));
    }
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBackTheSame)
{
    // Needed for the second load, which accepts a logo path only if its folder exists.
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    core::Settings& s = program->settings;
    s.synchronizeLogos = true;
    s.defaultLogoSet = "Sunset";
    s.startUpDrive = "D:\\";
    s.searchLogoPath = "C:\\Pictures\\";
    s.logoPath = "C:\\Logos\\";
    s.actionOnDoubleClick = core::DoubleClickAction::OpenLogoBrowser;
    s.customProgramName = "GIMP";
    s.customProgramPath = "C:\\GIMP\\gimp.exe";
    s.defaultAction = core::PictureAction::CustomProgram;
    s.deleteInTheRecycleBin = false;
    s.confirmSetDelete = false;
    s.confirmKindChange = false;
    s.showSplashScreen = false;
    window.applyViewMode(1);
    core::saveSettings(*program, window);

    // The second program shares the machine, and so the registry file, but has settings of its
    // own; what it ends up with can only have come from the file. It gets the first one's folders,
    // since loading falls back on them.
    core::Program again(machine.machine());
    again.programFolder = program->programFolder;
    again.windowsFolder = program->windowsFolder;
    // The first window has already recorded view 1 when it was set above, so a separate one is
    // needed to see what loading applies.
    core::RecordingSettingsWindow loaded;
    core::loadSettings(again, loaded);

    const core::Settings& t = again.settings;
    EXPECT_TRUE(t.synchronizeLogos);
    EXPECT_EQ(t.defaultLogoSet, "Sunset");
    EXPECT_EQ(t.startUpDrive, "D:\\");
    EXPECT_EQ(t.searchLogoPath, "C:\\Pictures\\");
    EXPECT_EQ(t.logoPath, "C:\\Logos\\");
    EXPECT_EQ(t.actionOnDoubleClick, core::DoubleClickAction::OpenLogoBrowser);
    EXPECT_EQ(t.customProgramName, "GIMP");
    EXPECT_EQ(t.customProgramPath, "C:\\GIMP\\gimp.exe");
    EXPECT_EQ(t.defaultAction, core::PictureAction::CustomProgram);
    EXPECT_FALSE(t.deleteInTheRecycleBin);
    EXPECT_FALSE(t.confirmSetDelete);
    EXPECT_FALSE(t.confirmKindChange);
    EXPECT_EQ(loaded.appliedViews, QList<qint16>{1});
}

} // namespace

// Two running copies share one settings key. A save must write the values that changed in this run
// since the last load or save and leave the others as the registry has them, so that neither copy
// undoes the other's changes.
TEST_F(SettingsStoreTest, SaveWritesWhatThisRunChangedAndKeepsWhatAnotherCopySaved)
{
    // The path is stored without its closing backslash, so loading already alters it; the first
    // save is expected to write the altered form.
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    store("DefaultLogoSet", "Summer");
    store("LogoPath", "C:\\Logos");
    store("CustomProgName", "GIMP");
    store("SearchLogoPath", "C:\\Old\\");
    store("View", "0");
    core::loadSettings(*program, window);
    core::Settings& s = program->settings;

    // Meanwhile another copy of the program saves its own values.
    store("DefaultLogoSet", "Winter");
    // The stores after loading play the other copy: they change the file without this program's
    // settings or window knowing.
    store("CustomProgName", "Pinta");
    store("View", "1");
    // And this one changes some of its own.
    s.defaultLogoSet = core::unknownDefaultSet;
    // Loaded as "GIMP", changed to "Pinta" by the other copy and to "Krita" here, so this run's
    // value is the one to be kept.
    s.customProgramName = "Krita";
    s.searchLogoPath = "C:\\Pictures\\";
    ASSERT_TRUE(core::saveSettings(*program, window));

    const std::pair<const char*, const char*> expected[] = {
        // "Not known" never replaces a set another copy installed.
        {"DefaultLogoSet", "Winter"},
        // Changed by both: the later end wins.
        {"CustomProgName", "Krita"},
        // Changed here only.
        {"SearchLogoPath", "C:\\Pictures\\"},
        // Changed by the other copy only.
        {"View", "1"},
        // Settled by loading (the folder's "\"), written at the first save.
        {"LogoPath", "C:\\Logos\\"},
        // Missing before: written with what loading gave.
        {"DeleteInTheRecycleBin", "1"},
    };
    for (const auto& [name, text] : expected) {
        const std::optional<platform::RegistryValue> value = stored(QString::fromLatin1(name));
        ASSERT_TRUE(value) << name;
        EXPECT_EQ(value->text, QString::fromUtf8(text)) << name;
    }

    // A later save writes only what changed since the first.
    store("SearchLogoPath", "C:\\Elsewhere\\");
    // The search path in memory is still the one the first save wrote, so it no longer counts as a
    // change and the value just stored by the other copy survives.
    s.customProgramPath = "C:\\Krita\\krita.exe";
    ASSERT_TRUE(core::saveSettings(*program, window));
    EXPECT_EQ(stored("SearchLogoPath")->text, "C:\\Elsewhere\\");
    EXPECT_EQ(stored("CustomProgPath")->text, "C:\\Krita\\krita.exe");
    // The default set is still unknown in this run, and a second save does not write that over
    // "Winter" either.
    EXPECT_EQ(stored("DefaultLogoSet")->text, "Winter");
}
