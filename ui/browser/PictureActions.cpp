// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/browser/PictureActions.h"

#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "ui/dialogs/BootPreviewDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vistamond::ui {

// Names the boot preview command, lends a window's commands to a menu for one showing, and runs
// the preview dialog on a logo file. The three functions share no state. The lent actions stay the
// property of their window, while the separator made for them is deleted when they are taken out.
QString bootPreviewCaption()
{
    return QCoreApplication::translate("PictureActions", "&Boot preview");
}

void addCommandsUntilClosed(QMenu& menu, const QList<QAction*>& commands)
{
    if (commands.isEmpty()) {
        return;
    }
    QAction* separator = menu.addSeparator();
    menu.addActions(commands);
    QList<QPointer<QAction>> added;
    for (QAction* command : commands) {
        added.append(command);
    }
    QPointer<QMenu> guardedMenu(&menu);
    // Taken out once the menu is closed and the chosen command has been
    // triggered, so that the next window's pop-up shows only its own.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&menu, &QMenu::aboutToHide, &menu, [=] {
        QObject::disconnect(*connection);
        // With the menu as the timer's context, nothing runs if the menu is destroyed before the
        // event loop comes round.
        QTimer::singleShot(0, guardedMenu, [=] {
            for (const QPointer<QAction>& command : added) {
                if (command) {
                    guardedMenu->removeAction(command);
                }
            }
            delete separator;
        });
    });
}

void showBootPreview(const platform::Machine& machine, const QString& path, QWidget* owner,
                     const QString& title)
{
    const platform::Result<QString> host = platform::readableHostPath(machine, path);
    // A path that has no readable host path goes in as an empty string, so the dialog opens all
    // the same. Without a title, C:\LOGOS\SUN.SYS is captioned SUN.SYS.
    BootPreviewDialog dialog(pictures::BootScreen::fromFile(host ? host.value() : QString()),
                             title.isEmpty() ? path.section(QLatin1Char('\\'), -1) : title, owner);
    dialog.exec();
}

} // namespace vistamond::ui
