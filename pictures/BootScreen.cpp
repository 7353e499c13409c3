// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/BootScreen.h"

#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace vistamond::pictures {
namespace {

// Decodes a 320 x 400, 8-bit start-up bitmap and draws it at a given step of its palette rotation.
// fromFile reads a bounded number of bytes for fromBytes, which checks the headers, then fills the
// palette, the top-down indices and the first animated entry, or notes why it failed or stays
// still. contentAt and frameAt scale the indices and colour them through paletteAt, so a step
// changes colours and never pixel positions.
constexpr int fileHeaderSize = 14;
// The information header must reach the field at offset 50.
constexpr int minimumInfoHeaderSize = 40;

} // namespace

// Entries below first keep their colours; the others take the colour shift places higher, wrapping
// after 255. With first 236 and one step, 236 takes the colour of 237, and 255 that of 236.
Palette rotatedPalette(const Palette& palette, int first, qint64 steps)
{
    if (first < 1 || first > 255) {
        return palette;
    }
    // Lies in 1 to 255, so the remainders below never divide by zero. With 20 entries, a step of
    // -1 becomes a shift of 19.
    const int count = 256 - first;
    // A negative step count turns the other way, still inside the range.
    const int shift = int(((steps % count) + count) % count);
    Palette rotated = palette;
    for (int i = first; i < 256; ++i) {
        rotated[size_t(i)] = palette[size_t(first + (i - first + shift) % count)];
    }
    return rotated;
}

QRect bootDisplayRect(QSize area)
{
    if (area.isEmpty()) {
        return {};
    }
    // As high as the area allows while 4:3 of that height still fits its
    // width, and as wide as 4:3 of that height; the products are taken in
    // 64 bits so that no area overflows them.
    const qint64 height = std::min<qint64>(area.height(), qint64(area.width()) * 3 / 4);
    // 1920 x 1080 gives 1440 x 1080 at left 240; 1000 x 1000 gives 1000 x 750 at top 125. An area
    // 1 pixel wide rounds to height 0, an empty rectangle.
    const qint64 width = height * 4 / 3;
    return QRect(int((area.width() - width) / 2), int((area.height() - height) / 2), int(width),
                 int(height));
}

BootScreen BootScreen::fromFile(const QString& hostPath)
{
    QFile file;
    if (!QFile::exists(hostPath)) {
        BootScreen screen;
        screen.m_failure = QStringLiteral("there is no file at %1").arg(hostPath);
        return screen;
    }
    // Opened as every picture is, so that a FIFO or a device is refused
    // instead of blocking or being read without end.
    if (const imaging::KitError error = imaging::openPictureFile(hostPath, file);
        error != imaging::KitError::None) {
        BootScreen screen;
        screen.m_failure =
            QStringLiteral("the file cannot be opened: %1").arg(imaging::describe(error));
        return screen;
    }
    // A logo file is 129078 bytes; anything far larger is not one, and is
    // not read whole.
    return fromBytes(file.read(qint64(logoFileSize) * 4));
}

// Each refusal comes before any colour or pixel is stored. A picture that decodes but cannot run
// its declared animation is no failure: it comes back still, with a reason.
BootScreen BootScreen::fromBytes(const QByteArray& file)
{
    BootScreen screen;
    const auto fail = [&](const QString& why) {
        screen.m_failure = why;
        return screen;
    };
    const qsizetype size = file.size();
    // These 54 bytes cover each fixed header field read below, up to the four bytes at offset 50.
    if (size < fileHeaderSize + minimumInfoHeaderSize || !file.startsWith("BM")) {
        return fail(QStringLiteral("the file is not a BMP picture"));
    }
    const auto u16 = [&](int offset) {
        return qFromLittleEndian<quint16>(file.constData() + offset);
    };
    const auto u32 = [&](int offset) {
        return qFromLittleEndian<quint32>(file.constData() + offset);
    };
    const quint32 infoSize = u32(14);
    // The upper bound also keeps the sum of both header sizes from wrapping in the pixel offset
    // check.
    if (infoSize < quint32(minimumInfoHeaderSize) || infoSize > quint32(size - fileHeaderSize)) {
        return fail(QStringLiteral("the BMP information header is not the Windows form"));
    }
    // Read as signed, because a top-down BMP stores a negative height: -400 is refused here, and
    // the row flip below relies on that.
    if (qint32(u32(bmpWidthOffset)) != logoWidth || qint32(u32(bmpHeightOffset)) != logoHeight) {
        return fail(QStringLiteral("the picture is %1 x %2 pixels, not 320 x 400 stored bottom-up")
                        .arg(qint32(u32(bmpWidthOffset)))
                        .arg(qint32(u32(bmpHeightOffset))));
    }
    if (u16(26) != 1 || u16(bmpBitsOffset) != logoBits) {
        return fail(
            QStringLiteral("the picture has %1 bits per pixel, not 8").arg(u16(bmpBitsOffset)));
    }
    // Run-length coded rows vary in length, while the copy below needs exactly 320 bytes for each.
    if (u32(30) != 0) {
        return fail(QStringLiteral("the pixels are compressed"));
    }

    // The pixels: 320 bytes a row (already a multiple of 4), bottom-up.
    const quint32 pixelOffset = u32(10);
    const qint64 pixelBytes = qint64(logoWidth) * logoHeight;
    if (pixelOffset < quint32(fileHeaderSize) + infoSize ||
        qint64(pixelOffset) + pixelBytes > size) {
        return fail(QStringLiteral("the file is too short for 320 x 400 pixels"));
    }

    // The colour table lies between the headers and the pixels, and holds
    // the entries the header declares (0 meaning all 256). Only entries
    // that are really there are read; the rest stay black.
    const quint32 declared = u32(46);
    const qint64 tableStart = fileHeaderSize + qint64(infoSize);
    const qint64 wanted = declared == 0 ? 256 : std::min<qint64>(declared, 256);
    // The room before the pixels limits the count too: after 54 bytes of headers, pixels at 1078
    // leave (1078 - 54) / 4 = 256 entries, pixels at 118 only 16.
    const qint64 present = std::min<qint64>(wanted, (qint64(pixelOffset) - tableStart) / 4);
    screen.m_palette.fill(imaging::rgbPixel(0, 0, 0));
    for (qint64 i = 0; i < present; ++i) {
        const auto* entry = reinterpret_cast<const quint8*>(file.constData() + tableStart + 4 * i);
        screen.m_palette[size_t(i)] = imaging::rgbPixel(entry[2], entry[1], entry[0]);
    }

    screen.m_indices.resize(size_t(pixelBytes));
    for (int y = 0; y < logoHeight; ++y) {
        // Row 0 of the indices comes from the last row in the file, 399.
        const char* row = file.constData() + pixelOffset + qint64(logoHeight - 1 - y) * logoWidth;
        std::copy_n(reinterpret_cast<const quint8*>(row), logoWidth,
                    screen.m_indices.begin() + qint64(y) * logoWidth);
    }

    // The picture is accepted from here on, and the rest only decides whether it moves. The
    // declared value is kept even when it cannot be used; m_firstAnimated is set only for 1 to 255
    // over a full table.
    screen.m_declaredFirst = u32(bmpFirstAnimatedOffset);
    screen.m_failure.clear();
    if (screen.m_declaredFirst == 0) {
        return screen;
    }
    if (screen.m_declaredFirst > 255) {
        screen.m_stillReason =
            QStringLiteral("the first animated palette entry is %1, past the last entry, 255")
                .arg(screen.m_declaredFirst);
        return screen;
    }
    if (present < 256) {
        screen.m_stillReason =
            QStringLiteral("the colour table has %1 of the 256 entries an animation rotates; "
                           "the missing ones show black")
                .arg(present);
        return screen;
    }
    screen.m_firstAnimated = int(screen.m_declaredFirst);
    return screen;
}

// Turns the stored palette afresh, so steps count from the file's own colours and may be asked for
// in any order.
Palette BootScreen::paletteAt(qint64 step) const
{
    return rotatedPalette(m_palette, m_firstAnimated, step);
}

std::vector<quint8> BootScreen::indicesScaledTo(QSize size) const
{
    if (!hasPicture() || size.isEmpty() || size.width() > imaging::maxPictureSide ||
        size.height() > imaging::maxPictureSide) {
        return {};
    }
    std::vector<quint8> scaled(size_t(size.width()) * size_t(size.height()));
    // Nearest neighbour: each target pixel takes the source pixel its
    // position falls in, so no colour is mixed with another.
    std::vector<int> sourceColumn(size_t(size.width()));
    // Worked out once, as it is the same for each row. At width 640, columns 0 and 1 take source
    // column 0, and column 639 takes 319, the last.
    for (int x = 0; x < size.width(); ++x) {
        sourceColumn[size_t(x)] = int(qint64(x) * logoWidth / size.width());
    }
    for (int y = 0; y < size.height(); ++y) {
        const quint8* source =
            m_indices.data() + qint64(qint64(y) * logoHeight / size.height()) * logoWidth;
        quint8* target = scaled.data() + size_t(y) * size_t(size.width());
        for (int x = 0; x < size.width(); ++x) {
            target[x] = source[sourceColumn[size_t(x)]];
        }
    }
    return scaled;
}

// Fills the whole of bootContentSize, without frameAt's black surround, and returns a failure
// where frameAt would give a black frame.
imaging::RgbBlock BootScreen::contentAt(qint64 step) const
{
    const std::vector<quint8> picture = indicesScaledTo(bootContentSize);
    if (picture.empty()) {
        return imaging::RgbBlock::failure(imaging::KitError::Undecodable);
    }
    imaging::RgbBlock content =
        imaging::RgbBlock::allocate(bootContentSize.width(), bootContentSize.height());
    const Palette palette = paletteAt(step);
    // A failed allocation skips the loop and is returned as it is.
    for (int y = 0; content && y < bootContentSize.height(); ++y) {
        const quint8* source = picture.data() + size_t(y) * size_t(bootContentSize.width());
        imaging::Pixel* target = content.scanLine(y);
        for (int x = 0; x < bootContentSize.width(); ++x) {
            target[x] = palette[source[x]];
        }
    }
    return content;
}

imaging::RgbBlock BootScreen::frameAt(qint64 step, QSize size) const
{
    if (size.isEmpty()) {
        return imaging::RgbBlock::failure(imaging::KitError::BadSize);
    }
    imaging::RgbBlock frame = imaging::RgbBlock::allocate(size.width(), size.height());
    if (frame.isEmpty()) {
        return frame;
    }
    // Black goes in first: it is the border around the 4:3 picture, and the entire frame when
    // there is no picture or the display area rounds to nothing.
    for (int y = 0; y < size.height(); ++y) {
        std::fill_n(frame.scanLine(y), size.width(), imaging::rgbPixel(0, 0, 0));
    }
    const QRect area = bootDisplayRect(size);
    const std::vector<quint8> picture = indicesScaledTo(area.size());
    if (picture.empty()) {
        return frame;
    }
    const Palette palette = paletteAt(step);
    for (int y = 0; y < area.height(); ++y) {
        const quint8* source = picture.data() + size_t(y) * size_t(area.width());
        imaging::Pixel* target = frame.scanLine(area.top() + y) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            target[x] = palette[source[x]];
        }
    }
    return frame;
}

// Runs the full decoding, so the answer follows the same rules as the drawing. A file that fails
// gives a default result without the failure text.
AnimationRange animationRange(const QByteArray& file)
{
    const BootScreen screen = BootScreen::fromBytes(file);
    if (!screen.hasPicture()) {
        return {};
    }
    return {screen.firstAnimated(), screen.stillReason()};
}

} // namespace vistamond::pictures
