// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The GIF decoder: the first frame composed onto the logical screen, in
// plain 0xffRRGGBB pixels, in one pass over the data.

#include "pictures/KitDecoded.h"

#include <QByteArrayView>

class QFile;

namespace vistamond::pictures::imaging {

// Decodes the first frame of a GIF file held in memory onto its logical
// screen, as Qt's reader shows it: a frame smaller than the screen is laid
// on the transparent colour of its own table when it has one, else on the
// global table's background colour, else on black; a transparent pixel
// keeps the colour its table stores; an index past the frame's table is
// white. Interlaced frames, local and global tables, and every code width
// the format allows are read. Data that ends early, or a code the data
// could not hold, ends the frame there: what was decoded is kept, the rest
// is the background (an interlaced frame without transparency shows each
// row it has over the rows it does not yet, as it is drawn while it loads).
//
// width and height become the screen's size as soon as the header gives
// it. Errors: WrongFormat for anything but GIF87a or GIF89a, TooLarge past
// the kit's limits, Undecodable for an empty screen, a file without a
// frame, or one that ends before the frame's data begins.
DecodedPixels decodeGif(QByteArrayView bytes, int& width, int& height);

// The same for a file opened by openPictureFile, read from its start in
// chunks, no further than the first frame's end.
DecodedPixels decodeGifFile(QFile& file, int& width, int& height);

} // namespace vistamond::pictures::imaging
