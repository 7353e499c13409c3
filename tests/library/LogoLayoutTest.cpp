// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LogoLayout.h"

#include <gtest/gtest.h>

using namespace vistamond::library;

// Checks the naming rules that need no disk: how a name decides the kind of a set, where the file
// of each slot lies, and which names may serve as a set's folder. The functions work on plain
// strings, so tables of names and direct calls are enough and no fixture is set up.
TEST(LogoLayout, KindFollowsTheSuffixInAnyCase)
{
    struct Case {
        const char* name;
        bool single;
    };
    // The suffix includes its dot and must end the name: "SummerSLS" lacks the dot, and the
    // trailing blank in "Summer.SLS " already makes it a multi logo name.
    const Case cases[] = {
        {"Summer.SLS", true}, {"summer.sls", true}, {"Mixed.sLs", true}, {".SLS", true},
        {"SLS", false},       {"a", false},         {"Summer", false},   {"Summer.SLS ", false},
        {"SummerSLS", false}, {"x.SLSX", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSingleLogoSet(QString::fromUtf8(c.name)), c.single) << c.name;
        EXPECT_EQ(iconKey(setKind(QString::fromUtf8(c.name))),
                  c.single ? singleLogoIcon : multiLogoIcon)
            << c.name;
    }
}

TEST(LogoLayout, SlotFilePathPlacesSharedScreensInTheLogoFolder)
{
    const QString logo = QStringLiteral("C:\\Logos\\");
    EXPECT_EQ(slotFilePath(logo, "Summer", LogoSlot::Startup), "C:\\Logos\\Summer\\LOGO.SYS");
    EXPECT_EQ(slotFilePath(logo, "Summer", LogoSlot::Wait), "C:\\Logos\\Summer\\LOGOW.SYS");
    EXPECT_EQ(slotFilePath(logo, "Summer", LogoSlot::Shutdown), "C:\\Logos\\Summer\\LOGOS.SYS");
    EXPECT_EQ(slotFilePath(logo, "Dawn.sls", LogoSlot::Startup), "C:\\Logos\\Dawn.sls\\LOGO.SYS");
    EXPECT_EQ(slotFilePath(logo, "Dawn.sls", LogoSlot::Wait), "C:\\Logos\\LOGOW.SYS");
    EXPECT_EQ(slotFilePath(logo, "Dawn.sls", LogoSlot::Shutdown), "C:\\Logos\\LOGOS.SYS");
}

TEST(LogoLayout, SetNameIsExactlyOneFolderName)
{
    // Dots and blanks are fine beside other characters, as in "..a" or " x"; a name made of
    // nothing else is refused.
    const char* good[] = {"Summer", "a", "Dawn.SLS", "..a", "a..", "Été 1998", " x"};
    for (const char* name : good) {
        EXPECT_TRUE(isSetName(QString::fromUtf8(name))) << name;
    }
    // Each of these names the logo folder itself or reaches outside it.
    const char* bad[] = {"", ".", "..", "...", " ", ". .", "a\\b", "a/b", "..\\x", "\\", "/"};
    for (const char* name : bad) {
        EXPECT_FALSE(isSetName(QString::fromUtf8(name))) << name;
    }
}
