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
    // --help after a verb: show that verb's usage and run nothing.
    bool verbHelp = false;
    QStringList arguments;
    // Qt's own options (-style, -platform, -stylesheet, ...), with their
    // values, in the order given. Qt reads them itself from argv when it
    // makes the application object; they are kept here so that they are
    // not taken for a verb or refused as unknown.
    QStringList qtOptions;
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    QString error; // names what was wrong when commandLine is empty
};

// Whether a word names one of Qt's standard command-line options, and
// whether that option takes a value in the next word.
enum class QtOption { None, Flag, WithValue };
QtOption qtOption(const QString& word);

// Reads the words after the program's name.
CommandLineResult parseCommandLine(const QStringList& words);

// The usage text, with every verb of the table.
QString usageText();

struct Verb;
// The usage of one verb, for "vistamond VERB --help".
QString verbUsageText(const Verb& verb);

} // namespace vistamond::app
