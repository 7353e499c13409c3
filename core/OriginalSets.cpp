// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OriginalSets.h"

#include "core/Program.h"
#include "core/Settings.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"

namespace vistamond::core {

namespace {

// The attached machine's name; empty for a machine that is not attached.
QString attachedName(const Program& program)
{
    const platform::AttachedMachine attached = platform::attachmentOf(program.machine);
    // The source decides, not the name: a machine without a source counts as not attached even if
    // a name is present.
    return attached.source.isEmpty() ? QString() : attached.name;
}

} // namespace

QString originalSetName(const Program& program)
{
    const QString name = attachedName(program);
    return name.isEmpty() ? originalLogosSet
                          : QStringLiteral("%1 (%2)").arg(originalLogosSet, name);
}

bool isAnotherMachinesOriginals(const QString& ownOriginals, const QString& setName)
{
    const QString prefix = originalLogosSet + QStringLiteral(" (");
    // The prefix includes " (", so the plain "Original Logos" never counts as another machine's.
    if (!setName.startsWith(prefix, Qt::CaseInsensitive) || !setName.endsWith(u')')) {
        return false;
    }
    // For "Original Logos (WIN98)", a set "original logos (win98)" is its own and "Original Logos
    // (WIN95)" is not.
    return setName.compare(ownOriginals, Qt::CaseInsensitive) != 0;
}

} // namespace vistamond::core
