// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Installing a logo set as the system's logos, the current-setting view,
// the previews of the selected set and the random change.

#include "install/InstallContext.h"
#include "library/LogoLayout.h"

#include <QString>

#include <optional>
#include <random>

namespace vistamond::core {
struct Program;
}

namespace vistamond::install {

class MainWindowPort;

inline const QString currentSettingCaption = QStringLiteral("Current logo setting");

// Where the system reads a slot's picture: the start-up drive root followed
// by "LOGO.SYS", the Windows folder followed by "LOGOW.SYS" or "LOGOS.SYS".
QString systemLogoPath(const core::Program& program, library::LogoSlot slot);

// Clears the read-only, hidden and system attributes of the three system
// logo files; a missing file is skipped.
void clearSystemLogoAttributes(core::Program& program);

// Why a picture of a set cannot be installed, or an empty text when it can:
// it must be a regular file that can be read, a BMP of 320 x 400 pixels at
// 8 bits, and hold all its pixels when they are not compressed. present
// tells whether there is anything at the path at all.
struct MemberCheck {
    bool present = false;
    QString problem;
};
MemberCheck checkSetPicture(core::Program& program, const QString& path);

enum class InstallOutcome {
    Installed,
    // No set selected, or no other set for the random change.
    NothingToDo,
    // Nothing changed, or what had changed was put back; the user has been
    // told why.
    NotInstalled,
};

// Installs the selected set: the start-up screen at once, the wait and
// shut-down screens at once too unless "Synchronize logos" is on (then the
// pending-copy flag is set and the end sequence hands them to Latecopy).
// The set becomes the default set. Nothing happens with no set selected.
//
// The machine's lock is held from the check to the last write. The set is
// checked before anything changes: a set folder that is gone is taken off
// the list, and a picture that is not a readable logo stops the install.
// Each system file is replaced by a rename over it, so it is always the old
// or the new file; one the set lacks is removed once the others are in
// place. When a write fails, the files already replaced get their old
// content back and the default set stays as it was. Every refusal and
// failure is one warning through the prompter.
InstallOutcome installSelected(InstallContext& context);

enum class Toggle { Pressed, Released };

// Switches the current-setting view on (tool pressed: previews of the
// system logo files, m_defaultSetLabel green "Current logo setting", MnuLogo and
// ToolRandom disabled, m_kindLabel hidden) or off (everything restored and the
// set selected on entry selected again).
void toggleCurrentSettingView(InstallContext& context, Toggle tool);

// The previews of the selected set (the main window's showPreviews): each
// box shows its slot's file or nothing, its tag is the path either way, and
// m_kindLabel names the set's kind. With no set selected the boxes and tags are
// emptied.
void drawSetPreviews(InstallContext& context);

// Empties the three preview boxes and their tags.
void emptyPreviewBoxes(MainWindowPort& window);

// The generator of the random change: uniform numbers in [0, 1).
class RandomSource {
public:
    explicit RandomSource(double seed);
    // Seeded with the time of day in seconds since midnight, with fractions.
    static RandomSource fromTimeOfDay();
    double next();

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

// A number from 1 to n, each equally likely, other than excluded (1-based)
// when one is given. n must be at least 2.
int drawOtherItem(RandomSource& source, int n, std::optional<int> excluded);

// Selects a set at random, other than the selected one, and installs it.
// Does nothing with fewer than two sets. The machine's lock is held from
// the choice to the install's last write.
InstallOutcome installRandom(InstallContext& context);

// The text of the warning when another copy of the program keeps the
// machine's lock.
inline const QString waitingForMachineText =
    QStringLiteral("Waiting for another copy of Vistamond to finish with this machine...");

} // namespace vistamond::install
