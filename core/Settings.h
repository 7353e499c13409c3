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

// The settings record: one instance, owned by the Program, read once at
// start-up by loadSettings and written once at the end by saveSettings.
// Every part of the program reads and changes these fields directly while it
// runs; nothing reaches the registry in between. The 16-bit fields keep the
// width the settings key's numbers always had, so out-of-range text is
// treated the same way on every machine.
struct Settings {
    qint16 synchronizeLogos = 0;
    // The name of the set installed last; "<Don't know>" while unknown. This is
    // the program's one in-memory default set name.
    QString defaultLogoSet;
    // A drive letter followed by ":\" once the settings are loaded.
    QString startUpDrive;
    QString searchLogoPath;
    // The logo folder, always ending with "\" once the settings are loaded.
    QString logoPath;
    qint16 actionOnDoubleClick = 0;
    QString customProgramName;
    QString customProgramPath;
    qint16 defaultAction = 0;
    qint16 deleteInTheRecycleBin = 0;
    qint16 confirmSetDelete = 0;
    qint16 confirmKindChange = 0;
    qint16 showSplashScreen = 0;

    // Kept by the settings store alone (loadSettings and saveSettings).
    SettingsBaseline baseline;
};

// The default set name while the listing could not find the default set.
inline const QString unknownDefaultSet = QStringLiteral("<Don't know>");

// The name of the set that the first start makes from the installed logos.
inline const QString originalLogosSet = QStringLiteral("Original Logos");

// The settings key, under HKEY_LOCAL_MACHINE.
inline const QString settingsKeyPath = QStringLiteral("SOFTWARE\\Quillbrook\\Vistamond");

// The caption of the third picture action while no custom program is named.
inline const QString customProgramCaption = QStringLiteral("Custom Program");

} // namespace vistamond::core
