// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowStart.h"

#include "app/StartUp.h"
#include "core/Program.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace vistamond::app {

int runWithWindows(int& argc, char** argv, const CommandLine& commandLine)
{
    // Until the main window is built this prepares the machine, so that the
    // verbs find it, and says what can be done.
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    ProgramStart start(commandLine.machineOption, err);
    if (!start.ok()) {
        err << "vistamond: " << start.error() << "\n";
        return 1;
    }
    const core::Program& program = start.program();
    err << "vistamond: the machine in " << program.machine.folder()
        << " is ready; the main window is not part of this build yet. See vistamond --help "
           "for what the command line can do.\n";
    return 0;
}

} // namespace vistamond::app
