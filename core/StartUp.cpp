// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StartUp.h"

#include "core/Locations.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsStore.h"
#include "core/TextConventions.h"
#include "platform/Machine.h"

#include <QElapsedTimer>

#include <memory>

namespace vistamond::core {

// Prepares a start in the shared Program: the folder paths, the splash decision and, for runs
// without a main window, the Startup folder and settings. The help file's path is built from the
// program folder, so that folder is set first. showsSplash() only reads what readSplashDecision()
// stored. SplashTiming keeps its own state and needs start() before remainingWait() means
// anything.
void establishFolders(Program& program)
{
    program.programFolder = withTrailingBackslash(program.machine.programFolder());
    program.windowsFolder = withTrailingBackslash(windowsFolder(program));
    program.helpFile = program.programFolder + helpFileName;
}

void readSplashDecision(Program& program)
{
    const QString text = readRegistryValue(program, RegRoot::LocalMachine, settingsKeyPath,
                                           QStringLiteral("ShowSplashScreen"));
    if (text.isEmpty()) {
        program.settings.showSplashScreen = true;
        return;
    }
    // Only the leading number counts: "1x" and "1.4" give 1 and show the splash, "yes" gives 0 and
    // hides it.
    if (const std::optional<qint16> decision = numericValue(text)) {
        program.settings.showSplashScreen = *decision == 1;
    }
}

bool showsSplash(const Program& program)
{
    return program.settings.showSplashScreen;
}

SplashTiming::SplashTiming()
{
    // The lambda shares ownership of the timer, which so outlives this constructor; copies of the
    // clock read the same timer.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
}

SplashTiming::SplashTiming(Clock clock) : m_clock(std::move(clock)) {}

void SplashTiming::start()
{
    m_start = m_clock();
}

qint64 SplashTiming::remainingWait() const
{
    const qint64 elapsed = m_clock() - m_start;
    if (elapsed >= minimumSplashMilliseconds) {
        return 0;
    }
    // A clock that went back would otherwise ask for more than the whole
    // minimum time.
    return elapsed < 0 ? minimumSplashMilliseconds : minimumSplashMilliseconds - elapsed;
}

void loadWithoutWindows(Program& program, SettingsWindow& window, FirstUse firstUse)
{
    program.startupFolder = startupFolder(program);
    loadSettings(program, window, firstUse);
}

} // namespace vistamond::core
