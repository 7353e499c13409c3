// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the verbs' and of the windows' part (app/ModuleLoader.h):
// reads the command line, then runs one verb without windows or opens the
// main window. The verbs' part is built without the windows
// (VISTAMOND_WINDOWLESS) and hands a command line that wants a window to
// the windows' part, before it has made anything of its own.
#include "app/CommandLine.h"
#include "app/ModuleLoader.h"
#include "app/PreviewVerb.h"
#include "app/ProgramStart.h"
#include "app/TerminalPrompter.h"
#include "app/Verb.h"
#include "core/Program.h"
#include "core/SettingsWindow.h"
#include "core/StartUp.h"
#include "platform/Machine.h"

#include <QFileInfo>

#ifndef VISTAMOND_WINDOWLESS
#include "app/MainWindowStart.h"

#include <QApplication>
#endif
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace vistamond;

// Runs one verb after the start-up it asks for; only the boot preview
// opens a window.
int runVerb(int& argc, char** argv, const app::CommandLine& commandLine)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Only a verb with a window needs the windowing application, and it
    // says so plainly where there is no display rather than aborting.
    std::unique_ptr<QCoreApplication> application;
#ifndef VISTAMOND_WINDOWLESS
    if (app::verbOpensWindow(commandLine)) {
        if (const QString reason = app::windowUnavailableReason(); !reason.isEmpty()) {
            err << "vistamond: " << reason << "\n";
            return 1;
        }
        application = std::make_unique<QApplication>(argc, argv);
    }
#endif
    if (!application) {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream in(stdin);
    const app::Verb* verb = app::findVerb(commandLine.verb);

    app::TerminalPrompter prompter(in, err);
    if (verb->startUp == app::StartUp::Host || verb->startUp == app::StartUp::Files) {
        platform::Machine noMachine;
        core::Program program(noMachine);
        core::RecordingSettingsWindow window;
        app::VerbContext context{program, window, prompter, commandLine.arguments, out, err};
        const int status = verb->run(context);
        out.flush();
        err.flush();
        return status;
    }

    app::ProgramStart start(commandLine.machineOption, err);
    if (!start.ok()) {
        err << "vistamond: " << start.error() << "\n";
        return 1;
    }
    core::Program& program = start.program();

    core::RecordingSettingsWindow window;
    if (verb->startUp != app::StartUp::Machine) {
        core::readSplashDecision(program);
        core::loadWithoutWindows(program, window,
                                 verb->startUp == app::StartUp::Show ? core::FirstUse::InMemoryOnly
                                                                     : core::FirstUse::Prepare);
    }

    app::VerbContext context{program, window, prompter, commandLine.arguments, out, err};
    const int status = verb->run(context);
    out.flush();
    err.flush();
    return status;
}

QStringList wordsOf(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        words.push_back(QString::fromLocal8Bit(argv[i]));
    }
    return words;
}

#ifdef VISTAMOND_WINDOWLESS
// Whether the start would make the demo machine: its logos are drawn with
// Qt Gui, so the windows' part runs that command line.
bool startMakesDemoMachine(const app::CommandLine& commandLine)
{
    const app::Verb* verb = app::findVerb(commandLine.verb);
    if (!verb || verb->startUp == app::StartUp::Host || verb->startUp == app::StartUp::Files) {
        return false;
    }
    const QString folder = platform::Machine::chooseMachineFolder(commandLine.machineOption);
    return !folder.isEmpty() && !QFileInfo::exists(folder);
}

// The windows' part, beside this one.
int runWindowsPart(int argc, char** argv)
{
    const std::string folder = app::folderOfCode(reinterpret_cast<const void*>(&runWindowsPart));
    return app::runModule((folder.empty() ? std::string(".") : folder) + "/libvistamond-windows.so",
                          argc, argv);
}
#endif

} // namespace

extern "C" __attribute__((visibility("default"))) int vistamondMain(int argc, char** argv)
{
    const app::CommandLineResult parsed = app::parseCommandLine(wordsOf(argc, argv));
    if (!parsed.commandLine) {
        std::fprintf(stderr, "vistamond: %s\nTry 'vistamond --help'.\n", qPrintable(parsed.error));
        return 2;
    }
    const app::CommandLine& commandLine = *parsed.commandLine;
    if (commandLine.help) {
        std::fputs(qPrintable(app::usageText()), stdout);
        return 0;
    }
    if (commandLine.verbHelp) {
        std::fputs(qPrintable(app::verbUsageText(*app::findVerb(commandLine.verb))), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("vistamond %s\n", VISTAMOND_VERSION);
        return 0;
    }
#ifdef VISTAMOND_WINDOWLESS
    if (commandLine.verb.isEmpty() || app::verbOpensWindow(commandLine) ||
        startMakesDemoMachine(commandLine)) {
        return runWindowsPart(argc, argv);
    }
#else
    if (commandLine.verb.isEmpty()) {
        return app::runWithWindows(argc, argv, commandLine);
    }
#endif
    return runVerb(argc, argv, commandLine);
}
