// SPDX-License-Identifier: GPL-3.0-or-later
// One table of file operations run on drive C as a host folder and as a
// FAT file system in a disk image: each kind must answer alike, so a rule
// that one kind keeps and the other does not shows here.
#include "tests/platform/DiskImageFixture.h"
#include "tests/platform/MachineFixture.h"
#include "tests/platform/WindowsDiskFixture.h"

#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/Listing.h"
#include "platform/Machine.h"
#include "platform/QemuExport.h"
#include "platform/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sstream>

namespace vistamond::platform::test {
namespace {

// A disk image in a format only QEMU reads is reached through its export.
enum class Kind { HostFolder, DiskImage, ExportedImage };

// googletest finds this by argument-dependent lookup and prints a parameter as a word instead of a
// number. The suite's name generator reuses it, so the strings must stay distinct and hold only
// letters, digits and underscores, or the tests cannot be registered.
void PrintTo(Kind kind, std::ostream* out)
{
    *out << (kind == Kind::HostFolder  ? "HostFolder"
             : kind == Kind::DiskImage ? "DiskImage"
                                       : "ExportedImage");
}

// Gives each test a machine of its own, with drive C of the kind under test and drive D a host
// folder whatever the kind, so copies between C and D cross from FAT to host on the image kinds.
class DriveKinds : public testing::TestWithParam<Kind> {
protected:
    // The steps depend on each other: the image is made, perhaps converted, named in machine.ini,
    // and only then is the machine opened and the tree written. A skip or a failed ASSERT leaves
    // this method at once; googletest then passes over the test body but still calls TearDown.
    void SetUp() override
    {
        // The value of C= in machine.ini: a plain name is a folder below the machine's own, while
        // image:PATH@@0 is a file system starting at byte 0 of the file.
        QString driveC = QStringLiteral("c");
        QDir().mkpath(temp.path() + QStringLiteral("/machine/c"));
        QDir().mkpath(temp.path() + QStringLiteral("/machine/d"));
        if (GetParam() != Kind::HostFolder) {
            if (const auto missing = missingImageTool()) {
                GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
            }
            image = temp.path() + QStringLiteral("/disk.img");
            const ImageLayout layout{"FAT16", 16, false, 16, true};
            ASSERT_EQ(makeImage(image, layout), 0) << "mkfs.fat failed";
            driveC = QStringLiteral("image:%1@@0").arg(image);
        }
        if (GetParam() == Kind::ExportedImage) {
            if (const auto why = exportsUnavailable()) {
                GTEST_SKIP() << why->toStdString();
            }
            // The export point is made in this test's folder.
            savedData = qgetenv("XDG_DATA_HOME");
            savedRuntime = qgetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_DATA_HOME", (temp.path() + QStringLiteral("/data")).toUtf8());
            qunsetenv("XDG_RUNTIME_DIR");
            // Set after the environment is changed and before the conversion can fail, because
            // TearDown takes a non-empty qcow2 as the sign that the environment has to be put
            // back.
            qcow2 = temp.path() + QStringLiteral("/disk.qcow2");
            ASSERT_EQ(qemuImg({"convert", "-O", "qcow2", image, qcow2}).exitCode, 0);
            // With the raw image gone, a change can reach the disk only through the qcow2 file.
            // TearDown later converts back to this same path.
            QFile::remove(image);
            driveC = QStringLiteral("image:%1@@0").arg(qcow2);
        }
        QFile ini(temp.path() + QStringLiteral("/machine/machine.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Drives]\nC=%1\nD=d\n[Folders]\nWindows=C:\\WINDOWS\n"
                                 "Program=D:\\Vistamond\nTemp=D:\\\n")
                      .arg(driveC)
                      .toUtf8());
        ini.close();
        auto opened = Machine::open(temp.path() + QStringLiteral("/machine"));
        ASSERT_TRUE(opened) << opened.message().toStdString();
        machine = opened.value();

        // The same tree on either kind, made through the operations.
        ASSERT_TRUE(createFolder(machine, "C:\\WINDOWS"));
        ASSERT_TRUE(createFolder(machine, "C:\\DATA"));
        ASSERT_TRUE(writeFile(machine, "C:\\DATA\\A.TXT", "a"));
        ASSERT_TRUE(writeFile(machine, "C:\\LOGO.SYS", "logo"));
        ASSERT_TRUE(writeFile(machine, "C:\\RO.TXT", "read-only"));
        // Set after the bytes are written, as a write to a read-only file is refused with
        // PermissionDenied.
        ASSERT_TRUE(setAttributes(machine, "C:\\RO.TXT", Attribute::ReadOnly | Attribute::Archive));
        ASSERT_TRUE(writeFile(machine, "C:\\Long file name.txt", "long"));
    }

    // Runs after skipped and failed tests too. For an exported image the order is: stop the
    // export, restore the environment, check the qcow2 file, convert it to a raw image, and let
    // the check for plain images run on the result.
    void TearDown() override
    {
        if (!qcow2.isEmpty()) {
            // The export written back, the image checked as a raw one.
            stopAllExports();
            // Restored only after the exports are stopped, so the stop still runs with the folders
            // the export was made under.
            qputenv("XDG_DATA_HOME", savedData);
            if (!savedRuntime.isEmpty()) {
                qputenv("XDG_RUNTIME_DIR", savedRuntime);
            }
            // Only a failed ASSERT counts as fatal; after a failed EXPECT the disk is still
            // checked, since the test went on writing to it.
            if (!HasFatalFailure()) {
                EXPECT_EQ(qemuImg({"check", qcow2}).exitCode, 0);
                ASSERT_EQ(qemuImg({"convert", "-O", "raw", qcow2, image}).exitCode, 0);
            }
        }
        // Empty for a host folder. For the image kinds this catches damage that reading through
        // the same operations might not show.
        if (!image.isEmpty() && !HasFatalFailure()) {
            const FsckResult checked = fsckImage(image, 0, temp.path() + QStringLiteral("/part"));
            EXPECT_TRUE(checked.clean) << checked.report.toStdString();
        }
    }

    // Declared first and so destroyed last: the machine goes before the folder it works in is
    // removed.
    QTemporaryDir temp;
    QString image;
    QString qcow2;
    QByteArray savedData;
    QByteArray savedRuntime;
    Machine machine;
};

// One operation that has to fail and the error it has to fail with. The rows run one after another
// on the same machine, so an operation must leave the tree as it found it, or later rows meet
// other files than they expect.
struct Case {
    const char* what;
    std::function<Status(const Machine&)> run;
    FileError expected;
};

// Drops the value of a Result and keeps its error, so that operations returning a value fit the
// same table as those returning a plain Status.
template <typename T> Status statusOf(const Result<T>& result)
{
    return result ? Status::success() : result.status();
}

// FileNotFound means the last part of the path is missing, PathNotFound that a folder above it is:
// C:\NONE.TXT gives the first, C:\NONE\A.TXT the second. Removing C:\NONE is the first kind, but
// listing C:\NONE\*.* is the second, as NONE is there the folder above the pattern. Some rows
// spell an existing name in another case (c:\ro.txt, C:\data) and expect it to be found all the
// same. CON.TXT shows that an extension does not free a reserved device name.
const Case cases[] = {
    {"entry info of a missing file",
     [](const Machine& m) { return statusOf(entryInfo(m, "C:\\NONE.TXT")); },
     FileError::FileNotFound},
    {"entry info below a missing folder",
     [](const Machine& m) { return statusOf(entryInfo(m, "C:\\NONE\\A.TXT")); },
     FileError::PathNotFound},
    {"entry info of a name Windows refuses",
     [](const Machine& m) { return statusOf(entryInfo(m, "C:\\A<B.TXT")); },
     FileError::BadFileName},
    {"reading a folder", [](const Machine& m) { return statusOf(readFile(m, "C:\\DATA")); },
     FileError::PermissionDenied},
    {"reading a missing file",
     [](const Machine& m) { return statusOf(readFile(m, "C:\\DATA\\NONE.TXT")); },
     FileError::FileNotFound},
    {"writing over a read-only file",
     [](const Machine& m) { return writeFile(m, "c:\\ro.txt", "new"); },
     FileError::PermissionDenied},
    {"writing into a missing folder",
     [](const Machine& m) { return writeFile(m, "C:\\NONE\\A.TXT", "new"); },
     FileError::PathNotFound},
    {"writing under a reserved device name",
     [](const Machine& m) { return writeFile(m, "C:\\CON.TXT", "new"); }, FileError::BadFileName},
    {"deleting a missing file", [](const Machine& m) { return deleteFiles(m, "C:\\NONE.TXT"); },
     FileError::FileNotFound},
    {"deleting a read-only file", [](const Machine& m) { return deleteFiles(m, "C:\\RO.TXT"); },
     FileError::PermissionDenied},
    {"deleting a folder as a file", [](const Machine& m) { return deleteFiles(m, "C:\\DATA"); },
     FileError::PermissionDenied},
    {"deleting by a wildcard that matches nothing",
     [](const Machine& m) { return deleteFiles(m, "C:\\*.BAK"); }, FileError::FileNotFound},
    {"renaming onto an existing file",
     [](const Machine& m) { return moveEntry(m, "C:\\LOGO.SYS", "C:\\ro.txt"); },
     FileError::AlreadyExists},
    {"renaming a missing file",
     [](const Machine& m) { return moveEntry(m, "C:\\NONE.SYS", "C:\\OTHER.SYS"); },
     FileError::FileNotFound},
    {"renaming to a name Windows refuses",
     [](const Machine& m) { return moveEntry(m, "C:\\LOGO.SYS", "C:\\A|B.SYS"); },
     FileError::BadFileName},
    {"making a folder that exists", [](const Machine& m) { return createFolder(m, "C:\\data"); },
     FileError::AlreadyExists},
    {"making a folder in a missing one",
     [](const Machine& m) { return createFolder(m, "C:\\NONE\\NEW"); }, FileError::PathNotFound},
    {"removing a folder that is not empty",
     [](const Machine& m) { return removeFolder(m, "C:\\DATA"); }, FileError::PathFileAccess},
    {"removing a missing folder", [](const Machine& m) { return removeFolder(m, "C:\\NONE"); },
     FileError::FileNotFound},
    {"listing a missing folder",
     [](const Machine& m) { return statusOf(list(m, "C:\\NONE\\*.*", 0)); },
     FileError::PathNotFound},
    {"copying onto a read-only file",
     [](const Machine& m) { return copyFile(m, "C:\\LOGO.SYS", "C:\\RO.TXT"); },
     FileError::PermissionDenied},
    {"copying a file onto itself in another spelling",
     [](const Machine& m) { return copyFile(m, "C:\\LOGO.SYS", "c:\\logo.sys"); },
     FileError::PathFileAccess},
    {"copying a folder", [](const Machine& m) { return copyFile(m, "C:\\DATA", "D:\\DATA"); },
     FileError::PermissionDenied},
    {"copying onto a folder",
     [](const Machine& m) { return copyFile(m, "C:\\LOGO.SYS", "C:\\DATA"); },
     FileError::PermissionDenied},
    {"a temporary file in a missing folder",
     [](const Machine& m) { return statusOf(createTempFile(m, "C:\\NONE", "vis")); },
     FileError::PathNotFound},
    {"a path on a drive that is not mapped",
     [](const Machine& m) { return statusOf(entryInfo(m, "Q:\\A.TXT")); }, FileError::PathNotFound},
};

TEST_P(DriveKinds, FailuresAreTheSameOnEveryKind)
{
    for (const Case& c : cases) {
        const Status status = c.run(machine);
        EXPECT_EQ(status.error(), c.expected) << c.what << ": " << status.message().toStdString();
    }
}

// The steps build on one another. B.TXT is made hidden and renamed to C.TXT; the hidden C.TXT is
// then what the listing must leave out, what the wildcard delete must pass over, and what keeps
// DATA from being removed until it is deleted by name.
TEST_P(DriveKinds, ChangesAreSeenAlikeOnEveryKind)
{
    // Written, read back, renamed in another case, attributes kept.
    ASSERT_TRUE(writeFile(machine, "C:\\DATA\\B.TXT", "bee"));
    EXPECT_EQ(readFile(machine, "c:\\data\\b.txt").valueOr({}), "bee");
    ASSERT_TRUE(setAttributes(machine, "C:\\DATA\\B.TXT", Attribute::Hidden | Attribute::Archive));
    EXPECT_EQ(attributes(machine, "C:\\DATA\\B.TXT").valueOr(0),
              Attribute::Hidden | Attribute::Archive);
    ASSERT_TRUE(writeFile(machine, "C:\\DATA\\B.TXT", "bee two"));
    EXPECT_EQ(attributes(machine, "C:\\DATA\\B.TXT").valueOr(0) & Attribute::Hidden,
              Attribute::Hidden)
        << "a replaced file keeps its attributes";
    ASSERT_TRUE(moveEntry(machine, "C:\\DATA\\B.TXT", "C:\\DATA\\C.TXT"));
    EXPECT_FALSE(entryInfo(machine, "C:\\DATA\\B.TXT"));
    EXPECT_EQ(readFile(machine, "C:\\DATA\\C.TXT").valueOr({}), "bee two");

    // Hidden files are not listed; folders only when asked for.
    const auto files = list(machine, "C:\\DATA\\*.*", 0);
    ASSERT_TRUE(files) << files.message().toStdString();
    QStringList names;
    for (const ListEntry& entry : files.value()) {
        names.append(entry.name);
    }
    EXPECT_EQ(names, QStringList{"A.TXT"});
    // The result may hold plain files beside the folders, such as LOGO.SYS, hence the filter in
    // the loop.
    const auto withFolders = list(machine, "C:\\*", Attribute::Directory);
    ASSERT_TRUE(withFolders);
    QStringList folders;
    for (const ListEntry& entry : withFolders.value()) {
        if (entry.attributes & Attribute::Directory) {
            folders.append(entry.name);
        }
    }
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"DATA", "WINDOWS"}));

    // Same entry and inside, whatever the spelling.
    EXPECT_TRUE(sameEntry(machine, "C:\\DATA\\A.TXT", "c:\\data\\..\\DATA\\a.txt"));
    EXPECT_FALSE(sameEntry(machine, "C:\\DATA\\A.TXT", "C:\\LOGO.SYS"));
    EXPECT_TRUE(isInsideOf(machine, "C:\\DATA\\A.TXT", "c:\\data"));
    EXPECT_TRUE(isInsideOf(machine, "C:\\DATA\\A.TXT", "C:\\"));
    EXPECT_FALSE(isInsideOf(machine, "C:\\DATA", "C:\\DATA"));
    EXPECT_FALSE(isInsideOf(machine, "C:\\LOGO.SYS", "C:\\DATA"));

    // A long name has its Windows 95 alias.
    EXPECT_EQ(shortPath(machine, "C:\\Long file name.txt").valueOr({}), "C:\\LONGFI~1.TXT");

    // Temporary files are new, empty and in the folder asked for.
    const auto first = createTempFile(machine, "C:\\WINDOWS\\", "vis");
    // Asked for without the closing backslash this time: both spellings name the same folder, and
    // the first name must not be handed out again.
    const auto second = createTempFile(machine, "C:\\WINDOWS", "vis");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value(), second.value());
    EXPECT_TRUE(first->startsWith("C:\\WINDOWS\\vis")) << first->toStdString();
    EXPECT_EQ(entryInfo(machine, first.value()).valueOr({}).size, 0);

    // Deleting by a wildcard leaves the read-only file and says so.
    EXPECT_EQ(deleteFiles(machine, "C:\\*.TXT").error(), FileError::PermissionDenied);
    EXPECT_TRUE(entryInfo(machine, "C:\\RO.TXT"));
    // Both files in the root match, whatever the case of the extension; the refusal for RO.TXT
    // must not spare the other one.
    EXPECT_FALSE(entryInfo(machine, "C:\\Long file name.txt"));

    // A wildcard passes over hidden files; a name does not.
    ASSERT_TRUE(deleteFiles(machine, "C:\\DATA\\*.TXT"));
    // A.TXT is gone, but the hidden C.TXT is still there, so the folder is not empty.
    EXPECT_EQ(removeFolder(machine, "C:\\DATA").error(), FileError::PathFileAccess);
    ASSERT_TRUE(deleteFiles(machine, "C:\\DATA\\C.TXT"));
    ASSERT_TRUE(removeFolder(machine, "C:\\DATA"));
    EXPECT_EQ(entryInfo(machine, "C:\\DATA").error(), FileError::FileNotFound);
}

TEST_P(DriveKinds, CopiesToAndFromAHostDriveKeepAttributesAndBytes)
{
    ASSERT_TRUE(copyFile(machine, "C:\\RO.TXT", "D:\\RO.TXT"));
    EXPECT_EQ(readFile(machine, "D:\\RO.TXT").valueOr({}), "read-only");
    EXPECT_TRUE(attributes(machine, "D:\\RO.TXT").valueOr(0) & Attribute::ReadOnly);
    ASSERT_TRUE(writeFile(machine, "D:\\BACK.TXT", "back"));
    ASSERT_TRUE(copyFile(machine, "D:\\BACK.TXT", "C:\\WINDOWS\\BACK.TXT"));
    EXPECT_EQ(readFile(machine, "C:\\WINDOWS\\BACK.TXT").valueOr({}), "back");
    EXPECT_TRUE(attributes(machine, "C:\\WINDOWS\\BACK.TXT").valueOr(0) & Attribute::Archive);
    // A move between drives cannot be a rename when one side lies inside an image, yet it has to
    // leave the bytes on C and nothing on D.
    ASSERT_TRUE(moveEntry(machine, "D:\\BACK.TXT", "C:\\MOVED.TXT"));
    EXPECT_FALSE(entryInfo(machine, "D:\\BACK.TXT"));
    EXPECT_EQ(readFile(machine, "C:\\MOVED.TXT").valueOr({}), "back");

    // A reader that needs a host file gets one with the bytes.
    const auto readable = readableHostPath(machine, "C:\\LOGO.SYS");
    ASSERT_TRUE(readable) << readable.message().toStdString();
    QFile file(readable.value());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "logo");
    EXPECT_EQ(readableHostPath(machine, "C:\\DATA").error(), FileError::PermissionDenied);
}

// A first batch must succeed whole, then four batches that each end in an impossible change must
// leave no trace. The sources lie on D and the destinations on C.
TEST_P(DriveKinds, BatchChangesAreMadeWholeOrUndoneOnEveryKind)
{
    ASSERT_TRUE(createFolder(machine, "D:\\NEW"));
    ASSERT_TRUE(writeFile(machine, "D:\\NEW\\LOGO.SYS", "new logo"));
    ASSERT_TRUE(writeFile(machine, "D:\\NEW\\W.SYS", "new w"));
    // Hidden alone is set, while the file to be replaced is not hidden, so the attributes read
    // later show which side they came from. Archive is expected besides, though it is not set
    // here.
    ASSERT_TRUE(setAttributes(machine, "D:\\NEW\\W.SYS", Attribute::Hidden));
    // Used only by the failing batches: the bytes "other" turning up on C would mean that a change
    // was not undone.
    ASSERT_TRUE(writeFile(machine, "D:\\NEW\\OTHER.SYS", "other"));
    ASSERT_TRUE(writeFile(machine, "C:\\WINDOWS\\LOGOW.SYS", "old w"));
    ASSERT_TRUE(writeFile(machine, "C:\\WINDOWS\\GONE.SYS", "gone"));

    // Replaced in two folders, made, removed, and one to remove that is
    // not there, in one batch.
    ASSERT_TRUE(changeFiles(machine, {{"C:\\LOGO.SYS", "D:\\NEW\\LOGO.SYS"},
                                      {"c:\\windows\\logow.sys", "D:\\NEW\\W.SYS"},
                                      {"C:\\WINDOWS\\MADE.SYS", "D:\\NEW\\LOGO.SYS"},
                                      {"C:\\WINDOWS\\GONE.SYS", {}},
                                      {"C:\\WINDOWS\\NOTHERE.SYS", {}}}));
    EXPECT_EQ(readFile(machine, "C:\\LOGO.SYS").valueOr({}), "new logo");
    EXPECT_EQ(readFile(machine, "C:\\WINDOWS\\LOGOW.SYS").valueOr({}), "new w");
    EXPECT_EQ(attributes(machine, "C:\\WINDOWS\\LOGOW.SYS").valueOr(0),
              Attribute::Hidden | Attribute::Archive)
        << "a copy keeps its source's attributes";
    EXPECT_EQ(readFile(machine, "C:\\WINDOWS\\MADE.SYS").valueOr({}), "new logo");
    EXPECT_EQ(entryInfo(machine, "C:\\WINDOWS\\GONE.SYS").error(), FileError::FileNotFound);
    EXPECT_EQ(entryInfo(machine, "C:\\WINDOWS\\NOTHERE.SYS").error(), FileError::FileNotFound);
    // Only what was asked for is in the folders: no temporary or old copy.
    const auto windows = list(machine, "C:\\WINDOWS\\*", 0);
    ASSERT_TRUE(windows) << windows.message().toStdString();
    QStringList names;
    for (const ListEntry& entry : windows.value()) {
        names.append(entry.name);
    }
    names.sort();
    EXPECT_EQ(names, QStringList{"MADE.SYS"}) << "LOGOW.SYS is hidden";

    // A batch whose last change cannot be made leaves every file as it was.
    const struct {
        const char* what;
        // Put third in the batch, after two changes that can be made by themselves, so there is
        // work to undo. An empty second member asks for removal.
        FileChange last;
        FileError expected;
    } failing[] = {
        {"a read-only destination",
         {"C:\\RO.TXT", "D:\\NEW\\OTHER.SYS"},
         FileError::PermissionDenied},
        {"a source that is not there",
         {"C:\\WINDOWS\\X.SYS", "D:\\NEW\\MISSING.SYS"},
         FileError::FileNotFound},
        {"a destination that is a folder",
         {"C:\\WINDOWS", "D:\\NEW\\OTHER.SYS"},
         FileError::PermissionDenied},
        {"a folder to remove", {"C:\\WINDOWS", {}}, FileError::PermissionDenied},
    };
    // Nothing is set up again between the rows: each starts from the state the undo of the one
    // before has left.
    for (const auto& c : failing) {
        const Status status = changeFiles(
            machine,
            {{"C:\\LOGO.SYS", "D:\\NEW\\OTHER.SYS"}, {"C:\\WINDOWS\\MADE.SYS", {}}, c.last});
        EXPECT_EQ(status.error(), c.expected) << c.what << ": " << status.message().toStdString();
        EXPECT_EQ(readFile(machine, "C:\\LOGO.SYS").valueOr({}), "new logo") << c.what;
        EXPECT_EQ(readFile(machine, "C:\\WINDOWS\\MADE.SYS").valueOr({}), "new logo") << c.what;
        EXPECT_EQ(readFile(machine, "C:\\RO.TXT").valueOr({}), "read-only") << c.what;
        // Named as a destination in just one row, yet looked for after each: it must not be left
        // behind, not even empty.
        EXPECT_EQ(entryInfo(machine, "C:\\WINDOWS\\X.SYS").error(), FileError::FileNotFound)
            << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(, DriveKinds,
                         testing::Values(Kind::HostFolder, Kind::DiskImage, Kind::ExportedImage),
                         [](const testing::TestParamInfo<Kind>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
} // namespace vistamond::platform::test
