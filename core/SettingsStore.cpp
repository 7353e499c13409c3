// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include "core/FileServices.h"
#include "core/Locations.h"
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

// Reads one value and notes in the baseline what the key held.
QString readSetting(Program& program, const QString& name)
{
    std::optional<QString> text =
        readRegText(program, RegRoot::LocalMachine, settingsKeyPath, name);
    program.settings.baseline.stored.insert(name, text);
    return text.value_or(QString());
}

// Every value of the settings key with the text a save gives it, in the
// order of writing.
QList<std::pair<QString, QString>> savedTexts(const Program& program, qint16 view)
{
    const Settings& settings = program.settings;
    const auto number = [](qint16 value) { return QString::number(value); };
    const bool noDrive = settings.StartUpDrive.isEmpty() || settings.StartUpDrive[0] == u'\0';
    return {
        {searchLogoPathName, settings.SearchLogoPath},
        {viewName, number(view)},
        {synchronizeLogosName, number(settings.SynchronizeLogos)},
        {startUpDriveName, noDrive ? program.windowsFolder.left(1) : settings.StartUpDrive.left(1)},
        {defaultLogoSetName,
         settings.DefaultLogoSet == unknownDefaultSet ? QString() : settings.DefaultLogoSet},
        {defaultActionName, number(settings.DefaultAction)},
        {customProgNameName, settings.CustomProgName},
        {customProgPathName, settings.CustomProgPath},
        {deleteInTheRecycleBinName, number(settings.DeleteInTheRecycleBin)},
        {confirmLogosetDeleteName, number(settings.ConfirmLogosetDelete)},
        {confirmLogoTypeChangeName, number(settings.ConfirmLogoTypeChange)},
        {showSplashScreenName, number(settings.ShowSplashScreen)},
        {logoPathName, settings.LogoPath},
        {actionOnDoubleClickName, number(settings.ActionOnDoubleClick)},
    };
}

// Whether a save writes a value, given what the key holds now (theirs).
// Without a baseline every value that differs is written. With one, a
// value nobody else changed since loading gets this run's text (what this
// run set, or at the first save what loading made of the stored text, such
// as a logo folder that no longer exists); a value another copy of the
// program saved meanwhile is kept unless this run changed it too, and then
// the later end wins, except that "the default set is not known" never
// replaces a set another copy installed.
bool shouldWrite(const SettingsBaseline& baseline, const QString& name, const QString& mine,
                 const std::optional<QString>& theirs, bool unknown)
{
    if (theirs == mine) {
        return false;
    }
    if (!baseline.taken) {
        return true;
    }
    const bool changedHere =
        baseline.assigned.contains(name) || baseline.loaded.value(name) != mine;
    const bool changedElsewhere = theirs != baseline.stored.value(name);
    if (!changedElsewhere) {
        return changedHere || !baseline.saved;
    }
    return changedHere && !unknown;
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
    (void)createFolder(program, setFolder);
    (void)copyFile(program, startUpDriveLetter(program) + QStringLiteral(":\\LOGO.SYS"),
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
    settings.baseline = SettingsBaseline{};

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

    // The start-up reads the splash switch on its own, before this; its
    // stored text is noted here so that the end sequence knows it too.
    (void)readSetting(program, showSplashScreenName);
    for (const auto& [name, text] : savedTexts(program, view)) {
        settings.baseline.loaded.insert(name, text);
    }
    settings.baseline.taken = true;
}

SettingsBaseline stageSettings(Program& program, const SettingsWindow& window, RegistryBatch& batch)
{
    const SettingsBaseline& baseline = program.settings.baseline;
    const bool unknownSet = program.settings.DefaultLogoSet == unknownDefaultSet;
    batch.CreateRegKey(RegRoot::LocalMachine, settingsKeyPath);

    SettingsBaseline next;
    next.taken = true;
    next.saved = true;
    for (const auto& [name, mine] : savedTexts(program, window.currentView())) {
        const std::optional<QString> theirs =
            batch.read(RegRoot::LocalMachine, settingsKeyPath, name);
        if (shouldWrite(baseline, name, mine, theirs, unknownSet && name == defaultLogoSetName)) {
            batch.WriteRegValue(RegRoot::LocalMachine, settingsKeyPath, name, mine,
                                RegType::String);
        }
        next.stored.insert(name, batch.read(RegRoot::LocalMachine, settingsKeyPath, name));
        next.loaded.insert(name, mine);
    }
    return next;
}

platform::Status SaveSettings(Program& program, const SettingsWindow& window)
{
    SettingsBaseline next;
    const platform::Status saved = changeRegistry(
        program, [&](RegistryBatch& batch) { next = stageSettings(program, window, batch); });
    if (saved) {
        program.settings.baseline = std::move(next);
    }
    return saved;
}

} // namespace vistamond::core
