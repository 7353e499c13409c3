// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ImagingKit.h"
#include "platform/HostFiles.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::pictures::imaging {
namespace {

void append16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
void append32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray encodeColormappedBmp(std::span<const quint8> indices, int width, int height, int bits,
                                int colours, std::span<const quint8> palette)
{
    if (bits != 8 || width <= 0 || height <= 0 || width > maxPictureSide ||
        height > maxPictureSide || colours < 1 || colours > 256) {
        return {};
    }
    if (indices.size() < size_t(width) * size_t(height) || palette.size() < size_t(colours) * 4) {
        return {};
    }
    const qint64 stride = (qint64(width) + 3) / 4 * 4;
    const qint64 pixelOffset = 14 + 40 + qint64(colours) * 4;
    const qint64 fileSize = pixelOffset + stride * height;
    if (fileSize > 0x7fffffff) {
        return {};
    }

    QByteArray out;
    out.reserve(int(fileSize));
    // File header.
    out.append("BM", 2);
    append32(out, quint32(fileSize));
    append16(out, 0);
    append16(out, 0);
    append32(out, quint32(pixelOffset));
    // Information header (40 bytes): no compression, every colour used.
    append32(out, 40);
    append32(out, quint32(width));
    append32(out, quint32(height));
    append16(out, 1);
    append16(out, quint16(bits));
    append32(out, 0);
    append32(out, quint32(stride * height));
    append32(out, 0);
    append32(out, 0);
    append32(out, quint32(colours));
    append32(out, 0);
    // Colour table: blue, green, red, 0.
    for (int i = 0; i < colours; ++i) {
        out.append(char(palette[4 * i]));
        out.append(char(palette[4 * i + 1]));
        out.append(char(palette[4 * i + 2]));
        out.append('\0');
    }
    // Rows bottom-up, each padded to a multiple of 4 bytes.
    const QByteArray padding(int(stride - width), '\0');
    for (int y = height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(indices.data()) + size_t(y) * width, width);
        out.append(padding);
    }
    return out;
}

namespace {

// Writes a file that is not there yet: the bytes go into a temporary file
// beside it, which is then linked under the name, so the name never shows
// a half-written file and a file that appeared meanwhile is not replaced.
// Nothing is lost if the system stops before the new file reaches the
// disk, so it is not synced: the sync that a replacement needs costs more
// than the whole conversion of a photo. Gives whether the file was
// written; *fallBack says that this way could not be used (the name
// appeared meanwhile, or the file system has no hard links) and the file
// should be written the replacing way.
bool writeNewFile(const QByteArray& target, const QByteArray& bytes, QString* failure,
                  bool* fallBack)
{
    *fallBack = false;
    const qsizetype slash = target.lastIndexOf('/');
    QByteArray pattern = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        *fallBack = true;
        return false;
    }
    const mode_t mask = platform::host::creationMask();
    bool written = ::fchmod(fd, 0666 & ~mask) == 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? n : 0;
    }
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(pattern.constData());
        if (failure) {
            *failure = QString::fromLocal8Bit(std::strerror(writeError));
        }
        return false;
    }
    const bool linked = ::link(pattern.constData(), target.constData()) == 0;
    ::unlink(pattern.constData());
    *fallBack = !linked;
    return linked;
}

} // namespace

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* failure)
{
    // QSaveFile writes beside the destination and renames into place on
    // commit, so the destination is never half written; it refuses to
    // replace a file the user may not write.
    // A destination that is there and is not a regular file (a device
    // node, a FIFO, a folder, a socket) is left as it is: QSaveFile would
    // rename a plain file over a device node, and writing into a FIFO
    // would block. A symlink to a regular file is followed, as the saved
    // file follows it.
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (failure) {
            *failure = QStringLiteral("it exists and is not a regular file (a folder, device, "
                                      "FIFO or socket is never replaced)");
        }
        return false;
    }
    // A name that is not there, not even as a dangling link, is written as
    // a new file; what is there is replaced only once the new file is on
    // the disk.
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 && errno == ENOENT) {
        bool fallBack = false;
        if (writeNewFile(name, bytes, failure, &fallBack)) {
            return true;
        }
        if (!fallBack) {
            return false;
        }
    }
    QSaveFile out(path);
    const auto fail = [&] {
        if (failure) {
            *failure = out.errorString();
        }
        out.cancelWriting();
        return false;
    };
    if (!out.open(QIODevice::WriteOnly)) {
        return fail();
    }
    if (out.write(bytes) != bytes.size()) {
        return fail();
    }
    if (!out.commit()) {
        if (failure) {
            *failure = out.errorString();
        }
        return false;
    }
    return true;
}

bool writeIndexedBmp(const QString& path, std::span<const quint8> indices, int width, int height,
                     int bits, int colours, std::span<const quint8> palette)
{
    const QByteArray file = encodeColormappedBmp(indices, width, height, bits, colours, palette);
    return !file.isEmpty() && writeFileReplacing(path, file);
}

} // namespace vistamond::pictures::imaging
