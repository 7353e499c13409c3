// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <span>

namespace vistamond::core {
struct Program;
class Prompter;
class SettingsWindow;
} // namespace vistamond::core

namespace vistamond::app {

// How much of the start-up a verb needs before it runs. Every verb gets the
// machine, its folders and the start hooks; Settings adds what the main
// window's loading does without a window: the splash decision, the Startup
// folder and loadSettings (with its first-use preparation). Show loads the
// settings the same way but leaves the first-use set unmade, for verbs that
// only show something and so write nothing.
// Host is for the verbs that manage the machines themselves (attach,
// machines, detach): no machine is opened, and the context's program is an
// empty one with no drives. Files is for the verbs that work on host files
// alone (convert): no machine is opened either, but the command line is
// checked against the verb's words before the start, as for the others.
enum class StartUp { Machine, Show, Settings, Host, Files };

// What a verb is given. The verb writes its results to out and its errors
// to err (naming what was wrong) and returns the exit status: 0 success,
// 1 failure, 2 wrong arguments. A verb that changes the library or the
// system ends with the same end sequence as the main window; a verb that
// only shows something writes nothing.
struct VerbContext {
    core::Program& program;
    // The window-less stand-in for the main window that loadSettings applied
    // the view and the caption to; the end sequence reads the view from it.
    core::SettingsWindow& window;
    // Questions and warnings, on the terminal.
    core::Prompter& prompter;
    // The words after the verb's name.
    QStringList arguments;
    QTextStream& out;
    QTextStream& err;
};

using VerbFunction = int (*)(VerbContext&);

struct Verb {
    QString name;
    // For the usage text, such as "SET"; a verb whose text is empty takes no
    // arguments, and the command line refuses any before the start-up.
    QString arguments;
    QString summary; // one line for the usage text
    StartUp startUp;
    VerbFunction run;
};

// Every verb, in the order the usage text lists them (app/VerbList.h).
std::span<const Verb> verbs();

// The verb of that name, or nullptr.
const Verb* findVerb(const QString& name);

} // namespace vistamond::app
