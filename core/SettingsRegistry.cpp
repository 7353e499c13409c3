// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsRegistry.h"

#include "platform/HostFiles.h"
#include "platform/Windows1252.h"

#include "core/Program.h"
#include "core/TextConventions.h"
#include "platform/Machine.h"

namespace vistamond::core {

namespace {

// Reads and writes registry values as text, either one at a time or as a group. A single operation
// opens the machine's registry file for itself and drops any failure. changeRegistry instead hands
// a RegistryBatch to the caller's function, and the batch sends every operation to the one open
// edit. Both ways of reading share valueText, so a value has the same text whether it is read
// singly or inside a group.
platform::Registry registryOf(const Program& program)
{
    return platform::Registry(program.machine.registryFile());
}

} // namespace

void createRegistryKey(Program& program, RegRoot root, const QString& keyPath)
{
    (void)registryOf(program).createKey(root, keyPath);
}

void writeRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                        const QString& valueName, const QString& value, RegType type)
{
    const platform::Registry registry = registryOf(program);
    switch (type) {
    case RegType::String:
        (void)registry.setString(root, keyPath, valueName, value);
        return;
    case RegType::Dword:
        // Text that is not a 32-bit integer leaves the stored value untouched rather than writing
        // 0.
        if (const std::optional<qint32> number = integerValue32(value)) {
            (void)registry.setDword(root, keyPath, valueName, quint32(*number));
        }
        return;
    default:
        return;
    }
}

namespace {

// Nothing and an empty text must stay distinct here: shouldWrite in the settings store compares
// the result with the text to save, so at a first save an empty setting is written when its value
// is missing, but not when an empty text is already stored.
std::optional<QString> valueText(const platform::Result<platform::RegistryValue>& value)
{
    if (!value) {
        return std::nullopt;
    }
    switch (value->type) {
    case int(RegType::String):
        return value->text;
    case int(RegType::Dword):
        // Undoes the unsigned cast made on writing: 4294967295 gives "-1", not "4294967295".
        return QString::number(qint32(value->number));
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> readRegText(Program& program, RegRoot root, const QString& keyPath,
                                   const QString& valueName)
{
    return valueText(registryOf(program).value(root, keyPath, valueName));
}

QString readRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                          const QString& valueName)
{
    // Here the difference between a missing value and an empty one is given up.
    return readRegText(program, root, keyPath, valueName).value_or(QString());
}

void removeRegistryValue(Program& program, RegRoot root, const QString& keyPath,
                         const QString& valueName)
{
    (void)registryOf(program).removeValue(root, keyPath, valueName);
}

std::optional<QString> RegistryBatch::read(RegRoot root, const QString& keyPath,
                                           const QString& valueName) const
{
    // Reading through the edit, not a new Registry, lets stageSettings note in its baseline what
    // its own write just left.
    return valueText(m_edit.value(root, keyPath, valueName));
}

void RegistryBatch::createRegistryKey(RegRoot root, const QString& keyPath)
{
    (void)m_edit.createKey(root, keyPath);
}

void RegistryBatch::writeRegistryValue(RegRoot root, const QString& keyPath,
                                       const QString& valueName, const QString& value, RegType type)
{
    switch (type) {
    case RegType::String:
        (void)m_edit.setString(root, keyPath, valueName, value);
        return;
    case RegType::Dword:
        if (const std::optional<qint32> number = integerValue32(value)) {
            (void)m_edit.setValue(root, keyPath, valueName,
                                  platform::RegistryValue::dword(quint32(*number)));
        }
        return;
    default:
        return;
    }
}

void RegistryBatch::removeRegistryValue(RegRoot root, const QString& keyPath,
                                        const QString& valueName)
{
    (void)m_edit.removeValue(root, keyPath, valueName);
}

platform::Status changeRegistry(Program& program, const std::function<void(RegistryBatch&)>& group)
{
    return registryOf(program).edit([&](platform::RegistryEdit& edit) {
        // The batch only refers to the edit, so the group must not keep it beyond this call.
        RegistryBatch batch(edit);
        group(batch);
        // The operations in a batch drop their own failures, so the group itself counts as
        // successful and a reported failure comes from the edit around it.
        return platform::Status::success();
    });
}

bool registryCanHold(Program& program, const QString& text)
{
    const auto bytes = platform::host::readWholeFile(program.machine.registryFile());
    // The encoding is judged from the file's current bytes; when the file cannot be read, a
    // default-constructed encoding decides.
    const platform::TextEncoding encoding =
        bytes ? platform::TextEncoding::of(bytes.value()) : platform::TextEncoding{};
    return encoding.encode(text).has_value();
}

} // namespace vistamond::core
