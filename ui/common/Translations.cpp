// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace vistamond::ui {

namespace {

// tr() asks by the class's full name (vistamond::ui::MainWindow). lupdate
// files a class's texts under that name where it sees the class's
// namespace, and texts marked with QT_TRANSLATE_NOOP in tables under the
// plain name (MainWindow): the full name is tried first, then the plain one.
class PlainContextTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isNull() && context) {
            if (const char* last = std::strrchr(context, ':')) {
                text = QTranslator::translate(last + 1, sourceText, disambiguation, n);
            }
        }
        return text;
    }
};

// Kept for the whole run: an installed translator must outlive its use.
QTranslator* ownTranslator = nullptr;
QTranslator* qtTranslator = nullptr;

void drop(QTranslator*& translator)
{
    if (!translator) {
        return;
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

} // namespace

bool installTranslations(const QLocale& locale)
{
    removeTranslations();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) {
        return false;
    }
    auto own = new PlainContextTranslator;
    // The .qm files are compiled in under :/i18n by the build.
    if (own->load(locale, QStringLiteral("vistamond"), QStringLiteral("_"),
                  QStringLiteral(":/i18n"))) {
        ownTranslator = own;
        QCoreApplication::installTranslator(ownTranslator);
    } else {
        delete own;
    }
    // Qt's own texts (Yes, No, Cancel in the message boxes) only go along
    // with ours, so that a window never mixes two languages.
    if (ownTranslator) {
        auto qt = new QTranslator;
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qtTranslator = qt;
            QCoreApplication::installTranslator(qtTranslator);
        } else {
            delete qt;
        }
    }
    return ownTranslator != nullptr;
}

void removeTranslations()
{
    drop(qtTranslator);
    drop(ownTranslator);
}

} // namespace vistamond::ui
