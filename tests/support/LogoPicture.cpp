// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LogoPicture.h"

#include <QBuffer>
#include <QImage>

namespace vistamond::test {

// Encodes a single-colour 320 by 400 BMP in memory; shade is a palette index and must be 0 to 255.
QByteArray logoPicture(int shade)
{
    QImage image(320, 400, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) {
        // Each index gets its own colour: 10 gives (10, 245, 5).
        colours.append(qRgb(i, 255 - i, i / 2));
    }
    image.setColorTable(colours);
    image.fill(uint(shade));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace vistamond::test
