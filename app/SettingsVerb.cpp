// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "settings": prints the settings record as LoadSettings left it,
// one FieldName=value a line, and the view. It saves nothing.
#include "app/Verb.h"
#include "core/Program.h"
#include "core/SettingsWindow.h"

namespace vistamond::app {

int settingsVerb(VerbContext& context)
{
    const core::Settings& s = context.program.settings;
    QTextStream& out = context.out;
    out << "SynchronizeLogos=" << s.SynchronizeLogos << "\n";
    out << "DefaultLogoSet=" << s.DefaultLogoSet << "\n";
    out << "StartUpDrive=" << s.StartUpDrive << "\n";
    out << "SearchLogoPath=" << s.SearchLogoPath << "\n";
    out << "LogoPath=" << s.LogoPath << "\n";
    out << "ActionOnDoubleClick=" << s.ActionOnDoubleClick << "\n";
    out << "CustomProgName=" << s.CustomProgName << "\n";
    out << "CustomProgPath=" << s.CustomProgPath << "\n";
    out << "DefaultAction=" << s.DefaultAction << "\n";
    out << "DeleteInTheRecycleBin=" << s.DeleteInTheRecycleBin << "\n";
    out << "ConfirmLogosetDelete=" << s.ConfirmLogosetDelete << "\n";
    out << "ConfirmLogoTypeChange=" << s.ConfirmLogoTypeChange << "\n";
    out << "ShowSplashScreen=" << s.ShowSplashScreen << "\n";
    out << "View=" << context.window.currentView() << "\n";
    return 0;
}

} // namespace vistamond::app
