// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "detach": forgets an attached machine; the drive or the disk
// image it was attached to is not touched.
#include "app/Verb.h"
#include "platform/MachineChoices.h"

namespace vistamond::app {

int detachVerb(VerbContext& context)
{
    if (context.arguments.size() != 1) {
        context.err << "vistamond: detach takes the name of one machine (vistamond machines "
                       "lists them)\n";
        return 2;
    }
    const QString& name = context.arguments.front();
    const platform::Result<QString> detached = platform::forgetMachine(name);
    if (!detached) {
        context.err << "vistamond: detach: " << detached.message() << "\n";
        return 1;
    }
    const QString& source = detached.value();
    context.out << "Detached=" << name << "\n";
    if (!source.isEmpty()) {
        context.out << "Nothing on " << source << " was changed.\n";
    }
    return 0;
}

} // namespace vistamond::app
