// SPDX-License-Identifier: GPL-3.0-or-later
#include "MachineFixture.h"

#include "platform/TempFiles.h"

#include <QRegularExpression>
#include <QSet>

using namespace vistamond::platform;
using vistamond::platform::test::MachineTest;

TEST_F(MachineTest, TemporaryFilesAreNewEmptyAndUnique)
{
    QSet<QString> seen;
    // The prefix is followed by one to four lower-case hex digits, as in ~tm3f.tmp.
    const QRegularExpression form(
        QStringLiteral("^C:\\\\WINDOWS\\\\TEMP\\\\~tm[0-9a-f]{1,4}\\.tmp$"));
    for (int i = 0; i < 200; ++i) {
        const auto made = createTempFile(machine, machine.tempFolder(), QStringLiteral("~tm"));
        ASSERT_TRUE(made) << made.message().toStdString();
        EXPECT_TRUE(form.match(made.value()).hasMatch()) << made.value().toStdString();
        // Compared in lower case, because names that differ only in case mean the same file on the
        // drive.
        EXPECT_FALSE(seen.contains(made.value().toLower()));
        seen.insert(made.value().toLower());
        const auto host = machine.hostPath(made.value());
        ASSERT_TRUE(host);
        EXPECT_EQ(QFileInfo(host.value()).size(), 0);
    }
    // Nothing is deleted in the loop, so 200 files on disk show that each name was really created
    // and not just returned.
    EXPECT_EQ(hostNames(QStringLiteral("WINDOWS/TEMP")).size(), 200);

    const auto longPrefix =
        createTempFile(machine, QStringLiteral("C:\\WINDOWS\\TEMP\\"), QStringLiteral("abcdef"));
    ASSERT_TRUE(longPrefix);
    // The folder was given with a trailing backslash, which must not be doubled in the result.
    EXPECT_TRUE(longPrefix->startsWith(QStringLiteral("C:\\WINDOWS\\TEMP\\abc")));
    EXPECT_EQ(createTempFile(machine, QStringLiteral("C:\\NoTemp"), QStringLiteral("~tm")).error(),
              FileError::PathNotFound);
    // A slash in the prefix would lead into another folder.
    EXPECT_EQ(createTempFile(machine, machine.tempFolder(), QStringLiteral("a/b")).error(),
              FileError::BadFileName);
}
