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
    // False until LoadSettings ran: a save then writes every value.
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
// start-up by LoadSettings and written once at the end by SaveSettings.
// Every part of the program reads and changes these fields directly while it
// runs; nothing reaches the registry in between. The 16-bit fields keep the
// width the settings key's numbers always had, so out-of-range text is
// treated the same way on every machine.
struct Settings {
    qint16 SynchronizeLogos = 0;
    // The name of the set installed last; "<Don't know>" while unknown. This is
    // the program's one in-memory default set name.
    QString DefaultLogoSet;
    // A drive letter followed by ":\" once the settings are loaded.
    QString StartUpDrive;
    QString SearchLogoPath;
    // The logo folder, always ending with "\" once the settings are loaded.
    QString LogoPath;
    qint16 ActionOnDoubleClick = 0;
    QString CustomProgName;
    QString CustomProgPath;
    qint16 DefaultAction = 0;
    qint16 DeleteInTheRecycleBin = 0;
    qint16 ConfirmLogosetDelete = 0;
    qint16 ConfirmLogoTypeChange = 0;
    qint16 ShowSplashScreen = 0;

    // Kept by the settings store alone (LoadSettings and SaveSettings).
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
