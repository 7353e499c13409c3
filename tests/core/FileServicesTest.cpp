// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileServices.h"
#include "core/Program.h"
#include "platform/Attributes.h"
#include "tests/core/ProgramFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace vistamond;

// Checks two path services against a test machine's drive: whether a path exists under a given
// mask, and what its short alias is. The first test builds one small tree with hidden, read-only
// and plain entries and then puts a table of questions to it, so every row depends on the same
// setup. The second compares a long path with its alias and asks for the alias of a file that is
// not there.
TEST(FileServices, FileExistsFollowsTheListingsMask)
{
    test::ProgramOnMachine machine;
    // Has to come before program(), which dereferences a pointer that is null when the machine
    // failed to open.
    ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
    core::Program& program = machine.program();
    ASSERT_TRUE(machine.makeFolder("C:\\Logos\\Sunset"));
    ASSERT_TRUE(machine.writeFile("C:\\Logos\\Sunset\\LOGO.SYS", "x"));
    ASSERT_TRUE(machine.writeFile("C:\\Logos\\hidden.sys", "x"));
    ASSERT_TRUE(machine.writeFile("C:\\Logos\\locked.sys", "x"));
    ASSERT_TRUE(platform::setAttributes(machine.machine(), "C:\\Logos\\hidden.sys",
                                        platform::Attribute::Hidden));
    // The counterpart to hidden.sys: with mask 0 a read-only file is still found, a hidden one is
    // not.
    ASSERT_TRUE(platform::setAttributes(machine.machine(), "C:\\Logos\\locked.sys",
                                        platform::Attribute::ReadOnly));
    ASSERT_TRUE(machine.makeFolder("C:\\Logos\\Secret"));
    ASSERT_TRUE(platform::setAttributes(machine.machine(), "C:\\Logos\\Secret",
                                        platform::Attribute::Hidden));

    // Each row is a path, a mask and the expected answer. C:\Logos\Sunset shows the mask at work:
    // 0 does not find the folder, 16 does. Wildcards match against the folder's entries, so *.SYS
    // finds LOGO.SYS and *.BMP finds nothing. A missing drive, a relative or empty path and a name
    // with "|" all answer false.
    const struct {
        const char* path;
        qint16 mask;
        bool exists;
    } cases[] = {
        {"C:\\Logos\\Sunset", 0, false},
        {"C:\\Logos\\Sunset", 16, true},
        {"C:\\Logos\\Sunset\\", 16, true},
        {"C:\\Logos\\Sunset\\LOGO.SYS", 0, true},
        {"c:\\logos\\sunset\\logo.sys", 0, true},
        {"C:\\Logos\\Sunset\\*.SYS", 0, true},
        {"C:\\Logos\\Sunset\\*.BMP", 0, false},
        {"C:\\Logos\\hidden.sys", 0, false},
        {"C:\\Logos\\hidden.sys", 16, false},
        {"C:\\Logos\\locked.sys", 0, true},
        {"C:\\Logos\\Gone", 16, false},
        {"C:\\Gone\\LOGO.SYS", 0, false},
        {"Q:\\LOGO.SYS", 0, false},
        {"Logos", 16, false},
        {"", 16, false},
        {"C:\\Logos\\a|b", 0, false},
        // A folder asked for by its own entries: there whenever the folder
        // is, hidden or not; a plain-files question about its entries asks
        // whether it holds a plain file.
        {"C:\\Logos\\Secret", 16, false},
        {"C:\\Logos\\Secret\\", 16, true},
        {"C:\\Logos\\Sunset\\", 0, true},
        {"C:\\Logos\\Secret\\", 0, false},
        {"C:\\Logos\\Sunset\\LOGO.SYS\\", 16, false},
        {"C:\\Logos\\Gone\\", 16, false},
        {"C:\\", 16, true},
        {"C:\\LOGOS\\SUNSET\\", 16, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::fileExists(program, QString::fromLatin1(c.path), c.mask), c.exists)
            << c.path << " mask " << c.mask;
    }
    // A name of other than ASCII letters is found in any case too.
    ASSERT_TRUE(machine.makeFolder(QString::fromUtf8("C:\\Logos\\Caf\u00e9 \u00e0 Paris")));
    // Both accented letters differ in case from the folder on disk, so folding only A to Z would
    // miss it.
    EXPECT_TRUE(core::fileExists(program, QString::fromUtf8("C:\\LOGOS\\CAF\u00c9 \u00c0 PARIS"),
                                 core::foldersMask));
    // Only case is ignored, not accents: "e" does not stand for "é".
    EXPECT_FALSE(
        core::fileExists(program, QString::fromUtf8("C:\\Logos\\Cafe a Paris"), core::foldersMask));
}

TEST(FileServices, ShortPathGivesTheAliasesOrNothing)
{
    test::ProgramOnMachine machine;
    ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
    core::Program& program = machine.program();
    // The file must exist, as the alias is asked of the drive.
    ASSERT_TRUE(machine.writeFile("C:\\Program Files\\Vistamond\\My picture.jpeg", "x"));
    const QString shortPath =
        core::shortPath(program, "C:\\Program Files\\Vistamond\\My picture.jpeg");
    // Each long part keeps its first six letters, in capitals and without blanks, followed by ~1;
    // the extension is cut to three. "My picture.jpeg" thus becomes MYPICT~1.JPE.
    EXPECT_EQ(shortPath, "C:\\PROGRA~1\\VISTAM~1\\MYPICT~1.JPE");
    // One missing part empties the whole answer, even though C:\Program Files has an alias.
    EXPECT_EQ(core::shortPath(program, "C:\\Program Files\\Gone.txt"), "");
}
