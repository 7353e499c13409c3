// SPDX-License-Identifier: GPL-3.0-or-later
// The built program installs logo sets onto a disk image and is killed at
// random moments, again and again: fsck.fat must find the file system clean
// (apart from, at most, the clusters of the one temporary file a killed
// tool was writing), each system file must be whole (the old set's or the
// new one's), and the next run must clear what the killed one left.
#include "tests/platform/DiskImageFixture.h"
#include "tests/platform/MachineFixture.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <random>

#include <signal.h>
#include <unistd.h>

namespace vistamond::platform::test {
namespace {

const char* const members[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
const char* const onDisk[] = {"::/LOGO.SYS", "::/WINDOWS/LOGOW.SYS", "::/WINDOWS/LOGOS.SYS"};

using vistamond::test::logoPicture;
using vistamond::test::writeHostFile;

// What fsck.fat reported beyond a clean run, when all of it is about
// clusters that no file holds (what a tool killed while writing a new file
// leaves): the number of such clusters; -1 for any other finding.
int lostClusters(const QString& report)
{
    int lost = 0;
    static const QRegularExpression reclaimed(QStringLiteral("Reclaimed (\\d+) unused clusters"));
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("fsck.fat ")) ||
            line.contains(QLatin1String(" files, ")) ||
            line.contains(QLatin1String("Leaving filesystem unchanged")) ||
            line.contains(QLatin1String("Free cluster summary")) ||
            line.trimmed().startsWith(QLatin1String("Auto-correcting")) ||
            line.contains(QLatin1String("Perform changes")) ||
            // A kill between mtools' writes of the two FAT copies leaves the
            // second one behind the first; DOS, Windows and fsck.fat all go
            // by the first.
            line.contains(QLatin1String("FATs differ but appear to be intact")) ||
            line.contains(QLatin1String("Using first FAT"))) {
            continue;
        }
        if (const auto match = reclaimed.match(line); match.hasMatch()) {
            lost += match.captured(1).toInt();
            continue;
        }
        return -1;
    }
    return lost;
}

class ImageInstallKill : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
        }
        binary = vistamond::test::builtProgram();
        if (binary.isEmpty()) {
            GTEST_SKIP() << "VISTAMOND_BINARY does not name the built program";
        }

        image = temp.path() + "/win98.img";
        offset = makeImage(image, {"fat32", 32, true, 64, false});
        ASSERT_GE(offset, 0);
        spec = imageSpec(image, offset);
        machine = temp.path() + "/machine";
        for (int set = 0; set < 2; ++set) {
            for (int slot = 0; slot < 3; ++slot) {
                sets[set][slot] = logoPicture(40 * set + 10 * slot + 5);
                ASSERT_TRUE(writeHostFile(QStringLiteral("%1/host/Vistamond/Set%2/%3")
                                              .arg(machine)
                                              .arg(QChar('A' + set))
                                              .arg(QLatin1String(members[slot])),
                                          sets[set][slot]));
            }
        }
        // The Windows system on the image carries set A to begin with.
        ASSERT_EQ(mtool("mmd", spec, {"::/WINDOWS", "::/WINDOWS/TEMP"}).exitCode, 0);
        for (int slot = 0; slot < 3; ++slot) {
            const QString from = QStringLiteral("%1/host/Vistamond/SetA/%2")
                                     .arg(machine, QLatin1String(members[slot]));
            ASSERT_EQ(mtool("mcopy", spec, {from, QLatin1String(onDisk[slot])}).exitCode, 0);
        }
        ASSERT_TRUE(writeHostFile(temp.path() + "/msdos",
                                  "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n"));
        ASSERT_EQ(mtool("mcopy", spec, {temp.path() + "/msdos", "::/MSDOS.SYS"}).exitCode, 0);
        ASSERT_EQ(mtool("mattrib", spec, {"+r", "+h", "+s", "::/MSDOS.SYS"}).exitCode, 0);
        ASSERT_TRUE(writeHostFile(
            machine + "/machine.ini",
            QStringLiteral("[Drives]\nC=image:%1\nD=host\n[Folders]\nWindows=C:\\WINDOWS\n"
                           "Program=D:\\Vistamond\nTemp=C:\\WINDOWS\\TEMP\n")
                .arg(image)
                .toUtf8()));
        environment = vistamond::test::isolatedEnvironment(temp.path() + "/data");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // The clusters of one logo file, at one sector a cluster or more.
        oneFile = int(sets[0][0].size() / 512) + 2;
    }

    vistamond::test::ProgramRun installRun(int set) const
    {
        return vistamond::test::runProgram(binary,
                                           {"--machine", machine, "install",
                                            QStringLiteral("Set%1").arg(QChar('A' + set)), "--yes"},
                                           environment);
    }

    QByteArray readBack(int slot, const QString& prefix = {}) const
    {
        const QString out = temp.path() + "/readback";
        QFile::remove(out);
        QString path = QLatin1String(onDisk[slot]);
        path.insert(path.lastIndexOf(QLatin1Char('/')) + 1, prefix);
        mtool("mcopy", spec, {path, out});
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Once the killed run's tools are done: fsck.fat finds the file system
    // clean, and each system file is the old or the new one, whole.
    void expectWholeAfterKill() const
    {
        QElapsedTimer waited;
        waited.start();
        // A killed run's tool finishing its write holds the program's lock
        // until it ends.
        while (imageHeld(image) && waited.elapsed() < 10000) {
            QThread::msleep(10);
        }
        const FsckResult checked = fsckImage(image, offset, temp.path() + "/partition");
        const int lost = checked.clean ? 0 : lostClusters(checked.report);
        EXPECT_TRUE(lost >= 0 && lost <= oneFile) << checked.report.toStdString();
        for (int slot = 0; slot < 3; ++slot) {
            // A kill between moving the old file aside and renaming the new
            // one into place leaves the old one aside, whole, for the next
            // run to put back.
            QByteArray bytes = readBack(slot);
            if (bytes.isEmpty()) {
                bytes = readBack(slot, ".vistamond-old.");
            }
            EXPECT_TRUE(bytes == sets[0][slot] || bytes == sets[1][slot])
                << onDisk[slot] << " is neither the old nor the new file (" << bytes.size()
                << " bytes)";
        }
    }

    // The next whole run puts right what the last kill left and installs.
    void expectTheNextRunTidies() const
    {
        const auto last = installRun(0);
        ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(readBack(slot), sets[0][slot]) << onDisk[slot];
        }
        for (const char* folder : {"::/", "::/WINDOWS", "::/WINDOWS/TEMP"}) {
            for (const QString& name : attributeLetters(spec, QLatin1String(folder)).keys()) {
                EXPECT_FALSE(name.startsWith(".vistamond-"))
                    << folder << " keeps " << name.toStdString();
            }
        }
        EXPECT_EQ(attributeLetters(spec, "::/").value("MSDOS.SYS"), "AHRS");
        // The logo files on the image are read as pictures, as the previews
        // and the current setting read them.
        const auto current =
            vistamond::test::runProgram(binary, {"--machine", machine, "current"}, environment);
        ASSERT_EQ(current.exitCode, 0) << current.err.toStdString();
        EXPECT_EQ(current.out.count(QStringLiteral("present\t320 x 400 x 256")), 3)
            << current.out.toStdString();
        const FsckResult checked = fsckImage(image, offset, temp.path() + "/partition");
        const int lost = checked.clean ? 0 : lostClusters(checked.report);
        EXPECT_TRUE(lost >= 0 && lost <= oneFile) << checked.report.toStdString();
    }

    QTemporaryDir temp;
    QString binary;
    QString image;
    qint64 offset = -1;
    QString spec;
    QString machine;
    QByteArray sets[2][3];
    QProcessEnvironment environment;
    int oneFile = 0;
};

TEST_F(ImageInstallKill, KilledInstallsLeaveTheImageCleanAndTheNextRunTidies)
{
    // One whole run first, to know how long an install takes.
    QElapsedTimer timer;
    timer.start();
    const auto first = installRun(1);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const int duration = int(qMax<qint64>(timer.elapsed(), 50));

    std::mt19937 random(12345);
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        QProcess process;
        process.setProcessEnvironment(environment);
        // In a process group of its own, so that every other round the
        // mtools process it is running is killed with it.
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(binary, {"--machine", machine, "install",
                               QStringLiteral("Set%1").arg(QChar('A' + round % 2)), "--yes"});
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(std::uniform_int_distribution<int>(0, duration)(random));
        const pid_t pid = pid_t(process.processId());
        if (pid > 0) {
            ::kill(round % 2 ? -pid : pid, SIGKILL);
        }
        process.waitForFinished(30000);
        expectWholeAfterKill();
    }
    expectTheNextRunTidies();
}

// The same at each tool run of an install in turn: the program is killed
// by the tool it starts, once just before the tool's work (which then does
// not happen) and once as the tool begins (which then finishes alone).
TEST_F(ImageInstallKill, AnInstallKilledAtEachOfItsToolRunsLeavesEachFileWhole)
{
    const QString tools = temp.path() + "/tools";
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString counter = temp.path() + "/runs";
    environment.insert("PATH", tools + ":" + environment.value("PATH", "/usr/bin:/bin"));
    const auto armAt = [&](int run, bool toolRuns) {
        QFile::remove(counter);
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           "n=$(cat '%1' 2>/dev/null || echo 0); n=$((n + 1)); echo $n > '%1'\n"
                           "if [ $n -eq %2 ]; then kill -9 $PPID; %3; fi\n"
                           "exec /usr/bin/$(basename \"$0\") \"$@\"\n")
                .arg(counter)
                .arg(run)
                .arg(toolRuns ? QStringLiteral(":") : QStringLiteral("exit 1"));
        for (const char* tool : {"mdir", "mattrib", "mcopy", "mren", "mdel", "mmd", "mrd"}) {
            const QString path = tools + "/" + QLatin1String(tool);
            QFile::remove(path);
            ASSERT_TRUE(writeHostFile(path, script.toUtf8()));
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner));
        }
    };
    // How many tool runs a whole install makes, once the first run has
    // checked and noted what it found.
    armAt(0, true);
    const auto first = installRun(1);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    armAt(0, true);
    const auto counted = installRun(0);
    ASSERT_EQ(counted.exitCode, 0) << counted.err.toStdString();
    QFile runs(counter);
    ASSERT_TRUE(runs.open(QIODevice::ReadOnly));
    const int total = runs.readAll().trimmed().toInt();
    runs.close();
    ASSERT_GT(total, 3);

    int set = 1;
    for (int run = 1; run <= total; ++run) {
        for (const bool toolRuns : {false, true}) {
            SCOPED_TRACE(QStringLiteral("killed at tool run %1 of %2, %3")
                             .arg(run)
                             .arg(total)
                             .arg(toolRuns ? "the tool finishing" : "before the tool")
                             .toStdString());
            armAt(run, toolRuns);
            const auto killed = installRun(set);
            EXPECT_NE(killed.exitCode, 0) << "the run was not killed";
            expectWholeAfterKill();
            set = 1 - set;
        }
    }
    armAt(0, true);
    expectTheNextRunTidies();
}

} // namespace
} // namespace vistamond::platform::test
