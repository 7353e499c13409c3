// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/PictureImages.h"

#include <QList>
#include <QRect>

#include <algorithm>
#include <memory>
#include <vector>

namespace vistamond::pictures {
namespace {

// Carries pictures between the kit's RgbBlock and Qt's QImage. imageOf lends a block's memory to
// an image, and this function, which QImage calls when the last copy lets go of the data, drops
// the share that kept the pixels alive. blockOf goes the other way by copying, with each pixel
// made opaque. indexedImage builds a palette image from a boot screen, and draw copies a block,
// resized if need be, into a canvas.
void releasePixels(void* keeper)
{
    delete static_cast<std::shared_ptr<imaging::Pixel>*>(keeper);
}

} // namespace

QImage imageOf(const imaging::RgbBlock& block)
{
    if (block.isEmpty()) {
        return {};
    }
    // The image holds a share of the pixels until it lets them go; built
    // over const data, QImage copies them before any write.
    auto* keeper = new std::shared_ptr<imaging::Pixel>(block.sharedPixels());
    // stride() counts pixels and QImage wants bytes, hence the multiplication: 640 pixels become
    // 2560 bytes.
    QImage image(reinterpret_cast<const uchar*>(block.scanLine(0)), block.width(), block.height(),
                 qsizetype(block.stride() * qsizetype(sizeof(imaging::Pixel))),
                 QImage::Format_RGB32, releasePixels, keeper);
    // A null image has not taken the buffer over and will not run the cleanup, so the share is
    // freed here.
    if (image.isNull()) {
        delete keeper;
    }
    return image;
}

imaging::RgbBlock blockOf(const QImage& image)
{
    if (image.isNull()) {
        return imaging::RgbBlock::failure(imaging::KitError::Undecodable);
    }
    // Converting to a format without alpha keeps each pixel's stored colour
    // (Qt masks the alpha away).
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) {
        return imaging::RgbBlock::failure(imaging::KitError::OutOfMemory);
    }
    // A failed allocation tests false, so the loop is skipped and the failed block itself goes
    // back to the caller.
    imaging::RgbBlock block = imaging::RgbBlock::allocate(rgb.width(), rgb.height());
    for (int y = 0; block && y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const imaging::Pixel*>(rgb.constScanLine(y));
        imaging::Pixel* to = block.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            to[x] = from[x] | 0xff000000u;
        }
    }
    return block;
}

QImage indexedImage(const BootScreen& screen, QSize size)
{
    const std::vector<quint8> indices = screen.indicesScaledTo(size);
    if (indices.empty()) {
        return {};
    }
    QImage image(size, QImage::Format_Indexed8);
    if (image.isNull()) {
        return {};
    }
    const Palette& palette = screen.palette();
    image.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    // Copied line by line because QImage pads each line to a multiple of 4 bytes, while the
    // indices are packed: a width of 322 takes 324 bytes there.
    for (int y = 0; y < size.height(); ++y) {
        std::copy_n(indices.data() + size_t(y) * size_t(size.width()), size.width(),
                    image.scanLine(y));
    }
    return image;
}

namespace imaging {

void draw(QImage& canvas, const RgbBlock& rgb, int pictureWidth, int pictureHeight, int x, int y,
          int destWidth, int destHeight, int reserved)
{
    Q_UNUSED(pictureWidth);
    Q_UNUSED(pictureHeight);
    Q_UNUSED(reserved);
    if (canvas.isNull() || rgb.isEmpty() || destWidth <= 0 || destHeight <= 0) {
        return;
    }
    const RgbBlock fitted =
        rgb.size() == QSize(destWidth, destHeight) ? rgb : resize(rgb, destWidth, destHeight);
    if (fitted.isEmpty()) {
        return;
    }
    if (canvas.format() != QImage::Format_RGB32) {
        canvas.convertTo(QImage::Format_RGB32);
    }
    const QRect area = QRect(x, y, destWidth, destHeight).intersected(canvas.rect());
    for (int row = area.top(); row <= area.bottom(); ++row) {
        // Clipping skips source pixels too: with x at -10 the area starts at canvas column 0 and
        // the copy at column 10 of the block.
        const Pixel* from = fitted.scanLine(row - y) + (area.left() - x);
        auto* to = reinterpret_cast<Pixel*>(canvas.scanLine(row)) + area.left();
        std::copy_n(from, area.width(), to);
    }
}

} // namespace imaging

} // namespace vistamond::pictures
