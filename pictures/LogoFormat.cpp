// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/LogoFormat.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace vistamond::pictures {

// Sorts picture paths into three kinds by their ending and checks whether bytes already in memory
// form a logo file. The kind rests on the name alone, while logoFormatProblem looks at the content
// alone. Its checks run from the file's length through the header fields to the room for the
// pixels, and the first to fail supplies the text.
PictureKind pictureKind(const QString& path)
{
    const QString ending = path.right(4);
    if (ending.compare(QLatin1String(".GIF"), Qt::CaseInsensitive) == 0) {
        return PictureKind::Gif;
    }
    if (ending.compare(QLatin1String(".JPG"), Qt::CaseInsensitive) == 0) {
        return PictureKind::Jpg;
    }
    return PictureKind::Bmp;
}

QString kindName(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Gif:
        return QStringLiteral("GIF");
    case PictureKind::Jpg:
        return QStringLiteral("JPG");
    case PictureKind::Bmp:
        break;
    }
    return QStringLiteral("BMP");
}

int reportedBits(PictureKind kind)
{
    return kind == PictureKind::Gif ? 8 : 24;
}

QString logoFormatProblem(const QByteArray& file)
{
    // At least 14 + 40 + 1024 = 1078 bytes must be there, so the 54-byte copy and each field read
    // below stay in range.
    if (file.size() < logoPixelOffset) {
        return QStringLiteral("the file is shorter than the headers and colour table");
    }
    // The two headers, copied out once the file is known to hold them.
    std::array<char, 54> header;
    std::copy_n(file.constData(), header.size(), header.begin());
    const auto u16 = [&](int offset) { return qFromLittleEndian<quint16>(header.data() + offset); };
    const auto u32 = [&](int offset) { return qFromLittleEndian<quint32>(header.data() + offset); };
    if (header[0] != 'B' || header[1] != 'M') {
        return QStringLiteral("the file does not begin with \"BM\"");
    }
    if (u32(14) != 40) {
        return QStringLiteral("the information header is not 40 bytes long");
    }
    // Compared as signed values, so a top-down bitmap, whose height is stored as -400, fails here.
    if (qint32(u32(bmpWidthOffset)) != logoWidth || qint32(u32(bmpHeightOffset)) != logoHeight) {
        return QStringLiteral("the picture is not 320 x 400 pixels stored bottom-up");
    }
    if (u16(26) != 1 || u16(bmpBitsOffset) != logoBits) {
        return QStringLiteral("the picture does not have 8 bits per pixel");
    }
    if (u32(30) != 0) {
        return QStringLiteral("the pixels are compressed");
    }
    // Zero stands for the full table of the depth, which is 256 entries at 8 bits.
    const quint32 coloursUsed = u32(46);
    if (coloursUsed != 0 && coloursUsed != quint32(logoColours)) {
        return QStringLiteral("the colour table does not have 256 entries");
    }
    if (u32(10) != quint32(logoPixelOffset)) {
        return QStringLiteral("the pixels do not follow the colour table");
    }
    // The least length is 1078 + 320 * 400 = 129078 bytes.
    if (file.size() < logoFileSize) {
        return QStringLiteral("the file is too short for 320 x 400 pixels");
    }
    return {};
}

} // namespace vistamond::pictures
