// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main/StartProgram.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vistamond::core {
struct Program;
}

namespace vistamond::ui {

class MainWindow;

// The run-wide state of one machine, made by the program's start-up, for as
// long as the window shows that machine.
class OpenedProgram {
public:
    virtual ~OpenedProgram() = default;
    virtual core::Program& program() = 0;
};

// Opens a machine as --machine does (an attached machine's name, or a
// folder); on failure gives null and says why in error.
using ProgramOpener =
    std::function<std::unique_ptr<OpenedProgram>(const QString& machineOption, QString& error)>;

// The main window over the machine it shows. Choosing another machine in
// the window ends the session on the current one (the end sequence, as on
// closing) and rebuilds the program state and the window on the chosen one,
// in this process; the choice is remembered for the next start.
class MachineSession : public QObject {
    Q_OBJECT
public:
    // prepare is called on every main window made, before it loads (the
    // tests give it their prompter's answers and end).
    MachineSession(ProgramOpener opener, platform::ProgramStarter& starter,
                   const platform::Trash& trash, std::function<void(MainWindow&)> prepare = {});
    ~MachineSession() override;

    // Opens the first machine and shows the window, with the splash screen
    // as the start decides. False, with the reason in error, when the
    // machine cannot be opened.
    bool start(const QString& machineOption, QString& error, const StartOptions& options = {});

    // Reloads the window on an attached machine (empty: the demo machine).
    // A machine that cannot be opened is reported over the window, which
    // stays on the machine it shows. False then.
    bool switchTo(const QString& machineName);

    MainWindow* window() const { return m_window.get(); }
    core::Program* program() const { return m_opened ? &m_opened->program() : nullptr; }

private:
    void wire(MainWindow& window);

    ProgramOpener m_opener;
    platform::ProgramStarter& m_starter;
    const platform::Trash& m_trash;
    std::function<void(MainWindow&)> m_prepare;
    std::unique_ptr<OpenedProgram> m_opened;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace vistamond::ui
