// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Program.h"
#include "platform/Machine.h"

#include <QString>
#include <QTextStream>

#include <optional>

namespace vistamond::app {

// The start-up every run shares, with windows or without. It opens the
// machine the command line chose (--machine DIR, else $VISTAMOND_MACHINE,
// else the default folder; a folder that does not exist is created as the
// demo machine), checks that the machine's registry file can be read,
// establishes the program folder, the Windows folder and the help file,
// completes a just-created demo machine, and makes sure the program folder
// exists and holds the help document.
//
// A malformed machine.ini or registry.reg stops the start with a message
// naming the file and line, and nothing is written. Problems that do not
// stop the program are written to warnings.
class ProgramStart {
public:
    ProgramStart(const QString& machineOption, QTextStream& warnings);
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    // What stopped the start, for a person.
    const QString& error() const { return m_error; }

    core::Program& program() { return *m_program; }

private:
    std::optional<platform::Machine> m_machine;
    std::optional<core::Program> m_program;
    QString m_error;
};

} // namespace vistamond::app
