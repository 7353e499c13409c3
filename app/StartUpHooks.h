// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

namespace vistamond::core {
struct Program;
}

namespace vistamond::app {

// Runs once, right after a demo machine was created in a folder that did
// not exist, with the program's folders established: completes the demo
// machine with what the machine layer does not make itself (its three logo
// pictures). A failure stops the start with its message.
platform::Status demoMachineCreated(core::Program& program);

// Runs at every start, after the program folder has been made sure of:
// makes sure the program folder holds the current vistamond.hlp, as a setup
// program would have left it. A failure is reported as a warning and the
// start goes on, since the program works without its help.
platform::Status ensureHelpDocument(core::Program& program);

// Runs at every start, once the folders are established: removes what
// imports that were killed left (their hidden staging folders, putting back
// a set that one of them had moved aside) in the program folder when the
// settings name another logo folder. The logo folder itself is seen to by
// the first reading of the set list, which reads its names anyway; a run
// that never lists the sets leaves it to the next one that does. Nothing is
// done while another copy of the program holds the machine's lock, since
// the leftovers may then be its work in progress. Returns how many staging
// folders were removed.
int removeImportLeftovers(core::Program& program);

} // namespace vistamond::app
