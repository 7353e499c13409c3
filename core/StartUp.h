// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/SettingsStore.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace vistamond::core {

struct Program;
class SettingsWindow;

// The name of the program's help file in the program folder.
inline const QString helpFileName = QStringLiteral("vistamond.hlp");

// The first steps of every start: the program folder (the machine's program
// folder with a trailing "\"), the Windows folder (with a trailing "\") and
// the help file (the program folder followed by "vistamond.hlp", whether or
// not it exists).
void establishFolders(Program& program);

// Decides whether this start shows the splash screen: a missing or empty
// "ShowSplashScreen" value shows it, any other text when its numeric value
// is 1. The decision is the setting showSplashScreen itself, which this
// sets; a text whose number overflows 16 bits leaves the setting as it was.
void readSplashDecision(Program& program);

// Whether the splash decision asks for the splash screen.
bool showsSplash(const Program& program);

// The least time the splash screen stays up while the main window loads.
inline constexpr qint64 minimumSplashMilliseconds = 700;

// Times the splash screen: started when it has been drawn, asked once the
// main window has loaded how much longer it must stay. The clock gives
// milliseconds from any fixed point and never goes back; the default one is
// the system's monotonic clock.
class SplashTiming {
public:
    using Clock = std::function<qint64()>;

    SplashTiming();
    explicit SplashTiming(Clock clock);

    void start();
    // The milliseconds still to wait: 700 less the time since start, and 0
    // once 700 ms or more have passed.
    qint64 remainingWait() const;

private:
    Clock m_clock;
    qint64 m_start = 0;
};

// The start-up of the main window's loading that needs no window: the
// user's Startup folder, then the settings (loadSettings, with the
// first-use preparation as firstUse allows). The command line's verbs run it
// in place of loading the main window.
void loadWithoutWindows(Program& program, SettingsWindow& window, FirstUse firstUse);

} // namespace vistamond::core
