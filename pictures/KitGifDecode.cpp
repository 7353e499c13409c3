// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/KitGifDecode.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vistamond::pictures::imaging {
namespace {

constexpr quint32 black = 0xff000000u;
constexpr quint32 white = 0xffffffffu;
constexpr int maxCodes = 4096;
constexpr qint64 readChunk = 64 * 1024;
// The bytes past a whole frame's indices that a short string's copy may
// write into.
constexpr size_t flatSlack = 16;

// The bytes of the file, from memory or read on from a file as the decoder
// asks for them.
class Input {
public:
    explicit Input(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.data())), m_size(size_t(bytes.size()))
    {
    }
    explicit Input(QFile& file) : m_file(&file) {}

    // Makes up to count bytes from the position available; gives how many
    // there are.
    size_t available(size_t count)
    {
        if (m_size - m_position < count && m_file) {
            m_buffer.remove(0, qsizetype(m_position));
            m_position = 0;
            while (size_t(m_buffer.size()) < count) {
                const QByteArray chunk = m_file->read(std::max<qint64>(readChunk, qint64(count)));
                if (chunk.isEmpty()) {
                    break;
                }
                m_buffer += chunk;
            }
            m_data = reinterpret_cast<const uchar*>(m_buffer.constData());
            m_size = size_t(m_buffer.size());
        }
        return std::min(count, m_size - m_position);
    }
    bool has(size_t count) { return available(count) == count; }
    // The next byte, which has() or available() made sure of, left in place.
    uchar peek() const { return m_data[m_position]; }
    // The next count bytes, which has() or available() made sure of.
    const uchar* take(size_t count)
    {
        const uchar* bytes = m_data + m_position;
        m_position += count;
        return bytes;
    }

private:
    const uchar* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
    QFile* m_file = nullptr;
    QByteArray m_buffer;
};

quint16 le16(const uchar* bytes)
{
    return quint16(bytes[0] | bytes[1] << 8);
}

// A colour table as 0xffRRGGBB, and the colour every index gives through
// it: an index past the table is white, and so is the one just past its
// end; without a table every index inside the declared size is black.
using Colours = std::array<quint32, 256>;

Colours indexColours(const quint32* table, int count)
{
    Colours colours;
    for (int i = 0; i < 256; ++i) {
        if (i > count) {
            colours[size_t(i)] = white;
        } else if (!table) {
            colours[size_t(i)] = black;
        } else {
            colours[size_t(i)] = i == count ? white : table[i];
        }
    }
    return colours;
}

bool readTable(Input& in, int count, quint32* table)
{
    if (!in.has(size_t(count) * 3)) {
        return false;
    }
    const uchar* bytes = in.take(size_t(count) * 3);
    for (int i = 0; i < count; ++i, bytes += 3) {
        table[i] = black | quint32(bytes[0]) << 16 | quint32(bytes[1]) << 8 | bytes[2];
    }
    return true;
}

// Skips data sub-blocks up to their terminator; false when the data ends
// first.
bool skipSubBlocks(Input& in)
{
    for (;;) {
        if (!in.has(1)) {
            return false;
        }
        const size_t size = *in.take(1);
        if (size == 0) {
            return true;
        }
        const size_t there = in.available(size);
        in.take(there);
        if (there < size) {
            return false;
        }
    }
}

// The frame's rows as they arrive, each placed on the screen.
class FrameRows {
public:
    FrameRows(quint32* screen, int screenWidth, int screenHeight, int left, int top, int width,
              int height, bool interlaced, bool spreadRows, const Colours& colours)
        : m_screen(screen), m_screenWidth(size_t(screenWidth)),
          m_screenHeight(size_t(screenHeight)), m_left(size_t(left)), m_top(size_t(top)),
          m_width(size_t(width)), m_height(size_t(height)), m_interlaced(interlaced),
          m_spreadRows(spreadRows), m_colours(colours), m_row(size_t(width))
    {
        m_visibleEnd = m_left < m_screenWidth ? std::min(m_left + m_width, m_screenWidth) : 0;
        m_bottom = std::min(m_top + m_height, m_screenHeight);
        m_pass1 = (m_height + 7) / 8;
        m_pass2 = m_pass1 + (m_height + 3) / 8;
        m_pass3 = m_pass2 + (m_height + 1) / 4;
    }

    bool complete() const { return m_rowsDone >= m_height || m_width == 0; }

    // Where a string of count indices goes when it fits in the current
    // row (the usual case, written there straight), else null.
    uchar* room(size_t count) { return m_x + count <= m_width ? m_row.data() + m_x : nullptr; }
    // Counts a string written into room(); false once the frame is full.
    bool advance(size_t count)
    {
        m_x += count;
        if (m_x == m_width) {
            finishRow();
            m_x = 0;
            return !complete();
        }
        return true;
    }

    void put(const uchar* indices, size_t count)
    {
        while (count > 0 && !complete()) {
            const size_t part = std::min(count, m_width - m_x);
            std::memcpy(m_row.data() + m_x, indices, part);
            m_x += part;
            indices += part;
            count -= part;
            if (m_x == m_width) {
                finishRow();
                m_x = 0;
            }
        }
    }

    // Shows the part of a row the data ended in.
    void finishPartRow()
    {
        if (m_x > 0 && !complete()) {
            const size_t done = m_x;
            std::fill(m_row.begin() + qsizetype(done), m_row.end(), uchar(0));
            placeRow(done);
        }
    }

private:
    void finishRow()
    {
        placeRow(m_width);
        ++m_rowsDone;
    }

    // Places the current row's first `count` pixels on the screen.
    void placeRow(size_t count)
    {
        size_t frameRow = m_rowsDone;
        // Rows stored interlaced: every 8th from 0, every 8th from 4, every
        // 4th from 2, every 2nd from 1. While a frame loads, the first three
        // passes each fill the rows below them until the next pass gets
        // there (only without transparency, which would show through).
        size_t spread = 0;
        if (m_interlaced) {
            if (m_rowsDone < m_pass1) {
                frameRow = 8 * m_rowsDone;
                spread = 7;
            } else if (m_rowsDone < m_pass2) {
                frameRow = 8 * (m_rowsDone - m_pass1) + 4;
                spread = 3;
            } else if (m_rowsDone < m_pass3) {
                frameRow = 4 * (m_rowsDone - m_pass2) + 2;
                spread = 1;
            } else {
                frameRow = 2 * (m_rowsDone - m_pass3) + 1;
            }
        }
        const size_t y = m_top + frameRow;
        if (y >= m_screenHeight || m_visibleEnd <= m_left) {
            return;
        }
        quint32* out = m_screen + y * m_screenWidth;
        const uchar* in = m_row.data();
        const size_t end = std::min(m_visibleEnd, m_left + count);
        for (size_t x = m_left; x < end; ++x) {
            out[x] = m_colours[in[x - m_left]];
        }
        if (m_spreadRows && count == m_width) {
            const size_t last = std::min(y + spread, m_bottom - 1);
            for (size_t below = y + 1; below <= last; ++below) {
                std::memcpy(m_screen + below * m_screenWidth + m_left, out + m_left,
                            (m_visibleEnd - m_left) * 4);
            }
        }
    }

    quint32* m_screen;
    size_t m_screenWidth;
    size_t m_screenHeight;
    size_t m_left;
    size_t m_top;
    size_t m_width;
    size_t m_height;
    bool m_interlaced;
    bool m_spreadRows;
    const Colours& m_colours;
    std::vector<uchar> m_row;
    size_t m_visibleEnd = 0;
    size_t m_bottom = 0;
    size_t m_pass1 = 0;
    size_t m_pass2 = 0;
    size_t m_pass3 = 0;
    size_t m_x = 0;
    size_t m_rowsDone = 0;
};

// The LZW decoder of one frame's data, fed block by block.
class Lzw {
public:
    // With a buffer for the whole frame (flat, flatSize bytes), each string
    // is copied from where it was written before; without one, it is found
    // by walking its codes back and placed row by row.
    Lzw(int minimumCodeSize, FrameRows& rows, uchar* flat, size_t flatSize)
        : m_minimum(minimumCodeSize), m_rows(rows), m_flat(flat), m_flatSize(flatSize)
    {
        m_clear = 1 << m_minimum;
        m_end = m_clear + 1;
        for (int code = 0; code < std::min(m_clear, maxCodes); ++code) {
            m_suffix[size_t(code)] = uchar(code);
            m_first[size_t(code)] = uchar(code);
            m_length[size_t(code)] = 1;
        }
        reset();
    }

    // False once the frame is finished: its end code, its last row, or a
    // code that cannot be decoded.
    bool feed(const uchar* bytes, size_t count)
    {
        if (m_flat) {
            return feedFlat(bytes, count);
        }
        for (size_t i = 0; i < count; ++i) {
            m_bits |= quint32(bytes[i]) << m_bitCount;
            m_bitCount += 8;
            while (m_bitCount >= m_codeSize) {
                const int code = int(m_bits & ((1u << m_codeSize) - 1));
                m_bits >>= m_codeSize;
                m_bitCount -= m_codeSize;
                if (!decode(code)) {
                    return false;
                }
            }
        }
        return true;
    }

    // The indices decoded into the whole-frame buffer.
    size_t flatCount() const { return m_flatCount; }

private:
    // The loop over the codes into the whole-frame buffer, its state held
    // in locals: every store into the buffer could alias a member, which
    // would then be read again from memory for every code.
    bool feedFlat(const uchar* bytes, size_t count)
    {
        uchar* const flat = m_flat;
        const size_t flatSize = m_flatSize;
        quint32* const starts = m_start.data();
        quint16* const lengths = m_length.data();
        const int clear = m_clear;
        const int end = m_end;
        quint32 bits = m_bits;
        int bitCount = m_bitCount;
        int codeSize = m_codeSize;
        int next = m_next;
        int limit = m_limit;
        int old = m_old;
        bool needFirst = m_needFirst;
        size_t lastStart = m_lastStart;
        size_t done = m_flatCount;
        bool going = true;
        for (size_t i = 0; i < count && going; ++i) {
            bits |= quint32(bytes[i]) << bitCount;
            bitCount += 8;
            while (bitCount >= codeSize) {
                const int code = int(bits & ((1u << codeSize) - 1));
                bits >>= codeSize;
                bitCount -= codeSize;
                if (code == clear) {
                    codeSize = m_minimum + 1;
                    next = clear + 2;
                    limit = 2 * clear;
                    needFirst = true;
                    continue;
                }
                if (code == end) {
                    going = false;
                    break;
                }
                if (needFirst) {
                    if (code >= clear) {
                        going = false;
                        break;
                    }
                    flat[done] = uchar(code);
                    lastStart = done++;
                    old = code;
                    needFirst = false;
                    if (done >= flatSize) {
                        going = false;
                        break;
                    }
                    continue;
                }
                if (code > next || code >= maxCodes) {
                    going = false;
                    break;
                }
                // A new entry is the last string and the first index of
                // this one, which follows it: it stands where the last
                // string began.
                const size_t entryLength = size_t(lengths[old]) + 1;
                size_t start = lastStart;
                size_t length = entryLength;
                if (code < next) {
                    start = starts[code];
                    length = lengths[code];
                }
                if (next < maxCodes) {
                    starts[next] = quint32(lastStart);
                    lengths[next] = quint16(entryLength);
                    ++next;
                    if (next >= limit && limit < maxCodes) {
                        limit *= 2;
                        ++codeSize;
                    }
                }
                const size_t copied = std::min(length, flatSize - done);
                uchar* to = flat + done;
                if (code < clear) {
                    *to = uchar(code);
                } else if (start + copied <= done && copied <= flatSlack) {
                    // Most strings are short: a fixed copy into the slack
                    // past the frame's end costs less than a call. What it
                    // writes past the string is written again later.
                    quint64 low;
                    quint64 high;
                    std::memcpy(&low, flat + start, 8);
                    std::memcpy(&high, flat + start + 8, 8);
                    std::memcpy(to, &low, 8);
                    std::memcpy(to + 8, &high, 8);
                } else if (start + copied <= done) {
                    std::memcpy(to, flat + start, copied);
                } else {
                    // The string overlaps its copy (the entry this very
                    // code defines): forwards, one index at a time.
                    for (size_t k = 0; k < copied; ++k) {
                        to[k] = flat[start + k];
                    }
                }
                lastStart = done;
                done += copied;
                old = code;
                if (done >= flatSize) {
                    going = false;
                    break;
                }
            }
        }
        m_bits = bits;
        m_bitCount = bitCount;
        m_codeSize = codeSize;
        m_next = next;
        m_limit = limit;
        m_old = old;
        m_needFirst = needFirst;
        m_lastStart = quint32(lastStart);
        m_flatCount = done;
        return going;
    }

    void reset()
    {
        m_codeSize = m_minimum + 1;
        m_next = m_clear + 2;
        m_limit = 2 * m_clear;
        m_needFirst = true;
    }

    inline bool decode(int code)
    {
        if (code == m_clear) {
            reset();
            return true;
        }
        if (code == m_end) {
            return false;
        }
        if (m_needFirst) {
            if (code >= m_clear) {
                return false;
            }
            const uchar index = uchar(code);
            m_rows.put(&index, 1);
            m_old = code;
            m_needFirst = false;
            return !m_rows.complete();
        }
        if (code > m_next || code >= maxCodes) {
            return false;
        }
        uchar first;
        if (code < m_next) {
            first = m_first[size_t(code)];
        } else {
            first = m_first[size_t(m_old)];
        }
        if (m_next < maxCodes) {
            const auto next = size_t(m_next);
            m_prefix[next] = quint16(m_old);
            m_suffix[next] = first;
            m_first[next] = m_first[size_t(m_old)];
            m_length[next] = quint16(m_length[size_t(m_old)] + 1);
            ++m_next;
            if (m_next >= m_limit && m_limit < maxCodes) {
                m_limit *= 2;
                ++m_codeSize;
            }
        }
        // The string, written backwards from its last index: straight into
        // the row when it fits there.
        const size_t length = m_length[size_t(code)];
        m_old = code;
        uchar* room = m_rows.room(length);
        uchar* out = room ? room + length : m_string.data() + m_string.size();
        int at = code;
        while (at >= m_clear + 2) {
            *--out = m_suffix[size_t(at)];
            at = m_prefix[size_t(at)];
        }
        *--out = uchar(at);
        if (room) {
            return m_rows.advance(length);
        }
        m_rows.put(out, length);
        return !m_rows.complete();
    }

    int m_minimum;
    FrameRows& m_rows;
    uchar* m_flat;
    size_t m_flatSize;
    size_t m_flatCount = 0;
    quint32 m_lastStart = 0;
    std::array<quint32, maxCodes> m_start{};
    int m_clear = 0;
    int m_end = 0;
    int m_codeSize = 0;
    int m_next = 0;
    int m_limit = 0;
    int m_old = 0;
    bool m_needFirst = true;
    quint32 m_bits = 0;
    int m_bitCount = 0;
    std::array<quint16, maxCodes> m_prefix{};
    std::array<uchar, maxCodes> m_suffix{};
    std::array<uchar, maxCodes> m_first{};
    std::array<quint16, maxCodes> m_length{};
    std::array<uchar, maxCodes> m_string{};
};

DecodedPixels decodeScreen(Input& in, int& width, int& height)
{
    DecodedPixels result;
    if (!in.has(6)) {
        result.error = KitError::WrongFormat;
        return result;
    }
    const uchar* signature = in.take(6);
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0) {
        result.error = KitError::WrongFormat;
        return result;
    }
    // The screen's size is told even when the rest of its descriptor is
    // missing.
    const size_t screenRead = in.available(7);
    if (screenRead < 4) {
        result.error = KitError::Undecodable;
        return result;
    }
    const uchar* screenBytes = in.take(screenRead);
    const int screenWidth = le16(screenBytes);
    const int screenHeight = le16(screenBytes + 2);
    if (screenWidth > 0 && screenHeight > 0) {
        width = screenWidth;
        height = screenHeight;
    }
    if (const KitError error = checkPictureSize(screenWidth, screenHeight);
        error != KitError::None) {
        result.error = error;
        return result;
    }
    if (screenRead < 7) {
        result.error = KitError::Undecodable;
        return result;
    }
    const bool hasGlobal = screenBytes[4] & 0x80;
    const int globalCount = 2 << (screenBytes[4] & 7);
    const int background = hasGlobal ? screenBytes[5] : -1;
    std::array<quint32, 256> globalTable{};
    result.error = KitError::Undecodable;
    if (hasGlobal && !readTable(in, globalCount, globalTable.data())) {
        return result;
    }

    int transparent = -1;
    for (;;) {
        if (!in.has(1)) {
            return result;
        }
        const uchar introducer = *in.take(1);
        if (introducer == '!') {
            if (!in.has(1)) {
                return result;
            }
            const uchar label = *in.take(1);
            if (label == 0xf9 && in.has(1)) {
                // The graphic control block: its flags and transparent
                // index, then sub-blocks to the terminator as ever.
                const size_t size = *in.take(1);
                const size_t there = in.available(size);
                const uchar* block = in.take(there);
                if (there < size) {
                    return result;
                }
                if (size >= 4) {
                    transparent = block[0] & 1 ? block[3] : -1;
                }
                if (size == 0) {
                    continue;
                }
            }
            if (!skipSubBlocks(in)) {
                return result;
            }
            continue;
        }
        if (introducer != ',') {
            // The trailer, or anything else, before any frame.
            return result;
        }
        break;
    }

    if (!in.has(9)) {
        return result;
    }
    const uchar* descriptor = in.take(9);
    const int left = le16(descriptor);
    const int top = le16(descriptor + 2);
    const int frameWidth = le16(descriptor + 4);
    const int frameHeight = le16(descriptor + 6);
    const bool hasLocal = descriptor[8] & 0x80;
    const bool interlaced = descriptor[8] & 0x40;
    const int localCount = hasLocal ? 2 << (descriptor[8] & 7) : 0;
    std::array<quint32, 256> localTable{};
    if (hasLocal && !readTable(in, localCount, localTable.data())) {
        return result;
    }
    if (!in.has(1)) {
        return result;
    }
    const int minimumCodeSize = *in.take(1);
    // The frame counts as read once its data has begun (or is empty): a
    // frame cut off inside its data keeps what arrived.
    const size_t start = in.available(2);
    if (minimumCodeSize > 12 || start == 0 || (start == 1 && in.peek() != 0)) {
        return result;
    }

    const Colours frameColours =
        hasLocal ? indexColours(localTable.data(), localCount)
                 : indexColours(hasGlobal ? globalTable.data() : nullptr, globalCount);
    auto* screen = reinterpret_cast<quint32*>(allocateDecodedPixels(screenWidth, screenHeight));
    if (!screen) {
        result.error = KitError::OutOfMemory;
        return result;
    }
    const size_t screenPixels = size_t(screenWidth) * size_t(screenHeight);
    quint32 fill = black;
    if (left > 0 || top > 0 || frameWidth < screenWidth || frameHeight < screenHeight) {
        // The transparent index counts in the frame's own table, the
        // background in the global one.
        if (transparent >= 0) {
            fill = frameColours[size_t(transparent)];
        } else if (background >= 0) {
            fill = indexColours(globalTable.data(), globalCount)[size_t(background)];
        }
    }
    std::fill_n(screen, screenPixels, fill);

    FrameRows rows(screen, screenWidth, screenHeight, left, top, frameWidth, frameHeight,
                   interlaced, transparent < 0, frameColours);
    // A frame no larger than the screen is decoded into one buffer first;
    // a larger one (its size is not bounded by the screen's) row by row.
    const size_t framePixels = size_t(frameWidth) * size_t(frameHeight);
    std::vector<uchar> flat;
    if (framePixels > 0 && framePixels <= screenPixels) {
        flat.resize(framePixels + flatSlack);
    }
    Lzw lzw(minimumCodeSize, rows, flat.empty() ? nullptr : flat.data(), framePixels);
    bool decoding = !rows.complete();
    for (;;) {
        if (!in.has(1)) {
            break;
        }
        const size_t size = *in.take(1);
        if (size == 0) {
            break;
        }
        const size_t there = in.available(size);
        if (decoding) {
            decoding = lzw.feed(in.take(there), there);
        } else {
            in.take(there);
        }
        if (there < size || !decoding) {
            break;
        }
    }
    if (!flat.empty()) {
        rows.put(flat.data(), lzw.flatCount());
    }
    rows.finishPartRow();
    result.pixels = reinterpret_cast<uchar*>(screen);
    result.width = screenWidth;
    result.height = screenHeight;
    result.stride = size_t(screenWidth) * 4;
    result.error = KitError::None;
    return result;
}

} // namespace

DecodedPixels decodeGif(QByteArrayView bytes, int& width, int& height)
{
    Input in(bytes);
    return decodeScreen(in, width, height);
}

DecodedPixels decodeGifFile(QFile& file, int& width, int& height)
{
    if (!file.seek(0)) {
        DecodedPixels result;
        result.error = KitError::CannotOpen;
        return result;
    }
    Input in(file);
    return decodeScreen(in, width, height);
}

} // namespace vistamond::pictures::imaging
