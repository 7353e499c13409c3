// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The logo format: the one picture format of the system's three screens and
// of every member of a logo set. A Windows BMP file, 320 x 400 pixels, 8 bits
// per pixel, a 256-entry colour table (blue, green, red, 0), 400 rows of 320
// one-byte indices stored bottom-up.

#include <QByteArray>
#include <QString>

namespace vistamond::pictures {

inline constexpr int logoWidth = 320;
inline constexpr int logoHeight = 400;
inline constexpr int logoBits = 8;
inline constexpr int logoColours = 256;
// File header (14 bytes), information header (40), colour table, pixels.
inline constexpr int logoPixelOffset = 14 + 40 + logoColours * 4;
inline constexpr int logoFileSize = logoPixelOffset + logoWidth * logoHeight;

// Where the header fields that tell a logo lie in any BMP file.
inline constexpr int bmpWidthOffset = 18;  // 32-bit
inline constexpr int bmpHeightOffset = 22; // 32-bit
inline constexpr int bmpBitsOffset = 28;   // 16-bit

// Whether the header fields say 320 x 400 pixels at 8 bits.
inline constexpr bool hasLogoHeader(qint32 width, qint32 height, qint16 bits)
{
    return width == logoWidth && height == logoHeight && bits == logoBits;
}

// The picture kinds, by which a file is read.
enum class PictureKind { Bmp, Gif, Jpg };

// The kind of a path: the last four characters compared without regard to
// case, ".GIF" is GIF, ".JPG" is JPG and anything else is BMP (".SYS",
// ".BMP", but also ".jpeg" and a name without extension).
PictureKind pictureKind(const QString& path);

// "BMP", "GIF" or "JPG".
QString kindName(PictureKind kind);

// The bits per pixel reported for a GIF (8) or a JPG (24); a BMP reports its
// own header's value instead.
int reportedBits(PictureKind kind);

// Whether a file's whole content is exactly a logo file as this program
// writes it: "BM", the sizes and offsets of the format, a 40-byte
// information header for 320 x 400 at 8 bits, no compression, and the file
// as long as the format says. Gives the first rule broken, or an empty text.
QString logoFormatProblem(const QByteArray& file);

} // namespace vistamond::pictures
