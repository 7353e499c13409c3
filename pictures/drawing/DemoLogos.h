// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QImage>

namespace vistamond::platform {
class Machine;
}

namespace vistamond::pictures {

// The three screens of the demo machine, drawn by the program itself.
enum class DemoScreen { Startup, Wait, Shutdown };

// The screen as drawn at its natural display size (640 x 480), before it is
// reduced to the logo format. Shapes only (the captions use a dot font of
// the program's own), so no QGuiApplication is needed.
QImage drawDemoScreen(DemoScreen screen);

// Writes the three screens, reduced through the kit to the logo format, as
// C:\LOGO.SYS and the Windows folder's LOGOW.SYS and LOGOS.SYS of a machine
// just created as the demo machine. Stops at the first failure.
platform::Status writeDemoLogos(const platform::Machine& machine);

} // namespace vistamond::pictures
