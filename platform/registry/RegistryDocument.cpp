// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry/RegistryDocument.h"

namespace vistamond::platform::registry_detail {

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
        if (!document.keys[at].raw) {
            document.index.insert(folded(document.keys[at].path), at);
}
    }
}

// Where a value lies in its key's block, -1 when it is not there.
qsizetype lookupEntry(const Key& key, const QString& name)
{
    if (key.named) {
        return key.names.value(folded(name), -1);
}
    for (qsizetype at = 0; at < key.entries.size(); ++at) {
        const Entry& entry = key.entries[at];
        if (!entry.comment && samePath(entry.name, name)) {
            return at;
}
    }
    return -1;
}

// As lookupEntry, building the name table once the key has grown long.
qsizetype entryIndex(Key& key, const QString& name)
{
    if (!key.named && key.entries.size() >= namedFrom) {
        key.names.clear();
        for (qsizetype at = 0; at < key.entries.size(); ++at) {
            if (!key.entries[at].comment) {
                key.names.insert(folded(key.entries[at].name), at);
}
        }
        key.named = true;
    }
    return lookupEntry(key, name);
}

void addEntry(Key& key, Entry entry)
{
    const bool named = key.named && !entry.comment;
    key.entries.append(std::move(entry));
    if (named) {
        key.names.insert(folded(key.entries.last().name), key.entries.size() - 1);
}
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
    if (keyIndex(document, path) >= 0 || !path.contains(QLatin1Char('\\'))) {
        return true;
}
    // A key with only subkeys written out exists too, as in the registry.
    for (const Key& key : document.keys) {
        if (isBelow(key.path, path)) {
            return true;
}
    }
    return false;
}

} // namespace vistamond::platform::registry_detail
