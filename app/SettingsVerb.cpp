// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "settings": prints the settings record as loadSettings left it,
// one FieldName=value a line, and the view. It saves nothing.
#include "app/Verb.h"
#include "core/Program.h"
#include "core/SettingsWindow.h"

namespace vistamond::app {

int settingsVerb(VerbContext& context)
{
    const core::Settings& s = context.program.settings;
    QTextStream& out = context.out;
    out << "SynchronizeLogos=" << int(s.synchronizeLogos) << "\n";
    out << "DefaultLogoSet=" << s.defaultLogoSet << "\n";
    out << "StartUpDrive=" << s.startUpDrive << "\n";
    out << "SearchLogoPath=" << s.searchLogoPath << "\n";
    out << "LogoPath=" << s.logoPath << "\n";
    out << "ActionOnDoubleClick=" << qint16(s.actionOnDoubleClick) << "\n";
    out << "CustomProgName=" << s.customProgramName << "\n";
    out << "CustomProgPath=" << s.customProgramPath << "\n";
    out << "DefaultAction=" << qint16(s.defaultAction) << "\n";
    out << "DeleteInTheRecycleBin=" << int(s.deleteInTheRecycleBin) << "\n";
    out << "ConfirmLogosetDelete=" << int(s.confirmSetDelete) << "\n";
    out << "ConfirmLogoTypeChange=" << int(s.confirmKindChange) << "\n";
    out << "ShowSplashScreen=" << int(s.showSplashScreen) << "\n";
    out << "View=" << context.window.currentView() << "\n";
    return 0;
}

} // namespace vistamond::app
