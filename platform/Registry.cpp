// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include "platform/HostFiles.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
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
};

struct Document {
    QStringList preamble; // comments before the first key
    QList<Key> keys;
    QString lineEnd = QStringLiteral("\r\n");
};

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

QString entryText(const Entry& entry, const QString& lineEnd)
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
        return name + hexData(QStringLiteral("hex(1):"), value.text.toUtf8(), lineEnd, name.size());
    case int(RegistryType::Dword):
        return name + QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case int(RegistryType::Binary):
        return name + hexData(QStringLiteral("hex:"), value.bytes, lineEnd, name.size());
    default:
        return name + hexData(QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.bytes,
                              lineEnd, name.size());
    }
}

QByteArray serialize(const Document& document)
{
    const QString& end = document.lineEnd;
    QString out = QStringLiteral("REGEDIT4") + end;
    for (const QString& comment : document.preamble)
        out += comment + end;
    for (const Key& key : document.keys) {
        out += end + QLatin1Char('[') + key.path + QLatin1Char(']') + end;
        for (const Entry& entry : key.entries)
            out += (entry.comment ? entry.text : entryText(entry, end)) + end;
    }
    out += end;
    return out.toUtf8();
}

class Parser {
public:
    Parser(const QString& file, const QByteArray& bytes) : m_file(file)
    {
        QByteArray data = bytes;
        if (data.startsWith("\xEF\xBB\xBF"))
            data.remove(0, 3);
        const qsizetype firstEnd = data.indexOf('\n');
        m_crlf = firstEnd <= 0 || data[firstEnd - 1] == '\r';
        m_lines = data.split('\n');
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    Result<Document> parse()
    {
        Document document;
        document.lineEnd = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        Key* current = nullptr;
        bool sawHeader = false;
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            const auto line = lineText(m_index);
            if (!line)
                return failure(QStringLiteral("the line is not UTF-8 text"));
            const QString text = line->trimmed();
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
                if (current)
                    current->entries.append({
                        true,
                        {},
                        {},
                        *line,
                    });
                else
                    document.preamble.append(*line);
                continue;
            }
            if (text.startsWith(QLatin1Char('['))) {
                const auto path = keyPath(text);
                if (!path)
                    return path.status();
                current = nullptr;
                for (Key& key : document.keys) {
                    if (samePath(key.path, path.value()))
                        current = &key;
                }
                if (!current) {
                    document.keys.append({path.value(), {}});
                    current = &document.keys.last();
                }
                continue;
            }
            if (!current)
                return failure(QStringLiteral("a value before the first [key]"));
            const qsizetype first = m_index;
            auto entry = valueEntry(*line);
            if (!entry)
                return entry.status();
            QStringList raw;
            for (qsizetype at = first; at <= m_index; ++at)
                raw.append(*lineText(at));
            entry.value().text = raw.join(document.lineEnd);
            bool replaced = false;
            for (Entry& existing : current->entries) {
                if (!existing.comment && samePath(existing.name, entry->name)) {
                    existing = entry.value();
                    replaced = true;
                }
            }
            if (!replaced)
                current->entries.append(entry.value());
        }
        if (!sawHeader)
            return Result<Document>::failure(
                FileError::BadFormat,
                QStringLiteral("%1:1: a registry file begins with REGEDIT4").arg(m_file));
        return document;
    }

private:
    std::optional<QString> lineText(qsizetype index) const
    {
        QByteArray raw = m_lines[index];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString text = QString::fromUtf8(raw);
        if (text.contains(QChar::ReplacementCharacter) && !raw.contains("\xEF\xBF\xBD"))
            return std::nullopt;
        return text;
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
        const QStringList parts = path.split(QLatin1Char('\\'));
        bool knownRoot = false;
        for (const QString& root : knownRoots)
            knownRoot = knownRoot || samePath(root, parts.first());
        if (!knownRoot)
            return failure(QStringLiteral("unknown root key \"%1\"").arg(parts.first()));
        for (const QString& part : parts) {
            if (part.isEmpty())
                return failure(QStringLiteral("a key path has an empty component"));
        }
        return path;
    }

    // A quoted text starting at text[at] == '"', with \\ and \" escapes;
    // at is left after the closing quote.
    std::optional<QString> quoted(const QString& text, qsizetype& at) const
    {
        QString result;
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
        const QString text = line.trimmed();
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
        const QString data = text.mid(at);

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
            const QString digits = data.mid(6).trimmed();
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
            const QString kind = data.left(colon);
            if (kind.compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0) {
                bool ok = false;
                if (!kind.endsWith(QLatin1Char(')')) || kind.mid(3, 1) != QLatin1String("("))
                    return failure(QStringLiteral("expected hex: or hex(n):"));
                type = kind.mid(4, kind.size() - 5).toInt(&ok, 16);
                if (!ok || type < 0)
                    return failure(QStringLiteral("expected hex: or hex(n):"));
            }
            QString bytes = data.mid(colon + 1).trimmed();
            // Long data continues on the next lines after a trailing '\'.
            while (bytes.endsWith(QLatin1Char('\\'))) {
                bytes.chop(1);
                if (m_index + 1 >= m_lines.size())
                    return failure(QStringLiteral("the data continues past the end of the file"));
                ++m_index;
                const auto next = lineText(m_index);
                if (!next)
                    return failure(QStringLiteral("the line is not UTF-8 text"));
                bytes += next->trimmed();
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
                entry.value = RegistryValue::string(QString::fromUtf8(parsed));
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
    QList<QByteArray> m_lines;
    qsizetype m_index = 0;
    bool m_crlf = true;
};

// The registry as the file holds it now; a missing file is an empty
// registry.
Result<Document> load(const QString& file)
{
    const auto bytes = host::readWholeFile(file);
    if (!bytes) {
        if (bytes.error() == FileError::FileNotFound)
            return Document{};
        return Result<Document>::failure(
            bytes.error(), QStringLiteral("%1: cannot be read: %2").arg(file, bytes.message()));
    }
    return Parser(file, bytes.value()).parse();
}

Key* findKey(Document& document, const QString& path)
{
    for (Key& key : document.keys) {
        if (samePath(key.path, path))
            return &key;
    }
    return nullptr;
}

bool keyExistsIn(const Document& document, const QString& path)
{
    // A key with only subkeys written out exists too, as in the registry.
    for (const Key& key : document.keys) {
        if (samePath(key.path, path) || isBelow(key.path, path))
            return true;
    }
    return !path.contains(QLatin1Char('\\'));
}

Entry* findEntry(Key& key, const QString& name)
{
    for (Entry& entry : key.entries) {
        if (!entry.comment && samePath(entry.name, name))
            return &entry;
    }
    return nullptr;
}

Status notFound(const QString& what)
{
    return Status::failure(FileError::FileNotFound, what);
}

// Holds the exclusive lock of the registry file while it lives.
class FileLock {
public:
    explicit FileLock(const QString& file)
    {
        m_fd = ::open(host::encodeName(file + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_status = Status::fromErrno(errno, file + QStringLiteral(".lock"));
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_status = Status::fromErrno(errno, file + QStringLiteral(".lock"));
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    const Status& status() const { return m_status; }

private:
    int m_fd = -1;
    Status m_status;
};

enum class Changed { No, Yes };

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

// Rereads the file under the lock, applies one change and writes the file
// back atomically when the change did change something.
Status change(const QString& file, const std::function<Result<Changed>(Document&)>& apply)
{
    FileLock lock(file);
    if (!lock.status())
        return lock.status();
    removeStaleTemporaries(file);
    auto document = load(file);
    if (!document)
        return document.status();
    const auto changed = apply(document.value());
    if (!changed)
        return changed.status();
    if (changed.value() == Changed::No)
        return Status::success();
    return host::writeAtomically(file, serialize(document.value()));
}

} // namespace

Registry::Registry(QString hostFile) : m_file(std::move(hostFile)) {}

Status Registry::createKey(RegistryRoot root, const QString& keyPath) const
{
    const QString path = fullPath(root, keyPath);
    return change(m_file, [&](Document& document) -> Result<Changed> {
        Changed changed = Changed::No;
        // Every missing key on the way gets its own block, as an export
        // of the registry would show it.
        const QStringList parts = path.split(QLatin1Char('\\'));
        for (qsizetype count = 2; count <= parts.size(); ++count) {
            const QString step = parts.mid(0, count).join(QLatin1Char('\\'));
            if (findKey(document, step))
                continue;
            // A key that exists only through its subkeys keeps their spelling.
            QString spelled = step;
            for (const Key& key : document.keys) {
                if (isBelow(key.path, step)) {
                    spelled = key.path.left(step.size());
                    break;
                }
            }
            document.keys.append({spelled, {}});
            changed = Changed::Yes;
        }
        return changed;
    });
}

Result<bool> Registry::keyExists(RegistryRoot root, const QString& keyPath) const
{
    const auto document = load(m_file);
    if (!document)
        return document.status();
    return keyExistsIn(document.value(), fullPath(root, keyPath));
}

Status Registry::removeKey(RegistryRoot root, const QString& keyPath) const
{
    const QString path = fullPath(root, keyPath);
    return change(m_file, [&](Document& document) -> Result<Changed> {
        if (!path.contains(QLatin1Char('\\')))
            return Result<Changed>::failure(FileError::PermissionDenied,
                                            QStringLiteral("a root key cannot be removed"));
        if (!keyExistsIn(document, path))
            return notFound(QStringLiteral("%1: no such key").arg(path));
        document.keys.removeIf(
            [&](const Key& key) { return samePath(key.path, path) || isBelow(key.path, path); });
        return Changed::Yes;
    });
}

Status Registry::setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                          const RegistryValue& value) const
{
    const QString path = fullPath(root, keyPath);
    return change(m_file, [&](Document& document) -> Result<Changed> {
        if (!keyExistsIn(document, path))
            return notFound(QStringLiteral("%1: no such key").arg(path));
        Key* key = findKey(document, path);
        if (!key) {
            document.keys.append({path, {}});
            key = &document.keys.last();
        }
        Entry* entry = findEntry(*key, name);
        if (!entry) {
            key->entries.append({false, name, {}, {}});
            entry = &key->entries.last();
        }
        entry->value = value;
        entry->text.clear();
        return Changed::Yes;
    });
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
    auto document = load(m_file);
    if (!document)
        return document.status();
    const QString path = fullPath(root, keyPath);
    Key* key = findKey(document.value(), path);
    if (!key)
        return notFound(QStringLiteral("%1: no such key").arg(path));
    const Entry* entry = findEntry(*key, name);
    if (!entry)
        return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
    return entry->value;
}

Status Registry::removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const
{
    const QString path = fullPath(root, keyPath);
    return change(m_file, [&](Document& document) -> Result<Changed> {
        Key* key = findKey(document, path);
        if (!key)
            return notFound(QStringLiteral("%1: no such key").arg(path));
        const qsizetype removed = key->entries.removeIf(
            [&](const Entry& entry) { return !entry.comment && samePath(entry.name, name); });
        if (removed == 0)
            return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
        return Changed::Yes;
    });
}

} // namespace vistamond::platform
