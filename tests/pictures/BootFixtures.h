// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Logo files made byte by byte for the boot preview tests: any pixels, any
// colour table length and any first animated entry.

#include <QByteArray>
#include <QRgb>
#include <QtEndian>
#include <QtGlobal>

#include <functional>

namespace vistamond::test {

// A colour for every entry that no other entry has, so that a frame's
// pixel tells which entry it shows.
inline QRgb distinctColour(int entry)
{
    return qRgb(entry, 255 - entry, (entry * 7) % 256);
}

// A 320 x 400, 8-bit BMP: pixel (x, y), y counted from the top, is
// index(x, y); the colour table holds `entries` colours distinctColour(i)
// and the header declares them (0 for all 256); offset 50 holds
// firstAnimated.
inline QByteArray bootLogo(const std::function<quint8(int, int)>& index, quint32 firstAnimated,
                           int entries = 256)
{
    const int tableBytes = entries * 4;
    const int offset = 14 + 40 + tableBytes;
    QByteArray bmp(offset + 320 * 400, '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bmp.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, quint32(bmp.size()));
    put32(10, quint32(offset));
    put32(14, 40);
    put32(18, 320);
    put32(22, 400);
    put16(26, 1);
    put16(28, 8);
    put32(34, 320 * 400);
    put32(46, entries == 256 ? 0 : quint32(entries));
    put32(50, firstAnimated);
    for (int i = 0; i < entries; ++i) {
        const QRgb c = distinctColour(i);
        bmp[54 + 4 * i] = char(qBlue(c));
        bmp[54 + 4 * i + 1] = char(qGreen(c));
        bmp[54 + 4 * i + 2] = char(qRed(c));
    }
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x)
            bmp[offset + (399 - y) * 320 + x] = char(index(x, y));
    }
    return bmp;
}

// Neighbouring pixels always differ, in both directions, so that any
// smoothing or an off-by-one in the scaling shows; the bottom rows use the
// top entries, as an animated bar does.
inline quint8 busyIndex(int x, int y)
{
    return y >= 392 ? quint8(236 + x % 20) : quint8((x + 3 * y) % 236);
}

} // namespace vistamond::test
