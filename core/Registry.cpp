// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Registry.h"

#include "core/Program.h"
#include "core/TextConventions.h"
#include "platform/Machine.h"

namespace vistamond::core {

namespace {

// Gives the program single registry operations that each stand alone. Every call builds its own
// platform::Registry on the machine's registry file, so no registry state is held between calls.
// Results are dropped with a void cast or, for a read, turned into an empty text. Writing and
// reading both choose by type, and only String and Dword are handled.
platform::Registry registryOf(const Program& program)
{
    return platform::Registry(program.machine.registryFile());
}

} // namespace

void CreateRegKey(Program& program, RegRoot root, const QString& keyPath)
{
    (void)registryOf(program).createKey(root, keyPath);
}

void WriteRegValue(Program& program, RegRoot root, const QString& keyPath, const QString& valueName,
                   const QString& value, RegType type)
{
    const platform::Registry registry = registryOf(program);
    switch (type) {
    case RegType::String:
        (void)registry.setString(root, keyPath, valueName, value);
        return;
    case RegType::Dword:
        // The cast keeps the bits of a negative number: "-1" is stored as 4294967295, and
        // ReadRegValue casts it back to "-1".
        if (const std::optional<qint32> number = integerValue32(value)) {
            (void)registry.setDword(root, keyPath, valueName, quint32(*number));
        }
        return;
    default:
        return;
    }
}

QString ReadRegValue(Program& program, RegRoot root, const QString& keyPath,
                     const QString& valueName)
{
    const platform::Result<platform::RegistryValue> value =
        registryOf(program).value(root, keyPath, valueName);
    // A failed read and a stored empty text look the same to the caller.
    if (!value) {
        return {};
    }
    switch (value->type) {
    case int(RegType::String):
        return value->text;
    case int(RegType::Dword):
        return QString::number(qint32(value->number));
    default:
        return {};
    }
}

void RemoveRegValue(Program& program, RegRoot root, const QString& keyPath,
                    const QString& valueName)
{
    (void)registryOf(program).removeValue(root, keyPath, valueName);
}

} // namespace vistamond::core
