// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"

#include <QSize>
#include <QString>

namespace vistamond::pictures {

// Reads a host file with the decoder of its kind: GIF, JPG, or BMP for
// anything else. width and height receive the picture's own size;
// decodeAtLeast is passed on to the decoder.
imaging::RgbBlock readByKind(PictureKind kind, const QString& hostPath, int& width, int& height,
                             QSize decodeAtLeast);

} // namespace vistamond::pictures
