// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vistamond::core {

// The conversions between the settings key's texts and the record's numbers.
// They follow the runtime the settings key was first written by, so that a
// key written by an older copy of the program reads back the same.
//
// A conversion that the old runtime refused (malformed text, or a number
// outside 16 bits) gives no value: the caller then skips its step and the
// field keeps what it held, never a truncated or wrapped number.

// The characters before the first NUL character, or the whole text when it
// contains none.
QString cutAtNul(const QString& text);

// Rounds to the nearest 16-bit integer, halves to the even neighbour (2.5 is
// 2, 3.5 is 4, -2.5 is -2), as the old runtime's integer assignment did. No
// value when the rounded number does not fit in 16 bits or is not finite.
std::optional<qint16> roundToInt16(double value);

// The same rule for 32-bit integers (a registry number value).
std::optional<qint32> roundToInt32(double value);

// The number with which the text begins: leading blanks (spaces and tabs)
// are skipped; an optional sign, digits, an optional fraction and an
// optional exponent (E or D, with optional sign) are read; reading stops at
// the first character that cannot continue the number. Text that begins
// with no number gives 0. Only decimal numbers are read.
double leadingNumber(const QString& text);

// The numeric value of a text: leadingNumber rounded to 16 bits. No value
// when it overflows 16 bits.
std::optional<qint16> numericValue(const QString& text);

// The integer value of a text: the whole text, with blanks around it
// allowed, converted to a 16-bit integer; an empty text gives 0. No value
// when the text is not one number as a whole (for instance "1x", or a text
// holding a NUL character) or when it overflows 16 bits.
std::optional<qint16> integerValue(const QString& text);

// The integer value of a text, for a 32-bit registry number.
std::optional<qint32> integerValue32(const QString& text);

} // namespace vistamond::core
