// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniFile.h"

#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QByteArrayView>

#include <optional>

namespace vistamond::platform {

namespace {

// Edits and reads ini text in place, keeping the file as raw bytes rather than a parsed tree. One
// scan, locate(), turns a section and key into byte offsets; lookups slice the bytes at those
// offsets, and changes replace, insert or remove just that range. The offsets hold only until the
// bytes change, so each operation scans afresh. The profile functions at the end wrap this in a
// load, and for changes a whole-file write when there is something to store.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The size test comes first, so a mere prefix never matches. Case folding covers ASCII letters
// only; other UTF-8 bytes must be identical.
bool sameName(QByteArrayView a, const QByteArray& b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where the key was found, or where it can go.
struct Place {
    // The four key fields are set together or not at all, so testing keyLine is enough before
    // using the others. All are offsets into the whole file, not into a line.
    std::optional<qsizetype> keyLine;     // start of the key's line
    std::optional<qsizetype> keyValue;    // first byte of its value
    std::optional<qsizetype> keyLineEnd;  // end of its text (before the line end)
    std::optional<qsizetype> keyLineNext; // start of the next line
    std::optional<qsizetype> sectionEnd;  // after the last non-blank line of the section
    // False when the section's last non-blank line is also the file's last and has no newline; an
    // insertion must then supply one first.
    bool sectionEndHasLineEnd = true;
};

// One pass over the file. The first section of the name that holds the key
// gives it; without the key, new keys go to the end of the first section of
// the name.
Place locate(const QByteArray& bytes, const QByteArray& section, const QByteArray& key)
{
    Place place;
    bool inSection = false;
    bool firstSection = false;
    bool seenSection = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        qsizetype end = newline < 0 ? bytes.size() : newline;
        // Leaving the '\r' out of the text lets a replaced value keep the CRLF that follows it.
        if (end > start && bytes[end - 1] == '\r') {
            --end;
        }
        const QByteArrayView line(bytes.constData() + start, end - start);
        const QByteArrayView text = trimmed(line);
        if (text.startsWith('[')) {
            qsizetype close = text.indexOf(']');
            // Without a ']' the rest of the line is the name, so "[A" gives "A".
            const QByteArrayView name =
                trimmed(text.sliced(1, (close < 0 ? text.size() : close) - 1));
            inSection = sameName(name, section);
            // A later section of the same name is still searched for the key, but must not move
            // the insertion point away from the first one.
            firstSection = inSection && !seenSection;
            if (firstSection) {
                seenSection = true;
                place.sectionEnd = next;
                place.sectionEndHasLineEnd = newline >= 0;
            }
        } else if (inSection && !text.isEmpty()) {
            // Comment lines move the end too, blank lines do not, so a new key lands before the
            // blank lines that separate sections.
            if (firstSection) {
                place.sectionEnd = next;
                place.sectionEndHasLineEnd = newline >= 0;
            }
            const qsizetype equals = text.indexOf('=');
            if (!text.startsWith(';') && equals > 0 && sameName(trimmed(text.first(equals)), key)) {
                // The '=' is looked up again in the untrimmed line because the offset must count
                // leading blanks. For "[A]\nk = 5\n" the key line starts at 4, '=' is at 2 in it,
                // value starts at 7 and moves past the blank to 8; the text ends at 9 and the next
                // line is at 10.
                qsizetype value = start + line.indexOf('=') + 1;
                while (value < end && (bytes[value] == ' ' || bytes[value] == '\t')) {
                    ++value;
                }
                place.keyLine = start;
                place.keyValue = value;
                place.keyLineEnd = end;
                place.keyLineNext = next;
                return place;
            }
        }
        start = next;
    }
    return place;
}

// The first newline decides for the whole file; with no newline at all, CRLF is used.
QByteArray lineEndOf(const QByteArray& bytes)
{
    const qsizetype newline = bytes.indexOf('\n');
    if (newline > 0 && bytes[newline - 1] != '\r') {
        return "\n";
    }
    if (newline == 0) {
        return "\n";
    }
    return "\r\n";
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return locate(m_bytes, section.toUtf8(), key.toUtf8()).keyLine.has_value();
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    const Place place = locate(m_bytes, section.toUtf8(), key.toUtf8());
    if (!place.keyLine) {
        return defaultValue;
    }
    // Blanks go before the quotes are looked at, so blanks inside the quotes survive. The size
    // test below keeps a lone quote character as the value.
    QByteArrayView text = trimmed(
        QByteArrayView(m_bytes.constData() + *place.keyValue, *place.keyLineEnd - *place.keyValue));
    // One pair of enclosing quotes is taken away, as the platform does.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.sliced(1, text.size() - 2);
    }
    return QString::fromUtf8(text);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    // No default is passed, so a missing key and an empty value both arrive here as empty text.
    const QString text = value(section, key).trimmed();
    if (text.isEmpty()) {
        return defaultValue;
    }
    qsizetype at = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++at;
    }
    // The number wraps at 32 bits as the platform's conversion does.
    quint32 number = 0;
    // Stops at the first non-digit: "12abc" gives 12, "abc" gives 0, and 4294967297 wraps to 1.
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at) {
        number = number * 10 + quint32(text[at].unicode() - '0');
    }
    return int(negative ? 0u - number : number);
}

Status IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // The key is stored trimmed, but line breaks are checked on the key as given, since trimming
    // would hide one at its end. All checks run before the bytes are touched.
    const QString cleanKey = key.trimmed();
    if (section.trimmed().isEmpty() || hasLineBreak(section) ||
        section.contains(QLatin1Char(']'))) {
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("\"%1\" cannot be a section name").arg(section));
    }
    // A leading '[' or ';' would make the written line read back as a section header or a comment.
    if (cleanKey.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('=')) ||
        cleanKey.startsWith(QLatin1Char('[')) || cleanKey.startsWith(QLatin1Char(';'))) {
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("\"%1\" cannot be a key name").arg(key));
    }
    if (hasLineBreak(value)) {
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("a value cannot hold a line break"));
    }

    const QByteArray data = value.toUtf8();
    const Place place = locate(m_bytes, section.toUtf8(), cleanKey.toUtf8());
    const QByteArray end = lineEndOf(m_bytes);
    if (place.keyLine) {
        // Only the value's bytes are replaced, so the key's spelling and the spacing around '='
        // stay: setting 12 turns "k = 5" into "k = 12".
        m_bytes.replace(*place.keyValue, *place.keyLineEnd - *place.keyValue, data);
        return Status::success();
    }
    const QByteArray line = cleanKey.toUtf8() + '=' + data + end;
    if (place.sectionEnd) {
        if (place.sectionEndHasLineEnd) {
            m_bytes.insert(*place.sectionEnd, line);
        } else {
            // "[A]\nk=1" without a final newline becomes "[A]\nk=1\nj=2\n"; without the leading
            // line end, the new key would join the old value.
            m_bytes.insert(*place.sectionEnd, end + line);
        }
        return Status::success();
    }
    if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n')) {
        m_bytes += end;
    }
    m_bytes += '[' + section.toUtf8() + ']' + end + line;
    return Status::success();
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const Place place = locate(m_bytes, section.toUtf8(), key.trimmed().toUtf8());
    if (!place.keyLine) {
        return false;
    }
    // Removing up to the next line's start takes the line end along, so no empty line remains.
    m_bytes.remove(*place.keyLine, *place.keyLineNext - *place.keyLine);
    return true;
}

Result<IniFile> loadIniFile(const Machine& machine, const QString& drivePath)
{
    auto bytes = readFile(machine, drivePath);
    if (!bytes) {
        return bytes.status();
    }
    return IniFile(std::move(bytes).value());
}

QString readProfileString(const Machine& machine, const QString& drivePath, const QString& section,
                          const QString& key, const QString& defaultValue)
{
    // Every load failure yields the default, not just a missing file, so callers cannot tell the
    // two apart.
    const auto file = loadIniFile(machine, drivePath);
    return file ? file->value(section, key, defaultValue) : defaultValue;
}

int readProfileInt(const Machine& machine, const QString& drivePath, const QString& section,
                   const QString& key, int defaultValue)
{
    const auto file = loadIniFile(machine, drivePath);
    return file ? file->intValue(section, key, defaultValue) : defaultValue;
}

Status writeProfileString(const Machine& machine, const QString& drivePath, const QString& section,
                          const QString& key, const QString& value)
{
    auto file = loadIniFile(machine, drivePath);
    // Only a missing file may start out empty. Going on after another read error would replace
    // existing content with a file holding just this key.
    if (!file && file.error() != FileError::FileNotFound) {
        return file.status();
    }
    IniFile ini = file ? file.value() : IniFile();
    const Status changed = ini.setValue(section, key, value);
    if (!changed) {
        return changed;
    }
    return writeFile(machine, drivePath, ini.bytes());
}

Status deleteProfileKey(const Machine& machine, const QString& drivePath, const QString& section,
                        const QString& key)
{
    auto file = loadIniFile(machine, drivePath);
    if (!file) {
        return file.error() == FileError::FileNotFound ? Status::success() : file.status();
    }
    IniFile ini = file.value();
    // With no such key there is nothing to change, and the file is not rewritten.
    if (!ini.removeKey(section, key)) {
        return Status::success();
    }
    return writeFile(machine, drivePath, ini.bytes());
}

} // namespace vistamond::platform
