// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindowStart.h"

#include "app/StartUp.h"
#include "core/Program.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "ui/common/Translations.h"
#include "ui/main/MainWindow.h"
#include "ui/main/StartProgram.h"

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
    ProgramStart start(commandLine.machineOption, err);
    if (!start.ok()) {
        err << "vistamond: " << start.error() << "\n";
        err.flush();
        // Started from a desktop menu there is no terminal to read the
        // message on, so it is shown as well.
        QMessageBox::critical(nullptr, QStringLiteral("Vistamond"), start.error());
        return 1;
    }
    platform::ProcessStarter starter;
    const platform::Trash trash;
    std::unique_ptr<ui::MainWindow> window = ui::startProgram(start.program(), starter, trash);
    return application.exec();
}

} // namespace vistamond::app
