// SPDX-License-Identifier: GPL-3.0-or-later
// attach, machines and detach, run as a user's shell runs them.
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using vistamond::test::ProgramRun;

class AttachVerbs : public testing::Test {
protected:
    void SetUp() override
    {
        binary = vistamond::test::builtProgram();
        if (binary.isEmpty()) {
            GTEST_SKIP() << "VISTAMOND_BINARY does not name the built vistamond program";
        }
        ASSERT_TRUE(dir.isValid());
        drive = dir.filePath("WIN98");
        for (const char* folder : {"WINDOWS/Start Menu/Programs/StartUp"}) {
            ASSERT_TRUE(QDir().mkpath(drive + "/" + folder));
        }
        write("MSDOS.SYS", "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");
        write("WINDOWS/WIN.COM", "MZ");
    }

    void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(drive + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ProgramRun run(const QStringList& arguments)
    {
        return vistamond::test::runProgram(
            binary, arguments, vistamond::test::isolatedEnvironment(dir.filePath("data")));
    }

    QString machines() const { return dir.filePath("data/vistamond/machines"); }

    QString binary;
    QTemporaryDir dir;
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
    EXPECT_FALSE(QFileInfo::exists(machines() + "/win98"));
    QFile boot(drive + "/MSDOS.SYS");
    ASSERT_TRUE(boot.open(QIODevice::ReadOnly));
    EXPECT_EQ(boot.readAll(), "[Paths]\r\nWinDir=C:\\WINDOWS\r\n[Options]\r\nLogo=1\r\n");
    EXPECT_TRUE(run({"machines"}).out.contains("* (demo machine)"));
}

TEST_F(AttachVerbs, WrongUseIsRefusedAndChangesNothing)
{
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    const struct {
        QStringList words;
        int status;
        QString says;
    } cases[] = {
        {{"attach", empty}, 1, empty + " holds no Windows 95 or 98 system"},
        {{"attach", dir.filePath("missing")}, 1, dir.filePath("missing")},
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
    EXPECT_TRUE(QDir(machines())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("data/vistamond/machine")));
}
