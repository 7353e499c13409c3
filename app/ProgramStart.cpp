// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramStart.h"

#include "app/StartUpHooks.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "platform/AttachedMachines.h"
#include "platform/DiskPresence.h"
#include "platform/QemuExport.h"
#include "platform/Registry.h"

#include <QFileInfo>

namespace vistamond::app {

namespace {

platform::Result<platform::Machine> openMachine(const QString& machineOption)
{
    const QString folder = platform::Machine::chooseMachineFolder(machineOption);
    if (folder.isEmpty()) {
        return platform::Result<platform::Machine>::failure(
            platform::FileError::PathNotFound, QStringLiteral("no machine folder is given"));
    }
    // An attached machine that is not there is an error, never a new demo
    // machine under that name.
    if (platform::isMachineName(machineOption) && !QFileInfo(folder).isDir()) {
        return platform::Result<platform::Machine>::failure(
            platform::FileError::PathNotFound,
            QStringLiteral("no machine named \"%1\" is attached (vistamond machines lists them; "
                           "a folder is given with a '/', as ./%1)")
                .arg(machineOption));
    }
    return platform::Machine::open(QFileInfo(folder).absoluteFilePath());
}

platform::Status prepareProgram(core::Program& program, QTextStream& warnings)
{
    // A registry file that cannot be read would make every setting read as
    // its default and every write fail; say so now rather than run on a
    // guess.
    const platform::Registry registry(program.machine.registryFile());
    const platform::Result<bool> readable =
        registry.keyExists(platform::RegistryRoot::LocalMachine, core::settingsKeyPath);
    if (!readable) {
        return readable.status();
    }

    core::establishFolders(program);

    if (program.machine.origin() == platform::MachineOrigin::CreatedDemo) {
        if (const platform::Status done = demoMachineCreated(program); !done) {
            return done;
        }
    }
    if (const platform::Status made = program.machine.ensureProgramFolder(); !made) {
        warnings << "vistamond: warning: the program folder " << program.programFolder
                 << " could not be made: " << made.message() << "\n";
    } else if (const platform::Status help = ensureHelpDocument(program); !help) {
        warnings << "vistamond: warning: the help document could not be placed in "
                 << program.programFolder << ": " << help.message() << "\n";
    }
    removeImportLeftovers(program);
    warnings.flush();
    return platform::Status::success();
}

} // namespace

ProgramStart::ProgramStart(const QString& machineOption, QTextStream& warnings)
{
    platform::Result<platform::Machine> machine = openMachine(machineOption);
    if (!machine) {
        m_error = machine.message();
        return;
    }
    // A disk that is gone or another one is refused before anything reads
    // or writes the machine: its first use would make an empty original set.
    if (const platform::Status disk = platform::checkAttachedDisk(machine.value()); !disk) {
        m_error = disk.message();
        return;
    }
    m_machine.emplace(std::move(machine).value());
    // A disk only QEMU reads comes up while the rest starts.
    platform::startExportsEarly(*m_machine);
    m_program.emplace(*m_machine);
    if (const platform::Status prepared = prepareProgram(*m_program, warnings); !prepared) {
        m_error = prepared.message();
    }
}

} // namespace vistamond::app
