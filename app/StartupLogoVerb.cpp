// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "startup-logo": shows or sets the boot-logo switch (Logo= in the
// [Options] of the machine's MSDOS.SYS), as the check box of Preferences
// does: the end sequence writes the one value, and the file keeps its
// other bytes and its attributes.
#include "app/SetVerbRun.h"
#include "app/Verb.h"
#include "install/MainState.h"
#include "install/StartUpActions.h"

namespace vistamond::app {

int startupLogoVerb(VerbContext& context)
{
    SetVerbArguments read = readSetVerbArguments(context.arguments);
    if (read.words.size() > 1 ||
        (read.words.size() == 1 && read.words[0] != u"on" && read.words[0] != u"off")) {
        context.err << "vistamond: usage: vistamond startup-logo [on|off]\n";
        return 2;
    }
    SetVerbRun run(context, read.answering);
    run.start();
    install::MainState& state = run.installer().state();
    if (read.words.isEmpty()) {
        context.out << "StartupLogo=" << (state.bootLogoSwitch != 0 ? "on" : "off") << "\n";
        context.out << "File=" << state.bootConfigPath << "\n";
        return 0;
    }
    const bool on = read.words[0] == u"on";
    state.bootLogoSwitch = on ? 1 : 0;
    install::noteStartUpLogoToggled(state);
    if (!run.end()) {
        return 1;
    }
    context.out << "StartupLogo=" << (on ? "on" : "off") << "\n";
    return 0;
}

} // namespace vistamond::app
