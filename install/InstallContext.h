// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the install operations and the end sequence work on.

#include "library/LibraryContext.h"

namespace vistamond::core {
class SettingsWindow;
}

namespace vistamond::install {

class MainWindowPort;
struct MainState;

struct InstallContext {
    core::Program& program;
    library::SetListModel& list;
    MainWindowPort& window;
    core::Prompter& prompter;
    const platform::Trash& trash;
    MainState& state;
    // The window the settings are saved from at the end (its current view).
    core::SettingsWindow& settingsWindow;

    library::LibraryContext library() const;
};

} // namespace vistamond::install
