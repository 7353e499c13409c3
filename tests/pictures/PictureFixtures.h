// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small real picture files made in memory for the picture tests: BMP and
// JPEG through Qt's writers, GIF through a minimal encoder, BMP header forms
// Qt does not write, and the corpus of pictures written by others.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtEndian>

#include <vector>

namespace vistamond::test {

inline QByteArray encodeImage(const QImage& image, const char* format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A picture of the size, filled with one colour, its top half another when
// given.
inline QImage filledImage(int width, int height, QRgb colour, QRgb topHalf = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (topHalf) {
        for (int y = 0; y < height / 2; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), width, topHalf);
    }
    return image;
}

inline quint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
inline quint16 le16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
inline void putLe16(QByteArray& bytes, int offset, quint16 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}
inline void putLe32(QByteArray& bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// A GIF of the given size whose pixels are palette indices, written without
// real compression: a clear code before every run of literals keeps the
// codes 9 bits wide.
inline QByteArray gifFile(int width, int height, const std::vector<QRgb>& palette,
                          const std::vector<quint8>& pixels)
{
    QByteArray gif("GIF89a");
    auto put16 = [&](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    put16(width);
    put16(height);
    gif.append(char(0xF7)); // global table of 256 entries
    gif.append('\0');
    gif.append('\0');
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[i] : 0;
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append(',');
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    gif.append('\0');
    gif.append(char(8)); // minimum code size
    QByteArray codes;
    quint32 accumulator = 0;
    int bits = 0;
    auto putCode = [&](int code) {
        accumulator |= quint32(code) << bits;
        bits += 9;
        while (bits >= 8) {
            codes.append(char(accumulator & 0xff));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 250 == 0)
            putCode(256);
        putCode(pixels[i]);
    }
    putCode(257);
    if (bits > 0)
        codes.append(char(accumulator & 0xff));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

// A GIF in two colours, its top half the first.
inline QByteArray twoColourGif(int width, int height, QRgb top, QRgb bottom)
{
    std::vector<quint8> pixels(size_t(width) * height, 1);
    std::fill_n(pixels.begin(), size_t(width) * (height / 2), 0);
    return gifFile(width, height, {top, bottom}, pixels);
}

// A JPEG with an EXIF orientation (1 to 8) in an APP1 segment after SOI.
inline QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II*\0\x08\0\0\0", 8);
    exif += QByteArray("\x01\0", 2);                             // one entry
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);           // orientation, SHORT, 1
    exif += QByteArray(1, char(orientation)) + QByteArray(3, 0); // value
    exif += QByteArray(4, 0);                                    // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xff));
    segment += exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A BMP of 32 bits per pixel with bit masks (red 0x00ff0000, green
// 0x0000ff00, blue 0x000000ff, alpha 0xff000000) in the header form of the
// given size: 52 or 56 bytes hold the masks inside the header; 40 with
// alphaAfterHeader keeps four masks after it (compression 6).
inline QByteArray maskedBmp(const QImage& image, int headerSize, bool alphaAfterHeader = false)
{
    const int masksAfter = alphaAfterHeader ? 16 : 0;
    const int offset = 14 + headerSize + masksAfter;
    const int pixelBytes = image.width() * image.height() * 4;
    QByteArray bmp(offset + pixelBytes, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLe32(bmp, 2, quint32(bmp.size()));
    putLe32(bmp, 10, quint32(offset));
    putLe32(bmp, 14, quint32(headerSize));
    putLe32(bmp, 18, quint32(image.width()));
    putLe32(bmp, 22, quint32(image.height()));
    putLe16(bmp, 26, 1);
    putLe16(bmp, 28, 32);
    putLe32(bmp, 30, alphaAfterHeader ? 6 : 3);
    putLe32(bmp, 34, quint32(pixelBytes));
    const int masksAt = 14 + 40;
    putLe32(bmp, masksAt, 0x00ff0000);
    putLe32(bmp, masksAt + 4, 0x0000ff00);
    putLe32(bmp, masksAt + 8, 0x000000ff);
    if (headerSize >= 56 || alphaAfterHeader)
        putLe32(bmp, masksAt + 12, 0xff000000);
    int at = offset;
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            putLe32(bmp, at, image.pixel(x, y) | 0xff000000u);
            at += 4;
        }
    }
    return bmp;
}

// An 8-bit BMP whose header declares `declaredColours` palette entries and
// whose file holds that many, with the pixels all index 1.
inline QByteArray paletteBmp(int width, int height, int declaredColours, QRgb colourOne)
{
    const int stride = (width + 3) / 4 * 4;
    const int offset = 14 + 40 + declaredColours * 4;
    QByteArray bmp(offset + stride * height, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLe32(bmp, 2, quint32(bmp.size()));
    putLe32(bmp, 10, quint32(offset));
    putLe32(bmp, 14, 40);
    putLe32(bmp, 18, quint32(width));
    putLe32(bmp, 22, quint32(height));
    putLe16(bmp, 26, 1);
    putLe16(bmp, 28, 8);
    putLe32(bmp, 46, quint32(declaredColours));
    const int entry = 14 + 40 + 4;
    bmp[entry] = char(qBlue(colourOne));
    bmp[entry + 1] = char(qGreen(colourOne));
    bmp[entry + 2] = char(qRed(colourOne));
    for (int y = 0; y < height; ++y)
        std::fill_n(bmp.data() + offset + y * stride, width, char(1));
    return bmp;
}

// The header of a BMP declaring a size, with no pixels behind it.
inline QByteArray bmpHeaderOnly(qint32 width, qint32 height, quint16 bits = 24)
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    putLe32(bmp, 2, 54);
    putLe32(bmp, 10, 54);
    putLe32(bmp, 14, 40);
    putLe32(bmp, 18, quint32(width));
    putLe32(bmp, 22, quint32(height));
    putLe16(bmp, 26, 1);
    putLe16(bmp, 28, bits);
    return bmp;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The corpus folder (VISTAMOND_TESTDATA), or empty when it is absent.
inline QString corpusFolder()
{
    const QString folder = qEnvironmentVariable("VISTAMOND_TESTDATA");
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

// The picture files of one corpus folder, sorted, as paths relative to the
// corpus.
inline QStringList corpusFiles(const QString& corpus, const QString& subfolder)
{
    QStringList files;
    QDirIterator it(corpus + QLatin1Char('/') + subfolder, QDir::Files);
    while (it.hasNext())
        files.append(QDir(corpus).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace vistamond::test
