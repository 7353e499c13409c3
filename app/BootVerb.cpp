// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "boot": starts the attached machine's emulator, detached, so
// that the logos just installed show at its start; with --emulator, first
// sets the command the machine keeps for it.
#include "app/Verb.h"
#include "core/Program.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"

namespace vistamond::app {

// Reads an optional emulator command, stores it for the machine in use, then starts that machine's
// emulator and prints the started value and the log's path. A wrong word returns 2 before anything
// is stored or started. The command is stored before the start, so it is kept even when the start
// then fails.
int bootVerb(VerbContext& context)
{
    const QStringList& words = context.arguments;
    QString command;
    // Kept apart from the command's text, so that an empty command still counts as given and goes
    // to setEmulatorCommand.
    bool setting = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        // As the last word, "--emulator" has no value and falls through to the usage error. When
        // the option is repeated, the last command wins.
        if (word == u"--emulator" && i + 1 < words.size()) {
            command = words[++i];
            setting = true;
        } else if (word.startsWith(u"--emulator=")) {
            command = word.mid(11);
            setting = true;
        } else {
            context.err << "vistamond: usage: vistamond boot [--emulator COMMAND]\n";
            return 2;
        }
    }
    const platform::Machine& machine = context.program.machine;
    if (setting) {
        // Only a machine with a recorded source can be given a command; this is tested first, so
        // that nothing is stored for another.
        if (platform::attachmentOf(machine).source.isEmpty()) {
            context.err << "vistamond: boot: this machine is not attached to a Windows disk; "
                           "attach one with vistamond attach IMAGE --emulator '"
                        << platform::exampleEmulatorCommand << "'\n";
            return 1;
        }
        if (const platform::Status set = platform::setEmulatorCommand(machine, command); !set) {
            context.err << "vistamond: boot: " << set.message() << "\n";
            return 1;
        }
        context.out << "Emulator=" << command << "\n";
    }
    const platform::Result<qint64> started = platform::startEmulator(machine);
    if (!started) {
        context.err << "vistamond: boot: " << started.message() << "\n";
        return 1;
    }
    context.out << "Started=" << started.value() << "\n";
    context.out << "Log=" << machine.folder() << "/emulator.log\n";
    return 0;
}

} // namespace vistamond::app
