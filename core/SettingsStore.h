// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vistamond::core {

struct Program;
class SettingsWindow;

// Fills the settings record from the settings key (HKEY_LOCAL_MACHINE
// "SOFTWARE\Quillbrook\Vistamond"), applies the stored view and the caption
// of the third picture action to the window, and on first use (no default
// set) makes the set "Original Logos" from the installed logo files. Every
// step runs even when an earlier one failed; a failing step (malformed or
// overflowing text, a folder that cannot be made, a missing logo file) is
// skipped and leaves its field as it was. Needs the program and Windows
// folders established first.
void LoadSettings(Program& program, SettingsWindow& window);

// Writes all fourteen values of the settings key from the record and the
// window's current view, creating the key first. Failing writes leave the
// stored values as they were.
void SaveSettings(Program& program, const SettingsWindow& window);

} // namespace vistamond::core
