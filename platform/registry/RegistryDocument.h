// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Registry.h"
#include "platform/Windows1252.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// The parsed form of a registry file: the keys in file order, each with its
// lines, and the indexes that find a key by path and a value by name.
//
// A large registry is mostly lines that are read and never looked at, so
// the document keeps the file's bytes and records where each line lies in
// them; a key path, a value name or a value is decoded only when it is
// asked for, and an unchanged line is written back as the same bytes.
namespace vistamond::platform::registry_detail {

// Where a piece of text lies in the document's bytes.
struct Span {
    qint64 start = 0;
    qint32 length = 0;
};

// The name and the data of a value this program wrote.
struct Change {
    QString name; // "" for the default value @
    RegistryValue value;
};

// One entry of a key's block: a value or a comment (or a line not
// understood, kept as it was read).
struct Entry {
    // The entry's lines as read, from the start of its first line to the
    // end of its last, without the last line end; unused once changed.
    Span text;
    // The value's name between its quotes, escapes and all (relative to
    // text.start; empty for @).
    qint32 nameOffset = 0;
    qint32 nameLength = 0;
    // Where the change is in Document::changes, -1 for an entry as read.
    qint32 change = -1;
    bool comment = false;
    bool nameEscaped = false; // holds a backslash, so \\ and \" count
    bool nameAscii = true;
};

struct Key {
    // The path (with its root) as read, between the brackets, or the
    // whole header line of a raw key; unused for a created key.
    Span path;
    // Where a created key's path is in Document::createdPaths, or -1.
    qint32 created = -1;
    bool ascii = true; // the path is ASCII, so it is compared as bytes
    bool named = false;
    // A block under a header line that names no key this file can hold
    // (an unknown root, a deletion, a typing error): path is the header
    // line as read, every entry a line kept as read, and no lookup finds
    // it.
    bool raw = false;
    quint64 hash = 0; // of the case-folded path
    std::vector<Entry> entries;
    // The entries by case-folded name, built once a key holds many values
    // (a short list is searched faster than a table is built).
    QHash<QString, qsizetype> names;
};

struct Document {
    QByteArray source;          // the file's bytes, which every span points into
    std::vector<Span> preamble; // comments (and lines not understood) before the first key
    std::vector<Key> keys;
    // The keys by the hash of their case-folded path (open addressing,
    // each slot a key's index or -1), so that neither the parse nor a
    // change searches every key.
    std::vector<qint32> slots;
    qsizetype indexed = 0;
    QStringList createdPaths;
    std::vector<Change> changes;
    QString lineEnd = QStringLiteral("\r\n");
    // Written back as it was read: UTF-8 or Windows-1252, with or without
    // a byte order mark.
    TextEncoding encoding;

    QByteArrayView bytes(Span span) const
    {
        return QByteArrayView(source.constData() + span.start, span.length);
    }
};

// A key of fewer values than this is searched entry by entry.
constexpr qsizetype namedFrom = 16;

bool samePath(const QString& a, const QString& b);
bool isBelow(const QString& path, const QString& ancestor);

// The hash of a path or a name without regard to case, the same for an
// ASCII text given as bytes and for the text decoded.
quint64 foldedHash(const QString& text);
quint64 foldedHash(QByteArrayView ascii);

// The path of a key, with its root, as spelled.
QString keyPath(const Document& document, const Key& key);
// Whether the key's path is path, or lies below ancestor.
bool keyIs(const Document& document, const Key& key, const QString& path);
bool keyIsBelow(const Document& document, const Key& key, const QString& ancestor);

// The name and the value of a value entry.
QString entryName(const Document& document, const Entry& entry);
RegistryValue entryValue(const Document& document, const Entry& entry);

// Where a key lies in the document, -1 when it has no block of its own.
qsizetype keyIndex(const Document& document, const QString& path);
// The same for a path as the file holds it.
qsizetype keyIndexOf(const Document& document, QByteArrayView path, bool ascii);
// Adds a key to the end of the document and its index (a raw key is only
// added). The parse adds keys read from the file; addKey a created one.
qsizetype appendKey(Document& document, Key key);
qsizetype addKey(Document& document, const QString& path);
void reindexKeys(Document& document);
// Where a value lies in its key's block, -1 when it is not there.
qsizetype lookupEntry(const Document& document, const Key& key, const QString& name);
// As lookupEntry, building the name table once the key has grown long.
qsizetype entryIndex(const Document& document, Key& key, const QString& name);
// Where the value of the same name as entry lies in the key's block.
qsizetype entryIndexOf(const Document& document, Key& key, const Entry& entry);
void addEntry(const Document& document, Key& key, Entry entry);
// Gives the entry at (or a new one when at is -1) this name and value.
void setEntry(Document& document, Key& key, qsizetype at, const QString& name,
              const RegistryValue& value);
Key* findKey(Document& document, const QString& path);
const Key* findKey(const Document& document, const QString& path);
bool keyExistsIn(const Document& document, const QString& path);

} // namespace vistamond::platform::registry_detail
