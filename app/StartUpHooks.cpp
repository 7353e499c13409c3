// SPDX-License-Identifier: GPL-3.0-or-later
// The points where the start-up hands over to other parts of the program.
// Each part adds its call here.
#include "app/StartUpHooks.h"

#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Settings.h"
#include "core/SettingsRegistry.h"
#include "library/ShellCopy.h"
#include "platform/FileOps.h"
#include "platform/MachineLock.h"
#include "resources/Resources.h"
#ifndef VISTAMOND_WINDOWLESS
#include "pictures/drawing/DemoLogos.h"
#endif

namespace vistamond::app {

platform::Status demoMachineCreated(core::Program& program)
{
    // The start-up shortcuts a setup leaves in the program folder are made
    // with the demo machine itself, as shell links to the sibling tools.
#ifdef VISTAMOND_WINDOWLESS
    // The logos are drawn with Qt Gui, which the verbs' part does not load:
    // it hands a start that makes the demo machine to the windows' part
    // (app/main.cpp). Only a folder removed between that look and the start
    // comes here.
    Q_UNUSED(program);
    return platform::Status::failure(
        platform::FileError::PathNotFound,
        QStringLiteral("the machine folder was removed while the program started; start it again"));
#else
    return pictures::writeDemoLogos(program.machine);
#endif
}

platform::Status ensureHelpDocument(core::Program& program)
{
    const QByteArray document = resources::helpDocument();
    if (document.isEmpty()) {
        return platform::Status::failure(platform::FileError::FileNotFound,
                                         QStringLiteral("this build carries no help document"));
    }
    // An up-to-date copy is left alone, so a start changes nothing on disk
    // that it need not.
    const platform::Result<QByteArray> current =
        platform::readFile(program.machine, program.helpFile);
    if (current && current.value() == document) {
        return platform::Status::success();
    }
    return platform::writeFile(program.machine, program.helpFile, document);
}

int removeImportLeftovers(core::Program& program)
{
    // The settings are not loaded yet; the logo folder is the one they will
    // name, or the program folder where they name none. The logo folder's
    // own leftovers are removed by the first reading of the set list
    // (library::LogoLibrary), which reads its names anyway; only a program
    // folder that is not the logo folder is searched here.
    QString logoPath = core::readRegistryValue(program, core::RegRoot::LocalMachine,
                                               core::settingsKeyPath, QStringLiteral("LogoPath"));
    logoPath = logoPath.section(QChar(0), 0, 0);
    logoPath = logoPath.isEmpty() ? program.programFolder : core::withTrailingBackslash(logoPath);
    if (logoPath == program.programFolder) {
        return 0;
    }
    const auto lock =
        platform::MachineLock::acquire(program.machine, {}, std::chrono::milliseconds(0));
    if (!lock) {
        return 0;
    }
    return library::removeImportLeftovers(program.machine, program.programFolder);
}

} // namespace vistamond::app
