// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramRun.h"

#include <QFileInfo>
#include <QProcess>

namespace vistamond::test {

QString builtProgram()
{
    const QString binary = qEnvironmentVariable("VISTAMOND_BINARY");
    return !binary.isEmpty() && QFileInfo(binary).isExecutable() ? binary : QString();
}

QProcessEnvironment isolatedEnvironment(const QString& dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VISTAMOND_MACHINE"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // The machine the user chose last is remembered here.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome + QStringLiteral("/.config"));
    return environment;
}

ProgramRun runProgram(const QString& binary, const QStringList& arguments,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(binary, arguments);
    process.closeWriteChannel();
    ProgramRun result;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace vistamond::test
