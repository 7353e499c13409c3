// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs that show the logo library and the installed logos: "list" and
// "current". They change nothing and do not run the end sequence.
#include "app/SetVerbRun.h"
#include "app/Verb.h"
#include "core/FileServices.h"
#include "core/OriginalSets.h"
#include "core/Program.h"
#include "install/Installing.h"
#include "library/LogoLayout.h"
#include "pictures/PictureCanvas.h"
#include "pictures/PictureOperations.h"
#include "platform/Attributes.h"
#include "platform/Machine.h"

namespace vistamond::app {

int listVerb(VerbContext& verb)
{
    if (!verb.arguments.isEmpty()) {
        verb.err << "vistamond: list takes no arguments\n";
        return 2;
    }
    SetVerbRun run(verb, Answering::DefaultButton);
    run.start();
    const QString& defaultName = run.program().defaultSetName();
    for (const library::SetItem& item : run.list().items()) {
        verb.out << item.text << '\t' << (library::isSingleLogoSet(item.text) ? "single" : "multi");
        if (item.text == defaultName) {
            verb.out << "\tdefault";
        }
        verb.out << '\n';
    }
    if (run.list().items().isEmpty()) {
        // Nothing on standard output, which scripts read; the person at the
        // terminal learns where the sets were looked for and how the first
        // one comes about.
        const core::Program& program = run.program();
        const QString& logoPath = program.settings.logoPath;
        const auto hostFolder = program.machine.hostPath(logoPath);
        verb.err << "vistamond: no logo sets in " << logoPath;
        if (hostFolder) {
            verb.err << " (" << hostFolder.value() << ")";
        }
        verb.err << "; the first change to the machine makes \"" << core::originalSetName(program)
                 << "\" from the logos installed on it\n";
    }
    return 0;
}

int currentVerb(VerbContext& verb)
{
    if (!verb.arguments.isEmpty()) {
        verb.err << "vistamond: current takes no arguments\n";
        return 2;
    }
    core::Program& program = verb.program;
    for (library::LogoSlot slot : library::allLogoSlots) {
        const QString path = install::systemLogoPath(program, slot);
        verb.out << path << '\t';
        // A logo Windows or a user made hidden or system is still the one
        // the PC shows.
        const auto attributes = platform::attributes(program.machine, path);
        if (!attributes || (attributes.value() & platform::Attribute::Directory)) {
            verb.out << "missing\n";
            continue;
        }
        // Drawn as the current-setting view draws it, so that what this
        // reports is what the window would show.
        pictures::PictureCanvas box(QSize(112, 89));
        qint32 width = 320;
        qint32 height = 400;
        qint16 bits = 8;
        pictures::drawPreview(program.machine, path, box, width, height, bits);
        if (!box.hasPicture()) {
            verb.out << "present\tnot a picture\n";
            continue;
        }
        const qint64 colours = bits > 0 && bits <= 32 ? qint64(1) << bits : 0;
        verb.out << "present\t" << width << " x " << height << " x " << colours << '\n';
    }
    return 0;
}

} // namespace vistamond::app
