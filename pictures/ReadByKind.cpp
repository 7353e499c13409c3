// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ReadByKind.h"

namespace vistamond::pictures {

// Hands the file to one decoder chosen by kind alone and returns its block as it comes.
imaging::RgbBlock readByKind(PictureKind kind, const QString& hostPath, int& width, int& height,
                             QSize decodeAtLeast)
{
    switch (kind) {
    case PictureKind::Gif:
        return imaging::readGif(hostPath, width, height, decodeAtLeast);
    case PictureKind::Jpg:
        return imaging::readJpeg(hostPath, width, height, decodeAtLeast);
    case PictureKind::Bmp:
        // A value outside the enumerators would also reach the BMP reader below.
        break;
    }
    return imaging::readBmp(hostPath, width, height, decodeAtLeast);
}

} // namespace vistamond::pictures
