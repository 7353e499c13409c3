// SPDX-License-Identifier: GPL-3.0-or-later
// The animated PNG of a boot screen: read back chunk by chunk, each frame's
// pixels decoded and compared with the boot screen's own frame.
#include "pictures/AnimatedPng.h"
#include "pictures/BootScreen.h"
#include "pictures/drawing/PictureImages.h"

#include "tests/pictures/BootFixtures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtEndian>

#include <cstring>

namespace vistamond::pictures {
namespace {

// The frames as images, to compare with what a PNG reader decodes.
QList<QImage> imagesOf(const QList<imaging::RgbBlock>& blocks)
{
    QList<QImage> images;
    for (const imaging::RgbBlock& block : blocks) {
        images.push_back(imageOf(block));
    }
    return images;
}

struct Chunk {
    QByteArray type;
    QByteArray data;
};

quint32 be32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The CRC of PNG, computed bit by bit rather than from a table, so that it
// does not share the writer's code.
quint32 slowCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) ? 0xedb88320u : 0u);
        }
    }
    return ~crc;
}

// The chunks after the signature; fails the test on a bad length or CRC.
QList<Chunk> chunksOf(const QByteArray& png)
{
    QList<Chunk> chunks;
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = be32(png, at);
        EXPECT_LE(at + 12 + qsizetype(length), png.size());
        const QByteArray typed = png.mid(at + 4, 4 + length);
        EXPECT_EQ(be32(png, at + 8 + length), slowCrc(typed)) << typed.left(4).constData();
        chunks.push_back({typed.left(4), typed.mid(4)});
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    return chunks;
}

// Image data as written for 8-bit RGB without filters, back into a picture.
QImage decodeRgb(const QByteArray& zlib, QSize size)
{
    QByteArray prefixed(4, '\0');
    const qsizetype rowBytes = qsizetype(size.width()) * 3 + 1;
    qToBigEndian(quint32(rowBytes * size.height()), prefixed.data());
    const QByteArray raw = qUncompress(prefixed + zlib);
    if (raw.size() != rowBytes * size.height()) {
        return {};
    }
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        if (raw.at(y * rowBytes) != '\0') {
            return {};
        }
        std::memcpy(image.scanLine(y), raw.constData() + y * rowBytes + 1, rowBytes - 1);
    }
    return image;
}

TEST(AnimatedPng, OneTurnOfTheBarPlaysInALoopFrameForFrameAsTheBootScreen)
{
    const BootScreen screen = BootScreen::fromBytes(test::bootLogo(test::busyIndex, 236));
    ASSERT_TRUE(screen.hasPicture()) << screen.failure().toStdString();
    const QList<imaging::RgbBlock> blocks = bootAnimationFrames(screen);
    const QList<QImage> frames = imagesOf(blocks);
    // Twenty entries turn: after twenty steps every colour is back.
    ASSERT_EQ(frames.size(), 20);
    const QByteArray png = encodeAnimatedPng(blocks, bootStepMilliseconds);

    const QList<Chunk> chunks = chunksOf(png);
    ASSERT_GE(chunks.size(), 4);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(be32(chunks.front().data, 0), 640u);
    EXPECT_EQ(be32(chunks.front().data, 4), 480u);
    EXPECT_EQ(chunks[1].type, "acTL");
    EXPECT_EQ(be32(chunks[1].data, 0), 20u);
    EXPECT_EQ(be32(chunks[1].data, 4), 0u); // for ever
    EXPECT_EQ(chunks.back().type, "IEND");

    // fcTL before each frame, the first frame's pixels in IDAT (what a
    // plain PNG reader shows), the others in fdAT; one sequence over both.
    quint32 sequence = 0;
    int frame = 0;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "fcTL") {
            EXPECT_EQ(be32(chunk.data, 0), sequence++);
            EXPECT_EQ(be32(chunk.data, 4), 640u);
            EXPECT_EQ(be32(chunk.data, 8), 480u);
            EXPECT_EQ(qFromBigEndian<quint16>(chunk.data.constData() + 20), 55);
            EXPECT_EQ(qFromBigEndian<quint16>(chunk.data.constData() + 22), 1000);
        } else if (chunk.type == "IDAT" || chunk.type == "fdAT") {
            ASSERT_LT(frame, frames.size());
            EXPECT_EQ(chunk.type == "IDAT", frame == 0);
            QByteArray data = chunk.data;
            if (chunk.type == "fdAT") {
                EXPECT_EQ(be32(data, 0), sequence++);
                data = data.mid(4);
            }
            const QImage decoded = decodeRgb(data, QSize(640, 480));
            EXPECT_EQ(decoded, frames[frame].convertToFormat(QImage::Format_RGB888))
                << "frame " << frame;
            ++frame;
        }
    }
    EXPECT_EQ(frame, 20);
    // The bar moves from one frame to the next; the picture above it stays.
    EXPECT_NE(frames[0].copy(0, 470, 640, 10), frames[1].copy(0, 470, 640, 10));
    EXPECT_EQ(frames[0].copy(0, 0, 640, 400), frames[1].copy(0, 0, 640, 400));

    // An ordinary PNG reader takes the file and shows its first frame.
    const QImage first = QImage::fromData(png, "PNG");
    EXPECT_EQ(first.convertToFormat(QImage::Format_RGB888),
              frames[0].convertToFormat(QImage::Format_RGB888));
}

TEST(AnimatedPng, AStillPictureIsAPlainPngAndFramesOfTwoSizesAreRefused)
{
    const BootScreen still = BootScreen::fromBytes(test::bootLogo(test::busyIndex, 0));
    const QList<imaging::RgbBlock> frames = bootAnimationFrames(still);
    ASSERT_EQ(frames.size(), 1);
    const QByteArray png = encodeAnimatedPng(frames, bootStepMilliseconds);
    QList<QByteArray> types;
    for (const Chunk& chunk : chunksOf(png)) {
        types.push_back(chunk.type);
    }
    EXPECT_EQ(types, (QList<QByteArray>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(640, 480));

    EXPECT_TRUE(encodeAnimatedPng({}, 55).isEmpty());
    EXPECT_TRUE(encodeAnimatedPng(
                    {imaging::RgbBlock::allocate(4, 3), imaging::RgbBlock::allocate(4, 4)}, 55)
                    .isEmpty());
    EXPECT_TRUE(bootAnimationFrames(BootScreen::fromBytes("not a picture")).isEmpty());
}

} // namespace
} // namespace vistamond::pictures
