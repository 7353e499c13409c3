// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program arranges for the next Windows starts, and the end
// sequence: the boot-logo switch in MSDOS.SYS, the deferred copy by
// Latecopy (Run entry and Latecopy.ini), and the start-up action shortcuts
// that the Preferences dialog edits. The end sequence itself is
// Installer::finishSession.

#include "platform/FileError.h"

#include <QString>

#include <array>
#include <optional>

namespace vistamond::core {
struct Program;
class Prompter;
struct Settings;
} // namespace vistamond::core

namespace vistamond::install {

struct MainState;

inline const QString runKeyPath =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString runValueName = QStringLiteral("Latecopy");
inline const QString latecopyIniName = QStringLiteral("Latecopy.ini");

// The drive Windows starts from (platform::bootDriveLetter, else the drive of
// the Windows folder) followed by ":\msdos.sys".
QString bootConfigPath(const core::Program& program);

// Forms the boot configuration path and reads the switch (key "Logo" of
// section "Options", 1 when the file or the key is missing), as the main
// window does while it loads.
void loadBootLogoSwitch(core::Program& program, MainState& state);

// Every change of the "Show startup logo" check box, including the one the
// Preferences dialog makes itself when it opens.
void noteStartUpLogoToggled(MainState& state);

// The Run entry's value: the program folder's latecopy.exe, quoted because
// the folder holds blanks ("Program Files"), followed by " /auto".
QString runEntryValue(const core::Program& program);

// The folder Latecopy copies the wait and shut-down screens from: the logo
// folder (with its "\") for a single-logo default set, else the logo folder
// followed by the default set's name.
QString latecopySourceFolder(const core::Settings& settings);

// What the user is told when a step of the end sequence fails.
QString settingsNotSavedText(const QString& cause);
QString bootSwitchNotSavedText(const QString& bootPath, const QString& cause);
QString latecopyNotArrangedText(const QString& cause);

// The three start-up action options of the Preferences dialog; their tags
// are the shortcut file names ("" for "&Nothing").
inline const std::array<QString, 3> startUpActionTags{
    QStringLiteral("Boot Stepper.lnk"), QStringLiteral("Boot Shuffler.lnk"), QString()};

// The dialog's start-up action state.
struct StartUpActionChoice {
    // The option that is on (0, 1 or 2), none when the dialog opens.
    std::optional<int> selectedOption;
    // Set whenever an option becomes selected.
    bool changed = false;
    // The tag of the option selected last; used only in the message.
    QString chosenShortcut;
};

// An option becomes selected, by a click or by the dialog itself.
void chooseStartUpAction(StartUpActionChoice& choice, int index);

// The dialog's initial choice: from the shortcuts present in the Startup
// folder (plain files only), nothing when both are there.
void initialStartUpAction(core::Program& program, StartUpActionChoice& choice);

enum class ShortcutUpdate { NotNeeded, Updated, CopyFailed };

// The first step of the dialog's confirmation: removes both shortcuts from
// the Startup folder and copies the chosen one from the program folder. A
// failed copy shows "Could not find ... Please reinstall ..." and the
// confirmation goes on.
ShortcutUpdate updateStartUpShortcut(core::Program& program, core::Prompter& prompter,
                                     const StartUpActionChoice& choice);

// The message of a failed shortcut copy.
QString missingShortcutText(const core::Program& program, const QString& shortcutName);

} // namespace vistamond::install
