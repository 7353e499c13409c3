// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StartProgram.h"

#include "core/Program.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SplashScreen.h"

namespace vistamond::ui {

// Runs the windowed part of the start in a fixed order: splash decision, optional splash screen,
// main window loading, the rest of the splash time, then the main window. The caller owns the
// window returned.
std::unique_ptr<MainWindow> startProgram(core::Program& program, platform::ProgramStarter& starter,
                                         const platform::Trash& trash, const StartOptions& options)
{
    core::readSplashDecision(program);
    std::unique_ptr<SplashScreen> splash;
    core::SplashTiming timing =
        options.clock ? core::SplashTiming(options.clock) : core::SplashTiming();
    if (core::showsSplash(program)) {
        splash = std::make_unique<SplashScreen>();
        splash->show();
        splash->repaintNow();
        if (options.splashShown) {
            options.splashShown(*splash);
        }
        // Started once the splash screen is drawn, so loading time counts towards its minimum: if
        // loading takes 300 of 700 ms, about 400 remain.
        timing.start();
    }

    auto window = std::make_unique<MainWindow>(program, starter, trash);
    if (options.windowMade) {
        options.windowMade(*window);
    }
    // The window appears with its list; the default set's previews are
    // drawn right after its first paint.
    window->holdPreviewsUntilShown();
    window->initialize();

    if (splash) {
        // Zero or less means loading already used up the time.
        const qint64 remaining = timing.remainingWait();
        if (remaining > 0) {
            if (options.wait) {
                options.wait(remaining);
            } else {
                splash->holdFor(remaining);
            }
        }
        // Closed before the main window shows, since it stays on top of other windows.
        splash->close();
        splash.reset();
    }
    window->show();
    return window;
}

} // namespace vistamond::ui
