// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/StartUp.h"

#include <functional>
#include <memory>

namespace vistamond::core {
struct Program;
}

namespace vistamond::platform {
class ProgramStarter;
class Trash;
} // namespace vistamond::platform

namespace vistamond::ui {

class MainWindow;
class SplashScreen;

// What the start can be given instead of the real clock and wait, so that
// the splash screen's timing is seen without waiting for it.
struct StartOptions {
    // Milliseconds from any fixed point; the monotonic clock when empty.
    core::SplashTiming::Clock clock;
    // Waits the milliseconds given before the splash screen closes; when
    // empty, the splash screen holds itself up that long and keeps painting.
    std::function<void(qint64)> wait;
    // Told when the splash screen has been drawn, before the main window
    // loads.
    std::function<void(SplashScreen&)> splashShown;
    // Told of the main window once it is made, before it loads.
    std::function<void(MainWindow&)> windowMade;
};

// The second half of the start-up, with windows: the splash decision, the
// splash screen when it is 1 (drawn whole before the main window's loading,
// kept up for at least 700 ms of it, painting while it waits), the main window loaded and then
// shown. The program folders must be established. Returns the main window, shown.
std::unique_ptr<MainWindow> startProgram(core::Program& program, platform::ProgramStarter& starter,
                                         const platform::Trash& trash,
                                         const StartOptions& options = {});

} // namespace vistamond::ui
