// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PictureActionRunner.h"

#include "core/Translated.h"

#include "core/FileServices.h"
#include "core/Program.h"
#include "core/Prompter.h"
#include "core/Settings.h"
#include "pictures/PictureOperations.h"
#include "platform/Shell.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/PictureViewDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vistamond::ui {

// Carries out what a user asks for on the picture at the program's currentPicturePath. A left
// click goes straight to runAction with the defaultAction setting; a pop-up choice gets there
// through a queued call, with the window that popup remembered. The free functions build the
// message and the command line runAction uses, and lend a window's own commands to the shared menu
// for one opening. The path is read when the action runs, not when the menu opens, so it has to
// stay set until then.
QString missingCustomProgramText(const QString& customProgPath)
{
    return QCoreApplication::translate("PictureActionRunner",
                                       "Cannot find the file %1 or it is not an executable "
                                       "file. Check it out and retry.")
        .arg(customProgPath);
}

// For "C:\Program Files\Edit.exe" and "C:\LOGO.BMP" the result is "C:\Program Files\Edit.exe" in
// quotes, a blank, then C:\LOGO.BMP. The picture's path goes in unquoted, so it must be a short
// path without blanks.
QString customProgramCommandLine(const QString& customProgPath, const QString& shortPicturePath)
{
    const bool needsQuotes =
        customProgPath.contains(QLatin1Char(' ')) || customProgPath.contains(QLatin1Char('\t'));
    const QString program =
        needsQuotes ? QLatin1Char('"') + customProgPath + QLatin1Char('"') : customProgPath;
    return program + QLatin1Char(' ') + shortPicturePath;
}

void addCommandsUntilClosed(QMenu& menu, const QList<QAction*>& commands)
{
    // Without commands the menu gets no separator either, and no handler is left waiting for it to
    // close.
    if (commands.isEmpty()) {
        return;
    }
    QAction* separator = menu.addSeparator();
    menu.addActions(commands);
    // The commands belong to the window and may be destroyed with it before the menu is tidied up;
    // a QPointer then turns null and is skipped.
    QList<QPointer<QAction>> added;
    for (QAction* command : commands) {
        added.append(command);
    }
    QPointer<QMenu> guardedMenu(&menu);
    // Taken out once the menu is closed and the chosen command has been
    // triggered, so that the next window's pop-up shows only its own.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&menu, &QMenu::aboutToHide, &menu, [=] {
        // The handler serves one opening. Left connected, it would run again at the next closing
        // with a separator that is already deleted.
        QObject::disconnect(*connection);
        // The zero timer waits for the event loop, because aboutToHide can come before the chosen
        // action is triggered. With the menu as its context, the call is dropped if the menu is
        // gone by then.
        QTimer::singleShot(0, guardedMenu, [=] {
            for (const QPointer<QAction>& command : added) {
                if (command) {
                    guardedMenu->removeAction(command);
                }
            }
            // The menu made the separator, so it is deleted here, while the commands are merely
            // removed and live on with their window.
            delete separator;
        });
    });
}

// The index 0 to 2 is at once the position in the menu, the place in m_openWithActions and the
// PictureAction value that runAction receives, so the order of the captions must follow that
// enumeration.
PictureActionRunner::PictureActionRunner(core::Program& program, platform::ProgramStarter& starter,
                                         core::Prompter& prompter, QObject* parent)
    : QObject(parent), m_program(program), m_starter(starter), m_prompter(prompter)
{
    m_openWithMenu = new QMenu;
    m_openWithMenu->setObjectName(QStringLiteral("MnuOpenWith"));
    const QString captions[3] = {tr("&View actual size"), tr("&Open Paint"),
                                 core::translated("Settings", core::customProgramCaption)};
    for (int i = 0; i < 3; ++i) {
        m_openWithActions[i] = m_openWithMenu->addAction(captions[i]);
        m_openWithActions[i]->setObjectName(QStringLiteral("ItmOpenAct%1").arg(i));
        // The action runs once the menu is closed, so that a dialog it opens
        // is not shown over a menu that is still tracking the mouse.
        connect(m_openWithActions[i], &QAction::triggered, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { onOpenWithTriggered(i); }, Qt::QueuedConnection);
        });
    }
}

PictureActionRunner::~PictureActionRunner()
{
    // A QObject that is no widget cannot be the menu's parent, so the menu has none and is deleted
    // here, together with the three actions it owns.
    delete m_openWithMenu;
}

void PictureActionRunner::setCustomProgramCaption(const QString& caption)
{
    m_openWithActions[2]->setText(
        core::translated("Settings", caption.isEmpty() ? core::customProgramCaption : caption));
}

void PictureActionRunner::runDefaultAction(QWidget* owner)
{
    runAction(m_program.settings.defaultAction, owner);
}

void PictureActionRunner::showOpenWith(QWidget* window, const QList<QAction*>& windowCommands,
                                       std::optional<QPoint> at)
{
    addCommandsUntilClosed(*m_openWithMenu, windowCommands);
    popup(window, at);
}

void PictureActionRunner::popup(QWidget* window, std::optional<QPoint> globalPosition)
{
    const int index = int(m_program.settings.defaultAction);
    // A stored number outside 0 to 2 gives a menu with no default item instead of an index beyond
    // the array; 1 marks the Paint item.
    m_openWithMenu->setDefaultAction(index >= 0 && index < 3 ? m_openWithActions[index] : nullptr);
    // QMenu::popup returns at once, so the window is kept for the choice that comes later. The
    // QPointer turns null if the window is destroyed in between.
    m_popupOwner = window;
    m_openWithMenu->popup(globalPosition.value_or(QCursor::pos()));
}

void PictureActionRunner::onOpenWithTriggered(int index)
{
    runAction(core::PictureAction(index), m_popupOwner);
}

void PictureActionRunner::runAction(core::PictureAction action, QWidget* owner)
{
    core::Program& program = m_program;
    const QString& picture = program.currentPicturePath;
    // Messages asked for below appear over the window that started the action until this scope
    // ends.
    core::Prompter::ParentWindowScope overOwner(m_prompter, owner);
    switch (action) {
    case core::PictureAction::ActualSize: {
        PictureViewDialog view(owner);
        // The view lives on the stack; m_view is a QPointer, so it falls back to null by itself
        // when the view is destroyed on return.
        m_view = &view;
        pictures::loadFullSize(program.machine, picture, view.picture()->canvas());
        // The picture box takes its size from the loaded picture, so the window is fitted after
        // loading and before it is shown.
        view.fitToPreview();
        view.exec();
        return;
    }
    case core::PictureAction::Paint: {
        // The program name is appended directly, so windowsFolder has to end with a backslash:
        // "C:\WINDOWS\" gives "C:\WINDOWS\pbrush.exe " and then the picture.
        const QString commandLine = program.windowsFolder + QStringLiteral("pbrush.exe ") +
                                    core::shortPath(program, picture);
        if (!platform::startCommandLine(program.machine, m_starter, commandLine)) {
            m_prompter.warn(core::translated("PictureActionRunner", cannotFindPaintText));
        }
        return;
    }
    case core::PictureAction::CustomProgram: {
        const QString& customProgPath = program.settings.customProgramPath;
        // Three cases in this order: a file that exists is started, a path that leads nowhere gets
        // a warning, and an empty path leads to the offer to open the Preferences.
        if (core::fileExists(program, customProgPath, core::plainFilesMask)) {
            const QString commandLine =
                customProgramCommandLine(customProgPath, core::shortPath(program, picture));
            (void)platform::startCommandLine(program.machine, m_starter, commandLine);
        } else if (!customProgPath.isEmpty()) {
            m_prompter.warn(missingCustomProgramText(customProgPath));
        } else if (m_prompter.ask(core::translated("PictureActionRunner", noCustomProgramQuestion),
                                  core::programTitle,
                                  core::DefaultButton::Yes) == core::Answer::Yes) {
            if (m_openPreferences) {
                m_openPreferences(owner);
            }
        }
        return;
    }
    default:
        return;
    }
}

} // namespace vistamond::ui
