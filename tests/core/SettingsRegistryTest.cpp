// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsRegistry.h"
#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/Program.h"
#include "platform/Registry.h"
#include "tests/core/ProgramFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace vistamond;
using core::RegRoot;
using core::RegType;

namespace {

// The path leaves out the root, which each call passes separately as a RegRoot.
const QString key = QStringLiteral("SOFTWARE\\Test\\Key");

// The tests act through the core functions and look at the outcome either through core again or
// through registry(), which opens the machine's registry file directly. GoogleTest builds a new
// fixture object for each test, so a test has to create the keys it needs itself.
class RegistryOpsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test uses a machine that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(machine.ok()) << machine.message().toStdString(); }
    core::Program& program() { return machine.program(); }
    // Builds a new Registry on the file's path at each call, so nothing is held between two
    // checks.
    platform::Registry registry() { return platform::Registry(machine.machine().registryFile()); }

    test::ProgramOnMachine machine;
};

} // namespace

TEST_F(RegistryOpsTest, WriteNeedsAnExistingKey)
{
    // The key does not exist yet, so this write is dropped without creating it. The same write
    // succeeds further down, once the key is there.
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "Name", "text",
                             RegType::String);
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "Name"), "");
    // The fallback of true makes a lookup that fails count against the test; only a successful
    // answer of "no such key" passes.
    EXPECT_FALSE(registry().keyExists(RegRoot::LocalMachine, key).valueOr(true));

    core::createRegistryKey(program(), RegRoot::LocalMachine, key);
    core::createRegistryKey(program(), RegRoot::LocalMachine, key); // an existing key is kept
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "Name", "text",
                             RegType::String);
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "Name"), "text");
    // Key paths and value names are matched without regard to case.
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key.toLower(), "NAME"),
              "text");
    // The roots are apart.
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::CurrentUser, key, "Name"), "");
}

TEST_F(RegistryOpsTest, NumbersAndOtherTypes)
{
    core::createRegistryKey(program(), RegRoot::LocalMachine, key);
    // The text is taken as a signed number and stored in 32 bits: -1 becomes 0xFFFFFFFF, and
    // reading turns that back into "-1" rather than "4294967295".
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "N", "-1", RegType::Dword);
    const platform::Result<platform::RegistryValue> n =
        registry().value(RegRoot::LocalMachine, key, "N");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->type, int(RegType::Dword));
    EXPECT_EQ(n->number, 0xFFFFFFFFu);
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "N"), "-1");

    // A text that is no 32-bit number writes nothing.
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "M", "abc", RegType::Dword);
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so it is refused rather
    // than wrapped to 0.
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "M", "4294967296",
                             RegType::Dword);
    EXPECT_FALSE(registry().value(RegRoot::LocalMachine, key, "M"));
    // Other types write nothing.
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "B", "1", RegType::Binary);
    EXPECT_FALSE(registry().value(RegRoot::LocalMachine, key, "B"));

    // Core does not write this type, so the value is put in through the platform registry. It then
    // exists, and the empty text below comes from its type, not from a missing value.
    ASSERT_TRUE(registry().setValue(RegRoot::LocalMachine, key, "B", {3, {}, 0, QByteArray("ab")}));
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "B"), "");
}

TEST_F(RegistryOpsTest, RemoveTakesOneValueAndToleratesMissingOnes)
{
    core::createRegistryKey(program(), RegRoot::LocalMachine, key);
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "A", "1", RegType::String);
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "B", "2", RegType::String);
    // The first call removes A, the second finds no value and the third finds no key. Neither miss
    // may disturb B.
    core::removeRegistryValue(program(), RegRoot::LocalMachine, key, "A");
    core::removeRegistryValue(program(), RegRoot::LocalMachine, key, "A");
    core::removeRegistryValue(program(), RegRoot::LocalMachine, "SOFTWARE\\Missing", "A");
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "A"), "");
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "B"), "2");
}

TEST_F(RegistryOpsTest, AMalformedRegistryFileIsNeitherReadNorOverwritten)
{
    const QString file = machine.machine().registryFile();
    {
        // The inner block closes the file, which flushes it, before it is read again below.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Not a REGEDIT4 file at all (the later, UTF-16 export format).
        f.write("Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Key]\r\n\"A\"=\"x\"\r\n");
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These bytes are the reference for the comparison at the end of the test.
    const QByteArray before = f.readAll();
    f.close();

    // The file does hold A with the text "x", but under a header that is not accepted, so it reads
    // as empty. The three changes that follow must then leave the file as it is instead of
    // replacing it with a new one.
    EXPECT_EQ(core::readRegistryValue(program(), RegRoot::LocalMachine, key, "A"), "");
    core::createRegistryKey(program(), RegRoot::LocalMachine, key);
    core::writeRegistryValue(program(), RegRoot::LocalMachine, key, "A", "x", RegType::String);
    core::removeRegistryValue(program(), RegRoot::LocalMachine, key, "A");

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(RegistryOpsTest, StartupFolderComesFromTheShellFolders)
{
    // Before anything is stored the answer is an empty text, not a lone backslash.
    EXPECT_EQ(core::startupFolder(program()), "");
    // The folder comes back with exactly one closing backslash, whether or not the stored text has
    // one. The text ends at its first null character, so "C:\Start", a null and "x" give
    // "C:\Start\". An empty text stays empty.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {"C:\\Start", "C:\\Start\\"},
        {"C:\\Start\\", "C:\\Start\\"},
        {QStringLiteral("C:\\Start") + QChar(u'\0') + "x", "C:\\Start\\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Creating the key on every turn does no harm, because an existing key is kept along with
        // its values.
        core::createRegistryKey(program(), RegRoot::CurrentUser, core::shellFoldersKeyPath);
        core::writeRegistryValue(program(), RegRoot::CurrentUser, core::shellFoldersKeyPath,
                                 "Startup", c.stored, RegType::String);
        EXPECT_EQ(core::startupFolder(program()), c.expected) << c.stored.toStdString();
    }
    core::removeRegistryValue(program(), RegRoot::CurrentUser, core::shellFoldersKeyPath,
                              "Startup");
    EXPECT_EQ(core::startupFolder(program()), "");
}

TEST_F(RegistryOpsTest, TemporaryFilesAreNewAndInTheTemporaryFolder)
{
    // Each call creates its file as well as naming it, so the first name is already taken when the
    // second is asked for.
    const QString first = core::makeTempFileName(program());
    const QString second = core::makeTempFileName(program());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    const QString folder = machine.machine().tempFolder() + "\\";
    EXPECT_TRUE(first.startsWith(folder + "~tm", Qt::CaseInsensitive)) << first.toStdString();
    // The name is a path of the machine, so it has to be mapped to the host before Qt can look at
    // the file.
    const QFileInfo info(machine.hostPath(first));
    EXPECT_TRUE(info.isFile());
    EXPECT_EQ(info.size(), 0);
}

TEST(Locations, TheDemoMachineNamesItsStartupFolder)
{
    // This test works without the fixture: it opens a machine in a subfolder "demo" that does not
    // exist yet, inside a new temporary folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::Result<platform::Machine> machine = platform::Machine::open(dir.filePath("demo"));
    ASSERT_TRUE(machine) << machine.message().toStdString();
    core::Program program(machine.value());
    const QString startup = core::startupFolder(program);
    EXPECT_TRUE(startup.endsWith(u'\\')) << startup.toStdString();
    EXPECT_TRUE(startup.contains("StartUp", Qt::CaseInsensitive)) << startup.toStdString();
    // The registry entry alone is not enough: the folder it names must also exist on the machine,
    // and foldersMask lets the search find folders.
    EXPECT_TRUE(core::fileExists(program, startup, core::foldersMask)) << startup.toStdString();
}
