// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "detach": forgets an attached machine; the drive or the disk
// image it was attached to is not touched.
#include "app/Verb.h"
#include "platform/AttachedMachines.h"

namespace vistamond::app {

int detachVerb(VerbContext& context)
{
    if (context.arguments.size() != 1) {
        context.err << "vistamond: detach takes the name of one machine (vistamond machines "
                       "lists them)\n";
        return 2;
    }
    const QString& name = context.arguments.front();
    QString source;
    for (const platform::AttachedMachine& machine : platform::attachedMachines()) {
        if (machine.name == name) {
            source = machine.source;
        }
    }
    if (const platform::Status detached = platform::detachMachine(name); !detached) {
        context.err << "vistamond: detach: " << detached.message() << "\n";
        return 1;
    }
    context.out << "Detached=" << name << "\n";
    if (!source.isEmpty()) {
        context.out << "Nothing on " << source << " was changed.\n";
    }
    return 0;
}

} // namespace vistamond::app
