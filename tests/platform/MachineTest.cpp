// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Machine.h"
#include "platform/Attributes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vistamond::platform;

namespace {

// Checks how Machine::open builds a missing machine, reads an existing one and refuses a bad
// description, and which folder is chosen when none is given. A test writes machine.ini with
// writeText, opens the folder around it and compares the result, the error and the files on disk.
// Tests that open a machine each have their own temporary folder. The folder choice test works on
// the process environment instead and leaves both its variables unset for whatever runs later.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT returns from this helper only, so the calling test goes on and fails at its
    // own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file that cannot be opened reads as empty, so callers that index into the bytes must check the
// size first.
QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray plainIni = "[Drives]\nC=drive_c\nD=/nonexistent/cdrom\n[DriveTypes]\nD=cdrom\n"
                            "[Folders]\nWindows=C:\\WINDOWS\\\nProgram=C:\\Program Files\\V\n"
                            "Temp=C:\\WINDOWS\\TEMP\n";

} // namespace

TEST(Machine, MissingFolderBecomesTheDemoMachine)
{
    QTemporaryDir temp;
    // Neither "deep" nor "machine" exists yet, so opening has to make the parent folder as well.
    const QString folder = temp.path() + QStringLiteral("/deep/machine");
    const auto machine = Machine::open(folder);
    ASSERT_TRUE(machine) << machine.message().toStdString();
    EXPECT_EQ(machine->origin(), MachineOrigin::CreatedDemo);
    EXPECT_EQ(machine->folder(), folder);
    EXPECT_EQ(machine->windowsFolder(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(machine->programFolder(), QStringLiteral("C:\\Program Files\\Vistamond"));
    EXPECT_EQ(machine->tempFolder(), QStringLiteral("C:\\WINDOWS\\TEMP"));
    EXPECT_EQ(machine->paintCommand(), QString());
    ASSERT_EQ(machine->drives().size(), 2);
    EXPECT_EQ(machine->drives()[0].letter, QLatin1Char('C'));
    EXPECT_EQ(machine->drives()[0].type, DriveType::Fixed);
    EXPECT_EQ(machine->drives()[0].hostRoot, folder + QStringLiteral("/drive_c"));
    EXPECT_EQ(machine->drives()[1].letter, QLatin1Char('Z'));
    EXPECT_EQ(machine->drives()[1].type, DriveType::Remote);
    // Drive Z leads to the root of the host, so host files outside the machine folder can be
    // reached through it.
    EXPECT_EQ(machine->drives()[1].hostRoot, QStringLiteral("/"));

    for (const char* sub : {"/drive_c/WINDOWS/TEMP", "/drive_c/WINDOWS/Start Menu/Programs/StartUp",
                            "/drive_c/Program Files/Vistamond"}) {
        EXPECT_TRUE(QFileInfo(folder + QLatin1String(sub)).isDir()) << sub;
    }
    for (const char* logo : {"/drive_c/LOGO.SYS", "/drive_c/WINDOWS/LOGOW.SYS"}) {
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1String(logo))) << logo;
    }

    const QString msdos = folder + QStringLiteral("/drive_c/MSDOS.SYS");
    const QByteArray boot = readText(msdos);
    // Windows 95 wants its MSDOS.SYS to be larger than 1024 bytes, so the few settings alone would
    // be too short.
    EXPECT_GT(boot.size(), 1024);
    EXPECT_TRUE(boot.startsWith("[Paths]\r\n"));
    EXPECT_TRUE(boot.contains("\r\n[Options]\r\n"));
    EXPECT_TRUE(boot.contains("\r\nLogo=1\r\n"));
    // Equal counts mean that each line feed has its carriage return; a single bare one would make
    // the first count larger.
    EXPECT_EQ(boot.count("\n"), boot.count("\r\n"));
    const auto attributes = hostAttributes(msdos);
    ASSERT_TRUE(attributes);
    // Compared for equality, not by mask, so an extra attribute fails too.
    EXPECT_EQ(attributes.value(), Attribute::Hidden | Attribute::System | Attribute::ReadOnly);

    // The sibling tools' shortcuts, as a setup program leaves them: shell
    // links whose relative path names the program beside them.
    for (const char* tool : {"Boot Stepper", "Boot Shuffler"}) {
        const QByteArray link =
            readText(folder + QStringLiteral("/drive_c/Program Files/Vistamond/") +
                     QLatin1String(tool) + QStringLiteral(".lnk"));
        const QByteArray program = QByteArray(".\\") + tool + ".exe";
        // A header of 76 bytes, a two-byte length, the text and four closing bytes. For "Boot
        // Stepper" the text is .\Boot Stepper.exe with 18 characters, which gives 76 + 2 + 18 + 4
        // = 100.
        ASSERT_EQ(link.size(), 76 + 2 + program.size() + 4) << tool;
        EXPECT_EQ(link.left(20), QByteArray::fromHex("4c000000"
                                                     "0114020000000000c000000000000046"));
        // The flags are stored with the low byte first. Two bytes are enough because the bits
        // tested here lie below 0x100, and the casts to quint8 keep a byte above 0x7f from turning
        // negative.
        const quint32 flags = quint8(link[20]) | quint8(link[21]) << 8;
        EXPECT_EQ(flags & 0x08, 0x08u) << "HasRelativePath";
        EXPECT_EQ(flags & 0x80, 0u) << "IsUnicode";
        EXPECT_EQ(flags & 0x03, 0u) << "no item id list, no link info";
        // The length stands right after the header only because the flags above rule out an item
        // id list and link info, which would come in between. It counts characters, without a
        // closing zero.
        EXPECT_EQ(quint8(link[76]) | quint8(link[77]) << 8, program.size());
        EXPECT_EQ(link.mid(78, program.size()), program);
        EXPECT_EQ(link.right(4), QByteArray(4, '\0'));
    }

    EXPECT_TRUE(readText(machine->registryFile())
                    .contains("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                              "Explorer\\Shell Folders]\r\n"));
    // Nothing of the building is left beside the machine.
    EXPECT_EQ(QDir(temp.path() + QStringLiteral("/deep"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("machine")});

    // The second open must take the folder as it is; CreatedDemo here would mean the machine had
    // been built over again.
    const auto again = Machine::open(folder);
    ASSERT_TRUE(again) << again.message().toStdString();
    EXPECT_EQ(again->origin(), MachineOrigin::Existing);
}

TEST(Machine, ChoiceOfFolder)
{
    // Both variables are set at first and then taken away one by one, which shows the order: the
    // given folder, then VISTAMOND_MACHINE, then XDG_DATA_HOME, then the folder below the home
    // directory.
    qputenv("VISTAMOND_MACHINE", "/from/env");
    qputenv("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(Machine::chooseMachineFolder(QStringLiteral("/given")), QStringLiteral("/given"));
    EXPECT_EQ(Machine::chooseMachineFolder({}), QStringLiteral("/from/env"));
    qunsetenv("VISTAMOND_MACHINE");
    EXPECT_EQ(Machine::chooseMachineFolder({}), QStringLiteral("/xdg/vistamond/machine"));
    // A relative data folder is not one: the base-directory rules ignore it.
    for (const char* data : {"", "relative/xdg"}) {
        qputenv("XDG_DATA_HOME", data);
        EXPECT_EQ(Machine::defaultMachineFolder(),
                  QDir::homePath() + QStringLiteral("/.local/share/vistamond/machine"))
            << data;
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Machine::defaultMachineFolder(),
              QDir::homePath() + QStringLiteral("/.local/share/vistamond/machine"));
}

TEST(Machine, ReadsItsDescription)
{
    QTemporaryDir temp;
    writeText(temp.path() + QStringLiteral("/machine.ini"), plainIni);
    const auto machine = Machine::open(temp.path());
    // Drive D leads to a host folder that is not there, and opening still succeeds.
    ASSERT_TRUE(machine) << machine.message().toStdString();
    EXPECT_EQ(machine->origin(), MachineOrigin::Existing);
    // The description ends this path with a backslash; the machine gives it back without one.
    EXPECT_EQ(machine->windowsFolder(), QStringLiteral("C:\\WINDOWS"));
    // Drive letters are looked up without regard to case: the description says D, the test asks
    // for d.
    ASSERT_TRUE(machine->drive(QLatin1Char('d')));
    EXPECT_EQ(machine->drive(QLatin1Char('d'))->type, DriveType::Cdrom);
    EXPECT_FALSE(machine->drive(QLatin1Char('E')));
    // Opening writes nothing into an existing machine.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("machine.ini")});
}

TEST(Machine, BadDescriptionsNameFileAndLine)
{
    struct Case {
        const char* name;
        QByteArray text;
        const char* where; // expected ":line" in the message, or a phrase
    };
    const QList<Case> cases = {
        {"garbage line", "[Drives]\nC=drive_c\nthis is not a line\n", ":3:"},
        {"unknown type", QByteArray(plainIni).replace("D=cdrom", "D=floppy"), ":5:"},
        {"type of unmapped drive", plainIni + "[DriveTypes]\nQ=fixed\n", ":11:"},
        {"no drives", "[Folders]\nWindows=C:\\WINDOWS\n", "[Drives]"},
        {"bad letter", "[Drives]\nCC=drive_c\n", ":2:"},
        {"twice", "[Drives]\nC=a\nc=b\n", ":3:"},
        {"folder on unmapped drive", QByteArray(plainIni).replace("Temp=C:", "Temp=Q:"), ":9:"},
        {"no windows folder", QByteArray(plainIni).replace("Windows=", "Windowz="), "Windows="},
        {"bad folder name", QByteArray(plainIni).replace("TEMP", "TE?P"), ":9:"},
        {"unclosed section", "[Drives\nC=drive_c\n", ":1:"},
        {"not utf-8", "[Drives]\nC=drive_\xff\n", ":2:"},
        {"value outside section", "C=drive_c\n", ":1:"},
    };
    for (const Case& c : cases) {
        QTemporaryDir temp;
        const QString ini = temp.path() + QStringLiteral("/machine.ini");
        writeText(ini, c.text);
        const auto machine = Machine::open(temp.path());
        ASSERT_FALSE(machine) << c.name;
        EXPECT_EQ(machine.error(), FileError::BadFormat) << c.name;
        EXPECT_TRUE(machine.message().contains(ini)) << c.name << machine.message().toStdString();
        // The case passes only if the message has the right place as well as the full path checked
        // above.
        EXPECT_TRUE(machine.message().contains(QLatin1String(c.where)))
            << c.name << ": " << machine.message().toStdString();
        // A refused description keeps its bytes; opening neither repairs nor replaces it.
        EXPECT_EQ(readText(ini), c.text) << c.name;
    }
}

TEST(Machine, ExistingFolderWithoutDescriptionIsAnError)
{
    QTemporaryDir temp;
    // The temporary folder exists but is empty. Only a missing folder becomes the demo machine, so
    // an existing one is not filled with files.
    const auto machine = Machine::open(temp.path());
    ASSERT_FALSE(machine);
    EXPECT_EQ(machine.error(), FileError::FileNotFound);
    EXPECT_TRUE(machine.message().contains(QStringLiteral("machine.ini")));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/machine.ini")));
}

TEST(Machine, UnreadableDescriptionIsAnError)
{
    QTemporaryDir temp;
    writeText(temp.path() + QStringLiteral("/machine.ini"), plainIni);
    // Takes away all permission bits, the owner's too. The temporary folder can still be removed,
    // since deleting a file needs rights on its folder.
    QFile::setPermissions(temp.path() + QStringLiteral("/machine.ini"), {});
    if (QFile(temp.path() + QStringLiteral("/machine.ini")).open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "running with rights that read any file";
    }
    const auto unreadable = Machine::open(temp.path());
    ASSERT_FALSE(unreadable);
    // A different error from that of a missing description, so the two can be told apart.
    EXPECT_EQ(unreadable.error(), FileError::PathFileAccess);
}
