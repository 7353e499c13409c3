// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryParser.h"

#include <vector>

namespace vistamond::platform::registry_detail {

namespace {

const QStringList knownRoots = {
    QStringLiteral("HKEY_LOCAL_MACHINE"),  QStringLiteral("HKEY_CURRENT_USER"),
    QStringLiteral("HKEY_CLASSES_ROOT"),   QStringLiteral("HKEY_USERS"),
    QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKEY_DYN_DATA"),
};


// file (which may be plain ASCII that Windows wrote) holding data that is
// not UTF-8 has it read as Windows-1252.
QString stringOfBytes(QByteArrayView bytes, const TextEncoding& encoding)
{
    if (encoding.utf8 && !bytes.isValidUtf8()) {
        return fromWindows1252(bytes);
}
    return encoding.decode(bytes);
}

class Parser {
public:
    Parser(const QString& file, const QByteArray& bytes)
        : m_file(file), m_data(bytes), m_encoding(TextEncoding::of(bytes))
    {
        const qsizetype begin = m_encoding.byteOrderMark ? 3 : 0;
        const qsizetype firstEnd = m_data.indexOf('\n', begin);
        m_crlf = firstEnd <= begin || m_data[firstEnd - 1] == '\r';
        // Where each line lies, without its line end; a last line without
        // one counts, an empty one after the last line end does not.
        for (qsizetype start = begin; start < m_data.size();) {
            qsizetype end = m_data.indexOf('\n', start);
            const qsizetype next = end < 0 ? m_data.size() : end + 1;
            if (end < 0) {
                end = m_data.size();
}
            qsizetype length = end - start;
            if (length > 0 && m_data[start + length - 1] == '\r') {
                --length;
}
            m_lines.push_back({start, length});
            start = next;
        }
    }

    Result<Document> parse()
    {
        Document document;
        document.lineEnd = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        document.encoding = m_encoding;
        qsizetype current = -1;
        bool sawHeader = false;
        // A line not understood is kept as it was read, where it was: in
        // the preamble, in its key's block, or in the block of a header
        // that names no key.
        auto keepLine = [&](const QString& line) {
            if (current >= 0) {
                addEntry(document.keys[current], {true, {}, {}, line});
            } else {
                document.preamble.append(line);
}
        };
        for (m_index = 0; m_index < qsizetype(m_lines.size()); ++m_index) {
            const QString line = lineText(m_index);
            const QString text = line.trimmed();
            if (!sawHeader) {
                if (text.isEmpty()) {
                    continue;
}
                if (text != QLatin1String("REGEDIT4")) {
                    return failure(QStringLiteral("a registry file begins with REGEDIT4"));
}
                sawHeader = true;
                continue;
            }
            if (text.isEmpty()) {
                continue;
}
            if (text.startsWith(QLatin1Char(';'))) {
                keepLine(line);
                continue;
            }
            if (text.startsWith(QLatin1Char('['))) {
                const auto path = keyPath(text);
                if (!path) {
                    document.keys.append({line, {}, {}, false, true});
                    current = document.keys.size() - 1;
                    continue;
                }
                current = keyIndex(document, path.value());
                if (current < 0) {
                    current = addKey(document, path.value());
}
                continue;
            }
            const qsizetype first = m_index;
            auto entry = current >= 0 && !document.keys[current].raw
                             ? valueEntry(line)
                             : Result<Entry>(failure(QStringLiteral("not in a key")));
            QString read = line;
            if (m_index != first) {
                QStringList raw;
                for (qsizetype at = first; at <= m_index; ++at) {
                    raw.append(lineText(at));
}
                read = raw.join(document.lineEnd);
            }
            if (!entry) {
                keepLine(read);
                continue;
            }
            entry.value().text = read;
            // A name written twice keeps its first place and its last data.
            Key& key = document.keys[current];
            const qsizetype existing = entryIndex(key, entry->name);
            if (existing >= 0) {
                key.entries[existing] = entry.value();
            } else {
                addEntry(key, std::move(entry.value()));
}
        }
        if (!sawHeader) {
            return Result<Document>::failure(
                FileError::BadFormat,
                QStringLiteral("%1:1: a registry file begins with REGEDIT4").arg(m_file));
}
        return document;
    }

private:
    QString lineText(qsizetype index) const
    {
        const auto [start, length] = m_lines[std::size_t(index)];
        return m_encoding.decode(QByteArrayView(m_data.constData() + start, length));
    }

    Status failure(const QString& why) const
    {
        return Status::failure(FileError::BadFormat,
                               QStringLiteral("%1:%2: %3").arg(m_file).arg(m_index + 1).arg(why));
    }

    Result<QString> keyPath(const QString& text) const
    {
        if (!text.endsWith(QLatin1Char(']'))) {
            return failure(QStringLiteral("a key is written as [ROOT\\path]"));
}
        const QString path = text.mid(1, text.size() - 2);
        if (path.startsWith(QLatin1Char('-'))) {
            return failure(QStringLiteral("a key deletion has no place in the stored registry"));
}
        const qsizetype rootEnd = path.indexOf(QLatin1Char('\\'));
        const QStringView root = QStringView(path).left(rootEnd < 0 ? path.size() : rootEnd);
        bool knownRoot = false;
        for (const QString& known : knownRoots) {
            knownRoot = knownRoot || root.compare(known, Qt::CaseInsensitive) == 0;
}
        if (!knownRoot) {
            return failure(QStringLiteral("unknown root key \"%1\"").arg(root));
}
        if (path.endsWith(QLatin1Char('\\')) || path.contains(QLatin1String("\\\\"))) {
            return failure(QStringLiteral("a key path has an empty component"));
}
        return path;
    }

    // A quoted text starting at text[at] == '"', with \\ and \" escapes;
    // at is left after the closing quote.
    std::optional<QString> quoted(QStringView text, qsizetype& at) const
    {
        // Most texts hold no escape: they are taken in one piece.
        const qsizetype begin = at + 1;
        for (qsizetype scan = begin; scan < text.size(); ++scan) {
            if (text[scan] == QLatin1Char('\\')) {
                break;
}
            if (text[scan] == QLatin1Char('"')) {
                at = scan + 1;
                return text.mid(begin, scan - begin).toString();
            }
        }
        QString result;
        result.reserve(text.size() - at);
        for (++at; at < text.size(); ++at) {
            const QChar c = text[at];
            if (c == QLatin1Char('"')) {
                ++at;
                return result;
            }
            if (c == QLatin1Char('\\') && at + 1 < text.size() &&
                (text[at + 1] == QLatin1Char('\\') || text[at + 1] == QLatin1Char('"'))) {
                ++at;
                result += text[at];
                continue;
            }
            result += c;
        }
        return std::nullopt;
    }

    Result<Entry> valueEntry(const QString& line)
    {
        const QStringView text = QStringView(line).trimmed();
        Entry entry;
        qsizetype at = 0;
        if (text.startsWith(QLatin1Char('@'))) {
            at = 1;
        } else if (text.startsWith(QLatin1Char('"'))) {
            const auto name = quoted(text, at);
            if (!name) {
                return failure(QStringLiteral("the value name has no closing quote"));
}
            if (name->isEmpty()) {
                return failure(QStringLiteral("the default value is written as @"));
}
            entry.name = *name;
        } else {
            return failure(QStringLiteral("expected \"Name\"=data, @=data or [key]"));
        }
        while (at < text.size() && text[at].isSpace()) {
            ++at;
}
        if (at >= text.size() || text[at] != QLatin1Char('=')) {
            return failure(QStringLiteral("expected '=' after the value name"));
}
        ++at;
        while (at < text.size() && text[at].isSpace()) {
            ++at;
}
        const QStringView data = text.mid(at);

        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype end = 0;
            const auto value = quoted(data, end);
            if (!value) {
                return failure(QStringLiteral("the text has no closing quote"));
}
            if (!data.mid(end).trimmed().isEmpty()) {
                return failure(QStringLiteral("unexpected characters after the text"));
}
            entry.value = RegistryValue::string(*value);
            return entry;
        }
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QStringView digits = data.mid(6).trimmed();
            bool ok = false;
            const quint32 number = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8 ||
                digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
                return failure(QStringLiteral("a dword is written as dword: and eight hexadecimal "
                                              "digits"));
}
            entry.value = RegistryValue::dword(number);
            return entry;
        }
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            int type = int(RegistryType::Binary);
            qsizetype colon = data.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                return failure(QStringLiteral("expected hex: or hex(n):"));
}
            const QStringView kind = data.left(colon);
            if (kind.compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0) {
                bool ok = false;
                if (!kind.endsWith(QLatin1Char(')')) || kind.mid(3, 1) != QLatin1String("(")) {
                    return failure(QStringLiteral("expected hex: or hex(n):"));
}
                type = kind.mid(4, kind.size() - 5).toInt(&ok, 16);
                if (!ok || type < 0) {
                    return failure(QStringLiteral("expected hex: or hex(n):"));
}
            }
            QString bytes = data.mid(colon + 1).trimmed().toString();
            // Long data continues on the next lines after a trailing '\'.
            while (bytes.endsWith(QLatin1Char('\\'))) {
                bytes.chop(1);
                if (m_index + 1 >= qsizetype(m_lines.size())) {
                    return failure(QStringLiteral("the data continues past the end of the file"));
}
                ++m_index;
                bytes += lineText(m_index).trimmed();
            }
            QByteArray parsed;
            if (!bytes.trimmed().isEmpty()) {
                for (const QString& part : bytes.split(QLatin1Char(','))) {
                    bool ok = false;
                    const QString digits = part.trimmed();
                    const uint byte = digits.toUInt(&ok, 16);
                    if (!ok || digits.isEmpty() || digits.size() > 2) {
                        return failure(
                            QStringLiteral("\"%1\" is not a hexadecimal byte").arg(digits));
}
                    parsed.append(char(byte));
                }
            }
            if (type == int(RegistryType::String)) {
                entry.value = RegistryValue::string(stringOfBytes(parsed, m_encoding));
            } else if (type == int(RegistryType::Dword) && parsed.size() == 4) {
                entry.value = RegistryValue::dword(
                    quint32(quint8(parsed[0])) | quint32(quint8(parsed[1])) << 8 |
                    quint32(quint8(parsed[2])) << 16 | quint32(quint8(parsed[3])) << 24);
            } else {
                entry.value.type = type;
                entry.value.bytes = parsed;
            }
            return entry;
        }
        if (data == QLatin1String("-")) {
            return failure(QStringLiteral("a value deletion has no place in the stored registry"));
}
        return failure(QStringLiteral("unknown kind of data \"%1\"").arg(data));
    }

    QString m_file;
    QByteArray m_data;
    TextEncoding m_encoding;
    std::vector<std::pair<qsizetype, qsizetype>> m_lines; // start, length
    qsizetype m_index = 0;
    bool m_crlf = true;
};

} // namespace

Result<Document> parse(const QString& file, const QByteArray& bytes)
{
    return Parser(file, bytes).parse();
}

} // namespace vistamond::platform::registry_detail
