// SPDX-License-Identifier: GPL-3.0-or-later
// The composition of the logo browser, driven without a window on a real
// machine folder with real logo files.
#include "compose/ComposeModel.h"

#include "core/FileServices.h"
#include "library/SetListing.h"
#include "pictures/LogoFormat.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "tests/compose/BrowserFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <functional>

namespace vistamond::compose {
namespace {

using test::BrowserFixture;

// Drives ComposeModel through its public calls and checks the result in three places: the model's
// own state, the files on the test machine and what the prompter recorded. The usual path is to
// load a set or preview a picture, place it in slot 0, 1 or 2 (LOGO.SYS, LOGOW.SYS, LOGOS.SYS),
// choose a name or mode, save, and read the drive. Table-driven tests build a new model per case
// but share the drive, the context and the prompter, so they clear recorded messages or questions
// before the step they check.
class RecordingView : public ComposeView {
public:
    void setPointer(Pointer pointer) override { pointers.append(pointer); }

    QList<Pointer> pointers;
};

// The enabled state of the three commands that depend on the composition, in the order create,
// update, delete. ClearAll is left out because it is expected to be enabled throughout.
struct Commands {
    bool create;
    bool update;
    bool deleteSet;
    friend bool operator==(const Commands&, const Commands&) = default;
};

// Lets a failed comparison print the three states as 0 or 1.
std::ostream& operator<<(std::ostream& out, const Commands& c)
{
    return out << "{create " << c.create << ", update " << c.update << ", delete " << c.deleteSet
               << "}";
}

const QString readyLogo = QStringLiteral("C:\\Pictures\\ready.sys");
// Differs from the shades of the prepared sets, 10 and 11, so a shade read back from the drive
// tells whether a file is an old member or the newly placed picture.
constexpr int readyShade = 50;
const QString badDirectoryTitle = QStringLiteral("Cannot create directory");
const QString discardQuestion =
    QStringLiteral("You haven't saved the last changes. Would you like to discard them?");

// The model shows this same text for a name that is taken and for a name that is no folder name,
// so both kinds of test compare with it.
QString badDirectoryText(const QString& name)
{
    return QStringLiteral("A directory named %1 already exist or bad directory name!").arg(name);
}

// The 14-byte file header plus 36 bytes into the info header: the field that the BMP format calls
// the number of important colours.
constexpr int firstAnimatedOffset = 50;

// The field that names the first animated palette entry.
quint32 firstAnimated(const QByteArray& logo)
{
    // Reads the four bytes in the file's byte order whatever the host uses.
    return qFromLittleEndian<quint32>(logo.constData() + firstAnimatedOffset);
}

// A logo of ours whose header declares the usual animated range.
QByteArray animatedLogoBytes(int shade)
{
    QByteArray bytes = test::logoBytes(shade);
    // The range 236 to 255 holds 20 entries. Every pixel of logoBytes uses entry 0, so only the
    // header declares motion and a still conversion can keep the picture's look.
    qToLittleEndian(quint32(236), bytes.data() + firstAnimatedOffset);
    return bytes;
}

// The rows of the moving bar hold only entries 236-255, every other row
// only entries 0-235; the rows are stored bottom-up.
::testing::AssertionResult keepsTheBarRules(const QByteArray& logo)
{
    // Bytes 10 to 13 of a BMP file give the position at which the pixels start.
    const int pixels = qFromLittleEndian<quint32>(logo.constData() + 10);
    for (int stored = 0; stored < pictures::logoHeight; ++stored) {
        // The first stored row is the lowest on the screen: with 400 rows, stored row 0 is y = 399
        // and stored row 399 is y = 0.
        const int y = pictures::logoHeight - 1 - stored;
        const bool barRow = y >= pictures::logoHeight - pictures::animatedBarRows;
        for (int x = 0; x < pictures::logoWidth; ++x) {
            // Rows follow each other without padding, since 320 one-byte pixels are already a
            // multiple of the four bytes to which BMP rows are aligned.
            const int index = quint8(logo.at(pixels + stored * pictures::logoWidth + x));
            // One comparison catches both mistakes: an animated entry outside the bar and a still
            // entry inside it. The first one found is reported with its position.
            if ((index >= pictures::animatedBarFirstEntry) != barRow) {
                return ::testing::AssertionFailure()
                       << "entry " << index << " at " << x << ", " << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class ComposeModelTest : public BrowserFixture {
protected:
    ComposeModelTest()
    {
        // Autumn is complete and Sparse has a start-up screen only, so tests can choose between
        // full slots and empty ones.
        makeSet(
            QStringLiteral("Autumn"),
            {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS"), QStringLiteral("LOGOS.SYS")},
            10);
        makeSet(QStringLiteral("Sparse"), {QStringLiteral("LOGO.SYS")}, 11);
        machine.makeFolder(QStringLiteral("C:\\Pictures"));
        machine.writeFile(readyLogo, test::logoBytes(readyShade));
        // The model works from the names handed to it, so a test that adds a folder to the drive
        // also has to pass its name here.
        model.setNameList({QStringLiteral("Sparse"), QStringLiteral("Autumn")});
    }

    // Reads the shared model only. Table-driven tests ask their own model instead.
    Commands commands() const
    {
        return {model.commandEnabled(ActionCommand::CreateNewSet),
                model.commandEnabled(ActionCommand::UpdateSet),
                model.commandEnabled(ActionCommand::DeleteSet)};
    }

    // Makes the ready logo the current preview. It stays current, so placePreview can follow
    // several times, for different slots or after a save.
    void previewReady() { model.checkPicture(readyLogo, QStringLiteral("ready.sys")); }

    // Shows the logo folder in the file view, as a user who watches the
    // sets being written would.
    void showLogoFolder()
    {
        // Called before a save or a deletion, so that a later check with listed shows whether the
        // model itself read the folder again.
        model.files().setCurrentFolder(logoPath);
        model.files().refresh();
    }
    bool listed(const QString& name) const { return model.files().rowOf(name) >= 0; }

    // A small 24-bit BMP: a picture that needs converting.
    QString writePhotoBmp()
    {
        // At 64 x 48 the picture has neither the size nor the depth of a logo, which is enough to
        // make the model convert it.
        const QString path = QStringLiteral("C:\\Pictures\\photo.bmp");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(200, 90, 30));
        // An EXPECT, since ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(image.save(machine.host(path), "BMP"));
        return path;
    }

    // A picture of many colours, previewed: what the moving bar is made for.
    void previewColourfulPhoto()
    {
        const QString path = QStringLiteral("C:\\Pictures\\sky.bmp");
        QImage image(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Red rises with each x and green with each y, so all 160 * 120 = 19200 pixels
                // differ in colour. Reducing them to a 256-entry palette is real work for the
                // converter.
                image.setPixel(x, y, qRgb(x * 255 / 159, y * 2, 255 - x));
            }
        }
        ASSERT_TRUE(image.save(machine.host(path), "BMP"));
        model.checkPicture(path, QStringLiteral("sky.bmp"));
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(model.pictureClass(), PictureClass::NeedsConversion);
    }

    QByteArray bytesAt(const QString& drivePath) const
    {
        // An unreadable file gives an empty array, which fails any comparison with real logo
        // bytes.
        QFile file(machine.host(drivePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString set(const QString& name, const QString& member) const
    {
        // With an empty member this gives the folder's own path, ending in a backslash.
        return logoPath + name + QLatin1Char('\\') + member;
    }

    // Removes every set folder, leaving the logo folder itself.
    void clearLogoFolder()
    {
        // Goes by the host's folder listing, so it also removes folders under unexpected names.
        // Files lying directly in the logo folder stay.
        QDir folder(machine.host(logoPath));
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            EXPECT_TRUE(QDir(folder.filePath(name)).removeRecursively()) << name.toStdString();
        }
    }

    // Declared before the model, which is built with a reference to it and is destroyed first.
    RecordingView view;
    ComposeModel model{context, view};
};

TEST_F(ComposeModelTest, ActionCommandsFollowTheAvailabilityRules)
{
    using Step = std::function<void(ComposeModel&)>;
    const Step load = [](ComposeModel& m) { m.loadSet(QStringLiteral("Autumn")); };
    const Step place0 = [](ComposeModel& m) {
        m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
        m.placePreview(0);
    };
    // The lambda keeps only the pointer, which is enough because the callers pass string literals.
    auto type = [](const char* text) {
        return Step([text](ComposeModel& m) { m.setTypedName(QString::fromLatin1(text)); });
    };
    auto empty = [](int slot) { return Step([slot](ComposeModel& m) { m.clearSlot(slot); }); };
    struct Case {
        const char* what;
        QList<Step> steps;
        Commands expected;
    };
    // Each row gives the steps and then the expected create, update and delete states. Creating
    // needs a typed name, updating needs a loaded set with a change, and deleting is offered while
    // the loaded set is unchanged. For example, load gives {0, 0, 1}, a placed picture turns that
    // into {0, 1, 0}, and an edited name after a load gives {1, 1, 0}. Deleting all images is the
    // exception: it leaves the states as they were after the load.
    const QList<Case> cases{
        {"a fresh browser", {}, {false, false, false}},
        {"a name typed while no set is loaded", {type("New")}, {true, false, false}},
        {"a typed name cleared again", {type("New"), type("")}, {false, false, false}},
        {"a set just loaded", {load}, {false, false, true}},
        {"a picture placed into the loaded set", {load, place0}, {false, true, false}},
        {"the loaded set's name edited", {load, type("Autumn2")}, {true, true, false}},
        {"the loaded set's name cleared", {load, type("")}, {false, false, false}},
        {"a full slot of the loaded set emptied", {load, empty(0)}, {false, true, false}},
        {"the mode changed by the user",
         {load, [](ComposeModel& m) { m.chooseStartupOnly(); }},
         {false, true, false}},
        {"a picture placed without set or name", {place0}, {false, false, false}},
        {"a picture placed, then a name typed", {place0, type("New")}, {true, false, false}},
        {"all images deleted after a load",
         {load, [](ComposeModel& m) { m.clearAllSlots(); }},
         {false, false, true}},
        {"the loaded set updated",
         {load, place0, [](ComposeModel& m) { m.save(SaveCommand::UpdateSet); }},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        // A new model per row keeps the steps of one row out of the next. Only the last row saves,
        // and it rewrites a member of Autumn on the shared drive.
        ComposeModel m(context, view);
        m.setNameList({QStringLiteral("Autumn"), QStringLiteral("Sparse")});
        for (const Step& step : c.steps) {
            step(m);
        }
        const Commands got{m.commandEnabled(ActionCommand::CreateNewSet),
                           m.commandEnabled(ActionCommand::UpdateSet),
                           m.commandEnabled(ActionCommand::DeleteSet)};
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_TRUE(m.commandEnabled(ActionCommand::ClearAll)) << c.what;
    }
}

TEST_F(ComposeModelTest, EmptyingAnEmptySlotRecordsNoChangeButOffersBothSaves)
{
    model.loadSet(QStringLiteral("Sparse"));
    // Sparse has no LOGOW.SYS, so slot 1 is empty before it is cleared.
    ASSERT_TRUE(model.slot(1).picture.isEmpty());
    model.clearSlot(1);
    EXPECT_FALSE(model.slotsChanged());
    // The one state here in which all three commands are offered together: the request to empty
    // the slot opens both saves, while delete stays on because nothing was recorded as changed.
    EXPECT_EQ(commands(), (Commands{true, true, true}));
    // Both saves being offered, closing asks about unsaved changes.
    model.closeCheck();
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_EQ(prompter.questions[0].text, discardQuestion);
}

TEST_F(ComposeModelTest, LoadingASetShowsItsMembersAndLeavesNoChangePending)
{
    model.loadSet(QStringLiteral("Sparse"));
    EXPECT_EQ(model.loadedSetName(), QStringLiteral("Sparse"));
    // The name has no .sls ending, so the set opens as a complete one.
    EXPECT_EQ(model.mode(), ComposeMode::CompleteSet);
    EXPECT_FALSE(model.slot(0).picture.isEmpty());
    // A missing member leaves its slot empty but still names the member.
    EXPECT_TRUE(model.slot(1).picture.isEmpty());
    // The path is what a later save would write to, so the slot keeps it even without a picture.
    EXPECT_EQ(model.slot(1).file, set(QStringLiteral("Sparse"), QStringLiteral("LOGOW.SYS")));
    EXPECT_FALSE(model.slotsChanged());
    EXPECT_FALSE(model.nameChanged());
    EXPECT_FALSE(model.diskChanged());
}

TEST_F(ComposeModelTest, StartupOnlyCreateAddsTheSuffixOnce)
{
    struct Case {
        QString typed;
        QString folder;
    };
    // A bare name gets .sls added, while a name that has the ending in either case stays exactly
    // as typed.
    for (const Case& c : {Case{QStringLiteral("Sunrise"), QStringLiteral("Sunrise.sls")},
                          Case{QStringLiteral("Noon.SLS"), QStringLiteral("Noon.SLS")},
                          Case{QStringLiteral("Dusk.sls"), QStringLiteral("Dusk.sls")}}) {
        ComposeModel m(context, view);
        m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
        // All three slots are filled on purpose, so that the saved folder shows whether the mode
        // really leaves out slots 1 and 2.
        for (int i = 0; i < 3; ++i) {
            m.placePreview(i);
        }
        m.chooseStartupOnly();
        m.setTypedName(c.typed);
        ASSERT_TRUE(m.commandEnabled(ActionCommand::CreateNewSet)) << c.typed.toStdString();
        m.save(SaveCommand::CreateNewSet);

        EXPECT_EQ(m.name(), c.folder);
        EXPECT_TRUE(m.nameList().contains(c.folder));
        EXPECT_EQ(shadeAt(set(c.folder, QStringLiteral("LOGO.SYS"))), readyShade);
        // Only the start-up screen: the others are the logo folder's own.
        EXPECT_FALSE(exists(set(c.folder, QStringLiteral("LOGOW.SYS"))));
        EXPECT_FALSE(exists(set(c.folder, QStringLiteral("LOGOS.SYS"))));
        // Looks for a doubled ending, such as Noon.SLS.sls.
        EXPECT_FALSE(exists(set(c.folder + QStringLiteral(".sls"), QString())))
            << c.typed.toStdString();
        // A set just created counts as the loaded one: it can be deleted, and creating it again is
        // not offered.
        EXPECT_TRUE(m.commandEnabled(ActionCommand::DeleteSet));
        EXPECT_FALSE(m.commandEnabled(ActionCommand::CreateNewSet));
    }
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ComposeModelTest, CompleteSetDropsTheSuffixWhateverItsCase)
{
    struct Case {
        QString name;
        QString expected;
    };
    // Any mix of case counts as the suffix, but only as the whole ending: Dawn.slsx stays as it
    // is.
    for (const Case& c : {Case{QStringLiteral("Dawn.sls"), QStringLiteral("Dawn")},
                          Case{QStringLiteral("Dawn.SLS"), QStringLiteral("Dawn")},
                          Case{QStringLiteral("Dawn.sLs"), QStringLiteral("Dawn")},
                          Case{QStringLiteral("Dawn.slsx"), QStringLiteral("Dawn.slsx")},
                          Case{QStringLiteral("Dawn"), QStringLiteral("Dawn")}}) {
        ComposeModel m(context, view);
        // The name is typed in start-up mode and the mode is changed afterwards, so the change of
        // mode is what removes the ending.
        m.chooseStartupOnly();
        m.setTypedName(c.name);
        m.chooseCompleteSet();
        EXPECT_EQ(m.name(), c.expected) << c.name.toStdString();
    }
}

TEST_F(ComposeModelTest, UpdateWithANewNameRenamesTheFolderAndTheNextUpdateFollowsIt)
{
    model.loadSet(QStringLiteral("Autumn"));
    previewReady();
    // Only slot 2 changes. The other two members must come through the rename with their old shade
    // of 10.
    model.placePreview(2);
    model.setTypedName(QStringLiteral("Winter"));
    ASSERT_TRUE(model.commandEnabled(ActionCommand::UpdateSet));
    // The view lists Autumn before the save, so finding Winter afterwards proves that the save
    // refreshed it.
    showLogoFolder();
    model.save(SaveCommand::UpdateSet);

    EXPECT_FALSE(exists(logoPath + QStringLiteral("Autumn")));
    EXPECT_EQ(shadeAt(set(QStringLiteral("Winter"), QStringLiteral("LOGO.SYS"))), 10);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Winter"), QStringLiteral("LOGOW.SYS"))), 10);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Winter"), QStringLiteral("LOGOS.SYS"))), readyShade);
    // The model has to take over the new name at once. If it kept Autumn, the next update would
    // look for a folder that no longer exists.
    EXPECT_EQ(model.loadedSetName(), QStringLiteral("Winter"));
    EXPECT_EQ(model.nameList(), (QStringList{QStringLiteral("Sparse"), QStringLiteral("Winter")}));
    // The file view is reread: it shows the renamed folder.
    EXPECT_TRUE(listed(QStringLiteral("Winter")));
    EXPECT_FALSE(listed(QStringLiteral("Autumn")));

    // Without loading again, the next update writes into Winter.
    model.placePreview(0);
    model.save(SaveCommand::UpdateSet);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Winter"), QStringLiteral("LOGO.SYS"))), readyShade);
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Autumn")));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ComposeModelTest, UpdatingASingleLogoSetRewritesItsStartupScreenAndDropsTheOthers)
{
    // The folder holds more than a single logo set should, which gives the update two files to
    // remove.
    makeSet(QStringLiteral("Dawn.sls"),
            {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS"), QStringLiteral("LOGOS.SYS")},
            12);
    model.setNameList({QStringLiteral("Dawn.sls")});
    model.loadSet(QStringLiteral("Dawn.sls"));
    // The mode comes from the name's ending, although all three members are present.
    EXPECT_EQ(model.mode(), ComposeMode::StartupOnly);
    previewReady();
    model.placePreview(0);
    model.save(SaveCommand::UpdateSet);

    EXPECT_EQ(shadeAt(set(QStringLiteral("Dawn.sls"), QStringLiteral("LOGO.SYS"))), readyShade);
    // In start-up mode an update does more than skip the other two screens: it deletes those found
    // in the folder.
    EXPECT_FALSE(exists(set(QStringLiteral("Dawn.sls"), QStringLiteral("LOGOW.SYS"))));
    EXPECT_FALSE(exists(set(QStringLiteral("Dawn.sls"), QStringLiteral("LOGOS.SYS"))));
}

TEST_F(ComposeModelTest, ASingleLogoSetMadeCompleteLosesItsSuffixOnUpdate)
{
    makeSet(QStringLiteral("Dawn.sls"), {QStringLiteral("LOGO.SYS")}, 12);
    model.setNameList({QStringLiteral("Dawn.sls")});
    model.loadSet(QStringLiteral("Dawn.sls"));
    model.chooseCompleteSet();
    // The name in the model changes with the mode, while the folder keeps its old name until the
    // save.
    EXPECT_EQ(model.name(), QStringLiteral("Dawn"));
    previewReady();
    model.placePreview(1);
    model.placePreview(2);
    model.save(SaveCommand::UpdateSet);

    EXPECT_FALSE(exists(logoPath + QStringLiteral("Dawn.sls")));
    // The start-up member was not touched, so it moves with the renamed folder and keeps shade 12.
    EXPECT_EQ(shadeAt(set(QStringLiteral("Dawn"), QStringLiteral("LOGO.SYS"))), 12);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Dawn"), QStringLiteral("LOGOW.SYS"))), readyShade);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Dawn"), QStringLiteral("LOGOS.SYS"))), readyShade);
    EXPECT_EQ(model.nameList(), QStringList{QStringLiteral("Dawn")});
}

TEST_F(ComposeModelTest, CreatingOntoAnExistingSetShowsTheMessageAndWritesNothing)
{
    // Windows folder names ignore case, so AUTUMN is the existing Autumn and must be refused too,
    // even where the host would allow both.
    for (const QString& name : {QStringLiteral("Autumn"), QStringLiteral("AUTUMN")}) {
        ComposeModel m(context, view);
        m.setNameList({QStringLiteral("Autumn")});
        m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
        m.placePreview(0);
        m.setTypedName(name);
        // The prompter is shared by both passes, so the message of the first has to go before the
        // second is counted.
        prompter.messages.clear();
        m.save(SaveCommand::CreateNewSet);

        ASSERT_EQ(prompter.messages.size(), 1) << name.toStdString();
        // The message repeats the name as typed, not as the folder is spelled.
        EXPECT_EQ(prompter.messages[0].text, badDirectoryText(name));
        EXPECT_EQ(prompter.messages[0].title, badDirectoryTitle);
        EXPECT_EQ(prompter.messages[0].icon, core::MessageIcon::Exclamation);
        // Shade 10 rather than 50 shows that the existing member was not overwritten by the placed
        // picture.
        EXPECT_EQ(shadeAt(set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS"))), 10);
        EXPECT_EQ(m.nameList(), QStringList{QStringLiteral("Autumn")});
        // The flags and commands stay; only diskChanged is already set.
        EXPECT_TRUE(m.commandEnabled(ActionCommand::CreateNewSet));
        EXPECT_TRUE(m.slotsChanged());
        EXPECT_TRUE(m.diskChanged());
    }
}

TEST_F(ComposeModelTest, UpdateRenamingOntoAnExistingSetShowsTheMessage)
{
    model.loadSet(QStringLiteral("Autumn"));
    model.setTypedName(QStringLiteral("Sparse"));
    model.save(SaveCommand::UpdateSet);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, badDirectoryText(QStringLiteral("Sparse")));
    // Nothing moves on a refusal: Autumn keeps its members, Sparse keeps its own start-up screen,
    // and Autumn stays the loaded set.
    EXPECT_TRUE(exists(set(QStringLiteral("Autumn"), QStringLiteral("LOGOW.SYS"))));
    EXPECT_EQ(shadeAt(set(QStringLiteral("Sparse"), QStringLiteral("LOGO.SYS"))), 11);
    EXPECT_EQ(model.loadedSetName(), QStringLiteral("Autumn"));
}

TEST_F(ComposeModelTest, AFileThatCannotBeWrittenStopsTheSaveWithAWarning)
{
    // Both are refused as denied, which is not a missing file to step over.
    struct Case {
        const char* what;
        // The drive path that the warning has to name.
        QString blocked;
        // Makes the blocked file unwritable and composes.
        std::function<void(ComposeModel&)> compose;
        // Kept apart from the composing step so that the commands can be recorded right before the
        // save.
        std::function<void(ComposeModel&)> save;
        // A file the save would have written after the blocked one.
        QString untouched;
        int untouchedShade;
    };
    const QString autumnWait = set(QStringLiteral("Autumn"), QStringLiteral("LOGOW.SYS"));
    const QString defaultWait = logoPath + QStringLiteral("LOGOW.SYS");
    const QList<Case> cases{
        {"update onto a folder where a member should be", autumnWait,
         [&](ComposeModel& m) {
             // A folder under the member's name cannot be opened as a file by any user, root
             // included, so this refusal does not depend on who runs the tests.
             ASSERT_TRUE(QFile::remove(machine.host(autumnWait)));
             ASSERT_TRUE(machine.makeFolder(autumnWait));
             m.setNameList({QStringLiteral("Autumn")});
             m.loadSet(QStringLiteral("Autumn"));
             m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
             m.placePreview(1);
             // Slot 2 is changed as well. It comes after the blocked slot 1, so its old shade of
             // 10 on the drive shows that the save stopped there.
             m.placePreview(2);
         },
         [](ComposeModel& m) { m.save(SaveCommand::UpdateSet); },
         set(QStringLiteral("Autumn"), QStringLiteral("LOGOS.SYS")), 10},
        {"default screens onto a read-only wait screen", defaultWait,
         [&](ComposeModel& m) {
             machine.writeFile(defaultWait, test::logoBytes(20));
             machine.writeFile(logoPath + QStringLiteral("LOGOS.SYS"), test::logoBytes(30));
             // Set after the file is written, since the attribute is meant to refuse just such a
             // write.
             ASSERT_TRUE(platform::setAttributes(program.machine, defaultWait,
                                                 platform::Attribute::ReadOnly)
                             .ok());
             // The mode is chosen before placing, so slots 1 and 2 stand for the logo folder's own
             // screens and not for members of a set.
             m.chooseDefaultScreens();
             m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
             m.placePreview(1);
             m.placePreview(2);
         },
         [](ComposeModel& m) { m.saveDefaultScreens(); }, logoPath + QStringLiteral("LOGOS.SYS"),
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComposeModel m(context, view);
        prompter.messages.clear();
        c.compose(m);
        const auto commandsOf = [](const ComposeModel& model) {
            return Commands{model.commandEnabled(ActionCommand::CreateNewSet),
                            model.commandEnabled(ActionCommand::UpdateSet),
                            model.commandEnabled(ActionCommand::DeleteSet)};
        };
        const Commands before = commandsOf(m);
        // Checked before the save, because the same check afterwards would prove nothing if no
        // change had been pending to begin with.
        ASSERT_TRUE(m.slotsChanged());
        c.save(m);

        ASSERT_EQ(prompter.messages.size(), 1);
        const QString& text = prompter.messages[0].text;
        EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Cannot save"));
        EXPECT_EQ(prompter.messages[0].icon, core::MessageIcon::Exclamation);
        // Only the beginning with the path and the closing sentence are fixed. The cause between
        // them is left open.
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("The save was stopped because a file could not be written:\n") +
            c.blocked + QStringLiteral(": ")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("The changes are not saved.")));
        // The save went no further, and the composition is not reported as
        // saved: its changes are still pending and the save can be run again.
        EXPECT_EQ(shadeAt(c.untouched), c.untouchedShade);
        EXPECT_TRUE(m.slotsChanged());
        // The same commands stay available, so the user can remove the obstacle and save again
        // without composing anew.
        EXPECT_EQ(commandsOf(m), before);
        EXPECT_TRUE(m.diskChanged());
    }
}

TEST_F(ComposeModelTest, NamesThatAreNotOneFolderNameAreRefused)
{
    // This file and the next lie where a name such as ".." or "." would lead: from C:\Logos, ".."
    // is the root of C and "." is the logo folder itself.
    machine.writeFile(QStringLiteral("C:\\keep.txt"), "above the logo folder");
    machine.writeFile(logoPath + QStringLiteral("LOGOW.SYS"), test::logoBytes(20));
    // With the question and the recycle bin both off, a deletion would go ahead unasked. The files
    // that survive therefore prove that the name was refused, not that the prompter answered No.
    program.settings.confirmSetDelete = false;
    program.settings.deleteInTheRecycleBin = false;
    for (const QString& name :
         {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("..."),
          QStringLiteral("Autumn\\..\\.."), QStringLiteral("a/b"), QStringLiteral("x\\y")}) {
        SCOPED_TRACE(name.toStdString());
        struct Save {
            const char* what;
            std::function<void(ComposeModel&)> run;
        };
        // The three operations that turn a typed name into a folder path. Each must apply the same
        // rule before it touches the drive.
        const QList<Save> saves{
            {"create",
             [&](ComposeModel& m) {
                 m.setTypedName(name);
                 m.save(SaveCommand::CreateNewSet);
             }},
            {"update",
             [&](ComposeModel& m) {
                 // Loading comes first because it replaces the name and slots; the bad name is
                 // then typed over Autumn.
                 m.loadSet(QStringLiteral("Autumn"));
                 m.setTypedName(name);
                 m.save(SaveCommand::UpdateSet);
             }},
            {"delete",
             [&](ComposeModel& m) {
                 m.loadSet(QStringLiteral("Autumn"));
                 m.setTypedName(name);
                 m.deleteLoadedSet();
             }},
        };
        for (const Save& save : saves) {
            ComposeModel m(context, view);
            m.setNameList({QStringLiteral("Autumn"), QStringLiteral("Sparse")});
            m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
            // Gives the create case a picture to save, so an empty composition cannot be the
            // reason for the refusal.
            m.placePreview(0);
            prompter.messages.clear();
            save.run(m);
            // Exactly one message: the refusal must end the operation and not be followed by a
            // second failure further on.
            ASSERT_EQ(prompter.messages.size(), 1) << save.what;
            EXPECT_EQ(prompter.messages[0].text, badDirectoryText(name)) << save.what;
            EXPECT_FALSE(m.nameList().contains(name)) << save.what;
            EXPECT_TRUE(exists(QStringLiteral("C:\\keep.txt"))) << save.what;
            EXPECT_TRUE(exists(logoPath + QStringLiteral("LOGOW.SYS"))) << save.what;
            EXPECT_TRUE(exists(set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS"))))
                << save.what;
            EXPECT_EQ(shadeAt(set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS"))), 10)
                << save.what;
        }
    }
}

// The file system drops trailing dots and blanks from a new folder name, so
// a name typed as "Summer " makes, renames to or deletes the folder "Summer".
// The list, the loaded set and the set selected after closing must name that
// folder too, or the next load, update or selection misses it.
TEST_F(ComposeModelTest, NamesWithTrailingDotsOrBlanksFollowTheFolderTheyName)
{
    program.settings.confirmSetDelete = false;
    program.settings.deleteInTheRecycleBin = false;
    const QString kept = QStringLiteral("Summer");
    // Each operation gets the name as typed. What follows is compared with Summer, the name the
    // folder really has.
    struct Operation {
        const char* what;
        std::function<void(ComposeModel&, const QString&)> run;
        // Whether the folder "Summer" is there afterwards.
        bool folderKept;
    };
    const QList<Operation> operations{
        {"create",
         [](ComposeModel& m, const QString& typed) {
             m.setTypedName(typed);
             m.save(SaveCommand::CreateNewSet);
         },
         true},
        {"update with a rename",
         [](ComposeModel& m, const QString& typed) {
             m.loadSet(QStringLiteral("Autumn"));
             // Loading Autumn replaced the picture placed earlier, so it is placed again to give
             // the update a changed slot.
             m.placePreview(0);
             m.setTypedName(typed);
             m.save(SaveCommand::UpdateSet);
         },
         true},
        {"delete",
         [this, kept](ComposeModel& m, const QString& typed) {
             // The folder and the list carry the clean name and only the typed name has the extra
             // characters, so the deletion has to match the two.
             makeSet(kept, {QStringLiteral("LOGO.SYS")}, 13);
             m.setNameList({QStringLiteral("Autumn"), kept});
             // Makes the deletion also responsible for the default set, which is stored under the
             // clean name and not the typed one.
             program.defaultSetName() = kept;
             m.setTypedName(typed);
             m.deleteLoadedSet();
         },
         false},
    };
    // The last name mixes dots and blanks. Removing one kind once is not enough: "Summer. ."
    // becomes "Summer. ", then "Summer.", then "Summer".
    for (const QString& typed :
         {QStringLiteral("Summer "), QStringLiteral("Summer."), QStringLiteral("Summer. .")}) {
        for (const Operation& op : operations) {
            SCOPED_TRACE(::testing::Message() << op.what << " \"" << typed.toStdString() << "\"");
            // The cases rename and delete folders on a shared drive, so each one starts again with
            // Autumn alone.
            clearLogoFolder();
            makeSet(QStringLiteral("Autumn"),
                    {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS"),
                     QStringLiteral("LOGOS.SYS")},
                    10);
            ComposeModel m(context, view);
            m.setNameList({QStringLiteral("Autumn")});
            m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
            m.placePreview(0);
            prompter.messages.clear();
            op.run(m, typed);

            EXPECT_TRUE(prompter.messages.isEmpty());
            const QStringList folders =
                QDir(machine.host(logoPath)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            EXPECT_EQ(folders.contains(kept), op.folderKept) << folders.join(u',').toStdString();
            // The host could keep trailing dots and blanks, so a folder made under the typed name
            // would show up here as a third name.
            for (const QString& folder : folders) {
                EXPECT_TRUE(folder == QStringLiteral("Autumn") || folder == kept)
                    << folder.toStdString();
            }
            EXPECT_FALSE(m.nameList().contains(typed));
            EXPECT_EQ(m.nameList().contains(kept), op.folderKept);
            // The loaded name must not be the typed one, since later updates build their path from
            // it.
            EXPECT_NE(m.loadedSetName(), typed);
            if (!op.folderKept) {
                // The deleted set was the default set, whatever its name was
                // typed with.
                EXPECT_EQ(program.defaultSetName(), core::unknownDefaultSet);
                // After a deletion nothing is left to load or select, so the rest applies only to
                // the two operations that keep the folder.
                EXPECT_EQ(m.name(), QString());
                continue;
            }
            EXPECT_EQ(shadeAt(set(kept, QStringLiteral("LOGO.SYS"))), readyShade);
            EXPECT_EQ(m.name(), kept);

            // A second update addresses the folder itself, and the main
            // window selects it once its list is read from disk again.
            m.loadSet(kept);
            // The chosen row has to point at Summer in the list, not merely be some row.
            EXPECT_EQ(m.chosenRow(), m.nameList().indexOf(kept));
            // Clearing the only screen placed here and updating must delete LOGO.SYS from the
            // folder, which shows that the second save reached the right place.
            m.clearSlot(0);
            m.save(SaveCommand::UpdateSet);
            EXPECT_FALSE(exists(set(kept, QStringLiteral("LOGO.SYS"))));
            const CloseOutcome outcome = m.closeCheck();
            EXPECT_EQ(outcome.selectSet, kept);
            // Follows what happens after closing: the list is read from disk, where only the real
            // folder name appears, and the returned name has to be found in it.
            context.reload();
            context.selectByName(outcome.selectSet);
            EXPECT_EQ(context.selectedName(), kept);
        }
    }
}

// A name that only differs from the loaded set's by trailing dots or blanks
// names the loaded set's own folder: the update writes into it and renames
// nothing.
TEST_F(ComposeModelTest, UpdateUnderTheLoadedNameWithTrailingDotsRenamesNothing)
{
    for (const QString& typed : {QStringLiteral("Autumn "), QStringLiteral("Autumn. .")}) {
        SCOPED_TRACE(typed.toStdString());
        ComposeModel m(context, view);
        m.setNameList({QStringLiteral("Autumn"), QStringLiteral("Sparse")});
        m.loadSet(QStringLiteral("Autumn"));
        m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
        m.placePreview(1);
        m.setTypedName(typed);
        prompter.messages.clear();
        m.save(SaveCommand::UpdateSet);

        // A message here would mean that the update saw a rename onto an existing folder, namely
        // Autumn itself.
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_EQ(shadeAt(set(QStringLiteral("Autumn"), QStringLiteral("LOGOW.SYS"))), readyShade);
        EXPECT_EQ(m.nameList(), (QStringList{QStringLiteral("Autumn"), QStringLiteral("Sparse")}));
        EXPECT_EQ(m.loadedSetName(), QStringLiteral("Autumn"));
        EXPECT_EQ(m.name(), QStringLiteral("Autumn"));
        // Update off and delete on is the state of a set just loaded. The typed name no longer
        // counts as an edit.
        EXPECT_FALSE(m.commandEnabled(ActionCommand::UpdateSet));
        EXPECT_TRUE(m.commandEnabled(ActionCommand::DeleteSet));
    }
}

TEST_F(ComposeModelTest, DeletingTheLoadedSetForgetsItEverywhere)
{
    // The confirmation is on, so both answers can be tried on the same set. The recycle bin is
    // off, so a confirmed deletion removes the folder directly.
    program.settings.confirmSetDelete = true;
    program.settings.deleteInTheRecycleBin = false;
    model.loadSet(QStringLiteral("Autumn"));
    ASSERT_TRUE(model.commandEnabled(ActionCommand::DeleteSet));

    showLogoFolder();
    prompter.answers = {core::Answer::No};
    model.deleteLoadedSet();
    EXPECT_TRUE(exists(set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS"))));
    EXPECT_EQ(model.name(), QStringLiteral("Autumn"));
    // Declining must not mark the disk as changed, or closing would ask for a needless rebuild of
    // the set list.
    EXPECT_FALSE(model.diskChanged());

    prompter.answers = {core::Answer::Yes};
    model.deleteLoadedSet();
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Autumn")));
    EXPECT_EQ(model.nameList(), QStringList{QStringLiteral("Sparse")});
    EXPECT_EQ(model.name(), QString());
    EXPECT_EQ(model.loadedSetName(), QString());
    EXPECT_TRUE(model.diskChanged());
    // Both parts of a slot must go. A path left behind would still point into the deleted folder.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(model.slot(i).picture.isEmpty());
        EXPECT_TRUE(model.slot(i).file.isEmpty());
    }
    EXPECT_EQ(commands(), (Commands{false, false, false}));
    // The file view was showing the logo folder, so the deletion has to refresh it as a save does.
    EXPECT_FALSE(listed(QStringLiteral("Autumn")));
    EXPECT_TRUE(listed(QStringLiteral("Sparse")));

    const CloseOutcome outcome = model.closeCheck();
    EXPECT_EQ(outcome.decision, CloseDecision::Close);
    // The main window's list still holds Autumn and has to be rebuilt, and no set is named for
    // selection because none is loaded.
    EXPECT_TRUE(outcome.rebuildSetList);
    EXPECT_TRUE(outcome.selectSet.isEmpty());
}

TEST_F(ComposeModelTest, DeletingASetJustCreatedRemovesItsListEntry)
{
    previewReady();
    model.placePreview(0);
    model.setTypedName(QStringLiteral("Fresh"));
    model.save(SaveCommand::CreateNewSet);
    ASSERT_TRUE(model.nameList().contains(QStringLiteral("Fresh")));
    // Fresh was never loaded with loadSet. The save alone must have made it the set that this call
    // acts on.
    model.deleteLoadedSet();
    EXPECT_FALSE(model.nameList().contains(QStringLiteral("Fresh")));
    EXPECT_FALSE(exists(logoPath + QStringLiteral("Fresh")));
    EXPECT_EQ(model.name(), QString());
}

TEST_F(ComposeModelTest, TheClosingCheckAsksOnlyAboutUnsavedChanges)
{
    struct Case {
        const char* what;
        std::function<void(ComposeModel&)> arrange;
        std::optional<core::Answer> answer; // none: no question is expected
        // Holds the decision, whether the main window must rebuild its set list, and the set it
        // should select.
        CloseOutcome expected;
    };
    const auto placeIntoLoaded = [this](ComposeModel& m) {
        m.loadSet(QStringLiteral("Autumn"));
        m.checkPicture(readyLogo, QStringLiteral("ready.sys"));
        m.placePreview(1);
    };
    // Only a save asks for a rebuild. A set is offered for selection when it was loaded and has no
    // pending change; after a discard the selection stays empty, even though Autumn was loaded.
    const QList<Case> cases{
        {"nothing named, nothing written", [](ComposeModel&) {}, std::nullopt, {}},
        {"a set loaded and left as it was",
         [](ComposeModel& m) { m.loadSet(QStringLiteral("Autumn")); },
         std::nullopt,
         {CloseDecision::Close, false, QStringLiteral("Autumn")}},
        {"unsaved picture, the user keeps the browser open",
         placeIntoLoaded,
         core::Answer::No,
         {CloseDecision::StayOpen, false, {}}},
        {"unsaved picture, the user discards it",
         placeIntoLoaded,
         core::Answer::Yes,
         {CloseDecision::Close, false, {}}},
        {"the change saved",
         [&](ComposeModel& m) {
             placeIntoLoaded(m);
             m.save(SaveCommand::UpdateSet);
         },
         std::nullopt,
         {CloseDecision::Close, true, QStringLiteral("Autumn")}},
    };
    for (const Case& c : cases) {
        ComposeModel m(context, view);
        m.setNameList({QStringLiteral("Autumn")});
        c.arrange(m);
        // Cleared after arranging, so that only the closing check's own questions are counted.
        prompter.questions.clear();
        if (c.answer) {
            prompter.answers = {*c.answer};
        }
        const CloseOutcome got = m.closeCheck();
        EXPECT_EQ(got.decision, c.expected.decision) << c.what;
        EXPECT_EQ(got.rebuildSetList, c.expected.rebuildSetList) << c.what;
        EXPECT_EQ(got.selectSet, c.expected.selectSet) << c.what;
        if (c.answer) {
            ASSERT_EQ(prompter.questions.size(), 1) << c.what;
            EXPECT_EQ(prompter.questions[0].text, discardQuestion);
            EXPECT_EQ(prompter.questions[0].title, QStringLiteral("Vistamond"));
            // Pressing Enter without reading must keep the browser open, not throw the work away.
            EXPECT_EQ(prompter.questions[0].defaultButton, core::DefaultButton::No);
        } else {
            EXPECT_TRUE(prompter.questions.isEmpty()) << c.what;
        }
        // The answer No must leave more than the window: the placed picture, its path and the
        // update command are all still there.
        if (got.decision == CloseDecision::StayOpen) {
            // Answering No leaves the composition as it was.
            EXPECT_FALSE(m.slot(1).picture.isEmpty());
            EXPECT_EQ(m.slot(1).file, readyLogo);
            EXPECT_TRUE(m.commandEnabled(ActionCommand::UpdateSet));
        }
    }
}

TEST_F(ComposeModelTest, TemporaryFilesGoOnlyWhenTheLibraryWasWritten)
{
    const QString photo = writePhotoBmp();
    // The unsaved pass comes first and the saved one second, each with a name of its own, so that
    // both go through the same conversion.
    for (const bool save : {false, true}) {
        ComposeModel m(context, view);
        m.checkPicture(photo, QStringLiteral("photo.bmp"));
        ASSERT_EQ(m.pictureClass(), PictureClass::NeedsConversion);
        m.placePreview(0);
        ASSERT_EQ(m.temporaryFiles().size(), 1);
        const QString temp = m.temporaryFiles().first();
        // The slot refers to the converted copy, which therefore has to exist until a save has
        // read it.
        EXPECT_EQ(m.slot(0).file, temp);
        m.setTypedName(save ? QStringLiteral("Saved") : QStringLiteral("Unsaved"));
        if (save) {
            m.save(SaveCommand::CreateNewSet);
        } else {
            // The named but unsaved picture makes closing ask, and Yes discards it.
            prompter.answers = {core::Answer::Yes};
        }
        const CloseOutcome outcome = m.closeCheck();
        EXPECT_EQ(outcome.decision, CloseDecision::Close);
        // Closing removes the copy after a save and leaves it on the drive after a discard.
        EXPECT_EQ(exists(temp), !save) << "saved: " << save;
        EXPECT_EQ(outcome.rebuildSetList, save);
        if (save) {
            EXPECT_TRUE(m.temporaryFiles().isEmpty());
            EXPECT_EQ(outcome.selectSet, QStringLiteral("Saved"));
        } else {
            // The discarded pass leaves its file behind, so the test removes it itself.
            platform::deleteFiles(program.machine, temp);
        }
    }
}

TEST_F(ComposeModelTest, DefaultScreensSaveDeletesAnEmptiedScreenAndWritesThePlacedOne)
{
    // These two files lie directly in the logo folder, outside any set, with shades that differ
    // from Autumn's 10.
    machine.writeFile(logoPath + QStringLiteral("LOGOW.SYS"), test::logoBytes(20));
    machine.writeFile(logoPath + QStringLiteral("LOGOS.SYS"), test::logoBytes(30));
    model.loadSet(QStringLiteral("Autumn"));
    model.chooseDefaultScreens();
    EXPECT_EQ(model.actButtonCaption(), QStringLiteral("Save se&tting"));
    EXPECT_FALSE(model.nameEnabled());
    // The default screens are only the wait and shut-down screens, so the start-up slot is hidden.
    EXPECT_FALSE(model.slotShown(0));
    EXPECT_FALSE(model.slot(1).picture.isEmpty());
    // The slots now refer to the logo folder's own files instead of Autumn's members.
    EXPECT_EQ(model.slot(2).file, logoPath + QStringLiteral("LOGOS.SYS"));
    // This mode is no change of the composition.
    EXPECT_FALSE(model.slotsChanged());
    EXPECT_TRUE(model.commandEnabled(ActionCommand::DeleteSet));

    // In this mode an emptied slot means that its file is to be deleted. The other screen, which
    // was not touched, must keep shade 30.
    model.clearSlot(1);
    model.saveDefaultScreens();
    EXPECT_FALSE(exists(logoPath + QStringLiteral("LOGOW.SYS")));
    EXPECT_EQ(shadeAt(logoPath + QStringLiteral("LOGOS.SYS")), 30);
    EXPECT_TRUE(model.diskChanged());

    previewReady();
    model.placePreview(2);
    model.saveDefaultScreens();
    // The second save starts from the state the first one left, so the model has to stay usable
    // after saving.
    EXPECT_EQ(shadeAt(logoPath + QStringLiteral("LOGOS.SYS")), readyShade);
    EXPECT_TRUE(prompter.messages.isEmpty());
    // The start-up slot kept its picture while it was hidden.
    EXPECT_EQ(model.slot(0).file, set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS")));
}

TEST_F(ComposeModelTest, FailuresThatOnlySkipAStepShowNothing)
{
    // A slot whose file has gone: the other members are still written.
    const QString doomed = QStringLiteral("C:\\Pictures\\doomed.sys");
    machine.writeFile(doomed, test::logoBytes(60));
    model.checkPicture(doomed, QStringLiteral("doomed.sys"));
    model.placePreview(0);
    previewReady();
    model.placePreview(1);
    // Deleted after placing: the slot still shows the picture, but it holds only a path, and the
    // save finds nothing there.
    platform::deleteFiles(program.machine, doomed);
    model.setTypedName(QStringLiteral("Partial"));
    model.save(SaveCommand::CreateNewSet);
    // A source that has gone is skipped and the save carries on. A target that refuses the write,
    // by contrast, stops the save with a warning.
    EXPECT_FALSE(exists(set(QStringLiteral("Partial"), QStringLiteral("LOGO.SYS"))));
    EXPECT_EQ(shadeAt(set(QStringLiteral("Partial"), QStringLiteral("LOGOW.SYS"))), readyShade);
    EXPECT_TRUE(model.nameList().contains(QStringLiteral("Partial")));
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ComposeModelTest, PicturesAreClassifiedByTheirSizeDepthAndName)
{
    // A logo in the logo format is placed as it is.
    previewReady();
    EXPECT_EQ(model.pictureClass(), PictureClass::ReadyLogo);
    EXPECT_EQ(model.imageInfoCaption(), QStringLiteral("320 x 400 x 256"));
    EXPECT_EQ(model.imageInfoColour(), QColor(0, 128, 0));
    EXPECT_TRUE(model.addEnabled());
    model.placePreview(0);
    // A ready logo is used by its own path, with no temporary copy, so its bytes reach the set
    // unchanged.
    EXPECT_EQ(model.slot(0).file, readyLogo);
    EXPECT_TRUE(model.temporaryFiles().isEmpty());

    // A file that cannot be drawn disables the Add buttons.
    const QString broken = QStringLiteral("C:\\Pictures\\broken.jpg");
    // The name promises a JPEG and the content is plain text, so the classification has to rest on
    // whether the file can be drawn.
    machine.writeFile(broken, "not a picture at all");
    model.checkPicture(broken, QStringLiteral("broken.jpg"));
    EXPECT_EQ(model.pictureClass(), PictureClass::NoPicture);
    EXPECT_EQ(model.imageInfoCaption(), QStringLiteral("No logo selected"));
    EXPECT_EQ(model.imageInfoColour(), QColor(255, 0, 0));
    EXPECT_FALSE(model.imageUsable());
    EXPECT_FALSE(model.addEnabled());
    EXPECT_TRUE(model.previewPicture().isEmpty());
    // Placing without a usable preview does nothing, so a call that gets past the disabled button
    // cannot fill a slot.
    model.placePreview(1);
    EXPECT_TRUE(model.slot(1).file.isEmpty());

    // The logo format under a picture name that is not BMP or SYS still
    // needs converting.
    const QString renamed = QStringLiteral("C:\\Pictures\\logo.gif");
    machine.writeFile(renamed, test::logoBytes(70));
    model.checkPicture(renamed, QStringLiteral("logo.gif"));
    EXPECT_NE(model.pictureClass(), PictureClass::ReadyLogo);
}

TEST_F(ComposeModelTest, APictureThatCouldNotBeConvertedLeavesItsSlotEmpty)
{
    const QString photo = writePhotoBmp();
    // Slot 0 holds Autumn's own logo at this point, so finding it empty later is a result of the
    // failed conversion and not its starting state.
    model.loadSet(QStringLiteral("Autumn"));
    model.checkPicture(photo, QStringLiteral("photo.bmp"));
    ASSERT_EQ(model.pictureClass(), PictureClass::NeedsConversion);
    // Without a temporary folder no converted copy can be made.
    ASSERT_TRUE(QDir(machine.host(program.machine.tempFolder())).removeRecursively());

    model.placePreview(0);
    // A slot that showed the photo but wrote nothing (or an empty file)
    // would save something other than what it shows.
    EXPECT_TRUE(model.slot(0).picture.isEmpty());
    EXPECT_TRUE(model.slot(0).file.isEmpty());
    EXPECT_TRUE(model.temporaryFiles().isEmpty());
    // The loaded picture has gone from the slot, so this counts as a change that the user can
    // still discard or save.
    EXPECT_TRUE(model.slotsChanged());
    // The pointer must return to normal on the failing path as well.
    EXPECT_EQ(view.pointers.last(), Pointer::Normal);
}

TEST_F(ComposeModelTest, ARealPhotoIsConvertedIntoATemporaryLogoThatTheSetReceives)
{
    const QString corpus = test::corpusPicture(QStringLiteral("photos/iptc.jpg"));
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "VISTAMOND_TESTDATA has no photos/iptc.jpg (a 640 x 480 JPEG)";
    }
    QFile source(corpus);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The photo is copied onto the machine because the model takes drive paths. The capital
    // extension also checks that case does not matter.
    const QString photo = QStringLiteral("C:\\Pictures\\Holiday.JPG");
    ASSERT_TRUE(machine.writeFile(photo, source.readAll()));

    model.checkPicture(photo, QStringLiteral("Holiday.JPG"));
    EXPECT_EQ(model.pictureClass(), PictureClass::NeedsConversion);
    // 16777216 is 2 to the power of 24, the number of colours at 24 bits per pixel.
    EXPECT_EQ(model.imageInfoCaption(), QStringLiteral("640 x 480 x 16777216"));
    EXPECT_EQ(model.imageInfoColour(), QColor(255, 255, 0));
    EXPECT_FALSE(model.previewPicture().isEmpty());
    EXPECT_EQ(model.previewTag(), photo);

    // Counted beforehand because the preview may have changed the pointer too. Only the one busy
    // period of placing is to be measured.
    const int busyBefore = int(view.pointers.count(Pointer::Busy));
    model.placePreview(0);
    EXPECT_EQ(view.pointers.count(Pointer::Busy), busyBefore + 1);
    EXPECT_EQ(view.pointers.last(), Pointer::Normal);
    ASSERT_EQ(model.temporaryFiles().size(), 1);
    const QString temp = model.temporaryFiles().first();
    EXPECT_EQ(model.slot(0).file, temp);
    // Compared without regard to case, as Windows paths are.
    EXPECT_TRUE(temp.startsWith(QStringLiteral("C:\\WINDOWS\\TEMP\\~tm"), Qt::CaseInsensitive))
        << temp.toStdString();
    QFile converted(machine.host(temp));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    const QByteArray logo = converted.readAll();
    // An empty text means that the format check found no problem.
    EXPECT_EQ(pictures::logoFormatProblem(logo), QString());
    // The slot keeps showing the picture as it was, not the conversion.
    EXPECT_FALSE(model.slot(0).picture.isEmpty());

    model.setTypedName(QStringLiteral("Holiday"));
    model.save(SaveCommand::CreateNewSet);
    QFile member(machine.host(set(QStringLiteral("Holiday"), QStringLiteral("LOGO.SYS"))));
    ASSERT_TRUE(member.open(QIODevice::ReadOnly));
    // Equal bytes show that the set receives the converted copy as it is, without a second
    // conversion.
    EXPECT_EQ(member.readAll(), logo);
}

TEST_F(ComposeModelTest, TheAnimatedBarGoesIntoTheStartupScreenOnlyWhicheverComesFirst)
{
    using pictures::LogoMotion;
    // The choice made before placing the picture, or after it, which
    // converts the placed picture again.
    for (const bool chooseFirst : {true, false}) {
        SCOPED_TRACE(chooseFirst ? "chosen before placing" : "chosen after placing");
        // Each pass creates its own set, because creating onto the first pass's folder would be
        // refused.
        const QString name = chooseFirst ? QStringLiteral("Sky") : QStringLiteral("Sea");
        model.loadSet(QStringLiteral("Autumn"));
        // Loading Autumn must set the choice back to still, even when the pass before ended with
        // the bar switched on.
        EXPECT_EQ(model.startupMotion(), LogoMotion::Still);
        model.setTypedName(name);
        if (chooseFirst) {
            model.chooseStartupMotion(LogoMotion::AnimatedBar);
            // Nothing placed yet: the loaded member is converted.
            EXPECT_TRUE(model.slotsChanged());
        }
        previewColourfulPhoto();
        model.placePreview(0);
        // The same picture also goes into the wait slot, so any difference between the two saved
        // files comes from the slot alone.
        model.placePreview(1);
        if (!chooseFirst) {
            const QString stillFile = model.slot(0).file;
            model.chooseStartupMotion(LogoMotion::AnimatedBar);
            // A new path shows that the picture was converted again and that the slot no longer
            // refers to the still copy.
            EXPECT_NE(model.slot(0).file, stillFile);
        }
        EXPECT_EQ(model.startupMotion(), LogoMotion::AnimatedBar);
        model.save(SaveCommand::CreateNewSet);

        const QByteArray startup = bytesAt(set(name, QStringLiteral("LOGO.SYS")));
        EXPECT_EQ(pictures::logoFormatProblem(startup), QString());
        EXPECT_EQ(firstAnimated(startup), 236u);
        EXPECT_TRUE(keepsTheBarRules(startup));
        const QByteArray wait = bytesAt(set(name, QStringLiteral("LOGOW.SYS")));
        EXPECT_EQ(pictures::logoFormatProblem(wait), QString());
        // Zero in this field means that no range of the palette is animated.
        EXPECT_EQ(firstAnimated(wait), 0u);
    }
}

TEST_F(ComposeModelTest, AnAnimatedStartupScreenIsCopiedByteForByte)
{
    const QByteArray animated = animatedLogoBytes(77);
    const QString motion = QStringLiteral("Motion");
    makeSet(motion, {QStringLiteral("LOGO.SYS"), QStringLiteral("LOGOW.SYS")}, 12);
    // makeSet writes still logos only, so the start-up member is overwritten with the animated
    // one.
    ASSERT_TRUE(machine.writeFile(set(motion, QStringLiteral("LOGO.SYS")), animated));
    model.setNameList({motion, QStringLiteral("Autumn")});

    // Saved under a new name.
    model.loadSet(motion);
    // The choice is read from the loaded file and not carried over from before.
    EXPECT_EQ(model.startupMotion(), pictures::LogoMotion::AnimatedBar);
    model.setTypedName(QStringLiteral("Copy"));
    model.save(SaveCommand::CreateNewSet);
    EXPECT_EQ(bytesAt(set(QStringLiteral("Copy"), QStringLiteral("LOGO.SYS"))), animated);

    // Updated after changing another slot, and renamed on the way.
    model.loadSet(motion);
    previewReady();
    model.placePreview(1);
    model.setTypedName(QStringLiteral("Moved"));
    model.save(SaveCommand::UpdateSet);
    EXPECT_EQ(bytesAt(set(QStringLiteral("Moved"), QStringLiteral("LOGO.SYS"))), animated);
    EXPECT_EQ(shadeAt(set(QStringLiteral("Moved"), QStringLiteral("LOGOW.SYS"))), readyShade);

    // Switched off and on again before saving: the member itself again.
    model.loadSet(QStringLiteral("Moved"));
    model.chooseStartupMotion(pictures::LogoMotion::Still);
    // Switching to still moves the slot to a converted copy. The member on the drive is not
    // touched.
    EXPECT_NE(model.slot(0).file, set(QStringLiteral("Moved"), QStringLiteral("LOGO.SYS")));
    model.chooseStartupMotion(pictures::LogoMotion::AnimatedBar);
    // Going back must return to the member's own path. Converting again could pick other palette
    // entries, and the saved file would then differ from the animated one.
    EXPECT_EQ(model.slot(0).file, set(QStringLiteral("Moved"), QStringLiteral("LOGO.SYS")));
    model.save(SaveCommand::UpdateSet);
    EXPECT_EQ(bytesAt(set(QStringLiteral("Moved"), QStringLiteral("LOGO.SYS"))), animated);

    // Placed from the file view while the choice is still: the file keeps
    // its animation and the choice follows it.
    const QString placed = QStringLiteral("C:\\Pictures\\moving.sys");
    ASSERT_TRUE(machine.writeFile(placed, animated));
    model.loadSet(QStringLiteral("Autumn"));
    ASSERT_EQ(model.startupMotion(), pictures::LogoMotion::Still);
    model.checkPicture(placed, QStringLiteral("moving.sys"));
    model.placePreview(0);
    EXPECT_EQ(model.slot(0).file, placed);
    // The file's own animation wins over the earlier choice, because following the choice would
    // mean converting a logo that is ready.
    EXPECT_EQ(model.startupMotion(), pictures::LogoMotion::AnimatedBar);
    model.save(SaveCommand::UpdateSet);
    EXPECT_EQ(bytesAt(set(QStringLiteral("Autumn"), QStringLiteral("LOGO.SYS"))), animated);
}

TEST_F(ComposeModelTest, SwitchingTheBarOffMakesAStillStartupScreen)
{
    const QString motion = QStringLiteral("Motion");
    makeSet(motion, {QStringLiteral("LOGO.SYS")}, 12);
    ASSERT_TRUE(machine.writeFile(set(motion, QStringLiteral("LOGO.SYS")), animatedLogoBytes(77)));
    model.setNameList({motion});
    model.loadSet(motion);

    model.chooseStartupMotion(pictures::LogoMotion::Still);
    EXPECT_TRUE(model.slotsChanged());
    // The choice alone counts as a change worth saving, although no picture was placed.
    EXPECT_TRUE(model.commandEnabled(ActionCommand::UpdateSet));
    model.save(SaveCommand::UpdateSet);
    const QByteArray still = bytesAt(set(motion, QStringLiteral("LOGO.SYS")));
    EXPECT_EQ(pictures::logoFormatProblem(still), QString());
    // The earlier 236 must be gone from the header as well, since it is what declares the moving
    // range.
    EXPECT_EQ(firstAnimated(still), 0u);
    // The same picture, give or take the rounding of the colour reduction.
    EXPECT_NEAR(test::logoShade(still), 77, 2);
}

TEST_F(ComposeModelTest, ABarThatCannotBeMadeKeepsTheSlotAndTheChoice)
{
    previewColourfulPhoto();
    model.placePreview(0);
    const QString stillFile = model.slot(0).file;
    ASSERT_FALSE(stillFile.isEmpty());
    // The picture the slot came from is gone by the time the bar is chosen.
    ASSERT_TRUE(QFile::remove(machine.host(QStringLiteral("C:\\Pictures\\sky.bmp"))));

    model.chooseStartupMotion(pictures::LogoMotion::AnimatedBar);
    // The choice goes back so that it keeps matching the slot, which still holds the still copy.
    // Otherwise the browser would promise a bar that the saved file does not have.
    EXPECT_EQ(model.startupMotion(), pictures::LogoMotion::Still);
    EXPECT_EQ(model.slot(0).file, stillFile);
    EXPECT_EQ(view.pointers.last(), Pointer::Normal);
}

} // namespace
} // namespace vistamond::compose
