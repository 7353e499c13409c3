// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialogs/FrmView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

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

inline const QString cannotFindPaintText =
    QStringLiteral("Cannot find Paint! If you want to edit your logos install it from "
                   "Add/Remove Software from the Control Panel.");
inline const QString noCustomProgramQuestion =
    QStringLiteral("You haven't specified a custom program. Would you like to do it now?");

// The message for a custom program that is not there.
QString missingCustomProgramText(const QString& customProgPath);

// The command line that opens a picture in the custom program: the
// program's path, a blank and the picture's short path. A program path with
// blanks in it is quoted, since Windows would otherwise start the first
// program its words name ("C:\Program" for "C:\Program Files\...").
QString customProgramCommandLine(const QString& customProgPath, const QString& shortPicturePath);

// The picture actions on the current picture path: view at actual size
// (0), open in Paint (1), open in the custom program (2), and the pop-up
// MnuOpenWith that offers all three with the default one in bold. One
// instance serves every window that shows pictures.
class PictureActionRunner : public QObject {
    Q_OBJECT
public:
    // Shows the Preferences dialog modally over the owner.
    using PreferencesOpener = std::function<void(QWidget* owner)>;

    PictureActionRunner(core::Program& program, platform::ProgramStarter& starter,
                        core::Prompter& prompter, QObject* parent = nullptr);
    ~PictureActionRunner() override;

    void setPreferencesOpener(PreferencesOpener opener) { openPreferences_ = std::move(opener); }

    // The pop-up menu and its three items ItmOpenAct 0, 1, 2.
    QMenu* MnuOpenWith;
    std::array<QAction*, 3> ItmOpenAct;

    // Runs the action Index (0, 1 or 2) on the current picture path; any
    // other index does nothing. owner is the window that asked: the
    // full-size view and the Preferences dialog open over it.
    void AzioneSuImmagine(int Index, QWidget* owner);

    // The action of a left click: AzioneSuImmagine with DefaultAction.
    void runDefaultAction(QWidget* owner);

    // Shows MnuOpenWith at the mouse pointer over window, with the item of
    // DefaultAction as the default item; the chosen item runs its action
    // once the menu has closed.
    void popup(QWidget* window);

    void ItmOpenAct_Click(int Index);

    // The caption of ItmOpenAct 2: the custom program's name, or "Custom
    // Program" when it is empty.
    void setCustomProgramCaption(const QString& caption);

    // The full-size view while it is open (for the tests and the
    // screenshots), else null.
    FrmView* openView() const { return view_; }

private:
    core::Program& program_;
    platform::ProgramStarter& starter_;
    core::Prompter& prompter_;
    PreferencesOpener openPreferences_;
    QPointer<QWidget> popupOwner_;
    QPointer<FrmView> view_;
};

} // namespace vistamond::ui
