// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include "platform/HostFiles.h"
#include "platform/LockFiles.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistamond::platform {

QString registryRootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

RegistryValue RegistryValue::string(const QString& text)
{
    RegistryValue value;
    value.type = int(RegistryType::String);
    value.text = text;
    return value;
}

RegistryValue RegistryValue::dword(quint32 number)
{
    RegistryValue value;
    value.type = int(RegistryType::Dword);
    value.number = number;
    return value;
}

namespace {

const QStringList knownRoots = {
    QStringLiteral("HKEY_LOCAL_MACHINE"),  QStringLiteral("HKEY_CURRENT_USER"),
    QStringLiteral("HKEY_CLASSES_ROOT"),   QStringLiteral("HKEY_USERS"),
    QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKEY_DYN_DATA"),
};

} // namespace

namespace registry_detail {

// One line of a key's block: a value (with the text it was read as, so
// that an unchanged value is written back as it was) or a comment.
struct Entry {
    bool comment = false;
    QString name; // "" for the default value @
    RegistryValue value;
    QString text; // as read; empty once the value was changed
};

struct Key {
    QString path; // with its root, spelled as first written
    QList<Entry> entries;
    // The entries by case-folded name, built once a key holds many values
    // (a short list is searched faster than a table is built).
    QHash<QString, qsizetype> names;
    bool named = false;
    // A block under a header line that names no key this file can hold
    // (an unknown root, a deletion, a typing error): path is the header
    // line as read, every entry a line kept as read, and no lookup finds
    // it.
    bool raw = false;
};

struct Document {
    QStringList preamble; // comments (and lines not understood) before the first key
    QList<Key> keys;
    // The keys by case-folded path, so that neither the parse nor a change
    // searches every key.
    QHash<QString, qsizetype> index;
    QString lineEnd = QStringLiteral("\r\n");
    // Written back as it was read: UTF-8 or Windows-1252, with or without
    // a byte order mark.
    TextEncoding encoding;
};

} // namespace registry_detail

namespace {

using registry_detail::Document;
using registry_detail::Entry;
using registry_detail::Key;

// A key of fewer values than this is searched entry by entry.
constexpr qsizetype namedFrom = 16;

QString folded(const QString& text)
{
    return text.toCaseFolded();
}

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(const QString& path, const QString& ancestor)
{
    return path.size() > ancestor.size() && path[ancestor.size()] == QLatin1Char('\\') &&
           samePath(path.left(ancestor.size()), ancestor);
}

// "ROOT\a\b" from a root and a key path with any number of separators.
QString fullPath(RegistryRoot root, const QString& keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    parts.prepend(registryRootName(root));
    return parts.join(QLatin1Char('\\'));
}

QString quote(const QString& text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result += QLatin1Char('\\');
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
// file (which may be plain ASCII that Windows wrote) holding data that is
// not UTF-8 has it read as Windows-1252.
QString stringOfBytes(QByteArrayView bytes, const TextEncoding& encoding)
{
    if (encoding.utf8 && !bytes.isValidUtf8())
        return fromWindows1252(bytes);
    return encoding.decode(bytes);
}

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
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

QString entryText(const Entry& entry, const QString& lineEnd, const TextEncoding& encoding)
{
    if (!entry.text.isEmpty())
        return entry.text;
    const QString name =
        (entry.name.isEmpty() ? QStringLiteral("@") : quote(entry.name)) + QLatin1Char('=');
    const RegistryValue& value = entry.value;
    switch (value.type) {
    case int(RegistryType::String):
        if (quotable(value.text))
            return name + quote(value.text);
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

// The file's bytes, in the encoding it was read in; a text that encoding
// cannot hold fails, and the file is then left as it is.
Result<QByteArray> serialize(const QString& file, const Document& document)
{
    const QString& end = document.lineEnd;
    const TextEncoding& encoding = document.encoding;
    QString out = QStringLiteral("REGEDIT4") + end;
    for (const QString& comment : document.preamble)
        out += comment + end;
    for (const Key& key : document.keys) {
        out += end + (key.raw ? key.path : QLatin1Char('[') + key.path + QLatin1Char(']')) + end;
        for (const Entry& entry : key.entries)
            out += (entry.comment ? entry.text : entryText(entry, end, encoding)) + end;
    }
    out += end;
    std::optional<QByteArray> bytes = encoding.encode(out);
    if (!bytes)
        return Result<QByteArray>::failure(
            FileError::BadFileName,
            QStringLiteral("%1: the file is Windows-1252 text, which cannot hold every character "
                           "of the change")
                .arg(file));
    if (encoding.byteOrderMark)
        bytes->prepend("\xEF\xBB\xBF");
    return std::move(*bytes);
}

// Where a key lies in the document, -1 when it has no block of its own.
qsizetype keyIndex(const Document& document, const QString& path)
{
    return document.index.value(folded(path), -1);
}

qsizetype addKey(Document& document, const QString& path)
{
    document.keys.append({path, {}, {}, false});
    const qsizetype at = document.keys.size() - 1;
    document.index.insert(folded(path), at);
    return at;
}

void reindexKeys(Document& document)
{
    document.index.clear();
    for (qsizetype at = 0; at < document.keys.size(); ++at) {
        if (!document.keys[at].raw)
            document.index.insert(folded(document.keys[at].path), at);
    }
}

// Where a value lies in its key's block, -1 when it is not there.
qsizetype lookupEntry(const Key& key, const QString& name)
{
    if (key.named)
        return key.names.value(folded(name), -1);
    for (qsizetype at = 0; at < key.entries.size(); ++at) {
        const Entry& entry = key.entries[at];
        if (!entry.comment && samePath(entry.name, name))
            return at;
    }
    return -1;
}

// As lookupEntry, building the name table once the key has grown long.
qsizetype entryIndex(Key& key, const QString& name)
{
    if (!key.named && key.entries.size() >= namedFrom) {
        key.names.clear();
        for (qsizetype at = 0; at < key.entries.size(); ++at) {
            if (!key.entries[at].comment)
                key.names.insert(folded(key.entries[at].name), at);
        }
        key.named = true;
    }
    return lookupEntry(key, name);
}

void addEntry(Key& key, Entry entry)
{
    const bool named = key.named && !entry.comment;
    key.entries.append(std::move(entry));
    if (named)
        key.names.insert(folded(key.entries.last().name), key.entries.size() - 1);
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
            if (end < 0)
                end = m_data.size();
            qsizetype length = end - start;
            if (length > 0 && m_data[start + length - 1] == '\r')
                --length;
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
            if (current >= 0)
                addEntry(document.keys[current], {true, {}, {}, line});
            else
                document.preamble.append(line);
        };
        for (m_index = 0; m_index < qsizetype(m_lines.size()); ++m_index) {
            const QString line = lineText(m_index);
            const QString text = line.trimmed();
            if (!sawHeader) {
                if (text.isEmpty())
                    continue;
                if (text != QLatin1String("REGEDIT4"))
                    return failure(QStringLiteral("a registry file begins with REGEDIT4"));
                sawHeader = true;
                continue;
            }
            if (text.isEmpty())
                continue;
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
                if (current < 0)
                    current = addKey(document, path.value());
                continue;
            }
            const qsizetype first = m_index;
            auto entry = current >= 0 && !document.keys[current].raw
                             ? valueEntry(line)
                             : Result<Entry>(failure(QStringLiteral("not in a key")));
            QString read = line;
            if (m_index != first) {
                QStringList raw;
                for (qsizetype at = first; at <= m_index; ++at)
                    raw.append(lineText(at));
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
            if (existing >= 0)
                key.entries[existing] = entry.value();
            else
                addEntry(key, std::move(entry.value()));
        }
        if (!sawHeader)
            return Result<Document>::failure(
                FileError::BadFormat,
                QStringLiteral("%1:1: a registry file begins with REGEDIT4").arg(m_file));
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
        if (!text.endsWith(QLatin1Char(']')))
            return failure(QStringLiteral("a key is written as [ROOT\\path]"));
        const QString path = text.mid(1, text.size() - 2);
        if (path.startsWith(QLatin1Char('-')))
            return failure(QStringLiteral("a key deletion has no place in the stored registry"));
        const qsizetype rootEnd = path.indexOf(QLatin1Char('\\'));
        const QStringView root = QStringView(path).left(rootEnd < 0 ? path.size() : rootEnd);
        bool knownRoot = false;
        for (const QString& known : knownRoots)
            knownRoot = knownRoot || root.compare(known, Qt::CaseInsensitive) == 0;
        if (!knownRoot)
            return failure(QStringLiteral("unknown root key \"%1\"").arg(root));
        if (path.endsWith(QLatin1Char('\\')) || path.contains(QLatin1String("\\\\")))
            return failure(QStringLiteral("a key path has an empty component"));
        return path;
    }

    // A quoted text starting at text[at] == '"', with \\ and \" escapes;
    // at is left after the closing quote.
    std::optional<QString> quoted(QStringView text, qsizetype& at) const
    {
        // Most texts hold no escape: they are taken in one piece.
        const qsizetype begin = at + 1;
        for (qsizetype scan = begin; scan < text.size(); ++scan) {
            if (text[scan] == QLatin1Char('\\'))
                break;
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
            if (!name)
                return failure(QStringLiteral("the value name has no closing quote"));
            if (name->isEmpty())
                return failure(QStringLiteral("the default value is written as @"));
            entry.name = *name;
        } else {
            return failure(QStringLiteral("expected \"Name\"=data, @=data or [key]"));
        }
        while (at < text.size() && text[at].isSpace())
            ++at;
        if (at >= text.size() || text[at] != QLatin1Char('='))
            return failure(QStringLiteral("expected '=' after the value name"));
        ++at;
        while (at < text.size() && text[at].isSpace())
            ++at;
        const QStringView data = text.mid(at);

        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype end = 0;
            const auto value = quoted(data, end);
            if (!value)
                return failure(QStringLiteral("the text has no closing quote"));
            if (!data.mid(end).trimmed().isEmpty())
                return failure(QStringLiteral("unexpected characters after the text"));
            entry.value = RegistryValue::string(*value);
            return entry;
        }
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QStringView digits = data.mid(6).trimmed();
            bool ok = false;
            const quint32 number = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8 ||
                digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
                return failure(QStringLiteral("a dword is written as dword: and eight hexadecimal "
                                              "digits"));
            entry.value = RegistryValue::dword(number);
            return entry;
        }
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            int type = int(RegistryType::Binary);
            qsizetype colon = data.indexOf(QLatin1Char(':'));
            if (colon < 0)
                return failure(QStringLiteral("expected hex: or hex(n):"));
            const QStringView kind = data.left(colon);
            if (kind.compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0) {
                bool ok = false;
                if (!kind.endsWith(QLatin1Char(')')) || kind.mid(3, 1) != QLatin1String("("))
                    return failure(QStringLiteral("expected hex: or hex(n):"));
                type = kind.mid(4, kind.size() - 5).toInt(&ok, 16);
                if (!ok || type < 0)
                    return failure(QStringLiteral("expected hex: or hex(n):"));
            }
            QString bytes = data.mid(colon + 1).trimmed().toString();
            // Long data continues on the next lines after a trailing '\'.
            while (bytes.endsWith(QLatin1Char('\\'))) {
                bytes.chop(1);
                if (m_index + 1 >= qsizetype(m_lines.size()))
                    return failure(QStringLiteral("the data continues past the end of the file"));
                ++m_index;
                bytes += lineText(m_index).trimmed();
            }
            QByteArray parsed;
            if (!bytes.trimmed().isEmpty()) {
                for (const QString& part : bytes.split(QLatin1Char(','))) {
                    bool ok = false;
                    const QString digits = part.trimmed();
                    const uint byte = digits.toUInt(&ok, 16);
                    if (!ok || digits.isEmpty() || digits.size() > 2)
                        return failure(
                            QStringLiteral("\"%1\" is not a hexadecimal byte").arg(digits));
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
        if (data == QLatin1String("-"))
            return failure(QStringLiteral("a value deletion has no place in the stored registry"));
        return failure(QStringLiteral("unknown kind of data \"%1\"").arg(data));
    }

    QString m_file;
    QByteArray m_data;
    TextEncoding m_encoding;
    std::vector<std::pair<qsizetype, qsizetype>> m_lines; // start, length
    qsizetype m_index = 0;
    bool m_crlf = true;
};

// What a stat() tells of a file's identity and its last change. A file
// replaced by a rename has another inode; one written in place has another
// size or change time, unless it was written twice within one tick of the
// file system's clock, which the comparison of bytes below covers.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static Identity of(const struct stat& info)
    {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const Identity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// Within this time of a file's last change a second change may carry the
// same time stamp (FAT keeps two seconds), so an identity that young is
// trusted only together with the same bytes.
constexpr qint64 settleNanoseconds = 3'000'000'000;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool settledAt(const Identity& identity, const timespec& now)
{
    const qint64 newest = std::max(nanoseconds(identity.modified), nanoseconds(identity.changed));
    return nanoseconds(now) - newest > settleNanoseconds;
}

timespec clockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// The last parse of each registry file this process read or wrote.
struct Parsed {
    Identity identity;
    QByteArray bytes;
    std::shared_ptr<const Document> document;
    bool settled = false;
};

std::mutex& parsedLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, Parsed>& parsedFiles()
{
    static QHash<QString, Parsed> parsed;
    return parsed;
}

Status readFailure(const QString& file, int error)
{
    return Status::failure(fileErrorFromErrno(error),
                           QStringLiteral("%1: cannot be read: %2")
                               .arg(file, QString::fromLocal8Bit(std::strerror(error))));
}

Result<QByteArray> readAll(int fd, const QString& file)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(file, errno);
        }
        bytes.append(buffer, got);
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The registry as the file holds it now; a missing file is an empty
// registry. The parse is kept while the file stays the same.
Result<std::shared_ptr<const Document>> load(const QString& file)
{
    // O_NONBLOCK: a FIFO put in the file's place must not stop the program;
    // it is refused below as not a regular file.
    const Descriptor fd(
        ::open(host::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            const std::lock_guard hold(parsedLock());
            parsedFiles().remove(file);
            return std::make_shared<const Document>();
        }
        return readFailure(file, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return readFailure(file, errno);
    if (!S_ISREG(info.st_mode))
        return Status::failure(FileError::PathFileAccess,
                               QStringLiteral("%1: cannot be read: not a regular file").arg(file));
    const Identity identity = Identity::of(info);

    Parsed known;
    {
        const std::lock_guard hold(parsedLock());
        known = parsedFiles().value(file);
    }
    const bool same = known.document && known.identity == identity;
    if (same && known.settled)
        return known.document;

    auto bytes = readAll(fd.get(), file);
    if (!bytes)
        return bytes.status();
    std::shared_ptr<const Document> document;
    if (same && bytes.value() == known.bytes) {
        document = known.document;
    } else {
        auto parsed = Parser(file, bytes.value()).parse();
        if (!parsed)
            return parsed.status();
        document = std::make_shared<const Document>(std::move(parsed.value()));
    }
    const std::lock_guard hold(parsedLock());
    parsedFiles().insert(
        file, {identity, std::move(bytes.value()), document, settledAt(identity, clockNow())});
    return document;
}

// After a replacement this process made under the lock: the file holds
// exactly these bytes, so their parse is kept for the next read.
void remember(const QString& file, const QByteArray& bytes,
              const std::shared_ptr<const Document>& document)
{
    const auto info = host::statPath(file);
    const std::lock_guard hold(parsedLock());
    if (!info || !S_ISREG(info->st_mode) || info->st_size != bytes.size()) {
        parsedFiles().remove(file);
        return;
    }
    parsedFiles().insert(file, {Identity::of(*info), bytes, document, false});
}

Key* findKey(Document& document, const QString& path)
{
    const qsizetype at = keyIndex(document, path);
    return at < 0 ? nullptr : &document.keys[at];
}

const Key* findKey(const Document& document, const QString& path)
{
    const qsizetype at = keyIndex(document, path);
    return at < 0 ? nullptr : &document.keys[at];
}

bool keyExistsIn(const Document& document, const QString& path)
{
    if (keyIndex(document, path) >= 0 || !path.contains(QLatin1Char('\\')))
        return true;
    // A key with only subkeys written out exists too, as in the registry.
    for (const Key& key : document.keys) {
        if (isBelow(key.path, path))
            return true;
    }
    return false;
}

Status notFound(const QString& what)
{
    return Status::failure(FileError::FileNotFound, what);
}

// Where a value lies: its key and its index among the key's entries.
struct ValueAt {
    Key* key;
    qsizetype at;
};

// The value called name of the key at path, or why there is none.
Result<ValueAt> findValue(Document& document, const QString& path, const QString& name)
{
    Key* key = findKey(document, path);
    if (!key)
        return notFound(QStringLiteral("%1: no such key").arg(path));
    const qsizetype at = entryIndex(*key, name);
    if (at < 0)
        return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
    return ValueAt{key, at};
}

// Holds the exclusive lock of the registry file while it lives.
class FileLock {
public:
    explicit FileLock(const QString& file) : m_lockFile(file + QStringLiteral(".lock"))
    {
        m_fd = host::lockExclusively(m_lockFile, m_status);
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            host::removeAndUnlock(m_fd, m_lockFile);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    const Status& status() const { return m_status; }

private:
    QString m_lockFile;
    int m_fd = -1;
    Status m_status;
};

// Temporary files are only written under the lock, so one found while the
// lock is held was left by a writer that died before its rename.
void removeStaleTemporaries(const QString& file)
{
    const QString prefix = QStringLiteral(".") + host::nameOf(file) + QLatin1Char('.');
    const auto entries = host::folderEntries(host::parentOf(file));
    if (!entries)
        return;
    for (const QString& entry : entries.value()) {
        if (entry.size() == prefix.size() + 6 && entry.startsWith(prefix))
            ::unlink(host::encodeName(host::join(host::parentOf(file), entry)).constData());
    }
}

// A registry file whose owner may not write it was made read-only on
// purpose; it is not replaced behind that (as root, rename would).
Status writable(const QString& file)
{
    const auto info = host::statPath(file);
    if (info && (info->st_mode & S_IWUSR) == 0)
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("%1: the file is read-only").arg(file));
    return Status::success();
}

} // namespace

Result<bool> RegistryEdit::keyExists(RegistryRoot root, const QString& keyPath) const
{
    return keyExistsIn(m_document, fullPath(root, keyPath));
}

Result<RegistryValue> RegistryEdit::value(RegistryRoot root, const QString& keyPath,
                                          const QString& name) const
{
    const auto found = findValue(m_document, fullPath(root, keyPath), name);
    if (!found)
        return found.status();
    return found->key->entries[found->at].value;
}

Status RegistryEdit::createKey(RegistryRoot root, const QString& keyPath)
{
    const QString path = fullPath(root, keyPath);
    // Every missing key on the way gets its own block, as an export of the
    // registry would show it.
    const QStringList parts = path.split(QLatin1Char('\\'));
    for (qsizetype count = 2; count <= parts.size(); ++count) {
        const QString step = parts.mid(0, count).join(QLatin1Char('\\'));
        if (keyIndex(m_document, step) >= 0)
            continue;
        // A key that exists only through its subkeys keeps their spelling.
        QString spelled = step;
        for (const Key& key : m_document.keys) {
            if (isBelow(key.path, step)) {
                spelled = key.path.left(step.size());
                break;
            }
        }
        addKey(m_document, spelled);
        m_changed = true;
    }
    return Status::success();
}

Status RegistryEdit::removeKey(RegistryRoot root, const QString& keyPath)
{
    const QString path = fullPath(root, keyPath);
    if (!path.contains(QLatin1Char('\\')))
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("a root key cannot be removed"));
    if (!keyExistsIn(m_document, path))
        return notFound(QStringLiteral("%1: no such key").arg(path));
    m_document.keys.removeIf(
        [&](const Key& key) { return samePath(key.path, path) || isBelow(key.path, path); });
    reindexKeys(m_document);
    m_changed = true;
    return Status::success();
}

Status RegistryEdit::setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                              const RegistryValue& value)
{
    const QString path = fullPath(root, keyPath);
    if (!keyExistsIn(m_document, path))
        return notFound(QStringLiteral("%1: no such key").arg(path));
    // A file read as Windows-1252 is written back as Windows-1252, so the
    // change must fit in it; otherwise nothing changes.
    const bool textual = value.type == int(RegistryType::String);
    if (!m_document.encoding.encode(path) || !m_document.encoding.encode(name) ||
        (textual && !m_document.encoding.encode(value.text)))
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("%1: \"%2\" holds characters that the registry "
                                              "file's Windows-1252 text cannot hold")
                                   .arg(path, textual ? value.text : name));
    qsizetype keyAt = keyIndex(m_document, path);
    if (keyAt < 0)
        keyAt = addKey(m_document, path);
    Key& key = m_document.keys[keyAt];
    qsizetype at = entryIndex(key, name);
    if (at < 0) {
        addEntry(key, {false, name, {}, {}});
        at = key.entries.size() - 1;
    }
    Entry& entry = key.entries[at];
    entry.value = value;
    entry.text.clear();
    m_changed = true;
    return Status::success();
}

Status RegistryEdit::removeValue(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const auto found = findValue(m_document, fullPath(root, keyPath), name);
    if (!found)
        return found.status();
    found->key->entries.removeAt(found->at);
    found->key->named = false;
    m_changed = true;
    return Status::success();
}

Registry::Registry(QString hostFile) : m_file(std::move(hostFile)) {}

Status Registry::edit(const std::function<Status(RegistryEdit&)>& group) const
{
    FileLock lock(m_file);
    if (!lock.status())
        return lock.status();
    removeStaleTemporaries(m_file);
    const auto current = load(m_file);
    if (!current)
        return current.status();
    auto document = std::make_shared<Document>(*current.value());
    RegistryEdit edit(*document);
    const Status outcome = group(edit);
    if (!outcome)
        return outcome;
    if (!edit.changed())
        return Status::success();
    if (const Status allowed = writable(m_file); !allowed)
        return allowed;
    const auto bytes = serialize(m_file, *document);
    if (!bytes)
        return bytes.status();
    if (const Status written = host::writeAtomically(m_file, bytes.value()); !written)
        return written;
    remember(m_file, bytes.value(), document);
    return Status::success();
}

Status Registry::createKey(RegistryRoot root, const QString& keyPath) const
{
    return edit([&](RegistryEdit& group) { return group.createKey(root, keyPath); });
}

Result<bool> Registry::keyExists(RegistryRoot root, const QString& keyPath) const
{
    const auto document = load(m_file);
    if (!document)
        return document.status();
    return keyExistsIn(*document.value(), fullPath(root, keyPath));
}

Status Registry::removeKey(RegistryRoot root, const QString& keyPath) const
{
    return edit([&](RegistryEdit& group) { return group.removeKey(root, keyPath); });
}

Status Registry::setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                          const RegistryValue& value) const
{
    return edit([&](RegistryEdit& group) { return group.setValue(root, keyPath, name, value); });
}

Status Registry::setString(RegistryRoot root, const QString& keyPath, const QString& name,
                           const QString& text) const
{
    return setValue(root, keyPath, name, RegistryValue::string(text));
}

Status Registry::setDword(RegistryRoot root, const QString& keyPath, const QString& name,
                          quint32 number) const
{
    return setValue(root, keyPath, name, RegistryValue::dword(number));
}

Result<RegistryValue> Registry::value(RegistryRoot root, const QString& keyPath,
                                      const QString& name) const
{
    const auto document = load(m_file);
    if (!document)
        return document.status();
    const QString path = fullPath(root, keyPath);
    const Key* key = findKey(*document.value(), path);
    if (!key)
        return notFound(QStringLiteral("%1: no such key").arg(path));
    const qsizetype at = lookupEntry(*key, name);
    if (at < 0)
        return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
    return key->entries[at].value;
}

Status Registry::removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const
{
    return edit([&](RegistryEdit& group) { return group.removeValue(root, keyPath, name); });
}

} // namespace vistamond::platform
