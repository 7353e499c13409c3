// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StartUp.h"
#include "core/Program.h"
#include "platform/Registry.h"
#include "tests/core/ProgramFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vistamond;

// These tests cover what happens as the program starts: the folder paths it works out, whether the
// splash screen is shown, and how long it stays. The splash decision is read from the registry
// into the settings, where showsSplash() finds it. The timing needs start() before remainingWait()
// and takes its time from a clock that a test can replace.
TEST(StartUp, FoldersEndWithABackslashAndTheHelpFileFollowsTheProgramFolder)
{
    test::ProgramOnMachine machine;
    ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
    const core::Program& program = machine.program();
    EXPECT_EQ(program.programFolder, machine.machine().programFolder() + "\\");
    EXPECT_EQ(program.windowsFolder, machine.machine().windowsFolder() + "\\");
    EXPECT_EQ(program.helpFile, program.programFolder + "vistamond.hlp");
}

TEST(StartUp, SplashDecision)
{
    struct Case {
        const char* stored; // nullptr: no value
        // nullopt: the number overflows, and the setting keeps what it held.
        std::optional<bool> shows;
    };
    // A missing or empty value counts as 1, and otherwise only a number that rounds to 1 shows the
    // splash. So "1abc" is read as its leading 1, while "1.5" rounds to 2 and hides it.
    const Case cases[] = {
        {nullptr, true}, {"", true},     {"1", true},    {"0", false},
        {"2", false},    {"abc", false}, {"1abc", true}, {" 1", true},
        {"0.5", false},  {"1.5", false}, {"-1", false},  {"40000", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both earlier states are tried because "40000" must leave either one as it was.
        for (const bool before : {false, true}) {
            // A new machine for each round, so the case without a value never sees one from an
            // earlier round.
            test::ProgramOnMachine machine;
            ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
            const platform::Registry registry(machine.machine().registryFile());
            if (c.stored) {
                ASSERT_TRUE(registry.createKey(platform::RegistryRoot::LocalMachine,
                                               core::settingsKeyPath));
                ASSERT_TRUE(registry.setString(platform::RegistryRoot::LocalMachine,
                                               core::settingsKeyPath, "ShowSplashScreen",
                                               QString::fromLatin1(c.stored)));
            }
            core::Program& program = machine.program();
            program.settings.showSplashScreen = before;
            core::readSplashDecision(program);
            const bool expected = c.shows.value_or(before);
            EXPECT_EQ(program.settings.showSplashScreen, expected)
                << (c.stored ? c.stored : "(none)") << " before " << before;
            EXPECT_EQ(core::showsSplash(program), expected) << (c.stored ? c.stored : "(none)");
        }
    }
}

TEST(StartUp, SplashStaysAtLeastSevenHundredMilliseconds)
{
    struct Case {
        qint64 loading;
        qint64 wait;
    };
    // The wait is 700 minus the loading time, kept between 0 and 700: 699 leaves 1, 2000 leaves 0,
    // and a clock set back by 5 gives 700 rather than 705.
    const Case cases[] = {
        {0, 700}, {100, 600}, {699, 1}, {700, 0}, {2000, 0}, {-5, 700},
    };
    for (const Case& c : cases) {
        // The lambda reads this variable by reference, so adding to it moves the clock on.
        // Starting away from zero shows that only the difference counts.
        qint64 now = 50'000;
        core::SplashTiming timing([&now] { return now; });
        timing.start();
        now += c.loading;
        EXPECT_EQ(timing.remainingWait(), c.wait) << "loading " << c.loading << " ms";
    }
}

TEST(StartUp, TheDefaultClockRuns)
{
    core::SplashTiming timing;
    timing.start();
    // With the real clock the exact figure is unknown; only its range can be checked.
    const qint64 wait = timing.remainingWait();
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, 700);
}
