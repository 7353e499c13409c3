// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace vistamond::core {

// Who shows the caption of the third picture action, the custom program's
// name: the windows' picture actions, or a recorder.
class PictureActionCaption {
public:
    virtual ~PictureActionCaption() = default;

    // Sets the caption of the third picture action (the pop-up's item 2).
    virtual void setCustomProgramCaption(const QString& caption) = 0;
};

// What loading and saving the settings need from the main window. The main
// window implements it; the command line and the tests implement it with a
// plain recorder.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;

    // Applies a view index to the set list: 0 list, any other value report.
    virtual void applyViewMode(qint16 index) = 0;

    // The set list's current view, 0 for list and 1 for report.
    virtual qint16 currentView() const = 0;

    // Who shows the caption of the third picture action that the settings
    // name.
    virtual PictureActionCaption& pictureActionCaption() = 0;
};

// A window-less stand-in that keeps what it was told: the view that was
// applied and the caption of the third picture action.
class RecordingSettingsWindow : public SettingsWindow, public PictureActionCaption {
public:
    void applyViewMode(qint16 index) override
    {
        view = index == 0 ? 0 : 1;
        appliedViews.push_back(index);
    }
    void setCustomProgramCaption(const QString& caption) override
    {
        customProgramCaption = caption;
        ++captionChanges;
    }
    qint16 currentView() const override { return view; }
    PictureActionCaption& pictureActionCaption() override { return *this; }

    qint16 view = 0;
    QList<qint16> appliedViews;
    QString customProgramCaption;
    int captionChanges = 0;
};

} // namespace vistamond::core
