// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/SiblingTools.h"

#include "core/Program.h"
#include "install/StartUpActions.h"
#include "platform/AttachedMachines.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/Machine.h"

#include <QCoreApplication>
#include <QFile>

namespace vistamond::install {

namespace {

// The drive letters that the attached Windows itself has, as attach
// recorded them.
QString systemDrives(const platform::Machine& machine)
{
    QFile file(machine.iniFile());
    // A file that cannot be opened gives the same answer as a missing key, drive C alone, so a
    // lost record narrows the choice instead of failing.
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("C");
    }
    const QString drives =
        platform::IniFile(file.readAll())
            .value(QStringLiteral("Attached"), QStringLiteral("SystemDrives"), QStringLiteral("C"));
    // The result is a plain run of letters that the caller searches for one upper-case character,
    // so a stored "cd" has to become "CD" to match drive D.
    return drives.toUpper();
}

ToolAvailability unavailable(const QString& reason)
{
    return {false, reason};
}

} // namespace

ToolAvailability startUpActionAvailability(const core::Program& program, int option)
{
    // Only options 0 and 1 depend on a shortcut. Leaving here for others also keeps the index into
    // startUpActionTags below within the two real file names.
    if (option < 0 || option > 1) {
        return {};
    }
    const QString tool =
        option == 0 ? QStringLiteral("Boot Stepper") : QStringLiteral("Boot Shuffler");
    if (program.startupFolder.isEmpty()) {
        return unavailable(QCoreApplication::translate(
                               "Install", "This Windows names no Startup folder, so %1 cannot "
                                          "be started with it.")
                               .arg(tool));
    }
    const platform::AttachedMachine attached = platform::attachmentOf(program.machine);
    // An empty source means no attached Windows, and the disk checks below do not apply.
    if (attached.source.isEmpty()) {
        return {};
    }
    // The shortcut runs the tool from the program folder; that folder must
    // be on a drive of the attached Windows and hold the shortcut.
    const QChar drive =
        program.programFolder.isEmpty() ? QChar() : program.programFolder[0].toUpper();
    // With SystemDrives "C", a program folder on D: is refused; with "CD" it passes. An empty
    // program folder yields a null character and is refused too.
    if (drive.isNull() || !systemDrives(program.machine).contains(drive)) {
        return unavailable(QCoreApplication::translate(
                               "Install", "%1 is not installed inside the Windows on %2: "
                                          "Vistamond's folder %3 is on this computer, and "
                                          "Windows would report a missing program at every "
                                          "start.")
                               .arg(tool, attached.source, program.programFolder));
    }
    // The names are joined without a separator, so programFolder must already end in a backslash.
    const QString shortcut = program.programFolder + startUpActionTags[std::size_t(option)];
    const auto found = platform::entryInfo(program.machine, shortcut);
    // A folder that happens to bear the shortcut's name counts as missing.
    if (!found || found->isFolder) {
        return unavailable(
            QCoreApplication::translate("Install", "%1 is not on the disk of %2 (%3 is missing).")
                .arg(tool, attached.source, shortcut));
    }
    return {};
}

ToolAvailability deferredCopyAvailability(const core::Program& program)
{
    const platform::AttachedMachine attached = platform::attachmentOf(program.machine);
    if (attached.source.isEmpty()) {
        return {};
    }
    // No check of drives or files can change this answer, so for an attached Windows finishSession
    // always takes its branch without a Run entry.
    return unavailable(
        QCoreApplication::translate(
            "Install", "Latecopy would be started by a Run entry in the registry of the Windows "
                       "on %1, which Vistamond never writes; the wait and shutdown logos are "
                       "copied at once instead.")
            .arg(attached.source));
}

} // namespace vistamond::install
