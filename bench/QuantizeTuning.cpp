// SPDX-License-Identifier: GPL-3.0-or-later
// Converts pictures to logo files with every combination of the colour
// reducer's speed and dithering level, and prints the time the reduction
// took; bench/quantize_tuning.sh scores the files. This is how the settings
// of logoQuantizeOptions() were chosen.
//
//   vistamond_quantize_tuning MARGIN SPEEDS DITHERINGS OUTDIR PICTURE...
//
// MARGIN is how much larger than the logo the JPEG decoder's scaled output
// must be in each direction (1 decodes at the smallest scale that covers it);
// SPEEDS and DITHERINGS are lists such as "6,7,8" and "0.75,1". The
// environment variable VISTAMOND_PALETTE_SAMPLE sets the most pixels the
// palette is chosen from (0: all; unset: the logo's setting), and
// VISTAMOND_REMAP=library remaps with libimagequant instead of our own
// error diffusion, VISTAMOND_PALETTE=library has libimagequant choose the
// palette (at the given speeds; our own palette ignores the speed).
#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace vistamond::pictures;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 6) {
        std::fprintf(stderr, "usage: vistamond_quantize_tuning MARGIN SPEEDS DITHERINGS OUTDIR "
                             "PICTURE...\n");
        return 2;
    }
    const double margin = arguments[1].toDouble();
    std::vector<int> speeds;
    for (const QString& speed : arguments[2].split(QLatin1Char(',')))
        speeds.push_back(speed.toInt());
    std::vector<float> ditherings;
    for (const QString& dithering : arguments[3].split(QLatin1Char(',')))
        ditherings.push_back(dithering.toFloat());
    const QString outFolder = arguments[4];
    imaging::QuantizeOptions base = imaging::logoQuantizeOptions();
    if (const QByteArray sample = qgetenv("VISTAMOND_PALETTE_SAMPLE"); !sample.isEmpty())
        base.paletteSampleLimit = sample.toInt();
    if (qgetenv("VISTAMOND_REMAP") == "library")
        base.remap = imaging::QuantizeOptions::Remap::Library;
    if (qgetenv("VISTAMOND_PALETTE") == "library")
        base.palette = imaging::QuantizeOptions::Palette::Library;
    std::printf("picture\tspeed\tdithering\tmilliseconds\n");
    for (const QString& picture : arguments.mid(5)) {
        int width = 0;
        int height = 0;
        const imaging::RgbBlock source = imaging::readJpeg(
            picture, width, height, QSize(int(logoWidth * margin), int(logoHeight * margin)));
        const imaging::RgbBlock logo = imaging::resize(source, logoWidth, logoHeight);
        if (logo.isEmpty()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(picture));
            return 1;
        }
        const QString name = QFileInfo(picture).completeBaseName();
        for (const int speed : speeds) {
            for (const float dithering : ditherings) {
                std::vector<quint8> indices(size_t(logoWidth) * logoHeight);
                std::array<quint8, 1024> palette{};
                // The fastest of three runs, so that other work on the
                // machine weighs less.
                double best = 1e9;
                for (int run = 0; run < 3; ++run) {
                    QElapsedTimer timer;
                    timer.start();
                    if (imaging::quantize(
                            logo, indices, logoWidth, logoHeight, logoColours, palette,
                            imaging::QuantizeOptions{speed, dithering, base.paletteSampleLimit,
                                                     base.remap, base.palette}) != 1) {
                        std::fprintf(stderr, "reduction failed for %s\n", qPrintable(picture));
                        return 1;
                    }
                    best = std::min(best, timer.nsecsElapsed() / 1e6);
                }
                const QString out = QStringLiteral("%1/%2_s%3_d%4.bmp")
                                        .arg(outFolder, name)
                                        .arg(speed)
                                        .arg(int(dithering * 100));
                imaging::writeIndexedBmp(out, indices, logoWidth, logoHeight, logoBits, logoColours,
                                         palette);
                std::printf("%s\t%d\t%.2f\t%.2f\n", qPrintable(name), speed, dithering, best);
            }
        }
    }
    return 0;
}
