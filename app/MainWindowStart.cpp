// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowStart.h"

#include "app/WindowProgram.h"
#include "core/Program.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "ui/common/Translations.h"
#include "ui/main/MachineSession.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace vistamond::app {

int runWithWindows(int& argc, char** argv, const CommandLine& commandLine)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vistamond"));
    QApplication::setDesktopFileName(QStringLiteral(VISTAMOND_APP_ID));
    // The windows speak the desktop's language when there is a translation
    // for it; the command line's verbs stay in English, for scripts.
    ui::installTranslations(QLocale::system());
    QTextStream err(stderr);
    platform::ProcessStarter starter;
    const platform::Trash trash;
    // The window can be reloaded on another machine; the session holds the
    // program state of the machine it shows.
    ui::MachineSession session(windowProgramOpener(err), starter, trash);
    if (QString error; !session.start(commandLine.machineOption, error)) {
        err << "vistamond: " << error << "\n";
        err.flush();
        // Started from a desktop menu there is no terminal to read the
        // message on, so it is shown as well.
        QMessageBox::critical(nullptr, QStringLiteral("Vistamond"), error);
        return 1;
    }
    return application.exec();
}

} // namespace vistamond::app
