// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/HelpViewer.h"

#include "resources/Resources.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestMachine.h"

#include <QCheckBox>
#include <QDialog>
#include <QHelpEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>

#include <gtest/gtest.h>

using namespace vistamond;

namespace {

// The context numbers the windows give their controls for "What's This?",
// and the contents and the tutorial.
const QList<int> contextNumbers = {19, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                                   43, 44, 45, 46, 47, 48, 49, 50, 53, 54, 55};

// Checks the help text by itself, first the document compiled into the program and then a small
// made-up one, and after that the viewer that reads it from a file. The viewer tests share a
// fixture that sets the file's path on a test machine but writes the document only when asked, so
// a missing file can be tried as well. The viewer opens one window on its first success and uses
// it again for later topics, even when asked from a modal dialog. The last test sends What's This
// events to a control that carries a topic number.
TEST(HelpDocument, TheShippedDocumentHasTheContentsTheTutorialAndEveryContextTopic)
{
    const std::optional<ui::HelpDocument> document =
        ui::HelpDocument::parse(resources::helpDocument());
    // Fatal, because the optional is dereferenced from here on.
    ASSERT_TRUE(document) << "the help document compiled into the program does not parse";
    ASSERT_NE(document->contents(), nullptr);
    EXPECT_EQ(document->contents()->title, QStringLiteral("Contents"));
    ASSERT_NE(document->topic(30), nullptr);
    EXPECT_TRUE(document->topic(30)->title.startsWith(QStringLiteral("Tutorial")));
    for (int number : contextNumbers) {
        const ui::HelpTopic* topic = document->topic(number);
        ASSERT_NE(topic, nullptr) << "no topic " << number;
        EXPECT_FALSE(topic->body.isEmpty()) << "topic " << number << " is empty";
    }
    // Every link of every topic leads to a topic of the document.
    QSet<int> numbers;
    // All numbers are collected before any link is looked at, since a link may lead to a topic
    // further down. insert() would swallow a duplicate silently, so it is checked first.
    for (const ui::HelpTopic& topic : document->topics()) {
        EXPECT_FALSE(numbers.contains(topic.number)) << "topic " << topic.number << " twice";
        numbers.insert(topic.number);
    }
    static const QRegularExpression link(QStringLiteral("href=\"topic:(\\d+)\""));
    for (const ui::HelpTopic& topic : document->topics()) {
        for (const QRegularExpressionMatch& m : link.globalMatch(topic.body)) {
            EXPECT_TRUE(numbers.contains(m.captured(1).toInt()))
                << "topic " << topic.number << " links to missing topic "
                << m.captured(1).toStdString();
        }
    }
}

TEST(HelpDocument, ReadsTopicsRemarksAndRefusesOtherFiles)
{
    // The remark and the title belong to no topic. "x" is not a number, so that line starts no
    // topic and stays in the body of topic 7 as plain text, which leaves two topics.
    const QByteArray text = "VISTAMOND HELP 1\r\n"
                            "# a remark\r\n"
                            "#title Test Help\r\n"
                            "#topic 7 First\r\n"
                            "<p>one</p>\r\n"
                            "#topic x broken\r\n"
                            "#topic 30 Second topic\r\n"
                            "<p>two</p>\r\n";
    const std::optional<ui::HelpDocument> document = ui::HelpDocument::parse(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->title(), QStringLiteral("Test Help"));
    ASSERT_EQ(document->topics().size(), 2);
    // There is no topic 1 here; contents() gives topic 7, the first in the text.
    EXPECT_EQ(document->contents()->number, 7);
    // The CRLF line ends become a single \n, and the one after the last line is dropped.
    EXPECT_EQ(document->topic(7)->body, QStringLiteral("<p>one</p>\n#topic x broken"));
    EXPECT_EQ(document->topic(30)->title, QStringLiteral("Second topic"));
    EXPECT_EQ(document->topic(31), nullptr);

    // Neither text begins with the "VISTAMOND HELP 1" line, so both give an empty optional and not
    // a document without topics.
    EXPECT_FALSE(ui::HelpDocument::parse("<html>not help</html>"));
    EXPECT_FALSE(ui::HelpDocument::parse(QByteArray()));
}

// The viewer is made in each test body and not here, so it is destroyed before the machine, the
// file record and the owner window that it works with.
class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
        file.path = QStringLiteral("C:\\Program Files\\Vistamond\\vistamond.hlp");
        // A pointer to the fixture's machine, whose lifetime covers every viewer made from this
        // record.
        file.machine = &machine.machine();
    }
    // Called by the tests that need a good file, and not by SetUp, because one test starts with no
    // file at all.
    void writeShippedDocument()
    {
        ASSERT_TRUE(machine.writeFile(file.path, resources::helpDocument()));
    }

    test::TestMachine machine;
    ui::HelpFile file;
    QWidget owner;
};

TEST_F(HelpViewerTest, ShowsTheContentsAndTheTutorialInOneWindow)
{
    writeShippedDocument();
    ui::HelpViewer viewer(file);

    ASSERT_TRUE(viewer.showContents(&owner));
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_TRUE(viewer.window()->isVisible());
    EXPECT_EQ(viewer.window()->currentTopic(), 1);
    EXPECT_EQ(viewer.window()->windowTitle(), QStringLiteral("Vistamond Help"));
    EXPECT_TRUE(viewer.window()->browser()->toPlainText().contains(QStringLiteral("Tutorial")));

    // Kept to compare addresses: topic 30 has to appear in this same window and not in a second
    // one.
    ui::HelpWindow* first = viewer.window();
    ASSERT_TRUE(viewer.showTopic(&owner, 30));
    EXPECT_EQ(viewer.window(), first);
    EXPECT_EQ(viewer.window()->currentTopic(), 30);
    EXPECT_TRUE(
        viewer.window()->browser()->toPlainText().contains(QStringLiteral("Create new set")));

    // A link of a topic leads to its topic, and Back returns.
    viewer.window()->showContents();
    // Sets the address as following a link would. The contents were shown just before, so they are
    // the entry that backward() returns to.
    viewer.window()->browser()->setSource(QUrl(QStringLiteral("topic:34")));
    EXPECT_EQ(viewer.window()->currentTopic(), 34);
    viewer.window()->browser()->backward();
    EXPECT_EQ(viewer.window()->currentTopic(), 1);
}

TEST_F(HelpViewerTest, TheWindowOpenedFromAModalDialogTakesTheMouse)
{
    writeShippedDocument();
    ui::HelpViewer viewer(file);

    // A click on the help window's Contents button, as the window system
    // delivers it: a window blocked by a modal one never sees it.
    const auto clickContents = [&] {
        ui::HelpWindow* help = viewer.window();
        QPushButton* contents = nullptr;
        for (QPushButton* button : help->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Contents")) {
                contents = button;
            }
        }
        if (!contents) {
            return false;
        }
        // The click is sent to the window and not to the button, because an event sent straight to
        // a widget would get past the modal blocking under test. The button's centre is therefore
        // mapped to window coordinates.
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                          contents->mapTo(help, contents->rect().center()));
        QApplication::processEvents();
        return help->currentTopic() == 1;
    };

    // Two dialogs one after the other, the second asking from one of its
    // controls: the one help window serves both.
    QPointer<ui::HelpWindow> first;
    for (const bool fromControl : {false, true}) {
        SCOPED_TRACE(fromControl ? "asked from a control" : "asked from the dialog");
        QDialog dialog(&owner);
        QCheckBox control(QStringLiteral("Show splash screen at startup"), &dialog);
        bool clicked = false;
        // Runs inside dialog.exec(), while the dialog is modal. The accept() at its end is what
        // lets exec() return.
        QTimer::singleShot(0, &dialog, [&] {
            // The cast gives both branches a common type, as a QCheckBox pointer and a QDialog
            // pointer do not convert to each other.
            QWidget* asking = fromControl ? static_cast<QWidget*>(&control) : &dialog;
            EXPECT_TRUE(viewer.showTopic(asking, 30));
            if (viewer.window()) {
                EXPECT_EQ(viewer.window()->currentTopic(), 30);
                EXPECT_EQ(viewer.window()->windowModality(), Qt::NonModal);
                clicked = clickContents();
            }
            // The dialog stays the modal window.
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            dialog.accept();
        });
        dialog.exec();
        // Stays false if no help window was opened or if the click was blocked.
        EXPECT_TRUE(clicked) << "the help window did not take the click";
        ASSERT_NE(viewer.window(), nullptr);
        // Null in the first pass, so the windows are compared from the second dialog on.
        if (first) {
            EXPECT_EQ(viewer.window(), first.data());
        }
        first = viewer.window();
    }

    // The help window outlives the dialogs and serves a window that is not
    // modal as before.
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    ASSERT_TRUE(viewer.showTopic(&owner, 30));
    EXPECT_EQ(viewer.window(), first.data());
    EXPECT_TRUE(clickContents());
}

// One viewer goes through three states of the file: missing, not a help file, and readable but
// without the topic asked for. The message differs each time, so an earlier failure may not be
// remembered and the file has to be read again.
TEST_F(HelpViewerTest, AMissingOrDamagedHelpFileIsReportedByTheViewer)
{
    ui::HelpViewer viewer(file);
    {
        // Each block has its own watcher, so each failure has to bring up exactly one box.
        test::MessageBoxWatcher boxes;
        boxes.press(QMessageBox::Ok);
        EXPECT_FALSE(viewer.showContents(&owner));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.seen()[0].title, QStringLiteral("Vistamond Help"));
        EXPECT_TRUE(boxes.seen()[0].text.contains(file.path));
        // A failed first request must not leave an empty help window behind.
        EXPECT_EQ(viewer.window(), nullptr);
    }
    {
        ASSERT_TRUE(machine.writeFile(file.path, "MZ\x90\x00 some other program's file"));
        test::MessageBoxWatcher boxes;
        boxes.press(QMessageBox::Ok);
        EXPECT_FALSE(viewer.showTopic(&owner, 30));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.seen()[0].text.contains(QStringLiteral("not a help file")));
    }
    {
        writeShippedDocument();
        test::MessageBoxWatcher boxes;
        boxes.press(QMessageBox::Ok);
        EXPECT_FALSE(viewer.showTopic(&owner, 999));
        // The document itself is good here; the message has to name the number that it lacks.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.seen()[0].text.contains(QStringLiteral("999")));
    }
}

TEST_F(HelpViewerTest, WhatsThisShowsTheControlsTopic)
{
    writeShippedDocument();
    ui::HelpViewer viewer(file);
    QCheckBox box(QStringLiteral("Show splash screen at startup"), &owner);
    ui::setHelpContext(&box, 33, viewer);
    EXPECT_EQ(ui::HelpViewer::contextOf(&box), 33);

    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), QPoint(1, 1));
    // A new event counts as accepted, so it is ignored first; otherwise the check below would pass
    // without the control doing anything.
    query.ignore();
    QApplication::sendEvent(&box, &query);
    EXPECT_TRUE(query.isAccepted());

    // The query only asks whether there is help; this second event is the one that shows it.
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), QPoint(10, 10));
    QApplication::sendEvent(&box, &whatsThis);
    QWidget* popup = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The pop-up belongs to a class private to Qt, so it can only be recognised by its class
        // name.
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == "QWhatsThat") {
            popup = w;
        }
    }
    ASSERT_NE(popup, nullptr) << "no What's This pop-up";
    // Takes the pop-up away so that it does not stay open into the next test.
    QWhatsThis::hideText();

    // A control without a number is left to Qt's own handling.
    QCheckBox plain(&owner);
    QHelpEvent plainQuery(QEvent::QueryWhatsThis, QPoint(1, 1), QPoint(1, 1));
    plainQuery.ignore();
    QApplication::sendEvent(&plain, &plainQuery);
    // Still ignored: the handling is tied to controls given a number by setHelpContext() and does
    // not reach others under the same owner.
    EXPECT_FALSE(plainQuery.isAccepted());
}

} // namespace
