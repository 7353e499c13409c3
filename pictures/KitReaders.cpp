// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's readers: our own decoders for BMP and GIF (KitBmpDecode.cpp,
// KitGifDecode.cpp) and libjpeg for JPEG (KitJpeg.cpp), each held to its own
// format, with the size checks made before any pixel is allocated.
#include "pictures/ImagingKit.h"
#include "pictures/KitBmpDecode.h"
#include "pictures/KitDecoded.h"
#include "pictures/KitGifDecode.h"
#include "pictures/KitJpeg.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::pictures::imaging {
namespace {

KitError openForReading(const QString& path, QFile& file)
{
    return openPictureFile(path, file);
}

bool hasJpegSignature(QFile& file)
{
    const QByteArray start = file.peek(3);
    return start.size() == 3 && quint8(start[0]) == 0xFF && quint8(start[1]) == 0xD8 &&
           quint8(start[2]) == 0xFF;
}

// The block over a decoder's pixels, which it takes over.
RgbBlock blockOf(const DecodedPixels& decoded)
{
    if (!decoded.pixels) {
        return RgbBlock::failure(decoded.error);
    }
    QImage image(decoded.pixels, decoded.width, decoded.height, qsizetype(decoded.stride),
                 QImage::Format_RGB32, releaseDecodedPixels, decoded.pixels);
    if (image.isNull()) {
        releaseDecodedPixels(decoded.pixels);
        return RgbBlock::failure(KitError::OutOfMemory);
    }
    return RgbBlock(std::move(image));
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
    return blockOf(decodeBmpFile(file, width, height));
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
    return decodeJpegFile(file, width, height, decodeAtLeast, checkPictureSize);
}

RgbBlock readGif(const QString& path, int& width, int& height, QSize decodeAtLeast)
{
    Q_UNUSED(decodeAtLeast);
    QFile file;
    if (const KitError error = openForReading(path, file); error != KitError::None) {
        return RgbBlock::failure(error);
    }
    return blockOf(decodeGifFile(file, width, height));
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
