// SPDX-License-Identifier: GPL-3.0-or-later
// Installing through the built program as a user's shell and a crash would
// run it: killed at random moments, two runs at once, a machine held by
// another copy, sets and system files that cannot be used.
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Unwritable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vistamond;

namespace {

// Both lists are indexed by slot, and pictures uses the same index. Slot 1, for example, is
// LOGOW.SYS in a set's folder and WINDOWS/LOGOW.SYS on the drive. Reordering one list alone would
// make setOf compare a system file with the wrong picture.
const QStringList systemFiles = {"LOGO.SYS", "WINDOWS/LOGOW.SYS", "WINDOWS/LOGOS.SYS"};
const QStringList memberNames = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};

// Gives each test a machine made by the program itself, with two complete logo sets in its program
// folder. Tests install through run, which waits for the result, or through start, which returns
// at once so that a run can be killed or raced. What happened is then read from the disk, not
// asked of the program: setOf and installedSet compare the system files with the known pictures,
// and registryValue searches the registry file.
class InstallVerbs : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        machineFolder = dir.path() + "/machine";
        environment = test::offscreenEnvironment(dir.path() + "/data");
        // This run creates the machine, so it has to come before the sets are written into its
        // program folder.
        ASSERT_EQ(run({"machine"}).exitCode, 0);
        // Two sets of three pictures each, every picture different.
        for (int set = 0; set < 2; ++set) {
            for (int slot = 0; slot < 3; ++slot) {
                // The seeds are 10, 11 and 12 for Alpha and 20, 21 and 22 for Beta. No two
                // pictures may be equal, or setOf could not tell which set a system file came
                // from.
                pictures[set][slot] = test::logoPicture(10 * (set + 1) + slot);
                ASSERT_TRUE(write(logoFolder() + setNames[set] + "/" + memberNames[slot],
                                  pictures[set][slot]));
            }
        }
    }

    test::ProgramRun run(const QStringList& words)
    {
        return test::runProgram(binary, arguments(words), environment);
    }

    QStringList arguments(const QStringList& words) const
    {
        return QStringList{"--machine", machineFolder} + words;
    }

    void start(QProcess& process, const QStringList& words) const
    {
        process.setProcessEnvironment(environment);
        process.start(binary, arguments(words));
        // With its input closed the program reads end of file instead of waiting for an answer
        // that nobody gives. The caller still has to wait for the process to end.
        process.closeWriteChannel();
    }

    QString drive(const QString& relative) const { return machineFolder + "/drive_c/" + relative; }
    QString logoFolder() const { return drive("Program Files/Vistamond/"); }

    QByteArray read(const QString& relative) const
    {
        QFile file(drive(relative));
        // A file that is missing or cannot be opened reads as empty. That equals none of the
        // pictures, so setOf reports it as -1 like a damaged file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        return test::writeHostFile(path, bytes);
    }

    // The set whose picture a system file is, or -1.
    int setOf(int slot) const
    {
        const QByteArray bytes = read(systemFiles[slot]);
        for (int set = 0; set < 2; ++set) {
            if (bytes == pictures[set][slot]) {
                return set;
            }
        }
        // Only a byte-for-byte match counts, so a half-written file ends up here as well.
        return -1;
    }

    // The set all three system files come from, or -1 for a mix.
    int installedSet() const
    {
        const int set = setOf(0);
        // Sets 0, 1, 0 give -1 because the slots differ. Three unknown files also give -1, since
        // set itself is -1 then.
        return setOf(1) == set && setOf(2) == set ? set : -1;
    }

    QString registryValue(const QString& name) const
    {
        QFile file(machineFolder + "/registry.reg");
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The name goes into the pattern unescaped, so it must hold no characters special to a
        // regular expression. The first match in the file wins, whatever key it is under, and the
        // value is returned as it is written there. A missing value and an empty one both compare
        // equal to "".
        const QRegularExpression value("\"" + name + "\"=\"([^\"]*)\"");
        const auto match = value.match(QString::fromUtf8(file.readAll()));
        return match.hasMatch() ? match.captured(1) : QString();
    }

    bool setRegistryValue(const QString& name, const QString& text)
    {
        QFile file(machineFolder + "/registry.reg");
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QString content = QString::fromUtf8(file.readAll());
        file.close();
        const QRegularExpression value("\"" + name + "\"=\"[^\"]*\"");
        // Only a value already in the file can be changed. Returning false for a missing one keeps
        // a test from going on with a setting that was never made.
        if (!content.contains(value)) {
            return false;
        }
        // The text is put in as it is. A backslash with a digit would be read as a reference to a
        // captured group and a quote would end the value early, so pass plain text such as "Z".
        content.replace(value, "\"" + name + "\"=\"" + text + "\"");
        return write(machineFolder + "/registry.reg", content.toUtf8());
    }

    const QStringList setNames = {"Alpha", "Beta"};
    QByteArray pictures[2][3];
    QString machineFolder;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(InstallVerbs, AKilledInstallLeavesEachSystemFileWholeOldOrNew)
{
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(run({"install", "Beta"}).exitCode, 0);
    // The time of one complete install, program start included, is the upper limit for the random
    // delays below, so that the kills spread over the whole run.
    const qint64 runMicroseconds = clock.nsecsElapsed() / 1000;
    ASSERT_EQ(installedSet(), 1);

    std::random_device device;
    // The seed appears in the trace of a failing trial, so the same series of delays can be drawn
    // again, though the timing of the processes still varies.
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, runMicroseconds);
    int changedByKilledRun = 0;
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        // The target alternates, starting with Alpha because Beta was installed last. This way
        // most trials have something to change.
        const int target = trial % 2;
        const int before = installedSet();
        QProcess process;
        start(process, {"install", setNames[target]});
        ASSERT_TRUE(process.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(pid_t(process.processId()), SIGKILL);
        // The killed process must be gone before the files are read, or they could still change
        // between two checks.
        process.waitForFinished();
        for (int slot = 0; slot < 3; ++slot) {
            // A mix of both sets is allowed after a kill, which is why each slot is checked alone
            // and not through installedSet. Only a file that matches neither set is a failure.
            EXPECT_NE(setOf(slot), -1) << systemFiles[slot].toStdString() << " is incomplete";
        }
        // The count is printed for the reader and not checked, because where the kills land is a
        // matter of chance.
        if (installedSet() != before) {
            ++changedByKilledRun;
        }
    }
    // The kills landed before, during and after the copies; the next run
    // finds the machine as usable as ever.
    std::cout << changedByKilledRun << " of 40 killed installs had changed a system file\n";
    // Whatever the killed runs left behind must not hinder a normal install, which has to bring
    // all three files back to one set.
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    EXPECT_EQ(installedSet(), 0);
}

TEST_F(InstallVerbs, TwoInstallsAtOnceGiveOneSetAndItsName)
{
    // How the two processes overlap differs from round to round, so a single round would prove
    // little.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess first;
        QProcess second;
        start(first, {"install", "Alpha"});
        start(second, {"install", "Beta"});
        ASSERT_TRUE(first.waitForFinished(30'000));
        ASSERT_TRUE(second.waitForFinished(30'000));
        for (QProcess* process : {&first, &second}) {
            const QString err = QString::fromUtf8(process->readAllStandardError());
            // A run may lose the race, but only because the other copy held the machine. Any other
            // error fails the test.
            if (process->exitCode() != 0) {
                EXPECT_TRUE(err.contains("Another copy of Vistamond")) << err.toStdString();
            }
        }
        // Both may succeed when the later one waits its turn, so which set wins is left open.
        EXPECT_TRUE(first.exitCode() == 0 || second.exitCode() == 0);
        const int set = installedSet();
        // This stops the test on a mix because set is the index into setNames on the next line,
        // and -1 would be out of range.
        ASSERT_NE(set, -1) << "the system files come from both sets";
        EXPECT_EQ(registryValue("DefaultLogoSet"), setNames[set]);
    }
}

TEST_F(InstallVerbs, AnInstallWaitsForAnotherCopyAndGivesUpAfterAWhile)
{
    // flock(1) holds the machine's lock as another copy would.
    const QString lockFile = machineFolder + "/vistamond.lock";
    // The shell command runs only once flock has the lock, so the arrival of "held" proves that
    // the lock is taken. Starting the install without waiting for it could let the install get
    // there first. The result is false if flock cannot be started.
    const auto hold = [&](QProcess& holder, const char* seconds) {
        holder.start("flock", {lockFile, "-c", QString("echo held; exec sleep ") + seconds});
        return holder.waitForReadyRead(5000);
    };
    {
        QProcess holder;
        if (!hold(holder, "1")) {
            GTEST_SKIP() << "flock(1) is not available";
        }
        // The lock is held for one second, which is shorter than the program is ready to wait, so
        // the install reports the wait and then succeeds.
        const test::ProgramRun waited = run({"install", "Beta"});
        EXPECT_EQ(waited.exitCode, 0) << waited.err.toStdString();
        EXPECT_TRUE(waited.err.contains("Waiting for another copy of Vistamond"))
            << waited.err.toStdString();
        EXPECT_EQ(installedSet(), 1);
        // The first holder has to end before the second one asks for the same lock.
        holder.waitForFinished();
    }
    QProcess holder;
    ASSERT_TRUE(hold(holder, "30"));
    // Thirty seconds is longer than the program should wait. If it waited that long, it would get
    // the lock and install Alpha, and the checks below would fail.
    const test::ProgramRun refused = run({"install", "Alpha"});
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Another copy of Vistamond is changing this machine"))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.out.contains("Installed"));
    EXPECT_EQ(installedSet(), 1);
    EXPECT_EQ(registryValue("DefaultLogoSet"), "Beta");
}

TEST_F(InstallVerbs, WhatCannotBeInstalledIsAnErrorThatChangesNothing)
{
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    // Each case spoils one thing with make, and undo restores it for the next case. The lambdas
    // hold references to betaWait and the fixture, so both must outlive the list.
    struct Case {
        const char* what;
        std::function<bool()> make;
        std::function<void()> undo;
        QStringList expected; // in the error
    };
    // This is slot 1 of Beta, hence pictures[1][1] in the undo steps. A program that copied slot
    // by slot without checking first would already have replaced LOGO.SYS, and installedSet would
    // give -1 for the mix.
    const QString betaWait = logoFolder() + "Beta/LOGOW.SYS";
    const QList<Case> cases = {
        {"a garbage picture",
         [&] { return write(betaWait, "garbage, not a BMP"); },
         [&] { write(betaWait, pictures[1][1]); },
         {"C:\\Program Files\\Vistamond\\Beta\\LOGOW.SYS", "not a BMP picture"}},
        {"an empty picture",
         [&] { return write(betaWait, {}); },
         [&] { write(betaWait, pictures[1][1]); },
         {"LOGOW.SYS", "empty"}},
        {"LOGO.SYS a folder",
         [&] { return QFile::remove(drive("LOGO.SYS")) && QDir().mkdir(drive("LOGO.SYS")); },
         [&] {
             QDir().rmdir(drive("LOGO.SYS"));
             write(drive("LOGO.SYS"), pictures[0][0]);
         },
         {"C:\\LOGO.SYS", "is a folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const test::ProgramRun failed = run({"install", "Beta"});
        EXPECT_EQ(failed.exitCode, 1);
        for (const QString& part : c.expected) {
            EXPECT_TRUE(failed.err.contains(part)) << failed.err.toStdString();
        }
        EXPECT_FALSE(failed.out.contains("Installed"));
        // The undo comes before the checks because LOGO.SYS must be a file again for installedSet
        // to give 0. In the folder case slot 0 is then the undo's own picture, so slots 1 and 2
        // are the ones that show nothing was copied.
        c.undo();
        EXPECT_EQ(installedSet(), 0);
        EXPECT_EQ(registryValue("DefaultLogoSet"), "Alpha");
    }
}

TEST_F(InstallVerbs, AnUnwritableTargetIsAnErrorThatChangesNothing)
{
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    const test::Unwritable unwritable(drive("WINDOWS"));
    if (!unwritable.ok()) {
        GTEST_SKIP() << "no way to make a folder unwritable here";
    }
    const test::ProgramRun failed = run({"install", "Beta"});
    EXPECT_EQ(failed.exitCode, 1);
    // LOGO.SYS lies outside the unwritable folder and could have been replaced. That installedSet
    // still gives 0 shows that it was not left changed when the next file failed.
    EXPECT_TRUE(failed.err.contains("C:\\WINDOWS\\LOGOW.SYS")) << failed.err.toStdString();
    EXPECT_EQ(installedSet(), 0);
    EXPECT_EQ(registryValue("DefaultLogoSet"), "Alpha");
}

TEST_F(InstallVerbs, AStartUpDriveThatIsNoFixedDriveOfTheMachineIsNotWritten)
{
    // The demo machine maps Z: to the host's root; here it is a scratch
    // folder so that a fault cannot reach the real root.
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile ini(machineFolder + "/machine.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(ini.readAll());
    ini.close();
    // The pattern takes in the blank after the slash, so only a Z: mapped to the root itself is
    // changed, and the rest of the line stays as it was.
    text.replace(QRegularExpression("^Z=/ ", QRegularExpression::MultilineOption),
                 "Z=" + outside + " ");
    ASSERT_TRUE(write(machineFolder + "/machine.ini", text.toUtf8()));
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    // An install runs before this because setRegistryValue changes only a value that the registry
    // file already holds.
    ASSERT_TRUE(setRegistryValue("StartUpDrive", "Z"));

    const test::ProgramRun installed = run({"install", "Beta"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_FALSE(QFile::exists(outside + "/LOGO.SYS"));
    // The install succeeds all the same, and since setOf reads LOGO.SYS from drive_c, this shows
    // that the file went to C: and not to the drive named in the registry.
    EXPECT_EQ(installedSet(), 1);
}

TEST_F(InstallVerbs, OnlyASetTheListWouldShowUnderThatExactNameIsInstalled)
{
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    // The folder gets all three of Beta's valid pictures, so a refusal cannot be due to its
    // content. Were it installed by mistake, installedSet would give 1 instead of 0.
    const auto copySet = [&](const QString& folder) {
        for (int slot = 0; slot < 3; ++slot) {
            if (!write(folder + "/" + memberNames[slot], pictures[1][slot])) {
                return false;
            }
        }
        return true;
    };
    // A staging folder of a copy that is still running: this test.
    const QString staging = ".vistamond-import-" + QString::number(::getpid()) + "-1";
    struct Case {
        QString name; // as given to the verb
        std::function<bool()> make;
    };
    const QList<Case> cases = {
        {"beta", [] { return true; }},
        {"BETA", [] { return true; }},
        {".Hidden", [&] { return copySet(logoFolder() + ".Hidden"); }},
        {"Marked",
         [&] {
             // The folder has to exist before it can be marked, so the copy stands first in the
             // condition. The length 3 leaves out the closing zero of the text.
             const QByteArray path = QFile::encodeName(logoFolder() + "Marked");
             return copySet(logoFolder() + "Marked") &&
                    ::setxattr(path.constData(), "user.DOSATTRIB", "0x2", 3, 0) == 0;
         }},
        {staging, [&] { return copySet(logoFolder() + staging); }},
        {".vistamond-imports", [&] { return copySet(logoFolder() + ".vistamond-imports"); }},
        {"Plain file", [&] { return write(logoFolder() + "Plain file", pictures[1][0]); }},
        {"Missing", [] { return true; }},
        {"*", [] { return true; }},
        {"Beta\\LOGO.SYS", [] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        if (!c.make()) {
            // A file system without user attributes cannot mark a folder.
            std::cout << "skipped: " << c.name.toStdString() << " could not be made\n";
            continue;
        }
        for (const char* verb : {"install", "delete"}) {
            const test::ProgramRun failed = run({verb, c.name, "--yes"});
            EXPECT_EQ(failed.exitCode, 1) << verb;
            // The whole error text is compared, so both verbs must give the same message, with the
            // name as the user typed it, and nothing besides.
            EXPECT_EQ(failed.err, "vistamond: there is no logo set named '" + c.name +
                                      "' in C:\\Program Files\\Vistamond\\\n")
                << verb;
            EXPECT_EQ(failed.out, "") << verb;
        }
        EXPECT_EQ(installedSet(), 0);
        EXPECT_EQ(registryValue("DefaultLogoSet"), "Alpha");
        // Names such as "beta" and "*" come close to the real set, so a delete that matched
        // loosely would remove it here.
        EXPECT_TRUE(QFileInfo(logoFolder() + "Beta").isDir());
    }
    // The staging folder of a live copy is left alone, and so is what no
    // import put into the folder that imports stage in.
    EXPECT_TRUE(QFileInfo(logoFolder() + staging + "/LOGO.SYS").isFile());
    EXPECT_TRUE(QFileInfo(logoFolder() + ".vistamond-imports/LOGO.SYS").isFile());

    // The exact name still works after all the refusals, which shows that they were about the
    // names and not about a machine spoiled on the way.
    const test::ProgramRun installed = run({"install", "Beta"});
    EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(installed.out, "Installed Beta\n");
    EXPECT_EQ(installedSet(), 1);
    EXPECT_EQ(registryValue("DefaultLogoSet"), "Beta");
}

TEST_F(InstallVerbs, ANamedInstallForgetsADefaultSetThatIsGoneAsTheListDoes)
{
    ASSERT_EQ(run({"install", "Alpha"}).exitCode, 0);
    ASSERT_TRUE(write(logoFolder() + "Bad/LOGO.SYS", "garbage, not a BMP"));

    // The default set there: a failed install keeps it.
    EXPECT_EQ(run({"install", "Bad"}).exitCode, 1);
    EXPECT_EQ(registryValue("DefaultLogoSet"), "Alpha");

    // The default set present only in another case is gone, as for the list.
    ASSERT_TRUE(QDir(logoFolder()).rename("Alpha", "ALPHA"));
    // Installing Bad fails as before, yet this time the default name is cleared. Forgetting a set
    // that is gone does not depend on the install succeeding.
    EXPECT_EQ(run({"install", "Bad"}).exitCode, 1);
    EXPECT_EQ(registryValue("DefaultLogoSet"), "");
    // Only the name is forgotten; the system files still hold Alpha's pictures.
    EXPECT_EQ(installedSet(), 0);

    const test::ProgramRun renamed = run({"rename", "Beta", "Gamma", "--yes"});
    EXPECT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();
    EXPECT_EQ(renamed.out, "Renamed Beta to Gamma\n");
    EXPECT_TRUE(QFileInfo(logoFolder() + "Gamma/LOGO.SYS").isFile());
    // Renaming a set that is not the default must not make it the default, so the value stays
    // empty.
    EXPECT_EQ(registryValue("DefaultLogoSet"), "");
}
