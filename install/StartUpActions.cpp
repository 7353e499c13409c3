// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/StartUpActions.h"

#include "core/FileServices.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsStore.h"
#include "install/Installer.h"
#include "install/MainState.h"
#include "install/SiblingTools.h"
#include "library/LibraryLock.h"
#include "library/LogoLayout.h"
#include "library/LogoLibrary.h"
#include "platform/AttachedMachines.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/MachineLock.h"

#include <QCoreApplication>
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
    const QChar boot = platform::bootDriveLetter(program.machine);
    return (boot.isNull() ? program.windowsFolder.left(1) : QString(boot)) +
           QStringLiteral(":\\msdos.sys");
}

void loadBootLogoSwitch(core::Program& program, MainState& state)
{
    // The path is kept in the state so that finishSession writes to the same file the switch was
    // read from.
    state.bootConfigPath = bootConfigPath(program);
    const int value =
        platform::readProfileInt(program.machine, state.bootConfigPath, optionsSection, logoKey, 1);
    // The switch is a 16-bit number; a value that does not fit leaves it as
    // it was rather than wrapping round to some other number.
    if (value >= std::numeric_limits<qint16>::min() &&
        value <= std::numeric_limits<qint16>::max()) {
        // For example, 40000 exceeds 32767 and is skipped, which leaves a fresh state at its
        // default of 1.
        state.bootLogoSwitch = static_cast<qint16>(value);
    }
}

void noteStartUpLogoToggled(MainState& state)
{
    // Nothing here resets the flag, so ticking the box and unticking it again still makes the end
    // sequence write the switch.
    state.bootLogoChanged = true;
}

QString runEntryValue(const core::Program& program)
{
    // The closing quote sits inside the literal, before the blank, so that /auto stays outside the
    // quoted path: "C:\Program Files\Vistamond\latecopy.exe" /auto.
    return QLatin1Char('"') + program.programFolder + QStringLiteral("latecopy.exe\" /auto");
}

QString latecopySourceFolder(const core::Settings& settings)
{
    // The two results differ in form: this one keeps the trailing backslash of logoPath, while the
    // one for a named set ends in the set's name.
    if (library::isSingleLogoSet(settings.defaultLogoSet)) {
        return settings.logoPath;
    }
    return settings.logoPath + settings.defaultLogoSet;
}

namespace {

// The attributes a user or Windows gives a file; what the end sequence
// puts back.
constexpr quint32 keptAttributes = platform::Attribute::ReadOnly | platform::Attribute::Hidden |
                                   platform::Attribute::System | platform::Attribute::Archive;

// Step 1 of the end sequence. MSDOS.SYS keeps the attributes it had
// (Windows ships it hidden, system and read-only): the write clears them
// only for as long as it takes; a file left alone gets the read-only
// attribute on top of its own.
platform::Status writeBootConfig(core::Program& program, const MainState& state,
                                 const QString& bootPath)
{
    const platform::Result<quint32> found = platform::attributes(program.machine, bootPath);
    const bool isFile = found && (found.value() & platform::Attribute::Directory) == 0;
    if (!state.bootLogoChanged) {
        if (isFile) {
            (void)platform::setAttributes(program.machine, bootPath,
                                          (found.value() & keptAttributes) |
                                              platform::Attribute::ReadOnly);
        }
        return platform::Status::success();
    }
    if (isFile) {
        (void)platform::setAttributes(program.machine, bootPath, platform::Attribute::Normal);
    }
    const platform::Status written = platform::writeProfileString(
        program.machine, bootPath, optionsSection, logoKey, QString::number(state.bootLogoSwitch));
    if (isFile && (found.value() & keptAttributes) != 0) {
        // A drive that refuses the attributes back (a vfat mount keeping
        // the system attribute for root) is tried once more, then named:
        // MSDOS.SYS must not lose hidden, system and read-only unseen.
        const quint32 wanted = found.value() & keptAttributes;
        platform::Status back = platform::setAttributes(program.machine, bootPath, wanted);
        if (!back) {
            back = platform::setAttributes(program.machine, bootPath, wanted);
        }
        if (!back && written) {
            return platform::Status::failure(
                back.error(), QCoreApplication::translate(
                                  "Install", "the switch was written, but the file's attributes "
                                             "could not be put back (%1)")
                                  .arg(back.message()));
        }
    }
    return written;
}

} // namespace

QString settingsNotSavedText(const QString& cause)
{
    return QCoreApplication::translate("Install", "The settings were not saved: %1").arg(cause);
}

QString bootSwitchNotSavedText(const QString& bootPath, const QString& cause)
{
    // Both values go in with one call, so a percent sign followed by a digit in the path is not
    // taken for a placeholder.
    return QCoreApplication::translate(
               "Install", "The \"Show startup logo\" setting was not written to %1: %2")
        .arg(bootPath, cause);
}

QString latecopyNotArrangedText(const QString& cause)
{
    return QCoreApplication::translate(
               "Install", "Latecopy.ini could not be written (%1), so the wait and shutdown "
                          "screens will not be copied at the next Windows start.")
        .arg(cause);
}

platform::Status Installer::finishSession()
{
    core::Program& program = m_library.program();
    core::Prompter& prompter = m_library.prompter();
    const MainState& state = m_state;

    auto lock = library::waitForMachineLock(program.machine, prompter);
    if (!lock) {
        prompter.warn(settingsNotSavedText(lock.message()));
        return lock.status();
    }

    platform::Status outcome;
    const auto report = [&](const platform::Status& failure, const QString& text) {
        prompter.warn(text);
        if (outcome) {
            outcome = failure;
        }
    };

    const QString bootPath =
        state.bootConfigPath.isEmpty() ? bootConfigPath(program) : state.bootConfigPath;
    if (const platform::Status boot = writeBootConfig(program, state, bootPath); !boot) {
        report(boot, bootSwitchNotSavedText(bootPath, boot.message()));
    }

    // The ini file comes before the Run entry: a Run entry is written only
    // when Latecopy will find where to copy from.
    // Where Latecopy cannot run at the next start, nothing is left that
    // Windows would try to start.
    bool runEntry = false;
    if (state.pendingCopy && deferredCopyAvailability(program).available) {
        const platform::Status ini =
            platform::writeProfileString(program.machine, latecopyIniPath(program), settingsSection,
                                         pathKey, latecopySourceFolder(program.settings));
        if (ini) {
            runEntry = true;
        } else {
            report(ini, latecopyNotArrangedText(ini.message()));
        }
    } else {
        (void)platform::deleteFiles(program.machine, latecopyIniPath(program));
    }

    // The settings and the Run entry reach the registry in one replacement.
    core::SettingsBaseline next;
    const platform::Status saved = core::changeRegistry(program, [&](core::RegistryBatch& batch) {
        next = core::stageSettings(program, m_settingsWindow, batch);
        if (runEntry) {
            batch.writeRegistryValue(core::RegRoot::LocalMachine, runKeyPath, runValueName,
                                     runEntryValue(program), core::RegType::String);
        } else {
            batch.removeRegistryValue(core::RegRoot::LocalMachine, runKeyPath, runValueName);
        }
    });
    if (saved) {
        program.settings.baseline = std::move(next);
    } else {
        report(saved, settingsNotSavedText(saved.message()));
    }
    return outcome;
}

void chooseStartUpAction(StartUpActionChoice& choice, int index)
{
    // Ignoring other indexes keeps selectedOption within 0 to 2, which updateStartUpShortcut
    // relies on when it looks up the tag.
    if (index < 0 || index >= int(startUpActionTags.size())) {
        return;
    }
    choice.selectedOption = index;
    // Set even when the same option is chosen again.
    choice.changed = true;
    choice.chosenShortcut = startUpActionTags.at(index);
}

void initialStartUpAction(core::Program& program, StartUpActionChoice& choice)
{
    const bool shuffler = core::fileExists(program, program.startupFolder + startUpActionTags[1],
                                           core::plainFilesMask);
    const bool stepper = core::fileExists(program, program.startupFolder + startUpActionTags[0],
                                          core::plainFilesMask);
    // With both present, no option is selected and changed keeps its value, so opening and
    // confirming the dialog leaves both shortcuts in place.
    if (shuffler && stepper) {
        return;
    }
    // The choice goes through chooseStartUpAction and so counts as changed: confirming an
    // untouched dialog still removes the shortcut and copies it afresh.
    if (shuffler) {
        chooseStartUpAction(choice, 1);
    } else if (stepper) {
        chooseStartUpAction(choice, 0);
    } else {
        chooseStartUpAction(choice, 2);
    }
}

QString missingShortcutText(const core::Program& program, const QString& shortcutName)
{
    return QCoreApplication::translate(
               "Install", "Could not find %1%2. Please reinstall Vistamond from the original setup "
                          "package!")
        .arg(program.programFolder, shortcutName);
}

ShortcutUpdate updateStartUpShortcut(core::Program& program, core::Prompter& prompter,
                                     const StartUpActionChoice& choice)
{
    if (!choice.changed) {
        return ShortcutUpdate::NotNeeded;
    }
    // An option the dialog offers as unavailable changes nothing, should
    // it be chosen all the same.
    if (choice.selectedOption &&
        !startUpActionAvailability(program, *choice.selectedOption).available) {
        return ShortcutUpdate::NotNeeded;
    }
    for (const QString& name : {startUpActionTags[1], startUpActionTags[0]}) {
        const QString path = program.startupFolder + name;
        if (core::fileExists(program, path, core::plainFilesMask)) {
            platform::deleteFiles(program.machine, path);
        }
    }
    if (!choice.selectedOption || *choice.selectedOption == 2) {
        return ShortcutUpdate::Updated;
    }
    const QString& name = startUpActionTags.at(*choice.selectedOption);
    if (!platform::copyFile(program.machine, program.programFolder + name,
                            program.startupFolder + name)) {
        prompter.warn(missingShortcutText(program, choice.chosenShortcut));
        return ShortcutUpdate::CopyFailed;
    }
    return ShortcutUpdate::Updated;
}

} // namespace vistamond::install
