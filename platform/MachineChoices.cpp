// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MachineChoices.h"

#include "platform/AttachedMachines.h"
#include "platform/Machine.h"

#include <QDir>
#include <QFileInfo>

namespace vistamond::platform {

// Turns the demo machine and the attached machines into what the user is shown: list entries,
// descriptions and captions. The list and forgetMachine() each ask attachedMachines() afresh, so
// no state is kept here. An empty source means there is no drive or image to name.
QString describeAttachment(const AttachedMachine& machine)
{
    if (machine.source.isEmpty()) {
        return QStringLiteral("made by hand: ") + machine.folder;
    }
    return (machine.image ? QStringLiteral("disk image ") : QStringLiteral("drive ")) +
           machine.source;
}

QList<MachineChoice> machineChoices()
{
    QList<MachineChoice> choices;
    const QString demo = Machine::defaultMachineFolder();
    choices.push_back(
        {QString(), demo,
         demo + (QFileInfo(demo).isDir() ? QString() : QStringLiteral(" (made at its first use)")),
         QString(), false});
    for (const AttachedMachine& machine : attachedMachines()) {
        choices.push_back({machine.name, machine.folder, describeAttachment(machine),
                           machine.source, machine.image});
    }
    return choices;
}

bool isSameMachineFolder(const QString& a, const QString& b)
{
    // Compares path text only: "/m/a/" and "/m/b/../a" both become "/m/a", but symbolic links are
    // not resolved.
    const auto clean = [](const QString& path) {
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    };
    return clean(a) == clean(b);
}

QString machineCaption(const Machine& machine)
{
    const QString folder = QDir::cleanPath(QFileInfo(machine.folder()).absoluteFilePath());
    const QString attachedRoot = QDir::cleanPath(attachedMachinesFolder());
    const AttachedMachine attachment = attachmentOf(machine);
    if (attachment.source.isEmpty()) {
        // Only a direct child of the attached machines' folder counts; a folder deeper down gets
        // no caption.
        if (QFileInfo(folder).absolutePath() == attachedRoot) {
            return QFileInfo(folder).fileName();
        }
        return QString();
    }
    const QString source = QDir::cleanPath(attachment.source);
    // A source of "/" has no last component, so the whole path is shown instead.
    const QString shown =
        QFileInfo(source).fileName().isEmpty() ? source : QFileInfo(source).fileName();
    // Both values go in with one arg() call, so a "%2" inside the name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(attachment.name, shown);
}

Result<QString> forgetMachine(const QString& name)
{
    QString source;
    // Looked up before detaching, while the machine is still listed. An unknown name leaves source
    // empty and detachMachine() decides the outcome.
    for (const AttachedMachine& machine : attachedMachines()) {
        if (machine.name == name) {
            source = machine.source;
        }
    }
    if (const Status detached = detachMachine(name); !detached) {
        return Result<QString>(detached);
    }
    return Result<QString>(source);
}

} // namespace vistamond::platform
