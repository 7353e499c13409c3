// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program comes in three parts, so that a run loads only the libraries
// it needs: the command `vistamond` (no Qt at all: the usage text and the
// version), the verbs without windows (libvistamond-verbs.so: Qt Core and
// Qt Gui) and the windows (libvistamond-windows.so: the whole program, with
// Qt Widgets). Each part hands the command line on to the next one it needs.

#include <string>

namespace vistamond::app {

// The symbol each part exports: a main function over the whole command line.
inline constexpr const char* moduleEntryName = "vistamondMain";
using ModuleEntry = int (*)(int argc, char** argv);

// The folder of the loaded file that holds the given address (the program
// or a part), without a trailing slash; empty when it cannot be told.
std::string folderOfCode(const void* address);

// Loads the part at path and runs its main function on the command line.
// When it cannot be loaded, says why on standard error, naming the file,
// and returns 1.
int runModule(const std::string& path, int argc, char** argv);

} // namespace vistamond::app
