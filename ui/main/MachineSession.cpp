// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MachineSession.h"

#include <QCoreApplication>

#include "core/Program.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/QemuExport.h"
#include "ui/main/MainWindow.h"

#include <algorithm>

namespace vistamond::ui {

MachineSession::MachineSession(ProgramOpener opener, platform::ProgramStarter& starter,
                               const platform::Trash& trash,
                               std::function<void(MainWindow&)> prepare)
    : m_opener(std::move(opener)), m_starter(starter), m_trash(trash), m_prepare(std::move(prepare))
{
}

MachineSession::~MachineSession()
{
    // The window refers to the program state, so it goes first.
    m_window.reset();
    m_opened.reset();
}

void MachineSession::wire(MainWindow& window)
{
    if (m_prepare) {
        m_prepare(window);
    }
    // The choice is made inside the window's own command; the window is
    // replaced once that command has returned.
    window.setMachineSwitch([this](const QString& name) {
        QMetaObject::invokeMethod(
            this, [this, name] { switchTo(name); }, Qt::QueuedConnection);
    });
}

bool MachineSession::start(const QString& machineOption, QString& error,
                           const StartOptions& options)
{
    m_opened = m_opener(machineOption, error);
    if (!m_opened) {
        return false;
    }
    StartOptions withWiring = options;
    withWiring.windowMade = [this](MainWindow& window) { wire(window); };
    m_window = startProgram(m_opened->program(), m_starter, m_trash, withWiring);
    return true;
}

bool MachineSession::switchTo(const QString& machineName)
{
    // The demo machine is given by its folder, so that neither
    // VISTAMOND_MACHINE nor the remembered choice stands in for it.
    const QString option =
        machineName.isEmpty() ? platform::Machine::defaultMachineFolder() : machineName;
    QString error;
    // The chosen machine is opened before the current one is let go, so a
    // machine that cannot be opened leaves the window as it was.
    std::unique_ptr<OpenedProgram> next = m_opener(option, error);
    if (!next) {
        if (m_window) {
            m_window->prompter().warn(QCoreApplication::translate(
                                          "MachineSession", "The machine could not be opened:\n%1")
                                          .arg(error));
        }
        return false;
    }
    QPoint position;
    if (m_window) {
        position = m_window->pos();
        m_window->finishForSwitch();
        m_window->hide();
        m_window.reset();
    }
    // The disks of the machine left are let go of; one the next machine
    // shares keeps its export.
    if (m_opened) {
        const QList<platform::Drive>& staying = next->program().machine.drives();
        for (const platform::Drive& drive : m_opened->program().machine.drives()) {
            const bool shared =
                std::any_of(staying.cbegin(), staying.cend(), [&](const platform::Drive& other) {
                    return other.image == drive.image;
                });
            if (drive.onImage() && !shared) {
                platform::stopExport(drive.image);
            }
        }
    }
    m_opened = std::move(next);
    m_window = std::make_unique<MainWindow>(m_opened->program(), m_starter, m_trash);
    wire(*m_window);
    m_window->initialize();
    m_window->move(position);
    m_window->show();
    if (const platform::Status remembered = platform::rememberMachine(machineName); !remembered) {
        m_window->prompter().warn(
            QCoreApplication::translate(
                "MachineSession", "The choice of this machine could not be remembered for the next "
                                  "start:\n%1")
                .arg(remembered.message()));
    }
    return true;
}

} // namespace vistamond::ui
