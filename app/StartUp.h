// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"
#include "platform/Machine.h"

#include <QString>
#include <QTextStream>

namespace vistamond::core {
struct Program;
}

namespace vistamond::app {

// Opens the machine the command line chose (--machine DIR, else
// $VISTAMOND_MACHINE, else the default folder). A folder that does not
// exist is created as the demo machine; a malformed machine.ini fails with
// its file and line.
platform::Result<platform::Machine> openMachine(const QString& machineOption);

// The start-up every run shares, with windows or without: checks that the
// machine's registry file can be read (a malformed one fails with its file
// and line, and nothing is written), establishes the program folder, the
// Windows folder and the help file, completes a just-created demo machine,
// and makes sure the program folder exists and holds the help document.
// Problems that do not stop the program are written to warnings.
platform::Status prepareProgram(core::Program& program, QTextStream& warnings);

} // namespace vistamond::app
