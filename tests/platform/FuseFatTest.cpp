// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows drive mounted through fusefat, as the built program meets it:
// listed among the Windows drives, but not written, since fusefat gives the
// files it writes made-up short names and Windows finds its start-up files
// by theirs.
#include "tests/platform/WindowsDiskFixture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace vistamond::platform::test {
namespace {

using vistamond::test::ProgramRun;

TEST(FuseFat, AFusefatMountIsListedAndLeftUnwritten)
{
    const QString binary = vistamond::test::builtProgram();
    if (binary.isEmpty()) {
        GTEST_SKIP() << "VISTAMOND_BINARY does not name the built program";
    }
    if (const auto missing = missingImageTool()) {
        GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
    }
    if (toolPath("fusefat").isEmpty() || toolPath("fusermount3").isEmpty()) {
        GTEST_SKIP() << "fusefat or fusermount3 is not installed (Debian packages fusefat, fuse3)";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        GTEST_SKIP() << "/dev/fuse cannot be opened here, so nothing can be mounted by FUSE";
    }
    QTemporaryDir temp;
    const QString image = temp.filePath("win98.img");
    const QList<qint64> offsets = makeDisk(image, {{0x06, true, false, 16}});
    ASSERT_EQ(offsets.size(), 1);
    // fusefat reads a file system from the start of its file.
    const QString volume = temp.filePath("volume.img");
    {
        QFile in(image);
        QFile out(volume);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        in.seek(offsets[0]);
        out.write(in.readAll());
    }
    ASSERT_TRUE(putWindows(volume, volume, "C:\\WINDOWS", temp.filePath("scratch")));
    const QByteArray before = fileDigest(volume);
    const QString mount = temp.filePath("drive");
    ASSERT_TRUE(QDir().mkpath(mount));
    QProcess fusefat;
    // Read-only: fusefat changes a volume mounted for writing even when it
    // is only read, and the check is that nothing else changes it.
    fusefat.start(toolPath("fusefat"), {"-o", "ro", volume, mount});
    ASSERT_TRUE(fusefat.waitForFinished(10000));
    QElapsedTimer timer;
    timer.start();
    while (mountsBelow(mount).isEmpty() && timer.elapsed() < 10000) {
        QThread::msleep(20);
    }
    ASSERT_FALSE(mountsBelow(mount).isEmpty()) << fusefat.readAll().toStdString();
    struct Unmount {
        QString point;
        ~Unmount()
        {
            if (!point.isEmpty()) {
                QProcess::execute(toolPath("fusermount3"), {"-u", point});
            }
        }
    } unmount{mount};

    const QProcessEnvironment environment =
        vistamond::test::isolatedEnvironment(temp.filePath("data"));
    const ProgramRun listed = vistamond::test::runProgram(binary, {"attach"}, environment);
    EXPECT_TRUE(listed.out.contains(mount)) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("fusefat: attach the disk image itself"))
        << listed.out.toStdString();
    const ProgramRun attached = vistamond::test::runProgram(binary, {"attach", mount}, environment);
    EXPECT_EQ(attached.exitCode, 1);
    EXPECT_TRUE(attached.err.contains("short name")) << attached.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("data/vistamond/machines/drive")));

    QProcess::execute(toolPath("fusermount3"), {"-u", mount});
    unmount.point.clear();
    EXPECT_EQ(fileDigest(volume), before) << "nothing was written through fusefat";
}

} // namespace
} // namespace vistamond::platform::test
