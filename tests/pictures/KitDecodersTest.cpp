// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's own BMP and GIF decoders against Qt's readers, which the kit
// used before: every BMP and GIF of the corpus, and cut-off copies of
// them, decode to the same pixels as Qt gives, or fail where Qt fails, but
// for the files in the tables below, where Qt's answer is not the sound one
// (each entry says why).
#include "pictures/ImagingKit.h"
#include "pictures/KitBmpDecode.h"
#include "pictures/KitGifDecode.h"
#include "tests/pictures/PictureFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vistamond::pictures::imaging {
namespace {

using test::corpusFiles;
using test::corpusFolder;
using test::readBytes;

struct Decoded {
    DecodedPixels pixels;
    int width = -1;
    int height = -1;

    ~Decoded() { releaseDecodedPixels(pixels.pixels); }
    bool ok() const { return pixels.pixels != nullptr; }
    quint32 pixel(int x, int y) const
    {
        return reinterpret_cast<const quint32*>(pixels.pixels + size_t(y) * pixels.stride)[x];
    }
};

std::unique_ptr<Decoded> decodeBytes(const QByteArray& bytes, bool gif)
{
    auto decoded = std::make_unique<Decoded>();
    decoded->pixels = gif ? decodeGif(bytes, decoded->width, decoded->height)
                          : decodeBmp(bytes, decoded->width, decoded->height);
    return decoded;
}

// Some bitmaps carry a header form Qt's reader does not take (52- and
// 56-byte headers, alpha bit fields after a 40-byte header, a colour count
// above what the depth indexes); given to Qt they are first rewritten as the
// equivalent 108-byte header, or with the count cut, which is how the kit
// read them through Qt before it had decoders of its own.
QByteArray forQt(QByteArray bytes)
{
    using test::le16;
    using test::le32;
    using test::putLe32;
    if (bytes.size() < 54 || !bytes.startsWith("BM")) {
        return bytes;
    }
    const quint32 headerSize = le32(bytes, 14);
    const quint16 bits = le16(bytes, 28);
    const quint32 compression = le32(bytes, 30);
    const bool shortMasks = headerSize == 52 || headerSize == 56;
    const bool alphaAfter = headerSize == 40 && compression == 6;
    if (headerSize >= 40 && bits <= 8 && le32(bytes, 46) > (1u << bits)) {
        putLe32(bytes, 46, 0);
    }
    if (!shortMasks && !alphaAfter) {
        return bytes;
    }
    const int headerEnd = 14 + int(headerSize);
    const int masksAfter = alphaAfter ? 16 : 0;
    QByteArray v4(108, '\0');
    std::copy_n(bytes.constData() + 14, std::min<int>(int(headerSize), 56), v4.data());
    if (alphaAfter) {
        std::copy_n(bytes.constData() + headerEnd, 16, v4.data() + 40);
    }
    putLe32(v4, 0, 108);
    if (compression == 6) {
        putLe32(v4, 16, 3);
    }
    const int shift = 108 - int(headerSize) - masksAfter;
    QByteArray result = bytes.left(14) + v4 + bytes.mid(headerEnd + masksAfter);
    putLe32(result, 2, quint32(result.size()));
    putLe32(result, 10, le32(bytes, 10) + quint32(shift));
    return result;
}

// Qt's picture, alpha set opaque (the colour each pixel stores is what
// counts), or a null image where Qt refuses the file. Qt leaves the pixels
// a compressed bitmap skips as they were allocated; read into a picture of
// the right size that holds index 0 there, it leaves them at the colour
// table's first entry, which is the decoders' choice.
QImage qtPicture(const QByteArray& bytes, bool gif)
{
    // The kit's own limit, above Qt's default.
    QImageReader::setAllocationLimit(int(maxPictureBytes / (1024 * 1024)));
    QBuffer buffer;
    buffer.setData(gif ? bytes : forQt(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, gif ? "gif" : "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    const QSize size = reader.size();
    if (!gif && size.isValid() &&
        checkPictureSize(size.width(), std::abs(size.height())) == KitError::None) {
        image = QImage(size.width(), std::abs(size.height()), QImage::Format_Indexed8);
        image.setColorCount(256);
        image.fill(0);
    }
    if (!reader.read(&image)) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] |= 0xff000000u;
        }
    }
    return image;
}

// The first pixel that differs, as text, or empty when the pictures match.
std::string difference(const Decoded& ours, const QImage& theirs)
{
    if (QSize(ours.pixels.width, ours.pixels.height) != theirs.size()) {
        return "size " + std::to_string(ours.pixels.width) + "x" +
               std::to_string(ours.pixels.height) + ", Qt " + std::to_string(theirs.width()) + "x" +
               std::to_string(theirs.height());
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < theirs.height(); ++y) {
        for (int x = 0; x < theirs.width(); ++x) {
            const quint32 mine = ours.pixel(x, y);
            const quint32 qt = theirs.pixel(x, y);
            if (mine != qt) {
                if (count++ == 0) {
                    char text[96];
                    std::snprintf(text, sizeof text, "pixel (%d, %d) is %08x, Qt %08x", x, y, mine,
                                  qt);
                    first = text;
                }
            }
        }
    }
    return count ? first + " (" + std::to_string(count) + " pixels differ)" : std::string();
}

// Whether each channel of ours is Qt's value with its top bits repeated
// into the low bits Qt leaves empty (for some channel width).
bool widenedFrom(quint32 ours, quint32 qt)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int mine = int(ours >> shift) & 0xff;
        const int theirs = int(qt >> shift) & 0xff;
        bool found = mine == theirs;
        for (int bits = 1; bits < 8 && !found; ++bits) {
            const int low = (1 << (8 - bits)) - 1;
            if ((theirs & low) != 0) {
                continue;
            }
            int widened = theirs;
            for (int filled = bits; filled < 8; filled *= 2) {
                widened |= widened >> filled;
            }
            found = mine == widened;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// The largest difference of one channel between two decoded pictures, or
// -1 when their sizes differ.
int largestDifference(const Decoded& a, const Decoded& b)
{
    if (a.pixels.width != b.pixels.width || a.pixels.height != b.pixels.height) {
        return -1;
    }
    int largest = 0;
    for (int y = 0; y < a.pixels.height; ++y) {
        for (int x = 0; x < a.pixels.width; ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(int(a.pixel(x, y) >> shift & 0xff) -
                                       int(b.pixel(x, y) >> shift & 0xff));
                largest = std::max(largest, d);
            }
        }
    }
    return largest;
}

// Bit fields narrower than 8 bits (5-5-5, 5-6-5, 4-4-4 and the odd widths
// of the questionable files): Qt widens a channel by shifting it, so that
// 31 of 31 becomes 248 and white is not white; the decoder repeats the
// channel's bits into the low ones (31 becomes 255), as bitmap displays do.
// For these the decoded channel must be Qt's with its top bits repeated.
const std::set<QString> narrowChannels = {
    QStringLiteral("bmp/good/Info_X1_R5_G5_B5.bmp"),
    QStringLiteral("bmp/good/Info_X1_R5_G5_B5_Top_Down.bmp"),
    QStringLiteral("bmp/good/V4_R5_G6_B5.bmp"),
    QStringLiteral("bmp/good/V5_A1_R5_G5_B5.bmp"),
    QStringLiteral("bmp/good/rgb16-565.bmp"),
    QStringLiteral("bmp/good/rgb16-565pal.bmp"),
    QStringLiteral("bmp/good/rgb16.bmp"),
    QStringLiteral("bmp/good/rgb16bfdef.bmp"),
    QStringLiteral("bmp/questionable/V3_A1_R5_G5_B5.bmp"),
    QStringLiteral("bmp/questionable/V3_A1_R5_G5_B5_Top_Down.bmp"),
    QStringLiteral("bmp/questionable/V3_A4_R4_G4_B4.bmp"),
    QStringLiteral("bmp/questionable/V3_A4_R4_G4_B4_Top_Down.bmp"),
    QStringLiteral("bmp/questionable/V3_R5_G6_B5.bmp"),
    QStringLiteral("bmp/questionable/V3_R5_G6_B5_Top_Down.bmp"),
    QStringLiteral("bmp/questionable/V3_X4_R4_G4_B4.bmp"),
    QStringLiteral("bmp/questionable/V3_X4_R4_G4_B4_Top_Down.bmp"),
    QStringLiteral("bmp/questionable/rgb16-231.bmp"),
    QStringLiteral("bmp/questionable/rgb16faketrns.bmp"),
    QStringLiteral("bmp/questionable/rgba16-4444.bmp"),
    QStringLiteral("bmp/questionable/rgba16-5551.bmp"),
};

// Files where Qt's picture is not the sound one, or Qt has none: the
// decoder's picture is compared with its own of another corpus file that
// holds the same picture (which is itself compared with Qt's), within a
// tolerance.
struct SameAs {
    const char* file;
    const char* other;
    int tolerance;
    const char* why;
};
const SameAs sameAs[] = {
    {"bmp/questionable/pal8os2sp.bmp", "bmp/good/pal8.bmp", 0,
     "an OS/2 colour table shorter than 256 entries, the pixels starting where it ends: Qt reads "
     "256 entries and takes the first rows of pixels for colours"},
    {"bmp/questionable/pal8os2v2-16.bmp", "bmp/good/pal8.bmp", 0,
     "the 16-byte OS/2 2 header, which Qt does not read"},
    {"bmp/bad/badpalettesize.bmp", "bmp/good/pal8.bmp", 0,
     "an absurd colour count: the table ends where the pixels begin, where Qt's rows start 16 "
     "bytes late"},
    {"bmp/bad/Bad_clrsUsed.bmp", "bmp/good/Info_8_Bit.bmp", 0,
     "an absurd colour count, which Qt refuses: the table ends where the pixels begin"},
    // Channels wider than 8 bits: Qt keeps their low 8 bits, which is noise;
    // the decoder keeps the top 8.
    {"bmp/questionable/rgb32-111110.bmp", "bmp/good/rgb24.bmp", 1, "11-11-10 bit fields"},
    {"bmp/questionable/rgb32-7187.bmp", "bmp/good/rgb24.bmp", 2,
     "7-18-7 bit fields (the 7-bit channels widened)"},
    {"bmp/questionable/rgb16-3103.bmp", "bmp/good/rgb24.bmp", 36,
     "3-10-3 bit fields (3 bits cut from 8 are within 36 of them)"},
    // The same with alpha, whose picture rgba32-1.bmp holds in 8 bits.
    {"bmp/questionable/rgba32-1010102.bmp", "bmp/questionable/rgba32-1.bmp", 1,
     "10-10-10-2 bit fields"},
    {"bmp/questionable/rgba32-81284.bmp", "bmp/questionable/rgba32-1.bmp", 1,
     "8-12-8-4 bit fields"},
    {"bmp/questionable/rgba32-61754.bmp", "bmp/questionable/rgba32-1.bmp", 4,
     "6-17-5-4 bit fields (5 bits are within 4 of the 8 they came from)"},

};

// Damaged files where Qt's picture is no sounder than the decoder's, which
// are only decoded, without fault, at their header's size.
struct DecodedOnly {
    const char* file;
    const char* why;
};
const DecodedOnly decodedOnly[] = {
    // Runs that overrun their row or the picture: Qt's result depends on
    // how it guards its buffer; the decoder cuts each run at its row's end.
    {"bmp/bad/badrle.bmp", "RLE8 runs past the buffer"},
    {"bmp/bad/badrlebis.bmp", "RLE8 runs past the buffer"},
    {"bmp/bad/badrleter.bmp", "RLE8 runs past the buffer"},
    {"bmp/bad/badrle4.bmp", "RLE4 runs past the buffer"},
    {"bmp/bad/badrle4bis.bmp", "RLE4 runs past the buffer"},
    {"bmp/bad/badrle4ter.bmp", "RLE4 runs past the buffer"},
    {"bmp/bad/hopper_rle8_row_overflow.bmp", "RLE8 runs past their rows"},
    {"bmp/questionable/rgba16-1924.bmp",
     "1-9-2-4 bit fields: Qt keeps the low 8 of the 9 red bits, and no other file holds the "
     "picture at a known precision with its 1-bit alpha"},
    {"gif/bad/issue-117-out-of-range.gif",
     "the first code after a clear is not a colour: Qt draws a colour from its stale table, the "
     "decoder ends the frame there"},
};

// Files the decoders refuse, and why. Where Qt reads one, the reason says
// why refusing is sound.
struct Refused {
    const char* file;
    KitError error;
};
const Refused refused[] = {
    {"bmp/bad/Bad_height.bmp", KitError::TooLarge},
    {"bmp/bad/Bad_width.bmp", KitError::TooLarge},
    {"bmp/bad/l2rgb_read.bmp", KitError::TooLarge},
    {"bmp/bad/reallybig.bmp", KitError::TooLarge},
    {"bmp/bad/badbitcount.bmp", KitError::Undecodable},
    {"bmp/bad/badplanes.bmp", KitError::Undecodable},
    {"bmp/bad/badwidth.bmp", KitError::Undecodable},
    {"bmp/bad/badheadersize.bmp", KitError::Undecodable}, // 66 bytes: no version has that
    {"bmp/bad/clipboard.dib", KitError::WrongFormat},     // no file header
    {"bmp/x/ba-bm.bmp", KitError::WrongFormat},           // an OS/2 bitmap array
    // Qt reads it and shows the rows the file lacks as they were allocated.
    {"bmp/bad/shortfile.bmp", KitError::Truncated},
    // Fuzzed RLE4 whose data ends before its end code: Qt makes a 2554 x
    // 18803 picture of its 253 bytes.
    {"bmp/bad/Bad_unusual_extend_buffer_usage.bmp", KitError::Truncated},
    // A byte short of its last row's padding, and so cut short as any
    // other file that ends inside its rows; Qt reads it.
    {"bmp/bad/mmap_error.bmp", KitError::Truncated},
    // Forms no logo comes from: 2 and 64 bits, Huffman, RLE24, JPEG, PNG.
    {"bmp/questionable/pal2.bmp", KitError::Undecodable},
    {"bmp/questionable/pal2color.bmp", KitError::Undecodable},
    {"bmp/questionable/rgba64.bmp", KitError::Undecodable},
    {"bmp/questionable/pal1huffmsb.bmp", KitError::Undecodable},
    {"bmp/questionable/rgb24rle24.bmp", KitError::Undecodable},
    {"bmp/questionable/rgb24jpeg.bmp", KitError::Undecodable},
    {"bmp/questionable/rgb24png.bmp", KitError::Undecodable},
    {"gif/bad/decompression_bomb.gif", KitError::Undecodable},
    {"gif/bad/issue-101-infinite-empty-loop.gif", KitError::TooLarge},
    {"gif/bad/issue-96-small-codesize-2.gif", KitError::TooLarge},
    {"gif/bad/issue-96-small-codesize.gif", KitError::Undecodable},
    {"gif/bad/zero-loop-count.gif", KitError::Undecodable},
    {"gif/bad/zero_width.gif", KitError::Undecodable},
};

QStringList corpusPictures(const QString& corpus)
{
    QStringList files;
    for (const char* folder :
         {"bmp/good", "bmp/questionable", "bmp/bad", "bmp/x", "gif/good", "gif/bad"}) {
        files += corpusFiles(corpus, QString::fromLatin1(folder));
    }
    return files;
}

std::unique_ptr<Decoded> decodeCorpusFile(const QString& corpus, const QString& file)
{
    return decodeBytes(readBytes(corpus + QLatin1Char('/') + file),
                       file.startsWith(QLatin1String("gif/")));
}

TEST(KitDecoders, EveryCorpusPictureDecodesAsQtReadsIt)
{
    const QString corpus = corpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    std::map<QString, const SameAs*> like;
    for (const SameAs& entry : sameAs) {
        like[QString::fromLatin1(entry.file)] = &entry;
    }
    std::map<QString, const DecodedOnly*> decodes;
    for (const DecodedOnly& entry : decodedOnly) {
        decodes[QString::fromLatin1(entry.file)] = &entry;
    }
    std::map<QString, KitError> refusals;
    for (const Refused& entry : refused) {
        refusals[QString::fromLatin1(entry.file)] = entry.error;
    }

    const QStringList files = corpusPictures(corpus);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const bool gif = file.startsWith(QLatin1String("gif/"));
        const QByteArray bytes = readBytes(corpus + QLatin1Char('/') + file);
        const std::unique_ptr<Decoded> ours = decodeBytes(bytes, gif);
        if (const auto refusal = refusals.find(file); refusal != refusals.end()) {
            EXPECT_FALSE(ours->ok());
            EXPECT_EQ(int(ours->pixels.error), int(refusal->second));
            continue;
        }
        ASSERT_TRUE(ours->ok()) << "refused (" << int(ours->pixels.error) << ")";
        EXPECT_EQ(QSize(ours->width, ours->height), QSize(ours->pixels.width, ours->pixels.height))
            << "the size told is the picture's";
        if (const auto entry = like.find(file); entry != like.end()) {
            const std::unique_ptr<Decoded> other =
                decodeCorpusFile(corpus, QString::fromLatin1(entry->second->other));
            ASSERT_TRUE(other->ok());
            const int largest = largestDifference(*ours, *other);
            EXPECT_GE(largest, 0) << "not the size of " << entry->second->other;
            EXPECT_LE(largest, entry->second->tolerance) << entry->second->why;
            continue;
        }
        if (decodes.count(file)) {
            continue;
        }
        const QImage theirs = qtPicture(bytes, gif);
        ASSERT_FALSE(theirs.isNull()) << "Qt refuses a file the decoder reads";
        if (narrowChannels.count(file)) {
            ASSERT_EQ(theirs.size(), QSize(ours->pixels.width, ours->pixels.height));
            int wrong = 0;
            for (int y = 0; y < theirs.height(); ++y) {
                for (int x = 0; x < theirs.width(); ++x) {
                    wrong += !widenedFrom(ours->pixel(x, y), theirs.pixel(x, y));
                }
            }
            EXPECT_EQ(wrong, 0) << "pixels that are not Qt's widened";
            continue;
        }
        EXPECT_EQ(difference(*ours, theirs), "");
    }
}

TEST(KitDecoders, ReadingAFileGivesWhatReadingItsBytesGives)
{
    // The file readers read only what the picture needs, in pieces; they
    // must see what the whole bytes show.
    const QString corpus = corpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    for (const QString& file : corpusPictures(corpus)) {
        SCOPED_TRACE(file.toStdString());
        const bool gif = file.startsWith(QLatin1String("gif/"));
        const std::unique_ptr<Decoded> whole = decodeCorpusFile(corpus, file);
        QFile open;
        ASSERT_EQ(openPictureFile(corpus + QLatin1Char('/') + file, open), KitError::None);
        Decoded read;
        read.pixels = gif ? decodeGifFile(open, read.width, read.height)
                          : decodeBmpFile(open, read.width, read.height);
        EXPECT_EQ(int(read.pixels.error), int(whole->pixels.error));
        EXPECT_EQ(read.width, whole->width);
        EXPECT_EQ(read.height, whole->height);
        if (read.ok() && whole->ok()) {
            EXPECT_EQ(largestDifference(read, *whole), 0);
        }
    }
}

TEST(KitDecoders, CutOffFilesKeepWhatArrivedAsQtDoes)
{
    // GIF pictures cut inside their data: the rows decoded so far stay, the
    // rest is the background (an interlaced frame without transparency
    // shows each row it has over the rows below, as Qt draws it while it
    // loads). Bitmaps cut short are refused, compressed or not, as the kit
    // refuses a JPEG cut short: Qt refuses an RLE8 bitmap cut inside a run
    // of literal pixels but shows one cut anywhere else, the missing rows
    // filled in.
    const QString corpus = corpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    const char* files[] = {
        "gif/good/interlaced.gif",
        "gif/good/treescap-interlaced.gif",
        "gif/good/interlaced-32x32.gif",
        "gif/good/test.gif",
        "gif/good/chi.gif",
        "gif/good/first_frame_transparency.gif",
        "gif/good/hopper.gif",
    };
    for (const char* name : files) {
        const QString file = QString::fromLatin1(name);
        const bool gif = file.startsWith(QLatin1String("gif/"));
        const QByteArray whole = readBytes(corpus + QLatin1Char('/') + file);
        ASSERT_FALSE(whole.isEmpty()) << name;
        for (const int part : {3, 2}) {
            for (const qsizetype size : {whole.size() / part, whole.size() * (part - 1) / part}) {
                SCOPED_TRACE(file.toStdString() + " cut to " + std::to_string(size));
                const QByteArray cut = whole.left(size);
                const std::unique_ptr<Decoded> ours = decodeBytes(cut, gif);
                const QImage theirs = qtPicture(cut, gif);
                if (theirs.isNull()) {
                    // Cut before the frame's data begins.
                    EXPECT_EQ(ours->pixels.error, KitError::Undecodable);
                    continue;
                }
                ASSERT_TRUE(ours->ok()) << int(ours->pixels.error);
                EXPECT_EQ(difference(*ours, theirs), "");
            }
        }
    }
    for (const char* name : {"bmp/good/rgb24.bmp", "bmp/good/pal8rle.bmp", "bmp/good/pal4rle.bmp",
                             "bmp/good/hopper_rle8.bmp"}) {
        const QByteArray whole = readBytes(corpus + QLatin1Char('/') + QLatin1String(name));
        ASSERT_FALSE(whole.isEmpty()) << name;
        for (const qsizetype size :
             {qsizetype(60), whole.size() / 3, whole.size() / 2, whole.size() * 2 / 3}) {
            EXPECT_EQ(decodeBytes(whole.left(size), false)->pixels.error, KitError::Truncated)
                << name << " cut to " << size;
        }
    }
}

} // namespace
} // namespace vistamond::pictures::imaging
