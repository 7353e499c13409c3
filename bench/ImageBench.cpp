// SPDX-License-Identifier: GPL-3.0-or-later
// Times an install of a logo set by the built program onto a 2 GB FAT32
// disk image (an MBR and one partition, made by mkfs.fat, reached through
// mtools) against the same install onto a machine whose drive C is a plain
// folder, and a listing of the Windows folder on each, interleaved round by
// round in one run; prints medians and ratios.
// Usage: vistamond_image_bench PROGRAM [ROUNDS] [FILES]
#include "bench/BenchImages.h"
#include "platform/Listing.h"
#include "platform/Machine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vistamond;
using namespace vistamond::bench;

// Builds two machine folders that differ only in what their drive C is, then measures both in one
// loop. The plain tree and the disk image come from a single makeBenchDisk call, and the machines
// share drive D, so a round compares like with like. Installs run as child processes, so their
// times include program start-up, while the listings run inside this process on Machine objects
// opened once before the loop. Each round installs on both machines before listing either, so a
// listing sees the folder as that round's install left it. A failed install or listing ends the
// run with exit code 1.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vistamond_image_bench PROGRAM [ROUNDS] [FILES]\n");
        return 2;
    }
    const QString program = args[1];
    const int rounds = args.size() > 2 ? args[2].toInt() : 11;
    const int files = args.size() > 3 ? args[3].toInt() : 300;
    if (sbin("mkfs.fat").isEmpty() || sbin("mcopy").isEmpty()) {
        std::fprintf(stderr, "needs mkfs.fat (dosfstools) and mtools\n");
        return 1;
    }

    QTemporaryDir scratch;
    const auto disk = makeBenchDisk(scratch.path(), files);
    if (!disk) {
        return 1;
    }
    const QString& tree = disk->tree;
    const QString& image = disk->image;

    // The two machines.
    const QString folderMachine = scratch.path() + QStringLiteral("/folder-machine");
    const QString imageMachine = scratch.path() + QStringLiteral("/image-machine");
    const QString folders = QStringLiteral(
        "[Folders]\nWindows=C:\\WINDOWS\nProgram=D:\\Vistamond\nTemp=C:\\WINDOWS\\TEMP\n");
    // cp does not create the parent of its target, so the machine folder has to exist first.
    // drive_c itself must not exist yet, or cp would put the tree inside it instead of copying it
    // under that name.
    QDir().mkpath(folderMachine);
    run(QStringLiteral("cp"), {"-a", tree, folderMachine + "/drive_c"});
    writeFile(
        folderMachine + "/machine.ini",
        QStringLiteral("[Drives]\nC=drive_c\nD=%1\n").arg(scratch.path() + "/library").toUtf8() +
            folders.toUtf8());
    // The two-argument arg() fills both markers in one pass, so a percent sign in the image path
    // cannot be taken for the %2 marker.
    writeFile(imageMachine + "/machine.ini", QStringLiteral("[Drives]\nC=image:%1\nD=%2\n")
                                                     .arg(image, scratch.path() + "/library")
                                                     .toUtf8() +
                                                 folders.toUtf8());

    // The child's data folder stays inside the scratch folder, the offscreen platform lets Qt
    // start without a display, and a VISTAMOND_MACHINE inherited from the shell is dropped so that
    // it cannot reach the program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("VISTAMOND_MACHINE"));

    auto opened = [](const QString& folder) {
        auto machine = platform::Machine::open(folder);
        if (!machine) {
            std::fprintf(stderr, "%s\n", qPrintable(machine.message()));
            std::exit(1);
        }
        return machine.value();
    };
    const platform::Machine onFolder = opened(folderMachine);
    const platform::Machine onImage = opened(imageMachine);

    std::vector<qint64> installFolder, installImage, listFolder, listImage;
    qsizetype listedFolder = 0, listedImage = 0;
    QElapsedTimer timer;
    // Runs one round more than asked: with the default of 11, rounds 0 to 11 run and 11 samples of
    // each kind remain.
    for (int round = 0; round < rounds + 1; ++round) {
        // Set0 and Set1 take turns, so an install follows one of the other set instead of
        // repeating it, and both machines get the same set within a round.
        const QString set = QStringLiteral("Set%1").arg(round % 2);
        timer.start();
        if (!run(program, {"--machine", folderMachine, "install", set, "--yes"}, environment))
            return 1;
        const qint64 folderInstall = timer.nsecsElapsed();
        timer.start();
        if (!run(program, {"--machine", imageMachine, "install", set, "--yes"}, environment))
            return 1;
        const qint64 imageInstall = timer.nsecsElapsed();
        timer.start();
        const auto a = platform::list(onFolder, QStringLiteral("C:\\WINDOWS\\*.*"), 0x10);
        const qint64 folderList = timer.nsecsElapsed();
        timer.start();
        const auto b = platform::list(onImage, QStringLiteral("C:\\WINDOWS\\*.*"), 0x10);
        const qint64 imageList = timer.nsecsElapsed();
        if (!a || !b)
            return 1;
        listedFolder = a->size();
        listedImage = b->size();
        // The warm-up round still has to pass the checks above; only its four times are dropped.
        if (round == 0)
            continue; // the first round warms the caches
        installFolder.push_back(folderInstall);
        installImage.push_back(imageInstall);
        listFolder.push_back(folderList);
        listImage.push_back(imageList);
    }
    // The ratios below divide image by folder, so 300 ms on the image against 200 ms on the folder
    // prints 1.50, and a value above 1 means the image is slower.
    const double fi = median(installFolder), ii = median(installImage);
    const double fl = median(listFolder), il = median(listImage);
    std::printf("rounds %d, Windows folder of %d files (+3 system files, TEMP)\n", rounds, files);
    std::printf("install, plain folder:   %8.1f ms\n", fi);
    std::printf("install, 2 GB FAT32 image: %6.1f ms   ratio %.2f\n", ii, ii / fi);
    std::printf("listing C:\\WINDOWS, plain folder: %7.2f ms (%lld entries)\n", fl,
                qlonglong(listedFolder));
    std::printf("listing C:\\WINDOWS, image:        %7.2f ms (%lld entries)   ratio %.2f\n", il,
                qlonglong(listedImage), il / fl);
    return 0;
}
