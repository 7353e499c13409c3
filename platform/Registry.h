// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileError.h"

#include <QByteArray>
#include <QString>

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

// The machine's registry in one REGEDIT4 text file with both roots. Key
// paths and value names are matched without regard to case and keep the
// spelling they were created with; "" names the default value (@).
//
// Every read parses the file afresh; every change takes an exclusive lock on
// a lock file beside it, rereads the file, applies the one change and
// replaces the file atomically, so two running copies of the program never
// corrupt it and a crash never leaves half a file. A file that cannot be
// read or parsed fails with its name and line, and is never overwritten.
// A registry file that does not exist reads as an empty registry.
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

private:
    QString m_file;
};

} // namespace vistamond::platform
