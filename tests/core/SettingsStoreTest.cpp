// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"
#include "core/Program.h"
#include "core/Registry.h"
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

class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
        program = &machine.program();
    }

    // Stores a value of the settings key as a string, creating the key.
    void store(const QString& name, const QString& text)
    {
        const platform::Registry registry(machine.machine().registryFile());
        ASSERT_TRUE(registry.createKey(RegRoot::LocalMachine, settingsKeyPath));
        ASSERT_TRUE(registry.setString(RegRoot::LocalMachine, settingsKeyPath, name, text));
    }

    // A value of the settings key as the registry file holds it.
    std::optional<platform::RegistryValue> stored(const QString& name)
    {
        const platform::Registry registry(machine.machine().registryFile());
        platform::Result<platform::RegistryValue> value =
            registry.value(RegRoot::LocalMachine, settingsKeyPath, name);
        return value ? std::optional(value.value()) : std::nullopt;
    }

    // Installs three recognisable logo files where the system reads them.
    void installLogos()
    {
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\LOGO.SYS"), "start-up"));
        ASSERT_TRUE(machine.writeFile(program->windowsFolder + "LOGOW.SYS", "wait"));
        ASSERT_TRUE(machine.writeFile(program->windowsFolder + "LOGOS.SYS", "shut-down"));
    }

    test::ProgramOnMachine machine;
    core::Program* program = nullptr;
    core::RecordingSettingsWindow window;
};

TEST_F(SettingsStoreTest, FirstStartMakesOriginalLogosFromTheInstalledFiles)
{
    installLogos();
    core::LoadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.LogoPath, program->programFolder);
    EXPECT_TRUE(s.LogoPath.endsWith(u'\\'));
    EXPECT_EQ(s.StartUpDrive, program->windowsFolder.left(1) + ":\\");
    EXPECT_EQ(s.DefaultLogoSet, "Original Logos");
    EXPECT_EQ(s.DeleteInTheRecycleBin, 1);
    EXPECT_EQ(s.ConfirmLogosetDelete, 1);
    EXPECT_EQ(s.ConfirmLogoTypeChange, 1);
    EXPECT_EQ(s.ShowSplashScreen, 1);
    EXPECT_EQ(s.DefaultAction, 0);
    EXPECT_EQ(s.ActionOnDoubleClick, 0);
    EXPECT_EQ(s.SynchronizeLogos, 0);
    EXPECT_EQ(s.SearchLogoPath, "");
    EXPECT_EQ(s.CustomProgName, "");
    EXPECT_EQ(s.CustomProgPath, "");
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    EXPECT_EQ(window.customProgramCaption, "Custom Program");

    const QString set = program->programFolder + "Original Logos\\";
    EXPECT_EQ(machine.readFile(set + "LOGO.SYS"), QByteArray("start-up"));
    EXPECT_EQ(machine.readFile(set + "LOGOW.SYS"), QByteArray("wait"));
    EXPECT_EQ(machine.readFile(set + "LOGOS.SYS"), QByteArray("shut-down"));
    // Loading writes nothing to the registry.
    EXPECT_FALSE(stored("DefaultLogoSet"));
}

TEST_F(SettingsStoreTest, FirstUseInMemoryOnlyLeavesTheDiskAlone)
{
    installLogos();
    core::LoadSettings(*program, window, core::FirstUse::InMemoryOnly);

    EXPECT_EQ(program->settings.DefaultLogoSet, "Original Logos");
    EXPECT_EQ(program->settings.ShowSplashScreen, 1);
    EXPECT_FALSE(machine.exists(program->programFolder + "Original Logos\\"));
}

TEST_F(SettingsStoreTest, FirstStartLeavesOutAMissingLogoFile)
{
    installLogos();
    ASSERT_TRUE(QFile::remove(machine.hostPath("C:\\LOGO.SYS")));
    core::LoadSettings(*program, window);

    const QString set = program->programFolder + "Original Logos\\";
    EXPECT_EQ(program->settings.DefaultLogoSet, "Original Logos");
    EXPECT_FALSE(machine.exists(set + "LOGO.SYS"));
    EXPECT_EQ(machine.readFile(set + "LOGOW.SYS"), QByteArray("wait"));
}

TEST_F(SettingsStoreTest, EmptyDefaultSetWithAnExistingOriginalLogosFolderLeavesItAlone)
{
    installLogos();
    const QString set = program->programFolder + "Original Logos\\";
    ASSERT_TRUE(machine.writeFile(set + "LOGO.SYS", "kept"));
    store("DefaultLogoSet", "");
    for (const char* name : {"DeleteInTheRecycleBin", "ConfirmLogosetDelete",
                             "ConfirmLogoTypeChange", "ShowSplashScreen"}) {
        store(QString::fromLatin1(name), "0");
    }
    program->settings.ShowSplashScreen = 0;

    core::LoadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.DefaultLogoSet, "");
    EXPECT_EQ(machine.readFile(set + "LOGO.SYS"), QByteArray("kept"));
    EXPECT_FALSE(machine.exists(set + "LOGOW.SYS"));
    EXPECT_EQ(s.DeleteInTheRecycleBin, 1);
    EXPECT_EQ(s.ConfirmLogosetDelete, 1);
    EXPECT_EQ(s.ConfirmLogoTypeChange, 1);
    EXPECT_EQ(s.ShowSplashScreen, 1);
}

TEST_F(SettingsStoreTest, StoredValuesAreReadWithTheirRules)
{
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    store("DefaultLogoSet", "Sunset");
    store("StartUpDrive", "D");
    store("DefaultAction", "5");
    store("View", "3");
    store("DeleteInTheRecycleBin", "0");
    store("LogoPath", "C:\\Logos");
    store("Synchronize logos", "1");
    store("ActionOnDoubleClick", "1");
    store("CustomProgName", "GIMP");
    store("CustomProgPath", "C:\\GIMP\\gimp.exe");
    store("SearchLogoPath", "C:\\Pictures\\");

    core::LoadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.DefaultLogoSet, "Sunset");
    EXPECT_EQ(s.StartUpDrive, "D:\\");
    EXPECT_EQ(s.DefaultAction, 0);
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    EXPECT_EQ(s.DeleteInTheRecycleBin, 0);
    EXPECT_EQ(s.ConfirmLogosetDelete, 1);
    EXPECT_EQ(s.LogoPath, "C:\\Logos\\");
    EXPECT_EQ(s.SynchronizeLogos, 1);
    EXPECT_EQ(s.ActionOnDoubleClick, 1);
    EXPECT_EQ(s.CustomProgName, "GIMP");
    EXPECT_EQ(s.CustomProgPath, "C:\\GIMP\\gimp.exe");
    EXPECT_EQ(s.SearchLogoPath, "C:\\Pictures\\");
    EXPECT_EQ(window.customProgramCaption, "GIMP");
    // A named default set means no first-use preparation.
    EXPECT_FALSE(machine.exists(program->programFolder + "Original Logos"));
}

TEST_F(SettingsStoreTest, ALogoPathThatIsNoFolderGivesTheProgramFolder)
{
    store("DefaultLogoSet", "Sunset");
    for (const QString& path : {QStringLiteral("C:\\Gone"), QStringLiteral("C:\\LOGO.SYS"),
                                QStringLiteral("Q:\\Logos"), QStringLiteral("|C:\\Logos")}) {
        ASSERT_TRUE(machine.writeFile("C:\\LOGO.SYS", "x"));
        ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
        QString text = path;
        store("LogoPath", text.replace(u'|', QChar(u'\0')));
        core::LoadSettings(*program, window);
        EXPECT_EQ(program->settings.LogoPath, program->programFolder) << path.toStdString();
    }
}

TEST_F(SettingsStoreTest, MalformedAndOverflowingTextsLeaveTheirFields)
{
    store("DefaultLogoSet", QStringLiteral("Sunset") + QChar(u'\0') + "junk");
    store("Synchronize logos", "40000");
    store("ActionOnDoubleClick", "abc");
    store("DefaultAction", "1x");
    store("View", "1.5"); // rounds to 2, which is no view: list
    store("DeleteInTheRecycleBin", "x");
    store("ConfirmLogosetDelete", "99999");
    store("ConfirmLogoTypeChange", " 1 ");
    store("CustomProgName", QString(QChar(u'\0')) + "Paint Shop");
    store("CustomProgPath", QStringLiteral("C:\\psp.exe") + QChar(u'\0'));
    store("StartUpDrive", QStringLiteral("E") + QChar(u'\0'));

    core::LoadSettings(*program, window);

    const core::Settings& s = program->settings;
    EXPECT_EQ(s.DefaultLogoSet, "Sunset");
    EXPECT_EQ(s.SynchronizeLogos, 0);
    EXPECT_EQ(s.ActionOnDoubleClick, 0);
    EXPECT_EQ(s.DefaultAction, 0);
    EXPECT_EQ(window.appliedViews, QList<qint16>{0});
    // A stored text that is not empty does not fall back to 1.
    EXPECT_EQ(s.DeleteInTheRecycleBin, 0);
    EXPECT_EQ(s.ConfirmLogosetDelete, 0);
    EXPECT_EQ(s.ConfirmLogoTypeChange, 1);
    EXPECT_EQ(s.CustomProgName, "");
    EXPECT_EQ(window.customProgramCaption, "Custom Program");
    EXPECT_EQ(s.CustomProgPath, "C:\\psp.exe");
    EXPECT_EQ(s.StartUpDrive, "E:\\");
}

TEST_F(SettingsStoreTest, ViewAndActionRanges)
{
    struct Case {
        const char* view;
        const char* defaultAction;
        qint16 appliedView;
        qint16 action;
    };
    const Case cases[] = {
        {"1", "2", 1, 2}, {"0", "0", 0, 0}, {"2", "3", 0, 0}, {"-1", "-1", -1, -1}, {"", "", 0, 0},
    };
    store("DefaultLogoSet", "Sunset");
    for (const Case& c : cases) {
        store("View", c.view);
        store("DefaultAction", c.defaultAction);
        core::RecordingSettingsWindow recorder;
        core::LoadSettings(*program, recorder);
        EXPECT_EQ(recorder.appliedViews, QList<qint16>{c.appliedView}) << c.view;
        EXPECT_EQ(program->settings.DefaultAction, c.action) << c.defaultAction;
    }
}

TEST_F(SettingsStoreTest, ARegistryNumberIsReadAsItsDecimalText)
{
    const platform::Registry registry(machine.machine().registryFile());
    ASSERT_TRUE(registry.createKey(RegRoot::LocalMachine, settingsKeyPath));
    ASSERT_TRUE(registry.setDword(RegRoot::LocalMachine, settingsKeyPath, "DefaultAction", 2));
    ASSERT_TRUE(registry.setValue(RegRoot::LocalMachine, settingsKeyPath, "ActionOnDoubleClick",
                                  {3, {}, 0, QByteArray("1")}));
    store("DefaultLogoSet", "Sunset");
    program->settings.ActionOnDoubleClick = 0;

    core::LoadSettings(*program, window);

    EXPECT_EQ(program->settings.DefaultAction, 2);
    // A value of another type reads as empty, which converts to 0.
    EXPECT_EQ(program->settings.ActionOnDoubleClick, 0);
}

TEST_F(SettingsStoreTest, SaveWritesAllFourteenValuesAsStrings)
{
    core::Settings& s = program->settings;
    s.SearchLogoPath = "C:\\Pictures\\";
    s.SynchronizeLogos = 0;
    s.StartUpDrive = "D:\\";
    s.DefaultLogoSet = "<Don't know>";
    s.DefaultAction = 2;
    s.CustomProgName = "";
    s.CustomProgPath = "";
    s.DeleteInTheRecycleBin = 1;
    s.ConfirmLogosetDelete = 0;
    s.ConfirmLogoTypeChange = 1;
    s.ShowSplashScreen = -3;
    s.LogoPath = "C:\\Logos\\";
    s.ActionOnDoubleClick = 1;
    window.ItmViewType_Click(1);

    core::SaveSettings(*program, window);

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
        {"ShowSplashScreen", "-3"},
        {"LogoPath", "C:\\Logos\\"},
        {"ActionOnDoubleClick", "1"},
    };
    for (const auto& [name, text] : expected) {
        const std::optional<platform::RegistryValue> value = stored(QString::fromLatin1(name));
        ASSERT_TRUE(value) << name << " was not written";
        EXPECT_EQ(value->type, int(platform::RegistryType::String)) << name;
        EXPECT_EQ(value->text, QString::fromUtf8(text)) << name;
    }
}

TEST_F(SettingsStoreTest, SaveWritesTheWindowsDriveWhenNoStartUpDriveIsKnown)
{
    for (const QString& drive : {QString(), QString(QChar(u'\0')) + ":\\"}) {
        program->settings.StartUpDrive = drive;
        core::SaveSettings(*program, window);
        const std::optional<platform::RegistryValue> value = stored("StartUpDrive");
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text, program->windowsFolder.left(1));
    }
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBackTheSame)
{
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    core::Settings& s = program->settings;
    s.SynchronizeLogos = 1;
    s.DefaultLogoSet = "Sunset";
    s.StartUpDrive = "D:\\";
    s.SearchLogoPath = "C:\\Pictures\\";
    s.LogoPath = "C:\\Logos\\";
    s.ActionOnDoubleClick = 1;
    s.CustomProgName = "GIMP";
    s.CustomProgPath = "C:\\GIMP\\gimp.exe";
    s.DefaultAction = 2;
    s.DeleteInTheRecycleBin = 0;
    s.ConfirmLogosetDelete = 0;
    s.ConfirmLogoTypeChange = 0;
    s.ShowSplashScreen = 0;
    window.ItmViewType_Click(1);
    core::SaveSettings(*program, window);

    core::Program again(machine.machine());
    again.programFolder = program->programFolder;
    again.windowsFolder = program->windowsFolder;
    core::RecordingSettingsWindow loaded;
    core::LoadSettings(again, loaded);

    const core::Settings& t = again.settings;
    EXPECT_EQ(t.SynchronizeLogos, 1);
    EXPECT_EQ(t.DefaultLogoSet, "Sunset");
    EXPECT_EQ(t.StartUpDrive, "D:\\");
    EXPECT_EQ(t.SearchLogoPath, "C:\\Pictures\\");
    EXPECT_EQ(t.LogoPath, "C:\\Logos\\");
    EXPECT_EQ(t.ActionOnDoubleClick, 1);
    EXPECT_EQ(t.CustomProgName, "GIMP");
    EXPECT_EQ(t.CustomProgPath, "C:\\GIMP\\gimp.exe");
    EXPECT_EQ(t.DefaultAction, 2);
    EXPECT_EQ(t.DeleteInTheRecycleBin, 0);
    EXPECT_EQ(t.ConfirmLogosetDelete, 0);
    EXPECT_EQ(t.ConfirmLogoTypeChange, 0);
    EXPECT_EQ(loaded.appliedViews, QList<qint16>{1});
}

} // namespace

TEST_F(SettingsStoreTest, SaveWritesWhatThisRunChangedAndKeepsWhatAnotherCopySaved)
{
    ASSERT_TRUE(machine.makeFolder("C:\\Logos"));
    store("DefaultLogoSet", "Summer");
    store("LogoPath", "C:\\Logos");
    store("CustomProgName", "GIMP");
    store("SearchLogoPath", "C:\\Old\\");
    store("View", "0");
    core::LoadSettings(*program, window);
    core::Settings& s = program->settings;

    // Meanwhile another copy of the program saves its own values.
    store("DefaultLogoSet", "Winter");
    store("CustomProgName", "Pinta");
    store("View", "1");
    // And this one changes some of its own.
    s.DefaultLogoSet = core::unknownDefaultSet;
    s.CustomProgName = "Krita";
    s.SearchLogoPath = "C:\\Pictures\\";
    ASSERT_TRUE(core::SaveSettings(*program, window));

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
    s.CustomProgPath = "C:\\Krita\\krita.exe";
    ASSERT_TRUE(core::SaveSettings(*program, window));
    EXPECT_EQ(stored("SearchLogoPath")->text, "C:\\Elsewhere\\");
    EXPECT_EQ(stored("CustomProgPath")->text, "C:\\Krita\\krita.exe");
    EXPECT_EQ(stored("DefaultLogoSet")->text, "Winter");
}
