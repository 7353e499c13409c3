// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vistamond::platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The root's name in the file: HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
QString registryRootName(RegistryRoot root);

// Registry value types, numbered as the Windows registry numbers them.
enum class RegistryType : int {
    None = 0,
    String = 1,       // "text" or hex(1):
    ExpandString = 2, // hex(2):
    Binary = 3,       // hex:
    Dword = 4,        // dword:
    MultiString = 7,  // hex(7):
};

struct RegistryValue {
    int type = 0;       // a RegistryType number, or any other hex(n) type
    QString text;       // the data of a String value
    quint32 number = 0; // the data of a Dword value
    QByteArray bytes;   // the data bytes of every other type

    static RegistryValue string(const QString& text);
    static RegistryValue dword(quint32 number);
};

namespace registry_detail {
struct Document;
}

// A group of changes to the registry that reach the file together, in one
// replacement (Registry::edit). Reads see the file as it is under the lock
// with the group's earlier changes applied. Each change succeeds or fails
// on its own, as the single operations of Registry do; a failed change
// changes nothing.
class RegistryEdit {
public:
    Result<bool> keyExists(RegistryRoot root, const QString& keyPath) const;
    Result<RegistryValue> value(RegistryRoot root, const QString& keyPath,
                                const QString& name) const;
    Status createKey(RegistryRoot root, const QString& keyPath);
    Status removeKey(RegistryRoot root, const QString& keyPath);
    Status setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                    const RegistryValue& value);
    Status setString(RegistryRoot root, const QString& keyPath, const QString& name,
                     const QString& text)
    {
        return setValue(root, keyPath, name, RegistryValue::string(text));
    }
    Status removeValue(RegistryRoot root, const QString& keyPath, const QString& name);

    // Whether any change of the group changed the registry.
    bool changed() const { return m_changed; }

private:
    friend class Registry;
    explicit RegistryEdit(registry_detail::Document& document) : m_document(document) {}

    registry_detail::Document& m_document;
    bool m_changed = false;
};

// The machine's registry in one REGEDIT4 text file with both roots. Key
// paths and value names are matched without regard to case and keep the
// spelling they were created with; "" names the default value (@).
//
// Reads keep the parsed file while it is unchanged (the same size, change
// times, inode and device, and for a file changed a moment ago the same
// bytes), so a large registry is parsed once and not at every read. Every
// change takes an exclusive lock on a lock file beside it, rereads the file
// (cheaply, when it is unchanged), applies the change and replaces the file
// atomically, so two running copies of the program never corrupt it and a
// crash never leaves half a file. A file that cannot be read or parsed fails
// with its name and line, and is never overwritten; a registry file without
// write permission is read but never replaced. A registry file that does
// not exist reads as an empty registry.
class Registry {
public:
    explicit Registry(QString hostFile);

    const QString& file() const { return m_file; }

    // Creates a key and every missing key above it; success when it exists.
    Status createKey(RegistryRoot root, const QString& keyPath) const;
    Result<bool> keyExists(RegistryRoot root, const QString& keyPath) const;
    // Removes a key with its subkeys; FileNotFound when it is missing.
    Status removeKey(RegistryRoot root, const QString& keyPath) const;

    // Writes one value of an existing key (FileNotFound when the key is
    // missing: a write never creates a key). Strings that hold characters
    // REGEDIT4 cannot quote (control characters) are stored as hex(1) UTF-8
    // bytes and read back as the same string.
    Status setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                    const RegistryValue& value) const;
    Status setString(RegistryRoot root, const QString& keyPath, const QString& name,
                     const QString& text) const;
    Status setDword(RegistryRoot root, const QString& keyPath, const QString& name,
                    quint32 number) const;

    // One value; FileNotFound when the key or the value is missing.
    Result<RegistryValue> value(RegistryRoot root, const QString& keyPath,
                                const QString& name) const;
    // Removes one value; FileNotFound when the key or the value is missing.
    Status removeValue(RegistryRoot root, const QString& keyPath, const QString& name) const;

    // Runs a group of changes under the lock on the file as it is now and,
    // when the group returns success and changed something, replaces the
    // file once. A group that returns a failure leaves the file as it was
    // and that failure is the result; otherwise the result is the
    // replacement's.
    Status edit(const std::function<Status(RegistryEdit&)>& group) const;

private:
    QString m_file;
};

} // namespace vistamond::platform
