// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/AnimatedPng.h"

#include "pictures/BootScreen.h"

#include <QtEndian>

#include <array>

namespace vistamond::pictures {

namespace {

// Encodes RGB frames in memory as a PNG, or an APNG when there are several, and draws such frames
// from a boot screen. encodeAnimatedPng builds each chunk's payload big-endian, imageData supplies
// the compressed pixels, and appendChunk adds length and CRC. The chunk order matters: header,
// animation control, then each frame's control ahead of its pixels.
const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) {
                // The CRC runs lowest bit first, hence the right shifts and the mirrored
                // polynomial. For n = 128, seven shifts bring the bit down to 1 and the eighth
                // round leaves 0xedb88320.
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The CRC-32 of a chunk's type and data, as PNG asks for.
quint32 crc32(const QByteArray& bytes)
{
    // Starting from all ones makes leading zero bytes count; the closing inversion turns empty
    // input into 0.
    quint32 c = 0xffffffffu;
    for (const char byte : bytes) {
        c = crcTable()[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

void appendUint32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendUint16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    // The length counts the data alone, while the CRC covers type and data, hence the joined copy.
    appendUint32(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    appendUint32(out, crc32(typed));
}

// The frame's pixels as PNG image data: each row of 8-bit RGB after a
// filter byte (none), in a zlib stream.
QByteArray imageData(const imaging::RgbBlock& frame)
{
    QByteArray raw;
    const qsizetype rowBytes = qsizetype(frame.width()) * 3;
    raw.resize((rowBytes + 1) * frame.height());
    char* out = raw.data();
    for (int y = 0; y < frame.height(); ++y) {
        *out++ = '\0';
        const imaging::Pixel* row = frame.scanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            *out++ = char(imaging::redOf(row[x]));
            *out++ = char(imaging::greenOf(row[x]));
            *out++ = char(imaging::blueOf(row[x]));
        }
    }
    // qCompress puts the uncompressed length before the zlib stream.
    return qCompress(raw, 9).mid(4);
}

} // namespace

QByteArray encodeAnimatedPng(const QList<imaging::RgbBlock>& frames, int delayMilliseconds)
{
    if (frames.isEmpty() || frames.front().isEmpty()) {
        return {};
    }
    // IHDR holds one size and each fcTL repeats it at offset 0, 0, so a frame of another size is
    // refused before anything is written.
    const QSize size = frames.front().size();
    for (const imaging::RgbBlock& frame : frames) {
        if (frame.size() != size) {
            return {};
        }
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendUint32(header, quint32(size.width()));
    appendUint32(header, quint32(size.height()));
    header.append(char(8)); // bits per sample
    header.append(char(2)); // RGB
    header.append(3, '\0'); // deflate, adaptive filters, no interlace
    appendChunk(png, "IHDR", header);

    const bool animated = frames.size() > 1;
    if (animated) {
        QByteArray control;
        appendUint32(control, quint32(frames.size()));
        appendUint32(control, 0); // play for ever
        appendChunk(png, "acTL", control);
    }
    // fcTL and fdAT share this counter and IDAT takes no number: three frames give fcTL 0, IDAT,
    // fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    quint32 sequence = 0;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (animated) {
            QByteArray frameControl;
            appendUint32(frameControl, sequence++);
            appendUint32(frameControl, quint32(size.width()));
            appendUint32(frameControl, quint32(size.height()));
            appendUint32(frameControl, 0); // x
            appendUint32(frameControl, 0); // y
            // The delay is a numerator over 1000, so 70 means 70 ms; it has 16 bits, so delays
            // must stay within 0 to 65535.
            appendUint16(frameControl, quint16(delayMilliseconds));
            appendUint16(frameControl, 1000);
            frameControl.append('\0'); // keep the frame as it is for the next
            frameControl.append('\0'); // replace, do not blend
            appendChunk(png, "fcTL", frameControl);
        }
        const QByteArray data = imageData(frames[i]);
        if (i == 0) {
            appendChunk(png, "IDAT", data);
        } else {
            QByteArray frameData;
            appendUint32(frameData, sequence++);
            frameData.append(data);
            appendChunk(png, "fdAT", frameData);
        }
    }
    appendChunk(png, "IEND", {});
    return png;
}

QList<imaging::RgbBlock> bootAnimationFrames(const BootScreen& screen)
{
    if (!screen.hasPicture()) {
        return {};
    }
    // A first entry of 236 gives steps 0 to 19; step 20 would repeat step 0 and double a frame
    // where the loop closes.
    const int steps = screen.isAnimated() ? 256 - screen.firstAnimated() : 1;
    QList<imaging::RgbBlock> frames;
    frames.reserve(steps);
    for (int step = 0; step < steps; ++step) {
        frames.append(screen.frameAt(step));
    }
    return frames;
}

} // namespace vistamond::pictures
