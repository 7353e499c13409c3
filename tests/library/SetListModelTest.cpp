// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/SetListModel.h"
#include "library/SetListing.h"

#include <gtest/gtest.h>

using namespace vistamond::library;

namespace {

// The icon key of a row is derived from its name through setKind and iconKey, so callers give
// names alone. Rows keep the order of the initializer list, which the row numbers in the tests
// depend on.
void fill(SetListModel& list, std::initializer_list<const char*> names)
{
    QList<SetItem> items;
    for (const char* name : names) {
        items.append({QString::fromUtf8(name), iconKey(setKind(QString::fromUtf8(name)))});
    }
    list.setItems(items);
}

} // namespace

TEST(SetListModel, CountCaptionIsSingularOnlyForOne)
{
    struct Case {
        int n;
        const char* caption;
    };
    // The leading space belongs to the caption. Zero takes the plural like 2 and 12, so "not more
    // than one" would be the wrong condition for the singular.
    for (const Case c : {Case{0, " 0 logo sets"}, Case{1, " 1 logo set"}, Case{2, " 2 logo sets"},
                         Case{12, " 12 logo sets"}}) {
        SetListModel list;
        QList<SetItem> items;
        for (int i = 0; i < c.n; ++i) {
            items.append({QString::number(i), multiLogoIcon});
        }
        list.setItems(items);
        // The kind caption is made non-empty first, so that an empty one afterwards can only come
        // from updateCountLabel.
        list.setKindCaption(QStringLiteral("Multi logo"));
        updateCountLabel(list);
        EXPECT_EQ(list.countLabel().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(list.countLabel().colour, darkBlue);
        // Only an empty list clears the kind label.
        EXPECT_EQ(list.kindLabel().caption.isEmpty(), c.n == 0) << c.n;
    }
}

TEST(SetListModel, InitialLabelsAreThoseOfTheWindow)
{
    SetListModel list;
    EXPECT_EQ(list.defaultSetLabel().caption, QStringLiteral("<Don't know>"));
    EXPECT_EQ(list.defaultSetLabel().colour, blue);
    EXPECT_EQ(list.defaultSetLabel().toolTip, QStringLiteral("Default logo set"));
    EXPECT_EQ(list.kindLabel().caption, QStringLiteral("Multi logo"));
    EXPECT_EQ(list.kindLabel().colour, green);
    EXPECT_TRUE(list.countLabel().caption.isEmpty());
}

TEST(SetListModel, FindTextIsExactAndTakesTheFirst)
{
    SetListModel list;
    // Rows 0 and 3 are equal, so the answer 0 shows that the search stops at the first match. Row
    // 1 differs from them in case alone.
    fill(list, {"Summer", "summer", "Winter", "Summer"});
    EXPECT_EQ(list.findText("Summer"), 0);
    EXPECT_EQ(list.findText("summer"), 1);
    EXPECT_EQ(list.findText("SUMMER"), std::nullopt);
    EXPECT_EQ(list.findText("Summe"), std::nullopt);
}

TEST(SetListModel, AnEditIsReportedAndDoesNotChangeTheText)
{
    SetListModel list;
    fill(list, {"Summer"});
    QList<std::pair<int, QString>> edits;
    // A connection without a receiver object runs the lambda directly inside the emitting call, so
    // edits is already filled when setData returns.
    QObject::connect(&list, &SetListModel::labelEditRequested, [&](int row, const QString& text) {
        edits.append({row, text});
    });
    // The result is false because the model stores nothing itself: the new text goes out in the
    // signal and row 0 keeps its old name and icon.
    EXPECT_FALSE(list.setData(list.index(0), QStringLiteral("Winter"), Qt::EditRole));
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.at(0).first, 0);
    EXPECT_EQ(edits.at(0).second, QStringLiteral("Winter"));
    EXPECT_EQ(list.text(0), QStringLiteral("Summer"));
    EXPECT_EQ(list.data(list.index(0), SetListModel::IconKeyRole).toString(), multiLogoIcon);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Logoset name"));
}
