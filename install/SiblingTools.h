// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the choices that hand work to the sibling tools at the next
// Windows start (the start-up actions Boot Stepper and Boot Shuffler, the
// deferred copy by Latecopy) can be offered on this machine. On a Windows
// system attached from this computer they need the tools inside that
// Windows: a shortcut or a Run entry to a program that is not on its disk
// would make Windows report a missing program at every start.

#include <QString>

namespace vistamond::core {
struct Program;
}

namespace vistamond::install {

struct ToolAvailability {
    bool available = true;
    // Why not, for the user, when unavailable; empty otherwise.
    QString reason;
};

// A start-up action option of the Preferences dialog (0 Boot Stepper, 1
// Boot Shuffler; 2, "Nothing", is always available).
ToolAvailability startUpActionAvailability(const core::Program& program, int option);

// The deferred copy ("Synchronize logos"): Latecopy started through a Run
// entry of the machine's registry.
ToolAvailability deferredCopyAvailability(const core::Program& program);

} // namespace vistamond::install
