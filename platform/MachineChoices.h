// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machines a user can choose between, as the verbs and the main window
// both show them: the demo machine first, then every attached machine with
// what it is attached to.

#include "platform/FileError.h"

#include <QList>
#include <QString>

namespace vistamond::platform {

class Machine;
struct AttachedMachine;

struct MachineChoice {
    // The attached machine's name; empty for the demo machine.
    QString name;
    // The machine folder on the host.
    QString folder;
    // What it is attached to, for the user: "drive /media/ann/WIN98",
    // "disk image /home/ann/win98.img", "made by hand: <folder>", or for
    // the demo machine its folder (and whether it is made at first use).
    QString attachedTo;
    // The mounted drive's folder or the image file; empty otherwise.
    QString source;
    bool image = false;
};

// What an attached machine is attached to, as MachineChoice::attachedTo.
QString describeAttachment(const AttachedMachine& machine);

// The demo machine, then the attached machines in name order.
QList<MachineChoice> machineChoices();

// Whether a machine folder is the one of a choice (the same folder after
// cleaning both paths).
bool isSameMachineFolder(const QString& a, const QString& b);

// What the main window's title names for a machine: "NAME (disk.img)" for
// an attached machine (the last component of what it is attached to),
// "NAME" for one made by hand under the attached machines' folder; empty
// for the demo machine and any other folder.
QString machineCaption(const Machine& machine);

// Forgets the attached machine `name` (detachMachine) and gives what it was
// attached to, empty when machine.ini named nothing. The disk is not
// touched.
Result<QString> forgetMachine(const QString& name);

} // namespace vistamond::platform
