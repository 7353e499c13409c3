// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Pickers.h"
#include "ui/common/MachineFolderModel.h"

#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrint.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeView>

namespace vistamond::ui {
namespace {

using test::TestDrive;
using test::TestMachine;

// Checks how filter strings are read and applied, then the folder tree and the two pickers on a
// small set of drives and files built anew for each test. The picker tests either construct a
// dialog and call it directly, or go through browseForFolder and showOpenDialog, which block until
// the dialog closes. For the blocking calls a watcher is given a function first; it runs while the
// dialog is open, makes the choice and closes it, and the test then compares the returned path.
// Paths are given in drive-letter form throughout, and host() turns one into a path of the real
// file system.
TEST(OpenFilter, ReadsDescriptionAndPatternPairs)
{
    struct Case {
        QString filter;
        QStringList descriptions;
        QList<QStringList> patterns;
    };
    // A bar at the end adds no entry, the blank in "*.gif; *.jpg" is trimmed, and a description
    // without a pattern is dropped, so a string without a bar gives an empty list.
    const QList<Case> cases = {
        {QStringLiteral("Applications (*.exe)|*.exe"),
         {QStringLiteral("Applications (*.exe)")},
         {{QStringLiteral("*.exe")}}},
        {QStringLiteral("Applications (*.exe)|*.exe|"),
         {QStringLiteral("Applications (*.exe)")},
         {{QStringLiteral("*.exe")}}},
        {QStringLiteral("Pictures|*.bmp;*.gif; *.jpg|All files|*.*"),
         {QStringLiteral("Pictures"), QStringLiteral("All files")},
         {{QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.jpg")},
          {QStringLiteral("*.*")}}},
        {QStringLiteral("A description without its pattern"), {}, {}},
        {QString(), {}, {}},
    };
    for (const Case& c : cases) {
        const QList<OpenFilter> entries = parseOpenFilter(c.filter);
        // Fatal, because the loop below indexes the expected lists by the position of the parsed
        // entries.
        ASSERT_EQ(entries.size(), c.descriptions.size()) << c.filter.toStdString();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].description, c.descriptions[i]);
            EXPECT_EQ(entries[i].patterns, c.patterns[i]);
        }
    }
}

TEST(OpenFilter, AnExePatternAlsoOffersExecutablesWithoutExtension)
{
    const OpenFilter programs = parseOpenFilter(QStringLiteral("Applications (*.exe)|*.exe")).at(0);
    const OpenFilter pictures = parseOpenFilter(QStringLiteral("Pictures|*.bmp")).at(0);
    struct Case {
        // Only a reference, so the two filters above have to outlive the table.
        const OpenFilter& filter;
        QString name;
        bool executable;
        bool offered;
    };
    // Names match without regard to case. A name without a dot, such as gimp, is offered under
    // *.exe only if it is executable; run.sh is executable too but has another extension, so it is
    // left out. The extra rule belongs to *.exe alone: under *.bmp an executable gimp is not
    // offered.
    const QList<Case> cases = {
        {programs, QStringLiteral("PSP.EXE"), false, true},
        {programs, QStringLiteral("psp.exe"), true, true},
        {programs, QStringLiteral("gimp"), true, true},
        {programs, QStringLiteral("gimp"), false, false},
        {programs, QStringLiteral("run.sh"), true, false},
        {programs, QStringLiteral("notes.txt"), false, false},
        {pictures, QStringLiteral("gimp"), true, false},
        {pictures, QStringLiteral("SUMMER.BMP"), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filterOffers(c.filter, c.name, c.executable), c.offered)
            << c.name.toStdString() << " executable " << c.executable;
    }
}

class PickerTest : public testing::Test {
protected:
    // A fatal failure in here makes googletest skip the test body, so the tests can rely on all
    // these folders and files being there.
    void SetUp() override
    {
        ASSERT_TRUE(machine.ok()) << machine.message().toStdString();
        ASSERT_TRUE(machine.makeFolder(QStringLiteral("C:\\Graphics\\Paint Shop")));
        ASSERT_TRUE(machine.makeFolder(QStringLiteral("D:\\Logos")));
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Graphics\\PSP.EXE"), "MZ"));
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Graphics\\notes.txt"), "x"));
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Graphics\\gimp"), "#!/bin/sh\n"));
        ASSERT_TRUE(machine.writeFile(QStringLiteral("C:\\Graphics\\README"), "x"));
        // Sets the execute permission on gimp but not on README. Both lack an extension, so this
        // permission is what tells them apart in the open dialog.
        QFile::setPermissions(machine.host(QStringLiteral("C:\\Graphics\\gimp")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A: is removable and comes first, which lets a test see that it is passed over when a
    // starting folder is needed.
    TestMachine machine{
        {{QLatin1Char('A'), QStringLiteral("removable")}, {QLatin1Char('C')}, {QLatin1Char('D')}}};
};

TEST_F(PickerTest, TheFolderTreeShowsTheDrivesAndTheirFolders)
{
    MachineFolderModel model(machine.machine());
    // One row for each of A:, C: and D:, in that order, so row 1 is C:.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("A:"));
    EXPECT_EQ(model.drivePath(model.index(1, 0)), QStringLiteral("C:\\"));

    // The path is looked up in lower case, while drivePath() gives the name back as it is on disk.
    const QModelIndex graphics = model.indexOfPath(QStringLiteral("c:\\graphics"));
    ASSERT_TRUE(graphics.isValid());
    EXPECT_EQ(model.drivePath(graphics), QStringLiteral("C:\\Graphics"));
    // A branch is read when a view first opens it; only folders are in it.
    ASSERT_TRUE(model.canFetchMore(graphics));
    model.fetchMore(graphics);
    // The folder also holds four files; the count of 1 shows that they are left out.
    ASSERT_EQ(model.rowCount(graphics), 1);
    EXPECT_EQ(model.drivePath(model.index(0, 0, graphics)),
              QStringLiteral("C:\\Graphics\\Paint Shop"));
    const QModelIndex leaf = model.index(0, 0, graphics);
    // Whether a folder is empty is known only after it has been read, so the fetch has to come
    // before hasChildren() is checked.
    model.fetchMore(leaf);
    EXPECT_FALSE(model.hasChildren(leaf));
    // An unknown folder and an unknown drive both give an invalid index instead of the nearest
    // parent.
    EXPECT_FALSE(model.indexOfPath(QStringLiteral("C:\\Missing")).isValid());
    EXPECT_FALSE(model.indexOfPath(QStringLiteral("E:\\")).isValid());
}

// Qt's model tester watches the tree as it is read: the walk down a path,
// the branches read as they are opened (rows inserted), the mark of a
// branch found empty (a change), and a view that opens every branch. The
// tester opens branches of its own accord, so it watches a model of its own.
TEST_F(PickerTest, TheFolderTreeIsASoundItemModelAsItIsRead)
{
    MachineFolderModel model(machine.machine());
    // In Fatal mode a broken model rule aborts the run at once. The tester and the view are
    // declared after the model, so both are gone before it is destroyed.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QModelIndex shop = model.indexOfPath(QStringLiteral("C:\\Graphics\\Paint Shop"));
    ASSERT_TRUE(shop.isValid());
    model.fetchMore(shop);
    EXPECT_FALSE(model.hasChildren(shop));
    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    for (int row = 0; row < model.rowCount(); ++row) {
        view.expandRecursively(model.index(row, 0));
    }
    EXPECT_TRUE(model.indexOfPath(QStringLiteral("D:\\Logos")).isValid());
    // The folder was read by the walk, perhaps by the tester and by the view; a count of still 1
    // shows that its rows were not inserted twice.
    EXPECT_EQ(model.rowCount(model.indexOfPath(QStringLiteral("C:\\Graphics"))), 1);
}

TEST_F(PickerTest, BrowseForFolderGivesNoTrailingBackslashExceptForARoot)
{
    struct Case {
        QString select;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("C:\\Graphics\\Paint Shop"), QStringLiteral("C:\\Graphics\\Paint Shop")},
        {QStringLiteral("d:\\logos\\"), QStringLiteral("D:\\Logos")},
        {QStringLiteral("D:\\"), QStringLiteral("D:\\")},
    };
    for (const Case& c : cases) {
        QString title;
        test::DialogWatcher<FolderPicker> pickers;
        // Runs inside browseForFolder, so the captured locals are still alive. The title is copied
        // out here because the picker is not at hand after the call returns.
        pickers.then([&](FolderPicker* picker) {
            title = picker->findChild<QLabel*>(QStringLiteral("Title"))->text();
            EXPECT_TRUE(picker->selectFolder(c.select));
            picker->accept();
        });
        EXPECT_EQ(browseForFolder(nullptr, QStringLiteral("Choose the folder you want to add"),
                                  machine.machine()),
                  c.expected);
        // Proves that the function above really ran, as its own checks would otherwise be skipped
        // unnoticed.
        EXPECT_EQ(pickers.count(), 1);
        EXPECT_EQ(title, QStringLiteral("Choose the folder you want to add"));
    }
}

TEST_F(PickerTest, CancellingTheFolderPickerGivesNothing)
{
    test::DialogWatcher<FolderPicker> pickers;
    pickers.then([](FolderPicker* picker) {
        // A folder is selected before the rejection, so the empty result shows that a cancel
        // discards the selection and not merely that nothing was chosen.
        picker->selectFolder(QStringLiteral("D:\\Logos"));
        picker->reject();
    });
    EXPECT_EQ(browseForFolder(nullptr, QStringLiteral("title"), machine.machine()), QString());
}

TEST_F(PickerTest, TheOpenDialogOffersProgramsWithAndWithoutExe)
{
    OpenFilePicker picker(machine.machine(), QStringLiteral("Applications (*.exe)|*.exe"),
                          QStringLiteral("Where is your favourite graphic program?"),
                          QStringLiteral("C:\\Graphics"), nullptr);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Where is your favourite graphic program?"));
    EXPECT_EQ(picker.folder(), QStringLiteral("C:\\Graphics"));
    EXPECT_EQ(picker.filterList()->count(), 1);
    // notes.txt fails the pattern and README is not executable. The order ignores case: with a
    // plain comparison of characters PSP.EXE would come before gimp.
    EXPECT_EQ(picker.offeredFiles(),
              (QStringList{QStringLiteral("gimp"), QStringLiteral("PSP.EXE")}));

    // A pattern typed into the name box lists what it matches instead.
    picker.fileNameBox()->setText(QStringLiteral("*.txt"));
    picker.openTypedName();
    EXPECT_EQ(picker.offeredFiles(), QStringList{QStringLiteral("notes.txt")});
    // Rejected is the value a QDialog starts with, so this shows that typing a pattern did not
    // accept the dialog.
    EXPECT_EQ(picker.result(), QDialog::Rejected);
}

TEST_F(PickerTest, ChoosingAFileGivesItsPathAndItsTitle)
{
    test::DialogWatcher<OpenFilePicker> pickers;
    pickers.then([](OpenFilePicker* picker) {
        // value(0) gives nullptr for an empty result, where operator[] would be out of range.
        QListWidgetItem* item =
            picker->fileList()->findItems(QStringLiteral("PSP.EXE"), Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr);
        picker->fileList()->setCurrentItem(item);
        // Selecting a file puts its name in the box, and openTypedName() then works from the box,
        // so a picked name and a typed one take the same path.
        EXPECT_EQ(picker->fileNameBox()->text(), QStringLiteral("PSP.EXE"));
        picker->openTypedName();
    });
    const OpenDialogChoice choice = showOpenDialog(
        nullptr, machine.machine(), QStringLiteral("Applications (*.exe)|*.exe"),
        QStringLiteral("Where is your favourite graphic program?"), QStringLiteral("C:\\Graphics"));
    EXPECT_EQ(choice.path, QStringLiteral("C:\\Graphics\\PSP.EXE"));
    EXPECT_EQ(choice.fileTitle, QStringLiteral("PSP.EXE"));
}

TEST_F(PickerTest, ATypedNameMustNameAnExistingFile)
{
    test::MessageBoxWatcher boxes;
    boxes.press(QMessageBox::Ok);
    test::DialogWatcher<OpenFilePicker> pickers;
    pickers.then([&boxes](OpenFilePicker* picker) {
        picker->fileNameBox()->setText(QStringLiteral("missing.exe"));
        // The message box opens on top of the picker and is closed by the first watcher, so this
        // call returns with the picker still open and ready for another name.
        picker->openTypedName();
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_TRUE(picker->isVisible());
        // A folder's name opens the folder; a full path chooses its file.
        picker->fileNameBox()->setText(QStringLiteral("Paint Shop"));
        picker->openTypedName();
        EXPECT_EQ(picker->folder(), QStringLiteral("C:\\Graphics\\Paint Shop"));
        picker->fileNameBox()->setText(QStringLiteral("C:\\Graphics\\gimp"));
        picker->openTypedName();
    });
    const OpenDialogChoice choice =
        showOpenDialog(nullptr, machine.machine(), QStringLiteral("Applications (*.exe)|*.exe"),
                       QStringLiteral("Open"), QStringLiteral("C:\\Graphics"));
    // Still one box in all: neither the folder's name nor the full path after it raised another
    // message.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(
        boxes.seen().front().text.startsWith(QStringLiteral("missing.exe\nFile not found.")));
    EXPECT_EQ(choice.path, QStringLiteral("C:\\Graphics\\gimp"));
    EXPECT_EQ(choice.fileTitle, QStringLiteral("gimp"));
}

TEST_F(PickerTest, CancellingTheOpenDialogEmptiesTheFileTitle)
{
    test::DialogWatcher<OpenFilePicker> pickers;
    pickers.then([](OpenFilePicker* picker) {
        // A valid name stands in the box when the dialog is rejected, yet both the path and the
        // title have to come back empty.
        picker->fileNameBox()->setText(QStringLiteral("PSP.EXE"));
        picker->reject();
    });
    const OpenDialogChoice choice =
        showOpenDialog(nullptr, machine.machine(), QStringLiteral("Applications (*.exe)|*.exe"),
                       QStringLiteral("Open"), QString());
    EXPECT_EQ(choice.path, QString());
    EXPECT_EQ(choice.fileTitle, QString());
}

// Both an empty folder and one that does not exist lead to C:\, because A: comes before it but is
// removable.
TEST_F(PickerTest, WithoutAnInitialFolderTheDialogOpensAtTheFirstFixedDrive)
{
    OpenFilePicker picker(machine.machine(), QStringLiteral("All|*.*"), QStringLiteral("Open"),
                          QString(), nullptr);
    EXPECT_EQ(picker.folder(), QStringLiteral("C:\\"));
    OpenFilePicker missing(machine.machine(), QStringLiteral("All|*.*"), QStringLiteral("Open"),
                           QStringLiteral("C:\\Nowhere"), nullptr);
    EXPECT_EQ(missing.folder(), QStringLiteral("C:\\"));
}

} // namespace
} // namespace vistamond::ui
