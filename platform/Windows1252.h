// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vistamond::platform {

// The ANSI code page of western Windows 9x systems. Every byte decodes to
// one character (the five bytes the code page leaves unassigned become the
// C1 control of the same number, as Windows itself maps them), so decoding
// and encoding again gives back the same bytes.
QString fromWindows1252(QByteArrayView bytes);

// The bytes of a text in Windows-1252; std::nullopt when it holds a
// character the code page has no byte for.
std::optional<QByteArray> toWindows1252(const QString& text);

// The encoding of a text file as Windows or this program wrote it: UTF-8
// when its bytes are valid UTF-8, else Windows-1252. A UTF-8 byte order
// mark is noted so that the file is written back with it.
struct TextEncoding {
    bool utf8 = true;
    bool byteOrderMark = false;

    // Looks at the whole file (with its mark, when it has one).
    static TextEncoding of(QByteArrayView bytes);

    QString decode(QByteArrayView bytes) const;
    // std::nullopt when the text cannot be written in this encoding.
    std::optional<QByteArray> encode(const QString& text) const;
};

} // namespace vistamond::platform
