// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/LogoLibrary.h"
#include "tests/support/LogoFixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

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

// Qt's model tester watches the set list through every way its rows change:
// the reload (a reset), an import (rows added), a rename, a deletion, and
// the model's own edits; a signal out of order or a wrong count ends the
// test at once.
TEST_F(LogoLibraryTest, TheSetListIsASoundItemModelThroughEveryChange)
{
    f.makeSet("Autumn");
    f.makeSet("Summer");
    f.makeSet("Winter");
    QAbstractItemModelTester tester(&f.list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LogoLibrary& library = f.library();
    library.reload();
    ASSERT_EQ(f.listTexts(), (QStringList{"Autumn", "Summer", "Winter"}));

    f.machine.writeFile("C:\\Drop\\Spring\\LOGO.SYS", "s");
    f.machine.writeFile("C:\\Drop\\Dusk\\LOGOW.SYS", "d");
    library.importFolders({"C:\\Drop\\Spring", "C:\\Drop\\Dusk"});
    EXPECT_EQ(f.listTexts(), (QStringList{"Autumn", "Summer", "Winter", "Spring", "Dusk"}));

    library.selectByName("Summer");
    const std::optional<LabelEdit> edit = library.beginRename();
    ASSERT_TRUE(edit.has_value());
    library.finishRename(*edit, QStringLiteral("High Summer"));
    EXPECT_TRUE(f.list.findText(QStringLiteral("High Summer")).has_value());

    f.program.settings.confirmSetDelete = false;
    library.selectByName("Autumn");
    library.deleteSelected();
    EXPECT_FALSE(f.list.findText(QStringLiteral("Autumn")).has_value());
    EXPECT_EQ(f.list.count(), 4);

    // The model's own edits, as the listing and the rename use them.
    const int added = f.list.append(SetItem{QStringLiteral("Extra"), QString()});
    f.list.setItem(added, SetItem{QStringLiteral("Extra 2"), QString()});
    f.list.setData(f.list.index(0), QStringLiteral("typed"), Qt::EditRole);
    f.list.remove(0);
    f.list.remove(f.list.count() - 1);
    f.list.clear();
    EXPECT_EQ(f.list.count(), 0);
    library.reload();
    EXPECT_EQ(f.list.count(), 4);
}
