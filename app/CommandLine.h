// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vistamond::app {

// The command line: options, then an optional verb and its arguments.
// Everything after the verb's name belongs to the verb.
struct CommandLine {
    QString machineOption; // --machine DIR; empty when not given
    bool help = false;
    bool version = false;
    QString verb; // empty: open the main window
    QStringList arguments;
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    QString error; // names what was wrong when commandLine is empty
};

// Reads the words after the program's name.
CommandLineResult parseCommandLine(const QStringList& words);

// The usage text, with every verb of the table.
QString usageText();

} // namespace vistamond::app
