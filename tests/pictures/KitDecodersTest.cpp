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
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    }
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
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    }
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
    if (corpus.isEmpty()) {
        GTEST_SKIP() << "the picture corpus (VISTAMOND_TESTDATA) is not there";
    }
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

// A bitmap with an information header of headerSize bytes (12 for the
// OS/2 1 form, whose table entries are 3 bytes), the colour table and the
// pixel bytes as stored; masks follow a 40-byte header for bit fields.
QByteArray bitmap(int width, int height, int bits, quint32 compression,
                  const std::vector<QRgb>& table, const QByteArray& pixels, int headerSize = 40,
                  const std::vector<quint32>& masks = {})
{
    const bool core = headerSize == 12;
    QByteArray header(headerSize, '\0');
    test::putLe32(header, 0, quint32(headerSize));
    if (core) {
        test::putLe16(header, 4, quint16(width));
        test::putLe16(header, 6, quint16(height));
        test::putLe16(header, 8, 1);
        test::putLe16(header, 10, quint16(bits));
    } else {
        test::putLe32(header, 4, quint32(width));
        test::putLe32(header, 8, quint32(height));
        test::putLe16(header, 12, 1);
        test::putLe16(header, 14, quint16(bits));
        if (headerSize >= 20) {
            test::putLe32(header, 16, compression);
        }
        if (headerSize >= 36) {
            test::putLe32(header, 32, quint32(table.size()));
        }
    }
    QByteArray extra;
    for (const quint32 mask : masks) {
        QByteArray field(4, '\0');
        test::putLe32(field, 0, mask);
        extra += field;
    }
    for (const QRgb colour : table) {
        extra.append(char(qBlue(colour)));
        extra.append(char(qGreen(colour)));
        extra.append(char(qRed(colour)));
        if (!core) {
            extra.append('\0');
        }
    }
    QByteArray file("BM");
    file += QByteArray(12, '\0');
    const int offset = 14 + headerSize + int(extra.size());
    test::putLe32(file, 10, quint32(offset));
    file += header + extra + pixels;
    test::putLe32(file, 2, quint32(file.size()));
    return file;
}

const std::vector<QRgb> eightColours = {qRgb(0, 0, 0),     qRgb(200, 0, 0),    qRgb(0, 200, 0),
                                        qRgb(0, 0, 200),   qRgb(90, 90, 90),   qRgb(10, 200, 250),
                                        qRgb(250, 10, 90), qRgb(255, 255, 255)};

TEST(KitDecoders, SmallBitmapsDecodeAsQtReadsThem)
{
    std::vector<QRgb> sixteenColours = eightColours;
    sixteenColours.resize(16, qRgb(33, 66, 99));
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        // Runs, a line end in mid-row, a jump, literal runs of odd length
        // (padded to a word) and the end code before the last rows: the
        // skipped pixels take the table's first colour.
        {"RLE8", bitmap(9, 6, 8, 1, eightColours,
                        QByteArray::fromHex("0301 0202 0000"            // row 0: 3 x 1, 2 x 2
                                            "00 03 050607 00 0604 0000" // row 1: literals, pad
                                            "00 02 0201 0403 0000"      // jump to row 3
                                            "00 05 0102030405 00 0000"  // row 4
                                            "0001"))},
        {"RLE8 with a run past the row's end",
         bitmap(4, 2, 8, 1, eightColours, QByteArray::fromHex("0203 0604 0000 0405 0001"))},
        {"RLE4", bitmap(7, 4, 4, 2, eightColours,
                        QByteArray::fromHex("0512 0234 0000"       // 1 2 1 2 1, 3 4
                                            "00 05 567010 00 0000" // literals 5 6 7 0 1, pad
                                            "00 02 0301"           // jump 3 right, 1 up
                                            "0367 0001"))},
        // A 1-bit picture whose table has one colour: the other is white.
        {"1-bit, one colour",
         bitmap(8, 2, 1, 0, {qRgb(40, 80, 120)}, QByteArray("\xa5\0\0\0\x0f\0\0\0", 8))},
        // Indices past a 3-colour table are black.
        {"8-bit, short table", bitmap(8, 1, 8, 0, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)},
                                      QByteArray("\x00\x01\x02\x03\x04\x05\xfe\xff", 8))},
        {"4-bit, two colours",
         bitmap(6, 1, 4, 0, {qRgb(10, 0, 0), qRgb(0, 10, 0)}, QByteArray("\x01\x23\x4f\0", 4))},
        {"OS/2 1, 4-bit",
         bitmap(3, 2, 4, 0, sixteenColours, QByteArray("\x12\x30\0\0\x45\x60\0\0", 8), 12)},
        {"bit fields in the order red, green, blue, alpha",
         bitmap(2, 1, 32, 3, {}, QByteArray("\x11\x22\x33\x44\x55\x66\x77\x88", 8), 40,
                {0xff000000u, 0x00ff0000u, 0x0000ff00u})},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Decoded> ours = decodeBytes(c.file, false);
        ASSERT_TRUE(ours->ok()) << c.what << ": " << int(ours->pixels.error);
        const QImage theirs = qtPicture(c.file, false);
        ASSERT_FALSE(theirs.isNull()) << c.what;
        EXPECT_EQ(difference(*ours, theirs), "") << c.what;
    }
}

TEST(KitDecoders, BitmapFormsQtDoesNotReadDecodeToTheirColours)
{
    // The 16-byte OS/2 2 header, and bit fields wider than 8 bits, whose
    // top 8 bits are the colour.
    const QByteArray rows("\x01\x02\x03\x04\x05\x06\0\0", 8);
    const std::unique_ptr<Decoded> short16 = decodeBytes(bitmap(2, 1, 24, 0, {}, rows, 16), false);
    ASSERT_TRUE(short16->ok());
    EXPECT_EQ(short16->pixel(0, 0), 0xff030201u);
    EXPECT_EQ(short16->pixel(1, 0), 0xff060504u);

    // 12-bit red, 10-bit green, 10-bit blue: red 0xabc, green 0x3ff,
    // blue 0x001.
    QByteArray wide(4, '\0');
    test::putLe32(wide, 0, 0xabcu << 20 | 0x3ffu << 10 | 0x001u);
    const std::unique_ptr<Decoded> masked = decodeBytes(
        bitmap(1, 1, 32, 3, {}, wide, 40, {0xfff00000u, 0x000ffc00u, 0x000003ffu}), false);
    ASSERT_TRUE(masked->ok());
    EXPECT_EQ(masked->pixel(0, 0), 0xffabff00u);

    // 5-bit channels widen to the full range: white stays white.
    QByteArray white(4, '\0');
    test::putLe16(white, 0, 0x7fff);
    const std::unique_ptr<Decoded> rgb555 = decodeBytes(bitmap(1, 1, 16, 0, {}, white), false);
    ASSERT_TRUE(rgb555->ok());
    EXPECT_EQ(rgb555->pixel(0, 0), 0xffffffffu);
}

TEST(KitDecoders, HugeDeclaredSizesAreRefusedBeforeAnyPixel)
{
    // Headers declaring pictures past the limits, with a few bytes of data
    // or none: refused from the header alone, their size told.
    QByteArray gifScreen = test::twoColourGif(4, 4, qRgb(0, 0, 0), qRgb(9, 9, 9));
    test::putLe16(gifScreen, 6, 16000);
    test::putLe16(gifScreen, 8, 16000);
    const struct {
        const char* what;
        QByteArray file;
        bool gif;
        int width;
        int height;
    } cases[] = {
        {"RLE8 of 30000 x 30000", bitmap(30000, 30000, 8, 1, eightColours, QByteArray("\0\1", 2)),
         false, 30000, 30000},
        {"bit fields of 20000 x 20000",
         bitmap(20000, 20000, 32, 3, {}, QByteArray(16, '\0'), 40, {0xff, 0xff00, 0xff0000}), false,
         20000, 20000},
        {"a 16000 x 16000 GIF screen", gifScreen, true, 16000, 16000},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Decoded> ours = decodeBytes(c.file, c.gif);
        EXPECT_EQ(ours->pixels.error, KitError::TooLarge) << c.what;
        EXPECT_EQ(QSize(ours->width, ours->height), QSize(c.width, c.height)) << c.what;
    }
}

// A GIF89a for the cases below: a screen, an optional global table and
// background, an optional transparent index, one frame at a place with an
// optional local table, stored interlaced or not. The indices are coded by
// a real LZW encoder (the table grows to 12-bit codes and is cleared when
// full).
struct GifSpec {
    int screenWidth = 8;
    int screenHeight = 8;
    std::vector<QRgb> global;
    int background = 0;
    int transparent = -1;
    int left = 0;
    int top = 0;
    int width = 8;
    int height = 8;
    std::vector<QRgb> local;
    bool interlaced = false;
    std::vector<quint8> indices; // rows top-down
};

void putTable(QByteArray& gif, const std::vector<QRgb>& table, int size)
{
    for (int i = 0; i < size; ++i) {
        const QRgb c = i < int(table.size()) ? table[size_t(i)] : 0;
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
}

QByteArray lzw(const std::vector<quint8>& indices)
{
    QByteArray out;
    quint32 bits = 0;
    int count = 0;
    int size = 9;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += size;
        while (count >= 8) {
            out.append(char(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };
    std::map<std::pair<int, int>, int> table;
    int next = 258;
    put(256);
    int prefix = -1;
    for (const quint8 index : indices) {
        if (prefix < 0) {
            prefix = index;
            continue;
        }
        const auto found = table.find({prefix, index});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            table[{prefix, index}] = next++;
            if (next > (1 << size) && size < 12) {
                ++size;
            }
        } else {
            put(256);
            table.clear();
            next = 258;
            size = 9;
        }
        prefix = index;
    }
    if (prefix >= 0) {
        put(prefix);
    }
    put(257);
    if (count > 0) {
        out.append(char(bits & 0xff));
    }
    return out;
}

QByteArray gif(const GifSpec& spec)
{
    QByteArray file("GIF89a");
    auto put16 = [&](int value) {
        file.append(char(value & 0xff));
        file.append(char(value >> 8));
    };
    put16(spec.screenWidth);
    put16(spec.screenHeight);
    file.append(char(spec.global.empty() ? 0 : 0xf7));
    file.append(char(spec.background));
    file.append('\0');
    if (!spec.global.empty()) {
        putTable(file, spec.global, 256);
    }
    if (spec.transparent >= 0) {
        file += QByteArray("\x21\xf9\x04\x01\0\0", 6);
        file.append(char(spec.transparent));
        file.append('\0');
    }
    file.append(',');
    put16(spec.left);
    put16(spec.top);
    put16(spec.width);
    put16(spec.height);
    file.append(char((spec.local.empty() ? 0 : 0x87) | (spec.interlaced ? 0x40 : 0)));
    if (!spec.local.empty()) {
        putTable(file, spec.local, 256);
    }
    file.append('\x08');
    std::vector<quint8> stored;
    if (spec.interlaced) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < spec.height; y += step) {
                stored.insert(stored.end(), spec.indices.begin() + y * spec.width,
                              spec.indices.begin() + (y + 1) * spec.width);
            }
        }
    } else {
        stored = spec.indices;
    }
    const QByteArray codes = lzw(stored);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        file.append(char(block.size()));
        file += block;
    }
    file += QByteArray("\0;", 2);
    return file;
}

std::vector<quint8> pattern(int width, int height, int colours)
{
    std::vector<quint8> indices(size_t(width) * size_t(height));
    quint32 state = 12345;
    for (quint8& index : indices) {
        state = state * 1103515245u + 12345u;
        index = quint8((state >> 16) % quint32(colours));
    }
    return indices;
}

TEST(KitDecoders, SmallGifsDecodeAsQtReadsThem)
{
    const auto with = [](auto change) {
        GifSpec spec;
        spec.global = eightColours;
        spec.indices = pattern(spec.width, spec.height, 8);
        change(spec);
        return gif(spec);
    };
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"a whole frame", with([](GifSpec&) {})},
        {"a frame inside the screen, on the background", with([](GifSpec& s) {
             s.screenWidth = 12;
             s.screenHeight = 10;
             s.left = 3;
             s.top = 1;
             s.background = 5;
         })},
        {"a transparent frame inside the screen, which keeps its stored colour",
         with([](GifSpec& s) {
             s.screenWidth = 11;
             s.left = 2;
             s.transparent = 3;
         })},
        {"a frame past the screen's edges", with([](GifSpec& s) {
             s.screenWidth = 6;
             s.screenHeight = 5;
             s.left = 2;
             s.top = 1;
         })},
        {"no global table: black around the frame", with([](GifSpec& s) {
             s.global.clear();
             s.local = eightColours;
             s.screenWidth = 10;
             s.top = 0;
             s.left = 1;
         })},
        {"indices past the table are white", with([](GifSpec& s) {
             s.global = {qRgb(1, 2, 3), qRgb(4, 5, 6)};
             s.indices = pattern(8, 8, 4);
         })},
        {"interlaced", with([](GifSpec& s) {
             s.height = 13;
             s.screenHeight = 13;
             s.interlaced = true;
             s.indices = pattern(8, 13, 8);
         })},
        {"a large table: 12-bit codes and clear codes", with([](GifSpec& s) {
             s.global = std::vector<QRgb>(256);
             for (int i = 0; i < 256; ++i) {
                 s.global[size_t(i)] = qRgb(i, 255 - i, i / 2);
             }
             s.width = s.screenWidth = 150;
             s.height = s.screenHeight = 120;
             s.indices = pattern(150, 120, 256);
         })},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Decoded> ours = decodeBytes(c.file, true);
        ASSERT_TRUE(ours->ok()) << c.what << ": " << int(ours->pixels.error);
        const QImage theirs = qtPicture(c.file, true);
        ASSERT_FALSE(theirs.isNull()) << c.what;
        EXPECT_EQ(difference(*ours, theirs), "") << c.what;
    }
}

TEST(KitDecoders, GifFormsWhereQtErrDecodeSoundly)
{
    // A frame with a local table and a transparent index, smaller than the
    // screen: the screen around it has the transparent colour of that
    // table (Qt takes it from the table before reading it).
    GifSpec local;
    local.global = eightColours;
    local.local = {qRgb(9, 8, 7), qRgb(60, 70, 80), qRgb(1, 1, 1)};
    local.transparent = 1;
    local.screenWidth = 10;
    local.indices = std::vector<quint8>(64, 2);
    const std::unique_ptr<Decoded> laid = decodeBytes(gif(local), true);
    ASSERT_TRUE(laid->ok());
    EXPECT_EQ(laid->pixel(9, 0), 0xff3c4650u);
    EXPECT_EQ(laid->pixel(0, 0), 0xff010101u);

    // Interlaced frames of 3 and 4 rows, whose passes Qt's arithmetic
    // places wrongly (rows get another row's pixels): each row where it
    // belongs.
    for (const int height : {3, 4}) {
        GifSpec spec;
        spec.global = eightColours;
        spec.height = spec.screenHeight = height;
        spec.interlaced = true;
        spec.indices.clear();
        for (int y = 0; y < height; ++y) {
            spec.indices.insert(spec.indices.end(), 8, quint8(y + 1));
        }
        const std::unique_ptr<Decoded> rows = decodeBytes(gif(spec), true);
        ASSERT_TRUE(rows->ok()) << height;
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(rows->pixel(0, y), eightColours[size_t(y + 1)] | 0xff000000u)
                << height << " rows, row " << y;
        }
    }
}

} // namespace
} // namespace vistamond::pictures::imaging
