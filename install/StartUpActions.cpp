// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/StartUpActions.h"

#include "core/FileServices.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/Registry.h"
#include "core/SettingsStore.h"
#include "install/MainState.h"
#include "library/LogoLayout.h"
#include "platform/Attributes.h"
#include "platform/IniFile.h"

#include <limits>

namespace vistamond::install {

namespace {

const QString optionsSection = QStringLiteral("Options");
const QString logoKey = QStringLiteral("Logo");
const QString settingsSection = QStringLiteral("Settings");
const QString pathKey = QStringLiteral("Path");

QString latecopyIniPath(const core::Program& program)
{
    return program.programFolder + latecopyIniName;
}

} // namespace

QString bootConfigPath(const core::Program& program)
{
    return program.windowsFolder.left(2) + QStringLiteral("\\msdos.sys");
}

void loadBootLogoSwitch(core::Program& program, MainState& state)
{
    state.bootConfigPath = bootConfigPath(program);
    const int value =
        platform::readProfileInt(program.machine, state.bootConfigPath, optionsSection, logoKey, 1);
    // The switch is a 16-bit number; a value that does not fit leaves it as
    // it was rather than wrapping round to some other number.
    if (value >= std::numeric_limits<qint16>::min() &&
        value <= std::numeric_limits<qint16>::max()) {
        state.bootLogoSwitch = static_cast<qint16>(value);
    }
}

void ActiveStart_Click(MainState& state)
{
    state.bootLogoChanged = true;
}

QString runEntryValue(const core::Program& program)
{
    return QLatin1Char('"') + program.programFolder + QStringLiteral("latecopy.exe\" /auto");
}

QString latecopySourceFolder(const core::Settings& settings)
{
    if (library::IsSingleLogoSet(settings.DefaultLogoSet)) {
        return settings.LogoPath;
    }
    return settings.LogoPath + settings.DefaultLogoSet;
}

void CloseAll(InstallContext& context)
{
    core::Program& program = context.program;
    const MainState& state = context.state;
    const QString bootPath =
        state.bootConfigPath.isEmpty() ? bootConfigPath(program) : state.bootConfigPath;
    if (state.bootLogoChanged) {
        core::setAttributes(program, bootPath, platform::Attribute::Normal);
        platform::writeProfileString(program.machine, bootPath, optionsSection, logoKey,
                                     QString::number(state.bootLogoSwitch));
    } else {
        core::setAttributes(program, bootPath, platform::Attribute::ReadOnly);
    }

    core::SaveSettings(program, context.settingsWindow);

    if (state.pendingCopy) {
        core::WriteRegValue(program, core::RegRoot::LocalMachine, runKeyPath, runValueName,
                            runEntryValue(program), core::RegType::String);
        platform::writeProfileString(program.machine, latecopyIniPath(program), settingsSection,
                                     pathKey, latecopySourceFolder(program.settings));
    } else {
        core::deleteFiles(program, latecopyIniPath(program));
        core::RemoveRegValue(program, core::RegRoot::LocalMachine, runKeyPath, runValueName);
    }
}

void StartUpAction_Click(StartUpActionChoice& choice, int Index)
{
    if (Index < 0 || Index >= int(startUpActionTags.size())) {
        return;
    }
    choice.selectedOption = Index;
    choice.changed = true;
    choice.chosenShortcut = startUpActionTags.at(Index);
}

void initialStartUpAction(core::Program& program, StartUpActionChoice& choice)
{
    const bool shuffler = core::FileExists(program, program.startupFolder + startUpActionTags[1],
                                           core::plainFilesMask);
    const bool stepper = core::FileExists(program, program.startupFolder + startUpActionTags[0],
                                          core::plainFilesMask);
    if (shuffler && stepper) {
        return;
    }
    if (shuffler) {
        StartUpAction_Click(choice, 1);
    } else if (stepper) {
        StartUpAction_Click(choice, 0);
    } else {
        StartUpAction_Click(choice, 2);
    }
}

QString missingShortcutText(const core::Program& program, const QString& shortcutName)
{
    return QStringLiteral("Could not find %1%2. Please reinstall Vistamond from the original setup "
                          "package!")
        .arg(program.programFolder, shortcutName);
}

ShortcutUpdate updateStartUpShortcut(core::Program& program, core::Prompter& prompter,
                                     const StartUpActionChoice& choice)
{
    if (!choice.changed) {
        return ShortcutUpdate::NotNeeded;
    }
    for (const QString& name : {startUpActionTags[1], startUpActionTags[0]}) {
        const QString path = program.startupFolder + name;
        if (core::FileExists(program, path, core::plainFilesMask)) {
            core::deleteFiles(program, path);
        }
    }
    if (!choice.selectedOption || *choice.selectedOption == 2) {
        return ShortcutUpdate::Updated;
    }
    const QString& name = startUpActionTags.at(*choice.selectedOption);
    if (!core::copyFile(program, program.programFolder + name, program.startupFolder + name)) {
        prompter.warn(missingShortcutText(program, choice.chosenShortcut));
        return ShortcutUpdate::CopyFailed;
    }
    return ShortcutUpdate::Updated;
}

} // namespace vistamond::install
