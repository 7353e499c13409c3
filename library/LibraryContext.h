// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything a set list operation works on, passed by reference: the
// run-wide program state, the set list, the window that shows it, the
// question seam and the Trash.

namespace vistamond::core {
struct Program;
class Prompter;
} // namespace vistamond::core

namespace vistamond::platform {
class Trash;
}

namespace vistamond::library {

class SetListModel;
class ListWindow;

struct LibraryContext {
    core::Program& program;
    SetListModel& list;
    ListWindow& window;
    core::Prompter& prompter;
    const platform::Trash& trash;
};

} // namespace vistamond::library
