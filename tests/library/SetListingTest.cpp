// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SetListing.h"
#include "library/LogoLibrary.h"
#include "platform/Attributes.h"
#include "tests/support/LogoFixture.h"

#include <gtest/gtest.h>

using namespace vistamond;
using namespace vistamond::library;
using vistamond::testing::LogoFixture;
using vistamond::testing::LogoTest;

namespace {

// Checks how the folders under the logo path become the list of sets. The tests set up folders,
// the logo path and the default set name through the shared fixture f, then call list() and
// compare the rows, the labels and the stored default name with what they expect. Setup comes
// before list(), because the checks are about what that call makes of it. Where the drawing of
// previews matters, the window's recorded events are cleared just before the step under test.
class Listing : public LogoTest {
protected:
    QString iconOf(const QString& name) const
    {
        // Presence of a row is tested, not its number, so row 0 counts as found.
        const auto row = f.list.findText(name);
        return row ? f.list.item(*row).iconKey : QStringLiteral("(not listed)");
    }
};

} // namespace

TEST_F(Listing, OnlyVisibleFoldersAreSetsAndTheKindComesFromTheName)
{
    f.makeSet("Summer");
    f.makeSet("dawn.sls");
    f.makeSet("ab");
    f.makeSet("Été ☀");
    f.makeSet("Hidden");
    f.makeSet("System");
    f.makeDefaultScreens();
    f.machine.writeFile(LogoFixture::logoPath + "notes.txt", "plain file");
    // The suffix alone must not make a set: this is a file, not a folder.
    f.machine.writeFile(LogoFixture::logoPath + "Plain.SLS", "a file named like a set");
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), LogoFixture::logoPath + "Hidden",
                                        platform::Attribute::Hidden));
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), LogoFixture::logoPath + "System",
                                        platform::Attribute::System));
    list();

    // Both sides are sorted, so this test checks only which names are listed; their order has its
    // own test.
    QStringList texts = f.listTexts();
    texts.sort();
    QStringList expected{"Summer", "dawn.sls", "ab", "Été ☀"};
    expected.sort();
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(iconOf("dawn.sls"), singleLogoIcon);
    EXPECT_EQ(iconOf("Summer"), multiLogoIcon);
    EXPECT_EQ(iconOf("ab"), multiLogoIcon);
    // Six folders are made by name, and without Hidden and System four are counted.
    EXPECT_EQ(f.list.countLabel().caption, " 4 logo sets");
}

TEST_F(Listing, NamesListInTheSameOrderAtEveryRebuild)
{
    for (const char* name :
         {"delta", "Bravo", "alpha", "Charlie", "bravo", "Zulu", "été", "_first", "Été", "eta"}) {
        f.makeSet(name);
    }
    list();
    // Letters in any case sort together ('_' before them, as before "a"),
    // other letters after the ASCII ones, case only deciding a tie.
    EXPECT_EQ(f.listTexts(), QStringList({"_first", "alpha", "Bravo", "bravo", "Charlie", "delta",
                                          "eta", "Zulu", "Été", "été"}));
}

TEST_F(Listing, TheDefaultSetIsSelectedShownAndNamed)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    f.program.defaultSetName() = "Winter";
    // The comparison of events below is exact, so those recorded during setup must go first.
    f.window.events.clear();
    list();

    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Winter"));
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Winter");
    EXPECT_EQ(f.program.defaultSetName(), "Winter");
    // The previews are emptied first, then drawn for the default set.
    EXPECT_EQ(f.window.events, QStringList({"emptyPreviews", "showPreviews Winter"}));
}

TEST_F(Listing, ADefaultNameInAnotherCaseIsNotFound)
{
    f.makeSet("Summer");
    f.program.defaultSetName() = "SUMMER";
    list();
    EXPECT_EQ(f.library().selectedRow(), std::nullopt);
    EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
    // The unmatched name is not kept: "SUMMER" is overwritten with the placeholder.
    EXPECT_EQ(f.program.defaultSetName(), "<Don't know>");
}

TEST_F(Listing, AnEmptyOrMissingLogoFolderGivesAnEmptyList)
{
    struct Case {
        const char* logoPath;
    };
    for (const Case c : {Case{"C:\\Logos\\"}, Case{"C:\\Nowhere\\"}, Case{""}}) {
        f.program.settings.logoPath = QString::fromUtf8(c.logoPath);
        // Set anew in each round, because the previous list() replaced it with the placeholder and
        // a later round would otherwise prove nothing.
        f.program.defaultSetName() = "Summer";
        f.list.setKindCaption("Multi logo");
        list();
        EXPECT_EQ(f.list.count(), 0) << c.logoPath;
        EXPECT_EQ(f.list.countLabel().caption, " 0 logo sets") << c.logoPath;
        EXPECT_EQ(f.list.kindLabel().caption, "") << c.logoPath;
        EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>") << c.logoPath;
        EXPECT_EQ(f.program.defaultSetName(), "<Don't know>") << c.logoPath;
    }
}

TEST_F(Listing, OneSetIsCountedInTheSingular)
{
    f.makeSet("Summer");
    list();
    EXPECT_EQ(f.list.countLabel().caption, " 1 logo set");
}

TEST_F(Listing, SelectSetByNameSelectsTheFirstExactMatchOrOnlyRedraws)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    list();
    library::LogoLibrary& library = f.library();
    library.selectByName("Winter");
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Winter"));
    f.window.events.clear();
    // No row matches in this case, so the selection stays on "Winter" and its previews are drawn
    // once more.
    library.selectByName("winter");
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Winter"));
    EXPECT_EQ(f.window.events, QStringList({"showPreviews Winter"}));
}
