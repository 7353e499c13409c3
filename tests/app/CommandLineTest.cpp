// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built vistamond program (VISTAMOND_BINARY) on fresh machine
// folders.
#include "tests/support/ProgramRun.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using ProcessRun = vistamond::test::ProgramRun;

// Runs the built program as a separate process and judges it from outside: by exit code, by the
// text on its two output streams and by the files it leaves on disk. A test hands its words to
// run, then either searches the raw output or lets fields turn the Name=value lines into a map.
// The machine folder is only a path at first, so a test can also tell whether the program created
// it.
class CommandLineTest : public vistamond::test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so it has
        // to be asked for here before this set-up goes on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Nothing creates this folder here. The tests for refused command lines and for help rely
        // on that when they check at the end that it still does not exist.
        machineFolder = dir.filePath("machine");
    }

    // The arguments go through exactly as given. No --machine is added, because some tests leave
    // it out, give it no value or put other options in front of it.
    ProcessRun run(const QStringList& arguments)
    {
        return vistamond::test::runProgram(
            binary, arguments, vistamond::test::isolatedEnvironment(dir.filePath("data")));
    }

    // The lines Name=value of an output; the first of a name wins.
    static QMap<QString, QString> fields(const QString& out)
    {
        QMap<QString, QString> map;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const qsizetype equals = line.indexOf('=');
            // A line without '=' gives -1 and one that starts with '=' gives 0, so both are
            // dropped. The split is at the first '=', so "A=b=c" becomes A with the value "b=c".
            if (equals > 0 && !map.contains(line.left(equals))) {
                map.insert(line.left(equals), line.mid(equals + 1));
            }
        }
        return map;
    }

    QString machineFolder;
};

TEST_F(CommandLineTest, SettingsOnAFreshMachineShowTheFirstUseResults)
{
    const ProcessRun result = run({"--machine", machineFolder, "settings"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QMap<QString, QString> f = fields(result.out);
    const QStringList names = {"SynchronizeLogos",
                               "DefaultLogoSet",
                               "StartUpDrive",
                               "SearchLogoPath",
                               "LogoPath",
                               "ActionOnDoubleClick",
                               "CustomProgName",
                               "CustomProgPath",
                               "DefaultAction",
                               "DeleteInTheRecycleBin",
                               "ConfirmLogosetDelete",
                               "ConfirmLogoTypeChange",
                               "ShowSplashScreen",
                               "View"};
    // The count and the loop below belong together: the count alone would accept one name in place
    // of another, and the loop alone would accept an extra name. A name printed twice goes
    // unnoticed, since the map holds it once.
    EXPECT_EQ(QStringList(f.keys()).size(), names.size()) << result.out.toStdString();
    for (const QString& name : names) {
        EXPECT_TRUE(f.contains(name)) << name.toStdString() << " missing";
    }
    EXPECT_EQ(f["LogoPath"], "C:\\Program Files\\Vistamond\\");
    EXPECT_EQ(f["StartUpDrive"], "C:\\");
    EXPECT_EQ(f["DefaultLogoSet"], "Original Logos");
    EXPECT_EQ(f["DeleteInTheRecycleBin"], "1");
    EXPECT_EQ(f["ConfirmLogosetDelete"], "1");
    EXPECT_EQ(f["ConfirmLogoTypeChange"], "1");
    EXPECT_EQ(f["ShowSplashScreen"], "1");
    EXPECT_EQ(f["DefaultAction"], "0");
    EXPECT_EQ(f["ActionOnDoubleClick"], "0");
    EXPECT_EQ(f["SynchronizeLogos"], "0");
    EXPECT_EQ(f["View"], "0");
    // Looking up a missing name in the const map also gives an empty string, so this line alone
    // cannot show that the value was printed. The loop over the names does that.
    EXPECT_EQ(f["SearchLogoPath"], "");

    // A verb that only shows writes nothing: the first-use set stays unmade
    // and nothing was saved, so the next start still prepares the first use.
    EXPECT_FALSE(
        QFileInfo(machineFolder + "/drive_c/Program Files/Vistamond/Original Logos").exists());
    QFile registry(machineFolder + "/registry.reg");
    // This has to be an ASSERT: a file that did not open would read as empty, and the check that a
    // text is absent from it would pass without having looked at anything.
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_FALSE(registry.readAll().contains("Quillbrook"));
}

TEST_F(CommandLineTest, MachineCreatesAndDescribesTheDemoMachine)
{
    const ProcessRun result = run({"--machine", machineFolder, "machine"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QMap<QString, QString> f = fields(result.out);
    // Canonical paths resolve symbolic links, so two spellings of one folder compare equal. They
    // are empty for a folder that does not exist; the checks for files inside machineFolder
    // further down rule that case out.
    EXPECT_EQ(QFileInfo(f["Folder"]).canonicalFilePath(),
              QFileInfo(machineFolder).canonicalFilePath());
    EXPECT_EQ(f["WindowsFolder"], "C:\\WINDOWS\\");
    EXPECT_EQ(f["ProgramFolder"], "C:\\Program Files\\Vistamond\\");
    EXPECT_EQ(f["TempFolder"], "C:\\WINDOWS\\TEMP\\");
    EXPECT_TRUE(QFileInfo(f["RegistryFile"]).isFile()) << f["RegistryFile"].toStdString();
    // This searches the raw output because fields would keep only the first Drive line. With the
    // multiline option ^ and $ match at line ends, so the drive letter, its kind and the host path
    // must stand on one line.
    EXPECT_TRUE(result.out.contains(
        QRegularExpression("^Drive=C: fixed /.*drive_c$", QRegularExpression::MultilineOption)))
        << result.out.toStdString();
    EXPECT_TRUE(QFileInfo(machineFolder + "/machine.ini").isFile());
    EXPECT_TRUE(QFileInfo(machineFolder + "/drive_c/Program Files/Vistamond").isDir());
    // The start-up shortcuts lie where a setup leaves them, so that the
    // Preferences dialog can copy them into the Startup folder.
    for (const char* shortcut : {"Boot Stepper.lnk", "Boot Shuffler.lnk"}) {
        QFile link(machineFolder + "/drive_c/Program Files/Vistamond/" + shortcut);
        EXPECT_TRUE(link.open(QIODevice::ReadOnly)) << shortcut;
        // A shell link begins with its header size.
        EXPECT_EQ(link.read(4), QByteArray("L\0\0\0", 4)) << shortcut;
    }

    // A second run finds the machine and describes it the same way.
    const ProcessRun again = run({"--machine", machineFolder, "machine"});
    EXPECT_EQ(again.exitCode, 0);
    // The whole output is compared, so the order of the lines and the host paths have to be the
    // same in both runs.
    EXPECT_EQ(again.out, result.out);
}

TEST_F(CommandLineTest, AMalformedMachineFileIsReportedWithItsLineAndKept)
{
    ASSERT_TRUE(QDir().mkpath(machineFolder));
    const QByteArray broken = "[Drives]\nC=drive_c\nthis line is no setting\n";
    QFile ini(machineFolder + "/machine.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(broken);
    // Closing flushes the buffered bytes to disk before the program, a process of its own, reads
    // the file. The same object is opened again afterwards to compare the content byte for byte.
    ini.close();

    const ProcessRun result = run({"--machine", machineFolder, "settings"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("machine.ini")) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("3")) << result.err.toStdString();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), broken);
}

TEST_F(CommandLineTest, AMalformedRegistryFileStopsTheStart)
{
    // A good run comes first so that the machine is complete and the registry file is the only
    // thing wrong with it in the second run.
    ASSERT_EQ(run({"--machine", machineFolder, "machine"}).exitCode, 0);
    // Only a file that cannot be a registry file at all stops the start.
    const QByteArray broken = "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"A\"=\"open\n";
    QFile registry(machineFolder + "/registry.reg");
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    registry.write(broken);
    registry.close();

    const ProcessRun result = run({"--machine", machineFolder, "settings"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("registry.reg")) << result.err.toStdString();
    EXPECT_FALSE(
        QFileInfo(machineFolder + "/drive_c/Program Files/Vistamond/Original Logos").exists());
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_EQ(registry.readAll(), broken);
}

TEST_F(CommandLineTest, WrongCommandLinesAreRefused)
{
    // The second member is the text that must appear in the error. It also labels a failed check,
    // so that one can see which case of the table it came from.
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{"frobnicate"}, "frobnicate"},
        {{"--colour"}, "--colour"},
        {{"--machine"}, "--machine"},
        {{"--machine", machineFolder, "settings", "extra"}, "settings"},
        {{"--machine", machineFolder, "install"}, "usage: vistamond install NAME"},
        {{"--machine", machineFolder, "rename", "Summer"}, "usage: vistamond rename OLD NEW"},
        {{"--machine", machineFolder, "import"}, "usage: vistamond import FOLDER..."},
        {{"--machine", machineFolder, "install", "Summer", "--now"}, "install has no option --now"},
        {{"--machine", machineFolder, "convert"}, "usage: vistamond convert"},
        {{"--machine", machineFolder, "convert", "a.bmp", "--animated-bar=yes"},
         "convert has no option --animated-bar=yes"},
        {{"--machine", machineFolder, "preview", "LOGO.SYS", "--frames"}, "--frames needs a value"},
        {{"--machine", machineFolder, "preview", "LOGO.SYS", "--animation"},
         "--animation needs a value"},
        {{"--machine", machineFolder, "preview", "A.SYS", "B.SYS"}, "usage: vistamond preview"},
    };
    for (const auto& c : cases) {
        const ProcessRun result = run(c.arguments);
        // These checks are EXPECTs, so one failing case does not hide the rest. Code 2 stands for
        // a wrong command line, apart from the 1 that a failed install gives.
        EXPECT_EQ(result.exitCode, 2) << c.named;
        EXPECT_TRUE(result.err.contains(c.named)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // Nothing was made on the way.
    EXPECT_FALSE(QFileInfo::exists(machineFolder));
}

TEST_F(CommandLineTest, HelpAndVersion)
{
    const ProcessRun help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--machine DIR"));
    EXPECT_TRUE(help.out.contains("settings"));
    EXPECT_TRUE(help.out.contains("machine"));
    // A verb's own --help shows its usage and runs nothing.
    for (const char* verb : {"import", "convert", "install"}) {
        // Without --help these three verbs, given no operand, are refused with code 2. Code 0 here
        // shows that the help is answered before the operands are counted.
        const ProcessRun shown = run({"--machine", machineFolder, verb, "--help"});
        EXPECT_EQ(shown.exitCode, 0) << verb;
        EXPECT_TRUE(shown.out.startsWith(
            QStringLiteral("Usage: vistamond [--machine DIR] %1 ").arg(QLatin1String(verb))))
            << shown.out.toStdString();
        EXPECT_FALSE(shown.out.contains("Imported"));
    }
    const ProcessRun version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("vistamond ")) << version.out.toStdString();
    // The verbs above were given this folder with --machine, so its absence shows that their help
    // was printed without making a machine.
    EXPECT_FALSE(QFileInfo::exists(machineFolder));
}

} // namespace

TEST_F(CommandLineTest, QtsOwnOptionsPassBeforeTheVerb)
{
    // The options cover the different forms: a value as the next word, a value after '=', and a
    // switch without a value. If the value of -style were not skipped, "Fusion" would be taken for
    // the verb.
    const ProcessRun accepted =
        run({"-style", "Fusion", "--platform=offscreen", "-reverse", "-stylesheet", "none.qss",
             "--machine", machineFolder, "settings"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_TRUE(accepted.out.contains("LogoPath=")) << accepted.out.toStdString();

    // An option that takes a value still needs one.
    const ProcessRun missing = run({"-style"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("-style needs a value")) << missing.err.toStdString();
}
