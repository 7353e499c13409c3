// SPDX-License-Identifier: GPL-3.0-or-later
// The logo set verbs end to end: the built program on a fresh demo machine.
#include "platform/Attributes.h"
#include "platform/Machine.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vistamond;

namespace {

using test::logoPicture;

using Outcome = test::ProgramRun;

// Starts the built program once per verb and checks what a user would see: the exit code, both
// output streams and the files left on a temporary demo machine. SetUp names a machine folder for
// each test and run passes it with --machine, so each run continues from what the last one left
// there and the order of verbs within a test matters. The helpers read and plant files directly on
// the host, under drive_c. The parameterised half adds sets and registry text by hand, then
// compares the names in the output, the logo folder and the registry.
class SetVerbs : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the members it prepares are used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        machineFolder = dir.path() + "/machine";
    }

    // Runs the program on the test machine. Its standard input is a pipe,
    // not a terminal, so unless --yes is given every question takes its
    // default button.
    Outcome run(const QStringList& words)
    {
        // The global option comes before the verb and its arguments. The data folder lies in the
        // same temporary directory, so nothing carries over from one test to the next.
        return test::runProgram(binary, QStringList{"--machine", machineFolder} + words,
                                test::offscreenEnvironment(dir.path() + "/data"));
    }

    QString drive(const QString& relative) const { return machineFolder + "/drive_c/" + relative; }

    QByteArray read(const QString& relative) const
    {
        // A file that cannot be opened reads as empty, so comparing with non-empty content also
        // proves that the file exists.
        QFile file(drive(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool write(const QString& path, const QByteArray& bytes)
    {
        return test::writeHostFile(path, bytes);
    }

    // A folder outside the machine's drive C, ready to be imported; its
    // wait and shut-down screens are the pictures of shades 1 and 2.
    QString makeDropFolder(const QString& name, const QByteArray& startup)
    {
        // Calling this again with the same name rewrites the same folder, which lets a test import
        // one set twice with different start-up bytes.
        const QString folder = dir.path() + "/drop/" + name;
        write(folder + "/LOGO.SYS", startup);
        write(folder + "/LOGOW.SYS", logoPicture(1));
        write(folder + "/LOGOS.SYS", logoPicture(2));
        return folder;
    }

    quint32 bootAttributes()
    {
        // The machine is opened anew on each call because the program changes it in a process of
        // its own.
        auto machine = platform::Machine::open(machineFolder);
        if (!machine) {
            return 0xffff;
        }
        return platform::attributes(*machine, "C:\\MSDOS.SYS").valueOr(0xffff) &
               (platform::Attribute::ReadOnly | platform::Attribute::Hidden |
                platform::Attribute::System);
    }

    QString machineFolder;
};

} // namespace

TEST_F(SetVerbs, AFreshMachineGetsItsOriginalLogosFromTheFirstChange)
{
    // Listing shows and writes nothing, so the first-use set is not made yet.
    const Outcome listed = run({"list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, "");
    EXPECT_FALSE(QFile::exists(drive("Program Files/Vistamond/Original Logos")));

    // The first verb that changes the library makes it and saves it as the
    // default set.
    ASSERT_EQ(run({"random"}).exitCode, 0);
    // A list line is the name, a tab and the kind, with a tab and "default" added for the default
    // set alone.
    EXPECT_EQ(run({"list"}).out, "Original Logos\tmulti\tdefault\n");
}

TEST_F(SetVerbs, CurrentDescribesTheInstalledLogoFiles)
{
    // The machine has to be made first, or there would be no drive to plant the three files on.
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    // The three logos are put into three different states: a valid picture, a file that is no
    // picture, and no file.
    ASSERT_TRUE(write(drive("LOGO.SYS"), logoPicture(7)));
    ASSERT_TRUE(write(drive("WINDOWS/LOGOW.SYS"), "no picture at all"));
    QFile::remove(drive("WINDOWS/LOGOS.SYS"));
    const Outcome current = run({"current"});
    ASSERT_EQ(current.exitCode, 0) << current.err.toStdString();
    EXPECT_EQ(current.out, "C:\\LOGO.SYS\tpresent\t320 x 400 x 256\n"
                           "C:\\WINDOWS\\LOGOW.SYS\tpresent\tnot a picture\n"
                           "C:\\WINDOWS\\LOGOS.SYS\tmissing\n");
    // Describing must not repair: the removed file stays away after the run.
    EXPECT_TRUE(QFile::exists(drive("LOGO.SYS")));
    EXPECT_FALSE(QFile::exists(drive("WINDOWS/LOGOS.SYS")));
}

TEST_F(SetVerbs, ImportInstallRenameAndDeleteASet)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    const QString summer = makeDropFolder("Summer", logoPicture(3));
    const Outcome imported = run({"import", summer});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // The set takes the last part of the imported folder's path as its name.
    EXPECT_EQ(read("Program Files/Vistamond/Summer/LOGO.SYS"), logoPicture(3));

    const Outcome installed = run({"install", "Summer"});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    // Installing spreads the set over two folders: the start-up logo goes to the root of C and the
    // other two into WINDOWS.
    EXPECT_EQ(read("LOGO.SYS"), logoPicture(3));
    EXPECT_EQ(read("WINDOWS/LOGOW.SYS"), logoPicture(1));
    EXPECT_EQ(read("WINDOWS/LOGOS.SYS"), logoPicture(2));
    // The end sequence ran: the demo machine's MSDOS.SYS keeps its hidden,
    // system and read-only attributes.
    EXPECT_EQ(bootAttributes(), platform::Attribute::ReadOnly | platform::Attribute::Hidden |
                                    platform::Attribute::System);
    EXPECT_TRUE(run({"list"}).out.contains("Summer\tmulti\tdefault\n"));

    // Without a terminal the kind question takes its default button, Yes.
    const Outcome renamed = run({"rename", "Summer", "Summer.SLS"});
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();
    EXPECT_TRUE(renamed.err.contains("from Multi Logo to Single Logo?"))
        << renamed.err.toStdString();
    // The default mark follows the set to its new name, and the .SLS ending now makes it a single
    // logo set.
    EXPECT_TRUE(run({"list"}).out.contains("Summer.SLS\tsingle\tdefault\n"));

    const Outcome deleted = run({"delete", "Summer.SLS", "--yes"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.out.toStdString() << deleted.err.toStdString();
    EXPECT_FALSE(QFile::exists(drive("Program Files/Vistamond/Summer.SLS")));
    // Deleting the default set passes the mark to no other set, so the remaining line ends after
    // its kind.
    EXPECT_EQ(run({"list"}).out, "Original Logos\tmulti\n");
}

TEST_F(SetVerbs, AnImportOverAnExistingSetNeedsYes)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    // Plain words serve as start-up files, so reading the file back tells which import wrote it
    // last.
    ASSERT_EQ(run({"import", makeDropFolder("Summer", "first")}).exitCode, 0);
    const QString again = makeDropFolder("Summer", "second");

    const Outcome declined = run({"import", again});
    // Declining is a normal end, not an error, hence exit code 0 although nothing was copied.
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_TRUE(declined.err.contains("already exist in your logo folder"))
        << declined.err.toStdString();
    EXPECT_EQ(read("Program Files/Vistamond/Summer/LOGO.SYS"), "first");

    const Outcome accepted = run({"import", again, "--yes"});
    EXPECT_EQ(accepted.exitCode, 0);
    EXPECT_EQ(read("Program Files/Vistamond/Summer/LOGO.SYS"), "second");
    // Importing over a set replaces its files and must not add a second entry.
    EXPECT_EQ(run({"list"}).out.count("Summer"), 1);
}

TEST_F(SetVerbs, ImportingTheLogoFolderIntoItselfIsRefused)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    // This source is a path on the machine's own drive, unlike the host paths of the drop folders.
    const Outcome refused = run({"import", "C:\\Program Files\\Vistamond"});
    EXPECT_TRUE(refused.err.contains("The destination folder is a subfolder of the source folder."))
        << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(drive("Program Files/Vistamond/Vistamond")));
    EXPECT_EQ(run({"list"}).out, "Original Logos\tmulti\tdefault\n");
}

TEST_F(SetVerbs, RandomInstallsAnotherSet)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    ASSERT_EQ(run({"import", makeDropFolder("Summer", logoPicture(3))}).exitCode, 0);
    // The default set is selected after the listing, so the other one is
    // the only choice.
    const Outcome changed = run({"random"});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out, "Installed Summer\n");
    EXPECT_EQ(read("LOGO.SYS"), logoPicture(3));
    // With two sets the random choice is predictable: Summer became the default in the run before,
    // so only Original Logos is left to pick.
    EXPECT_EQ(run({"random"}).out, "Installed Original Logos\n");
}

TEST_F(SetVerbs, ANameThatIsNoSetIsAnError)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    const QByteArray before = read("LOGO.SYS");
    const quint32 attributes = bootAttributes();
    // The last entry differs from a real set in case alone, which shows that set names are matched
    // exactly.
    for (const QStringList& words :
         {QStringList{"install", "Nope"}, QStringList{"delete", "Nope"},
          QStringList{"rename", "Nope", "Other"}, QStringList{"install", "original logos"}}) {
        const Outcome failed = run(words);
        EXPECT_NE(failed.exitCode, 0) << words.join(' ').toStdString();
        EXPECT_TRUE(failed.err.contains("no logo set named")) << failed.err.toStdString();
    }
    EXPECT_EQ(read("LOGO.SYS"), before);
    // Nothing ran the end sequence.
    EXPECT_EQ(bootAttributes(), attributes);
    // A verb with too few or too many words must fail as well.
    EXPECT_NE(run({"install"}).exitCode, 0);
    EXPECT_NE(run({"list", "extra"}).exitCode, 0);
}

TEST_F(SetVerbs, ARenameOutsideTheLogoFolderFails)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    // Taken literally, the new name would lead from C:\Program Files\Vistamond to C:\Program
    // Files\Escaped, the path checked at the end.
    const Outcome failed = run({"rename", "Original Logos", "..\\Escaped"});
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_TRUE(failed.err.contains("Cannot rename folder.")) << failed.err.toStdString();
    EXPECT_TRUE(QFile::exists(drive("Program Files/Vistamond/Original Logos")));
    EXPECT_FALSE(QFile::exists(drive("Program Files/Escaped")));
}

TEST_F(SetVerbs, ASaveThatFailsAtTheEndIsAnErrorNamingTheCause)
{
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    const QString lockFile = machineFolder + "/registry.reg.lock";
    // A lock file left by the first run would make mkdir fail, so it is removed first. A folder in
    // its place blocks the lock even for root, whom permission bits would not stop.
    QFile::remove(lockFile);
    ASSERT_TRUE(QDir().mkdir(lockFile));
    const Outcome changed = run({"random"});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.err.contains("The settings were not saved: ")) << changed.err.toStdString();
    EXPECT_TRUE(changed.err.contains("registry.reg.lock")) << changed.err.toStdString();
    // Success must not be announced when the settings could not be kept.
    EXPECT_FALSE(changed.out.contains("Installed")) << changed.out.toStdString();
}

namespace {

// A line that would give a set another name than the one asked for, or
// reach the wrong set, is refused or reaches only its own set.
struct NameCase {
    const char* label;
    QStringList words;
    int exitCode;
    const char* says;          // on standard error (empty: standard output is checked)
    const char* out;           // standard output
    // Listed in the order of a case-sensitive sort, capitals first: Set01, Winter, set01.
    QStringList setsAfterward; // the logo folder's sets, "Original Logos" aside
};

// GoogleTest finds this through the namespace of NameCase and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.label;
}

// Every case starts from the sets Winter, Set01 and set01, with Winter as the default. Refused
// names must leave all three as they were.
const NameCase nameCases[] = {
    {"a trailing dot",
     {"rename", "Winter", "Winter.", "--yes"},
     1,
     "cannot begin with a blank or end with a dot",
     "",
     {"Set01", "Winter", "set01"}},
    {"a leading blank",
     {"rename", "Winter", " x", "--yes"},
     1,
     "cannot begin with a blank",
     "",
     {"Set01", "Winter", "set01"}},
    {"a plain rename",
     {"rename", "Winter", "Frost", "--yes"},
     0,
     "",
     "Renamed Winter to Frost\n",
     {"Frost", "Set01", "set01"}},
    {"a name differing only in case from another set",
     {"delete", "set01", "--yes"},
     0,
     "",
     "Deleted set01\n",
     {"Set01", "Winter"}},
    {"a name the Windows code page of the registry lacks",
     {"rename", "Winter", QString::fromUtf8("Snow \u2603"), "--yes"},
     1,
     "cannot be kept in this machine's registry",
     "",
     {"Set01", "Winter", "set01"}},
};

class SetNames : public SetVerbs, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SetNames, TheFolderGetsTheNameReported)
{
    const NameCase& c = GetParam();
    ASSERT_EQ(run({"machine"}).exitCode, 0);
    const QString logos = drive("Program Files/Vistamond/");
    // Set01 and set01 can exist side by side only where the host's file system tells case apart.
    for (const char* set : {"Winter", "Set01", "set01"}) {
        ASSERT_TRUE(write(logos + set + "/LOGO.SYS", logoPicture(5)));
    }
    // The registry as Windows 98's Registry Editor writes it, in its code
    // page, with Winter the default set.
    QFile registry(machineFolder + "/registry.reg");
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    QByteArray text = registry.readAll();
    registry.close();
    // The byte e9 is an accented e in the Windows code page and is not valid UTF-8 by itself, so a
    // program that rewrote the registry as UTF-8 would change it.
    text += "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillbrook\\Vistamond]\r\n"
            "\"DefaultLogoSet\"=\"Winter\"\r\n"
            "\"RegisteredOwner\"=\"Ren\xe9\"\r\n";
    ASSERT_TRUE(write(machineFolder + "/registry.reg", text));

    const Outcome outcome = run(c.words);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QString::fromUtf8(c.out));
    if (*c.says) {
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.says))) << outcome.err.toStdString();
    }
    QStringList sets = QDir(logos).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The program may make this set on its first change, so it is left out of the comparison.
    sets.removeAll("Original Logos");
    EXPECT_EQ(sets, c.setsAfterward);
    QFile after(machineFolder + "/registry.reg");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    const QByteArray kept = after.readAll();
    EXPECT_TRUE(kept.contains("Ren\xe9")) << "the registry stays in its code page";
    // Only a successful rename of Winter moves the default to Frost. Deleting set01 also exits
    // with 0 but must leave Winter as the default.
    EXPECT_TRUE(kept.contains(c.exitCode == 0 && c.words[0] == "rename"
                                  ? QByteArray("\"DefaultLogoSet\"=\"Frost\"")
                                  : QByteArray("\"DefaultLogoSet\"=\"Winter\"")))
        << kept.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, SetNames, ::testing::ValuesIn(nameCases));

} // namespace
