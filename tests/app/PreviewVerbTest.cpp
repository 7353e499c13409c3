// SPDX-License-Identifier: GPL-3.0-or-later
// Animated start-up screens from the command line: convert --animated-bar,
// the animated range in info, and the frames of preview, through the built
// vistamond program (VISTAMOND_BINARY).
#include "pictures/BootScreen.h"
#include "pictures/drawing/PictureImages.h"
#include "tests/pictures/BootFixtures.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

using vistamond::test::bootLogo;
using vistamond::test::busyIndex;
using vistamond::test::encodeImage;
using vistamond::test::filledImage;
using vistamond::test::le32;
using vistamond::test::readBytes;
using vistamond::test::writeBytes;

using VerbRun = vistamond::test::ProgramRun;

// Follows logo files from convert or a fixture through info, preview and thumbnail, and compares
// the printed text and the pictures written. What links the steps is the 32-bit header field at
// offset 50, which holds the first animated palette entry: 236 makes the entries 236 to 255
// rotate, and 0 means a still picture. All runs of a test share the machine folder m, so a set
// imported by one run can be installed by the next. Frames and thumbnails are read back with
// QImage, so it is pixels that are compared and not PNG bytes.
class PreviewVerb : public vistamond::test::ProgramTest {
protected:
    // Runs in the environment of the test itself unless a caller passes another, as the import and
    // no-display checks do.
    VerbRun
    vistamond(const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        return vistamond::test::runProgram(
            binary,
            QStringList{QStringLiteral("--machine"), dir.filePath(QStringLiteral("m"))} + arguments,
            environment);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(PreviewVerb, ConvertWithAnAnimatedBarMakesALogoThatInfoAndPreviewShowMoving)
{
    const QString photo = path("photo.jpg");
    ASSERT_TRUE(writeBytes(
        photo, encodeImage(filledImage(640, 480, qRgb(200, 60, 40), qRgb(30, 30, 90)), "jpeg")));
    const QString logo = path("LOGO.SYS");
    const VerbRun converted =
        vistamond({QStringLiteral("convert"), photo, logo, QStringLiteral("--animated-bar")});
    ASSERT_EQ(converted.exitCode, 0) << converted.err.toStdString();
    const QByteArray file = readBytes(logo);
    ASSERT_EQ(file.size(), 129078);
    // The option's mark in the file; info and preview below must both report the range 236-255
    // that follows from it.
    EXPECT_EQ(le32(file, 50), 236u);

    const VerbRun info = vistamond({QStringLiteral("info"), logo});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_EQ(info.out, "Kind=BMP\nPicture=320 x 400 x 256\nLogoFormat=yes\nAnimation=236-255\n");

    const QString frames = path("frames");
    const VerbRun preview = vistamond({QStringLiteral("preview"), logo, QStringLiteral("--frames"),
                                       QStringLiteral("3"), QStringLiteral("--out"), frames});
    ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_EQ(preview.out,
              "Frames=3\nFrameSize=640 x 480\nStepMilliseconds=55\nAnimation=236-255\n");
    // entryList sorts by name by default, so the comparison also fixes the numbering, from 0000
    // and with four digits.
    EXPECT_EQ(QDir(frames).entryList(QDir::Files),
              (QStringList{QStringLiteral("frame-0000.png"), QStringLiteral("frame-0001.png"),
                           QStringLiteral("frame-0002.png")}));
    const QImage first(QDir(frames).filePath(QStringLiteral("frame-0000.png")));
    const QImage second(QDir(frames).filePath(QStringLiteral("frame-0001.png")));
    // The sizes are asserted first because an image that failed to load is null, and two null
    // images would count as equal in the comparison of the still part.
    ASSERT_EQ(first.size(), QSize(640, 480));
    ASSERT_EQ(second.size(), QSize(640, 480));
    // The picture stays, the bar at the bottom moves.
    EXPECT_EQ(first.copy(0, 0, 640, 400), second.copy(0, 0, 640, 400));
    // Only the last ten rows are looked at for movement. Rows 400 to 469 are in neither
    // comparison, so the height of the bar is not fixed here.
    EXPECT_NE(first.copy(0, 470, 640, 10), second.copy(0, 470, 640, 10));
}

TEST_F(PreviewVerb, AnAnimatedStartUpScreenStaysByteIdenticalThroughImportAndInstall)
{
    const QString photo = path("photo.jpg");
    ASSERT_TRUE(writeBytes(
        photo, encodeImage(filledImage(320, 400, qRgb(20, 120, 60), qRgb(240, 200, 80)), "jpeg")));
    const QString drop = path("drop/Moving");
    ASSERT_TRUE(QDir().mkpath(drop));
    ASSERT_EQ(vistamond({QStringLiteral("convert"), photo, drop + QStringLiteral("/LOGO.SYS"),
                         QStringLiteral("--animated-bar")})
                  .exitCode,
              0);
    // The other two members are converted without the option, so LOGO.SYS is the one animated file
    // of the set.
    for (const char* member : {"/LOGOW.SYS", "/LOGOS.SYS"}) {
        ASSERT_EQ(
            vistamond({QStringLiteral("convert"), photo, drop + QLatin1String(member)}).exitCode,
            0);
    }
    const QByteArray animated = readBytes(drop + QStringLiteral("/LOGO.SYS"));
    // Makes sure that the file is animated at all; otherwise the byte comparisons below would pass
    // for a still logo and prove nothing about animation.
    ASSERT_EQ(le32(animated, 50), 236u);

    // The set verbs run with the settings of a user of their own.
    const QProcessEnvironment environment = vistamond::test::isolatedEnvironment(path("data"));
    // Import and install get the same environment, so the second run finds the settings that the
    // first one left.
    const VerbRun imported = vistamond({QStringLiteral("import"), drop}, environment);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    const VerbRun installed =
        vistamond({QStringLiteral("install"), QStringLiteral("Moving")}, environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    const QString drive = dir.filePath(QStringLiteral("m/drive_c"));
    // First the copy in the library, then the one installed at the root of the drive: comparing
    // both shows which step changed the bytes if one of them did.
    EXPECT_EQ(readBytes(drive + QStringLiteral("/Program Files/Vistamond/Moving/LOGO.SYS")),
              animated);
    EXPECT_EQ(readBytes(drive + QStringLiteral("/LOGO.SYS")), animated);
    const VerbRun info = vistamond({QStringLiteral("info"), drive + QStringLiteral("/LOGO.SYS")});
    EXPECT_TRUE(info.out.endsWith(QStringLiteral("Animation=236-255\n"))) << info.out.toStdString();
}

TEST_F(PreviewVerb, InfoAndPreviewTellAStillPictureAndWhyAnAnimationCannotRun)
{
    // The second argument of bootLogo is the first animated entry, the third the number of colours
    // in the table. The cases are no animation, a start beyond entry 255, and a table of 100
    // colours, too short for a range that starts at 236.
    const struct {
        const char* name;
        QByteArray file;
        const char* animation;
    } cases[] = {
        {"still.sys", bootLogo(busyIndex, 0), "none"},
        {"past.sys", bootLogo(busyIndex, 300),
         "none: the first animated palette entry is 300, past the last entry, 255"},
        {"short.sys", bootLogo(busyIndex, 236, 100),
         "none: the colour table has 100 of the 256 entries an animation rotates; the missing "
         "ones show black"},
    };
    for (const auto& c : cases) {
        const QString file = path(c.name);
        ASSERT_TRUE(writeBytes(file, c.file));
        const VerbRun info = vistamond({QStringLiteral("info"), file});
        // An animation that cannot run is no error: the status stays 0 and the reason stands in
        // the Animation line.
        EXPECT_EQ(info.exitCode, 0) << c.name;
        // The line break in front and the match at the end make this the whole last line, so
        // "none" cannot pass for a longer text that starts with it.
        EXPECT_TRUE(
            info.out.endsWith(QStringLiteral("\nAnimation=%1\n").arg(QLatin1String(c.animation))))
            << c.name << ": " << info.out.toStdString();
        // Each case has a folder of its own, such as frames-still.sys, so frames of an earlier
        // case cannot be taken for its own.
        const QString frames = path("frames-") + QLatin1String(c.name);
        const VerbRun preview =
            vistamond({QStringLiteral("preview"), file, QStringLiteral("--out"), frames,
                       QStringLiteral("--frames"), QStringLiteral("2")});
        EXPECT_EQ(preview.exitCode, 0) << c.name << ": " << preview.err.toStdString();
        EXPECT_TRUE(
            preview.out.endsWith(QStringLiteral("Animation=%1\n").arg(QLatin1String(c.animation))))
            << c.name;
        // With nothing rotating, two frames one step apart must show the same picture.
        EXPECT_EQ(QImage(frames + QStringLiteral("/frame-0000.png")),
                  QImage(frames + QStringLiteral("/frame-0001.png")))
            << c.name;
    }
}

TEST_F(PreviewVerb, WrongWordsAndFilesThatAreNoLogoAreClearErrors)
{
    const QString logo = path("LOGO.SYS");
    ASSERT_TRUE(writeBytes(logo, bootLogo(busyIndex, 236)));
    const QString photo = path("photo.jpg");
    ASSERT_TRUE(writeBytes(photo, encodeImage(filledImage(64, 48, qRgb(1, 2, 3)), "jpeg")));
    const QString out = path("out");
    // Status 2 marks words that do not fit, such as one of two options that go together or a frame
    // count of 0. Status 1 marks right words with a file that is missing or of another kind.
    const struct {
        QStringList words;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 2, "usage: vistamond preview FILE"},
        {{logo, QStringLiteral("--frames"), QStringLiteral("3")}, 2, "go together"},
        {{logo, QStringLiteral("--out"), out}, 2, "go together"},
        {{logo, QStringLiteral("--frames"), QStringLiteral("0"), QStringLiteral("--out"), out},
         2,
         "from 1 to"},
        {{logo, QStringLiteral("--frames"), QStringLiteral("many"), QStringLiteral("--out"), out},
         2,
         "from 1 to"},
        {{logo, logo}, 2, "usage: vistamond preview FILE"},
        {{photo, QStringLiteral("--frames"), QStringLiteral("1"), QStringLiteral("--out"), out},
         1,
         "not a BMP picture"},
        {{path("missing.sys"), QStringLiteral("--frames"), QStringLiteral("1"),
          QStringLiteral("--out"), out},
         1,
         "no file"},
    };
    for (const auto& c : cases) {
        const VerbRun run = vistamond(QStringList{QStringLiteral("preview")} + c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.words.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message)))
            << c.words.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
    // Every case with --out names this one folder, so a single look at the end shows that no
    // refused call made it, not even those that failed only on reading the file.
    EXPECT_FALSE(QDir(out).exists());

    // Without any display the window cannot open, and the program says so
    // instead of aborting.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    // All three have to go: QT_QPA_PLATFORM could choose a platform that needs no display, and
    // either of the others could lead to a running one.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        noDisplay.remove(QLatin1String(name));
    }
    // With a file and no output option, preview opens its window.
    const VerbRun window = vistamond({QStringLiteral("preview"), logo}, noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.err.contains(QStringLiteral("no display"))) << window.err.toStdString();
}

} // namespace

TEST_F(PreviewVerb, AnimationWritesOneAnimatedPngAndThumbnailsShowTheScreenAsAtBoot)
{
    const QString logo = path("LOGO.SYS");
    ASSERT_TRUE(writeBytes(logo, bootLogo(busyIndex, 236)));
    const QString animation = path("boot.png");
    const VerbRun animated =
        vistamond({QStringLiteral("preview"), logo, QStringLiteral("--animation"), animation});
    ASSERT_EQ(animated.exitCode, 0) << animated.err.toStdString();
    // The 20 frames match the number of rotating entries, 255 - 236 + 1, so the file holds one
    // full turn with one step a frame.
    EXPECT_EQ(animated.out,
              "Frames=20\nFrameSize=640 x 480\nStepMilliseconds=55\nAnimation=236-255\n");
    const QByteArray png = readBytes(animation);
    // acTL is the chunk that makes a PNG an animated one; without it the file would be a plain
    // still picture.
    EXPECT_TRUE(png.contains("acTL"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(640, 480));

    // The thumbnailer's call: no machine is made, the picture fills a 4:3
    // PNG of the width asked for, each column of the logo two wide.
    const QString thumbnail = path("thumbnail.png");
    const QString machine = dir.filePath(QStringLiteral("m"));
    // The preview run above was given this folder as its machine. It is removed first, so that
    // finding it afterwards could only be the work of the thumbnail run.
    QDir(machine).removeRecursively();
    const VerbRun thumb =
        vistamond({QStringLiteral("thumbnail"), logo, thumbnail, QStringLiteral("256")});
    ASSERT_EQ(thumb.exitCode, 0) << thumb.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(machine));
    const QImage shown(thumbnail);
    // Only the width is asked for; the height follows from 4:3, here 256 * 3 / 4 = 192.
    ASSERT_EQ(shown.size(), QSize(256, 192));
    // The expected picture is drawn in the test process from the same file, as frame 0 at the
    // thumbnail's size.
    const vistamond::pictures::BootScreen screen = vistamond::pictures::BootScreen::fromFile(logo);
    // The PNG may load in another pixel format, and QImage's comparison can depend on the format,
    // so the thumbnail is brought to RGB32 first.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              vistamond::pictures::imageOf(screen.frameAt(0, QSize(256, 192))));

    // What is not a logo file, or a size that is none, writes nothing.
    const QString photo = path("photo.bmp");
    ASSERT_TRUE(
        writeBytes(photo, encodeImage(filledImage(64, 48, qRgb(1, 2, 3), qRgb(4, 5, 6)), "bmp")));
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Status 1 is for a source that is no logo and for a destination folder that does not exist,
    // status 2 for a size that is no number, zero or left out.
    for (const Case& refused :
         {Case{{photo, path("none.png"), QStringLiteral("256")}, 1},
          Case{{logo, path("none.png"), QStringLiteral("big")}, 2},
          Case{{logo, path("none.png"), QStringLiteral("0")}, 2}, Case{{logo, path("none.png")}, 2},
          Case{{logo, path("no folder/none.png"), QStringLiteral("128")}, 1}}) {
        const VerbRun run = vistamond(QStringList{QStringLiteral("thumbnail")} + refused.arguments);
        EXPECT_EQ(run.exitCode, refused.exitCode) << refused.arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        // The four cases that name this file must not leave even an empty one behind.
        EXPECT_FALSE(QFileInfo::exists(path("none.png")));
    }
}
