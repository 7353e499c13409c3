// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "machines": the demo machine and every attached machine, with
// what each is attached to; '*' marks the one used without --machine.
#include "app/Verb.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/MachineChoices.h"

#include <QDir>
#include <QFileInfo>

namespace vistamond::app {

int machinesVerb(VerbContext& context)
{
    const QString chosen =
        QDir::cleanPath(QFileInfo(platform::Machine::chooseMachineFolder({})).absoluteFilePath());
    const auto mark = [&](const QString& folder) {
        return QDir::cleanPath(folder) == chosen ? QStringLiteral("* ") : QStringLiteral("  ");
    };
    const QString demo = platform::Machine::defaultMachineFolder();
    for (const platform::MachineChoice& choice : platform::machineChoices()) {
        context.out << mark(choice.folder)
                    << (choice.name.isEmpty() ? QStringLiteral("(demo machine)") : choice.name)
                    << "\t" << choice.attachedTo << "\n";
    }
    if (!chosen.startsWith(platform::attachedMachinesFolder() + u'/') && chosen != demo) {
        context.out << "* (from VISTAMOND_MACHINE)\t" << chosen << "\n";
    }
    return 0;
}

} // namespace vistamond::app
