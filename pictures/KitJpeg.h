// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/ImagingKit.h"

namespace vistamond::pictures::imaging {

// Decodes the JPEG file open in file (read from its start) into a block,
// at the largest of the decoder's reductions (1/2, 1/4, 1/8) that keeps it
// at least decodeAtLeast each way (none for an empty size), turned upright
// by its EXIF orientation. width and height become the upright picture's
// own size once the header is read; checkSize vets the stored size before
// any pixel is allocated. A file that ends before its picture does is
// Truncated.
RgbBlock decodeJpegFile(QFile& file, int& width, int& height, QSize decodeAtLeast,
                        KitError (*checkSize)(qint64, qint64));

} // namespace vistamond::pictures::imaging
