// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The imaging kit: decoding BMP, GIF and JPEG files into RGB blocks,
// resampling, colour reduction to a 256-colour palette and writing 8-bit
// BMP files. The picture operations (PictureOperations.h) decide which of
// these runs when; the kit itself knows nothing of logos, machines or drive
// paths: every path here is a host path. It needs Qt Core only, so that the
// verbs that draw no window load no more; the windows' side reaches a block
// as a QImage through pictures/drawing/PictureImages.h.

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vistamond::pictures::imaging {

// Why a kit function gave an empty block.
enum class KitError {
    None,
    FileNotFound, // no file at the path
    CannotOpen,   // the file exists but cannot be opened for reading
    NotAFile,     // a folder, device, FIFO or socket: only regular files are read
    Truncated,    // the file ends before the picture its header declares
    WrongFormat,  // the content is not a picture of the reader's own format
    Undecodable,  // the header is recognised but the picture cannot be decoded
    TooLarge,     // wider or higher than maxPictureSide, or over maxPictureBytes
    BadSize,      // a requested size of zero, negative or above maxPictureSide
    OutOfMemory,
};

// A short English description of an error, such as "not a GIF picture".
QString describe(KitError error);

// Opens a picture file for reading without ever blocking or creating it:
// the open does not wait on a FIFO, and anything but a regular file (a
// folder, a device such as /dev/zero, a FIFO, a socket) is refused before a
// byte is read. Every reader opens its file this way.
KitError openPictureFile(const QString& path, QFile& file);

// Pictures are refused before any pixel is allocated when a side exceeds
// this (the kit reports sizes in 16-bit values) ...
inline constexpr int maxPictureSide = 32767;
// ... or when their declared size would need more than this as RGB block.
inline constexpr qint64 maxPictureBytes = qint64(256) * 1024 * 1024;

// One pixel of a block: 0xffRRGGBB.
using Pixel = std::uint32_t;

inline constexpr Pixel rgbPixel(int red, int green, int blue)
{
    return 0xff000000u | (Pixel(red & 0xff) << 16) | (Pixel(green & 0xff) << 8) |
           Pixel(blue & 0xff);
}
inline constexpr int redOf(Pixel pixel)
{
    return int((pixel >> 16) & 0xff);
}
inline constexpr int greenOf(Pixel pixel)
{
    return int((pixel >> 8) & 0xff);
}
inline constexpr int blueOf(Pixel pixel)
{
    return int(pixel & 0xff);
}

// A picture held as RGB data, one Pixel (0xffRRGGBB) a pixel, rows top-down
// (the layout of QImage::Format_RGB32, so the windows show a block without
// converting it). The pixels are shared between copies of a block and
// copied only when one of them is written through scanLine(); a failure is
// an empty block that says why it is empty.
class RgbBlock {
public:
    RgbBlock() = default;
    // A block of that size whose pixels are not yet set, or an empty one
    // (BadSize for a side outside 1..maxPictureSide, TooLarge over
    // maxPictureBytes, OutOfMemory when it cannot be allocated).
    static RgbBlock allocate(int width, int height);
    // Takes over pixels allocated with std::malloc (freed with std::free,
    // also when this fails), stride pixels a row apart. The alpha byte of
    // every pixel must be 0xff.
    static RgbBlock adopt(Pixel* pixels, int width, int height, std::ptrdiff_t stride);
    static RgbBlock failure(KitError error);

    bool isEmpty() const { return !m_pixels; }
    explicit operator bool() const { return !isEmpty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    QSize size() const { return QSize(m_width, m_height); }
    // Pixels from one row to the next.
    std::ptrdiff_t stride() const { return m_stride; }
    // None for a block that holds pixels.
    KitError error() const { return m_error; }

    const Pixel* scanLine(int y) const { return m_pixels.get() + std::ptrdiff_t(y) * m_stride; }
    // The row to write; the pixels are first copied if another block shares
    // them. Gives nullptr when that copy cannot be allocated.
    Pixel* scanLine(int y);
    Pixel pixel(int x, int y) const { return scanLine(y)[x]; }
    // The shared pixels, for a wrapper that keeps them alive (the windows'
    // QImage of a block).
    const std::shared_ptr<Pixel>& sharedPixels() const { return m_pixels; }

private:
    std::shared_ptr<Pixel> m_pixels;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;
    KitError m_error = KitError::None;
};

// The readers. Each reads its own format only, whatever the file is named
// and whatever else its content might be (the BMP reader refuses a JPEG
// file). They set width and height to the picture's own size as soon as the
// file's header gives it, so a picture refused as too large still reports
// its size; a file that cannot be opened or recognised leaves them alone.
//
// decodeAtLeast lets a reader that can decode at a reduced size (JPEG's own
// scaled decoding) give a smaller block, never smaller than that size in
// either direction; width and height stay the picture's own. An empty size
// asks for the full size.
//
// readBmp reads Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and
// 32 bits per pixel, RLE4, RLE8, bit fields, top-down rows, and the 52- and
// 56-byte information headers (the details in KitBmpDecode.h). readGif
// reads the first frame (KitGifDecode.h).
// readJpeg turns the picture upright by its EXIF orientation, as
// photo viewers show it; width and height are then the upright size.
RgbBlock readBmp(const QString& path, int& width, int& height, QSize decodeAtLeast = {});
RgbBlock readJpeg(const QString& path, int& width, int& height, QSize decodeAtLeast = {});
RgbBlock readGif(const QString& path, int& width, int& height, QSize decodeAtLeast = {});

// Reads a BMP, GIF or JPEG file recognised by its content, with the reader
// of that format; any other content is WrongFormat. This is what loads a
// picture whose name does not tell its format ("LOGO.SYS").
RgbBlock readRgbByContent(const QString& path, int& width, int& height, QSize decodeAtLeast = {});

// The block resampled to exactly newWidth x newHeight, the aspect ratio not
// kept, with a Lanczos filter widened to the output pixel's footprint when
// shrinking, so that every source pixel counts and fine detail does not
// alias.
RgbBlock resize(const RgbBlock& source, int newWidth, int newHeight);

// How the colour reduction trades speed for quality.
struct QuantizeOptions {
    // libimagequant's speed for choosing the palette, 1 (slowest, best) to
    // 10 (fastest), when it chooses it.
    int speed = 7;
    // Error diffusion, 0 (none) to 1 (full).
    float dithering = 0.75f;
    // The palette is chosen from an even sample of at most about this many
    // pixels (0: from every pixel; our own palette takes at most 65,535);
    // all pixels are remapped.
    int paletteSampleLimit = 40000;
    // Who maps every pixel to the palette: our own error diffusion in plain
    // RGB (several times faster), or libimagequant's.
    enum class Remap { Own, Library };
    Remap remap = Remap::Own;
    // Who chooses the palette: our own split of the colour histogram
    // refined by k-means, or libimagequant at the speed above.
    enum class Palette { Own, Library };
    Palette palette = Palette::Own;
};

// The settings convertToLogo uses, chosen by measurement on photos
// (bench/README.md): our own palette (a variance-minimising split of the
// colour histogram refined by k-means in plain RGB) gives a better plain
// and blurred PSNR than libimagequant's in a fraction of the time, and our
// own error diffusion with three quarters of the error passed on (large
// errors at three quarters of that) keeps the blurred PSNR, which shows
// banding, above ImageMagick's; the palette is chosen from a quarter of a
// logo's pixels.
QuantizeOptions logoQuantizeOptions();

// Reduces the block to at most `colours` colours (2 to 256) with a palette
// chosen for it, dithered by error diffusion over the whole picture:
// indices receives one palette index per pixel (width * height bytes, rows
// top-down), palette the colours, 4 bytes each as blue, green, red, 0.
// Palette entries the picture does not need keep what they held. Returns 1
// on success; any other value is a failure, and then indices and palette may
// have been changed but nothing else.
int quantize(const RgbBlock& rgb, std::span<quint8> indices, int width, int height, int colours,
             std::span<quint8> palette, const QuantizeOptions& options = logoQuantizeOptions());

// The bytes of an uncompressed BMP file with a 40-byte information header,
// the colour table of `colours` entries (blue, green, red, 0) and the rows
// bottom-up, each padded to 4 bytes. Only 8 bits per pixel is written; other
// values, sizes that do not match the buffers, or colours outside 1..256
// give an empty array.
QByteArray encodeColormappedBmp(std::span<const quint8> indices, int width, int height, int bits,
                                int colours, std::span<const quint8> palette);

// Writes encodeColormappedBmp's file at path, creating or replacing it; the
// destination is replaced only once the whole file is written, so a failure
// leaves an existing file as it was. Returns whether the file was written.
bool writeIndexedBmp(const QString& path, std::span<const quint8> indices, int width, int height,
                     int bits, int colours, std::span<const quint8> palette);

// Writes a whole file at path, creating or replacing it; an existing file
// is replaced only once the new one is complete and on the disk, a new one
// appears under its name whole (without waiting for the disk, as nothing
// is lost if the system stops first), and a file that may not be
// written (read-only) is left alone, as is anything at path that is not a
// regular file (a folder, a device such as /dev/null, a FIFO, a socket):
// replacing it would swap a device node for a plain file. On failure,
// failure says why.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* failure = nullptr);

} // namespace vistamond::pictures::imaging
