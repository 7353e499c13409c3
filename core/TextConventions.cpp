// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextConventions.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vistamond::core {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct ScannedNumber {
    double value = 0;
    qsizetype length = 0; // 0: no number at the start
};

// Reads the longest decimal number that begins at position start.
ScannedNumber scanNumber(const QString& text, qsizetype start)
{
    qsizetype i = start;
    const qsizetype n = text.size();
    QByteArray ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ascii += char(text[i].unicode());
        ++i;
    }
    int digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        ascii += char(text[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ascii += '.';
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            ascii += char(text[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return {};
    }
    // An exponent counts only when at least one digit follows it; "1E" reads
    // as 1 and leaves the "E" unread.
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent += char(text[j].unicode());
            ++j;
        }
        const qsizetype firstDigit = j;
        while (j < n && isAsciiDigit(text[j])) {
            exponent += char(text[j].unicode());
            ++j;
        }
        if (j > firstDigit) {
            ascii += exponent;
            i = j;
        }
    }
    // The C locale keeps "." the decimal point whatever the user's locale;
    // a number beyond double comes back as an infinity, which the rounding
    // then refuses as an overflow, and one too small for double as 0.
    return {QLocale::c().toDouble(QString::fromLatin1(ascii)), i - start};
}

template <typename Int> std::optional<Int> roundToInt(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    if (whole < double(std::numeric_limits<Int>::min()) ||
        whole > double(std::numeric_limits<Int>::max())) {
        return std::nullopt;
    }
    return Int(whole);
}

std::optional<double> wholeNumber(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return 0.0;
    }
    const ScannedNumber scanned = scanNumber(text, begin);
    if (scanned.length == 0 || begin + scanned.length != end) {
        return std::nullopt;
    }
    return scanned.value;
}

} // namespace

QString cutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

std::optional<qint16> roundToInt16(double value)
{
    return roundToInt<qint16>(value);
}

std::optional<qint32> roundToInt32(double value)
{
    return roundToInt<qint32>(value);
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    return scanNumber(text, i).value;
}

std::optional<qint16> numericValue(const QString& text)
{
    return roundToInt16(leadingNumber(text));
}

std::optional<qint16> integerValue(const QString& text)
{
    const std::optional<double> number = wholeNumber(text);
    return number ? roundToInt16(*number) : std::nullopt;
}

std::optional<qint32> integerValue32(const QString& text)
{
    const std::optional<double> number = wholeNumber(text);
    return number ? roundToInt32(*number) : std::nullopt;
}

} // namespace vistamond::core
