// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "machine": describes the machine (the start-up has created it
// when its folder did not exist).
#include "app/Verb.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "platform/Machine.h"

namespace vistamond::app {

int machineVerb(VerbContext& context)
{
    const core::Program& program = context.program;
    const platform::Machine& machine = program.machine;
    QTextStream& out = context.out;
    out << "Folder=" << machine.folder() << "\n";
    out << "MachineFile=" << machine.iniFile() << "\n";
    out << "RegistryFile=" << machine.registryFile() << "\n";
    for (const platform::Drive& drive : machine.drives()) {
        out << "Drive=" << drive.letter << ": " << platform::driveTypeName(drive.type) << " "
            << drive.hostRoot << "\n";
    }
    out << "WindowsFolder=" << program.windowsFolder << "\n";
    out << "ProgramFolder=" << program.programFolder << "\n";
    out << "TempFolder=" << core::withTrailingBackslash(machine.tempFolder()) << "\n";
    out << "HelpFile=" << program.helpFile << "\n";
    return 0;
}

} // namespace vistamond::app
