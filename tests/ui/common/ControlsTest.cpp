// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace vistamond::ui {
namespace {

// Exercises two helpers for Qt widgets: one enables or disables a group of controls from an
// integer, the other selects the whole text of a line edit. The first two tests call them directly
// on widgets that are never shown. The SelectOnFocus fixture shows a real window, ties the
// selection to the box getting the focus and starts with the focus on another box, so that tabbing
// or clicking into the box is a real focus change.
TEST(GroupEnabled, FollowsTheValueForTheWholeGroup)
{
    QWidget window;
    auto* first = new QPushButton(&window);
    auto* second = new QCheckBox(&window);
    // -1 has to enable the group just as 1 does, and the closing 0 shows that an enabled group can
    // be disabled again.
    for (qint16 value : {qint16(0), qint16(1), qint16(-1), qint16(0)}) {
        setGroupEnabled(value, {first, second, nullptr});
        EXPECT_EQ(first->isEnabled(), value != 0) << value;
        EXPECT_EQ(second->isEnabled(), value != 0) << value;
    }
}

TEST(SelectAllOnFocus, SelectsFromTheStartForTheTextsLength)
{
    QLineEdit box(QStringLiteral("C:\\Program Files\\Vistamond\\"));
    // A cursor in the middle of the text shows that the selection starts at 0 and not at the
    // cursor.
    box.setCursorPosition(4);
    selectAllOnFocus(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), box.text());

    box.setText(QString());
    selectAllOnFocus(&box);
    EXPECT_FALSE(box.hasSelectedText());
    selectAllOnFocus(nullptr);
}

class SelectOnFocus : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 80);
        other = new QLineEdit(&window);
        other->setGeometry(0, 0, 280, 24);
        box = new QLineEdit(QStringLiteral("Paint Shop Pro"), &window);
        box->setGeometry(0, 30, 280, 24);
        onGotFocus(box, [this] {
            ++calls;
            selectAllOnFocus(box);
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        other->setFocus();
        QCoreApplication::processEvents();
    }

    // The window is the parent of both boxes and deletes them, so the raw pointers below own
    // nothing.
    QWidget window;
    QLineEdit* other = nullptr;
    QLineEdit* box = nullptr;
    int calls = 0;
};

TEST_F(SelectOnFocus, TabbingIntoTheBoxSelectsItsText)
{
    box->setCursorPosition(0);
    QTest::keyClick(other, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box->selectedText(), box->text());
}

TEST_F(SelectOnFocus, AClickIntoTheBoxKeepsTheWholeTextSelected)
{
    // A mouse press places the cursor and so drops a selection made as the focus arrives. The
    // whole text can stay selected only if the handler runs after the click.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(box->hasFocus());
    // The handler runs once the click has been handled.
    EXPECT_TRUE(QTest::qWaitFor([this] { return calls == 1; }));
    EXPECT_EQ(box->selectedText(), box->text());
}

} // namespace
} // namespace vistamond::ui
