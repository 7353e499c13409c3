// SPDX-License-Identifier: GPL-3.0-or-later
// What inspectDiskImage makes of images made by mkfs.fat, of the formats
// it does not take, and of damaged and cut-off images.
#include "tests/platform/DiskImageFixture.h"
#include "tests/platform/MachineFixture.h"

#include "platform/DiskImage.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace vistamond::platform::test {
namespace {

// Gives each test a temporary folder of its own, so that images and damage cannot carry over from
// one test to the next. A skip in SetUp also keeps the test body from running, so the tests need
// not check for the tools themselves.
class DiskImages : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
        }
    }

    QString path(const char* name) const
    {
        return temp.path() + QLatin1Char('/') + QLatin1String(name);
    }

    // Changes bytes of a file in place (or appends them at its end).
    static void patch(const QString& file, qint64 at, const QByteArray& bytes)
    {
        // ReadWrite keeps the bytes already in the file, where WriteOnly alone would empty it. A
        // negative position means the end, so patch(file, -1, footer) appends.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at < 0 ? f.size() : at));
        f.write(bytes);
    }

    QTemporaryDir temp;
};

// Makes an image for each layout and compares what inspectDiskImage reports with what makeImage
// was told to write.
TEST_F(DiskImages, FindsTheFatFileSystem)
{
    struct Case {
        ImageLayout layout;
        DiskImageKind kind;
        FatType type;
        bool vhd;
    };
    // The labels also serve as file names in the temporary folder, so they have to differ.
    const Case cases[] = {
        {{"floppy", 12, false, 2, false}, DiskImageKind::RawUnpartitioned, FatType::Fat12, false},
        {{"fat16", 16, false, 32, false}, DiskImageKind::RawUnpartitioned, FatType::Fat16, false},
        {{"fat16mbr", 16, true, 48, false}, DiskImageKind::RawPartitioned, FatType::Fat16, false},
        {{"fat32mbr", 32, true, 64, false}, DiskImageKind::RawPartitioned, FatType::Fat32, false},
        {{"fat16vhd", 16, true, 48, false}, DiskImageKind::FixedVhd, FatType::Fat16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.label);
        const QString file = path(c.layout.label);
        const qint64 offset = makeImage(file, c.layout);
        ASSERT_GE(offset, 0);
        if (c.vhd) {
            // A fixed VHD's footer: the cookie, and disk type 2 at byte 60.
            QByteArray footer(512, '\0');
            footer.replace(0, 8, "conectix");
            // The disk type is a big-endian 32-bit number at bytes 60 to 63, so the value 2
            // belongs in the last of them.
            footer[63] = 2;
            patch(file, -1, footer);
        }
        const auto inspected = inspectDiskImage(file);
        ASSERT_TRUE(inspected) << inspected.message().toStdString();
        EXPECT_EQ(inspected->kind, c.kind);
        EXPECT_EQ(inspected->fatType, c.type);
        // makeImage returns 1 MiB for a partitioned image and 0 for a bare file system, so this
        // checks the offset in both forms.
        EXPECT_EQ(inspected->fatOffset, offset);
        EXPECT_TRUE(inspected->writable);
        if (c.layout.partitioned) {
            ASSERT_EQ(inspected->partitions.size(), 1);
            EXPECT_EQ(inspected->partitions[0].offset, partitionStart);
            // The partition runs from 1 MiB to the end of the disk: 48 MiB give 50331648 - 1048576
            // = 49283072 bytes. A VHD footer is appended afterwards and must not count.
            EXPECT_EQ(inspected->partitions[0].size,
                      (qint64(c.layout.megabytes) << 20) - partitionStart);
            EXPECT_TRUE(inspected->partitions[0].isFat);
            // makeImage writes 0x80 into the first byte of the partition entry, which marks it as
            // active.
            EXPECT_TRUE(inspected->partitions[0].bootable);
        } else {
            EXPECT_TRUE(inspected->partitions.isEmpty());
        }
    }
}

// Each row makes a file and names a piece of the message expected for it. Rows differ in what is
// wrong, but all have to end in BadFormat, with the file named in the message and its bytes
// unchanged.
TEST_F(DiskImages, RefusesWhatItCannotUse)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* message;
    };
    // An ASSERT inside a lambda returns from the lambda alone, which is why these helpers return
    // nothing and the row goes on to the inspection.
    auto fat16 = [this](const QString& file) {
        ASSERT_GE(makeImage(file, {"", 16, true, 48, false}), 0);
    };
    // Returns a maker that writes the given bytes at the start of 4096 zero bytes. The head is
    // captured by value, because the maker runs long after the argument is gone.
    auto header = [](const QByteArray& head) {
        return [head](const QString& file) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QByteArray bytes(4096, '\0');
            bytes.replace(0, head.size(), head);
            f.write(bytes);
        };
    };
    // Writes the six numbers as little-endian fields at bytes 8, 12 and so on to 28, which fills
    // the 32 bytes exactly.
    const auto hdiHeader = [](quint32 headerSize, quint32 diskSize, quint32 sectorBytes,
                              quint32 sectors, quint32 heads, quint32 cylinders) {
        QByteArray bytes(32, '\0');
        const quint32 fields[] = {headerSize, diskSize, sectorBytes, sectors, heads, cylinders};
        for (int i = 0; i < 6; ++i) {
            qToLittleEndian<quint32>(fields[i], bytes.data() + 8 + 4 * i);
        }
        return bytes;
    };
    // The eight-byte signature comes first, then the disk size at byte 8 and the sector size at
    // byte 16.
    const auto hdxHeader = [](quint64 diskSize, quint32 sectorBytes) {
        QByteArray bytes(40, '\0');
        qToLittleEndian<quint64>(0xD778A82044445459ull, bytes.data());
        qToLittleEndian<quint64>(diskSize, bytes.data() + 8);
        qToLittleEndian<quint32>(sectorBytes, bytes.data() + 16);
        return bytes;
    };
    // A flat descriptor; its extent (when named short-flat.vmdk) has 1 MiB.
    const auto descriptor = [this](const char* extent, int sectors) {
        // The 1 MiB extent is made for each row that uses this, but under one fixed name, so a
        // descriptor naming gone-flat.vmdk points to nothing. That row asks for 2048 sectors,
        // exactly 1 MiB; the other asks for 100000 sectors, or 51200000 bytes, far more than the
        // extent has.
        return [this, extent, sectors](const QString& file) {
            QFile shortExtent(path("short-flat.vmdk"));
            ASSERT_TRUE(shortExtent.open(QIODevice::WriteOnly));
            ASSERT_TRUE(shortExtent.resize(1 << 20));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("# Disk DescriptorFile\nversion=1\nparentCID=ffffffff\n"
                    "createType=\"monolithicFlat\"\nRW " +
                    QByteArray::number(sectors) + " FLAT \"" + extent + "\" 0\n");
        };
    };
    QByteArray vdi = "<<< Oracle VM VirtualBox Disk Image >>>\n";
    // Padded with zeros to 68 bytes, so that the four signature bytes at 0x40 to 0x43 lie inside
    // the array.
    vdi.resize(0x44, '\0');
    vdi[0x40] = char(0x7f);
    vdi[0x41] = char(0x10);
    vdi[0x42] = char(0xda);
    vdi[0x43] = char(0xbe);
    // The two HDI rows separate two checks. 512 * 16 * 4 * 100 is 3276800, which disagrees with
    // the 8 MiB the header claims; with 256 cylinders the product is 8388608 and agrees, but the
    // file holds 4096 bytes in all.
    const Case cases[] = {
        {"empty", header({}), "empty (0 bytes)"},
        {"qcow2", header("QFI\xfb\0\0\0\3"), "qemu-img convert -O raw"},
        {"vmdk", header("KDMV"), "qemu-img convert -O raw"},
        {"vdi", header(vdi), "qemu-img convert -O raw"},
        {"dynamic-vhd", header("conectix"), "qemu-img convert -O raw"},
        {"no-table", header("not a disk"), "neither a partition table nor a FAT file system"},
        {"cut-short",
         [&](const QString& file) {
             // The partition table survives the cut and still describes 47 MiB from 1 MiB on,
             // while the file now ends at 8 MiB.
             fat16(file);
             QFile(file).resize(8 << 20);
         },
         "points outside the file"},
        {"linux-only",
         [&](const QString& file) {
             // Byte 446 begins the first partition entry and its fifth byte is the type; 0x83 is
             // the Linux type. The FAT file system stays where it was, so the refusal comes from
             // the table.
             fat16(file);
             patch(file, 446 + 4, QByteArray(1, char(0x83)));
         },
         "no FAT partition"},
        {"truncated-fat",
         [&](const QString& file) {
             // With no partition table, the size to compare with the file is the one in the boot
             // sector, which still speaks of 32 MiB after the cut to 4 MiB.
             ASSERT_GE(makeImage(file, {"", 16, false, 32, false}), 0);
             QFile(file).resize(4 << 20);
         },
         "truncated"},
        {"one-byte", header({}), "truncated"},
        {"hdi-geometry", header(hdiHeader(4096, 8 << 20, 512, 16, 4, 100)),
         "HDI image's header does not fit"},
        {"hdi-longer-than-file", header(hdiHeader(4096, 8 << 20, 512, 16, 4, 256)), "the file has"},
        {"hdx-sector-size", header(hdxHeader(8 << 20, 4096)), "not 512"},
        {"vmdk-missing-extent", descriptor("gone-flat.vmdk", 2048), "flat extent"},
        {"vmdk-short-extent", descriptor("short-flat.vmdk", 100000), "fewer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        c.make(file);
        // header({}) writes 4096 zero bytes, so the two rows about tiny files are cut to 0 and 1
        // byte here, after their maker has run.
        if (QLatin1String(c.name) == QLatin1String("empty")) {
            QFile(file).resize(0);
        }
        if (QLatin1String(c.name) == QLatin1String("one-byte")) {
            QFile(file).resize(1);
        }
        // Taken after the damage and compared after the inspection, to show that a refused image
        // is not written to.
        const QByteArray before = fileDigest(file);
        const auto inspected = inspectDiskImage(file);
        ASSERT_FALSE(inspected);
        EXPECT_EQ(inspected.error(), FileError::BadFormat);
        EXPECT_TRUE(inspected.message().contains(file)) << inspected.message().toStdString();
        EXPECT_TRUE(inspected.message().contains(QLatin1String(c.message)))
            << inspected.message().toStdString();
        EXPECT_EQ(fileDigest(file), before);
    }
    // A file that does not exist is told apart from one with a bad format.
    EXPECT_EQ(inspectDiskImage(path("missing.img")).error(), FileError::FileNotFound);
}

// Uses real files from qemu-img where the test above uses hand-made headers. inspectDiskContainer
// has to name the qemu driver for each, while inspectDiskImage still refuses the file with a hint.
TEST_F(DiskImages, TheFormatsOnlyQemuReadsAreKnownByTheirHeaders)
{
    const QString qemuImg = toolPath("qemu-img");
    // missingImageTool does not look for qemu-img, so this test checks for it and skips by itself.
    if (qemuImg.isEmpty()) {
        GTEST_SKIP() << "qemu-img is not installed (Debian package qemu-utils)";
    }
    struct Case {
        QStringList create;
        const char* driver;
    };
    const Case cases[] = {
        {{"-f", "vdi"}, "vdi"},
        {{"-f", "vmdk"}, "vmdk"},
        {{"-f", "vmdk", "-o", "subformat=twoGbMaxExtentSparse"}, "vmdk"},
        {{"-f", "qcow2"}, "qcow2"},
        {{"-f", "qcow"}, "qcow"},
        {{"-f", "vpc", "-o", "subformat=dynamic"}, "vpc"},
        {{"-f", "vhdx"}, "vhdx"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // The number keeps the files apart, and the common ending .disk gives no hint of the
        // format, so it has to be found from the content.
        const QString file = path("image") + QString::number(++number) + ".disk";
        SCOPED_TRACE(c.create.join(' ').toStdString());
        ASSERT_EQ(runHostTool(qemuImg, QStringList{"create"} + c.create + QStringList{file, "8M"})
                      .exitCode,
                  0);
        const auto container = inspectDiskContainer(file);
        ASSERT_TRUE(container) << container.message().toStdString();
        EXPECT_EQ(container->container, DiskContainer::Qemu);
        EXPECT_EQ(container->qemuFormat, c.driver);
        // Without an export, the image is refused with the way to convert it.
        const auto inspected = inspectDiskImage(file);
        EXPECT_TRUE(inspected.message().contains("qemu-img convert -O raw"));
    }
    // A fixed VHD and a one-extent flat descriptor are read directly.
    ASSERT_EQ(runHostTool(qemuImg,
                          {"create", "-f", "vpc", "-o", "subformat=fixed", path("fixed.vhd"), "8M"})
                  .exitCode,
              0);
    // The data of a fixed VHD starts at byte 0 and its footer comes last, so it counts as raw; the
    // dynamic form in the table above needs qemu.
    EXPECT_EQ(inspectDiskContainer(path("fixed.vhd"))->container, DiskContainer::Raw);
    ASSERT_EQ(runHostTool(qemuImg, {"create", "-f", "vmdk", "-o", "subformat=monolithicFlat",
                                    path("flat.vmdk"), "8M"})
                  .exitCode,
              0);
    // qemu-img writes a small text descriptor as flat.vmdk and the disk itself as flat-flat.vmdk
    // beside it. The data path and size have to be those of the extent, 8388608 bytes, not of the
    // descriptor.
    const auto flat = inspectDiskContainer(path("flat.vmdk"));
    ASSERT_TRUE(flat) << flat.message().toStdString();
    EXPECT_EQ(flat->container, DiskContainer::FlatVmdk);
    EXPECT_EQ(flat->dataPath, path("flat-flat.vmdk"));
    EXPECT_EQ(flat->dataSize, 8 << 20);
}

// Rewrites one machine.ini with different values for drive C and opens the machine anew each time,
// since a machine opened earlier was built from the old text.
TEST_F(DiskImages, AMachineDriveNamesItsImage)
{
    const QString file = path("disk.img");
    ASSERT_GE(makeImage(file, {"", 16, true, 48, false}), 0);
    // QFile does not create folders, so this one has to exist before writeIni opens the file in
    // it.
    QDir().mkpath(path("machine"));
    auto writeIni = [&](const QString& drive) {
        QFile ini(path("machine") + "/machine.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Drives]\nC=" + drive +
                   "\n[Folders]\nWindows=C:\\WINDOWS\nProgram=C:\\P\nTemp=C:\\\n")
                      .toUtf8());
    };
    // The value written by diskImageDriveValue has to be read back as the same image path and
    // offset.
    writeIni(diskImageDriveValue(file, partitionStart));
    auto opened = Machine::open(path("machine"));
    ASSERT_TRUE(opened) << opened.message().toStdString();
    ASSERT_TRUE(opened->drive('C')->onImage());
    EXPECT_EQ(opened->drive('C')->image, file);
    EXPECT_EQ(opened->drive('C')->imageOffset, partitionStart);
    // Makes the folder inside the image, where the next part looks for it through a machine opened
    // afresh.
    EXPECT_TRUE(createFolder(opened.value(), "C:\\WINDOWS"));

    writeIni("image:" + file);
    opened = Machine::open(path("machine"));
    ASSERT_TRUE(opened);
    // Without @@ the offset is kept as -1, meaning not given. Finding the WINDOWS folder made
    // earlier shows that the partition at 1 MiB is then located from the image itself.
    EXPECT_EQ(opened->drive('C')->imageOffset, -1);
    EXPECT_TRUE(entryInfo(opened.value(), "C:\\WINDOWS")->isFolder);

    writeIni("image:" + file + "@@lots");
    // An offset that is not a number is refused when the machine is opened, before any use of the
    // drive.
    EXPECT_EQ(Machine::open(path("machine")).error(), FileError::BadFormat);

    // An image that is gone fails on use, with its name.
    writeIni("image:" + path("gone.img"));
    opened = Machine::open(path("machine"));
    ASSERT_TRUE(opened);
    const auto missing = entryInfo(opened.value(), "C:\\WINDOWS");
    EXPECT_EQ(missing.error(), FileError::PathNotFound);
    EXPECT_TRUE(missing.message().contains("gone.img")) << missing.message().toStdString();
}

} // namespace
} // namespace vistamond::platform::test
