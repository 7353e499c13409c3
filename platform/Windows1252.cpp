// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Windows1252.h"

#include <array>

namespace vistamond::platform {

namespace {

// The characters of the bytes 0x80 to 0x9F; the rest of the code page is
// ISO 8859-1.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length is passed explicitly, so the view covers exactly the three bytes of the mark.
constexpr QByteArrayView byteOrderMarkBytes("\xEF\xBB\xBF", 3);

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        // A plain char may be signed; byte 0x80 would then be -128 and miss the range test. As
        // quint8 it is 128 and picks high[0], U+20AC.
        const auto byte = quint8(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(high[byte - 0x80]) : QChar(byte);
    }
    return text;
}

std::optional<QByteArray> toWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // The loop sees UTF-16 units, so a character beyond U+FFFF arrives as two surrogates; neither
    // is in the table and the whole text is refused.
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Codes 0x80 to 0x9F are left to the table search: U+0081 is found at index 1, while
        // U+0080 is not in the table and has no byte.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(char(code));
            continue;
        }
        qsizetype found = -1;
        for (qsizetype at = 0; at < qsizetype(high.size()); ++at) {
            if (high[std::size_t(at)] == code) {
                found = at;
                break;
            }
        }
        if (found < 0) {
            return std::nullopt;
        }
        // The index is the offset from 0x80: U+2122 stands at 25 and becomes byte 0x99.
        bytes.append(char(0x80 + found));
    }
    return bytes;
}

TextEncoding TextEncoding::of(QByteArrayView bytes)
{
    TextEncoding encoding;
    encoding.byteOrderMark = bytes.startsWith(byteOrderMarkBytes);
    if (encoding.byteOrderMark) {
        bytes = bytes.sliced(byteOrderMarkBytes.size());
    }
    // Empty and pure ASCII content counts as UTF-8; a lone 0xE9 between ASCII letters does not.
    encoding.utf8 = bytes.isValidUtf8();
    return encoding;
}

QString TextEncoding::decode(QByteArrayView bytes) const
{
    return utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

std::optional<QByteArray> TextEncoding::encode(const QString& text) const
{
    if (utf8) {
        return text.toUtf8();
    }
    return toWindows1252(text);
}

} // namespace vistamond::platform
