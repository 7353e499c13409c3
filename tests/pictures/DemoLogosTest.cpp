// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/DemoLogos.h"
#include "pictures/LogoFormat.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

#include <set>

namespace vistamond::pictures {
namespace {

TEST(DemoLogos, TheThreeScreensAreWrittenAsLogoFiles)
{
    test::TestMachine machine;
    ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
    // The screens go through the same machine whose host paths are read back below, so the files
    // are judged as they were stored, not as they were drawn.
    const platform::Status written = writeDemoLogos(machine.machine());
    ASSERT_TRUE(written.ok()) << written.message().toStdString();
    std::set<QByteArray> seen;
    for (const char* path : {"C:\\LOGO.SYS", "C:\\WINDOWS\\LOGOW.SYS", "C:\\WINDOWS\\LOGOS.SYS"}) {
        const QByteArray logo = test::readBytes(machine.host(QString::fromLatin1(path)));
        EXPECT_TRUE(logoFormatProblem(logo).isEmpty()) << path;
        // A drawn sky, not a flat fill: many palette entries in use.
        const std::set<quint8> used(logo.begin() + logoPixelOffset, logo.end());
        EXPECT_GT(used.size(), 100u) << path;
        // The set compares whole files, so two screens with the same bytes would collapse into one
        // and leave fewer than three.
        seen.insert(logo);
    }
    EXPECT_EQ(seen.size(), 3u) << "each screen has its own picture";
}

TEST(DemoLogos, ScreensAreDrawnAtDisplaySize)
{
    // The drawings are made at 4:3 with square pixels, unlike the narrower 320 x 400 pixels that a
    // logo file stores.
    for (const DemoScreen screen : {DemoScreen::Startup, DemoScreen::Wait, DemoScreen::Shutdown}) {
        EXPECT_EQ(drawDemoScreen(screen).size(), QSize(640, 480));
    }
}

} // namespace
} // namespace vistamond::pictures
