// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/MessageBoxPrompter.h"

#include "tests/support/ModalDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace vistamond;
using vistamond::test::MessageBoxWatcher;

namespace {

// Drives the message box prompter through real modal boxes and checks both what it answers and how
// each box looks. A prompter call returns only when its box is closed, so a watcher is told
// beforehand which button to press or what to do, and the test reads the watcher's record
// afterwards. The question test runs once per row of a table that pairs a default button with a
// pressed one. The last test uses no watcher: it reports steps of work and looks for the progress
// dialog among the application's windows.
struct AskCase {
    core::DefaultButton defaultButton;
    QMessageBox::StandardButton pressed;
    core::Answer expected;
    QMessageBox::StandardButton expectedDefault;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AskCase; without it a failing row would be printed as raw bytes.
void PrintTo(const AskCase& c, std::ostream* out)
{
    *out << "default " << (c.defaultButton == core::DefaultButton::Yes ? "Yes" : "No")
         << ", pressed " << (c.pressed == QMessageBox::Yes ? "Yes" : "No");
}

class AskTest : public testing::TestWithParam<AskCase> {};

TEST_P(AskTest, ShowsTheQuestionAndGivesThePressedButton)
{
    const AskCase c = GetParam();
    ui::MessageBoxPrompter prompter;
    MessageBoxWatcher boxes;
    boxes.press(c.pressed);

    // The title is empty here, and the box is expected to carry the program's name in its place.
    const core::Answer answer =
        prompter.ask(QStringLiteral("Would you like to go on?"), QString(), c.defaultButton);

    EXPECT_EQ(answer, c.expected);
    // A fatal check, since front() on an empty list is undefined.
    ASSERT_EQ(boxes.count(), 1);
    const test::SeenBox& box = boxes.seen().front();
    EXPECT_EQ(box.text, QStringLiteral("Would you like to go on?"));
    EXPECT_EQ(box.title, QStringLiteral("Vistamond"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // The default only decides which button is preselected: with default Yes and No pressed, the
    // answer is No while the box still has Yes as its default.
    EXPECT_EQ(box.defaultButton, c.expectedDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, AskTest,
    testing::Values(
        AskCase{core::DefaultButton::Yes, QMessageBox::Yes, core::Answer::Yes, QMessageBox::Yes},
        AskCase{core::DefaultButton::Yes, QMessageBox::No, core::Answer::No, QMessageBox::Yes},
        AskCase{core::DefaultButton::No, QMessageBox::Yes, core::Answer::Yes, QMessageBox::No},
        AskCase{core::DefaultButton::No, QMessageBox::No, core::Answer::No, QMessageBox::No}));

// The default button is Yes, so the answer No shows that Escape does not fall back on the default.
TEST(MessageBoxPrompter, EscapeAnswersNo)
{
    ui::MessageBoxPrompter prompter;
    test::DialogWatcher<QMessageBox> watcher;
    watcher.then([](QMessageBox* box) {
        // The zero timer puts the key off until the box's own event loop runs, and with the box as
        // its context the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &escape);
        });
    });
    EXPECT_EQ(prompter.ask(QStringLiteral("Delete it?"), QStringLiteral("Confirm deletions"),
                           core::DefaultButton::Yes),
              core::Answer::No);
    EXPECT_EQ(watcher.count(), 1);
}

TEST(MessageBoxPrompter, TellsWithTheGivenTitleAndIcon)
{
    struct Case {
        core::MessageIcon icon;
        QMessageBox::Icon expected;
    };
    for (const Case c : {Case{core::MessageIcon::Exclamation, QMessageBox::Warning},
                         Case{core::MessageIcon::Critical, QMessageBox::Critical},
                         Case{core::MessageIcon::Information, QMessageBox::Information}}) {
        // A new watcher for each icon starts its count afresh, so every pass expects exactly one
        // box.
        ui::MessageBoxPrompter prompter;
        MessageBoxWatcher boxes;
        boxes.press(QMessageBox::Ok);
        prompter.tell(QStringLiteral("Drive A: isn't accessible! Check it and retry."),
                      QStringLiteral("Cannot create directory"), c.icon);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.seen()[0].icon, c.expected);
        EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Cannot create directory"));
        EXPECT_EQ(boxes.seen()[0].buttons, QMessageBox::Ok);
    }
}

TEST(MessageBoxPrompter, WarningWithoutTitleCarriesTheProgramTitle)
{
    ui::MessageBoxPrompter prompter;
    MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    prompter.warn(QStringLiteral("Cannot find Paint!"), QString());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Vistamond"));
    EXPECT_EQ(boxes.seen()[0].icon, QMessageBox::Warning);
}

TEST(MessageBoxPrompter, ABoxOpensOverTheWindowPassedThenOverTheOwnerAgain)
{
    QWidget owner;
    QWidget dialog;
    ui::MessageBoxPrompter prompter(&owner);
    // Opens one warning and gives the window it was opened over. Any other count of boxes gives
    // nullptr, which fails the comparison instead of indexing an empty list.
    const auto parentOfWarning = [&prompter] {
        MessageBoxWatcher boxes;
        boxes.press(QMessageBox::Ok);
        prompter.warn(QStringLiteral("Cannot find Paint!"));
        return boxes.count() == 1 ? boxes.seen()[0].owner : nullptr;
    };
    {
        // The scope object has to be destroyed before the second check, which is why it has a
        // block of its own: its end puts the owner back.
        core::Prompter::ParentWindowScope overDialog(prompter, &dialog);
        EXPECT_EQ(parentOfWarning(), &dialog);
    }
    EXPECT_EQ(parentOfWarning(), &owner);
}

} // namespace

namespace {

// Looks the dialog up by its object name, as the prompter is not asked for it. The result is
// nullptr when no top-level widget has that name or when the one that has it is not a progress
// dialog.
QProgressDialog* progressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(ui::MessageBoxPrompter::progressObjectName)) {
            return qobject_cast<QProgressDialog*>(widget);
        }
    }
    return nullptr;
}

} // namespace

TEST(MessageBoxPrompter, ProgressShowsOnlyForWorkPastHalfASecondAndCancelsWhereAllowed)
{
    QWidget owner;
    owner.show();
    ui::MessageBoxPrompter prompter(&owner);
    // Quick work: no dialog comes up.
    for (int done = 0; done <= 3; ++done) {
        prompter.progress(QStringLiteral("Copying"), done, 3);
    }
    EXPECT_EQ(progressDialog(), nullptr);

    // Slow cancellable work: the dialog comes up once half a second has
    // passed, with its steps' progress under its own text, and its Cancel
    // stops the work at the next step.
    QElapsedTimer clock;
    clock.start();
    // The first step already creates the dialog but leaves it hidden, so it can be found before
    // the delay has passed.
    ASSERT_TRUE(prompter.cancellableProgress(QStringLiteral("Importing 1 of 3 folders"), 0, 3));
    QProgressDialog* dialog = progressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // Reports an inner step again and again while qWait lets timers and events run. The 5000 ms
    // limit ends the loop if the dialog never shows.
    while (!dialog->isVisible() && clock.elapsed() < 5000) {
        prompter.progress(QStringLiteral("Copying Summer"), 1, 2);
        QTest::qWait(50);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GE(clock.elapsed(), ui::MessageBoxPrompter::progressDelayMilliseconds - 50);
    // The outer text keeps the first line and the inner step's text goes on the second.
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Importing 1 of 3 folders\nCopying Summer"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>() != nullptr);
    dialog->cancel();
    // The cancel is only noticed here, in the return value of the next cancellable step.
    EXPECT_FALSE(prompter.cancellableProgress(QStringLiteral("Importing 2 of 3 folders"), 1, 3));
    // A report with all 3 of 3 done gives true even after the cancel, and no dialog is left
    // afterwards.
    EXPECT_TRUE(prompter.cancellableProgress(QStringLiteral("Importing 3 of 3 folders"), 3, 3));
    EXPECT_EQ(progressDialog(), nullptr);
}
