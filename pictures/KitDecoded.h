// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the kit's own decoders (KitBmpDecode.h, KitGifDecode.h) give: plain
// 0xffRRGGBB pixels in a buffer of their own, with nothing of Qt Gui, so that
// the verbs that draw no window can decode pictures too.

#include "pictures/ImagingKit.h"

#include <QtGlobal>

#include <cstddef>

namespace vistamond::pictures::imaging {

// A decoded picture: width x height pixels, 0xffRRGGBB each, rows top-down
// and stride bytes apart, in a buffer from std::malloc that the receiver
// takes over and frees with std::free (releaseDecodedPixels, which fits
// QImage's cleanup function). A failure has no pixels and says why.
struct DecodedPixels {
    uchar* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    KitError error = KitError::None;
};

void releaseDecodedPixels(void* pixels);

// Whether a picture of this size may be decoded at all: Undecodable for an
// empty side, TooLarge past maxPictureSide or maxPictureBytes, else None.
KitError checkPictureSize(qint64 width, qint64 height);

// The buffer for a picture of the size, or null when there is no memory for
// it. The size must have been checked against the kit's limits.
uchar* allocateDecodedPixels(int width, int height);

} // namespace vistamond::pictures::imaging
