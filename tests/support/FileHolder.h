// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program other than the test that holds a file open, as an emulator
// holds its disk image: a grandchild (as an emulator started by a launcher
// is), whose parent says its pid once it holds the file and waits for it.
// Stopped when the holder goes.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <csignal>

namespace vistamond::test {

class FileHolder {
public:
    // how: Python lines that open sys.argv[1] (the name path) as fd.
    FileHolder(const QString& path, const QString& how)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty()) {
            return;
        }
        const QString script = QStringLiteral("import os, sys, time, fcntl, struct\n"
                                              "ready, told = os.pipe()\n"
                                              "if os.fork():\n"
                                              "    os.close(told)\n"
                                              "    print(os.read(ready, 32).decode(), flush=True)\n"
                                              "    os.wait()\n"
                                              "    os._exit(0)\n"
                                              "path = sys.argv[1]\n%1\n"
                                              "os.write(told, str(os.getpid()).encode())\n"
                                              "time.sleep(120)\n")
                                   .arg(how);
        m_process.start(python, {QStringLiteral("-c"), script, path});
        if (m_process.waitForStarted() && m_process.waitForReadyRead(30000)) {
            m_pid = m_process.readAllStandardOutput().trimmed().toLongLong();
        }
    }
    ~FileHolder() { stop(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // The holding process; 0 when it could not be started (no python3).
    qint64 pid() const { return m_pid; }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(pid_t(m_pid), SIGKILL);
            m_pid = 0;
        }
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    qint64 m_pid = 0;
};

} // namespace vistamond::test
