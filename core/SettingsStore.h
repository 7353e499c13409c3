// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vistamond::core {

struct Program;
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
void LoadSettings(Program& program, SettingsWindow& window, FirstUse firstUse = FirstUse::Prepare);

// Writes all fourteen values of the settings key from the record and the
// window's current view, creating the key first. Failing writes leave the
// stored values as they were.
void SaveSettings(Program& program, const SettingsWindow& window);

} // namespace vistamond::core
