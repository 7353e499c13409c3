// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' language: the program's own translation, compiled into it,
// and Qt's for its standard buttons and dialogs, chosen by a locale.
#pragma once

#include <QLocale>

namespace vistamond::ui {

// Installs the translations for `locale` into the application (Vistamond's
// from the resources, Qt's from its installed translations when present),
// replacing those installed before. English, the source language, installs
// none. Returns whether Vistamond's own translation was found.
bool installTranslations(const QLocale& locale = QLocale());

// Removes what installTranslations installed: the texts are English again.
void removeTranslations();

} // namespace vistamond::ui
