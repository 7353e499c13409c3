// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Usage.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vistamond::app {
namespace {

// Builds the command line's help text as a std::string, with no Qt type involved. The verb list is
// expanded at compile time into a constexpr table, which plainUsageText reads twice: once to
// settle the width of the left column, then again to append each verb with its summary. The text
// keeps the list's order, so a verb added to the list shows up without a change to this code.
struct VerbLine {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
};

// The expansion uses three of the macro's five values. The function and the start-up level are
// dropped unread, so neither has to be declared here.
constexpr std::array verbLines = {
#define VISTAMOND_VERB(function, name, arguments, summary, startUp)                                \
    VerbLine{name, arguments, summary},
#include "app/VerbList.h"
#undef VISTAMOND_VERB
};

} // namespace

std::string plainUsageText()
{
    std::string text = "Usage: vistamond [--machine DIR] [VERB [ARGUMENTS]]\n"
                       "\n"
                       "Without a verb, Vistamond opens its main window.\n"
                       "\n"
                       "Options:\n"
                       "  --machine DIR  the machine folder (default: $VISTAMOND_MACHINE, then\n"
                       "                 $XDG_DATA_HOME/vistamond/machine); a folder that does\n"
                       "                 not exist is created as a demo machine\n"
                       "  --help         show this text\n"
                       "  --version      show the version\n"
                       "  -style NAME    one of Qt's own options (-platform NAME, -stylesheet\n"
                       "                 FILE, -reverse, ...), passed on to Qt\n"
                       "\n"
                       "Verbs:\n";
    const auto shown = [](const VerbLine& verb) {
        std::string line(verb.name);
        if (!verb.arguments.empty()) {
            line += ' ';
            line += verb.arguments;
        }
        return line;
    };
    // A verb with many options is not let widen the column: its summary
    // goes on the next line.
    constexpr size_t widest = 40;
    size_t width = 0;
    for (const VerbLine& verb : verbLines) {
        // Only lines of at most 40 characters count. With the present list the longest of these is
        // "startup-logo [on|off] [--yes]", which makes the width 29.
        if (const size_t size = shown(verb).size(); size <= widest) {
            width = std::max(width, size);
        }
    }
    for (const VerbLine& verb : verbLines) {
        std::string line = shown(verb);
        // Only the lines skipped in the first pass can exceed the width; their summary is indented
        // by 2 + width + 2 to meet the column.
        if (line.size() > width) {
            text += "  " + line + "\n  " + std::string(width, ' ') + "  ";
        } else {
            line.resize(width, ' ');
            text += "  " + line + "  ";
        }
        text += verb.summary;
        text += '\n';
    }
    return text;
}

} // namespace vistamond::app
