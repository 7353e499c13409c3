// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/OriginalSets.h"
#include "core/PathHelpers.h"
#include "core/Program.h"
#include "core/SettingsRegistry.h"
#include "core/SettingsWindow.h"
#include "core/TextConventions.h"
#include "platform/AttachedMachines.h"
#include "platform/Attributes.h"
#include "platform/FileOps.h"

#include <type_traits>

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
    const auto switchNumber = [](bool on) {
        return on ? QStringLiteral("1") : QStringLiteral("0");
    };
    const bool noDrive = settings.startUpDrive.isEmpty() || settings.startUpDrive[0] == u'\0';
    return {
        {searchLogoPathName, settings.searchLogoPath},
        {viewName, number(view)},
        {synchronizeLogosName, switchNumber(settings.synchronizeLogos)},
        {startUpDriveName, noDrive ? startUpDriveLetter(program) : settings.startUpDrive.left(1)},
        {defaultLogoSetName,
         settings.defaultLogoSet == unknownDefaultSet ? QString() : settings.defaultLogoSet},
        {defaultActionName, number(qint16(settings.defaultAction))},
        {customProgNameName, settings.customProgramName},
        {customProgPathName, settings.customProgramPath},
        {deleteInTheRecycleBinName, switchNumber(settings.deleteInTheRecycleBin)},
        {confirmLogosetDeleteName, switchNumber(settings.confirmSetDelete)},
        {confirmLogoTypeChangeName, switchNumber(settings.confirmKindChange)},
        {showSplashScreenName, switchNumber(settings.showSplashScreen)},
        {logoPathName, settings.logoPath},
        {actionOnDoubleClickName, number(qint16(settings.actionOnDoubleClick))},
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

// The same for a field held as an enum over the stored number.
template <typename Enum>
requires std::is_enum_v<Enum>
void assignIf(Enum& field, std::optional<qint16> value)
{
    if (value) {
        field = Enum(*value);
    }
}

// A switch is on when its number is 1; a failed conversion keeps it.
void assignIf(bool& field, std::optional<qint16> value)
{
    if (value) {
        field = *value == 1;
    }
}

// A switch that is on unless a stored value says otherwise.
void loadSwitchDefaultOn(Program& program, const QString& name, bool& field)
{
    const QString text = readSetting(program, name);
    assignIf(field, integerValue(text));
    if (text.isEmpty()) {
        field = true;
    }
}

// The logo files installed on the machine that are there (hidden and
// system ones too), with their names in a set.
QList<std::pair<QString, QString>> installedLogos(Program& program)
{
    const QList<std::pair<QString, QString>> logos{
        {startUpDriveLetter(program) + QStringLiteral(":\\LOGO.SYS"), QStringLiteral("LOGO.SYS")},
        {program.windowsFolder + QStringLiteral("LOGOW.SYS"), QStringLiteral("LOGOW.SYS")},
        {program.windowsFolder + QStringLiteral("LOGOS.SYS"), QStringLiteral("LOGOS.SYS")},
    };
    QList<std::pair<QString, QString>> present;
    for (const auto& logo : logos) {
        const auto attributes = platform::attributes(program.machine, logo.first);
        if (attributes && !(attributes.value() & platform::Attribute::Directory)) {
            present.append(logo);
        }
    }
    return present;
}

// Makes the folder of the machine's original set and copies the installed
// logo files into it; each failing copy is skipped. A machine without any
// of its logos gets no set: an empty one would remove all three when
// installed.
bool makeOriginalLogos(Program& program, const QString& setFolder)
{
    const auto logos = installedLogos(program);
    if (logos.isEmpty()) {
        return false;
    }
    (void)platform::createFolder(program.machine, setFolder);
    for (const auto& [installed, name] : logos) {
        (void)platform::copyFile(program.machine, installed, setFolder + name);
    }
    return true;
}

// Makes the machine's original set in the logo folder from the logo files
// installed on it, when the folder is not there yet, and names it the
// default set. The name is saved at once: a verb that fails after the
// first use saves no settings, and the set would otherwise stay nobody's
// default.
void prepareFirstUse(Program& program, FirstUse firstUse)
{
    Settings& settings = program.settings;
    const QString setName = originalSetName(program);
    const QString setFolder =
        withTrailingBackslash(withTrailingBackslash(settings.logoPath) + setName);
    if (!fileExists(program, setFolder, foldersMask)) {
        const bool made = firstUse == FirstUse::Prepare ? makeOriginalLogos(program, setFolder)
                                                        : !installedLogos(program).isEmpty();
        if (made) {
            settings.defaultLogoSet = setName;
        }
        if (made && firstUse == FirstUse::Prepare) {
            const platform::Status saved = changeRegistry(program, [&](RegistryBatch& batch) {
                batch.createRegistryKey(RegRoot::LocalMachine, settingsKeyPath);
                batch.writeRegistryValue(RegRoot::LocalMachine, settingsKeyPath, defaultLogoSetName,
                                         setName, RegType::String);
            });
            if (saved) {
                settings.baseline.stored.insert(defaultLogoSetName, setName);
            }
        }
    }
    settings.deleteInTheRecycleBin = true;
    settings.confirmSetDelete = true;
    settings.confirmKindChange = true;
    settings.showSplashScreen = true;
}

} // namespace

void loadSettings(Program& program, SettingsWindow& window, FirstUse firstUse)
{
    Settings& settings = program.settings;
    settings.baseline = SettingsBaseline{};

    assignIf(settings.synchronizeLogos, numericValue(readSetting(program, synchronizeLogosName)));
    settings.defaultLogoSet = readSetting(program, defaultLogoSetName);
    settings.startUpDrive = readSetting(program, startUpDriveName);
    settings.searchLogoPath = readSetting(program, searchLogoPathName);
    settings.logoPath = readSetting(program, logoPathName);

    if (settings.startUpDrive.isEmpty()) {
        const QChar boot = platform::bootDriveLetter(program.machine);
        settings.startUpDrive =
            (boot.isNull() ? program.windowsFolder.left(1) : QString(boot)) + QStringLiteral(":\\");
    } else {
        settings.startUpDrive = cutAtNul(settings.startUpDrive) + QStringLiteral(":\\");
    }
    settings.defaultLogoSet = cutAtNul(settings.defaultLogoSet);
    settings.searchLogoPath = cutAtNul(settings.searchLogoPath);

    assignIf(settings.actionOnDoubleClick,
             integerValue(readSetting(program, actionOnDoubleClickName)));

    if (!settings.logoPath.isEmpty()) {
        settings.logoPath = withTrailingBackslash(cutAtNul(settings.logoPath));
    }
    if (settings.logoPath.isEmpty() || !fileExists(program, settings.logoPath, foldersMask)) {
        settings.logoPath = program.programFolder;
    }

    settings.customProgramName = readSetting(program, customProgNameName);
    settings.customProgramPath = readSetting(program, customProgPathName);
    assignIf(settings.defaultAction, integerValue(readSetting(program, defaultActionName)));
    settings.customProgramName = cutAtNul(settings.customProgramName);
    settings.customProgramPath = cutAtNul(settings.customProgramPath);
    if (qint16(settings.defaultAction) > qint16(PictureAction::CustomProgram)) {
        settings.defaultAction = PictureAction::ActualSize;
    }

    qint16 view = 0;
    assignIf(view, numericValue(readSetting(program, viewName)));
    if (view > 1) {
        view = 0;
    }
    window.applyViewMode(view);

    if (settings.customProgramName.isEmpty()) {
        window.pictureActionCaption().setCustomProgramCaption(customProgramCaption);
    } else {
        window.pictureActionCaption().setCustomProgramCaption(settings.customProgramName);
    }

    loadSwitchDefaultOn(program, deleteInTheRecycleBinName, settings.deleteInTheRecycleBin);
    loadSwitchDefaultOn(program, confirmLogosetDeleteName, settings.confirmSetDelete);
    loadSwitchDefaultOn(program, confirmLogoTypeChangeName, settings.confirmKindChange);

    if (settings.defaultLogoSet.isEmpty()) {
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
    const bool unknownSet = program.settings.defaultLogoSet == unknownDefaultSet;
    batch.createRegistryKey(RegRoot::LocalMachine, settingsKeyPath);

    SettingsBaseline next;
    next.taken = true;
    next.saved = true;
    for (const auto& [name, mine] : savedTexts(program, window.currentView())) {
        const std::optional<QString> theirs =
            batch.read(RegRoot::LocalMachine, settingsKeyPath, name);
        if (shouldWrite(baseline, name, mine, theirs, unknownSet && name == defaultLogoSetName)) {
            batch.writeRegistryValue(RegRoot::LocalMachine, settingsKeyPath, name, mine,
                                     RegType::String);
        }
        next.stored.insert(name, batch.read(RegRoot::LocalMachine, settingsKeyPath, name));
        next.loaded.insert(name, mine);
    }
    return next;
}

platform::Status saveSettings(Program& program, const SettingsWindow& window)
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
