// SPDX-License-Identifier: GPL-3.0-or-later
// The points where the start-up hands over to other parts of the program.
// Each part adds its call here.
#include "app/StartUpHooks.h"

#include "core/Program.h"
#include "install/StartUpActions.h"
#include "pictures/DemoLogos.h"
#include "platform/FileOps.h"
#include "resources/Resources.h"

namespace vistamond::app {

platform::Status demoMachineCreated(core::Program& program)
{
    if (const platform::Status logos = pictures::writeDemoLogos(program.machine); !logos) {
        return logos;
    }
    // A setup leaves the two start-up shortcuts in the program folder, where
    // the Preferences dialog copies them from; without them every choice of
    // a start-up action on the demo machine would ask for a reinstall. What
    // they point at is the sibling tools' business, so they only name it.
    for (const QString& name : install::startUpActionTags) {
        if (name.isEmpty()) {
            continue;
        }
        const QByteArray note = "Vistamond demo machine: the shortcut that starts " +
                                name.chopped(4).toUtf8() + ".\r\n";
        if (const platform::Status written =
                platform::writeFile(program.machine, program.programFolder + name, note);
            !written) {
            return written;
        }
    }
    return platform::Status::success();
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

} // namespace vistamond::app
