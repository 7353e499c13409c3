// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Settings.h"
#include "core/SettingsWindow.h"
#include "ui/dialogs/PictureViewDialog.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace vistamond::core {
struct Program;
class Prompter;
} // namespace vistamond::core

namespace vistamond::platform {
class ProgramStarter;
}

namespace vistamond::ui {

inline const QString cannotFindPaintText = QString::fromUtf8(
    QT_TRANSLATE_NOOP("PictureActionRunner", "Cannot find Paint! If you want to edit your logos "
                                             "install it from Add/Remove Software from the Control "
                                             "Panel."));
inline const QString noCustomProgramQuestion = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "PictureActionRunner", "You haven't specified a custom program. Would you like to do it now?"));

// The message for a custom program that is not there.
QString missingCustomProgramText(const QString& customProgPath);

// The command line that opens a picture in the custom program: the
// program's path, a blank and the picture's short path. A program path with
// blanks in it is quoted, since Windows would otherwise start the first
// program its words name ("C:\Program" for "C:\Program Files\...").
QString customProgramCommandLine(const QString& customProgPath, const QString& shortPicturePath);

// The picture actions a window that shows pictures offers: the default
// action of a left click and the pop-up of the three actions for a right
// click, both on the program's current picture path, which the window sets
// first. PictureActionRunner implements it; the tests implement it with a
// recorder.
class PictureActions {
public:
    virtual ~PictureActions() = default;

    // Runs the action the setting defaultAction names; returns when it is
    // done (the full-size view and the Preferences dialog are modal).
    virtual void runDefaultAction(QWidget* window) = 0;
    // Shows the pop-up of the three actions over window, with the window's
    // own commands for the picture after them, below a separator: at the
    // global point `at` (a pop-up asked for from the keyboard opens at its
    // control), else at the mouse pointer.
    virtual void showOpenWith(QWidget* window, const QList<QAction*>& windowCommands = {},
                              std::optional<QPoint> at = {}) = 0;
};

// Puts the commands at the end of the menu, after a separator, until the
// menu next closes; the menu's own items stay as they are.
void addCommandsUntilClosed(QMenu& menu, const QList<QAction*>& commands);

// The picture actions on the current picture path: view at actual size
// (0), open in Paint (1), open in the custom program (2), and the pop-up
// menu that offers all three with the default one in bold. One
// instance serves every window that shows pictures, and it shows the
// caption of the third action as the settings and the Preferences dialog
// give it.
class PictureActionRunner : public QObject,
                            public PictureActions,
                            public core::PictureActionCaption {
    Q_OBJECT
public:
    // Shows the Preferences dialog modally over the owner.
    using PreferencesOpener = std::function<void(QWidget* owner)>;

    PictureActionRunner(core::Program& program, platform::ProgramStarter& starter,
                        core::Prompter& prompter, QObject* parent = nullptr);
    ~PictureActionRunner() override;

    void setPreferencesOpener(PreferencesOpener opener) { m_openPreferences = std::move(opener); }

    // The pop-up menu and its three items 0, 1, 2.
    QMenu* openWithMenu() const { return m_openWithMenu; }
    const std::array<QAction*, 3>& openWithActions() const { return m_openWithActions; }

    // Runs the action on the current picture path; a number outside the
    // three actions does nothing. owner is the window that asked: the
    // full-size view and the Preferences dialog open over it.
    void runAction(core::PictureAction action, QWidget* owner);

    // The action of a left click: runAction with defaultAction.
    void runDefaultAction(QWidget* owner) override;

    // The pop-up at the mouse pointer with the window's commands after the
    // three actions (see popup).
    void showOpenWith(QWidget* window, const QList<QAction*>& windowCommands = {},
                      std::optional<QPoint> at = {}) override;

    // Shows the pop-up menu at the mouse pointer (or at the given point of
    // the screen, for a menu asked for from the keyboard) over window, with
    // the item of defaultAction as the default item; the chosen item runs its
    // action once the menu has closed.
    void popup(QWidget* window, std::optional<QPoint> globalPosition = std::nullopt);

    // The caption of the item 2: the custom program's name, or "Custom
    // Program" when it is empty.
    void setCustomProgramCaption(const QString& caption) override;

    // The full-size view while it is open (for the tests and the
    // screenshots), else null.
    PictureViewDialog* openView() const { return m_view; }

private Q_SLOTS:
    void onOpenWithTriggered(int index);

private:
    QMenu* m_openWithMenu;
    std::array<QAction*, 3> m_openWithActions;
    core::Program& m_program;
    platform::ProgramStarter& m_starter;
    core::Prompter& m_prompter;
    PreferencesOpener m_openPreferences;
    QPointer<QWidget> m_popupOwner;
    QPointer<PictureViewDialog> m_view;
};

} // namespace vistamond::ui
