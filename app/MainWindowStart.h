// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLine.h"

namespace vistamond::app {

// Runs the program with its windows: the shared start-up, the splash screen
// and the main window, until the main window is closed. Builds its own
// QApplication from argc and argv. Returns the exit status.
int runWithWindows(int& argc, char** argv, const CommandLine& commandLine);

} // namespace vistamond::app
