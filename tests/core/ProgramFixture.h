// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Program.h"
#include "core/StartUp.h"
#include "tests/support/TestMachine.h"

#include <QFile>

#include <memory>
#include <optional>

namespace vistamond::test {

// A test machine with a Program whose folders are established as at every
// start (program folder, Windows folder, help file).
class ProgramOnMachine {
public:
    // If the machine cannot be opened, no Program is made and ok() stays false; message() then
    // comes from the machine.
    ProgramOnMachine()
    {
        if (m_machine.ok()) {
            m_program = std::make_unique<core::Program>(m_machine.machine());
            core::establishFolders(*m_program);
        }
    }

    bool ok() const { return m_program != nullptr; }
    const QString& message() const { return m_machine.message(); }
    platform::Machine& machine() { return m_machine.machine(); }
    // Valid only once ok() has returned true; otherwise the pointer is null.
    core::Program& program() { return *m_program; }

    QString hostPath(const QString& drivePath) const { return m_machine.host(drivePath); }
    bool writeFile(const QString& drivePath, const QByteArray& bytes) const
    {
        return m_machine.writeFile(drivePath, bytes);
    }
    bool makeFolder(const QString& drivePath) const { return m_machine.makeFolder(drivePath); }
    bool exists(const QString& drivePath) const { return m_machine.exists(drivePath); }
    // nullopt means the file could not be opened, while an empty file gives an empty array.
    std::optional<QByteArray> readFile(const QString& drivePath) const
    {
        QFile file(m_machine.host(drivePath));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }

private:
    TestMachine m_machine;
    // Declared after the machine so that it is destroyed first, as the Program is built on that
    // machine.
    std::unique_ptr<core::Program> m_program;
};

} // namespace vistamond::test
