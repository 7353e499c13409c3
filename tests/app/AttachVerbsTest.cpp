// SPDX-License-Identifier: GPL-3.0-or-later
// attach, machines and detach, run as a user's shell runs them.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

using vistamond::test::ProgramRun;

// Checks that a folder laid out like a Windows drive can be attached, used and detached without
// the disk changing more than it should. SetUp builds the drive in the test's temporary folder,
// and run starts the built program as a separate process with its data folder beside it. What one
// run stores there is seen by the next, so the order of the runs in a test matters. The tests then
// compare exit codes, messages and the files left on the drive and in the data folder.
class AttachVerbs : public vistamond::test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        drive = dir.filePath("WIN98");
        for (const char* folder : {"WINDOWS/Start Menu/Programs/StartUp"}) {
            ASSERT_TRUE(QDir().mkpath(drive + "/" + folder));
        }
        // MSDOS.SYS names the Windows folder and WIN.COM lies in it; attach refuses a folder that
        // is empty, as a later test shows.
        write("MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");
        write("WINDOWS/WIN.COM", "MZ");
    }

    // The folder must exist already. A failed ASSERT leaves this helper but not the test that
    // called it. The file is closed on return, so its bytes are written out before the program is
    // run.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(drive + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The same data folder is given to each run of a test, which is how an attached machine is
    // still known to the next process.
    ProgramRun run(const QStringList& arguments)
    {
        return vistamond::test::runProgram(
            binary, arguments, vistamond::test::isolatedEnvironment(dir.filePath("data")));
    }

    QString machines() const { return dir.filePath("data/vistamond/machines"); }

    QString drive;
};

} // namespace

TEST_F(AttachVerbs, AttachUseAndDetachAMountedDrive)
{
    const ProgramRun attached = run({"attach", drive, "--name", "win98"});
    ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
    EXPECT_TRUE(attached.out.contains("Attached=win98"));

    const ProgramRun listed = run({"machines"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // The star marks the machine in use; the demo machine has two spaces in its place until the
    // detach below hands the star back to it.
    EXPECT_TRUE(listed.out.contains("* win98\tdrive " + drive)) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("  (demo machine)")) << listed.out.toStdString();

    // The attached machine is the one used without --machine, and by name.
    for (const QStringList& words :
         {QStringList{"machine"}, QStringList{"--machine", "win98", "machine"}}) {
        const ProgramRun described = run(words);
        ASSERT_EQ(described.exitCode, 0) << described.err.toStdString();
        EXPECT_TRUE(described.out.contains("Drive=C: fixed " + drive))
            << described.out.toStdString();
        EXPECT_TRUE(described.out.contains("ProgramFolder=V:\\\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/vistamond/machine")))
        << "no demo machine was made";

    const ProgramRun detached = run({"detach", "win98"});
    ASSERT_EQ(detached.exitCode, 0) << detached.err.toStdString();
    // Detaching forgets the machine's folder, while the drive's own MSDOS.SYS must stay byte for
    // byte the same.
    EXPECT_FALSE(QFileInfo::exists(machines() + "/win98"));
    QFile boot(drive + "/MSDOS.SYS");
    ASSERT_TRUE(boot.open(QIODevice::ReadOnly));
    EXPECT_EQ(boot.readAll(), "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");
    EXPECT_TRUE(run({"machines"}).out.contains("* (demo machine)"));
}

// The table holds both kinds of failure: status 2 where the command line itself is wrong, such as
// --name without a name, and status 1 where its words are in order but the path or machine name is
// refused.
TEST_F(AttachVerbs, WrongUseIsRefusedAndChangesNothing)
{
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    // This folder is as empty as the one above, yet it must be refused for its name, with the
    // message about machine.ini and not the one about a missing Windows system.
    const QString commented = dir.filePath("My disk #2");
    ASSERT_TRUE(QDir().mkpath(commented));
    const struct {
        QStringList words;
        int status;
        QString says;
    } cases[] = {
        {{"attach", empty}, 1, empty + " holds no Windows 95 or 98 system"},
        {{"attach", dir.filePath("missing")}, 1, dir.filePath("missing")},
        {{"attach", commented}, 1, "cannot be written to machine.ini"},
        {{"attach", drive, "--name"}, 2, "--name needs a name"},
        {{"attach", drive, "--name", "a b/c"}, 1, "cannot name a machine"},
        {{"attach", drive, drive}, 2, "one PATH"},
        {{"detach"}, 2, "detach takes"},
        {{"detach", "nosuch"}, 1, "no machine named \"nosuch\""},
        {{"--machine", "nosuch", "machine"}, 1, "no machine named \"nosuch\" is attached"},
    };
    for (const auto& c : cases) {
        const ProgramRun result = run(c.words);
        EXPECT_EQ(result.exitCode, c.status) << c.words.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.says))
            << c.words.join(' ').toStdString() << ": " << result.err.toStdString();
    }
    // Hidden entries are listed too, so a half-made machine left under a dotted name would be
    // found. A machines folder that was never made also counts as empty.
    EXPECT_TRUE(QDir(machines())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/vistamond/machine")));
}

TEST_F(AttachVerbs, AnInstallWritesTheDiskAndKeepsTheLibraryOnTheHost)
{
    // MSDOS.SYS as Windows 98 leaves it, kept byte for byte but for one key.
    const QByteArray boot = "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nBootGUI=1\r\n"
                            "Logo=1\r\n;" +
                            QByteArray(1100, 'x') + "\r\n";
    // The long comment line brings the file to 1161 bytes, so a cut or rewritten tail shows up in
    // the comparison at the end.
    write("MSDOS.SYS", boot);
    // The folder's case now differs from the C:\WINDOWS in MSDOS.SYS. On a host that tells case
    // apart, the install has to find the existing folder instead of making a second one.
    ASSERT_TRUE(QDir(drive).rename("WINDOWS", "Windows"));
    ASSERT_EQ(run({"attach", drive}).exitCode, 0);

    const QString picture = dir.filePath("dawn.bmp");
    QImage image(320, 400, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(picture, "BMP"));
    const QString set = dir.filePath("Dawn");
    ASSERT_TRUE(QDir().mkpath(set));
    for (const char* logo : {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"}) {
        const ProgramRun converted = run({"convert", picture, set + "/" + logo});
        ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    }
    ASSERT_EQ(run({"import", set, "--yes"}).exitCode, 0);
    const QString library = dir.filePath("data/vistamond/program");
    EXPECT_TRUE(QFileInfo(library + "/Dawn/LOGOW.SYS").isFile()) << "the library is on the host";

    const ProgramRun installed = run({"install", "Dawn", "--yes"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    QFile source(library + "/Dawn/LOGOW.SYS");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The library's copy is the reference: the logo placed on the drive must equal it byte for
    // byte.
    const QByteArray wait = source.readAll();
    EXPECT_TRUE(QFileInfo(drive + "/LOGO.SYS").isFile());
    QFile placed(drive + "/Windows/LOGOW.SYS");
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly)) << "in the disk's own Windows folder";
    EXPECT_EQ(placed.readAll(), wait);
    EXPECT_TRUE(QFileInfo(drive + "/Windows/LOGOS.SYS").isFile());
    EXPECT_FALSE(QFileInfo::exists(drive + "/WINDOWS")) << "no second Windows folder";
    QFile bootFile(drive + "/MSDOS.SYS");
    ASSERT_TRUE(bootFile.open(QIODevice::ReadOnly));
    // Logo=1 was set from the start, and the file must come out of the install unchanged.
    EXPECT_EQ(bootFile.readAll(), boot);
    // Nothing of the program's own was put on the disk.
    EXPECT_EQ(QDir(drive).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"LOGO.SYS", "MSDOS.SYS", "Windows"}));
}

TEST_F(AttachVerbs, StartupLogoShowsAndSetsTheOneValueOfMsdosSys)
{
    const QByteArray boot = "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nBootGUI=1\r\n"
                            "Logo=1\r\n;" +
                            QByteArray(1100, 'x') + "\r\n";
    write("MSDOS.SYS", boot);
    ASSERT_EQ(run({"attach", drive}).exitCode, 0);
    // Reads the file afresh at each call, since another process rewrites it between the steps.
    const auto msdos = [&] {
        QFile file(drive + "/MSDOS.SYS");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Step {
        QStringList arguments;
        int exitCode;
        const char* said;
        QByteArray after;
    };
    // Logo=1 occurs once in the file, so the expected bytes differ from the first ones in a single
    // character.
    QByteArray off = boot;
    off.replace("Logo=1", "Logo=0");
    // The steps run in order on one drive, and each starts from what the step before left. The
    // refused word comes while the logo is off, so a refusal that still wrote the value on would
    // be seen.
    const Step steps[] = {
        {{"startup-logo"}, 0, "StartupLogo=on", boot},
        {{"startup-logo", "off"}, 0, "StartupLogo=off", off},
        {{"startup-logo"}, 0, "StartupLogo=off", off},
        {{"startup-logo", "maybe"}, 2, "", off},
        {{"startup-logo", "on"}, 0, "StartupLogo=on", boot},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arguments.join(' ').toStdString());
        const ProgramRun ran = run(step.arguments);
        EXPECT_EQ(ran.exitCode, step.exitCode) << ran.err.toStdString();
        EXPECT_TRUE(ran.out.contains(QLatin1String(step.said))) << ran.out.toStdString();
        EXPECT_EQ(msdos(), step.after) << "only the one value changes";
    }
}
