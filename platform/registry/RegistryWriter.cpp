// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryWriter.h"

namespace vistamond::platform::registry_detail {

namespace {

// Turns a parsed registry document back into the bytes of a REGEDIT4 file. serialize writes the
// preamble and then the keys in their order: text that was read and not changed is copied from the
// source with uniform line ends, while a changed entry goes through entryText, which picks the
// quoted, dword or hex form. New text is built as a QString and encoded afterwards, so a character
// the file's encoding lacks fails the whole call and no partial result is returned.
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
    // The first line has less room, as the name and prefix already stand on it; continued lines
    // start at column 2.
    qsizetype column = nameLength + prefix.size();
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const QString byte = QStringLiteral("%1").arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'));
        if (at > 0) {
            result += QLatin1Char(',');
            ++column;
            // Tested after the comma, so a byte is never split. With "A"=hex: the column starts at
            // 8 and reaches 77 after 23 bytes; a continued line takes 25.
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

// A line break inside quotes would end the entry halfway, so text with control characters is
// written as hex(1) instead.
bool quotable(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127) {
            return false;
        }
    }
    return true;
}

QString entryText(const Change& change, const QString& lineEnd, const TextEncoding& encoding)
{
    // The default value is a bare @, which keeps it apart from a value really named "@", written
    // in quotes.
    const QString name =
        (change.name.isEmpty() ? QStringLiteral("@") : quote(change.name)) + QLatin1Char('=');
    const RegistryValue& value = change.value;
    switch (value.type) {
    case int(RegistryType::String):
        if (quotable(value.text)) {
            return name + quote(value.text);
        }
        return name + hexData(QStringLiteral("hex(1):"), stringBytes(value.text, encoding), lineEnd,
                              name.size());
    case int(RegistryType::Dword):
        // Padded to eight digits: 10 becomes dword:0000000a.
        return name + QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case int(RegistryType::Binary):
        return name + hexData(QStringLiteral("hex:"), value.bytes, lineEnd, name.size());
    // Other types keep their number in hexadecimal, so type 7 gives hex(7): and its bytes pass
    // through unread.
    default:
        return name + hexData(QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.bytes,
                              lineEnd, name.size());
    }
}

// Lines as read, each ended with the file's line end: an entry that was
// continued over several lines gets the file's line end between them too.
void appendLines(QByteArray& out, QByteArrayView lines, QByteArrayView end)
{
    for (;;) {
        const qsizetype newline = lines.indexOf('\n');
        QByteArrayView line = newline < 0 ? lines : lines.first(newline);
        // Dropping the carriage return here keeps a CRLF source from ending up with two.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        out.append(line);
        out.append(end);
        // The last piece gets a line end too, so even an empty span yields one.
        if (newline < 0) {
            return;
        }
        lines = lines.sliced(newline + 1);
    }
}

Status unencodable(const QString& file)
{
    return Status::failure(
        FileError::BadFileName,
        QStringLiteral("%1: the file is Windows-1252 text, which cannot hold every character "
                       "of the change")
            .arg(file));
}

} // namespace

Result<QByteArray> serialize(const QString& file, const Document& document)
{
    const QByteArray end = document.lineEnd.toLatin1();
    const TextEncoding& encoding = document.encoding;
    QByteArray out;
    out.reserve(document.source.size() + 4096);
    if (encoding.byteOrderMark) {
        out.append("\xEF\xBB\xBF");
    }
    out.append("REGEDIT4");
    out.append(end);
    for (const Span& comment : document.preamble) {
        appendLines(out, document.bytes(comment), end);
    }
    for (const Key& key : document.keys) {
        out.append(end);
        // A raw key line is copied without adding brackets.
        if (key.raw) {
            out.append(document.bytes(key.path));
        } else if (key.created >= 0) {
            const auto path = encoding.encode(document.createdPaths[key.created]);
            if (!path) {
                return unencodable(file);
            }
            out.append('[').append(*path).append(']');
        } else {
            out.append('[').append(document.bytes(key.path)).append(']');
        }
        out.append(end);
        for (const Entry& entry : key.entries) {
            // A negative index means the entry is still as it was read.
            if (entry.change < 0) {
                appendLines(out, document.bytes(entry.text), end);
                continue;
            }
            const auto text = encoding.encode(
                entryText(document.changes[std::size_t(entry.change)], document.lineEnd, encoding));
            if (!text) {
                return unencodable(file);
            }
            out.append(*text);
            out.append(end);
        }
    }
    out.append(end);
    return out;
}

} // namespace vistamond::platform::registry_detail
