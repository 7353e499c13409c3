// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Registry.h"

#include <QString>

#include <functional>
#include <optional>

namespace vistamond::core {

struct Program;

// The four registry operations the program rests on, over the machine's
// registry file. None of them reports a failure: a key or value that cannot
// be created, written, read or removed leaves everything as it was, and a
// read gives an empty text. The roots are platform::RegistryRoot::LocalMachine
// (HKEY_LOCAL_MACHINE) and ::CurrentUser (HKEY_CURRENT_USER).
using RegRoot = platform::RegistryRoot;
using RegType = platform::RegistryType;

// Creates the key, and every missing key above it, or leaves it when it
// exists.
void createRegistryKey(Program& program, RegRoot root, const QString& keyPath);

// Writes one value of an existing key; a missing key is not created. A
// String value is stored as the text; a Dword value is the text converted
// as a whole to a signed 32-bit integer (halves to even), and nothing is
// written when it is not one. Any other type writes nothing.
void writeRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                        const QString& valueName, const QString& value, RegType type);

// The value as text: a String value's text exactly as stored (callers cut
// it at the first NUL); a Dword value's signed decimal number; empty when
// the key or the value is missing, cannot be read, or has another type.
QString readRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                          const QString& valueName);

// Removes one value; a missing key or value is not an error.
void removeRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                         const QString& valueName);

// A value's text as readRegistryValue gives it, or nothing when the key or the
// value is missing or cannot be read, so that a missing value and an empty
// one can be told apart.
std::optional<QString> readRegText(Program& program, RegRoot root, const QString& keyPath,
                                   const QString& valueName);

// The same operations on a group of changes that reaches the registry file
// in one replacement (changeRegistry). Each operation behaves as its single
// form above: one that cannot be carried out (a write to a missing key, say)
// changes nothing and the group goes on.
class RegistryBatch {
public:
    explicit RegistryBatch(platform::RegistryEdit& edit) : m_edit(edit) {}

    // The value as the file holds it now, with the group's earlier changes.
    std::optional<QString> read(RegRoot root, const QString& keyPath,
                                const QString& valueName) const;
    void createRegistryKey(RegRoot root, const QString& keyPath);
    void writeRegistryValue(RegRoot root, const QString& keyPath, const QString& valueName,
                            const QString& value, RegType type);
    void removeRegistryValue(RegRoot root, const QString& keyPath, const QString& valueName);

private:
    platform::RegistryEdit& m_edit;
};

// Whether the machine's registry file can hold the text: a file in
// Windows-1252 (as Windows 9x's Registry Editor writes it) has no byte for
// most characters beyond western European ones. A name it cannot hold
// would never be saved as the default set.
bool registryCanHold(Program& program, const QString& text);

// Runs the group under the registry file's lock on the file as it is now
// and replaces the file once. Unlike the single operations this reports
// what kept the group from reaching the file (a file that cannot be read,
// parsed, locked or replaced); nothing of the group is written then.
platform::Status changeRegistry(Program& program, const std::function<void(RegistryBatch&)>& group);

} // namespace vistamond::core
