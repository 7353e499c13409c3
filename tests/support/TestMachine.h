// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Machine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace vistamond::test {

// One drive of a test machine: its letter and its machine.ini type name.
struct TestDrive {
    QChar letter;
    QString type = QStringLiteral("fixed");
};

// A small machine in a temporary folder: machine.ini mapping each drive to a
// folder drive_<letter> beside it, with C:\WINDOWS, C:\WINDOWS\TEMP and the
// program folder C:\Program Files\Vistamond in place. Tests build the rest
// of what they need with the helpers, by drive path.
class TestMachine {
public:
    explicit TestMachine(QList<TestDrive> drives = {{QLatin1Char('C')}});

    // Whether the machine could be opened; message() says why not.
    bool ok() const { return m_machine.has_value(); }
    const QString& message() const { return m_message; }

    platform::Machine& machine() { return *m_machine; }
    const QString& folder() const { return m_folderPath; }

    // The host path of a drive path of this machine, made without the
    // machine layer so that tests can check what it did.
    QString host(const QString& drivePath) const;

    // Creates a folder (and those above it), or a file with the bytes.
    bool makeFolder(const QString& drivePath) const;
    bool writeFile(const QString& drivePath, const QByteArray& bytes = {}) const;
    bool exists(const QString& drivePath) const;

private:
    QTemporaryDir m_dir;
    QString m_folderPath;
    std::optional<platform::Machine> m_machine;
    QString m_message;
};

} // namespace vistamond::test
