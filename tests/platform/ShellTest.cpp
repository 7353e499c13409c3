// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/Shell.h"

#include <QUrl>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

namespace {

// Records what would have been started.
class RecordingStarter final : public ProgramStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) override
    {
        (void)workingFolder;
        // Program and arguments go into one flat list, so in every recorded entry index 0 is the
        // program and index 1 its first argument. The attempt is recorded even when succeed is
        // false.
        started.append(QStringList{program} + arguments);
        return succeed;
    }
    // One entry per start attempt, in call order. Tests clear it between steps so that indexes and
    // sizes count from the latest step.
    QList<QStringList> started;
    bool succeed = true;
};

} // namespace

TEST(CommandLine, SplitsAsWindowsDoes)
{
    struct Case {
        const char* line;
        QStringList arguments;
    };
    // Backslashes are special only in front of a quote: in a\\\"b the first two give one backslash
    // and the third makes the quote literal, while a\\b keeps both. A doubled quote inside quotes
    // gives one quote and quoting goes on. The program name follows simpler rules: in "C:\dir\" x
    // its last backslash is literal and the quote after it closes the name.
    const QList<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"C:\\WINDOWS\\pbrush.exe C:\\PROGRA~1\\LOGO.SYS",
         {"C:\\WINDOWS\\pbrush.exe", "C:\\PROGRA~1\\LOGO.SYS"}},
        {"\"C:\\Program Files\\My App\\app.exe\" one  two",
         {"C:\\Program Files\\My App\\app.exe", "one", "two"}},
        {"C:\\a\\b\\ \"x y\"\tz", {"C:\\a\\b\\", "x y", "z"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"p a\\\\b", {"p", "a\\\\b"}},
        {"p \"a \"\"quoted\"\" word\"", {"p", "a \"quoted\" word"}},
        {"p \"\"", {"p", ""}},
        {"p ab\"c d\"e", {"p", "abc de"}},
        {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
    };
    for (const Case& c : cases) {
        // The raw line is printed on failure, since the loop alone would not tell which case
        // broke.
        EXPECT_EQ(splitCommandLine(QString::fromUtf8(c.line)), c.arguments) << c.line;
    }
}

TEST_F(MachineTest, ProgramsStartDirectlyWithHostPaths)
{
    make(QStringLiteral("Tools/viewer"), "#!/bin/sh\n");
    make(QStringLiteral("Logos/Set One/LOGO.SYS"));
    RecordingStarter starter;
    // The line spells the folder and program in another case than the files made above, so the
    // match has to ignore case. An option, a path on a drive with no mapping and a name holding a
    // character Windows forbids have no host path, and reach the program unchanged.
    ASSERT_TRUE(
        startCommandLine(machine, starter,
                         QStringLiteral("c:\\tools\\VIEWER \"C:\\Logos\\Set One\\LOGO.SYS\" "
                                        "/flag D:\\unmapped C:\\bad|name")));
    // This has to stop the test on failure, because the next check indexes the first entry
    // directly.
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0],
              (QStringList{onC(QStringLiteral("Tools/viewer")),
                           onC(QStringLiteral("Logos/Set One/LOGO.SYS")), QStringLiteral("/flag"),
                           QStringLiteral("D:\\unmapped"), QStringLiteral("C:\\bad|name")}));

    // Shell syntax means nothing: "viewer;rm" is just a program that is not there.
    starter.started.clear();
    EXPECT_EQ(
        startCommandLine(machine, starter, QStringLiteral("C:\\tools\\viewer;rm -rf x")).error(),
        FileError::FileNotFound);
    EXPECT_EQ(
        startCommandLine(machine, starter, QStringLiteral("C:\\Tools\\missing.exe a")).error(),
        FileError::FileNotFound);
    // A bare name is not searched for in the folder that holds the viewer.
    EXPECT_EQ(startCommandLine(machine, starter, QStringLiteral("viewer a")).error(),
              FileError::FileNotFound);
    // The folder exists, but a folder is not a program.
    EXPECT_EQ(startCommandLine(machine, starter, QStringLiteral("C:\\Tools")).error(),
              FileError::FileNotFound);
    EXPECT_EQ(startCommandLine(machine, starter, QString()).error(), FileError::FileNotFound);
    // All five refusals above come before the starter is called.
    EXPECT_TRUE(starter.started.isEmpty());

    // A starter that reports failure gives the same error as a missing program, with the program
    // named in the message.
    starter.succeed = false;
    const Status failed = startCommandLine(machine, starter, QStringLiteral("C:\\Tools\\viewer"));
    EXPECT_EQ(failed.error(), FileError::FileNotFound);
    EXPECT_TRUE(failed.message().contains(QStringLiteral("viewer")));
}

TEST_F(MachineTest, PaintStandsInForPbrush)
{
    make(QStringLiteral("Logos/LOGO.SYS"));
    const QString line = QStringLiteral("C:\\WINDOWS\\pbrush.exe C:\\LOGOS\\LOGO.SYS");

    // With an empty Paint= and none of the known programs on PATH, nothing
    // can be started, and the message says what to do.
    const QByteArray path = qgetenv("PATH");
    // PATH belongs to the whole process, so it is narrowed to the test's own folder to keep
    // programs installed on the host from deciding the result. The saved value goes back once the
    // second start is done.
    qputenv("PATH", temp.path().toUtf8());
    RecordingStarter starter;
    const Status none = startCommandLine(machine, starter, line);
    EXPECT_EQ(none.error(), FileError::FileNotFound);
    EXPECT_TRUE(none.message().contains(QStringLiteral("Paint="))) << none.message().toStdString();

    // One of them on PATH is used.
    const QString fake = temp.path() + QStringLiteral("/pinta");
    QFile script(fake);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    // Without the execute bit a PATH search would pass the script over.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(startCommandLine(machine, starter, line));
    qputenv("PATH", path);
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0], (QStringList{fake, onC(QStringLiteral("Logos/LOGO.SYS"))}));

    // machine.ini's own choice comes first, with its arguments.
    QFile ini(machine.iniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    // The replacement needs this exact text, spacing included; if the default line differs,
    // nothing changes and the paintStandIn check below fails. The quotes keep "--new window" one
    // argument despite its space.
    text.replace("Paint=               ;", "Paint=/opt/paint/bin/paint \"--new window\" ;");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();
    const auto reopened = Machine::open(machine.folder());
    ASSERT_TRUE(reopened) << reopened.message().toStdString();
    EXPECT_EQ(paintStandIn(reopened.value()), (QStringList{QStringLiteral("/opt/paint/bin/paint"),
                                                           QStringLiteral("--new window")}));
    starter.started.clear();
    ASSERT_TRUE(startCommandLine(reopened.value(), starter, line));
    // value(0) gives an empty list when nothing was started, so the comparison fails instead of
    // reading out of range.
    EXPECT_EQ(starter.started.value(0),
              (QStringList{QStringLiteral("/opt/paint/bin/paint"), QStringLiteral("--new window"),
                           onC(QStringLiteral("Logos/LOGO.SYS"))}));

    // A real pbrush.exe in the Windows folder is itself the program.
    make(QStringLiteral("WINDOWS/PBRUSH.EXE"));
    starter.started.clear();
    // The same opened machine is used although the file was made after opening it, so the program
    // is looked up at each start, and it wins over Paint=.
    ASSERT_TRUE(startCommandLine(reopened.value(), starter, line));
    EXPECT_EQ(starter.started.value(0).value(0), onC(QStringLiteral("WINDOWS/PBRUSH.EXE")));
}

TEST_F(MachineTest, OpeningFoldersAndAddresses)
{
    RecordingStarter starter;
    ASSERT_TRUE(openFolder(machine, starter, QStringLiteral("C:\\Program Files\\Vistamond\\")));
    // The trailing backslash is gone from the address, and the space in the folder name is encoded
    // as %20.
    EXPECT_EQ(starter.started.value(0),
              (QStringList{QStringLiteral("xdg-open"),
                           QUrl::fromLocalFile(onC(QStringLiteral("Program Files/Vistamond")))
                               .toString(QUrl::FullyEncoded)}));
    EXPECT_EQ(openFolder(machine, starter, QStringLiteral("C:\\None")).error(),
              FileError::PathNotFound);

    starter.started.clear();
    for (const char* address : {"https://example.org/vistamond", "http://example.org",
                                "mailto:someone@example.org?subject=Vistamond%20bug"}) {
        EXPECT_TRUE(openAddress(starter, QLatin1String(address))) << address;
    }
    EXPECT_EQ(starter.started.size(), 3);
    // The address is passed on as written: %20 must not be encoded again into %2520.
    EXPECT_EQ(starter.started.value(2).value(1),
              QStringLiteral("mailto:someone@example.org?subject=Vistamond%20bug"));
    starter.started.clear();
    // A local file, a plain path, an option, a script, an empty string and another network scheme
    // are all refused with one error, before anything is started.
    for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "--help",
                                "javascript:alert(1)", "", "smb://server/share"}) {
        EXPECT_EQ(openAddress(starter, QLatin1String(address)).error(), FileError::BadFileName)
            << address;
    }
    EXPECT_TRUE(starter.started.isEmpty());
}
