// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureOperations.h"

#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureCanvas.h"
#include "pictures/ReadByKind.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <optional>
#include <vector>

namespace vistamond::pictures {
namespace {

// A host path the decoders can read a drive path's file from: the file
// itself on a folder drive, a read-only copy of it on a disk image. A path
// the machine cannot resolve (bad name, unmapped drive, no such file on an
// image) names no file, so it is treated as a missing one.
std::optional<QString> resolve(const platform::Machine& machine, const QString& path)
{
    platform::Result<QString> host = platform::readableHostPath(machine, path);
    if (!host) {
        return std::nullopt;
    }
    return host.value();
}

QString readFailure(imaging::KitError error, PictureKind kind)
{
    if (error == imaging::KitError::WrongFormat) {
        QString text = QStringLiteral("the file is not a %1 picture").arg(kindName(kind));
        if (kind == PictureKind::Bmp) {
            text += QStringLiteral(" (a file is read as GIF or JPG only when its name ends in "
                                   ".gif or .jpg, in any case; every other name is read as BMP)");
        }
        return text;
    }
    return imaging::describe(error);
}

void readBmpHeaderAt(const std::optional<QString>& hostPath, qint32& width, qint32& height,
                     qint16& bits)
{
    width = 0;
    height = 0;
    if (!hostPath) {
        return;
    }
    QFile file;
    // Never creates the file, never waits on a FIFO, never reads a device.
    if (imaging::openPictureFile(*hostPath, file) != imaging::KitError::None) {
        return;
    }
    readLogoHeader(file.read(bmpBitsOffset + 2), width, height, bits);
}

} // namespace

void readLogoHeader(const QByteArray& head, qint32& width, qint32& height, qint16& bits)
{
    width = 0;
    height = 0;
    const auto has = [&](int offset, int size) { return head.size() >= offset + size; };
    const auto u16 = [&](int offset) {
        return qFromLittleEndian<quint16>(head.constData() + offset);
    };
    const auto u32 = [&](int offset) {
        return qFromLittleEndian<quint32>(head.constData() + offset);
    };
    // An OS/2 bitmap's 12-byte core header keeps 16-bit fields where the
    // Windows header has its 32-bit ones; read there, the Windows offsets
    // would give a nonsense size.
    if (has(14, 4) && head.startsWith("BM") && u32(14) == 12) {
        if (has(18, 2)) {
            width = u16(18);
        }
        if (has(20, 2)) {
            height = u16(20);
        }
        if (has(24, 2)) {
            bits = qint16(u16(24));
        }
        return;
    }
    if (has(bmpWidthOffset, 4)) {
        width = qint32(u32(bmpWidthOffset));
    }
    if (has(bmpHeightOffset, 4)) {
        height = qint32(u32(bmpHeightOffset));
    }
    if (has(bmpBitsOffset, 2)) {
        bits = qint16(u16(bmpBitsOffset));
    }
}

namespace {

// drawPreview on a resolved path; kindPath tells the kind. Gives why the
// box stayed empty, or None.
imaging::KitError drawPreviewAt(const std::optional<QString>& hostPath, const QString& kindPath,
                                PictureCanvas& box, qint32& width, qint32& height, qint16& bits)
{
    box.clearPicture();
    const PictureKind kind = pictureKind(kindPath);
    const QSize area = box.drawingSize();
    imaging::RgbBlock block;
    if (kind == PictureKind::Gif || kind == PictureKind::Jpg) {
        bits = qint16(reportedBits(kind));
        int pictureWidth = 0;
        int pictureHeight = 0;
        if (hostPath) {
            block = readByKind(kind, *hostPath, pictureWidth, pictureHeight, area);
        } else {
            block = imaging::RgbBlock::failure(imaging::KitError::FileNotFound);
        }
        width = pictureWidth;
        height = pictureHeight;
    } else {
        readBmpHeaderAt(hostPath, width, height, bits);
        int bitmapWidth = 0;
        int bitmapHeight = 0;
        if (hostPath) {
            block = imaging::readBmp(*hostPath, bitmapWidth, bitmapHeight);
        } else {
            block = imaging::RgbBlock::failure(imaging::KitError::FileNotFound);
        }
    }
    if (block.isEmpty()) {
        return block.error();
    }
    // The picture stretched over the whole drawing area.
    const imaging::RgbBlock painting =
        area.isEmpty() ? imaging::RgbBlock() : imaging::resize(block, area.width(), area.height());
    if (painting.isEmpty()) {
        return area.isEmpty() ? imaging::KitError::BadSize : imaging::KitError::OutOfMemory;
    }
    box.setPicture(painting);
    return imaging::KitError::None;
}

} // namespace

LogoFile logoFileFromPicture(imaging::RgbBlock picture)
{
    imaging::RgbBlock resized = imaging::resize(picture, logoWidth, logoHeight);
    // The source block may be large; it goes as soon as it is resampled.
    picture = imaging::RgbBlock();
    if (resized.isEmpty()) {
        return {{}, imaging::describe(resized.error())};
    }

    // Entry i holds (i, 0, 0, 0) until the colour reduction fills it.
    std::array<quint8, logoColours * 4> palette{};
    for (int i = 0; i < logoColours; ++i) {
        palette[4 * i] = quint8(i);
    }
    std::vector<quint8> indices(size_t(logoWidth) * logoHeight);
    if (imaging::quantize(resized, indices, logoWidth, logoHeight, logoColours, palette) != 1) {
        return {{}, QStringLiteral("the colours could not be reduced to 256")};
    }
    QByteArray bytes = imaging::encodeColormappedBmp(indices, logoWidth, logoHeight, logoBits,
                                                     logoColours, palette);
    if (bytes.isEmpty()) {
        return {{}, QStringLiteral("the logo file could not be put together")};
    }
    return {std::move(bytes), {}};
}

LogoFile makeLogoFile(const QString& sourceHostPath, const QString& kindPath)
{
    const PictureKind kind = pictureKind(kindPath);
    int width = 0;
    int height = 0;
    // A JPEG far larger than the logo is decoded at a reduced scale, but
    // kept at least half as large again as the logo each way: the last
    // reduction to 320 x 400 is then done by the resampling filter rather
    // than the decoder's block averaging, which measurably blurs and shifts
    // detail when it alone has to reach the target.
    imaging::RgbBlock source = readByKind(kind, sourceHostPath, width, height,
                                          QSize(logoWidth * 3 / 2, logoHeight * 3 / 2));
    if (source.isEmpty()) {
        return {{}, readFailure(source.error(), kind)};
    }
    return logoFileFromPicture(std::move(source));
}

void convertToLogo(const platform::Machine& machine, const QString& source,
                   const QString& destination)
{
    const std::optional<QString> host = resolve(machine, source);
    if (!host) {
        return;
    }
    const LogoFile logo = makeLogoFile(*host, source);
    if (!logo.ok()) {
        return;
    }
    // The machine replaces the destination atomically and leaves a
    // read-only one alone, as Windows would.
    (void)platform::writeFile(machine, destination, logo.bytes);
}

void drawPreview(const platform::Machine& machine, const QString& path, PictureCanvas& box,
                 qint32& width, qint32& height, qint16& bits)
{
    drawPreviewAt(resolve(machine, path), path, box, width, height, bits);
}

void loadFullSize(const platform::Machine& machine, const QString& path, PictureCanvas& box)
{
    box.clearPicture();
    const std::optional<QString> host = resolve(machine, path);
    if (!host) {
        return;
    }
    int width = 0;
    int height = 0;
    // The picture loader recognises BMP, GIF and JPEG by their content.
    imaging::RgbBlock block = imaging::readRgbByContent(*host, width, height);
    if (block.isEmpty()) {
        // Only then the reader of the name's kind.
        width = 0;
        height = 0;
        block = readByKind(pictureKind(path), *host, width, height, {});
        if (block.isEmpty()) {
            return;
        }
    }
    // The box takes the picture's own pixel size, and the painting is kept
    // as its picture so that the full-size view can repaint it.
    box.setDrawingSize(block.size());
    box.setPicture(block);
}

void readLogoHeader(const platform::Machine& machine, const QString& path, qint32& width,
                    qint32& height, qint16& bits)
{
    readBmpHeaderAt(resolve(machine, path), width, height, bits);
}

PictureInfo describePicture(const QString& hostPath)
{
    PictureInfo info;
    PictureCanvas box(QSize(logoWidth, logoHeight));
    const imaging::KitError error =
        drawPreviewAt(hostPath, hostPath, box, info.width, info.height, info.bits);
    info.readable = box.hasPicture();
    if (!info.readable) {
        info.failure = readFailure(error, pictureKind(hostPath));
    }
    return info;
}

} // namespace vistamond::pictures
