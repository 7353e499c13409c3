// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/KitBmpDecode.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace vistamond::pictures::imaging {
namespace {

constexpr size_t fileHeaderSize = 14;
constexpr quint32 coreHeaderSize = 12;
constexpr quint32 os2MinimumHeaderSize = 16;
constexpr quint32 infoHeaderSize = 40;
constexpr quint32 os2HeaderSize = 64;
// The most of a file's start the header, its bit masks and a colour table
// can take: a 124-byte header, four masks and 256 entries of 4 bytes.
constexpr size_t headerReadSize = fileHeaderSize + 124 + 16 + 256 * 4;

constexpr quint32 compressionRgb = 0;
constexpr quint32 compressionRle8 = 1;
constexpr quint32 compressionRle4 = 2;
constexpr quint32 compressionBitfields = 3;
constexpr quint32 compressionAlphaBitfields = 6;

constexpr quint32 black = 0xff000000u;
constexpr quint32 white = 0xffffffffu;

// Little-endian fields; a field past the end reads as 0.
struct Bytes {
    const uchar* data;
    size_t size;

    quint16 le16(size_t at) const
    {
        return at + 2 <= size ? quint16(data[at] | data[at + 1] << 8) : 0;
    }
    quint32 le32(size_t at) const
    {
        return at + 4 <= size ? quint32(data[at]) | quint32(data[at + 1]) << 8 |
                                    quint32(data[at + 2]) << 16 | quint32(data[at + 3]) << 24
                              : 0;
    }
};

// A value of `bits` bits (1 to 8) widened to 8 by repeating its bits, so
// that the largest value becomes 255 and 0 stays 0.
quint8 widen(quint32 value, int bits)
{
    quint32 result = value << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2) {
        result |= result >> filled;
    }
    return quint8(result);
}

// One colour channel of a pixel with bit masks. A channel wider than 8 bits
// keeps its top 8.
class Channel {
public:
    void setMask(quint32 mask)
    {
        m_mask = mask;
        m_scale.fill(0);
        if (mask == 0) {
            return;
        }
        m_shift = std::countr_zero(mask);
        int bits = std::bit_width(mask >> m_shift);
        if (bits > 8) {
            m_shift += bits - 8;
            bits = 8;
        }
        for (quint32 value = 0; value < (1u << bits); ++value) {
            m_scale[value] = widen(value, bits);
        }
    }
    quint32 operator()(quint32 pixel) const
    {
        return m_scale[((pixel & m_mask) >> m_shift) & 0xff];
    }

private:
    quint32 m_mask = 0;
    int m_shift = 0;
    std::array<quint8, 256> m_scale{};
};

// What the header says about where the pixels are and how they are stored.
struct Layout {
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    quint16 bits = 0;
    quint32 compression = compressionRgb;
    // The colour table, as 0xffRRGGBB for every index the depth allows.
    std::array<quint32, 256> colours{};
    quint32 masks[3] = {};
    size_t pixelStart = 0;
    size_t stride = 0;
};

bool isRle(const Layout& layout)
{
    return layout.compression == compressionRle8 || layout.compression == compressionRle4;
}

// Reads the headers and the colour table. The order of the checks is the
// order in which a reader learns what it needs: the size first, then the
// form, then whether the file holds it.
KitError readLayout(Bytes in, Layout& layout, int& width, int& height)
{
    if (in.size < fileHeaderSize + 4 || in.data[0] != 'B' || in.data[1] != 'M') {
        return KitError::WrongFormat;
    }
    const quint32 pixelOffset = in.le32(10);
    const quint32 headerSize = in.le32(14);
    const bool core = headerSize == coreHeaderSize;
    if (!core && headerSize < os2MinimumHeaderSize) {
        return KitError::WrongFormat;
    }
    // Windows has headers of 40, 52, 56, 108 and 124 bytes; OS/2 2 has any
    // length from 16 to 64 bytes, its fields past the first 40 its own.
    const bool windows = headerSize == infoHeaderSize || headerSize == 52 || headerSize == 56 ||
                         headerSize == 108 || headerSize == 124;
    const bool os2 = !core && !windows && headerSize <= os2HeaderSize;
    const size_t needed = fileHeaderSize + std::min<size_t>(headerSize, infoHeaderSize);
    if (in.size < needed) {
        return KitError::WrongFormat;
    }
    quint16 planes = 0;
    quint32 coloursUsed = 0;
    if (core) {
        layout.width = in.le16(18);
        layout.height = in.le16(20);
        planes = in.le16(22);
        layout.bits = in.le16(24);
    } else {
        layout.width = qint32(in.le32(18));
        const qint64 signedHeight = qint32(in.le32(22));
        layout.topDown = signedHeight < 0;
        layout.height = signedHeight < 0 ? -signedHeight : signedHeight;
        planes = in.le16(26);
        layout.bits = in.le16(28);
        // Fields past a short OS/2 header's end are zero.
        if (headerSize >= 20) {
            layout.compression = in.le32(30);
        }
        if (headerSize >= 36) {
            coloursUsed = in.le32(46);
        }
    }
    if (layout.width > 0 && layout.height > 0) {
        width = int(std::min<qint64>(layout.width, INT_MAX));
        height = int(std::min<qint64>(layout.height, INT_MAX));
    }
    if (const KitError error = checkPictureSize(layout.width, layout.height);
        error != KitError::None) {
        return error;
    }
    if (!core && !windows && !os2) {
        // A header length no version has: its fields cannot be trusted.
        return KitError::Undecodable;
    }

    const quint16 bits = layout.bits;
    const quint32 compression = layout.compression;
    const bool directBits = bits == 16 || bits == 32;
    bool valid = planes == 1;
    switch (compression) {
    case compressionRgb:
        valid = valid &&
                (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
        break;
    case compressionRle8:
        valid = valid && bits == 8;
        break;
    case compressionRle4:
        valid = valid && bits == 4;
        break;
    case compressionBitfields:
        // For OS/2 the value means Huffman coding.
        valid = valid && directBits && !os2;
        break;
    case compressionAlphaBitfields:
        valid = valid && directBits && !os2;
        break;
    default:
        valid = false;
    }
    if (!valid) {
        return KitError::Undecodable;
    }

    size_t tableStart = fileHeaderSize + headerSize;
    const bool masked =
        compression == compressionBitfields || compression == compressionAlphaBitfields;
    if (masked) {
        // Inside a header of 52 bytes or more, else right after it.
        const size_t at = headerSize >= 52 ? fileHeaderSize + infoHeaderSize : tableStart;
        if (headerSize < 52) {
            tableStart += compression == compressionAlphaBitfields ? 16 : 12;
        }
        if (at + 12 > in.size) {
            return KitError::Truncated;
        }
        for (int i = 0; i < 3; ++i) {
            layout.masks[i] = in.le32(at + 4 * size_t(i));
            if (layout.masks[i] == 0xffffffffu) {
                return KitError::Undecodable;
            }
        }
    } else if (bits == 16) {
        layout.masks[0] = 0x7c00;
        layout.masks[1] = 0x03e0;
        layout.masks[2] = 0x001f;
    } else {
        layout.masks[0] = 0x00ff0000;
        layout.masks[1] = 0x0000ff00;
        layout.masks[2] = 0x000000ff;
    }

    size_t tableEnd = tableStart;
    if (bits <= 8) {
        const quint32 depthColours = 1u << bits;
        const bool implied = coloursUsed == 0 || coloursUsed > depthColours;
        quint32 count = implied ? depthColours : coloursUsed;
        const size_t entrySize = core ? 3 : 4;
        tableEnd = tableStart + count * entrySize;
        // A table whose size the header does not give (an OS/2 1 header
        // never does) ends where the pixels begin when they begin inside
        // it: writers shorten the table to the colours they use.
        if (implied && pixelOffset > tableStart && pixelOffset < tableEnd) {
            count = quint32((pixelOffset - tableStart) / entrySize);
            tableEnd = tableStart + count * entrySize;
        }
        if (tableEnd > in.size) {
            return KitError::Truncated;
        }
        layout.colours.fill(black);
        for (quint32 i = 0; i < count; ++i) {
            const uchar* entry = in.data + tableStart + i * entrySize;
            layout.colours[i] = black | quint32(entry[2]) << 16 | quint32(entry[1]) << 8 | entry[0];
        }
        // A 1-bit picture's second colour, when the table has only one, is
        // white (black and white being what a 1-bit picture means).
        if (bits == 1 && count == 1) {
            layout.colours[1] = white;
        }
    }
    // The pixels start where the file header says, unless that lies inside
    // the headers or the colour table: then right after them.
    layout.pixelStart = std::max<size_t>(pixelOffset, tableEnd);
    layout.stride = (size_t(layout.width) * bits + 31) / 32 * 4;
    return KitError::None;
}

// The bytes of the file a picture of this layout needs from its start:
// the uncompressed rows in full; for compressed rows, at most what the
// longest sensible encoding of them takes.
size_t neededBytes(const Layout& layout)
{
    const size_t pixels = size_t(layout.width) * size_t(layout.height);
    if (isRle(layout)) {
        return layout.pixelStart + 2 * pixels + 4 * size_t(layout.height) + 64 * 1024;
    }
    return layout.pixelStart + layout.stride * size_t(layout.height);
}

quint32* outputRow(const Layout& layout, uchar* pixels, size_t fileRow)
{
    const size_t row = layout.topDown ? fileRow : size_t(layout.height) - 1 - fileRow;
    return reinterpret_cast<quint32*>(pixels + row * size_t(layout.width) * 4);
}

void decodeIndexedRow(const Layout& layout, const uchar* in, quint32* out)
{
    const size_t width = size_t(layout.width);
    const quint32* colours = layout.colours.data();
    switch (layout.bits) {
    case 1:
        for (size_t x = 0; x < width; ++x) {
            out[x] = colours[(in[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4:
        for (size_t x = 0; x + 1 < width; x += 2) {
            out[x] = colours[in[x >> 1] >> 4];
            out[x + 1] = colours[in[x >> 1] & 0x0f];
        }
        if (width & 1) {
            out[width - 1] = colours[in[width >> 1] >> 4];
        }
        break;
    default:
        for (size_t x = 0; x < width; ++x) {
            out[x] = colours[in[x]];
        }
        break;
    }
}

void decodeUncompressed(const Layout& layout, const uchar* in, uchar* pixels)
{
    const size_t width = size_t(layout.width);
    const size_t height = size_t(layout.height);
    const bool plain24 = layout.bits == 24;
    const bool plain32 = layout.bits == 32 && layout.masks[0] == 0x00ff0000 &&
                         layout.masks[1] == 0x0000ff00 && layout.masks[2] == 0x000000ff;
    Channel red;
    Channel green;
    Channel blue;
    if (layout.bits == 16 || (layout.bits == 32 && !plain32)) {
        red.setMask(layout.masks[0]);
        green.setMask(layout.masks[1]);
        blue.setMask(layout.masks[2]);
    }
    for (size_t row = 0; row < height; ++row) {
        const uchar* source = in + row * layout.stride;
        quint32* out = outputRow(layout, pixels, row);
        if (layout.bits <= 8) {
            decodeIndexedRow(layout, source, out);
        } else if (plain24) {
            for (size_t x = 0; x < width; ++x, source += 3) {
                out[x] = black | quint32(source[2]) << 16 | quint32(source[1]) << 8 | source[0];
            }
        } else if (plain32) {
            for (size_t x = 0; x < width; ++x, source += 4) {
                out[x] = black | quint32(source[2]) << 16 | quint32(source[1]) << 8 | source[0];
            }
        } else if (layout.bits == 16) {
            for (size_t x = 0; x < width; ++x, source += 2) {
                const quint32 pixel = quint32(source[0]) | quint32(source[1]) << 8;
                out[x] = black | red(pixel) << 16 | green(pixel) << 8 | blue(pixel);
            }
        } else {
            for (size_t x = 0; x < width; ++x, source += 4) {
                const quint32 pixel = quint32(source[0]) | quint32(source[1]) << 8 |
                                      quint32(source[2]) << 16 | quint32(source[3]) << 24;
                out[x] = black | red(pixel) << 16 | green(pixel) << 8 | blue(pixel);
            }
        }
    }
}

// Run-length encoded rows into one palette index a pixel (file rows in file
// order, indices already 0 where the data skips pixels). The data ends at
// its end-of-picture code or at a jump or line end past the last row; runs
// past a row's end are cut there. Gives false when the bytes end first.
bool decodeRle(const Layout& layout, Bytes in, uchar* indices)
{
    const bool four = layout.compression == compressionRle4;
    const size_t width = size_t(layout.width);
    const size_t height = size_t(layout.height);
    size_t at = layout.pixelStart;
    size_t x = 0;
    size_t y = 0;
    while (y < height) {
        if (at + 2 > in.size) {
            return false;
        }
        const uchar count = in.data[at];
        const uchar value = in.data[at + 1];
        at += 2;
        uchar* row = indices + y * width;
        if (count > 0) {
            const size_t end = std::min(width, x + count);
            if (four) {
                const uchar pair[2] = {uchar(value >> 4), uchar(value & 0x0f)};
                for (size_t i = 0; x < end; ++x, ++i) {
                    row[x] = pair[i & 1];
                }
            } else if (x < end) {
                std::memset(row + x, value, end - x);
            }
            x = std::max(x, end);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (at + 2 > in.size) {
                return false;
            }
            x += in.data[at];
            y += in.data[at + 1];
            at += 2;
        } else {
            // Literal pixels, padded to a whole 16-bit word.
            const size_t literals = value;
            const size_t bytes = four ? (literals + 1) / 2 : literals;
            if (bytes > in.size - at) {
                return false;
            }
            const uchar* source = in.data + at;
            for (size_t i = 0; i < literals; ++i, ++x) {
                const size_t byte = four ? i / 2 : i;
                if (x < width) {
                    row[x] =
                        four ? (i & 1 ? source[byte] & 0x0f : source[byte] >> 4) : source[byte];
                }
            }
            // The padding may be missing after the last run.
            at = std::min(in.size, at + bytes + (bytes & 1));
        }
    }
    return true;
}

} // namespace

DecodedPixels decodeBmp(QByteArrayView bytes, int& width, int& height)
{
    DecodedPixels result;
    const Bytes in{reinterpret_cast<const uchar*>(bytes.data()), size_t(bytes.size())};
    Layout layout;
    result.error = readLayout(in, layout, width, height);
    if (result.error != KitError::None) {
        return result;
    }
    const bool rle = isRle(layout);
    if (rle ? layout.pixelStart >= in.size : neededBytes(layout) > in.size) {
        result.error = KitError::Truncated;
        return result;
    }
    const int w = int(layout.width);
    const int h = int(layout.height);
    uchar* indices = nullptr;
    if (rle) {
        indices = static_cast<uchar*>(std::calloc(size_t(w) * size_t(h), 1));
        if (!indices) {
            result.error = KitError::OutOfMemory;
            return result;
        }
        // A picture whose data ends before its end code is cut off, as
        // an uncompressed one whose rows the file lacks.
        if (!decodeRle(layout, in, indices)) {
            std::free(indices);
            result.error = KitError::Truncated;
            return result;
        }
    }
    uchar* pixels = allocateDecodedPixels(w, h);
    if (!pixels) {
        std::free(indices);
        result.error = KitError::OutOfMemory;
        return result;
    }
    if (rle) {
        Layout rows = layout;
        rows.bits = 8;
        for (size_t row = 0; row < size_t(h); ++row) {
            decodeIndexedRow(rows, indices + row * size_t(w), outputRow(layout, pixels, row));
        }
        std::free(indices);
    } else {
        decodeUncompressed(layout, in.data + layout.pixelStart, pixels);
    }
    result.pixels = pixels;
    result.width = w;
    result.height = h;
    result.stride = size_t(w) * 4;
    return result;
}

DecodedPixels decodeBmpFile(QFile& file, int& width, int& height)
{
    DecodedPixels result;
    if (!file.seek(0)) {
        result.error = KitError::CannotOpen;
        return result;
    }
    // The headers and colour table first: a header longer than any known
    // one (a later version) is read in full too, within reason.
    const QByteArray start = file.peek(qint64(fileHeaderSize + 4));
    const quint32 headerSize =
        Bytes{reinterpret_cast<const uchar*>(start.constData()), size_t(start.size())}.le32(14);
    const size_t headRead = headerReadSize + std::min<size_t>(headerSize, 64 * 1024);
    QByteArray bytes = file.read(qint64(headRead));
    Layout layout;
    result.error =
        readLayout(Bytes{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size())},
                   layout, width, height);
    if (result.error != KitError::None) {
        return result;
    }
    // Only what the picture needs is read, so a large file with a small
    // picture in front costs no more than the picture.
    const qint64 fileSize = file.size();
    const size_t needed = neededBytes(layout);
    if (!isRle(layout) && needed > size_t(fileSize)) {
        result.error = KitError::Truncated;
        return result;
    }
    const qint64 toRead = qint64(std::min<size_t>(needed, size_t(fileSize)));
    if (toRead > bytes.size()) {
        const qsizetype have = bytes.size();
        bytes.resize(qsizetype(toRead));
        const qint64 got = file.read(bytes.data() + have, toRead - have);
        bytes.resize(have + qsizetype(std::max<qint64>(got, 0)));
    }
    return decodeBmp(bytes, width, height);
}

} // namespace vistamond::pictures::imaging
