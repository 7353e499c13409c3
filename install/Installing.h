// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What installing a logo set checks and where it writes, and the random
// choice; the operations are Installer's.

#include "library/LogoLayout.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <random>

namespace vistamond::core {
struct Program;
}

namespace vistamond::install {

enum class ToolState { Enabled, Disabled };

inline const QString currentSettingCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Install", "Current logo setting"));

// Where the system reads a slot's picture: the start-up drive root followed
// by "LOGO.SYS", the Windows folder followed by "LOGOW.SYS" or "LOGOS.SYS".
QString systemLogoPath(const core::Program& program, library::LogoSlot slot);

// Clears the attributes of the three system logo files; a missing file is
// skipped, and so is one with none set, or with only the archive bit when it
// is among those about to be replaced (its copy gains that bit anyway).
void clearSystemLogoAttributes(core::Program& program, const QStringList& replaced = {});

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

enum class Toggle { Pressed, Released };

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

// The text of the warning when another copy of the program keeps the
// machine's lock.
inline const QString waitingForMachineText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Install", "Waiting for another copy of Vistamond to finish with this machine..."));

} // namespace vistamond::install
