// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/Maintenance.h"
#include "library/SetListing.h"
#include "library/ShellCopy.h"
#include "platform/Attributes.h"
#include "tests/support/LogoFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace vistamond;
using namespace vistamond::library;
using vistamond::core::Answer;
using vistamond::core::DefaultButton;
using vistamond::testing::LogoFixture;
using vistamond::testing::LogoTest;

namespace {

// Runs renames, deletions and imports of logo sets through the library on a test machine, then
// compares the folders on that machine, the rows and labels of the set list, and the questions and
// messages the prompter recorded. A test first makes sets and settings, then lists, then acts,
// because a selection or a rename needs rows to work on. Answers are queued before the action that
// asks for them, and recorded questions and messages add up until a test clears them. Table tests
// that need a clean start build a new fixture for each row, while the others share the member
// fixture f.
class Maintenance : public LogoTest {
protected:
    // Lists, then forgets what the listing asked of the window.
    void list()
    {
        // The qualifier is needed: this method hides the base one, so a plain list() here would
        // call itself without end.
        LogoTest::list();
        // DeletingTheOnlySetEmptiesThePreviews depends on this: the emptyPreviews event it looks
        // for cannot then be one left by the listing.
        f.window.events.clear();
    }

    // Goes the way of a label edit: select, begin, finish. An empty edit is reported by EXPECT,
    // which lets the method go on, so value_or supplies a blank LabelEdit in place of reading an
    // empty optional. ASSERT cannot be used here because the method returns a value.
    EditOutcome rename(const QString& oldName, const QString& newName)
    {
        library::LogoLibrary& library = f.library();
        library.selectByName(oldName);
        const auto edit = f.library().beginRename();
        EXPECT_TRUE(edit.has_value());
        return library.finishRename(edit.value_or(LabelEdit{}), newName);
    }

    // Takes a bare set name. logoPath already ends in a backslash, so "Winter" gives
    // C:\Logos\Winter.
    bool exists(const QString& name) const
    {
        return f.machine.exists(LogoFixture::logoPath + name);
    }

    // A set without a row gives the text "(not listed)", which matches no expected icon, so the
    // comparison fails with a readable value and no empty optional is read.
    QString iconOf(const QString& name) const
    {
        const auto row = f.list.findText(name);
        return row ? f.list.item(*row).iconKey : QStringLiteral("(not listed)");
    }

    // Every file under a host folder, relative to it, sorted.
    static QStringList filesUnder(const QString& hostFolder)
    {
        QStringList files;
        // Hidden brings in dot files, and System brings in pipes and broken links on a Unix host,
        // so a wrongly copied one would show up. Links to folders are not entered, since the
        // iterator is not told to follow them.
        QDirIterator it(hostFolder, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(QDir(hostFolder).relativeFilePath(it.next()));
        }
        // The iterator promises no order. Sorting lets two results be compared directly, as the
        // before and after checks do.
        files.sort();
        return files;
    }
};

} // namespace

// The suffix of the name decides the kind of a set, so a rename that adds or drops .SLS changes
// the kind. The question depends on both that change and the confirmKindChange setting.
TEST_F(Maintenance, RenameAcrossTheSuffixAsksFirst)
{
    struct Case {
        const char* from;
        const char* to;
        bool confirm;
        QList<Answer> answers;
        QString question; // empty: no question
        bool renamed;
    };
    // The first three rows cross the suffix with the setting on, so they ask; a No leaves the set
    // alone. The fourth crosses it with the setting off and goes through unasked. In the last two
    // the kind stays: "a.SLS" to "b.sls" is single on both sides because the letter case of the
    // suffix does not count, and "Winter" to "Spring" is multi on both.
    const Case cases[] = {
        {"Summer", "Summer.SLS", true, {Answer::No}, toSingleQuestion, false},
        {"Summer", "Summer.SLS", true, {Answer::Yes}, toSingleQuestion, true},
        {"Dawn.SLS", "Dawn", true, {Answer::Yes}, toMultiQuestion, true},
        {"Summer", "Summer.SLS", false, {}, {}, true},
        {"a.SLS", "b.sls", true, {}, {}, true},
        {"Winter", "Spring", true, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Rows reuse the name Summer and count questions from zero, so folders or prompter records
        // from an earlier row would spoil the next one.
        LogoFixture g;
        g.makeSet(c.from);
        g.program.settings.confirmKindChange = c.confirm;
        g.prompter.answers = c.answers;
        library::LogoLibrary& library = g.library();
        library.reload();
        library.selectByName(c.from);
        const QString from = QString::fromUtf8(c.from);
        const QString to = QString::fromUtf8(c.to);
        // beginRename gives no edit while nothing is selected, so the selection above has to come
        // before this dereference.
        const EditOutcome outcome = library.finishRename(*g.library().beginRename(), to);

        const QString what = from + " -> " + to;
        if (!c.question.isEmpty()) {
            ASSERT_EQ(g.prompter.questions.size(), 1) << what.toStdString();
            EXPECT_EQ(g.prompter.questions[0].text, c.question);
            EXPECT_EQ(g.prompter.questions[0].defaultButton, DefaultButton::Yes);
        } else {
            EXPECT_TRUE(g.prompter.questions.isEmpty()) << what.toStdString();
        }
        EXPECT_EQ(outcome == EditOutcome::Accepted, c.renamed) << what.toStdString();
        // One expected name serves both results. In the refused row it is still "Summer", so
        // folder, row, icon and selection must all have stayed with the old name; in the others
        // all four must have moved together.
        const QString now = c.renamed ? to : from;
        EXPECT_TRUE(g.machine.exists(LogoFixture::logoPath + now)) << what.toStdString();
        EXPECT_EQ(g.listTexts(), QStringList{now}) << what.toStdString();
        EXPECT_EQ(g.list.item(0).iconKey, iconKey(setKind(now))) << what.toStdString();
        EXPECT_EQ(g.library().selectedName(), now) << what.toStdString();
        EXPECT_TRUE(g.prompter.messages.isEmpty()) << what.toStdString();
    }
}

// The two names differ in kind, so this rename meets both hurdles: the question about the kind and
// the name that is already taken. Answering Yes to the first must not get it past the second.
TEST_F(Maintenance, RenameOntoAnExistingSetFailsWithTheOneMessage)
{
    f.makeSet("Winter");
    f.makeSet("Summer.SLS");
    list();
    // The kind question comes first; the rename then fails.
    f.prompter.answers = {Answer::Yes};
    EXPECT_EQ(rename("Winter", "Summer.SLS"), EditOutcome::Cancelled);
    EXPECT_EQ(f.prompter.questions.size(), 1);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, renameFailedText);
    EXPECT_EQ(f.prompter.messages[0].title, "Vistamond");
    EXPECT_EQ(f.prompter.messages[0].icon, core::MessageIcon::Exclamation);
    // The icon is checked because a Yes to the kind question could have switched it to the single
    // one before the folder rename failed.
    EXPECT_EQ(iconOf("Winter"), multiLogoIcon);
    EXPECT_TRUE(exists("Winter"));
    EXPECT_EQ(f.list.count(), 2);
}

TEST_F(Maintenance, RenameToANameOutsideTheLogoFolderTouchesNothing)
{
    f.makeSet("Winter");
    f.machine.makeFolder("C:\\Elsewhere");
    list();
    // These names either point out of the logo folder, point below it, or have nothing left once
    // trailing dots and blanks are dropped, as "..." and " " do. They all have to end in the same
    // single message, with the set and its row unchanged.
    for (const char* bad : {"..", ".", "...", "", " ", "..\\Stolen", "../Stolen", "Sub\\Winter",
                            "C:\\Elsewhere\\Winter"}) {
        // The loop shares one fixture, so without this the second name would find two messages and
        // fail the count of one.
        f.prompter.messages.clear();
        EXPECT_EQ(rename("Winter", QString::fromUtf8(bad)), EditOutcome::Cancelled) << bad;
        ASSERT_EQ(f.prompter.messages.size(), 1) << bad;
        EXPECT_EQ(f.prompter.messages[0].text, renameFailedText);
        EXPECT_TRUE(exists("Winter")) << bad;
        EXPECT_EQ(f.listTexts(), QStringList{"Winter"}) << bad;
    }
    // This is where "..\Stolen" leads when taken from C:\Logos. The next check covers the full
    // path from the list, whose parent folder exists, so a missing parent cannot be what stopped
    // the move.
    EXPECT_FALSE(f.machine.exists("C:\\Stolen"));
    EXPECT_FALSE(f.machine.exists("C:\\Elsewhere\\Winter"));
    EXPECT_TRUE(f.machine.exists("C:\\Logos"));
}

TEST_F(Maintenance, RenameCarriesTheDefaultSetAlong)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    // Set before the listing, so that the label the listing fills in starts from Summer.
    f.program.defaultSetName() = "Summer";
    list();
    // A set that is not the default goes first: its rename must leave the default name and the
    // label alone. The second rename is of the default set itself, and there both have to follow.
    EXPECT_EQ(rename("Winter", "Autumn"), EditOutcome::Accepted);
    EXPECT_EQ(f.program.defaultSetName(), "Summer");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Summer");
    EXPECT_EQ(rename("Summer", "Spring"), EditOutcome::Accepted);
    EXPECT_EQ(f.program.defaultSetName(), "Spring");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "Spring");
}

TEST_F(Maintenance, DeleteSelectsTheItemThatTookThePlace)
{
    struct Case {
        int position; // 1-based
        const char* selectedAfter;
    };
    // Taking "e" from row 4 leaves rows 0 to 3, so the selection falls back to the last one, "d".
    // Taking "b" from row 1 moves "c" up into row 1, and taking "a" from row 0 moves "b" up into
    // row 0.
    for (const Case c : {Case{5, "d"}, Case{2, "c"}, Case{1, "b"}}) {
        LogoFixture g;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            g.makeSet(name);
        }
        g.program.settings.confirmSetDelete = false;
        library::LogoLibrary& library = g.library();
        library.reload();
        g.library().select(c.position - 1);
        // Read before the deletion, since afterwards this row holds another set or is gone.
        const QString deleted = g.list.text(c.position - 1);
        library.deleteSelected();
        EXPECT_EQ(g.list.count(), 4);
        EXPECT_FALSE(g.list.findText(deleted).has_value());
        EXPECT_FALSE(g.machine.exists(LogoFixture::logoPath + deleted));
        EXPECT_EQ(g.library().selectedName(), QString::fromUtf8(c.selectedAfter)) << c.position;
        EXPECT_EQ(g.list.countLabel().caption, " 4 logo sets");
    }
}

// With no row left to move the selection to, the previews have to be emptied and the label for the
// kind of set goes blank.
TEST_F(Maintenance, DeletingTheOnlySetEmptiesThePreviews)
{
    f.makeSet("Only");
    f.program.settings.confirmSetDelete = false;
    list();
    f.library().select(0);
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    EXPECT_EQ(f.list.count(), 0);
    EXPECT_TRUE(f.window.events.contains("emptyPreviews"));
    EXPECT_EQ(f.list.countLabel().caption, " 0 logo sets");
    EXPECT_EQ(f.list.kindLabel().caption, "");
}

TEST_F(Maintenance, DeleteAsksWithItsTitleAndANoKeepsEverything)
{
    f.makeSet("Summer");
    list();
    f.library().select(0);
    // The question's default button is Yes, so the No has to be queued to show that the answer
    // given decides and not the default.
    f.prompter.answers = {Answer::No};
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_EQ(f.prompter.questions[0].title, "Confirm deletions");
    EXPECT_EQ(f.prompter.questions[0].text,
              "Are you sure you want to delete Summer logo set? This operation will delete all "
              "files contained in 'C:\\Logos\\Summer' folder!");
    EXPECT_EQ(f.prompter.questions[0].defaultButton, DefaultButton::Yes);
    EXPECT_TRUE(f.machine.exists("C:\\Logos\\Summer\\LOGO.SYS"));
    EXPECT_EQ(f.list.count(), 1);
}

// A deletion without the Recycle Bin takes the files directly in the set's folder. Extra and its
// file stay, so the folder itself stays as well. The row leaves the list all the same, and the
// next listing finds the folder and shows the set again.
TEST_F(Maintenance, ADirectDeleteLeavesSubfoldersAndTheSetReturns)
{
    f.makeSet("Summer");
    f.machine.writeFile("C:\\Logos\\Summer\\Extra\\keep.bmp", "x");
    f.program.settings.confirmSetDelete = false;
    // Besides setting up the check of the reset name, this makes the listing select Summer, which
    // is why deleteSelected can follow without a select call.
    f.program.defaultSetName() = "Summer";
    list();
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\Summer\\LOGO.SYS"));
    EXPECT_TRUE(f.machine.exists("C:\\Logos\\Summer\\Extra\\keep.bmp"));
    EXPECT_EQ(f.list.count(), 0);
    EXPECT_EQ(f.program.defaultSetName(), "<Don't know>");
    EXPECT_EQ(f.list.defaultSetLabel().caption, "<Don't know>");
    list();
    EXPECT_EQ(f.listTexts(), QStringList{"Summer"});
}

// Two questions come in turn: the library's own, then the shell's with its count. The count is of
// files: the three of the set and Extra\keep.bmp make 4, and the folder Extra is not counted. No
// answers are queued, and the deletion is expected to go ahead.
TEST_F(Maintenance, ARecycleBinDeleteAsksTheShellTooAndTakesEverything)
{
    f.makeSet("Summer");
    f.machine.writeFile("C:\\Logos\\Summer\\Extra\\keep.bmp", "x");
    f.program.settings.deleteInTheRecycleBin = true;
    list();
    f.library().select(0);
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    ASSERT_EQ(f.prompter.questions.size(), 2);
    EXPECT_EQ(f.prompter.questions[1].text,
              "Are you sure you want to send these 4 items to the Recycle Bin?");
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\Summer"));
    // The same four files must turn up in the trash, which shows that they were moved there and
    // not erased.
    const QStringList trashed = filesUnder(f.trashFolder.path() + "/Trash/files");
    EXPECT_EQ(trashed.size(), 4) << trashed.join(", ").toStdString();
    EXPECT_EQ(f.list.count(), 0);
}

TEST_F(Maintenance, DecliningTheShellsQuestionDeletesNothingButTheItemLeaves)
{
    f.makeSet("Summer");
    f.program.settings.deleteInTheRecycleBin = true;
    list();
    f.library().select(0);
    // Answers are used in the order the questions come: Yes goes to the library's confirmation and
    // No to the shell's question about the Recycle Bin.
    f.prompter.answers = {Answer::Yes, Answer::No};
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    EXPECT_TRUE(f.machine.exists("C:\\Logos\\Summer\\LOGO.SYS"));
    EXPECT_EQ(f.list.count(), 0);
}

TEST_F(Maintenance, DeleteRefusesNamesThatLeaveTheLogoFolder)
{
    f.makeSet("Summer");
    f.makeDefaultScreens();
    f.machine.writeFile("C:\\precious.txt", "keep");
    // With the confirmation off, a refusal cannot be the result of a question that was declined;
    // it has to come from the check of the folder and the name.
    f.program.settings.confirmSetDelete = false;
    library::LogoLibrary& library = f.library();
    struct Case {
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Logos\\", ""},       {"C:\\Logos\\..", ".."},    {"C:\\Logos\\.", "."},
        {"C:\\Logos\\...", "..."}, {"C:\\Logos\\ ", " "},      {"C:\\Logos\\..\\", "..\\"},
        {"C:\\", "Summer"},        {"C:\\Logos\\Summer", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(library.remove(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)))
            << c.folder;
    }
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_TRUE(f.machine.exists("C:\\precious.txt"));
    // This file lies directly in the logo folder and precious.txt directly in C:\, so emptying
    // either folder by mistake would show here.
    EXPECT_TRUE(f.machine.exists("C:\\Logos\\LOGOW.SYS"));
    EXPECT_TRUE(f.machine.exists("C:\\Logos\\Summer\\LOGO.SYS"));
}

TEST_F(Maintenance, ImportAppendsDroppedFoldersAndIgnoresFiles)
{
    f.makeSet("Summer");
    f.machine.writeFile("C:\\Drop\\A\\LOGO.SYS", "a");
    f.machine.writeFile("C:\\Drop\\A\\Sub\\deep.bmp", "deep");
    f.machine.writeFile("C:\\Drop\\B.SLS\\LOGO.SYS", "b");
    f.machine.writeFile("C:\\Drop\\plain.bmp", "p");
    list();
    f.library().select(0);
    library::LogoLibrary& library = f.library();
    // The second path ends in a backslash and must still give the name B.SLS. The third is a plain
    // file, which is passed over without a message.
    library.importFolders({"C:\\Drop\\A", "C:\\Drop\\B.SLS\\", "C:\\Drop\\plain.bmp"});
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    // New sets go to the end in the order they were dropped: "A" stands after "Summer" and is not
    // sorted in.
    EXPECT_EQ(f.listTexts(), QStringList({"Summer", "A", "B.SLS"}));
    EXPECT_EQ(iconOf("A"), multiLogoIcon);
    EXPECT_EQ(iconOf("B.SLS"), singleLogoIcon);
    EXPECT_EQ(f.read("C:\\Logos\\A\\Sub\\deep.bmp"), "deep");
    EXPECT_EQ(f.read("C:\\Logos\\B.SLS\\LOGO.SYS"), "b");
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\plain.bmp"));
    // The last dropped path was no folder, so the selection stays.
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));
    EXPECT_EQ(f.list.countLabel().caption, " 3 logo sets");
}

TEST_F(Maintenance, AnImportOfManySetsCanStopBetweenTwoSetsAndKeepsEachSetWhole)
{
    // Both files of a set hold the set's name as their bytes, so reading one back later shows that
    // it arrived and came from the right folder.
    for (const char* name : {"One", "Two", "Three", "Four"}) {
        f.machine.writeFile(QStringLiteral("C:\\Drop\\%1\\LOGO.SYS").arg(QLatin1String(name)),
                            name);
        f.machine.writeFile(QStringLiteral("C:\\Drop\\%1\\LOGOW.SYS").arg(QLatin1String(name)),
                            name);
    }
    list();
    f.prompter.stopBeforeStep = 2;
    const ImportReport report = f.library().importFolders(
        {"C:\\Drop\\One", "C:\\Drop\\Two", "C:\\Drop\\Three", "C:\\Drop\\Four"});
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.added, 2);
    // The progress counts the sets; asked to stop before the third, the
    // import closes its display and goes no further.
    EXPECT_EQ(f.prompter.cancellableSteps, QStringList({"0/4", "1/4", "2/4", "4/4"}));
    EXPECT_EQ(f.listTexts(), QStringList({"One", "Two"}));
    for (const char* name : {"One", "Two"}) {
        EXPECT_EQ(f.read(QStringLiteral("C:\\Logos\\%1\\LOGOW.SYS").arg(QLatin1String(name))),
                  QByteArray(name));
    }
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\Three"));
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\Four"));

    // One folder is no batch: no progress of sets, nothing to stop.
    f.prompter.cancellableSteps.clear();
    f.prompter.stopBeforeStep = 0;
    EXPECT_FALSE(f.library().importFolders({"C:\\Drop\\Three"}).cancelled);
    EXPECT_TRUE(f.prompter.cancellableSteps.isEmpty());
    EXPECT_EQ(f.listTexts(), QStringList({"One", "Two", "Three"}));
}

TEST_F(Maintenance, ImportOverAnExistingSetAsksWithNoAsDefault)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    f.machine.writeFile("C:\\Drop\\Summer\\LOGO.SYS", "new");
    f.machine.writeFile("C:\\Drop\\Summer\\extra.bmp", "extra");
    list();
    f.library().select(*f.list.findText("Winter"));
    library::LogoLibrary& library = f.library();

    library.importFolders({"C:\\Drop\\Summer"});
    // No answer is queued, so the No of the default button applies: the old file keeps its bytes
    // and the selection stays on Winter.
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_EQ(f.prompter.questions[0].text,
              "The selected folder 'Summer' already exist in your logo folder. Would you like to "
              "overwrite the existing files?");
    EXPECT_EQ(f.prompter.questions[0].defaultButton, DefaultButton::No);
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGO.SYS"),
              LogoFixture::memberBytes("Summer", LogoSlot::Startup));
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Winter"));

    f.prompter.answers = {Answer::Yes};
    library.importFolders({"C:\\Drop\\Summer"});
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGO.SYS"), "new");
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\extra.bmp"), "extra");
    // The dropped folder has no LOGOW.SYS. That the old one is still there shows that Yes merges
    // the folders and does not replace the whole set.
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGOW.SYS"),
              LogoFixture::memberBytes("Summer", LogoSlot::Wait));
    EXPECT_EQ(f.list.count(), 2);
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));

    // A folder of the same name in other letters is the same set: it is
    // merged into it and gives no second item.
    f.machine.writeFile("C:\\Other\\SUMMER\\LOGO.SYS", "newer");
    // The selection goes back to Winter first, so that finding Summer selected at the end can only
    // be the work of this import.
    f.library().select(*f.list.findText("Winter"));
    f.prompter.answers = {Answer::Yes};
    library.importFolders({"C:\\Other\\SUMMER"});
    // The questions were never cleared: one declined, one accepted and this one make three.
    EXPECT_EQ(f.prompter.questions.size(), 3);
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGO.SYS"), "newer");
    EXPECT_EQ(f.listTexts(), QStringList({"Summer", "Winter"}));
    EXPECT_EQ(f.library().selectedName(), QStringLiteral("Summer"));
}

TEST_F(Maintenance, ImportReplacesReadOnlyFiles)
{
    f.makeSet("Summer");
    // The mark goes on the file already in the logo folder, the one to be replaced. The import has
    // to get past it without a message and leave the new bytes in place.
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), "C:\\Logos\\Summer\\LOGO.SYS",
                                        platform::Attribute::ReadOnly));
    f.machine.writeFile("C:\\Drop\\Summer\\LOGO.SYS", "new");
    list();
    f.prompter.answers = {Answer::Yes};
    library::LogoLibrary& library = f.library();
    library.importFolders({"C:\\Drop\\Summer"});
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGO.SYS"), "new");
}

TEST_F(Maintenance, ImportOfAFolderIntoItselfIsRefusedAndCopiesNothing)
{
    // The logo folder lies inside C:\Data, so dropping C:\Data, the logo
    // folder itself or one of its sets would copy a folder into itself.
    f.program.settings.logoPath = "C:\\Data\\Logos\\";
    f.machine.writeFile("C:\\Data\\Logos\\Summer\\LOGO.SYS", "s");
    f.machine.writeFile("C:\\Data\\other.txt", "o");
    list();
    // Taken of the whole drive, because a wrong copy of C:\Data could leave files outside the
    // listed sets too.
    const QString before = filesUnder(f.machine.host("C:\\")).join('\n');
    library::LogoLibrary& library = f.library();
    struct Case {
        const char* dropped;
        const char* reason;
    };
    // The target is the logo folder plus the last name of the dropped path. C:\Data would go to
    // C:\Data\Logos\Data, inside itself. The third row is the logo folder in other letters and
    // with a trailing backslash, and must still be recognised. Summer would go to
    // C:\Data\Logos\Summer, which is the source itself, hence the other reason.
    const Case cases[] = {
        {"C:\\Data", "The destination folder is a subfolder of the source folder."},
        {"C:\\Data\\Logos", "The destination folder is a subfolder of the source folder."},
        {"c:\\data\\LOGOS\\", "The destination folder is a subfolder of the source folder."},
        {"C:\\Data\\Logos\\Summer", "The source and destination file names are the same."},
    };
    for (const Case& c : cases) {
        f.prompter.messages.clear();
        f.prompter.questions.clear();
        library.importFolders({QString::fromUtf8(c.dropped)});
        ASSERT_EQ(f.prompter.messages.size(), 1) << c.dropped;
        EXPECT_TRUE(f.prompter.messages[0].text.endsWith(QString::fromUtf8(c.reason)))
            << f.prompter.messages[0].text.toStdString();
        EXPECT_EQ(f.prompter.messages[0].title, "Error Copying File or Folder");
        // Summer exists in the logo folder, yet no overwrite question may come: the refusal has to
        // be made before the import looks at what it would replace.
        EXPECT_TRUE(f.prompter.questions.isEmpty()) << c.dropped;
    }
    EXPECT_EQ(filesUnder(f.machine.host("C:\\")).join('\n'), before);
    EXPECT_EQ(f.listTexts(), QStringList{"Summer"});
}

// A drive root has no last name that a set could take, so the import ends in a message and adds no
// row.
TEST_F(Maintenance, ImportOfADriveRootIsRefused)
{
    f.machine.writeFile("C:\\x.txt", "x");
    library::LogoLibrary& library = f.library();
    library.importFolders({"C:\\"});
    EXPECT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.list.count(), 0);
}

// Names are looked up without regard to case, so "SUMMER" is already there: it is the set being
// renamed. The check for a taken name must not refuse it.
TEST_F(Maintenance, RenameCanChangeOnlyTheCase)
{
    f.makeSet("Summer");
    list();
    EXPECT_EQ(rename("Summer", "SUMMER"), EditOutcome::Accepted);
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_EQ(f.listTexts(), QStringList{"SUMMER"});
    // Reads the names from the folder again, which shows that the folder changed its letters and
    // not just the row.
    list();
    EXPECT_EQ(f.listTexts(), QStringList{"SUMMER"});
}

TEST_F(Maintenance, RenameTakesTheNameTheFolderGets)
{
    // The folder loses trailing dots and blanks; the item, its kind and the
    // default set follow the folder, so the next listing still finds them.
    struct Case {
        const char* typed;
        const char* kept;
        QString question; // empty: no question
    };
    // "Autumn. ." loses dot, blank and dot in turn and becomes "Autumn". "Autumn.SLS " ends in
    // .SLS only after the blank is dropped, so the question in that row shows that the kind is
    // judged by the kept name. "Winter  " comes down to the old name and is still accepted.
    const Case cases[] = {
        {"Autumn ", "Autumn", {}},
        {"Autumn. .", "Autumn", {}},
        {"Autumn.SLS ", "Autumn.SLS", toSingleQuestion},
        {"Winter  ", "Winter", {}},
    };
    for (const Case& c : cases) {
        LogoFixture g;
        g.makeSet("Winter");
        g.program.settings.confirmKindChange = true;
        g.program.defaultSetName() = "Winter";
        g.prompter.answers = {Answer::Yes};
        library::LogoLibrary& library = g.library();
        library.reload();
        const QString typed = QString::fromUtf8(c.typed);
        const QString kept = QString::fromUtf8(c.kept);
        // Nothing is selected by hand here: Winter is the default set, and the reload selects it.
        EXPECT_EQ(library.finishRename(*g.library().beginRename(), typed), EditOutcome::Accepted)
            << c.typed;
        EXPECT_TRUE(g.prompter.messages.isEmpty()) << c.typed;
        EXPECT_EQ(g.prompter.questions.isEmpty(), c.question.isEmpty()) << c.typed;
        EXPECT_EQ(g.listTexts(), QStringList{kept}) << c.typed;
        EXPECT_EQ(g.list.item(0).iconKey, iconKey(setKind(kept))) << c.typed;
        EXPECT_EQ(g.program.defaultSetName(), kept) << c.typed;
        EXPECT_EQ(g.list.defaultSetLabel().caption, kept) << c.typed;

        // A row or default name that had kept the typed blanks would not match the folder read
        // now, and the default set would be lost.
        library.reload();
        EXPECT_EQ(g.listTexts(), QStringList{kept}) << c.typed;
        EXPECT_EQ(g.program.defaultSetName(), kept) << c.typed;
        EXPECT_EQ(g.library().selectedName(), kept) << c.typed;
    }
}

TEST_F(Maintenance, AFailedCopyLeavesTheSetAsItWasAndSaysSo)
{
    // Made with the start-up logo alone, which leaves the name LOGOW.SYS free for the folder that
    // causes the clash.
    f.makeSet("Summer", {LogoSlot::Startup});
    // The logo folder's Summer holds a folder where the dropped set has a
    // file, so the two cannot be merged.
    ASSERT_TRUE(f.machine.makeFolder("C:\\Logos\\Summer\\LOGOW.SYS"));
    f.machine.writeFile("C:\\Logos\\Summer\\LOGOW.SYS\\inner.bmp", "inner");
    f.machine.writeFile("C:\\Drop\\Summer\\LOGOW.SYS", "new wait");
    // This file could be merged without trouble. It is there to show that one file that cannot be
    // copied fails the whole set, so the report counts no set as added.
    f.machine.writeFile("C:\\Drop\\Summer\\LOGO.SYS", "new");
    const QString logoHost = f.machine.host("C:\\Logos");
    const QStringList before = filesUnder(logoHost);
    list();
    f.prompter.answers = {Answer::Yes};
    library::LogoLibrary& library = f.library();
    const ImportReport report = library.importFolders({"C:\\Drop\\Summer"});
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.added, 0);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    const QString text = f.prompter.messages[0].text;
    EXPECT_TRUE(text.contains("Summer: not imported. Cannot copy LOGOW.SYS:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("The set in the logo folder is as it was.")) << text.toStdString();
    // Nothing of the logo folder changed, and no staging folder is left.
    EXPECT_EQ(filesUnder(logoHost), before);
    // The comparison above sees files only and would miss an empty staging folder. Listing the
    // entries with Hidden catches it, as its name begins with a dot.
    EXPECT_EQ(QDir(logoHost).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Summer"});
    EXPECT_EQ(f.listTexts(), QStringList{"Summer"});
}

// Entries that cannot be copied do not fail the import: the rest of the set arrives and counts as
// added, and each one left out is named with its reason in the report and in a single message.
TEST_F(Maintenance, ImportCopiesOnlyPlainFilesAndFoldersAndNamesTheRest)
{
    // Outside the machine's view of the drop: a folder and a file that links
    // in the dropped folder point to.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QDir().mkpath(outside.path() + "/tree/deep");
    QFile secret(outside.path() + "/secret.txt");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();

    f.machine.writeFile("C:\\Drop\\Autumn\\LOGO.SYS", "autumn");
    f.machine.writeFile("C:\\Drop\\Autumn\\Sub\\.hidden.bmp", "hidden");
    const QString drop = f.machine.host("C:\\Drop\\Autumn");
    ASSERT_TRUE(QFile::link(outside.path() + "/tree", drop + "/linked-folder"));
    ASSERT_TRUE(QFile::link(outside.path() + "/secret.txt", drop + "/LOGOW.SYS"));
    // Following this link would read without end, so an import that opened it would hang and not
    // just copy too much.
    ASSERT_TRUE(QFile::link("/dev/zero", drop + "/zero"));
    // Opening a pipe that nobody writes to blocks, so the import has to tell the type of an entry
    // before it opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(drop + "/pipe").constData(), 0644), 0);
    // Made on the host, which allows these three names although Windows does not: a device name, a
    // name with a trailing dot and one with a colon.
    QDir().mkpath(drop + "/CON");
    QDir().mkpath(drop + "/trail.");
    QDir().mkpath(drop + "/a:b");
    list();
    library::LogoLibrary& library = f.library();
    const ImportReport report = library.importFolders({"C:\\Drop\\Autumn"});

    EXPECT_FALSE(report.failed);
    EXPECT_EQ(report.added, 1);
    EXPECT_EQ(f.listTexts(), QStringList{"Autumn"});
    const QString set = f.machine.host("C:\\Logos\\Autumn");
    EXPECT_EQ(filesUnder(set), QStringList({"LOGO.SYS", "Sub/.hidden.bmp"}));
    // The folders CON, "trail." and "a:b" are empty, so a list of files would not show them if
    // they had been copied. This one includes folders.
    EXPECT_EQ(
        QDir(set).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"LOGO.SYS", "Sub"}));

    struct Case {
        const char* entry;
        const char* reason;
    };
    const Case cases[] = {
        {"linked-folder", "It is a symbolic link"},  {"LOGOW.SYS", "It is a symbolic link"},
        {"zero", "It is a symbolic link"},           {"pipe", "It is a named pipe"},
        {"CON", "Its name is not valid on Windows"}, {"trail.", "Its name is not valid on Windows"},
        {"a:b", "Its name is not valid on Windows"},
    };
    ASSERT_EQ(f.prompter.messages.size(), 1);
    const QString text = f.prompter.messages[0].text;
    // The equal count together with the search for each line below means that the report holds
    // these seven entries and no others.
    EXPECT_EQ(report.notImported.size(), std::size(cases)) << text.toStdString();
    for (const Case& c : cases) {
        const QString line = QStringLiteral("Autumn\\%1: not copied. %2.").arg(c.entry, c.reason);
        EXPECT_TRUE(report.notImported.contains(line)) << line.toStdString();
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}

// A link or a pipe that is itself dropped fails the import, while the same kind of entry inside a
// dropped folder is merely left out. The wording differs too: "not imported" here, "not copied"
// there.
TEST_F(Maintenance, DroppedLinksAndSpecialFilesAreNotImported)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QDir().mkpath(outside.path() + "/Elsewhere");
    f.machine.makeFolder("C:\\Drop");
    const QString drop = f.machine.host("C:\\Drop");
    ASSERT_TRUE(QFile::link(outside.path() + "/Elsewhere", drop + "/Linked"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(drop + "/Pipe").constData(), 0644), 0);
    list();
    library::LogoLibrary& library = f.library();
    const ImportReport report = library.importFolders({"C:\\Drop\\Linked", "C:\\Drop\\Pipe"});
    EXPECT_TRUE(report.failed);
    EXPECT_EQ(report.notImported,
              QStringList({"C:\\Drop\\Linked: not imported. It is a symbolic link.",
                           "C:\\Drop\\Pipe: not imported. It is a named pipe."}));
    EXPECT_EQ(f.list.count(), 0);
    EXPECT_EQ(QDir(f.machine.host("C:\\Logos"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(Maintenance, AStagingFolderIsNeverListedAndIsCleanedAfterAKill)
{
    f.makeSet("Summer");
    f.makeSet("Winter");
    // What a kill leaves: a staging folder of a process that is gone, one
    // killed in the middle of swapping Summer (moved aside, the new one not
    // yet in place), and one of this very process, still at work.
    const QString logo = f.machine.host("C:\\Logos");
    // The number after "import-" is the id of the process that owns the folder, and it decides
    // whether the folder counts as left over. This id belongs to no running process.
    QDir().mkpath(logo + "/.vistamond-import-999999999-1/set");
    QFile half(logo + "/.vistamond-import-999999999-1/set/.LOGO.SYS.Ab12Cd");
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("half");
    half.close();
    const QString swapping = logo + "/.vistamond-import-999999998-2";
    QDir().mkpath(swapping + "/set");
    ASSERT_TRUE(QDir().rename(logo + "/Summer", swapping + "/old"));
    QFile target(swapping + "/target");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    // The file target holds the name under which the folder old goes back. Without it the search
    // could not tell that this was Summer.
    target.write("Summer");
    target.close();
    // getppid() gives the process that started the test. It is still running and is not the test
    // itself, so the search has to leave this folder alone.
    const QString mine = logo + "/.vistamond-import-" + QString::number(::getppid()) + "-3";
    QDir().mkpath(mine + "/set");

    // The first listing reads the names once for both: the leftovers of
    // the killed imports go, Summer is back and listed, the folder of the
    // copy still at work stays.
    list();
    EXPECT_EQ(f.listTexts(), QStringList({"Summer", "Winter"}));
    EXPECT_EQ(QDir(logo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".vistamond-import-" + QString::number(::getppid()) + "-3", "Summer",
                           "Winter"}));
    EXPECT_EQ(f.read("C:\\Logos\\Summer\\LOGO.SYS"),
              LogoFixture::memberBytes("Summer", LogoSlot::Startup));

    // Later listings of the same library leave staging folders alone: one
    // may be this copy's own import at work.
    const QString later = logo + "/.vistamond-import-" + QString::number(::getpid()) + "-4";
    QDir().mkpath(later + "/set");
    list();
    EXPECT_EQ(f.listTexts(), QStringList({"Summer", "Winter"}));
    EXPECT_TRUE(QFileInfo(later).isDir());
    // Called directly, the search does remove a folder that carries this process's own id, so it
    // must not run while this process has an import at work. The result 1 counts that folder
    // alone; the one of the running parent process stays.
    EXPECT_EQ(removeImportLeftovers(f.machine.machine(), LogoFixture::logoPath), 1);
    EXPECT_FALSE(QFileInfo(later).exists());
}

// A set may be a link to a folder elsewhere. Both ways of deleting have to remove the link itself
// and must not reach through it to the files it leads to.
TEST_F(Maintenance, DeletingALinkedSetTrashesTheLinkOnly)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    QDir().mkpath(outside.path() + "/Elsewhere/Sub");
    for (const QString& name :
         {QString("LOGO.SYS"), QString("notes.txt"), QString(".hidden"), QString("Sub/deep.txt")}) {
        QFile file(outside.path() + "/Elsewhere/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    const QStringList outsideBefore = filesUnder(outside.path());
    f.makeSet("Winter");
    f.machine.makeFolder("C:\\Logos");
    ASSERT_TRUE(
        QFile::link(outside.path() + "/Elsewhere", f.machine.host("C:\\Logos") + "/Linked"));

    for (const bool recycle : {true, false}) {
        // The first pass removes the link, so the second needs a new one. isSymLink looks at the
        // link itself and not at what it points to.
        if (!QFileInfo(f.machine.host("C:\\Logos") + "/Linked").isSymLink()) {
            ASSERT_TRUE(QFile::link(outside.path() + "/Elsewhere",
                                    f.machine.host("C:\\Logos") + "/Linked"));
        }
        f.prompter.questions.clear();
        f.program.settings.deleteInTheRecycleBin = recycle;
        f.program.settings.confirmSetDelete = false;
        list();
        library::LogoLibrary& library = f.library();
        EXPECT_TRUE(library.remove("C:\\Logos\\Linked", "Linked")) << recycle;
        // exists() follows links and is false for one whose target is gone. Asking isSymLink as
        // well keeps a broken link from passing as deleted.
        EXPECT_FALSE(QFileInfo::exists(f.machine.host("C:\\Logos") + "/Linked") ||
                     QFileInfo(f.machine.host("C:\\Logos") + "/Linked").isSymLink())
            << recycle;
        EXPECT_EQ(filesUnder(outside.path()), outsideBefore) << recycle;
        // With the confirmation off, the single question is the shell's. It names 'Linked' and
        // gives no count, so the four files behind the link were not taken as items to delete. The
        // direct pass is not checked for questions.
        if (recycle == 1) {
            ASSERT_EQ(f.prompter.questions.size(), 1);
            EXPECT_EQ(f.prompter.questions[0].text,
                      "Are you sure you want to send 'Linked' to the Recycle Bin?");
        }
    }
    EXPECT_EQ(f.read("C:\\Logos\\Winter\\LOGO.SYS"),
              LogoFixture::memberBytes("Winter", LogoSlot::Startup));
}

// The set has three files, one of them given the Hidden attribute here, and .thumbs is hidden by
// its leading dot. Counting both kinds gives 4; leaving out either would give 3.
TEST_F(Maintenance, TheRecycleBinQuestionCountsHiddenFilesToo)
{
    f.makeSet("Summer");
    const QString set = f.machine.host("C:\\Logos\\Summer");
    QFile hidden(set + "/.thumbs");
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    ASSERT_TRUE(platform::setAttributes(f.machine.machine(), "C:\\Logos\\Summer\\LOGOS.SYS",
                                        platform::Attribute::Hidden));
    f.program.settings.deleteInTheRecycleBin = true;
    f.program.settings.confirmSetDelete = false;
    list();
    f.library().select(0);
    library::LogoLibrary& library = f.library();
    library.deleteSelected();
    // The library's own confirmation is off, so the shell's question is the first one here and not
    // the second.
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_EQ(f.prompter.questions[0].text,
              "Are you sure you want to send these 4 items to the Recycle Bin?");
    EXPECT_FALSE(f.machine.exists("C:\\Logos\\Summer"));
    EXPECT_EQ(filesUnder(f.trashFolder.path() + "/Trash/files").size(), 4);
}
