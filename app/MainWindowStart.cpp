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
    platform::Result<platform::Machine> machine = openMachine(commandLine.machineOption);
    if (!machine) {
        err << "vistamond: " << machine.message() << "\n";
        return 1;
    }
    core::Program program(machine.value());
    if (const platform::Status prepared = prepareProgram(program, err); !prepared) {
        err << "vistamond: " << prepared.message() << "\n";
        return 1;
    }
    err << "vistamond: the machine in " << program.machine.folder()
        << " is ready; the main window is not part of this build yet. See vistamond --help "
           "for what the command line can do.\n";
    return 0;
}

} // namespace vistamond::app
