// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include "core/FileServices.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/Registry.h"
#include "core/SettingsWindow.h"
#include "core/TextConventions.h"

namespace vistamond::core {

namespace {

// The value names of the settings key.
const QString synchronizeLogosName = QStringLiteral("Synchronize logos");
const QString defaultLogoSetName = QStringLiteral("DefaultLogoSet");
const QString startUpDriveName = QStringLiteral("StartUpDrive");
const QString searchLogoPathName = QStringLiteral("SearchLogoPath");
const QString logoPathName = QStringLiteral("LogoPath");
const QString actionOnDoubleClickName = QStringLiteral("ActionOnDoubleClick");
const QString customProgNameName = QStringLiteral("CustomProgName");
const QString customProgPathName = QStringLiteral("CustomProgPath");
const QString defaultActionName = QStringLiteral("DefaultAction");
const QString viewName = QStringLiteral("View");
const QString deleteInTheRecycleBinName = QStringLiteral("DeleteInTheRecycleBin");
const QString confirmLogosetDeleteName = QStringLiteral("ConfirmLogosetDelete");
const QString confirmLogoTypeChangeName = QStringLiteral("ConfirmLogoTypeChange");
const QString showSplashScreenName = QStringLiteral("ShowSplashScreen");

QString readSetting(Program& program, const QString& name)
{
    return ReadRegValue(program, RegRoot::LocalMachine, settingsKeyPath, name);
}

void writeSetting(Program& program, const QString& name, const QString& value)
{
    WriteRegValue(program, RegRoot::LocalMachine, settingsKeyPath, name, value, RegType::String);
}

void writeSetting(Program& program, const QString& name, qint16 value)
{
    writeSetting(program, name, QString::number(value));
}

// A conversion that fails leaves the field as it was: the step is skipped.
void assignIf(qint16& field, std::optional<qint16> value)
{
    if (value) {
        field = *value;
    }
}

// A switch that is 1 unless a stored value says otherwise.
void loadSwitchDefaultOn(Program& program, const QString& name, qint16& field)
{
    const QString text = readSetting(program, name);
    assignIf(field, integerValue(text));
    if (text.isEmpty()) {
        field = 1;
    }
}

// Makes the folder of "Original Logos" and copies the installed logo files
// into it; each failing step is skipped.
void makeOriginalLogos(Program& program, const QString& setFolder)
{
    const Settings& settings = program.settings;
    (void)createFolder(program, setFolder);
    (void)copyFile(program, settings.StartUpDrive + QStringLiteral("LOGO.SYS"),
                   setFolder + QStringLiteral("LOGO.SYS"));
    (void)copyFile(program, program.windowsFolder + QStringLiteral("LOGOW.SYS"),
                   setFolder + QStringLiteral("LOGOW.SYS"));
    (void)copyFile(program, program.windowsFolder + QStringLiteral("LOGOS.SYS"),
                   setFolder + QStringLiteral("LOGOS.SYS"));
}

// Makes the set "Original Logos" in the logo folder from the logo files
// installed on the machine, when the folder is not there yet.
void prepareFirstUse(Program& program, FirstUse firstUse)
{
    Settings& settings = program.settings;
    const QString setFolder = AddBackslash(AddBackslash(settings.LogoPath) + originalLogosSet);
    if (!FileExists(program, setFolder, foldersMask)) {
        if (firstUse == FirstUse::Prepare) {
            makeOriginalLogos(program, setFolder);
        }
        settings.DefaultLogoSet = originalLogosSet;
    }
    settings.DeleteInTheRecycleBin = 1;
    settings.ConfirmLogosetDelete = 1;
    settings.ConfirmLogoTypeChange = 1;
    settings.ShowSplashScreen = 1;
}

} // namespace

void LoadSettings(Program& program, SettingsWindow& window, FirstUse firstUse)
{
    Settings& settings = program.settings;

    assignIf(settings.SynchronizeLogos, numericValue(readSetting(program, synchronizeLogosName)));
    settings.DefaultLogoSet = readSetting(program, defaultLogoSetName);
    settings.StartUpDrive = readSetting(program, startUpDriveName);
    settings.SearchLogoPath = readSetting(program, searchLogoPathName);
    settings.LogoPath = readSetting(program, logoPathName);

    if (settings.StartUpDrive.isEmpty()) {
        settings.StartUpDrive = program.windowsFolder.left(1) + QStringLiteral(":\\");
    } else {
        settings.StartUpDrive = cutAtNul(settings.StartUpDrive) + QStringLiteral(":\\");
    }
    settings.DefaultLogoSet = cutAtNul(settings.DefaultLogoSet);
    settings.SearchLogoPath = cutAtNul(settings.SearchLogoPath);

    assignIf(settings.ActionOnDoubleClick,
             integerValue(readSetting(program, actionOnDoubleClickName)));

    if (!settings.LogoPath.isEmpty()) {
        settings.LogoPath = AddBackslash(cutAtNul(settings.LogoPath));
    }
    if (settings.LogoPath.isEmpty() || !FileExists(program, settings.LogoPath, foldersMask)) {
        settings.LogoPath = program.programFolder;
    }

    settings.CustomProgName = readSetting(program, customProgNameName);
    settings.CustomProgPath = readSetting(program, customProgPathName);
    assignIf(settings.DefaultAction, integerValue(readSetting(program, defaultActionName)));
    settings.CustomProgName = cutAtNul(settings.CustomProgName);
    settings.CustomProgPath = cutAtNul(settings.CustomProgPath);
    if (settings.DefaultAction > 2) {
        settings.DefaultAction = 0;
    }

    qint16 view = 0;
    assignIf(view, numericValue(readSetting(program, viewName)));
    if (view > 1) {
        view = 0;
    }
    window.ItmViewType_Click(view);

    if (settings.CustomProgName.isEmpty()) {
        window.setCustomProgramCaption(customProgramCaption);
    } else {
        window.setCustomProgramCaption(settings.CustomProgName);
    }

    loadSwitchDefaultOn(program, deleteInTheRecycleBinName, settings.DeleteInTheRecycleBin);
    loadSwitchDefaultOn(program, confirmLogosetDeleteName, settings.ConfirmLogosetDelete);
    loadSwitchDefaultOn(program, confirmLogoTypeChangeName, settings.ConfirmLogoTypeChange);

    if (settings.DefaultLogoSet.isEmpty()) {
        prepareFirstUse(program, firstUse);
    }
}

void SaveSettings(Program& program, const SettingsWindow& window)
{
    const Settings& settings = program.settings;
    CreateRegKey(program, RegRoot::LocalMachine, settingsKeyPath);

    writeSetting(program, searchLogoPathName, settings.SearchLogoPath);
    writeSetting(program, viewName, window.currentView());
    writeSetting(program, synchronizeLogosName, settings.SynchronizeLogos);
    const bool noDrive = settings.StartUpDrive.isEmpty() || settings.StartUpDrive[0] == u'\0';
    writeSetting(program, startUpDriveName,
                 noDrive ? program.windowsFolder.left(1) : settings.StartUpDrive.left(1));
    writeSetting(program, defaultLogoSetName,
                 settings.DefaultLogoSet == unknownDefaultSet ? QString()
                                                              : settings.DefaultLogoSet);
    writeSetting(program, defaultActionName, settings.DefaultAction);
    writeSetting(program, customProgNameName, settings.CustomProgName);
    writeSetting(program, customProgPathName, settings.CustomProgPath);
    writeSetting(program, deleteInTheRecycleBinName, settings.DeleteInTheRecycleBin);
    writeSetting(program, confirmLogosetDeleteName, settings.ConfirmLogosetDelete);
    writeSetting(program, confirmLogoTypeChangeName, settings.ConfirmLogoTypeChange);
    writeSetting(program, showSplashScreenName, settings.ShowSplashScreen);
    writeSetting(program, logoPathName, settings.LogoPath);
    writeSetting(program, actionOnDoubleClickName, settings.ActionOnDoubleClick);
}

} // namespace vistamond::core
