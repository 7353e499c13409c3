// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vistamond::core {

// What the settings key held when the record was loaded, and what the
// loaded record would be saved as, by value name. The end sequence compares
// with it so that it writes only what this run changed and keeps a value
// another copy of the program saved meanwhile.
struct SettingsBaseline {
    // False until loadSettings ran: a save then writes every value.
    bool taken = false;
    // True once a save took this baseline: what loading settled is written
    // by then, and from now on only what changed since.
    bool saved = false;
    // The stored text of each value; nothing for a missing value.
    QHash<QString, std::optional<QString>> stored;
    // The text each value would be saved as, right after loading.
    QHash<QString, QString> loaded;
    // The values this run set on purpose since the last save (an install
    // names its set even when that is the name loading found): they count
    // as changed here whatever their text.
    QSet<QString> assigned;
};

// What a double-click on a set in the main window does. The settings key
// holds it as a number: 0 installs the set, any other number opens the logo
// browser. A number other than these two (only an edited key holds one) is
// kept as it was stored, so that saving writes it back unchanged.
enum class DoubleClickAction : qint16 { Install = 0, OpenLogoBrowser = 1 };

// The picture action a left click on a preview runs, by its number in the
// settings key and its place in the "Open with" menu. Loading turns a number
// above 2 into ActualSize; a negative one (only an edited key holds one) is
// kept as stored, names no action, and a click then runs none.
enum class PictureAction : qint16 { ActualSize = 0, Paint = 1, CustomProgram = 2 };

// The settings record: one instance, owned by the Program, read once at
// start-up by loadSettings and written once at the end by saveSettings.
// Every part of the program reads and changes these fields directly while it
// runs; nothing reaches the registry in between. The settings key stores
// every field as text; the settings store converts the numbers through
// 16-bit integers, so out-of-range text is treated the same way on every
// machine. A switch is on when its stored number is 1, and off for any other
// number.
struct Settings {
    // An install leaves the copy of the wait and shut-down screens to the
    // deferred-copy tool.
    bool synchronizeLogos = false;
    // The name of the set installed last; "<Don't know>" while unknown. This is
    // the program's one in-memory default set name.
    QString defaultLogoSet;
    // A drive letter followed by ":\" once the settings are loaded.
    QString startUpDrive;
    QString searchLogoPath;
    // The logo folder, always ending with "\" once the settings are loaded.
    QString logoPath;
    DoubleClickAction actionOnDoubleClick = DoubleClickAction::Install;
    QString customProgramName;
    QString customProgramPath;
    PictureAction defaultAction = PictureAction::ActualSize;
    // A deleted set's files go to the Trash instead of being removed.
    bool deleteInTheRecycleBin = false;
    // Ask before deleting a set.
    bool confirmSetDelete = false;
    // Ask before a rename changes a set between single-logo and multi-logo.
    bool confirmKindChange = false;
    // Show the splash screen at start-up.
    bool showSplashScreen = false;

    // Kept by the settings store alone (loadSettings and saveSettings).
    SettingsBaseline baseline;
};

// The default set name while the listing could not find the default set.
inline const QString unknownDefaultSet =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Settings", "<Don't know>"));

// The name of the set that the first start makes from the installed logos.
inline const QString originalLogosSet = QStringLiteral("Original Logos");

// The settings key, under HKEY_LOCAL_MACHINE.
inline const QString settingsKeyPath = QStringLiteral("SOFTWARE\\Quillbrook\\Vistamond");

// The caption of the third picture action while no custom program is named.
inline const QString customProgramCaption =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Settings", "Custom Program"));

} // namespace vistamond::core
