// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settings.h"
#include "platform/FileError.h"

namespace vistamond::core {

struct Program;
class RegistryBatch;
class SettingsWindow;

// Whether the first-use preparation may write: the windows and the verbs that
// change the library make "Original Logos" on disk; a verb that only shows
// something takes the record as the preparation would leave it and writes
// nothing, so that a later start still finds the first use to prepare.
enum class FirstUse { Prepare, InMemoryOnly };

// Fills the settings record from the settings key (HKEY_LOCAL_MACHINE
// "SOFTWARE\Quillbrook\Vistamond"), applies the stored view and the caption
// of the third picture action to the window, and on first use (no default
// set) makes the set "Original Logos" from the installed logo files. Every
// step runs even when an earlier one failed; a failing step (malformed or
// overflowing text, a folder that cannot be made, a missing logo file) is
// skipped and leaves its field as it was. Needs the program and Windows
// folders established first.
void loadSettings(Program& program, SettingsWindow& window, FirstUse firstUse = FirstUse::Prepare);

// Writes the values of the settings key from the record and the window's
// current view, creating the key first, in one replacement of the registry
// file made under its lock. Only what this run changed since loadSettings is
// written (and what loading itself settled, such as the first-use set), so a
// value another copy of the program saved meanwhile is kept; before any
// loadSettings every value is written. The result says why nothing could be
// saved (a registry file that cannot be read, locked or replaced).
platform::Status saveSettings(Program& program, const SettingsWindow& window);

// The same save as part of a larger group of registry changes, for the end
// sequence's single replacement. Returns the baseline the record keeps once
// the group has reached the file.
SettingsBaseline stageSettings(Program& program, const SettingsWindow& window,
                               RegistryBatch& batch);

} // namespace vistamond::core
