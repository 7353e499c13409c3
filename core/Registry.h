// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Registry.h"

#include <QString>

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
void CreateRegKey(Program& program, RegRoot root, const QString& keyPath);

// Writes one value of an existing key; a missing key is not created. A
// String value is stored as the text; a Dword value is the text converted
// as a whole to a signed 32-bit integer (halves to even), and nothing is
// written when it is not one. Any other type writes nothing.
void WriteRegValue(Program& program, RegRoot root, const QString& keyPath, const QString& valueName,
                   const QString& value, RegType type);

// The value as text: a String value's text exactly as stored (callers cut
// it at the first NUL); a Dword value's signed decimal number; empty when
// the key or the value is missing, cannot be read, or has another type.
QString ReadRegValue(Program& program, RegRoot root, const QString& keyPath,
                     const QString& valueName);

// Removes one value; a missing key or value is not an error.
void RemoveRegValue(Program& program, RegRoot root, const QString& keyPath,
                    const QString& valueName);

} // namespace vistamond::core
