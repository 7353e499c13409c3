// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RawEntries.h"
#include "tests/platform/MachineFixture.h"

#include <QHash>

#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform::test {
namespace {

// Checks that a folder's entries are reported by kind without following links, and that removing a
// tree deals with a link, a pipe and a read-only folder inside it. SetUp builds C:\Drop through
// host calls and the tests reach it through drive paths. One test deletes the tree, so each relies
// on a fresh copy. The last test is separate and covers the check for running processes.
class RawEntriesTest : public MachineTest {
protected:
    // C:\Drop with a file, a read-only subfolder holding a file, a link to
    // C:\Elsewhere and a named pipe.
    void SetUp() override
    {
        MachineTest::SetUp();
        make(QStringLiteral("Drop/LOGO.SYS"));
        make(QStringLiteral("Drop/Inner/deep.txt"));
        make(QStringLiteral("Elsewhere/keep.txt"));
        ASSERT_EQ(::symlink(QFile::encodeName(onC(QStringLiteral("Elsewhere"))).constData(),
                            QFile::encodeName(onC(QStringLiteral("Drop/Linked"))).constData()),
                  0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(onC(QStringLiteral("Drop/pipe"))).constData(), 0644),
                  0);
        // Has to come after deep.txt is made. With mode 0555 an ordinary user cannot delete that
        // file until the folder is made writable again.
        ASSERT_EQ(::chmod(QFile::encodeName(onC(QStringLiteral("Drop/Inner"))).constData(), 0555),
                  0);
    }
};

TEST_F(RawEntriesTest, EntriesAreListedAsTheyAreWithoutFollowingLinks)
{
    const auto entries = rawEntries(machine, QStringLiteral("C:\\Drop"));
    ASSERT_TRUE(entries) << entries.message().toStdString();
    // Keyed by name because the order of a folder's entries is not fixed. Comparing the whole
    // table also catches an entry too many or too few.
    QHash<QString, EntryKind> kinds;
    for (const RawEntry& entry : *entries) {
        EXPECT_TRUE(entry.nameIsText);
        kinds.insert(entry.name, entry.kind);
    }
    EXPECT_EQ(kinds, (QHash<QString, EntryKind>{{QStringLiteral("LOGO.SYS"), EntryKind::File},
                                                {QStringLiteral("Inner"), EntryKind::Folder},
                                                {QStringLiteral("Linked"), EntryKind::SymbolicLink},
                                                {QStringLiteral("pipe"), EntryKind::Pipe}}));
    EXPECT_EQ(entryKind(machine, QStringLiteral("C:\\Drop\\Linked")), EntryKind::SymbolicLink);
    EXPECT_EQ(entryKind(machine, QStringLiteral("C:\\Drop\\gone")), EntryKind::Missing);
    EXPECT_EQ(specialKindReason(EntryKind::SymbolicLink), QStringLiteral("It is a symbolic link"));
    // A folder is an ordinary entry, so there is no reason to give.
    EXPECT_TRUE(specialKindReason(EntryKind::Folder).isEmpty());
    EXPECT_FALSE(rawEntries(machine, QStringLiteral("C:\\Nowhere")));
}

TEST_F(RawEntriesTest, ATreeIsRemovedWithItsReadOnlyFoldersButNotWhatALinkPointsTo)
{
    ASSERT_TRUE(removeTree(machine, QStringLiteral("C:\\Drop")));
    EXPECT_FALSE(QFileInfo::exists(onC(QStringLiteral("Drop"))));
    EXPECT_TRUE(QFileInfo::exists(onC(QStringLiteral("Elsewhere/keep.txt"))));
    // Removing what is not there is no failure.
    EXPECT_TRUE(removeTree(machine, QStringLiteral("C:\\Drop")));
}

TEST_F(RawEntriesTest, ThisProcessIsRunning)
{
    EXPECT_TRUE(processIsRunning(currentProcessId()));
    // For kill() the number 0 means the caller's own process group, so a probe made that way would
    // succeed; 0 must still count as no process.
    EXPECT_FALSE(processIsRunning(0));
}

} // namespace
} // namespace vistamond::platform::test
