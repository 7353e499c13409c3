// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: reads the command line, then runs one verb without
// windows or opens the main window.
#include "app/CommandLine.h"
#include "app/MainWindowStart.h"
#include "app/PreviewVerb.h"
#include "app/ProgramStart.h"
#include "app/TerminalPrompter.h"
#include "app/Verb.h"
#include "core/Program.h"
#include "core/SettingsWindow.h"
#include "core/StartUp.h"
#include "platform/Machine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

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
    if (app::verbOpensWindow(commandLine)) {
        if (const QString reason = app::windowUnavailableReason(); !reason.isEmpty()) {
            err << "vistamond: " << reason << "\n";
            return 1;
        }
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream in(stdin);
    const app::Verb* verb = app::findVerb(commandLine.verb);

    app::TerminalPrompter prompter(in, err);
    if (verb->startUp == app::StartUp::Host) {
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

} // namespace

int main(int argc, char** argv)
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
    if (commandLine.verb.isEmpty()) {
        return app::runWithWindows(argc, argv, commandLine);
    }
    return runVerb(argc, argv, commandLine);
}
