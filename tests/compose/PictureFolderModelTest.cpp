// SPDX-License-Identifier: GPL-3.0-or-later
// The logo browser's folder model on a machine folder: what it lists and in
// which order, the image keys, and renaming through setData.
#include "compose/PictureFolderModel.h"

#include "tests/compose/BrowserFixture.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QIcon>
#include <QPixmap>

namespace vistamond::compose {
namespace {

// Runs the folder model against a C:\Pics folder on a test machine. The constructor lays out the
// files, points the model at the folder and refreshes it, so both tests start from the same
// listing. One test reads that listing through the model's roles and then fills the model from
// other folders. The other renames through setData and compares the model's text, its signals and
// the files on disk.
class PictureFolderModelTest : public test::BrowserFixture {
protected:
    PictureFolderModelTest()
    {
        machine.makeFolder(QStringLiteral("C:\\Pics\\sub"));
        machine.makeFolder(QStringLiteral("C:\\Pics\\_first"));
        machine.writeFile(QStringLiteral("C:\\Pics\\photo.JPG"), "a photo");
        machine.writeFile(QStringLiteral("C:\\Pics\\logo.sys"), test::logoBytes(20));
        machine.writeFile(QStringLiteral("C:\\Pics\\Anim.gif"), "a gif");
        machine.writeFile(QStringLiteral("C:\\Pics\\readme.txt"), "not a picture");
        // The folder's content has to be in place by now, since nothing refreshes the model again
        // before the tests read it.
        files.setCurrentFolder(QStringLiteral("C:\\Pics\\"));
        files.refresh();
    }

    QStringList rows(int role = Qt::DisplayRole) const
    {
        QStringList result;
        for (int row = 0; row < files.rowCount(); ++row) {
            result.append(files.index(row).data(role).toString());
        }
        return result;
    }

    PictureFolderModel files{program};
};

TEST_F(PictureFolderModelTest, ListsTheParentThenFoldersThenPicturesWithTheirImageKeys)
{
    // Creation order plays no part: "sub" was made before "_first". "_" sorts before a small "s"
    // but after a capital "S", so comparing in capitals would swap the two folders. readme.txt is
    // left out, while the capital .JPG still counts as a picture.
    EXPECT_EQ(rows(), (QStringList{"..", "_first", "sub", "Anim.gif", "logo.sys", "photo.JPG"}));
    EXPECT_EQ(rows(PictureFolderModel::IconKeyRole),
              (QStringList{"closed", "closed", "closed", "im", "sys", "im"}));
    // Without the window's images there is no icon; with them, every entry
    // shows the image of its key.
    EXPECT_TRUE(files.index(0).data(Qt::DecorationRole).isNull());
    QStringList asked;
    files.setIconProvider([&](const QString& key) {
        asked.append(key);
        // A QIcon made from a null pixmap is null too, so the pixmap needs a real size for the
        // isNull() check to tell anything.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    });
    EXPECT_FALSE(files.index(4).data(Qt::DecorationRole).value<QIcon>().isNull());
    // One data() call on row 4, logo.sys, makes exactly one request; setting the provider asks for
    // nothing by itself.
    EXPECT_EQ(asked, QStringList{QStringLiteral("sys")});

    // A drive root has no "..", and a folder that cannot be listed leaves
    // the view empty.
    ASSERT_TRUE(files.fill(QStringLiteral("C:\\")).ok());
    EXPECT_EQ(files.rowOf(QStringLiteral("..")), -1);
    EXPECT_GE(files.rowOf(QStringLiteral("Pics")), 0);
    EXPECT_FALSE(files.fill(QStringLiteral("C:\\Gone")).ok());
    // The rows of the drive root, filled just before, must not survive the failed fill.
    EXPECT_EQ(files.rowCount(), 0);
}

TEST_F(PictureFolderModelTest, RenamingThroughSetDataRenamesOnDiskOrRefuses)
{
    QStringList renamed;
    int failures = 0;
    QObject::connect(&files, &PictureFolderModel::renamed,
                     [&](const QString& name) { renamed.append(name); });
    QObject::connect(&files, &PictureFolderModel::renameFailed, [&] { ++failures; });
    // This index is used to the end of the test, across the refusals and the rename. Night.sys
    // also sorts between Anim.gif and photo.JPG, so row 4 stays the right one.
    const QModelIndex logo = files.index(files.rowOf(QStringLiteral("logo.sys")));

    // A name already taken, two names with a separator that would lead into a folder, both dot
    // names and an empty name.
    for (const QString& refused :
         {QStringLiteral("photo.JPG"), QStringLiteral("sub\\logo.sys"), QStringLiteral("sub/x.sys"),
          QStringLiteral(".."), QStringLiteral("."), QString()}) {
        failures = 0;
        EXPECT_FALSE(files.setData(logo, refused)) << refused.toStdString();
        EXPECT_EQ(failures, 1) << refused.toStdString();
        EXPECT_EQ(logo.data().toString(), QStringLiteral("logo.sys"));
        // Shade 20 is what the constructor wrote, so the file was neither moved nor replaced.
        EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\logo.sys")), 20);
    }
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\sub\\logo.sys")));
    EXPECT_TRUE(renamed.isEmpty());

    // ".." cannot be edited at all.
    const QModelIndex parent = files.index(0);
    EXPECT_FALSE(files.flags(parent) & Qt::ItemIsEditable);
    EXPECT_TRUE(files.flags(logo) & Qt::ItemIsEditable);
    EXPECT_FALSE(files.setData(parent, QStringLiteral("up")));
    EXPECT_FALSE(exists(QStringLiteral("C:\\up")));

    // Drops whatever the refused edit of ".." may have counted.
    failures = 0;
    EXPECT_TRUE(files.setData(logo, QStringLiteral("Night.sys")));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(renamed, QStringList{QStringLiteral("Night.sys")});
    EXPECT_EQ(logo.data().toString(), QStringLiteral("Night.sys"));
    EXPECT_EQ(shadeAt(QStringLiteral("C:\\Pics\\Night.sys")), 20);
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\logo.sys")));
}

// Qt's model tester watches the model as the browser drives it: folders
// entered and left, entries added and removed on disk and listed again, a
// rename, the images given later, a folder that cannot be listed; a signal
// out of order or a wrong count ends the test at once.
TEST_F(PictureFolderModelTest, StaysASoundItemModelAsTheBrowserDrivesIt)
{
    QAbstractItemModelTester tester(&files, QAbstractItemModelTester::FailureReportingMode::Fatal);
    files.setIconProvider([](const QString&) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::blue);
        return QIcon(pixmap);
    });
    EXPECT_EQ(files.open(files.rowOf(QStringLiteral("sub"))), Opened::Folder);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("..")});
    machine.writeFile(QStringLiteral("C:\\Pics\\sub\\new.bmp"), "new");
    files.refresh();
    EXPECT_EQ(rows(), (QStringList{"..", "new.bmp"}));
    EXPECT_TRUE(files.goUp());
    EXPECT_EQ(files.currentFolder(), QStringLiteral("C:\\Pics\\"));

    EXPECT_TRUE(files.setData(files.index(files.rowOf(QStringLiteral("Anim.gif"))),
                              QStringLiteral("Moving.gif")));
    EXPECT_FALSE(files.setData(files.index(files.rowOf(QStringLiteral("photo.JPG"))),
                               QStringLiteral("logo.sys")));
    ASSERT_TRUE(QFile::remove(machine.host(QStringLiteral("C:\\Pics\\photo.JPG"))));
    files.refresh();
    EXPECT_EQ(rows(), (QStringList{"..", "_first", "sub", "logo.sys", "Moving.gif"}));

    EXPECT_FALSE(files.fill(QStringLiteral("C:\\Gone")).ok());
    EXPECT_EQ(files.rowCount(), 0);
    files.setIconProvider({});
    ASSERT_TRUE(files.fill(QStringLiteral("C:\\")).ok());
    EXPECT_GE(files.rowOf(QStringLiteral("Pics")), 0);
}

} // namespace
} // namespace vistamond::compose
