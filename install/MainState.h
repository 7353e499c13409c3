// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state of a run that installing and the end sequence use: the
// pending-copy flag, the current-setting view, the boot configuration file
// with its switch and changed flag. Each Installer owns one.

#include <QString>
#include <QtGlobal>

namespace vistamond::install {

struct CurrentSettingView {
    bool on = false;
    // Kept while the view is on: the set that was selected and the caption
    // m_defaultSetLabel had when the view was switched on.
    QString savedSetName;
    QString savedCaption;
    // The default set name when the view was switched on. The tool bar's set
    // commands stay usable in the view, so an install, a rename or a delete
    // may change the default set before the view ends.
    QString savedDefaultName;
};

struct MainState {
    // True when the last install left the wait and shut-down screens to the
    // deferred-copy tool.
    bool pendingCopy = false;
    CurrentSettingView currentView;
    // The drive of the Windows folder followed by "\msdos.sys".
    QString bootConfigPath;
    // Section "Options", key "Logo": 1 shows the start-up logo, 0 does not.
    qint16 bootLogoSwitch = 1;
    // Set by every change of the "Show startup logo" check box; only the
    // end sequence reads it.
    bool bootLogoChanged = false;
};

} // namespace vistamond::install
