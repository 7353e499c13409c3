// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The installer: makes a set of the library the system's logos, shows what
// the system has now (the current-setting view), draws the previews of the
// selected set and runs the end sequence. The main window and the command
// line both work through one of these.

#include "install/Installing.h"
#include "install/MainState.h"
#include "library/LogoLayout.h"
#include "platform/FileError.h"

#include <QObject>

#include <array>

namespace vistamond::core {
class SettingsWindow;
}

namespace vistamond::library {
class LogoLibrary;
}

namespace vistamond::pictures {
class PictureCanvas;
}

namespace vistamond::install {

class Installer : public QObject {
    Q_OBJECT

public:
    // settingsWindow is the window the settings are saved from at the end
    // (its current view).
    Installer(library::LogoLibrary& library, core::SettingsWindow& settingsWindow,
              QObject* parent = nullptr);

    library::LogoLibrary& library() const { return m_library; }
    // The pending copy, the current-setting view and the boot-logo switch.
    MainState& state() { return m_state; }

    // The boxes the previews are drawn in (the main window's three), by
    // slot; none on the command line.
    using PreviewBoxes = std::array<pictures::PictureCanvas*, 3>;
    void setPreviewBoxes(const PreviewBoxes& boxes) { m_boxes = boxes; }

    // Installs the selected set: the start-up screen at once, the wait and
    // shut-down screens at once too unless "Synchronize logos" is on (then
    // the pending-copy flag is set and the end sequence hands them to
    // Latecopy). The set becomes the default set. Nothing happens with no
    // set selected.
    //
    // The machine's lock is held from the check to the last write. The set
    // is checked before anything changes: a set folder that is gone is taken
    // off the list, and a picture that is not a readable logo stops the
    // install. Each system file is replaced by a rename over it, so it is
    // always the old or the new file; one the set lacks is removed once the
    // others are in place. When a write fails, the files already replaced
    // get their old content back and the default set stays as it was. Every
    // refusal and failure is one warning through the prompter.
    InstallOutcome installSelected();

    // Selects a set at random, other than the current one, and installs it.
    // Does nothing with fewer than two sets. The machine's lock is held from
    // the choice to the install's last write.
    InstallOutcome installRandom();

    // Switches the current-setting view on (tool pressed: previews of the
    // system logo files, the default set label green "Current logo setting",
    // the set commands and the random change disabled, the kind label
    // hidden) or off (everything restored and the set selected on entry
    // selected again).
    void toggleCurrentSettingView(Toggle tool);

    // The previews of the selected set: each box shows its slot's file or
    // nothing, its tag is the path either way, and the kind label names the
    // set's kind. With no set selected the boxes and tags are emptied.
    void drawSetPreviews();

    // Empties the three preview boxes and their tags.
    void emptyPreviews();

    // The end sequence, without ending the process (the caller does that),
    // holding the machine's lock: the boot-logo switch written to MSDOS.SYS
    // (or the read-only attribute added), Latecopy.ini written or deleted,
    // then the settings this run changed and the Run entry, merged into the
    // registry in one replacement. MSDOS.SYS keeps the attributes it had. A
    // failing step is told to the user and the next one runs; the Run entry
    // is written only once Latecopy.ini is. The result is the first failure,
    // success when every step succeeded.
    platform::Status finishSession();

Q_SIGNALS:
    // The "&Logo" menu and the random change, which the current-setting
    // view disables.
    void currentSettingToolsChanged(ToolState state);
    // The set list should take the keyboard focus.
    void setListFocusRequested();

private:
    pictures::PictureCanvas* box(library::LogoSlot slot) const;

    library::LogoLibrary& m_library;
    core::SettingsWindow& m_settingsWindow;
    MainState m_state;
    PreviewBoxes m_boxes{};
};

} // namespace vistamond::install
