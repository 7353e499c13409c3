// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryWriter.h"

namespace vistamond::platform::registry_detail {

namespace {

QString quote(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            result += QLatin1Char('\\');
}
        result += c;
    }
    return result + QLatin1Char('"');
}

// The bytes of a string value's hex(1) data, in the file's own encoding
// (setValue has made sure the text fits in it).
QByteArray stringBytes(const QString& text, const TextEncoding& encoding)
{
    return encoding.encode(text).value_or(text.toUtf8());
}

// The text of hex(1) data, in the file's encoding, except that a UTF-8

QString hexData(const QString& prefix, const QByteArray& bytes, const QString& lineEnd,
                qsizetype nameLength)
{
    QString result = prefix;
    qsizetype column = nameLength + prefix.size();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const QString byte = QStringLiteral("%1").arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'));
        if (at > 0) {
            result += QLatin1Char(',');
            ++column;
            if (column > 76) {
                result += QLatin1Char('\\') + lineEnd + QStringLiteral("  ");
                column = 2;
            }
        }
        result += byte;
        column += 2;
    }
    return result;
}

bool quotable(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127) {
            return false;
}
    }
    return true;
}

QString entryText(const Entry& entry, const QString& lineEnd, const TextEncoding& encoding)
{
    if (!entry.text.isEmpty()) {
        return entry.text;
}
    const QString name =
        (entry.name.isEmpty() ? QStringLiteral("@") : quote(entry.name)) + QLatin1Char('=');
    const RegistryValue& value = entry.value;
    switch (value.type) {
    case int(RegistryType::String):
        if (quotable(value.text)) {
            return name + quote(value.text);
}
        return name + hexData(QStringLiteral("hex(1):"), stringBytes(value.text, encoding), lineEnd,
                              name.size());
    case int(RegistryType::Dword):
        return name + QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case int(RegistryType::Binary):
        return name + hexData(QStringLiteral("hex:"), value.bytes, lineEnd, name.size());
    default:
        return name + hexData(QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.bytes,
                              lineEnd, name.size());
    }
}

} // namespace

Result<QByteArray> serialize(const QString& file, const Document& document)
{
    const QString& end = document.lineEnd;
    const TextEncoding& encoding = document.encoding;
    QString out = QStringLiteral("REGEDIT4") + end;
    for (const QString& comment : document.preamble) {
        out += comment + end;
}
    for (const Key& key : document.keys) {
        out += end + (key.raw ? key.path : QLatin1Char('[') + key.path + QLatin1Char(']')) + end;
        for (const Entry& entry : key.entries) {
            out += (entry.comment ? entry.text : entryText(entry, end, encoding)) + end;
}
    }
    out += end;
    std::optional<QByteArray> bytes = encoding.encode(out);
    if (!bytes) {
        return Result<QByteArray>::failure(
            FileError::BadFileName,
            QStringLiteral("%1: the file is Windows-1252 text, which cannot hold every character "
                           "of the change")
                .arg(file));
}
    if (encoding.byteOrderMark) {
        bytes->prepend("\xEF\xBB\xBF");
}
    return std::move(*bytes);
}

} // namespace vistamond::platform::registry_detail
