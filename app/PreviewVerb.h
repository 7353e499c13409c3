// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLine.h"

namespace vistamond::app {

// Whether the command line runs a verb that opens a window (the boot
// preview of one file without --frames), which needs a windowing
// application rather than a console one.
bool verbOpensWindow(const CommandLine& commandLine);

// Why such a verb cannot open its window here (no display to open it on),
// or an empty text.
QString windowUnavailableReason();

} // namespace vistamond::app
