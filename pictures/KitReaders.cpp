// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's readers: Qt's image readers for BMP and GIF, libjpeg for JPEG
// (KitJpeg.cpp), each held to its own format, with the size checks made
// before any pixel is allocated.
#include "pictures/ImagingKit.h"
#include "pictures/KitJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::pictures::imaging {
namespace {

// Qt's own allocation check, in MiB, as a second guard behind ours: the
// handlers apply it to the image they allocate.
constexpr int qtAllocationLimitMiB = int(maxPictureBytes / (1024 * 1024));

// The decoded picture's colours as a block, without alpha: a transparent or
// translucent pixel keeps the colour it stores, as a plain bitmap display
// would show it.
RgbBlock blockOfDecoded(QImage image)
{
    if (image.isNull()) {
        return RgbBlock::failure(KitError::Undecodable);
    }
    if (image.format() != QImage::Format_RGB32) {
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            return RgbBlock::failure(KitError::OutOfMemory);
        }
    }
    RgbBlock block = RgbBlock::allocate(image.width(), image.height());
    for (int y = 0; block && y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(image.constScanLine(y));
        Pixel* to = block.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            to[x] = from[x] | 0xff000000u;
        }
    }
    return block;
}

KitError openForReading(const QString& path, QFile& file)
{
    return openPictureFile(path, file);
}

// Whether a picture of this size may be decoded at all.
KitError checkDeclaredSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0) {
        return KitError::Undecodable;
    }
    if (width > maxPictureSide || height > maxPictureSide) {
        return KitError::TooLarge;
    }
    if (width * height * 4 > maxPictureBytes) {
        return KitError::TooLarge;
    }
    return KitError::None;
}

void restrictToFormat(QImageReader& reader)
{
    // Set once for the process: the batch conversion reads pictures on
    // several threads at once.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(qtAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);
    // Only the named format's handler may read: a JPEG named .bmp is not a
    // BMP, whatever Qt could make of it.
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
}

// Little-endian fields of a header; a field beyond the bytes reads as 0.
quint16 le16(const QByteArray& bytes, int offset)
{
    if (offset < 0 || offset + 2 > bytes.size()) {
        return 0;
    }
    quint8 field[2];
    std::copy_n(bytes.constData() + offset, 2, field);
    return quint16(field[0] | field[1] << 8);
}
quint32 le32(const QByteArray& bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size()) {
        return 0;
    }
    quint8 field[4];
    std::copy_n(bytes.constData() + offset, 4, field);
    return quint32(field[0]) | quint32(field[1]) << 8 | quint32(field[2]) << 16 |
           quint32(field[3]) << 24;
}
void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = char((value >> (8 * i)) & 0xff);
    }
}

// ---- BMP ----

constexpr int bmpFileHeaderSize = 14;
constexpr int bmpCoreHeaderSize = 12;
constexpr int bmpInfoHeaderSize = 40;
constexpr int bmpV4HeaderSize = 108;
constexpr quint32 biBitfields = 3;
constexpr quint32 biAlphaBitfields = 6;

struct BmpHeader {
    quint32 headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // without the sign of a top-down bitmap
    quint16 bits = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    quint32 pixelOffset = 0;
};

std::optional<BmpHeader> parseBmpHeader(const QByteArray& head)
{
    if (head.size() < bmpFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M') {
        return std::nullopt;
    }
    BmpHeader header;
    header.pixelOffset = le32(head, 10);
    header.headerSize = le32(head, 14);
    if (header.headerSize == bmpCoreHeaderSize) {
        if (head.size() < bmpFileHeaderSize + bmpCoreHeaderSize) {
            return std::nullopt;
        }
        header.width = le16(head, 18);
        header.height = le16(head, 20);
        header.bits = le16(head, 24);
        return header;
    }
    if (header.headerSize < bmpInfoHeaderSize ||
        head.size() < bmpFileHeaderSize + bmpInfoHeaderSize) {
        return std::nullopt;
    }
    header.width = qint32(le32(head, 18));
    header.height = std::abs(qint64(qint32(le32(head, 22))));
    header.bits = le16(head, 28);
    header.compression = le32(head, 30);
    header.coloursUsed = le32(head, 46);
    return header;
}

// Some valid bitmaps carry a header form Qt's reader does not take: the 52-
// and 56-byte information headers (bit masks inside the header), bit fields
// with an alpha mask after a 40-byte header, and a colour count above what
// the bit depth can index. They are rewritten in memory as the equivalent
// 108-byte (version 4) header, or with the colour count cut to the depth's,
// and the rest of the file follows unchanged. Gives an empty array when the
// file needs no rewriting (or cannot be rewritten).
QByteArray normalisedBmp(const BmpHeader& header, QFile& file)
{
    const bool shortMaskHeader = header.headerSize == 52 || header.headerSize == 56;
    const bool alphaBitfields =
        header.headerSize == bmpInfoHeaderSize && header.compression == biAlphaBitfields;
    const bool tooManyColours = header.headerSize >= bmpInfoHeaderSize && header.bits <= 8 &&
                                header.coloursUsed > (1u << header.bits);
    if (!shortMaskHeader && !alphaBitfields && !tooManyColours) {
        return {};
    }
    // The whole file is needed; the declared size has been checked, and a
    // file far larger than its pixels could be is not read.
    if (file.size() > maxPictureBytes + 4096) {
        return {};
    }
    file.seek(0);
    QByteArray bytes = file.readAll();
    if (bytes.size() < bmpFileHeaderSize + bmpInfoHeaderSize) {
        return {};
    }
    if (tooManyColours && !shortMaskHeader && !alphaBitfields) {
        putLe32(bytes, 46, 0); // 0 means "as many as the depth indexes"
        return bytes;
    }
    const int oldHeaderEnd = bmpFileHeaderSize + int(header.headerSize);
    const int masksAfterHeader = alphaBitfields ? 16 : 0;
    if (bytes.size() < oldHeaderEnd + masksAfterHeader) {
        return {};
    }
    QByteArray v4(bmpV4HeaderSize, '\0');
    // The version 4 header begins with the 40-byte fields and continues with
    // the red, green, blue and alpha masks, where the 52/56-byte headers keep
    // them too.
    std::copy_n(bytes.constData() + bmpFileHeaderSize, std::min<int>(header.headerSize, 56),
                v4.data());
    if (alphaBitfields) {
        std::copy_n(bytes.constData() + oldHeaderEnd, 16, v4.data() + bmpInfoHeaderSize);
    }
    putLe32(v4, 0, bmpV4HeaderSize);
    if (alphaBitfields || header.compression == biAlphaBitfields) {
        putLe32(v4, 16, biBitfields);
    }
    if (tooManyColours) {
        putLe32(v4, 32, 0);
    }
    const int shift = bmpV4HeaderSize - int(header.headerSize) - masksAfterHeader;
    QByteArray result = bytes.left(bmpFileHeaderSize);
    result += v4;
    result += bytes.mid(oldHeaderEnd + masksAfterHeader);
    putLe32(result, 2, quint32(result.size()));
    putLe32(result, 10, quint32(qint64(header.pixelOffset) + shift));
    return result;
}

// ---- JPEG ----

bool hasJpegSignature(QFile& file)
{
    const QByteArray start = file.peek(3);
    return start.size() == 3 && quint8(start[0]) == 0xFF && quint8(start[1]) == 0xD8 &&
           quint8(start[2]) == 0xFF;
}

bool hasGifSignature(QFile& file)
{
    const QByteArray start = file.peek(6);
    return start == "GIF87a" || start == "GIF89a";
}

// The bytes an uncompressed bitmap's rows need from its pixel offset on,
// or 0 when the header does not say (compressed rows, an unknown depth).
qint64 uncompressedPixelBytes(const BmpHeader& header)
{
    const bool plain = header.headerSize == bmpCoreHeaderSize || header.compression == 0 ||
                       header.compression == biBitfields || header.compression == biAlphaBitfields;
    if (!plain) {
        return 0;
    }
    switch (header.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return 0;
    }
    const qint64 stride = (header.width * header.bits + 31) / 32 * 4;
    return stride * header.height;
}

} // namespace

KitError openPictureFile(const QString& path, QFile& file)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. O_NOCTTY: a terminal device never becomes ours.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? KitError::FileNotFound : KitError::CannotOpen;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return KitError::CannotOpen;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return KitError::NotAFile;
    }
    // Regular files never block; reads go on in the ordinary blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) {
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return KitError::CannotOpen;
    }
    return KitError::None;
}

RgbBlock readBmp(const QString& path, int& width, int& height, QSize decodeAtLeast)
{
    Q_UNUSED(decodeAtLeast);
    QFile file;
    if (const KitError error = openForReading(path, file); error != KitError::None) {
        return RgbBlock::failure(error);
    }
    const std::optional<BmpHeader> header = parseBmpHeader(file.peek(bmpFileHeaderSize + 64));
    if (!header) {
        return RgbBlock::failure(KitError::WrongFormat);
    }
    if (header->width > 0 && header->height > 0) {
        width = int(std::min<qint64>(header->width, INT_MAX));
        height = int(std::min<qint64>(header->height, INT_MAX));
    }
    if (const KitError error = checkDeclaredSize(header->width, header->height);
        error != KitError::None) {
        return RgbBlock::failure(error);
    }
    // Qt's reader leaves the rows a cut-off file lacks as they were
    // allocated and calls the picture read; a file that ends before its
    // rows do is refused instead. (Compressed rows carry no size to check
    // against; their decoder stops at the end of the data.)
    if (const qint64 rows = uncompressedPixelBytes(*header);
        rows > 0 && file.size() < qint64(header->pixelOffset) + rows) {
        return RgbBlock::failure(KitError::Truncated);
    }

    QByteArray rewritten = normalisedBmp(*header, file);
    QBuffer buffer(&rewritten);
    QIODevice* device = &file;
    if (!rewritten.isEmpty()) {
        buffer.open(QIODevice::ReadOnly);
        device = &buffer;
    } else {
        file.seek(0);
    }
    QImageReader reader(device, "bmp");
    restrictToFormat(reader);
    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (const KitError error =
                checkDeclaredSize(declared.width(), std::abs(qint64(declared.height())));
            error != KitError::None) {
            return RgbBlock::failure(error);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return RgbBlock::failure(KitError::Undecodable);
    }
    return blockOfDecoded(std::move(image));
}

RgbBlock readJpeg(const QString& path, int& width, int& height, QSize decodeAtLeast)
{
    QFile file;
    if (const KitError error = openForReading(path, file); error != KitError::None) {
        return RgbBlock::failure(error);
    }
    if (!hasJpegSignature(file)) {
        return RgbBlock::failure(KitError::WrongFormat);
    }
    // Decoded by libjpeg directly, straight into the block's rows, so that
    // its scaled decoding is used at exactly the decoder's own output size
    // and a file that ends early is refused.
    return decodeJpegFile(file, width, height, decodeAtLeast, checkDeclaredSize);
}

RgbBlock readGif(const QString& path, int& width, int& height, QSize decodeAtLeast)
{
    Q_UNUSED(decodeAtLeast);
    QFile file;
    if (const KitError error = openForReading(path, file); error != KitError::None) {
        return RgbBlock::failure(error);
    }
    if (!hasGifSignature(file)) {
        return RgbBlock::failure(KitError::WrongFormat);
    }
    const QByteArray screen = file.peek(10);
    if (screen.size() < 10) {
        return RgbBlock::failure(KitError::Undecodable);
    }
    const int screenWidth = le16(screen, 6);
    const int screenHeight = le16(screen, 8);
    if (screenWidth > 0 && screenHeight > 0) {
        width = screenWidth;
        height = screenHeight;
    }
    if (const KitError error = checkDeclaredSize(screenWidth, screenHeight);
        error != KitError::None) {
        return RgbBlock::failure(error);
    }
    QImageReader reader(&file, "gif");
    restrictToFormat(reader);
    // Qt's own idea of the size may come from the first frame rather than
    // the logical screen; both must pass.
    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (const KitError error = checkDeclaredSize(declared.width(), declared.height());
            error != KitError::None) {
            return RgbBlock::failure(error);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return RgbBlock::failure(KitError::Undecodable);
    }
    if (checkDeclaredSize(image.width(), image.height()) != KitError::None) {
        return RgbBlock::failure(KitError::TooLarge);
    }
    width = image.width();
    height = image.height();
    return blockOfDecoded(std::move(image));
}

RgbBlock readRgbByContent(const QString& path, int& width, int& height, QSize decodeAtLeast)
{
    QFile file;
    if (const KitError error = openForReading(path, file); error != KitError::None) {
        return RgbBlock::failure(error);
    }
    const QByteArray start = file.peek(6);
    file.close();
    if (start.startsWith("BM")) {
        return readBmp(path, width, height, decodeAtLeast);
    }
    if (start == "GIF87a" || start == "GIF89a") {
        return readGif(path, width, height, decodeAtLeast);
    }
    if (start.size() >= 3 && quint8(start[0]) == 0xFF && quint8(start[1]) == 0xD8 &&
        quint8(start[2]) == 0xFF) {
        return readJpeg(path, width, height, decodeAtLeast);
    }
    return RgbBlock::failure(KitError::WrongFormat);
}

} // namespace vistamond::pictures::imaging
