// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LogoLibrary.h"
#include "tests/support/LogoFixture.h"

#include <gtest/gtest.h>

using namespace vistamond;
using namespace vistamond::library;
using vistamond::testing::LogoTest;

namespace {

class LogoLibraryTest : public LogoTest {};

} // namespace

TEST_F(LogoLibraryTest, TheSelectionFollowsRemovalsAndAClickOnEmptySpace)
{
    f.makeSet("A");
    f.makeSet("B");
    f.makeSet("C");
    list();
    LogoLibrary& library = f.library();
    EXPECT_FALSE(library.setCommandsEnabled());
    library.select(2);
    EXPECT_TRUE(library.setCommandsEnabled());
    EXPECT_EQ(library.selectedName(), QStringLiteral("C"));

    f.list.remove(0);
    EXPECT_EQ(library.selectedRow(), 1);
    EXPECT_EQ(library.selectedName(), QStringLiteral("C"));

    // A click on empty space keeps the current item but selects nothing.
    library.selectionModel()->clearSelection();
    EXPECT_EQ(library.currentRow(), 1);
    EXPECT_EQ(library.selectedRow(), std::nullopt);
    EXPECT_FALSE(library.setCommandsEnabled());

    library.select(1);
    f.list.remove(1);
    EXPECT_EQ(library.selectedRow(), std::nullopt);
    EXPECT_FALSE(library.setCommandsEnabled());
}

TEST_F(LogoLibraryTest, OnlyTheUsersOwnSelectionAsksForThePreviews)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    list();
    LogoLibrary& library = f.library();
    f.window.events.clear();
    // As the list view selects on a click.
    library.selectionModel()->setCurrentIndex(f.list.index(1), QItemSelectionModel::ClearAndSelect);
    library.selectionModel()->clearSelection();
    // An operation's selection redraws where the operation says so, once.
    library.selectByName("Summer");
    EXPECT_EQ(f.window.events, (QStringList{"showPreviews Winter", "showPreviews Summer"}));
}

TEST_F(LogoLibraryTest, WithNoDefaultSetFoundNothingIsSelected)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    f.program.settings.defaultLogoSet = QStringLiteral("Gone");
    list();
    LogoLibrary& library = f.library();
    EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
    EXPECT_EQ(library.selectedRow(), std::nullopt);
    // The keyboard's item, as a view gives it when it takes the focus, is
    // still no selection.
    library.selectionModel()->setCurrentIndex(f.list.index(0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(library.selectedRow(), std::nullopt);
    EXPECT_EQ(library.beginRename(), std::nullopt);
}
