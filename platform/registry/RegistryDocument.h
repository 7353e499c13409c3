// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Registry.h"
#include "platform/Windows1252.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The parsed form of a registry file: the keys in file order, each with its
// lines, and the indexes that find a key by path and a value by name.
namespace vistamond::platform::registry_detail {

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


// A key of fewer values than this is searched entry by entry.
constexpr qsizetype namedFrom = 16;

QString folded(const QString& text);
bool samePath(const QString& a, const QString& b);
bool isBelow(const QString& path, const QString& ancestor);

// Where a key lies in the document, -1 when it has no block of its own.
qsizetype keyIndex(const Document& document, const QString& path);
qsizetype addKey(Document& document, const QString& path);
void reindexKeys(Document& document);
// Where a value lies in its key's block, -1 when it is not there.
qsizetype lookupEntry(const Key& key, const QString& name);
// As lookupEntry, building the name table once the key has grown long.
qsizetype entryIndex(Key& key, const QString& name);
void addEntry(Key& key, Entry entry);
Key* findKey(Document& document, const QString& path);
const Key* findKey(const Document& document, const QString& path);
bool keyExistsIn(const Document& document, const QString& path);

} // namespace vistamond::platform::registry_detail
