// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing, attaching and detaching machines from the main window, and the
// window's reload on the machine chosen.
#include "app/WindowProgram.h"
#include "core/Program.h"
#include "core/Settings.h"
#include "core/SettingsRegistry.h"
#include "platform/AttachedMachines.h"
#include "platform/Machine.h"
#include "platform/MachineChoices.h"
#include "platform/Trash.h"
#include "ui/common/Translations.h"
#include "ui/dialogs/MachineChooserDialog.h"
#include "ui/main/MachineSession.h"
#include "ui/main/MainWindow.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace vistamond::ui {
namespace {

// Attaches made-up Windows 98 drives as machines, works the machine chooser on them and checks
// which machine the window then runs on. Some tests build the dialog directly with a scripted
// prompter; others start a MachineSession and reach the dialog through the window's own command.
// The fixture points the user's data and configuration folders into a temporary folder, so
// attached machines and the remembered choice start out empty. Host pickers that answer at once
// stand in for the file dialogs and record what they were offered.
const QByteArray windows98Boot = "[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\n"
                                 "HostWinBootDrv=C\r\n\r\n[Options]\r\nBootGUI=1\r\nLogo=1\r\n";

// Every file under a folder with its bytes and times, to show that nothing
// changed.
QMap<QString, QString> snapshot(const QString& root)
{
    // The path is the key, so a file added or removed changes the map just as an altered one does.
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A folder cannot be opened as a file and gets the marker instead of bytes. Contents are
        // kept as hex so that binary data survives as text: the two bytes "MZ" become "4d5a".
        const QByteArray bytes =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<dir>");
        // The time is kept to the millisecond, so a file rewritten with the same bytes still
        // differs.
        files.insert(path, QString::fromLatin1(bytes.toHex()) + u' ' +
                               QFileInfo(path).lastModified().toString(Qt::ISODateWithMs));
    }
    return files;
}

// Holds what a session needs for one test. The environment is process-wide, so SetUp saves the
// variables it changes and TearDown writes them back.
class MachineChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        savedData = qgetenv("XDG_DATA_HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedMachine = qgetenv("VISTAMOND_MACHINE");
        // Both folders must be redirected before a test attaches or starts anything, or the
        // entries would land in the user's own folders.
        qputenv("XDG_DATA_HOME", temp.filePath("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", temp.filePath("config").toUtf8());
        // A machine named in the caller's environment must not be in force during a test.
        qunsetenv("VISTAMOND_MACHINE");
    }
    void TearDown() override
    {
        // The session goes first, while the environment still names the test's folders, since
        // ending a session saves settings.
        session.reset();
        qputenv("XDG_DATA_HOME", savedData);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        // A null value means the variable did not exist, which differs from an empty one, so in
        // that case it is left unset.
        if (!savedMachine.isNull()) {
            qputenv("VISTAMOND_MACHINE", savedMachine);
        }
    }

    // A mounted Windows 98 drive: MSDOS.SYS naming the Windows folder, and
    // WIN.COM in it.
    QString windows98(const QString& name)
    {
        // The last part of the path matters: a drive made as "WIN98" is later suggested and listed
        // under that name.
        const QString root = temp.filePath(name);
        // Creating the deepest folder also creates WINDOWS on the way, which the files below need.
        EXPECT_TRUE(QDir().mkpath(root + "/WINDOWS/Start Menu/Programs/StartUp"));
        for (const auto& [path, bytes] :
             {std::pair{QStringLiteral("/MSDOS.SYS"), windows98Boot},
              std::pair{QStringLiteral("/WINDOWS/WIN.COM"), QByteArray("MZ")}}) {
            QFile file(root + path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return root;
    }

    // Pickers that answer with the given paths and keep the suggested name.
    HostPickers pickers(const QString& folder, const QString& image = {})
    {
        HostPickers given;
        // The answers are captured by value because the dialog calls the pickers after this
        // function has returned.
        given.folder = [folder](QWidget*) { return folder; };
        given.image = [this, image](QWidget*, const QString& filter) {
            offeredFilter = filter;
            return image;
        };
        // Handing the suggestion back accepts it. The recorded list shows afterwards which names
        // were proposed and how often.
        given.name = [this](QWidget*, const QString& suggested) -> std::optional<QString> {
            suggestedNames << suggested;
            return suggested;
        };
        return given;
    }

    // The program's own start on the demo machine, its end recorded.
    MainWindow& startOnDemo()
    {
        // The window's end is replaced by a counter, so a test can tell the end of one machine's
        // session from the end of the program.
        session = std::make_unique<MachineSession>(
            app::windowProgramOpener(warnings), starter, trash,
            [this](MainWindow& window) { window.setEndProgram([this] { ++ends; }); });
        QString error;
        const bool started = session->start(platform::Machine::defaultMachineFolder(), error,
                                            StartOptions{{}, [](qint64) {}, {}, {}});
        EXPECT_TRUE(started) << error.toStdString();
        // The window must be on screen before commands are triggered on it. After a change of
        // machine the tests ask the session for its window again instead of keeping the reference
        // returned here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(session->window()));
        return *session->window();
    }

    // Opens the window's machine command and lets answer work the chooser.
    void chooseInWindow(const std::function<void(MachineChooserDialog*)>& answer)
    {
        test::DialogWatcher<MachineChooserDialog> chooser;
        // The zero timer puts the answer off until the event loop runs again, when the chooser has
        // finished opening. Bound to the dialog, it is dropped if the dialog is destroyed first.
        chooser.then([answer](MachineChooserDialog* dialog) {
            QTimer::singleShot(0, dialog, [dialog, answer] { answer(dialog); });
        });
        session->window()->tool(QStringLiteral("ToolMachine"))->trigger();
        EXPECT_EQ(chooser.count(), 1);
    }

    // Declared first because the trash below takes its path from it. Members are destroyed in
    // reverse order, so the folder is also the last to go.
    QTemporaryDir temp;
    QByteArray savedData, savedConfig, savedMachine;
    QString warningText;
    // The stream writes into the string above, which therefore has to be declared before it.
    QTextStream warnings{&warningText};
    test::RecordingStarter starter;
    platform::Trash trash{temp.filePath(QStringLiteral("Trash"))};
    // Declared after the stream, the starter and the trash it is built with, so it is destroyed
    // before them even without TearDown.
    std::unique_ptr<MachineSession> session;
    int ends = 0;
    // Filled by the image picker and, for the names, by the name picker, for a test to check after
    // the dialog has asked.
    QString offeredFilter;
    QStringList suggestedNames;
};

TEST_F(MachineChooserTest, ListsAttachesAndDetachesWithoutTouchingTheDisk)
{
    const QString drive = windows98(QStringLiteral("WIN98"));
    const QString other = windows98(QStringLiteral("OTHER"));
    // With default options the machine takes the folder's name, "OTHER", and the list starts with
    // one attached entry beside the demo machine.
    ASSERT_TRUE(platform::attachMachine(other, {}, QStringLiteral("SOFTWARE\\Test")));
    // One answer for two detach attempts: the first question uses up the Yes, and the second finds
    // the script empty.
    vistamond::testing::ScriptedPrompter prompter({core::Answer::Yes});

    MachineChooserDialog chooser(platform::Machine::defaultMachineFolder(), prompter);
    // Qt's model tester watches the list as attaching and detaching fill it
    // again.
    QAbstractItemModelTester tester(chooser.machineList()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    chooser.setHostPickers(pickers(drive));
    // The demo machine comes first and has the empty string as its name.
    EXPECT_EQ(chooser.listedNames(), (QStringList{QString(), QStringLiteral("OTHER")}));
    EXPECT_TRUE(chooser.machineList()->item(0)->text().contains("[shown now]"));
    // The demo machine is not attached, so it cannot be detached.
    EXPECT_FALSE(chooser.detachButton()->isEnabled());

    chooser.attachDrive();
    // A failed attach would leave a message. Streaming its text makes the reason part of the
    // test's output.
    ASSERT_TRUE(prompter.messages.isEmpty()) << prompter.messages.front().text.toStdString();
    EXPECT_EQ(suggestedNames, QStringList{QStringLiteral("WIN98")});
    EXPECT_EQ(chooser.listedNames(),
              (QStringList{QString(), QStringLiteral("OTHER"), QStringLiteral("WIN98")}));
    // The machine just attached is the one selected, with what it is
    // attached to beside it.
    ASSERT_NE(chooser.machineList()->currentItem(), nullptr);
    EXPECT_EQ(chooser.machineList()->currentItem()->toolTip(), QStringLiteral("drive ") + drive);
    EXPECT_TRUE(chooser.detachButton()->isEnabled());

    // Taken after attaching, so the comparison further down covers the detaching.
    const QMap<QString, QString> before = snapshot(drive);
    chooser.detachSelected();
    // Stops the test here if nothing was asked, because front() on an empty list is undefined.
    ASSERT_EQ(prompter.questions.size(), 1);
    const auto& question = prompter.questions.front();
    EXPECT_TRUE(question.text.contains("\"WIN98\"")) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("Nothing on " + drive + " is touched"))
        << question.text.toStdString();
    EXPECT_EQ(question.defaultButton, core::DefaultButton::No);
    EXPECT_EQ(chooser.listedNames(), (QStringList{QString(), QStringLiteral("OTHER")}));
    // The entry must be gone from the disk as well as from the list, while the drive it pointed to
    // stays.
    EXPECT_FALSE(QFileInfo::exists(platform::attachedMachineFolder(QStringLiteral("WIN98"))));
    EXPECT_EQ(snapshot(drive), before);

    // No answers on the script left: the default button, No, keeps it.
    ASSERT_TRUE(chooser.selectMachine(QStringLiteral("OTHER")));
    chooser.detachSelected();
    EXPECT_EQ(chooser.listedNames(), (QStringList{QString(), QStringLiteral("OTHER")}));
}

TEST_F(MachineChooserTest, AttachingWhatHoldsNoWindowsSaysWhyAndAddsNothing)
{
    const QString empty = temp.filePath("EMPTY");
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString image = temp.filePath("blank.img");
    {
        // Opening for writing creates the file with no bytes in it. The block closes it before the
        // chooser reads it.
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    vistamond::testing::ScriptedPrompter prompter;
    MachineChooserDialog chooser(platform::Machine::defaultMachineFolder(), prompter);
    chooser.setHostPickers(pickers(empty, image));

    chooser.attachDrive();
    chooser.attachImage();
    // Compares the filter up to its first closing bracket, so entries that follow the disk images
    // are left out. Without a bracket indexOf gives -1, left(0) is empty and the check fails.
    EXPECT_EQ(
        offeredFilter.left(offeredFilter.indexOf(u')') + 1),
        QStringLiteral(
            "Disk images (*.img *.ima *.raw *.hdd *.hdi *.hdx *.vhd *.vhdx *.vdi *.vmdk *.qcow2)"));
    // One message for the folder and one for the image, in that order. The count is asserted first
    // because the lines below index into the list.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_TRUE(prompter.messages[0].text.startsWith(empty + " could not be attached"));
    EXPECT_TRUE(prompter.messages[1].text.startsWith(image + " could not be attached"));
    EXPECT_EQ(prompter.messages[0].parentWindow, &chooser);
    EXPECT_EQ(chooser.listedNames(), QStringList{QString()});
    EXPECT_TRUE(platform::attachedMachines().isEmpty());
}

TEST_F(MachineChooserTest, ChoosingAMachineReloadsTheWindowOnItAndTheTitleSaysSo)
{
    const QString drive = windows98(QStringLiteral("WIN98"));
    MainWindow& demo = startOnDemo();
    EXPECT_EQ(demo.windowTitle(), QStringLiteral("Vistamond"));
    // Copied now, because the session's program is a different one after the change of machine.
    const QString demoFolder = session->program()->machine.folder();
    // A setting changed on the demo machine, which its end sequence saves.
    demo.tool(QStringLiteral("ToolReportView"))->trigger();

    // Attach from the window and choose the new machine at once.
    chooseInWindow([this, drive](MachineChooserDialog* chooser) {
        chooser->setHostPickers(pickers(drive));
        chooser->attachDrive();
        chooser->okButton()->click();
    });
    // The change may finish after the chooser has closed, so it is waited for. The pointer is
    // tested first, so a moment without a window counts as not yet there.
    ASSERT_TRUE(test::waitUntil([&] {
        return session->window() && session->window()->isVisible() &&
               session->window()->windowTitle() != QStringLiteral("Vistamond");
    }));
    EXPECT_EQ(session->window()->windowTitle(), QStringLiteral("Vistamond - WIN98 (WIN98)"));
    EXPECT_TRUE(
        platform::isSameMachineFolder(session->program()->machine.folder(),
                                      platform::attachedMachineFolder(QStringLiteral("WIN98"))));
    // The window works on the system of the drive: its Windows folder.
    EXPECT_EQ(session->program()->windowsFolder, QStringLiteral("C:\\WINDOWS\\"));
    EXPECT_EQ(platform::rememberedMachine(), QStringLiteral("WIN98"));
    // The demo machine's session ended (its settings were saved there), the
    // program did not.
    EXPECT_EQ(ends, 0);
    {
        // Opened afresh from its folder, so the value read is the one saved on disk and not one
        // held in memory. The block lets go of this second opening before the session returns to
        // the demo machine.
        auto demoMachine = platform::Machine::open(demoFolder);
        ASSERT_TRUE(demoMachine);
        core::Program demoProgram(demoMachine.value());
        EXPECT_EQ(core::readRegistryValue(demoProgram, core::RegRoot::LocalMachine,
                                          core::settingsKeyPath, QStringLiteral("View")),
                  QStringLiteral("1"));
    }
    // The attached machine opens with its own settings, not the demo's.
    EXPECT_TRUE(session->window()->tool(QStringLiteral("ToolListView"))->isChecked());

    // Back on the demo machine, whose title is the program's name alone.
    chooseInWindow([](MachineChooserDialog* chooser) {
        ASSERT_TRUE(chooser->selectMachine(QString()));
        chooser->okButton()->click();
    });
    ASSERT_TRUE(test::waitUntil(
        [&] { return session->window()->windowTitle() == QStringLiteral("Vistamond"); }));
    EXPECT_TRUE(platform::isSameMachineFolder(session->program()->machine.folder(), demoFolder));
    // The demo machine is remembered by the same empty name that the chooser lists it under.
    EXPECT_EQ(platform::rememberedMachine(), QString());

    // Detached behind the window's back: the choice is refused and the
    // window stays where it is.
    ASSERT_TRUE(platform::attachMachine(drive,
                                        platform::AttachOptions::named(QStringLiteral("Gone")),
                                        QStringLiteral("SOFTWARE\\Test")));
    const QString gone = platform::attachedMachineFolder(QStringLiteral("Gone"));
    MainWindow* shown = session->window();
    // The watcher must be ready before switchTo, whose message box waits for a button.
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_FALSE(session->switchTo(QStringLiteral("Gone")));
    EXPECT_EQ(boxes.count(), 1);
    // The same window object as before shows that the refusal came without a reload.
    EXPECT_EQ(session->window(), shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Vistamond"));
    EXPECT_EQ(platform::rememberedMachine(), QString());
}

TEST_F(MachineChooserTest, AMachineFolderGivenForTheRunIsListedAndOkKeepsIt)
{
    // Started as with --machine DIR on a folder that is neither the demo
    // machine nor an attached one.
    ASSERT_TRUE(platform::attachMachine(windows98(QStringLiteral("WIN98")), {},
                                        QStringLiteral("SOFTWARE\\Test")));
    // Nothing creates this folder beforehand, and the blank in its name has to survive into the
    // list and the label.
    const QString given = temp.filePath(QStringLiteral("elsewhere/my machine"));
    session = std::make_unique<MachineSession>(
        app::windowProgramOpener(warnings), starter, trash,
        [this](MainWindow& window) { window.setEndProgram([this] { ++ends; }); });
    QString error;
    ASSERT_TRUE(session->start(given, error, StartOptions{{}, [](qint64) {}, {}, {}}))
        << error.toStdString();
    MainWindow* shown = session->window();

    // The texts are copied out while the dialog exists and compared after it has closed.
    QStringList listed;
    QString current, detail;
    chooseInWindow([&](MachineChooserDialog* chooser) {
        listed = chooser->listedNames();
        current = chooser->machineList()->currentItem()->text();
        detail = chooser->findChild<QLabel*>(QStringLiteral("LblAttached"))->text();
        chooser->okButton()->click();
    });
    // Lets a queued change of machine run first, so that the unchanged window below is a real
    // result and not just an early look.
    QApplication::processEvents();
    // A folder that is not attached has no name of its own, so it is listed last by its whole
    // path.
    EXPECT_EQ(listed, (QStringList{QString(), QStringLiteral("WIN98"), given}));
    EXPECT_TRUE(current.contains(given) && current.contains("shown now")) << current.toStdString();
    EXPECT_TRUE(detail.contains(given)) << detail.toStdString();
    EXPECT_EQ(session->window(), shown);
    EXPECT_TRUE(platform::isSameMachineFolder(session->program()->machine.folder(), given));
    EXPECT_EQ(ends, 0);
}

TEST_F(MachineChooserTest, WhatEachMachineIsAttachedToIsSaidInTheUsersLanguage)
{
    const QString drive = windows98(QStringLiteral("WIN98"));
    ASSERT_TRUE(platform::attachMachine(drive, {}, QStringLiteral("SOFTWARE\\Test")));
    // Installed before the chooser is built, since the list texts are composed when it fills.
    ASSERT_TRUE(installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    vistamond::testing::ScriptedPrompter prompter;
    MachineChooserDialog chooser(platform::attachedMachineFolder(QStringLiteral("WIN98")),
                                 prompter);
    const QString demo = chooser.machineList()->item(0)->text();
    const QString attached = chooser.machineList()->item(1)->text();
    // This fixture's TearDown does not remove a translation, so it is done here. The texts are
    // already copied, and a failing check below cannot leave German behind for the next test.
    removeTranslations();
    EXPECT_EQ(demo, QStringLiteral("(Demo-Rechner)"));
    EXPECT_EQ(attached, QStringLiteral("WIN98 \u2014 Laufwerk ") + drive +
                            QStringLiteral("  [wird angezeigt]"));
}

TEST_F(MachineChooserTest, TheMachineShownCannotBeDetached)
{
    const QString drive = windows98(QStringLiteral("WIN98"));
    ASSERT_TRUE(platform::attachMachine(drive, {}, QStringLiteral("SOFTWARE\\Test")));
    // The Yes is there so that a question, if one came, would be agreed to. The folder still
    // existing at the end then shows that the refusal did not depend on the answer.
    vistamond::testing::ScriptedPrompter prompter({core::Answer::Yes});
    MachineChooserDialog chooser(platform::attachedMachineFolder(QStringLiteral("WIN98")),
                                 prompter);
    ASSERT_TRUE(chooser.selectMachine(QStringLiteral("WIN98")));
    chooser.detachSelected();
    EXPECT_TRUE(prompter.questions.isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.front().text.contains("machine shown now"));
    EXPECT_TRUE(QFileInfo::exists(platform::attachedMachineFolder(QStringLiteral("WIN98"))));
    // OK on the machine shown chooses nothing new.
    chooser.okButton()->click();
    // The demo machine's name is the empty string, so only nullopt can mean that nothing was
    // chosen.
    EXPECT_EQ(chooser.chosenMachine(), std::nullopt);
}

} // namespace
} // namespace vistamond::ui
