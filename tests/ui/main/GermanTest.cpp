// SPDX-License-Identifier: GPL-3.0-or-later
// The main window in German: its texts come from the translation compiled
// into the program, and the longer German words still fit their controls.
#include "tests/ui/main/MainWindowFixture.h"

#include "tests/support/LayoutChecks.h"
#include "ui/common/Translations.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>

using namespace vistamond;

namespace {

// Runs the main window with the German translation installed and compares its texts with the
// expected German wording. SetUp installs the translation for the whole application before a test
// opens the window, and TearDown takes it out again before the base class drops the window. The
// tests then read texts from the open window, from a direct translation lookup and from a message
// box.
class GermanTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        test::MainWindowTest::SetUp();
        // The translation has to be in place before open(), because the window asks for its texts
        // while it is being built. A false result here ends the set-up, since the German
        // expectations would then mean nothing.
        ASSERT_TRUE(ui::installTranslations(QLocale(QLocale::German, QLocale::Germany)));
    }
    void TearDown() override
    {
        ui::removeTranslations();
        test::MainWindowTest::TearDown();
    }
};

TEST_F(GermanTest, TheMainWindowSpeaksGermanAndItsTextsFit)
{
    // Three sets are made so that the count label below has to read " 3 Logo-Sets".
    for (const char* name : {"Original Logos", "Summer", "Z.sls"}) {
        makeSet(QString::fromLatin1(name));
    }
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Original Logos"));
    ui::MainWindow& w = open();

    const struct {
        const char* tool;
        const char* german;
    } tools[] = {
        {"MnuOptions", "&Optionen"},       {"MnuHelp", "&Hilfe"},   {"ToolRename", "&Umbenennen"},
        {"ToolRandom", "Zu&fallswechsel"}, {"MnuExit", "B&eenden"},
    };
    for (const auto& t : tools) {
        EXPECT_EQ(w.tool(QString::fromLatin1(t.tool))->text(), QString::fromUtf8(t.german))
            << t.tool;
    }
    EXPECT_EQ(w.tool(QStringLiteral("ToolDelete"))->toolTip(),
              QStringLiteral("Ausgewähltes Logo-Set löschen"));
    EXPECT_EQ(w.countLabel()->text(), QStringLiteral(" 3 Logo-Sets"));
    // A set's name is data, shown as it is.
    EXPECT_EQ(w.defaultSetLabel()->text(), QStringLiteral("Original Logos"));

    QWidget* client = w.centralWidget();
    test::expectTextsFitWithoutOverlap(client);
    // The other view lays the list out differently, so the fit is measured again after the switch.
    w.applyViewMode(1);
    test::expectTextsFitWithoutOverlap(client);
}

TEST_F(GermanTest, EnglishInstallsNoTranslationAndRemovingGivesEnglishBack)
{
    ui::MainWindow& w = open();
    EXPECT_EQ(w.tool(QStringLiteral("MnuOptions"))->text(), QStringLiteral("&Optionen"));
    // False means that no translation was installed. The German one from SetUp must be gone as
    // well, so the lookup below gives back its source text.
    EXPECT_FALSE(ui::installTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(QCoreApplication::translate("vistamond::ui::MainWindow", "&Options"),
              QStringLiteral("&Options"));
}

// The message boxes' standard buttons are Qt's own texts, translated by
// Qt's translation where the system has it installed.
TEST_F(GermanTest, TheMessageBoxesButtonsSpeakGermanWithQtsTranslation)
{
    // Without Qt's file the buttons would stay English, so the test is skipped instead of failing
    // on such a system.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_de.qm"))) {
        GTEST_SKIP() << "Qt's German translation is not installed (qt6-translations-l10n)";
    }
    // The box is never shown. The constructor already creates its buttons, so their texts can be
    // read at once.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Vistamond"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
}

} // namespace
