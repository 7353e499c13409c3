// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Registry.h"

#include "platform/HostFiles.h"
#include "platform/registry/RegistryDocument.h"
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryWriter.h"

#include <QStringList>

#include <memory>

namespace vistamond::platform {

// Reads and changes a registry held in one host file, parsed into a Document of keys and their
// entries. Paths go through fullPath first, so lookups see one form that starts with the root's
// name. Reads load the document and look in it; changes pass through Registry::edit, which takes
// the lock, loads the file, lets a RegistryEdit work on a copy and writes that copy back. The
// single changes of Registry are groups of one, so several in a row can cost a replacement each
// unless they share one edit call.
QString registryRootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

RegistryValue RegistryValue::string(const QString& text)
{
    // The fields not set here keep their defaults, so a reader must look at type before it trusts
    // text, number or bytes.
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

using registry_detail::addKey;
using registry_detail::Document;
using registry_detail::entryIndex;
using registry_detail::entryValue;
using registry_detail::FileLock;
using registry_detail::findKey;
using registry_detail::Key;
using registry_detail::keyExistsIn;
using registry_detail::keyIndex;
using registry_detail::keyIs;
using registry_detail::keyIsBelow;
using registry_detail::load;
using registry_detail::lookupEntry;
using registry_detail::reindexKeys;
using registry_detail::remember;
using registry_detail::removeStaleTemporaries;
using registry_detail::serialize;
using registry_detail::setEntry;
using registry_detail::writable;

// "ROOT\a\b" from a root and a key path with any number of separators.
QString fullPath(RegistryRoot root, const QString& keyPath)
{
    // Empty parts are dropped, so "\Software\\Foo\" under CurrentUser becomes
    // "HKEY_CURRENT_USER\Software\Foo". An empty key path gives the root's name alone, without a
    // backslash, which removeKey relies on to recognise a root.
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    parts.prepend(registryRootName(root));
    return parts.join(QLatin1Char('\\'));
}

Status notFound(const QString& what)
{
    return Status::failure(FileError::FileNotFound, what);
}

// Where a value lies: its key and its index among the key's entries.
struct ValueAt {
    Key* key;
    // Not negative, as findValue turns a missing value into a failure. Like the key pointer, it
    // holds only until the document's keys or this key's entries change.
    qsizetype at;
};

// The value called name of the key at path, or why there is none.
Result<ValueAt> findValue(Document& document, const QString& path, const QString& name)
{
    Key* key = findKey(document, path);
    if (!key) {
        return notFound(QStringLiteral("%1: no such key").arg(path));
    }
    const qsizetype at = entryIndex(document, *key, name);
    // A missing key and a missing value both give FileNotFound; only the message tells them apart.
    if (at < 0) {
        return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
    }
    return ValueAt{key, at};
}

} // namespace

Result<bool> RegistryEdit::keyExists(RegistryRoot root, const QString& keyPath) const
{
    return keyExistsIn(m_document, fullPath(root, keyPath));
}

Result<RegistryValue> RegistryEdit::value(RegistryRoot root, const QString& keyPath,
                                          const QString& name) const
{
    // The document is a reference member, so this const method can still hand it to findValue,
    // which takes it as changeable.
    const auto found = findValue(m_document, fullPath(root, keyPath), name);
    if (!found) {
        return found.status();
    }
    return entryValue(m_document, found->key->entries[std::size_t(found->at)]);
}

Status RegistryEdit::createKey(RegistryRoot root, const QString& keyPath)
{
    const QString path = fullPath(root, keyPath);
    // Every missing key on the way gets its own block, as an export of the
    // registry would show it.
    const QStringList parts = path.split(QLatin1Char('\\'));
    // Starts at 2 because the first part is the root, which gets no block here. "A\B" under
    // LocalMachine is tried as "HKEY_LOCAL_MACHINE\A", then as "HKEY_LOCAL_MACHINE\A\B"; an empty
    // key path skips the loop and succeeds without a change.
    for (qsizetype count = 2; count <= parts.size(); ++count) {
        const QString step = parts.mid(0, count).join(QLatin1Char('\\'));
        if (keyIndex(m_document, step) >= 0) {
            continue;
        }
        // A key that exists only through its subkeys keeps their spelling.
        QString spelled = step;
        for (const Key& key : m_document.keys) {
            if (!key.raw && keyIsBelow(m_document, key, step)) {
                // The match ignores case, so the subkey's path is cut to the step's length. With
                // only "HKEY_CURRENT_USER\Software\Foo" in the file, creating "software" gives a
                // step of 26 characters, and the first 26 of the subkey's path are
                // "HKEY_CURRENT_USER\Software".
                spelled = registry_detail::keyPath(m_document, key).left(step.size());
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
    if (!path.contains(QLatin1Char('\\'))) {
        return Status::failure(FileError::PermissionDenied,
                               QStringLiteral("a root key cannot be removed"));
    }
    if (!keyExistsIn(m_document, path)) {
        return notFound(QStringLiteral("%1: no such key").arg(path));
    }
    // Subkeys go in the same pass, also when the key itself has no block and exists only through
    // them. Blocks marked raw are left in place.
    std::erase_if(m_document.keys, [&](const Key& key) {
        return !key.raw && (keyIs(m_document, key, path) || keyIsBelow(m_document, key, path));
    });
    // Erasing moves the later keys to new positions, so lookups by position must be rebuilt before
    // the next operation of the group.
    reindexKeys(m_document);
    m_changed = true;
    return Status::success();
}

Status RegistryEdit::setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                              const RegistryValue& value)
{
    const QString path = fullPath(root, keyPath);
    if (!keyExistsIn(m_document, path)) {
        return notFound(QStringLiteral("%1: no such key").arg(path));
    }
    // A file read as Windows-1252 is written back as Windows-1252, so the
    // change must fit in it; otherwise nothing changes.
    const bool textual = value.type == int(RegistryType::String);
    // These checks come before the first modification, so a refused value leaves both the document
    // and m_changed as they were.
    if (!m_document.encoding.encode(path) || !m_document.encoding.encode(name) ||
        (textual && !m_document.encoding.encode(value.text))) {
        return Status::failure(FileError::BadFileName,
                               QStringLiteral("%1: \"%2\" holds characters that the registry "
                                              "file's Windows-1252 text cannot hold")
                                   .arg(path, textual ? value.text : name));
    }
    qsizetype keyAt = keyIndex(m_document, path);
    // The key exists but has no block of its own when only its subkeys are in the file; it gets
    // one now, to hold the value.
    if (keyAt < 0) {
        keyAt = addKey(m_document, path);
    }
    Key& key = m_document.keys[std::size_t(keyAt)];
    // For a new value entryIndex gives a negative index, so this one call both adds and replaces.
    setEntry(m_document, key, entryIndex(m_document, key, name), name, value);
    m_changed = true;
    return Status::success();
}

Status RegistryEdit::removeValue(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const auto found = findValue(m_document, fullPath(root, keyPath), name);
    if (!found) {
        return found.status();
    }
    // Later entries move down by one: after erasing index 1 of 3, the entry that was at 2 is at 1.
    found->key->entries.erase(found->key->entries.begin() + found->at);
    found->key->named = false;
    m_changed = true;
    return Status::success();
}

// Does not touch the file; that first happens when a method is called.
Registry::Registry(QString hostFile) : m_file(std::move(hostFile)) {}

Status Registry::edit(const std::function<Status(RegistryEdit&)>& group) const
{
    // Held until this method returns, so no other edit that takes the lock can replace the file
    // between the load and the write.
    FileLock lock(m_file);
    if (!lock.status()) {
        return lock.status();
    }
    removeStaleTemporaries(m_file);
    const auto current = load(m_file);
    if (!current) {
        return current.status();
    }
    // The group works on a copy, so the loaded document stays as it is when the group fails or the
    // write does. It is shared because remember receives it at the end.
    auto document = std::make_shared<Document>(*current.value());
    RegistryEdit edit(*document);
    // The group must read through the RegistryEdit it is given: Registry::value loads the file and
    // would miss the group's earlier changes. The reference must not be kept, as the object ends
    // with this call.
    const Status outcome = group(edit);
    if (!outcome) {
        return outcome;
    }
    // Comes before the permission check, so creating a key that already has its block succeeds
    // even on a file that cannot be written.
    if (!edit.changed()) {
        return Status::success();
    }
    if (const Status allowed = writable(m_file); !allowed) {
        return allowed;
    }
    const auto bytes = serialize(m_file, *document);
    if (!bytes) {
        return bytes.status();
    }
    if (const Status written = host::writeAtomically(m_file, bytes.value()); !written) {
        return written;
    }
    // Only after the write has succeeded, so the remembered document never holds changes that
    // failed to reach the file.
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
    if (!document) {
        return document.status();
    }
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
    if (!document) {
        return document.status();
    }
    const QString path = fullPath(root, keyPath);
    // The key points into the loaded document, which the local result keeps alive until the value
    // has been taken out.
    const Key* key = findKey(*document.value(), path);
    if (!key) {
        return notFound(QStringLiteral("%1: no such key").arg(path));
    }
    const qsizetype at = lookupEntry(*document.value(), *key, name);
    if (at < 0) {
        return notFound(QStringLiteral("%1: no value \"%2\"").arg(path, name));
    }
    return entryValue(*document.value(), key->entries[std::size_t(at)]);
}

Status Registry::removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const
{
    return edit([&](RegistryEdit& group) { return group.removeValue(root, keyPath, name); });
}

} // namespace vistamond::platform
