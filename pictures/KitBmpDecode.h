// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The BMP decoder: Windows and OS/2 bitmaps into plain 0xffRRGGBB pixels in
// one pass, with the size checks made before any pixel is allocated.

#include "pictures/KitDecoded.h"

#include <QByteArrayView>

class QFile;

namespace vistamond::pictures::imaging {

// Decodes a whole BMP file held in memory: information headers of 12
// (Windows 2 and OS/2 1), 16 to 64 (OS/2 2) and 40, 52, 56, 108 and 124
// bytes (Windows); 1, 4, 8, 16, 24 and 32 bits per pixel; RLE8 and RLE4
// with their jumps and line ends; bit fields (after a 40-byte header, with
// or without an alpha mask, or inside a longer one) of any width; rows
// stored top-down; colour tables shorter or longer than the depth indexes.
// A pixel whose index lies past the colour table is black (white for the
// second colour of a 1-bit picture with a one-colour table), and a pixel a
// compressed picture skips has the table's first colour. Alpha is dropped:
// each pixel keeps the colour it stores.
//
// width and height become the picture's size as soon as the header gives it
// (a top-down picture's height without its sign). Errors: WrongFormat for
// anything but a BMP file with a known header, TooLarge past the kit's
// limits, Truncated for rows the file does not hold in full (compressed
// data that ends before its end code), Undecodable for forms that
// are not bitmaps of these kinds (2 or 64 bits, Huffman, RLE24, embedded
// JPEG or PNG, planes other than 1).
DecodedPixels decodeBmp(QByteArrayView bytes, int& width, int& height);

// The same for a file opened by openPictureFile, read from its start; only
// the part of the file the picture needs is read.
DecodedPixels decodeBmpFile(QFile& file, int& width, int& height);

} // namespace vistamond::pictures::imaging
