// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's BMP and GIF readers (our own decoders) against Qt's readers,
// which the kit used before, on the files given: each round reads every
// file once with each, interleaved, and the medians and their ratio are
// printed. Both give the 0xffRRGGBB picture the kit works on.
#include "pictures/ImagingKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vistamond::pictures::imaging;

namespace {

double median(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    return double(nanoseconds[nanoseconds.size() / 2]) / 1e6;
}

bool readOurs(const QString& path, bool gif)
{
    int width = 0;
    int height = 0;
    const RgbBlock block = gif ? readGif(path, width, height) : readBmp(path, width, height);
    return !block.isEmpty();
}

bool readQt(const QString& path, bool gif)
{
    QImageReader reader(path, gif ? "gif" : "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    image = std::move(image).convertToFormat(QImage::Format_RGB32);
    return !image.isNull();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    int rounds = 15;
    if (files.size() >= 2 && files[0] == QLatin1String("--rounds")) {
        rounds = std::max(1, files[1].toInt());
        files = files.mid(2);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: vistamond_decode_bench [--rounds N] FILE.bmp|FILE.gif...\n");
        return 2;
    }
    QImageReader::setAllocationLimit(int(maxPictureBytes / (1024 * 1024)));
    std::printf("%-40s %10s %10s %8s\n", "file", "ours ms", "Qt ms", "ratio");
    for (const QString& file : files) {
        const bool gif = file.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
        if (!readOurs(file, gif) || !readQt(file, gif)) {
            std::fprintf(stderr, "%s cannot be read by both\n", qPrintable(file));
            return 1;
        }
        std::vector<qint64> ours;
        std::vector<qint64> qt;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            readOurs(file, gif);
            ours.push_back(timer.nsecsElapsed());
            timer.start();
            readQt(file, gif);
            qt.push_back(timer.nsecsElapsed());
        }
        const double oursMs = median(ours);
        const double qtMs = median(qt);
        std::printf("%-40s %10.2f %10.2f %7.2fx\n", qPrintable(file.section(QLatin1Char('/'), -1)),
                    oursMs, qtMs, oursMs / qtMs);
    }
    return 0;
}
