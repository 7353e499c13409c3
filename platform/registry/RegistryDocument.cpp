// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryDocument.h"

#include <QLatin1StringView>

#include <algorithm>

namespace vistamond::platform::registry_detail {

namespace {

constexpr quint64 hashStart = 14695981039346656037ULL;
constexpr quint64 hashFactor = 1099511628211ULL;

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

bool sameAscii(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype at = 0; at < a.size(); ++at) {
        if (asciiLower(a[at]) != asciiLower(b[at])) {
            return false;
        }
    }
    return true;
}

// Finds the key of this hash for which same() holds, -1 when none does.
template <typename Same> qsizetype findSlot(const Document& document, quint64 hash, Same same)
{
    if (document.slots.empty()) {
        return -1;
    }
    const std::size_t mask = document.slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const qint32 at = document.slots[slot];
        if (at < 0) {
            return -1;
        }
        const Key& key = document.keys[std::size_t(at)];
        if (key.hash == hash && same(key)) {
            return at;
        }
    }
}

void insertSlot(Document& document, qsizetype at)
{
    // At most half the slots are used, so that a search ends soon.
    if (std::size_t(document.indexed + 1) * 2 > document.slots.size()) {
        document.slots.assign(std::max<std::size_t>(64, document.slots.size() * 2), -1);
        document.indexed = 0;
        for (qsizetype other = 0; other < qsizetype(document.keys.size()); ++other) {
            if (other != at && !document.keys[std::size_t(other)].raw) {
                insertSlot(document, other);
            }
        }
    }
    const std::size_t mask = document.slots.size() - 1;
    std::size_t slot = document.keys[std::size_t(at)].hash & mask;
    while (document.slots[slot] >= 0) {
        slot = (slot + 1) & mask;
    }
    document.slots[slot] = qint32(at);
    ++document.indexed;
}

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The folded name of an entry, as the name table holds it.
QString foldedName(const Document& document, const Entry& entry)
{
    return entryName(document, entry).toCaseFolded();
}

} // namespace

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBelow(const QString& path, const QString& ancestor)
{
    return path.size() > ancestor.size() && path[ancestor.size()] == QLatin1Char('\\') &&
           samePath(path.left(ancestor.size()), ancestor);
}

quint64 foldedHash(const QString& text)
{
    const QString folded = text.toCaseFolded();
    quint64 hash = hashStart;
    for (const QChar c : folded) {
        hash = (hash ^ c.unicode()) * hashFactor;
    }
    return hash;
}

quint64 foldedHash(QByteArrayView ascii)
{
    quint64 hash = hashStart;
    for (const char c : ascii) {
        hash = (hash ^ quint8(asciiLower(c))) * hashFactor;
    }
    return hash;
}

QString keyPath(const Document& document, const Key& key)
{
    if (key.created >= 0) {
        return document.createdPaths[key.created];
    }
    return document.encoding.decode(document.bytes(key.path));
}

bool keyIs(const Document& document, const Key& key, const QString& path)
{
    if (key.ascii && key.created < 0) {
        return QLatin1StringView(document.bytes(key.path)).compare(path, Qt::CaseInsensitive) == 0;
    }
    return samePath(keyPath(document, key), path);
}

bool keyIsBelow(const Document& document, const Key& key, const QString& ancestor)
{
    if (key.ascii && key.created < 0) {
        const QLatin1StringView path(document.bytes(key.path));
        return path.size() > ancestor.size() && path[ancestor.size()] == QLatin1Char('\\') &&
               path.left(ancestor.size()).compare(ancestor, Qt::CaseInsensitive) == 0;
    }
    return isBelow(keyPath(document, key), ancestor);
}

qsizetype keyIndex(const Document& document, const QString& path)
{
    return findSlot(document, foldedHash(path),
                    [&](const Key& key) { return keyIs(document, key, path); });
}

qsizetype keyIndexOf(const Document& document, QByteArrayView path, bool ascii)
{
    if (!ascii) {
        return keyIndex(document, document.encoding.decode(path));
    }
    return findSlot(document, foldedHash(path), [&](const Key& key) {
        if (key.ascii && key.created < 0) {
            return sameAscii(document.bytes(key.path), path);
        }
        return samePath(keyPath(document, key), QString::fromLatin1(path));
    });
}

qsizetype appendKey(Document& document, Key key)
{
    document.keys.push_back(std::move(key));
    const qsizetype at = qsizetype(document.keys.size()) - 1;
    if (!document.keys.back().raw) {
        insertSlot(document, at);
    }
    return at;
}

qsizetype addKey(Document& document, const QString& path)
{
    Key key;
    key.created = qint32(document.createdPaths.size());
    key.ascii = isAscii(path);
    key.hash = foldedHash(path);
    document.createdPaths.append(path);
    return appendKey(document, std::move(key));
}

void reindexKeys(Document& document)
{
    document.slots.clear();
    document.indexed = 0;
    for (qsizetype at = 0; at < qsizetype(document.keys.size()); ++at) {
        if (!document.keys[std::size_t(at)].raw) {
            insertSlot(document, at);
        }
    }
}

qsizetype lookupEntry(const Document& document, const Key& key, const QString& name)
{
    if (key.named) {
        return key.names.value(name.toCaseFolded(), -1);
    }
    const bool ascii = isAscii(name);
    for (qsizetype at = 0; at < qsizetype(key.entries.size()); ++at) {
        const Entry& entry = key.entries[std::size_t(at)];
        if (entry.comment) {
            continue;
        }
        if (entry.change < 0 && entry.nameAscii && !entry.nameEscaped && ascii) {
            const QByteArrayView raw(document.source.constData() + entry.text.start +
                                         entry.nameOffset,
                                     entry.nameLength);
            if (QLatin1StringView(raw).compare(name, Qt::CaseInsensitive) == 0) {
                return at;
            }
            continue;
        }
        if (samePath(entryName(document, entry), name)) {
            return at;
        }
    }
    return -1;
}

qsizetype entryIndex(const Document& document, Key& key, const QString& name)
{
    if (!key.named && qsizetype(key.entries.size()) >= namedFrom) {
        key.names.clear();
        for (qsizetype at = 0; at < qsizetype(key.entries.size()); ++at) {
            if (!key.entries[std::size_t(at)].comment) {
                key.names.insert(foldedName(document, key.entries[std::size_t(at)]), at);
            }
        }
        key.named = true;
    }
    return lookupEntry(document, key, name);
}

qsizetype entryIndexOf(const Document& document, Key& key, const Entry& entry)
{
    const bool plain = entry.change < 0 && entry.nameAscii && !entry.nameEscaped;
    if (!plain || qsizetype(key.entries.size()) >= namedFrom) {
        return entryIndex(document, key, entryName(document, entry));
    }
    const QByteArrayView name(document.source.constData() + entry.text.start + entry.nameOffset,
                              entry.nameLength);
    for (qsizetype at = 0; at < qsizetype(key.entries.size()); ++at) {
        const Entry& other = key.entries[std::size_t(at)];
        if (other.comment) {
            continue;
        }
        if (other.change < 0 && other.nameAscii && !other.nameEscaped) {
            const QByteArrayView otherName(document.source.constData() + other.text.start +
                                               other.nameOffset,
                                           other.nameLength);
            if (sameAscii(otherName, name)) {
                return at;
            }
            continue;
        }
        if (samePath(entryName(document, other), QString::fromLatin1(name))) {
            return at;
        }
    }
    return -1;
}

void addEntry(const Document& document, Key& key, Entry entry)
{
    const bool named = key.named && !entry.comment;
    key.entries.push_back(entry);
    if (named) {
        key.names.insert(foldedName(document, key.entries.back()),
                         qsizetype(key.entries.size()) - 1);
    }
}

void setEntry(Document& document, Key& key, qsizetype at, const QString& name,
              const RegistryValue& value)
{
    const auto change = qint32(document.changes.size());
    document.changes.push_back({name, value});
    if (at < 0) {
        Entry entry;
        entry.change = change;
        addEntry(document, key, entry);
        return;
    }
    // The entry keeps the spelling of its name as first written.
    Entry& entry = key.entries[std::size_t(at)];
    if (entry.change < 0) {
        document.changes.back().name = entryName(document, entry);
    } else {
        document.changes.back().name = document.changes[std::size_t(entry.change)].name;
    }
    entry.change = change;
}

Key* findKey(Document& document, const QString& path)
{
    const qsizetype at = keyIndex(document, path);
    return at < 0 ? nullptr : &document.keys[std::size_t(at)];
}

const Key* findKey(const Document& document, const QString& path)
{
    const qsizetype at = keyIndex(document, path);
    return at < 0 ? nullptr : &document.keys[std::size_t(at)];
}

bool keyExistsIn(const Document& document, const QString& path)
{
    if (keyIndex(document, path) >= 0 || !path.contains(QLatin1Char('\\'))) {
        return true;
    }
    // A key with only subkeys written out exists too, as in the registry.
    return std::any_of(document.keys.begin(), document.keys.end(),
                       [&](const Key& key) { return !key.raw && keyIsBelow(document, key, path); });
}

} // namespace vistamond::platform::registry_detail
