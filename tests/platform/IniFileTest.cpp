// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/FileOps.h"
#include "platform/IniFile.h"

#include <QRandomGenerator>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

// One text is parsed once and then asked for keys as strings and as numbers. [OPTIONS] at the end
// repeats [Options] in another case, and Late must be found there although [paths] lies between.
TEST(IniFile, ReadsAsThePrivateProfileFunctions)
{
    const IniFile ini(QByteArray("; comment=1\r\n"
                                 "[Options]\r\n"
                                 "Logo = 1 \r\n"
                                 "logo=0\r\n"
                                 "Quoted=\"  spaced  \"\r\n"
                                 "Single='x'\r\n"
                                 "Half=\"x\r\n"
                                 "Empty=\r\n"
                                 "Number=42abc\r\n"
                                 "Negative=-7\r\n"
                                 "Words=abc\r\n"
                                 "  Indented  =  yes\r\n"
                                 ";Hidden=1\r\n"
                                 "[paths]\r\n"
                                 "WinDir=C:\\WINDOWS\r\n"
                                 "[OPTIONS]\r\n"
                                 "Late=2\r\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* value; // nullptr: missing
    };
    // Logo is 1 and then 0, and the first one counts. A matching pair of quotes comes off and
    // keeps the spaces inside it; the lone quote of Half has no partner and stays.
    const QList<Case> cases = {
        {"options", "LOGO", "1"},           {"Options", "Quoted", "  spaced  "},
        {"Options", "Single", "x"},         {"Options", "Half", "\"x"},
        {"Options", "Empty", ""},           {"Options", "Indented", "yes"},
        {"Paths", "windir", "C:\\WINDOWS"}, {"Options", "Hidden", nullptr},
        {"Options", "; comment", nullptr},  {"Options", "WinDir", nullptr},
        {"Missing", "Logo", nullptr},       {"Options", "Late", "2"},
    };
    for (const Case& c : cases) {
        const QString section = QLatin1String(c.section);
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(ini.contains(section, key), c.value != nullptr) << c.section << "/" << c.key;
        // The default is a text the file does not hold, which tells an empty value from a missing
        // key: Empty must give an empty string, Hidden the default.
        EXPECT_EQ(ini.value(section, key, QStringLiteral("<default>")),
                  c.value ? QString::fromUtf8(c.value) : QStringLiteral("<default>"))
            << c.section << "/" << c.key;
    }
    struct IntCase {
        const char* key;
        int expected;
    };
    // Leading digits count, so 42abc gives 42. Words is present without digits and gives 0, while
    // an empty value falls back to the default 5 just as a missing key does.
    for (const IntCase& c : QList<IntCase>{{"Logo", 1},
                                           {"Number", 42},
                                           {"Negative", -7},
                                           {"Words", 0},
                                           {"Empty", 5},
                                           {"Missing", 5}}) {
        EXPECT_EQ(ini.intValue(QStringLiteral("Options"), QLatin1String(c.key), 5), c.expected)
            << c.key;
    }
}

// Each case sets one key and compares the whole file, so a change to another line, its spacing or
// its line end shows up.
TEST(IniFile, WritesTouchOnlyTheirLine)
{
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A changed line keeps its key's spelling and the spaces around the equals sign, but the text
    // after them goes, "; old" included. A new key goes after the section's last line that is not
    // blank. Line ends follow the file's own, an unterminated last line is ended first, and an
    // empty file gets CRLF. The garbage case gives its length, 14, because its first byte is zero
    // and would otherwise end the text.
    const QList<Case> cases = {
        {"change in place, CRLF", "[Options]\r\nBootGUI=1\r\nlogo = 1 ; old\r\n;x\r\n", "OPTIONS",
         "Logo", "0", "[Options]\r\nBootGUI=1\r\nlogo = 0\r\n;x\r\n"},
        {"first of duplicates", "[A]\nk=1\nk=2\n", "a", "K", "3", "[A]\nk=3\nk=2\n"},
        {"append to section", "[A]\nx=1\n\n[B]\ny=2\n", "A", "New", "v",
         "[A]\nx=1\nNew=v\n\n[B]\ny=2\n"},
        {"append after comments", "[A]\r\nx=1\r\n;pad\r\n\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\n;pad\r\nk=v\r\n\r\n"},
        {"append to unterminated last line", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"new section", "[A]\r\nx=1\r\n", "Latecopy", "Folder", "C:\\Sets\\",
         "[A]\r\nx=1\r\n[Latecopy]\r\nFolder=C:\\Sets\\\r\n"},
        {"new section after unterminated line", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"empty value kept empty", "[A]\nk=old\n", "A", "k", "", "[A]\nk=\n"},
        {"binary garbage around", QByteArray("\x00\xff\n[A]\nk=1\n\x01\x02\n", 14), "A", "k", "2",
         QByteArray("\x00\xff\n[A]\nk=2\n\x01\x02\n", 14)},
    };
    for (const Case& c : cases) {
        IniFile ini(c.before);
        ASSERT_TRUE(
            ini.setValue(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value)))
            << c.name;
        EXPECT_EQ(ini.bytes(), c.after) << c.name << "\n" << ini.bytes().toStdString();
    }

    // Removal takes the line together with its line end. The second call finds no key left and
    // returns false, and j must survive both.
    IniFile ini(QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
    EXPECT_TRUE(ini.removeKey(QStringLiteral("a"), QStringLiteral("K")));
    EXPECT_FALSE(ini.removeKey(QStringLiteral("a"), QStringLiteral("K")));
    EXPECT_EQ(ini.bytes(), "[A]\r\nj=2\r\n");
}

// Most of these texts would be read back as something else: a line break starts a new line, an
// equals sign ends the key early, a bracket closes the section name, a leading semicolon makes a
// comment. One object takes the five attempts, so a partial change by one of them would show in
// the last check.
TEST(IniFile, TextThatWouldChangeOtherLinesIsRefused)
{
    const QByteArray original = "[A]\nk=1\n";
    IniFile ini(original);
    EXPECT_EQ(
        ini.setValue(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1\n[B]")).error(),
        FileError::BadFileName);
    EXPECT_FALSE(ini.setValue(QStringLiteral("A"), QStringLiteral("k=x"), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("A]"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("A"), QStringLiteral(""), QStringLiteral("1")));
    EXPECT_FALSE(ini.setValue(QStringLiteral("A"), QStringLiteral(";k"), QStringLiteral("1")));
    EXPECT_EQ(ini.bytes(), original);
}

TEST(IniFile, LargeFilesKeepEveryOtherByte)
{
    QByteArray big = "[Options]\r\nLogo=1\r\n";
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray noise(4 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : noise) {
        c = char(random.bounded(256));
        // Keep the noise from opening sections of its own.
        if (c == '[') {
            c = '{';
        }
    }
    // The noise belongs to [Options]. Should it hold a logo line by chance, the first Logo still
    // wins.
    big += noise;
    IniFile ini(big);
    ASSERT_TRUE(
        ini.setValue(QStringLiteral("Options"), QStringLiteral("Logo"), QStringLiteral("0")));
    EXPECT_EQ(ini.bytes().size(), big.size());
    // The header with its CRLF takes 11 bytes and Logo= five more, so the digit is byte 16 and the
    // rest, from 17 on, must be as before.
    EXPECT_EQ(ini.bytes().mid(17), big.mid(17));
    EXPECT_EQ(ini.intValue(QStringLiteral("Options"), QStringLiteral("Logo"), 9), 0);
}

TEST_F(MachineTest, ProfileFilesOfTheMachine)
{
    const QString msdos = QStringLiteral("C:\\msdos.sys");
    EXPECT_EQ(readProfileInt(machine, msdos, QStringLiteral("Options"), QStringLiteral("Logo"), 7),
              1);
    EXPECT_EQ(readProfileString(machine, msdos, QStringLiteral("Paths"), QStringLiteral("WinDir")),
              QStringLiteral("C:\\WINDOWS"));

    // The demo MSDOS.SYS is read-only, so the write fails and changes nothing.
    const QByteArray before = read(QStringLiteral("MSDOS.SYS"));
    EXPECT_EQ(writeProfileString(machine, msdos, QStringLiteral("Options"), QStringLiteral("Logo"),
                                 QStringLiteral("0"))
                  .error(),
              FileError::PermissionDenied);
    EXPECT_EQ(read(QStringLiteral("MSDOS.SYS")), before);

    // Normal clears the read-only bit that stopped the write above, so the same write can now
    // succeed.
    ASSERT_TRUE(setAttributes(machine, msdos, Attribute::Normal));
    ASSERT_TRUE(writeProfileString(machine, msdos, QStringLiteral("options"),
                                   QStringLiteral("LOGO"), QStringLiteral("0")));
    // The expected bytes are the old ones with one line swapped, which needs Logo=1 to stand
    // between two CRLFs in the fixture's file.
    QByteArray expected = before;
    expected.replace("\r\nLogo=1\r\n", "\r\nLogo=0\r\n");
    EXPECT_EQ(read(QStringLiteral("MSDOS.SYS")), expected);
    EXPECT_EQ(readProfileInt(machine, msdos, QStringLiteral("Options"), QStringLiteral("Logo"), 7),
              0);

    const QString latecopy = QStringLiteral("C:\\Program Files\\Vistamond\\Latecopy.ini");
    EXPECT_EQ(readProfileString(machine, latecopy, QStringLiteral("Latecopy"), QStringLiteral("x"),
                                QStringLiteral("none")),
              QStringLiteral("none"));
    ASSERT_TRUE(writeProfileString(machine, latecopy, QStringLiteral("Latecopy"),
                                   QStringLiteral("Folder"), QStringLiteral("C:\\Logos\\Dawn\\")));
    EXPECT_EQ(read(QStringLiteral("Program Files/Vistamond/Latecopy.ini")),
              "[Latecopy]\r\nFolder=C:\\Logos\\Dawn\\\r\n");
    ASSERT_TRUE(
        deleteProfileKey(machine, latecopy, QStringLiteral("latecopy"), QStringLiteral("folder")));
    EXPECT_EQ(read(QStringLiteral("Program Files/Vistamond/Latecopy.ini")), "[Latecopy]\r\n");
    // Deleting from a file that does not exist counts as success, as there is nothing to delete.
    // Writing may create a file, as with Latecopy.ini, but not the folder for it.
    EXPECT_TRUE(deleteProfileKey(machine, QStringLiteral("C:\\none.ini"), QStringLiteral("a"),
                                 QStringLiteral("b")));
    EXPECT_EQ(writeProfileString(machine, QStringLiteral("C:\\Missing\\x.ini"), QStringLiteral("a"),
                                 QStringLiteral("b"), QStringLiteral("c"))
                  .error(),
              FileError::PathNotFound);
}
