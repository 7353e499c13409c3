// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ImagingKit.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace vistamond::pictures::imaging {

// Creates pixel blocks, shares their memory between copies and puts errors into words. Allocation
// goes through adopt, which hands the pixels to a shared pointer that frees them with their last
// user. Writing goes through scanLine, which first separates a block from others sharing its
// pixels. Failures travel as blocks without pixels that carry a KitError, which describe turns
// into a sentence.
QString describe(KitError error)
{
    switch (error) {
    case KitError::None:
        return QStringLiteral("no error");
    case KitError::FileNotFound:
        return QStringLiteral("the file does not exist");
    case KitError::CannotOpen:
        return QStringLiteral("the file cannot be opened for reading");
    case KitError::NotAFile:
        return QStringLiteral("it is not a regular file (a folder, device, FIFO or socket is never "
                              "read as a picture)");
    case KitError::Truncated:
        return QStringLiteral("the file is cut off: it ends before the picture it declares");
    case KitError::WrongFormat:
        return QStringLiteral("the file is not a picture of this kind");
    case KitError::Undecodable:
        return QStringLiteral("the picture is damaged or uses a form that cannot be decoded");
    case KitError::TooLarge:
        return QStringLiteral("the picture is too large (more than %1 pixels across or high, "
                              "or more than %2 MiB of pixels)")
            .arg(maxPictureSide)
            .arg(maxPictureBytes / (1024 * 1024));
    case KitError::BadSize:
        return QStringLiteral("the requested size is not usable");
    case KitError::OutOfMemory:
        return QStringLiteral("there is not enough memory for the picture");
    }
    return QStringLiteral("unknown error");
}

namespace {

void freePixels(Pixel* pixels)
{
    std::free(pixels);
}

} // namespace

RgbBlock RgbBlock::allocate(int width, int height)
{
    if (width <= 0 || height <= 0 || width > maxPictureSide || height > maxPictureSide) {
        return failure(KitError::BadSize);
    }
    // Widened to 64 bits before multiplying, because a product of two sides and the pixel size can
    // overflow an int.
    if (qint64(width) * height * qint64(sizeof(Pixel)) > maxPictureBytes) {
        return failure(KitError::TooLarge);
    }
    auto* pixels = static_cast<Pixel*>(std::malloc(size_t(width) * size_t(height) * sizeof(Pixel)));
    if (!pixels) {
        return failure(KitError::OutOfMemory);
    }
    return adopt(pixels, width, height, width);
}

// Takes ownership of pixels, which must come from malloc, even on failure: the caller must not
// free them afterwards. The stride counts pixels, not bytes.
RgbBlock RgbBlock::adopt(Pixel* pixels, int width, int height, std::ptrdiff_t stride)
{
    if (!pixels) {
        return failure(KitError::OutOfMemory);
    }
    if (width <= 0 || height <= 0 || stride < width) {
        std::free(pixels);
        return failure(KitError::BadSize);
    }
    RgbBlock block;
    try {
        block.m_pixels = std::shared_ptr<Pixel>(pixels, freePixels);
    } catch (const std::bad_alloc&) {
        // The shared pointer frees the pixels itself when it cannot be made.
        return failure(KitError::OutOfMemory);
    }
    block.m_width = width;
    block.m_height = height;
    block.m_stride = stride;
    return block;
}

// The caller keeps y within the height. Null means the private copy could not be allocated; the
// block then still shares its old pixels.
Pixel* RgbBlock::scanLine(int y)
{
    if (m_pixels && m_pixels.use_count() > 1) {
        // Another block shares the pixels: this one gets its own copy, rows
        // packed, before it is written.
        RgbBlock copy = allocate(m_width, m_height);
        if (copy.isEmpty()) {
            return nullptr;
        }
        // as_const selects the const overload; a plain call would enter this function again with
        // the pixels still shared, and never end.
        for (int row = 0; row < m_height; ++row) {
            std::copy_n(std::as_const(*this).scanLine(row), m_width,
                        copy.m_pixels.get() + std::ptrdiff_t(row) * m_width);
        }
        m_pixels = std::move(copy.m_pixels);
        // Rows are now packed: at width 5 and stride 8, row 2 moves from offset 16 to 10.
        m_stride = m_width;
    }
    return m_pixels.get() + std::ptrdiff_t(y) * m_stride;
}

RgbBlock RgbBlock::failure(KitError error)
{
    RgbBlock block;
    // None becomes Undecodable, so a failed block always names a reason.
    block.m_error = error == KitError::None ? KitError::Undecodable : error;
    return block;
}

} // namespace vistamond::pictures::imaging
