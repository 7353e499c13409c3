// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the pictures meet Qt Gui. The kit and the picture operations hold
// pictures as RGB blocks and need Qt Core only; the windows, the drawn demo
// logos and the tests that paint with QPainter pass through here.

#include "pictures/BootScreen.h"
#include "pictures/ImagingKit.h"

#include <QImage>
#include <QSize>

namespace vistamond::pictures {

// The block as a QImage (Format_RGB32) over the block's own pixels, which
// it keeps alive: nothing is copied until the image is written to. A null
// image for an empty block.
QImage imageOf(const imaging::RgbBlock& block);

// The image's colours as a block, without alpha: a transparent or
// translucent pixel keeps the colour it stores, as a plain bitmap display
// shows it. An empty block (Undecodable) for a null image, OutOfMemory when
// the pixels cannot be allocated.
imaging::RgbBlock blockOf(const QImage& image);

// The screen's indices scaled to the size (BootScreen::indicesScaledTo) as
// an 8-bit image whose colour table is the palette at step 0: the boot
// preview gives a later frame by setting a later palette, without scaling
// again. A null image without a picture or for an empty size.
QImage indexedImage(const BootScreen& screen, QSize size);

namespace imaging {

// Paints the block into the rectangle (x, y, destWidth, destHeight) of the
// canvas, resampled when the block's size differs. pictureWidth and
// pictureHeight are the caller's idea of the block's size; the block's own
// size is what is drawn. The last argument is reserved and ignored. A null
// canvas, an empty block or an empty rectangle paints nothing.
void draw(QImage& canvas, const RgbBlock& rgb, int pictureWidth, int pictureHeight, int x, int y,
          int destWidth, int destHeight, int reserved);

} // namespace imaging

} // namespace vistamond::pictures
