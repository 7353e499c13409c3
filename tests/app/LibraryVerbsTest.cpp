// SPDX-License-Identifier: GPL-3.0-or-later
// The import and delete verbs of the built program against what a host
// folder can hold besides plain files and folders, and against kill -9.
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vistamond;

namespace {

// Each test runs the built program as child processes on a demo machine in a temporary folder and
// judges it by exit code, printed text and the files left on disk. SetUp makes that machine with
// the program's own machine verb, so every test starts from a finished one. Most steps go through
// run, while the tests that need a kill or several copies at once start a QProcess with the same
// arguments and environment. Snapshots from tree, taken before and after, show whether a set or a
// link's target has changed.
class LibraryVerbs : public test::ProgramTest {
protected:
    // The base class may skip or fail the test, but such a macro returns only from the function it
    // stands in, so its outcome is checked again here before the program is run.
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        machineFolder = dir.path() + "/machine";
        // machineFolder has to be set before this call, because run reads it through arguments.
        ASSERT_EQ(run({"machine"}).exitCode, 0);
    }

    QProcessEnvironment environment() const
    {
        return test::offscreenEnvironment(dir.path() + "/data");
    }

    // The machine option goes in front of the verb. The tests that start their own QProcess use
    // this too, so they work on the same machine as run.
    QStringList arguments(const QStringList& words) const
    {
        return QStringList{"--machine", machineFolder} + words;
    }

    test::ProgramRun run(const QStringList& words)
    {
        return test::runProgram(binary, arguments(words), environment());
    }

    // The host path of C:\Program Files\Vistamond\, with drive_c standing for the C: drive.
    QString logoFolder() const { return machineFolder + "/drive_c/Program Files/Vistamond"; }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        return test::writeHostFile(path, bytes);
    }

    // Every file under a folder with its content, so two trees compare.
    static QMap<QString, QByteArray> tree(const QString& folder)
    {
        // A QMap keeps its keys sorted, so two trees are equal exactly when the relative names and
        // the contents are, whatever order the folder was read in.
        QMap<QString, QByteArray> files;
        // Hidden brings in dot files, System brings in pipes, devices and broken links. Links to
        // folders are not entered, as FollowSymlinks is not given. Folders themselves leave no
        // entry.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file that cannot be opened is entered as "?" instead of being dropped, so its name
            // still counts in a comparison.
            files.insert(QDir(folder).relativeFilePath(path),
                         file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return files;
    }

    // Looks only directly in the logo folder. The names begin with a dot, so without the Hidden
    // filter the list would be empty even with leftovers present.
    QStringList stagingLeftovers() const
    {
        return QDir(logoFolder())
            .entryList({".vistamond-import-*", ".vistamond-imports"},
                       QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    QString machineFolder;
};

} // namespace

TEST_F(LibraryVerbs, AnEmptyListSaysWhereItLookedAndLeavesNoLockFile)
{
    const test::ProgramRun listed = run({"list"});
    EXPECT_EQ(listed.exitCode, 0);
    // The hint about where the program looked goes to the error stream, so a script reading the
    // output gets an empty list.
    EXPECT_EQ(listed.out, "");
    EXPECT_TRUE(listed.err.contains("C:\\Program Files\\Vistamond\\")) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains(logoFolder())) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains("\"Original Logos\"")) << listed.err.toStdString();

    // The runs so far took the machine's lock and the registry's; neither
    // left its lock file behind.
    EXPECT_EQ(QDir(machineFolder).entryList({"*.lock"}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_F(LibraryVerbs, AnImportNamesWhatItLeftOutAndFollowsNoLink)
{
    const QString drop = dir.path() + "/drop/Autumn";
    ASSERT_TRUE(write(drop + "/LOGO.SYS", "autumn"));
    ASSERT_TRUE(write(dir.path() + "/outside/tree/big.txt", "outside tree"));
    // One link to a folder, one to a file and one to a device that never ends: an import that
    // followed the last would not finish reading it.
    ASSERT_TRUE(QFile::link(dir.path() + "/outside/tree", drop + "/Folder link"));
    ASSERT_TRUE(QFile::link("/etc/hostname", drop + "/LOGOW.SYS"));
    ASSERT_TRUE(QFile::link("/dev/zero", drop + "/LOGOS.SYS"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(drop + "/fifo").constData(), 0644), 0);
    // Making a device node needs a privilege that ordinary users lack. The result is kept, and the
    // line about the device is expected only if the node was made.
    const bool device =
        ::mknod(QFile::encodeName(drop + "/zero").constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;
    // Linux accepts these names, Windows does not: a reserved device name, a trailing dot and a
    // colon.
    for (const char* name : {"CON", "trail.", "a:b"}) {
        ASSERT_TRUE(QDir().mkpath(drop + "/" + name));
    }

    const test::ProgramRun imported = run({"import", drop});
    // Entries left out inside a set do not make the import fail: the set still counts as one, with
    // status 0.
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "Imported 1 new logo set\n");
    QStringList lines = {"Autumn\\Folder link: not copied. It is a symbolic link.",
                         "Autumn\\LOGOW.SYS: not copied. It is a symbolic link.",
                         "Autumn\\LOGOS.SYS: not copied. It is a symbolic link.",
                         "Autumn\\fifo: not copied. It is a named pipe.",
                         "Autumn\\CON: not copied. Its name is not valid on Windows.",
                         "Autumn\\trail.: not copied. Its name is not valid on Windows.",
                         "Autumn\\a:b: not copied. Its name is not valid on Windows."};
    if (device) {
        lines.append("Autumn\\zero: not copied. It is a device.");
    }
    // Each line is searched for on its own, so the order in which the program meets the entries
    // does not matter.
    for (const QString& line : lines) {
        EXPECT_TRUE(imported.err.contains(line)) << line.toStdString() << "\n"
                                                 << imported.err.toStdString();
    }
    EXPECT_EQ(tree(logoFolder() + "/Autumn").keys(), QStringList{"LOGO.SYS"});
    EXPECT_TRUE(stagingLeftovers().isEmpty());
}

TEST_F(LibraryVerbs, AFolderThatCannotBeImportedMakesTheVerbFail)
{
    // What is put at the path before the verb runs; Nothing leaves the path empty.
    enum class Made { Folder, Link, File, Nothing };
    struct Case {
        const char* name;
        Made made;
        const char* reason;
    };
    const Case cases[] = {
        {"CON", Made::Folder, "not imported. Its name is not valid on Windows."},
        {"trail.", Made::Folder, "not imported. Its name is not valid on Windows."},
        {"Linked", Made::Link, "not imported. It is a symbolic link."},
        {"plain.txt", Made::File, "plain.txt is not a folder; nothing was imported"},
        {"Missing", Made::Nothing, "Missing: no such folder; nothing was imported"},
    };
    for (const Case& c : cases) {
        const QString folder = dir.path() + "/drop/" + c.name;
        switch (c.made) {
        case Made::Link:
            ASSERT_TRUE(write(dir.path() + "/real/LOGO.SYS", "real"));
            // QFile::link does not make parent folders. The drop folder is there already because
            // the two Folder cases come earlier in the table.
            ASSERT_TRUE(QFile::link(dir.path() + "/real", folder));
            break;
        case Made::Folder:
            ASSERT_TRUE(write(folder + "/LOGO.SYS", "x"));
            break;
        case Made::File:
            ASSERT_TRUE(write(folder, "x"));
            break;
        case Made::Nothing:
            break;
        }
        const test::ProgramRun imported = run({"import", folder});
        EXPECT_EQ(imported.exitCode, 1) << c.name;
        // A folder that is not there, or no folder, stops the verb before
        // anything runs; the others are counted as not imported.
        const bool counted = c.made == Made::Folder || c.made == Made::Link;
        EXPECT_EQ(imported.out, counted ? "Imported 0 new logo sets\n" : "") << c.name;
        EXPECT_TRUE(imported.err.contains(c.reason))
            << c.name << ": " << imported.err.toStdString();
    }
    // The default set is the only one listed, so none of the five cases left a set behind.
    EXPECT_EQ(run({"list"}).out, "Original Logos\tmulti\tdefault\n");
}

TEST_F(LibraryVerbs, DeletingALinkedSetLeavesTheFolderItPointsTo)
{
    const QString elsewhere = dir.path() + "/elsewhere";
    // A hidden file and one in a subfolder are among them, so a delete that reached through the
    // link at any depth would show in the tree.
    for (const char* name : {"LOGO.SYS", "letter.doc", ".hidden", "Sub/deep.txt"}) {
        ASSERT_TRUE(write(elsewhere + "/" + name, name));
    }
    const auto before = tree(elsewhere);
    // First into the Trash (the default), then deleted outright.
    for (const bool recycle : {true, false}) {
        if (!recycle) {
            // The first delete saved the settings; the switch is turned off
            // in the registry file as a user's Preferences would.
            QFile registry(machineFolder + "/registry.reg");
            ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
            QByteArray text = registry.readAll();
            registry.close();
            // QByteArray::replace changes nothing when the text is not found. Without this check
            // the second round could quietly test the Trash again.
            ASSERT_TRUE(text.contains("\"DeleteInTheRecycleBin\"=\"1\""));
            text.replace("\"DeleteInTheRecycleBin\"=\"1\"", "\"DeleteInTheRecycleBin\"=\"0\"");
            ASSERT_TRUE(write(machineFolder + "/registry.reg", text));
        }
        // The link is placed by hand, since import refuses links. The second round needs a new
        // one, as the first delete took it away.
        ASSERT_TRUE(QFile::link(elsewhere, logoFolder() + "/Linked"));
        ASSERT_TRUE(run({"list"}).out.contains("Linked\tmulti"));
        const test::ProgramRun deleted = run({"delete", "Linked", "--yes"});
        EXPECT_EQ(deleted.exitCode, 0) << recycle << deleted.err.toStdString();
        // isSymLink looks at the link itself and not at its target, so it tells whether the link
        // is gone while the folder behind it still exists.
        EXPECT_FALSE(QFileInfo(logoFolder() + "/Linked").isSymLink()) << recycle;
        EXPECT_EQ(tree(elsewhere), before) << recycle;
        EXPECT_FALSE(run({"list"}).out.contains("Linked")) << recycle;
    }
}

TEST_F(LibraryVerbs, AKilledImportLeavesTheOldSetOrTheNewOneAndTheNextStartCleansUp)
{
    // A few megabytes in many files, so a kill lands in the middle of the
    // copy, the swap or the removal of the staging folder.
    const QString drop = dir.path() + "/drop/Big";
    // Writes part00.bin to part39.bin, 100 KiB each, and LOGO.SYS. The version stands at the front
    // of each file, so a mix of old and new files equals neither of the two trees.
    auto fill = [&](const QByteArray& version) {
        for (int i = 0; i < 40; ++i) {
            QByteArray bytes(100 * 1024, char('a' + i % 26));
            bytes.prepend(version);
            ASSERT_TRUE(write(drop + QString("/part%1.bin").arg(i, 2, 10, QChar('0')), bytes));
        }
        ASSERT_TRUE(write(drop + "/LOGO.SYS", version));
    };
    fill("first");
    const auto first = tree(drop);

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(run({"import", drop}).exitCode, 0);
    // How long a whole import takes; the quickest import seen so far, since a
    // busy machine can make any one of them, the first above all, slow.
    qint64 whole = std::max<qint64>(timer.elapsed(), 50);
    ASSERT_EQ(tree(logoFolder() + "/Big"), first);
    fill("second");
    const auto second = tree(drop);

    int landed = 0;
    const int trials = 24;
    for (int trial = 0; trial < trials; ++trial) {
        // Half the trials import anew, half over the existing set.
        const bool over = trial % 2 == 1;
        // Clears what the last trial left, so a set found later comes from this trial alone.
        QDir(logoFolder() + "/Big").removeRecursively();
        if (over) {
            ASSERT_TRUE(QDir().mkpath(logoFolder() + "/Big"));
            // The old set is written straight into the library, so only the import under test is
            // exposed to the kill.
            for (auto it = first.cbegin(); it != first.cend(); ++it) {
                ASSERT_TRUE(write(logoFolder() + "/Big/" + it.key(), it.value()));
            }
        }
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(binary, arguments({"import", drop, "--yes"}));
        ASSERT_TRUE(process.waitForStarted());
        // The delay reaches a fifth beyond a whole import, so that late moments are hit as well.
        // With whole at 200 the bound is 240 and the delay is 0 to 239 ms.
        const int delay = QRandomGenerator::global()->bounded(static_cast<int>(whole * 12 / 10));
        QElapsedTimer ran;
        ran.start();
        // False means the program was still running after the delay. It is then killed, and the
        // second wait makes sure it is gone before the next run takes the machine.
        if (!process.waitForFinished(delay)) {
            process.kill();
            process.waitForFinished();
            ++landed;
        } else {
            // Lowers the estimate but never raises it. With whole at 200, a run of 120 ms gives
            // 120, one of 30 gives 50 and one of 240 leaves 200. As whole never falls below 50,
            // the limits of the clamp stay in order.
            whole = std::clamp<qint64>(ran.elapsed(), 50, whole);
        }

        // The next start cleans up; the listing then shows the set whole or
        // not at all (only a fresh import may be missing).
        const test::ProgramRun listed = run({"list"});
        ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        EXPECT_TRUE(stagingLeftovers().isEmpty()) << "trial " << trial;
        const bool isListed = listed.out.contains("Big\tmulti");
        if (over) {
            // A set that was there before must survive as the old or the new one; losing it is a
            // failure even if nothing partial is left.
            EXPECT_TRUE(isListed) << "trial " << trial;
        }
        if (isListed) {
            const auto content = tree(logoFolder() + "/Big");
            EXPECT_TRUE(content == first || content == second)
                << "trial " << trial << ": a partial set of " << content.size() << " files";
        }
    }
    // Most kills should land before the program ends; too few would mean the
    // loop tested nothing.
    EXPECT_GE(landed, trials / 3) << "the import took " << whole << " ms";
}

TEST_F(LibraryVerbs, RenameDeleteAndImportWaitForTheMachineLockAndGiveUp)
{
    ASSERT_TRUE(write(dir.path() + "/drop/Summer/LOGO.SYS", "summer"));
    ASSERT_EQ(run({"import", dir.path() + "/drop/Summer"}).exitCode, 0);
    ASSERT_TRUE(write(dir.path() + "/drop/Winter/LOGO.SYS", "winter"));
    // Taken after Summer is in the library, so it holds the set that the verbs below try to rename
    // and delete.
    const auto before = tree(logoFolder());

    // Another copy of the program at work on the machine.
    const int fd = ::open(QFile::encodeName(machineFolder + "/vistamond.lock").constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // The lock belongs to this open file and lasts until the close below. O_CLOEXEC keeps the
    // children from inheriting the descriptor and with it the lock.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    const QList<QStringList> verbs = {{"rename", "Summer", "Autumn"},
                                      {"delete", "Summer", "--yes"},
                                      {"import", dir.path() + "/drop/Winter"}};
    QList<QProcess*> processes;
    // All three are started before the first is waited for, so their waiting times overlap instead
    // of adding up.
    for (const QStringList& words : verbs) {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment());
        process->start(binary, arguments(words));
        processes.append(process);
    }
    for (int i = 0; i < processes.size(); ++i) {
        QProcess* process = processes[i];
        // The lock is still held here, so a verb can end only by giving up on its own within the
        // minute.
        ASSERT_TRUE(process->waitForFinished(60000)) << verbs[i].join(' ').toStdString();
        const QString err = QString::fromLocal8Bit(process->readAllStandardError());
        EXPECT_EQ(process->exitCode(), 1) << verbs[i].join(' ').toStdString();
        EXPECT_TRUE(err.contains("Waiting for another copy of Vistamond to finish"))
            << verbs[i].join(' ').toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(err.contains("Another copy of Vistamond is changing this machine"))
            << verbs[i].join(' ').toStdString() << ": " << err.toStdString();
        delete process;
    }
    ::close(fd);
    EXPECT_EQ(tree(logoFolder()), before);
    // Read after the lock is released: Summer has kept its name and Winter never came in.
    EXPECT_EQ(run({"list"}).out, "Original Logos\tmulti\tdefault\nSummer\tmulti\n");
}
