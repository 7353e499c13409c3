// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes a host folder refuse new entries for the length of a scope, as a
// read-only mount would: by its mode, or where the tests run as root (whom
// modes do not stop) by the immutable flag. ok() is false when neither
// works here; the test then skips.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace vistamond::test {

class Unwritable {
public:
    explicit Unwritable(const QString& folder) : m_folder(folder)
    {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        if (refusesNewFiles()) {
            m_ok = true;
            return;
        }
        restoreMode();
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {"+i", m_folder}) == 0;
        m_ok = m_immutable && refusesNewFiles();
    }

    ~Unwritable()
    {
        if (m_immutable) {
            QProcess::execute(QStringLiteral("chattr"), {"-i", m_folder});
        }
        restoreMode();
    }

    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    bool ok() const { return m_ok; }

private:
    bool refusesNewFiles() const
    {
        QFile probe(m_folder + QStringLiteral("/.probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            return false;
        }
        return true;
    }

    void restoreMode() const
    {
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    }

    QString m_folder;
    bool m_immutable = false;
    bool m_ok = false;
};

} // namespace vistamond::test
