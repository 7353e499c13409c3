// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/KitDecoded.h"

#include <cstdlib>

namespace vistamond::pictures::imaging {

// Sizes are checked by checkPictureSize before allocateDecodedPixels takes the buffer from malloc,
// which releaseDecodedPixels gives back with free.
void releaseDecodedPixels(void* pixels)
{
    std::free(pixels);
}

KitError checkPictureSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0) {
        return KitError::Undecodable;
    }
    if (width > maxPictureSide || height > maxPictureSide) {
        return KitError::TooLarge;
    }
    // Four bytes a pixel: 1000 x 500 needs 2000000. The side limits tested first bound this
    // product.
    if (width * height * 4 > maxPictureBytes) {
        return KitError::TooLarge;
    }
    return KitError::None;
}

uchar* allocateDecodedPixels(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // Widened before multiplying, so the product is not formed in int; the pixels start
    // uninitialised.
    return static_cast<uchar*>(std::malloc(size_t(width) * size_t(height) * 4));
}

} // namespace vistamond::pictures::imaging
