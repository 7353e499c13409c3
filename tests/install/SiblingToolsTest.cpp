// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/SiblingTools.h"
#include "core/SettingsRegistry.h"
#include "install/Installing.h"
#include "install/StartUpActions.h"
#include "library/SetListing.h"
#include "tests/support/LogoFixture.h"
#include "tests/support/StartUpFixture.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vistamond;
using namespace vistamond::install;
using vistamond::testing::LogoFixture;
using vistamond::testing::programFolder;
using vistamond::testing::startupFolder;
using vistamond::testing::StartUpTest;

namespace {

// Checks which start-up tools are offered on the machine itself and on one attached from a mounted
// drive, and what an install or a shortcut update then leaves behind. Before each test the fixture
// puts both shortcuts into the program folder, and attach() marks the machine as attached by
// adding a section to its machine.ini. The table test builds a fresh LogoFixture for each row
// instead of using f, so that shortcuts or an [Attached] section from one row cannot reach the
// next.
class SiblingTools : public StartUpTest {
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before f is used.
        if (IsSkipped()) {
            return;
        }
        for (const QString& tag : {startUpActionTags[0], startUpActionTags[1]}) {
            f.machine.writeFile(programFolder + tag, "shortcut");
        }
    }

    // Makes the test machine one that attach made for a mounted drive.
    void attach()
    {
        // Appending keeps what machine.ini already holds, and the leading newline puts the section
        // header on a line of its own. The file is closed, and so flushed, when ini goes out of
        // scope.
        QFile ini(f.machine.folder() + "/machine.ini");
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[Attached]\nSource=/media/ann/WIN98\nKind=drive\nSystemDrives=C\n");
    }
};

} // namespace

TEST_F(SiblingTools, WhatIsOfferedWhere)
{
    struct Case {
        const char* what;
        bool attached;
        QString program; // the program folder
        bool startupKnown;
        bool shortcuts;
        bool actions; // options 0 and 1 available
        bool deferred;
        const char* reasonNames; // a part of the start-up actions' reason
    };
    // Missing shortcuts count only on an attached system: there the action is refused with a
    // reason naming Boot Stepper.lnk, while on the own machine it stays available and the copy
    // reports the loss later.
    const Case cases[] = {
        {"own machine", false, programFolder, true, true, true, true, ""},
        {"own machine, shortcuts missing: the copy reports it", false, programFolder, true, false,
         true, true, ""},
        {"no Startup folder", false, programFolder, false, true, false, true, "Startup folder"},
        {"attached, program folder on this computer", true, "V:\\", true, true, false, false,
         "V:\\"},
        {"attached, tools on its disk", true, programFolder, true, true, true, false, ""},
        {"attached, tools missing on its disk", true, programFolder, true, false, false, false,
         "Boot Stepper.lnk"},
    };
    for (const Case& c : cases) {
        LogoFixture fixture;
        ASSERT_TRUE(fixture.ok());
        fixture.program.programFolder = c.program;
        fixture.program.startupFolder = c.startupKnown ? startupFolder : QString();
        if (c.shortcuts) {
            fixture.machine.writeFile(programFolder + startUpActionTags[0], "shortcut");
            fixture.machine.writeFile(programFolder + startUpActionTags[1], "shortcut");
        }
        if (c.attached) {
            QFile ini(fixture.machine.folder() + "/machine.ini");
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("\n[Attached]\nSource=/media/ann/WIN98\nKind=drive\nSystemDrives=C\n");
        }
        const ToolAvailability stepper = startUpActionAvailability(fixture.program, 0);
        EXPECT_EQ(stepper.available, c.actions) << c.what;
        EXPECT_EQ(startUpActionAvailability(fixture.program, 1).available, c.actions) << c.what;
        // Option 2 places no shortcut, so neither a missing Startup folder nor an attached system
        // may disable it.
        EXPECT_TRUE(startUpActionAvailability(fixture.program, 2).available) << c.what;
        EXPECT_EQ(stepper.reason.isEmpty(), c.actions) << c.what;
        EXPECT_TRUE(stepper.reason.contains(QString::fromUtf8(c.reasonNames)))
            << c.what << ": " << stepper.reason.toStdString();
        const ToolAvailability latecopy = deferredCopyAvailability(fixture.program);
        EXPECT_EQ(latecopy.available, c.deferred) << c.what;
        if (!c.deferred) {
            EXPECT_TRUE(latecopy.reason.contains("/media/ann/WIN98")) << c.what;
        }
    }
}

TEST_F(SiblingTools, ASynchronizedInstallOnAnAttachedSystemCopiesAllThreeAndLeavesNoRunEntry)
{
    attach();
    f.makeSet("Summer");
    f.library().reload();
    f.library().selectByName("Summer");
    f.program.settings.synchronizeLogos = true;
    // The install itself must write all three logos here, since no deferred copy is available on
    // an attached system to finish the work.
    f.install().installSelected();
    EXPECT_EQ(f.read("C:\\LOGO.SYS"),
              LogoFixture::memberBytes("Summer", library::LogoSlot::Startup));
    EXPECT_EQ(f.read("C:\\WINDOWS\\LOGOW.SYS"),
              LogoFixture::memberBytes("Summer", library::LogoSlot::Wait));
    EXPECT_EQ(f.read("C:\\WINDOWS\\LOGOS.SYS"),
              LogoFixture::memberBytes("Summer", library::LogoSlot::Shutdown));

    // The deferred copy's ini file and Run entry are written at the end of a session, so their
    // absence means something only after this call.
    f.install().finishSession();
    EXPECT_FALSE(f.machine.exists(programFolder + latecopyIniName));
    EXPECT_TRUE(
        core::readRegistryValue(f.program, core::RegRoot::LocalMachine, runKeyPath, runValueName)
            .isEmpty());
}

TEST_F(SiblingTools, AnUnavailableStartUpActionWritesNoShortcut)
{
    attach();
    // With the system attached, this is the table's "V:\\" row, in which option 0 is unavailable.
    f.program.programFolder = "V:\\";
    StartUpActionChoice choice;
    chooseStartUpAction(choice, 0);
    EXPECT_EQ(updateStartUpShortcut(f.program, f.prompter, choice), ShortcutUpdate::NotNeeded);
    EXPECT_FALSE(f.machine.exists(startupFolder + startUpActionTags[0]));
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}
