// SPDX-License-Identifier: GPL-3.0-or-later
// Where Windows is on a disk, as the built program finds it: the partition
// that holds it among others (an OEM partition first), --partition, the
// Windows folder on D:, and raw disks behind a header (86Box HDI and HDX,
// a VMware flat descriptor).
#include "tests/platform/WindowsDiskFixture.h"
#include "tests/support/LogoPicture.h"
#include "tests/support/ProgramRun.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace vistamond::platform::test {
namespace {

using vistamond::test::ProgramRun;

// Each test runs the built program as a process of its own, several times over, against disk
// images in the scratch folder. SetUp makes one environment that run() hands to each of those
// processes, so that a machine attached by one run is there for the next. machineIni() reads back
// what attaching wrote, and importSet() keeps the bytes the tests later look for inside the
// images.
class WindowsPartitions : public vistamond::test::ProgramTest {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp returns from that function only, so both
        // states are asked for here before more is prepared.
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        if (const auto missing = missingImageTool()) {
            GTEST_SKIP() << missing->toStdString() << " is not installed (mtools, dosfstools)";
        }
        // The data folder given here is the one machineIni() reads below, so the two paths have to
        // change together.
        environment = vistamond::test::isolatedEnvironment(dir.filePath("data"));
    }

    ProgramRun run(const QStringList& arguments)
    {
        return vistamond::test::runProgram(binary, arguments, environment);
    }

    QByteArray machineIni(const QString& name) const
    {
        // A machine.ini that is missing or can't be opened gives an empty array. The refused cases
        // rely on that to show that no machine was made.
        QFile file(dir.filePath("data/vistamond/machines/" + name + "/machine.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The set Dawn in the shared library of the attached machines.
    void importSet(const QString& machine)
    {
        const QString set = dir.filePath("Dawn");
        ASSERT_TRUE(QDir().mkpath(set));
        const char* names[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
        for (int slot = 0; slot < 3; ++slot) {
            // The slot is the index into logos for the rest of the file: 0 is LOGO.SYS, 1
            // LOGOW.SYS and 2 LOGOS.SYS. Their pictures are made from 40, 70 and 100.
            logos[slot] = vistamond::test::logoPicture(40 + 30 * slot);
            ASSERT_TRUE(
                writeScratch(set + QLatin1Char('/') + QLatin1String(names[slot]), logos[slot]));
        }
        const ProgramRun imported = run({"--machine", machine, "import", set, "--yes"});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    }

    QProcessEnvironment environment;
    // Empty until importSet() has run. GoogleTest builds a new fixture for each test, so a test
    // that compares with these has to import the set itself.
    QByteArray logos[3];
};

// A case lays out a disk, fills its partitions, attaches it and then looks either for the C: line
// in machine.ini or for a refusal that leaves no machine behind.
TEST_F(WindowsPartitions, DriveCIsThePartitionThatHoldsWindows)
{
    struct Case {
        const char* name;
        // In the order of the disk. The list windows needs an entry for each partition planned
        // here, because one index runs through both.
        QList<PartitionPlan> plan;
        QList<bool> windows; // which partitions hold a Windows system
        QStringList options;
        // Counted from 0, while --partition counts from 1: the case that passes "2" expects 1.
        int expected; // the partition taken as C:, -1 for a refusal
        // Text looked for in the error output, in successful runs too: with two systems and no
        // choice made, the first is taken and the output has to mention --partition.
        const char* said;
    };
    // In these plans the second value is true for an active partition and the third for a logical
    // one.
    const PartitionPlan oem{0x1c, false, false, 12};
    const PartitionPlan oemActive{0x1c, true, false, 12};
    const PartitionPlan plain{0x06, false, false, 16};
    const PartitionPlan active{0x06, true, false, 16};
    // Holding Windows counts for more than the active flag: in the third case the OEM partition is
    // active, yet partition 1, which has the system, is expected.
    const Case cases[] = {
        {"oem first, Windows active", {oem, active}, {false, true}, {}, 1, ""},
        {"oem first, none active", {oem, plain}, {false, true}, {}, 1, ""},
        {"oem active without Windows", {oemActive, plain}, {false, true}, {}, 1, ""},
        {"two systems, none active", {plain, plain}, {true, true}, {}, 0, "--partition"},
        {"two systems, the second chosen",
         {plain, plain},
         {true, true},
         {"--partition", "2"},
         1,
         ""},
        {"a partition that is not there",
         {plain},
         {true},
         {"--partition", "3"},
         -1,
         "no FAT partition 3"},
        {"no partition holds Windows", {oem, plain}, {false, false}, {}, -1, "no MSDOS.SYS"},
    };
    // The cases share one environment, so each gets an image and a machine name of its own:
    // disk1.img with m1, disk2.img with m2 and so on.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString image = dir.filePath(QStringLiteral("disk%1.img").arg(++number));
        const QList<qint64> offsets = makeDisk(image, c.plan);
        // The offsets index both c.windows and c.expected below, so a disk that came out with
        // another number of partitions must stop the test here.
        ASSERT_EQ(offsets.size(), c.plan.size());
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            const QString spec = imageSpec(image, offsets[i]);
            if (c.windows[i]) {
                // The first spec is the partition that boots and the second the one with the
                // Windows folder; on drive C: they are the same.
                ASSERT_TRUE(putWindows(spec, spec, "C:\\WINDOWS", dir.filePath("scratch")));
            } else {
                // The other partitions get a file as well, so they are readable file systems with
                // content that only lack a Windows system.
                ASSERT_TRUE(writeScratch(dir.filePath("scratch"), "recovery"));
                ASSERT_EQ(
                    mtool("mcopy", spec, {dir.filePath("scratch"), "::/RECOVER.EXE"}).exitCode, 0);
            }
        }
        // Taken once the partitions are filled and before the program runs, so any difference
        // found at the end comes from attaching.
        const QByteArray before = fileDigest(image);
        const QString name = QStringLiteral("m%1").arg(number);
        const ProgramRun attached = run(QStringList{"attach", image, "--name", name} + c.options);
        EXPECT_TRUE(attached.err.contains(QLatin1String(c.said))) << attached.err.toStdString();
        if (c.expected < 0) {
            EXPECT_EQ(attached.exitCode, 1);
            EXPECT_TRUE(machineIni(name).isEmpty());
        } else {
            ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
            // The line break belongs to the text looked for: without it an expected offset of 512
            // would also be found in a line that ends in 5120.
            EXPECT_TRUE(machineIni(name).contains(
                ("C=image:" + image + "@@" + QString::number(offsets[c.expected]) + "\r\n")
                    .toUtf8()))
                << machineIni(name).toStdString();
        }
        EXPECT_EQ(fileDigest(image), before) << "attaching only reads the disk";
    }
}

// MSDOS.SYS lies on C: and the Windows folder on D:, once as two partitions of one disk and once
// as two disks. In both layouts LOGO.SYS belongs in the root of C: and the other two logos in the
// Windows folder of D:.
TEST_F(WindowsPartitions, WindowsOnDriveDGetsItsLogosWhereItReadsThem)
{
    struct Case {
        const char* name;
        bool secondImage; // D: on a disk of its own, given with --drive
    };
    const QString scratch = dir.filePath("scratch");
    // The set is imported through the first machine only. The second installs the same set from
    // the shared library, which also shows that the library doesn't belong to one machine.
    bool first = true;
    for (const Case c : {Case{"logical", false}, Case{"second-disk", true}}) {
        SCOPED_TRACE(c.name);
        const QString image = dir.filePath(QStringLiteral("%1.img").arg(c.name));
        const QString second = dir.filePath(QStringLiteral("%1-d.img").arg(c.name));
        QList<qint64> offsets;
        QString bootSpec;
        QString windowsSpec;
        if (c.secondImage) {
            offsets = makeDisk(image, {{0x06, true, false, 16}});
            const QList<qint64> other = makeDisk(second, {{0x06, true, false, 16}});
            ASSERT_EQ(other.size(), 1);
            windowsSpec = imageSpec(second, other[0]);
        } else {
            // An OEM partition, the boot partition, then D: as a logical
            // partition, where MS-DOS puts it.
            offsets = makeDisk(
                image,
                {{0x1c, false, false, 12}, {0x06, true, false, 16}, {0x06, false, true, 16}});
            ASSERT_EQ(offsets.size(), 3);
            windowsSpec = imageSpec(image, offsets[2]);
        }
        ASSERT_FALSE(offsets.isEmpty());
        // On the single disk the OEM partition has offset 0 in the list, so the boot partition is
        // number 1; on a disk of its own it is number 0.
        bootSpec = imageSpec(image, c.secondImage ? offsets[0] : offsets[1]);
        // Keeps the MSDOS.SYS and SYSTEM.DAT that were written, for the byte comparisons at the
        // end.
        const auto windows = putWindows(bootSpec, windowsSpec, "D:\\WINDOWS", scratch);
        ASSERT_TRUE(windows);

        // Attached without --drive first. On one disk the program has to find D: by itself, and
        // the trial machine is detached again; with D: on another disk it has to refuse and name
        // the option.
        const ProgramRun refused = run({"attach", image, "--name", "none"});
        if (c.secondImage) {
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.contains("--drive D=PATH")) << refused.err.toStdString();
        } else {
            ASSERT_EQ(refused.exitCode, 0) << refused.err.toStdString();
            ASSERT_EQ(run({"detach", "none"}).exitCode, 0);
        }
        QStringList attach{"attach", image, "--name", c.name};
        if (c.secondImage) {
            attach << "--drive"
                   << "D=" + second;
        }
        const ProgramRun attached = run(attach);
        ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
        const QByteArray ini = machineIni(c.name);
        // However D: was found, machine.ini has to hold the same drives and the same Windows
        // folder.
        EXPECT_TRUE(ini.contains("SystemDrives=C,D\r\n")) << ini.toStdString();
        EXPECT_TRUE(ini.contains("Windows=D:\\WINDOWS\r\n")) << ini.toStdString();
        if (std::exchange(first, false)) {
            importSet(c.name);
        }
        const ProgramRun installed = run({"--machine", c.name, "install", "Dawn", "--yes"});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        const ProgramRun switched = run({"--machine", c.name, "startup-logo", "off"});
        ASSERT_EQ(switched.exitCode, 0) << switched.err.toStdString();

        EXPECT_EQ(imageFile(bootSpec, "::/LOGO.SYS", scratch), logos[0]) << "on the boot drive";
        EXPECT_EQ(imageFile(windowsSpec, "::/WINDOWS/LOGOW.SYS", scratch), logos[1]);
        EXPECT_EQ(imageFile(windowsSpec, "::/WINDOWS/LOGOS.SYS", scratch), logos[2]);
        // The same files must not turn up on the other drive, so a logo written to both places
        // fails too.
        EXPECT_TRUE(imageFile(windowsSpec, "::/LOGO.SYS", scratch).isEmpty());
        EXPECT_TRUE(imageFile(bootSpec, "::/WINDOWS/LOGOW.SYS", scratch).isEmpty());
        // Switching the start-up logo off may change this one value; the whole file is compared,
        // so any other changed byte in MSDOS.SYS fails.
        QByteArray expected = windows->msdos;
        expected.replace("Logo=1", "Logo=0");
        EXPECT_EQ(imageFile(bootSpec, "::/MSDOS.SYS", scratch), expected);
        EXPECT_EQ(imageFile(windowsSpec, "::/WINDOWS/SYSTEM.DAT", scratch), windows->systemDat);
    }
}

// The partition offsets count from sector 0 of the raw disk, so the program has to add the place
// where that sector lies in the file. The test reads the logos back at the sum of the two.
TEST_F(WindowsPartitions, RawDisksBehindAHeaderAreWrittenAtTheirSectors)
{
    struct Case {
        const char* name;
        // Makes the image from a raw disk; gives the file that holds the
        // sectors and where sector 0 is in it.
        std::function<std::pair<QString, qint64>(const QString& raw, const QString& image)> make;
    };
    const auto prepend = [](const QString& raw, const QString& image, const QByteArray& header) {
        QFile in(raw);
        QFile out(image);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
            return false;
        }
        out.write(header);
        out.write(in.readAll());
        return true;
    };
    const Case cases[] = {
        {"hdi",
         [&](const QString& raw, const QString& image) {
             // The fields are little-endian: the header's length at 8, the size of the disk at 12,
             // the sector size at 16, then the geometry.
             const qint64 size = QFileInfo(raw).size();
             QByteArray header(4096, '\0');
             qToLittleEndian<quint32>(4096, header.data() + 8);
             qToLittleEndian<quint32>(quint32(size), header.data() + 12);
             qToLittleEndian<quint32>(512, header.data() + 16);
             qToLittleEndian<quint32>(16, header.data() + 20); // sectors per track
             qToLittleEndian<quint32>(4, header.data() + 24);  // heads
             // Cylinders, from the size over the bytes in one cylinder, 512 * 16 * 4 = 32768: a
             // disk of 16777216 bytes has 512.
             qToLittleEndian<quint32>(quint32(size / (512 * 16 * 4)), header.data() + 28);
             prepend(raw, image, header);
             return std::pair{image, qint64(4096)};
         }},
        {"hdx",
         [&](const QString& raw, const QString& image) {
             // This header is 40 bytes long, so sectors don't start at multiples of 512 in the
             // file: sector 63 lies at 40 + 63 * 512 = 32296. The size takes 64 bits here.
             const qint64 size = QFileInfo(raw).size();
             QByteArray header(40, '\0');
             qToLittleEndian<quint64>(0xD778A82044445459ull, header.data());
             qToLittleEndian<quint64>(quint64(size), header.data() + 8);
             qToLittleEndian<quint32>(512, header.data() + 16);
             prepend(raw, image, header);
             return std::pair{image, qint64(40)};
         }},
        {"flat-vmdk",
         [&](const QString& raw, const QString& image) {
             // The raw disk is renamed, not copied, and the descriptor then takes the image's
             // name. The rename comes first because the descriptor states the extent's length in
             // sectors, read from the renamed file.
             const QString extent = QFileInfo(image).absolutePath() + "/disk-flat.vmdk";
             QFile::rename(raw, extent);
             writeScratch(image, "# Disk DescriptorFile\nversion=1\nCID=12345678\n"
                                 "parentCID=ffffffff\ncreateType=\"monolithicFlat\"\n\n"
                                 "# Extent description\nRW " +
                                     QByteArray::number(QFileInfo(extent).size() / 512) +
                                     " FLAT \"disk-flat.vmdk\" 0\n\n"
                                     "ddb.adapterType = \"ide\"\n");
             return std::pair{extent, qint64(0)};
         }},
    };
    const QString scratch = dir.filePath("scratch");
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, as the raw disk and the flat extent have fixed names.
        const QString folder = dir.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString raw = folder + "/raw";
        const QList<qint64> offsets = makeDisk(raw, {{0x06, true, false, 16}});
        ASSERT_EQ(offsets.size(), 1);
        const auto windows = putWindows(imageSpec(raw, offsets[0]), imageSpec(raw, offsets[0]),
                                        "C:\\WINDOWS", scratch);
        ASSERT_TRUE(windows);
        const QString image =
            folder +
            (QLatin1String(c.name) == "flat-vmdk" ? "/disk.vmdk" : "/disk." + QString(c.name));
        // data is the image itself for HDI and HDX, but the extent beside it for the flat disk,
        // where start is 0.
        const auto [data, start] = c.make(raw, image);
        QFile imageFileBefore(image);
        ASSERT_TRUE(imageFileBefore.open(QIODevice::ReadOnly));
        // The header, or for the descriptor, which is shorter than 4096 bytes, the whole text. It
        // has to be read before the program sees the image.
        const QByteArray head = imageFileBefore.read(start > 0 ? start : 4096);
        imageFileBefore.close();

        const ProgramRun attached = run({"attach", image, "--name", c.name});
        ASSERT_EQ(attached.exitCode, 0) << attached.err.toStdString();
        if (std::exchange(first, false)) {
            importSet(c.name);
        }
        const ProgramRun installed = run({"--machine", c.name, "install", "Dawn", "--yes"});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();

        // For the HDI image a partition at 32256 in the raw disk is looked for at 4096 + 32256 =
        // 36352.
        const QString spec = imageSpec(data, start + offsets[0]);
        EXPECT_EQ(imageFile(spec, "::/LOGO.SYS", scratch), logos[0]);
        EXPECT_EQ(imageFile(spec, "::/WINDOWS/LOGOW.SYS", scratch), logos[1]);
        EXPECT_EQ(imageFile(spec, "::/WINDOWS/SYSTEM.DAT", scratch), windows->systemDat);
        QFile imageFileAfter(image);
        ASSERT_TRUE(imageFileAfter.open(QIODevice::ReadOnly));
        EXPECT_EQ(imageFileAfter.read(head.size()), head) << "the header is left as it was";
        // The file system is cut out of the file for fsck.fat.
        const FsckResult fsck = fsckImage(data, start + offsets[0], scratch + ".fsck");
        EXPECT_TRUE(fsck.clean) << fsck.report.toStdString();
    }
}

} // namespace
} // namespace vistamond::platform::test
