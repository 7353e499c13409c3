// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settings.h"

#include <QString>

namespace vistamond::platform {
class Machine;
}

namespace vistamond::core {

// The state that lives for the whole run, created once by the program's
// entry and passed by reference to every operation that needs it. There is
// no other copy of any of it.
struct Program {
    explicit Program(platform::Machine& machine) : machine(machine) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The Windows 9x system the program manages.
    platform::Machine& machine;

    // The settings record (loadSettings fills it, saveSettings writes it).
    // Its defaultLogoSet is the in-memory default set name.
    Settings settings;

    // The folder holding the program file, ending with "\".
    QString programFolder;
    // The Windows folder, ending with "\".
    QString windowsFolder;
    // The program folder followed by "vistamond.hlp"; it need not exist.
    QString helpFile;
    // The user's Startup folder, ending with "\", or empty when the machine's
    // registry names none. Set while the main window loads.
    QString startupFolder;

    // The path of the picture on which a picture action was last requested.
    QString currentPicturePath;

    QString& defaultSetName() { return settings.defaultLogoSet; }
    // Names the set just installed as the default set. The end sequence then
    // writes it even when another copy of the program saved a name meanwhile.
    void assignDefaultSet(const QString& name)
    {
        settings.defaultLogoSet = name;
        settings.baseline.assigned.insert(QStringLiteral("DefaultLogoSet"));
    }
    const QString& defaultSetName() const { return settings.defaultLogoSet; }
};

} // namespace vistamond::core
