// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace vistamond::test {

// Finds the built program through an environment variable, prepares environments that point at a
// test's own folder, and runs the program to its end with its output captured. SetUp looks the
// program up for each test, and an empty path means the test is skipped. offscreenEnvironment
// starts from isolatedEnvironment, so both redirect the same folders.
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
    // Disk exports are made under the runtime folder when there is one: the
    // data folder holds them instead.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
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
        // The second wait lets the killed child end before the QProcess is destroyed.
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    // exitCode() has no meaning after a crash, so the exit status is asked first.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QProcessEnvironment offscreenEnvironment(const QString& dataHome)
{
    QProcessEnvironment environment = isolatedEnvironment(dataHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

bool writeHostFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // write() returns the number of bytes taken, or -1, so a partial write counts as failure.
    // Empty bytes succeed and leave an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void ProgramTest::SetUp()
{
    binary = builtProgram();
    if (binary.isEmpty()) {
        // GTEST_SKIP returns from SetUp, so the folder is not checked for a skipped test.
        GTEST_SKIP() << "VISTAMOND_BINARY does not name the built vistamond program";
    }
    ASSERT_TRUE(dir.isValid());
}

} // namespace vistamond::test
