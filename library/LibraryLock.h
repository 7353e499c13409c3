// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine's lock as the library's changes take it: a wait for another
// copy of the program is shown as a progress note, and a lock that cannot
// be had is one warning.

#include "platform/MachineLock.h"

#include <QCoreApplication>
#include <optional>

namespace vistamond::core {
class Prompter;
}

namespace vistamond::library {

inline const QString waitingForLockText = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "Library", "Waiting for another copy of Vistamond to finish with this machine..."));

// The lock, waiting for another copy of the program with waitingForLockText
// as a progress note while it keeps the machine.
platform::Result<platform::MachineLock> waitForMachineLock(const platform::Machine& machine,
                                                           core::Prompter& prompter);

// The lock, or nothing after the warning that says why.
std::optional<platform::MachineLock> lockLibrary(const platform::Machine& machine,
                                                 core::Prompter& prompter);

} // namespace vistamond::library
