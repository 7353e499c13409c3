// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A logo file as the PC shows it at start-up. Windows 9x doubles the
// width of the 320 x 400 picture to 640 x 400 and the monitor stretches
// those 400 lines over the full height of its 4:3 screen, so the picture
// fills a 4:3 area with pixels 2 wide and 1.2 high (in 640 x 480 terms).
// The start-up screen moves by palette rotation only: the header field at
// offset 50 (biClrImportant) names the first animated entry, 0 meaning
// none, and each step every entry from there to 255 takes the colour of the
// entry above it while 255 takes the old colour of the first.

#include "pictures/ImagingKit.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace vistamond::pictures {

// One colour per palette entry, 0xffRRGGBB.
using Palette = std::array<imaging::Pixel, 256>;

// Where the header field naming the first animated entry lies.
inline constexpr int bmpFirstAnimatedOffset = 50; // 32-bit

// The PC shows the picture with its width doubled.
inline constexpr QSize bootContentSize(640, 400);

// The size of written frames: the 4:3 VGA screen, on which the 640
// doubled columns land one to one and the 400 lines stretch to 480.
inline constexpr QSize bootFrameSize(640, 480);

// How long one rotation step lasts. Windows does not document its rate. A
// step per tick of the PC's timer (18.2 ticks a second, the clock every
// real-mode program of the time paced itself by) moves the 20 colours of
// the usual bar once across the screen in a little over a second, which
// is how the moving bar of the original start-up screen looks.
inline constexpr int bootStepMilliseconds = 55;

// The palette after `steps` rotation steps of the entries first..255:
// entry i (first <= i <= 255) then holds the colour of entry
// first + ((i - first + steps) mod (256 - first)); entries below first keep
// theirs. A first outside 1..255 rotates nothing.
Palette rotatedPalette(const Palette& palette, int first, qint64 steps);

// The largest 4:3 rectangle centred in an area of the given size: where the
// picture lies when the area is not 4:3 itself, black filling the rest.
QRect bootDisplayRect(QSize area);

// A logo file read for showing as the PC would.
class BootScreen {
public:
    // Reads an uncompressed 8-bit BMP of 320 x 400 pixels. A file that is
    // none gives a screen without a picture whose failure says why. A
    // picture whose animation cannot be run as written (a first animated
    // entry past 255, a colour table shorter than 256 entries) still
    // shows, as a still picture, and stillReason says why it does not move.
    static BootScreen fromFile(const QString& hostPath);
    static BootScreen fromBytes(const QByteArray& file);

    bool hasPicture() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    // The first animated entry, or 0 for a still picture.
    int firstAnimated() const { return m_firstAnimated; }
    bool isAnimated() const { return m_firstAnimated != 0; }
    // Why a file that asks for an animation shows still; empty otherwise.
    QString stillReason() const { return m_stillReason; }
    // The field at offset 50 as the file holds it.
    quint32 declaredFirstAnimated() const { return m_declaredFirst; }

    const Palette& palette() const { return m_palette; }
    Palette paletteAt(qint64 step) const;

    // The 320 x 400 indices, rows top-down; empty without a picture.
    const std::vector<quint8>& indices() const { return m_indices; }

    // The picture's indices scaled to the size by nearest neighbour (no
    // colour is ever blended with another), rows top-down; drawn with the
    // palette of a step they give that step's frame without scaling again
    // (the boot preview window does so, pictures/drawing/PictureImages.h).
    // Empty without a picture or for a size outside 1..maxPictureSide.
    std::vector<quint8> indicesScaledTo(QSize size) const;

    // The 640 x 400 picture the PC gives the monitor at that step.
    imaging::RgbBlock contentAt(qint64 step) const;

    // The frame of that size at that step: black, with the picture scaled
    // by nearest neighbour over bootDisplayRect(size). An empty block for an
    // empty size or one too large for a block.
    imaging::RgbBlock frameAt(qint64 step, QSize size = bootFrameSize) const;

private:
    std::vector<quint8> m_indices;
    Palette m_palette{};
    int m_firstAnimated = 0;
    quint32 m_declaredFirst = 0;
    QString m_stillReason;
    QString m_failure = QStringLiteral("no picture was read");
};

// The animated range a file declares, for the command line: the first
// animated entry (0 for none) and, when the field asks for an animation
// that cannot run, why.
struct AnimationRange {
    int first = 0;
    QString problem;
};
AnimationRange animationRange(const QByteArray& file);

} // namespace vistamond::pictures
