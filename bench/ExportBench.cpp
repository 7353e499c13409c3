// SPDX-License-Identifier: GPL-3.0-or-later
// Times an install of a logo set by the built program onto a disk image in
// a format only QEMU reads (VDI by default), reached through the export of
// qemu-storage-daemon, against the same install onto the same disk as a
// raw image, interleaved round by round in one run; prints medians, the
// ratio, and the load average before and after. Each install is a run of
// its own, so the export's start and stop are in its time.
// Usage: vistamond_export_bench PROGRAM [ROUNDS] [FORMAT] [FILES]
#include "bench/BenchImages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace vistamond::bench;

namespace {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2)
                                          : QStringLiteral("?");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vistamond_export_bench PROGRAM [ROUNDS] [FORMAT] [FILES]\n");
        return 2;
    }
    const QString program = args[1];
    const int rounds = args.size() > 2 ? args[2].toInt() : 11;
    const QString format = args.size() > 3 ? args[3] : QStringLiteral("vdi");
    const int files = args.size() > 4 ? args[4].toInt() : 300;
    if (sbin("mkfs.fat").isEmpty() || sbin("mcopy").isEmpty() || sbin("qemu-img").isEmpty() ||
        sbin("qemu-storage-daemon").isEmpty()) {
        std::fprintf(stderr, "needs mkfs.fat (dosfstools), mtools, qemu-img (qemu-utils) and "
                             "qemu-storage-daemon (qemu-system-common)\n");
        return 1;
    }
    const QString loadBefore = loadAverage();

    QTemporaryDir scratch;
    // The raw disk; the other image is converted from it, so both hold
    // the same bytes.
    const auto disk = makeBenchDisk(scratch.path(), files);
    if (!disk) {
        return 1;
    }
    const QString& raw = disk->image;
    const QString converted = scratch.path() + QStringLiteral("/win98.") + format;
    if (!run(sbin("qemu-img"), {"convert", "-O", format == u"vhd" ? QStringLiteral("vpc") : format,
                                raw, converted})) {
        return 1;
    }

    const QString folders = QStringLiteral(
        "[Folders]\nWindows=C:\\WINDOWS\nProgram=D:\\Vistamond\nTemp=C:\\WINDOWS\\TEMP\n");
    const QString rawMachine = scratch.path() + QStringLiteral("/raw-machine");
    const QString exportMachine = scratch.path() + QStringLiteral("/export-machine");
    for (const auto& [machine, image] : {std::pair{rawMachine, raw}, {exportMachine, converted}}) {
        writeFile(machine + "/machine.ini", QStringLiteral("[Drives]\nC=image:%1\nD=%2\n")
                                                    .arg(image, scratch.path() + "/library")
                                                    .toUtf8() +
                                                folders.toUtf8());
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.path() + QStringLiteral("/data"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("VISTAMOND_MACHINE"));

    std::vector<qint64> installRaw, installExport;
    QElapsedTimer timer;
    for (int round = 0; round < rounds + 1; ++round) {
        const QString set = QStringLiteral("Set%1").arg(round % 2);
        timer.start();
        if (!run(program, {"--machine", rawMachine, "install", set, "--yes"}, environment)) {
            return 1;
        }
        const qint64 onRaw = timer.nsecsElapsed();
        timer.start();
        if (!run(program, {"--machine", exportMachine, "install", set, "--yes"}, environment)) {
            return 1;
        }
        const qint64 onExport = timer.nsecsElapsed();
        if (round == 0) {
            continue; // the first round warms the caches
        }
        installRaw.push_back(onRaw);
        installExport.push_back(onExport);
    }
    const double r = median(installRaw), e = median(installExport);
    std::printf("rounds %d, 2 GB FAT32 disk, Windows folder of %d files, format %s\n", rounds,
                files, qPrintable(format));
    std::printf("install, raw image:          %7.1f ms\n", r);
    std::printf("install, %-5s through export: %7.1f ms   ratio %.2f\n", qPrintable(format), e,
                e / r);
    std::printf("load average before %s, after %s\n", qPrintable(loadBefore),
                qPrintable(loadAverage()));
    return 0;
}
