// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What installing, the current-setting view and the random change need from
// the main window, beyond what the set list operations need.

#include "library/ListWindow.h"
#include "library/LogoLayout.h"

namespace vistamond::pictures {
class PictureBox;
}

namespace vistamond::install {

enum class ToolState { Enabled, Disabled };

class MainWindowPort : public library::ListWindow {
public:
    // The preview box of a slot (m_previews 0, 1, 2); nullptr where nothing is
    // shown, as on the command line.
    virtual pictures::PictureBox* previewBox(library::LogoSlot slot) = 0;

    // The "&Logo" menu (MnuLogo) and the random change tool (ToolRandom),
    // which the current-setting view disables.
    virtual void setCurrentSettingTools(ToolState state) = 0;
};

// The main window of the command line: no boxes, no tools.
class NoMainWindow : public MainWindowPort {
public:
    void showPreviews() override {}
    void emptyPreviews() override {}
    pictures::PictureBox* previewBox(library::LogoSlot) override { return nullptr; }
    void setCurrentSettingTools(ToolState) override {}
};

} // namespace vistamond::install
