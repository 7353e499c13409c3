// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryParser.h"

#include <QLatin1StringView>

#include <array>

namespace vistamond::platform::registry_detail {

namespace {

constexpr std::array<QLatin1StringView, 6> knownRoots = {
    QLatin1StringView("HKEY_LOCAL_MACHINE"),  QLatin1StringView("HKEY_CURRENT_USER"),
    QLatin1StringView("HKEY_CLASSES_ROOT"),   QLatin1StringView("HKEY_USERS"),
    QLatin1StringView("HKEY_CURRENT_CONFIG"), QLatin1StringView("HKEY_DYN_DATA"),
};

// The text of hex(1) data, in the file's encoding, except that a UTF-8
// file (which may be plain ASCII that Windows wrote) holding data that is
// not UTF-8 has it read as Windows-1252.
QString stringOfBytes(QByteArrayView bytes, const TextEncoding& encoding)
{
    if (encoding.utf8 && !bytes.isValidUtf8()) {
        return fromWindows1252(bytes);
    }
    return encoding.decode(bytes);
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The bytes of a white-space character (as QChar::isSpace counts them)
// that begins at text[at], 0 when none does. Lines are mostly ASCII, so
// only a byte of 0x80 or above is decoded.
qsizetype spaceAt(QByteArrayView text, qsizetype at, bool utf8)
{
    const auto byte = quint8(text[at]);
    if (byte < 0x80) {
        return isAsciiSpace(char(byte)) ? 1 : 0;
    }
    if (!utf8) {
        return byte == 0xA0 ? 1 : 0;
    }
    qsizetype length = 2;
    if (byte >= 0xE0) {
        length = byte >= 0xF0 ? 4 : 3;
    }
    if (at + length > text.size() || length == 4) {
        return 0;
    }
    const QString decoded = QString::fromUtf8(text.sliced(at, length));
    return decoded.size() == 1 && decoded[0].isSpace() ? length : 0;
}

// The same for a character that ends just before text[end].
qsizetype spaceBefore(QByteArrayView text, qsizetype end, bool utf8)
{
    const auto byte = quint8(text[end - 1]);
    if (byte < 0x80 || !utf8) {
        return spaceAt(text, end - 1, utf8);
    }
    for (qsizetype length = 2; length <= 3 && length <= end; ++length) {
        if ((quint8(text[end - length]) & 0xC0) != 0x80) {
            return spaceAt(text, end - length, utf8) == length ? length : 0;
        }
    }
    return 0;
}

// As QString::trimmed on the decoded text, on the bytes.
QByteArrayView trimmed(QByteArrayView text, bool utf8)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const qsizetype space = spaceAt(text, begin, utf8);
        if (space == 0) {
            break;
        }
        begin += space;
    }
    while (end > begin) {
        const qsizetype space = spaceBefore(text, end, utf8);
        if (space == 0) {
            break;
        }
        end -= space;
    }
    return text.sliced(begin, end - begin);
}

bool startsWithAsciiCase(QByteArrayView text, QLatin1StringView prefix)
{
    return text.size() >= prefix.size() &&
           QLatin1StringView(text.first(prefix.size())).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool isAscii(QByteArrayView text)
{
    for (const char c : text) {
        if (quint8(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The lines of a text: each without its line end; a last line without one
// counts, an empty one after the last line end does not.
class Lines {
public:
    Lines(QByteArrayView data, qsizetype begin) : m_data(data), m_next(begin) {}

    bool next(qsizetype& start, qsizetype& length)
    {
        if (m_next >= m_data.size()) {
            return false;
        }
        start = m_next;
        qsizetype end = m_data.indexOf('\n', start);
        m_next = end < 0 ? m_data.size() : end + 1;
        if (end < 0) {
            end = m_data.size();
        }
        length = end - start;
        if (length > 0 && m_data[start + length - 1] == '\r') {
            --length;
        }
        ++m_number;
        return true;
    }
    qsizetype number() const { return m_number; }

private:
    QByteArrayView m_data;
    qsizetype m_next;
    qsizetype m_number = 0;
};

// A quoted text starting at text[at] == '"', with \\ and \" escapes: the
// bytes between the quotes, escapes and all; at is left after the closing
// quote. False when it has no closing quote.
bool quotedSpan(QByteArrayView text, qsizetype& at, QByteArrayView& inside, bool& escaped)
{
    const qsizetype begin = at + 1;
    escaped = false;
    for (qsizetype scan = begin; scan < text.size(); ++scan) {
        const char c = text[scan];
        if (c == '"') {
            inside = text.sliced(begin, scan - begin);
            at = scan + 1;
            return true;
        }
        if (c == '\\') {
            escaped = true;
            if (scan + 1 < text.size() && (text[scan + 1] == '\\' || text[scan + 1] == '"')) {
                ++scan;
            }
        }
    }
    return false;
}

// The text of quoted bytes, with the escapes \\ and \" resolved.
QString unquoted(QByteArrayView inside, bool escaped, const TextEncoding& encoding)
{
    if (!escaped) {
        return encoding.decode(inside);
    }
    QByteArray plain;
    plain.reserve(inside.size());
    for (qsizetype at = 0; at < inside.size(); ++at) {
        if (inside[at] == '\\' && at + 1 < inside.size() &&
            (inside[at + 1] == '\\' || inside[at + 1] == '"')) {
            ++at;
        }
        plain.append(inside[at]);
    }
    return encoding.decode(plain);
}

// One value entry read from its first line, taking the lines its data
// continues on from lines. Without value, only checks the entry.
struct EntryParts {
    QByteArrayView name; // between the quotes; empty for @
    bool escaped = false;
    qsizetype lastEnd = 0; // where the entry's last line ends in the data
};

bool readEntry(QByteArrayView data, qsizetype lineStart, qsizetype lineLength, Lines& lines,
               const TextEncoding& encoding, EntryParts& parts, RegistryValue* value)
{
    const bool utf8 = encoding.utf8;
    const QByteArrayView text = trimmed(data.sliced(lineStart, lineLength), utf8);
    parts.lastEnd = lineStart + lineLength;
    qsizetype at = 0;
    if (text.startsWith('@')) {
        at = 1;
    } else if (text.startsWith('"')) {
        if (!quotedSpan(text, at, parts.name, parts.escaped) || parts.name.isEmpty()) {
            return false;
        }
    } else {
        return false;
    }
    auto skipSpace = [&] {
        while (at < text.size()) {
            const qsizetype space = spaceAt(text, at, utf8);
            if (space == 0) {
                break;
            }
            at += space;
        }
    };
    skipSpace();
    if (at >= text.size() || text[at] != '=') {
        return false;
    }
    ++at;
    skipSpace();
    const QByteArrayView rest = text.sliced(at);

    if (rest.startsWith('"')) {
        qsizetype end = 0;
        QByteArrayView inside;
        bool escaped = false;
        if (!quotedSpan(rest, end, inside, escaped) || !trimmed(rest.sliced(end), utf8).isEmpty()) {
            return false;
        }
        if (value) {
            *value = RegistryValue::string(unquoted(inside, escaped, encoding));
        }
        return true;
    }
    if (startsWithAsciiCase(rest, QLatin1StringView("dword:"))) {
        const QByteArrayView digits = trimmed(rest.sliced(6), utf8);
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith('+') ||
            digits.startsWith('-')) {
            return false;
        }
        if (value) {
            *value = RegistryValue::dword(number);
        }
        return true;
    }
    if (!startsWithAsciiCase(rest, QLatin1StringView("hex"))) {
        return false;
    }
    int type = int(RegistryType::Binary);
    const qsizetype colon = rest.indexOf(':');
    if (colon < 0) {
        return false;
    }
    const QByteArrayView kind = rest.first(colon);
    if (QLatin1StringView(kind).compare(QLatin1StringView("hex"), Qt::CaseInsensitive) != 0) {
        bool ok = false;
        if (!kind.endsWith(')') || kind.size() < 5 || kind[3] != '(') {
            return false;
        }
        type = kind.sliced(4, kind.size() - 5).toInt(&ok, 16);
        if (!ok || type < 0) {
            return false;
        }
    }
    // Long data continues on the next lines after a trailing '\'; only
    // then are its pieces joined.
    QByteArrayView bytes = trimmed(rest.sliced(colon + 1), utf8);
    QByteArray joined;
    while (bytes.endsWith('\\')) {
        if (joined.isNull()) {
            joined = bytes.toByteArray();
        }
        joined.chop(1);
        qsizetype start = 0;
        qsizetype length = 0;
        if (!lines.next(start, length)) {
            return false;
        }
        parts.lastEnd = start + length;
        joined += trimmed(data.sliced(start, length), utf8);
        bytes = joined;
    }
    QByteArray parsed;
    if (!trimmed(bytes, utf8).isEmpty()) {
        qsizetype from = 0;
        for (;;) {
            qsizetype comma = bytes.indexOf(',', from);
            const qsizetype end = comma < 0 ? bytes.size() : comma;
            const QByteArrayView digits = trimmed(bytes.sliced(from, end - from), utf8);
            bool ok = false;
            const uint byte = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 2) {
                return false;
            }
            if (value) {
                parsed.append(char(byte));
            }
            if (comma < 0) {
                break;
            }
            from = comma + 1;
        }
    }
    if (!value) {
        return true;
    }
    if (type == int(RegistryType::String)) {
        *value = RegistryValue::string(stringOfBytes(parsed, encoding));
    } else if (type == int(RegistryType::Dword) && parsed.size() == 4) {
        *value = RegistryValue::dword(quint32(quint8(parsed[0])) | quint32(quint8(parsed[1])) << 8 |
                                      quint32(quint8(parsed[2])) << 16 |
                                      quint32(quint8(parsed[3])) << 24);
    } else {
        value->type = type;
        value->bytes = parsed;
    }
    return true;
}

// The path between the brackets of a key's header line (trimmed), when
// it names a key this file can hold.
bool keyPathSpan(QByteArrayView text, QByteArrayView& path)
{
    if (!text.endsWith(']')) {
        return false;
    }
    path = text.sliced(1, text.size() - 2);
    if (path.startsWith('-')) {
        return false;
    }
    const qsizetype rootEnd = path.indexOf('\\');
    const QLatin1StringView root(path.first(rootEnd < 0 ? path.size() : rootEnd));
    bool knownRoot = false;
    for (const QLatin1StringView known : knownRoots) {
        knownRoot = knownRoot || root.compare(known, Qt::CaseInsensitive) == 0;
    }
    return knownRoot && !path.endsWith('\\') && !path.contains(QByteArrayView("\\\\"));
}

class Parser {
public:
    Parser(const QString& file, const QByteArray& bytes) : m_file(file), m_data(bytes) {}

    Result<Document> parse()
    {
        Document document;
        document.source = m_data;
        document.encoding = TextEncoding::of(m_data);
        const TextEncoding& encoding = document.encoding;
        const QByteArrayView data(document.source);
        const qsizetype begin = encoding.byteOrderMark ? 3 : 0;
        const qsizetype firstEnd = data.indexOf('\n', begin);
        const bool crlf = firstEnd <= begin || data[firstEnd - 1] == '\r';
        document.lineEnd = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        qsizetype current = -1;
        bool sawHeader = false;
        // A line not understood is kept as it was read, where it was: in
        // the preamble, in its key's block, or in the block of a header
        // that names no key.
        auto keepLine = [&](Span span) {
            if (current >= 0) {
                Entry entry;
                entry.text = span;
                entry.comment = true;
                addEntry(document, document.keys[std::size_t(current)], entry);
            } else {
                document.preamble.push_back(span);
            }
        };
        Lines lines(data, begin);
        qsizetype start = 0;
        qsizetype length = 0;
        while (lines.next(start, length)) {
            const QByteArrayView line = data.sliced(start, length);
            const QByteArrayView text = trimmed(line, encoding.utf8);
            if (text.isEmpty()) {
                continue;
            }
            if (!sawHeader) {
                if (text != QByteArrayView("REGEDIT4")) {
                    return failure(lines.number(),
                                   QStringLiteral("a registry file begins with REGEDIT4"));
                }
                sawHeader = true;
                continue;
            }
            if (text.startsWith(';')) {
                keepLine({start, qint32(length)});
                continue;
            }
            if (text.startsWith('[')) {
                current = keyLine(document, {start, qint32(length)}, text);
                continue;
            }
            EntryParts parts;
            const bool read = current >= 0 && !document.keys[std::size_t(current)].raw &&
                              readEntry(data, start, length, lines, encoding, parts, nullptr);
            Entry entry;
            entry.text = {start, qint32(std::max(parts.lastEnd, start + length) - start)};
            if (!read) {
                keepLine(entry.text);
                continue;
            }
            if (!parts.name.isEmpty()) {
                entry.nameOffset = qint32(parts.name.data() - (data.data() + start));
                entry.nameLength = qint32(parts.name.size());
                entry.nameEscaped = parts.escaped;
                entry.nameAscii = isAscii(parts.name);
            }
            // A name written twice keeps its first place and its last data.
            Key& key = document.keys[std::size_t(current)];
            const qsizetype existing = entryIndexOf(document, key, entry);
            if (existing >= 0) {
                key.entries[std::size_t(existing)] = entry;
            } else {
                addEntry(document, key, entry);
            }
        }
        if (!sawHeader) {
            return failure(1, QStringLiteral("a registry file begins with REGEDIT4"));
        }
        return document;
    }

private:
    Status failure(qsizetype line, const QString& why) const
    {
        return Status::failure(FileError::BadFormat,
                               QStringLiteral("%1:%2: %3").arg(m_file).arg(line).arg(why));
    }

    // The key a header line opens: one already read, a new one, or a raw
    // block for a header that names no key.
    static qsizetype keyLine(Document& document, Span line, QByteArrayView text)
    {
        QByteArrayView path;
        Key key;
        if (!keyPathSpan(text, path)) {
            key.path = line;
            key.raw = true;
            return appendKey(document, std::move(key));
        }
        key.ascii = isAscii(path);
        const qsizetype known = keyIndexOf(document, path, key.ascii);
        if (known >= 0) {
            return known;
        }
        key.path = {qint64(path.data() - document.source.constData()), qint32(path.size())};
        key.hash = key.ascii ? foldedHash(path) : foldedHash(document.encoding.decode(path));
        return appendKey(document, std::move(key));
    }

    QString m_file;
    QByteArray m_data;
};

// The entry's lines as read, for reading its value again.
QByteArrayView entryBytes(const Document& document, const Entry& entry)
{
    return document.bytes(entry.text);
}

} // namespace

Result<Document> parse(const QString& file, const QByteArray& bytes)
{
    return Parser(file, bytes).parse();
}

QString entryName(const Document& document, const Entry& entry)
{
    if (entry.change >= 0) {
        return document.changes[std::size_t(entry.change)].name;
    }
    const QByteArrayView name =
        entryBytes(document, entry).sliced(entry.nameOffset, entry.nameLength);
    if (entry.nameAscii && !entry.nameEscaped) {
        return QString::fromLatin1(name);
    }
    return unquoted(name, entry.nameEscaped, document.encoding);
}

RegistryValue entryValue(const Document& document, const Entry& entry)
{
    if (entry.change >= 0) {
        return document.changes[std::size_t(entry.change)].value;
    }
    // The entry was read once already, so it reads the same again.
    const QByteArrayView text = entryBytes(document, entry);
    Lines lines(text, 0);
    qsizetype start = 0;
    qsizetype length = 0;
    lines.next(start, length);
    EntryParts parts;
    RegistryValue value;
    readEntry(text, start, length, lines, document.encoding, parts, &value);
    return value;
}

} // namespace vistamond::platform::registry_detail
