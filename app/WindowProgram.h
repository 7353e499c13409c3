// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The windows' program state for one machine: the start every run shares,
// held for as long as the main window shows that machine.

#include "app/ProgramStart.h"
#include "ui/main/MachineSession.h"

#include <QTextStream>

#include <memory>

namespace vistamond::app {

class WindowProgram : public ui::OpenedProgram {
public:
    WindowProgram(const QString& machineOption, QTextStream& warnings)
        : m_start(machineOption, warnings)
    {
    }
    bool ok() const { return m_start.ok(); }
    const QString& error() const { return m_start.error(); }
    core::Program& program() override { return m_start.program(); }

private:
    ProgramStart m_start;
};

// The session's opener: ProgramStart on the machine option, its warnings to
// the given stream.
inline ui::ProgramOpener windowProgramOpener(QTextStream& warnings)
{
    return [&warnings](const QString& machineOption,
                       QString& error) -> std::unique_ptr<ui::OpenedProgram> {
        auto opened = std::make_unique<WindowProgram>(machineOption, warnings);
        if (!opened->ok()) {
            error = opened->error();
            return nullptr;
        }
        return opened;
    };
}

} // namespace vistamond::app
