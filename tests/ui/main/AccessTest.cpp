// SPDX-License-Identifier: GPL-3.0-or-later
// The main window to a screen reader and a keyboard user, and its texts'
// contrast under the light and the dark Fusion palettes.
#include "tests/support/Access.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/DarkPalette.h"
#include "tests/ui/main/MainWindowFixture.h"

#include "ui/common/Colours.h"
#include "ui/common/Icons.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/PictureActionRunner.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

namespace vistamond::test {
namespace {

const QStringList pictureClasses{QStringLiteral("vistamond::ui::PictureBox")};

class AccessTest : public MainWindowTest {};

TEST_F(AccessTest, EveryControlHasANameAndTabFollowsTheLayout)
{
    makeSet(QStringLiteral("Half"));
    ui::MainWindow& w = open();
    EXPECT_EQ(unnamedControls(&w, pictureClasses), QStringList());
    // The tool buttons show only icons: they speak their tools' names.
    for (QToolButton* button :
         w.findChild<QToolBar*>(QStringLiteral("BarMain"))->findChildren<QToolButton*>()) {
        if (!button->defaultAction()) {
            continue;
        }
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(access, nullptr);
        EXPECT_FALSE(access->text(QAccessible::Name).isEmpty())
            << button->defaultAction()->objectName().toStdString();
    }
    // The set list, then the three previews from left to right.
    EXPECT_EQ(tabOrder(w.findChild<QWidget*>(QStringLiteral("MyListListMode"))),
              QStringList({QStringLiteral("MyListListMode"), QStringLiteral("Imag0"),
                           QStringLiteral("Imag1"), QStringLiteral("Imag2")}));

    w.applyViewMode(1);
    EXPECT_EQ(unnamedControls(&w, pictureClasses), QStringList());
    EXPECT_EQ(tabOrder(w.findChild<QWidget*>(QStringLiteral("MyListReportMode"))),
              QStringList({QStringLiteral("MyListReportMode"), QStringLiteral("Imag0"),
                           QStringLiteral("Imag1"), QStringLiteral("Imag2")}));
}

TEST_F(AccessTest, AScreenReaderMeetsEveryControlUnderANameOfItsOwn)
{
    makeSet(QStringLiteral("Half"));
    ui::MainWindow& w = open();
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        w.applyViewMode(mode);
        EXPECT_EQ(accessibleNameProblems(&w), QStringList());
    }
    // The tool bar by what it is, the previews as buttons that name their
    // screen, with the actions of their keys.
    QAccessibleInterface* bar =
        QAccessible::queryAccessibleInterface(w.findChild<QToolBar*>(QStringLiteral("BarMain")));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Tool bar"));
    const QStringList screens{QStringLiteral("Startup screen"), QStringLiteral("Wait screen"),
                              QStringLiteral("Shutdown screen")};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(w.previews()[i]);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->role(), QAccessible::Button);
        EXPECT_EQ(preview->text(QAccessible::Name), screens[i]);
        ASSERT_NE(preview->actionInterface(), nullptr);
        EXPECT_TRUE(preview->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    }
}

// The palettes a desktop may give: Fusion's own light one and a dark one.
struct PaletteCase {
    const char* name;
    QPalette palette;
};

std::vector<PaletteCase> fusionPalettes()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return {{"light", fusion->standardPalette()}, {"dark", darkFusionPalette()}};
}

// Restores the application's palette after a test that changes it.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

double textContrast(const QWidget* widget)
{
    const QPalette& colours = widget->palette();
    return ui::contrastRatio(colours.color(widget->foregroundRole()),
                             colours.color(widget->backgroundRole()));
}

TEST(ReadableColours, EveryDesignedTextColourReadsOnBothPalettesAndOnTheBlackStrip)
{
    // The labels' colours of the set list, the links' blue and the browser's
    // size line (red, dark green, yellow), which lies on black.
    const QList<QColor> designed{QColor(0, 0, 192), QColor(0, 0, 255), QColor(0, 128, 0),
                                 QColor(255, 0, 0), QColor(255, 255, 0)};
    QList<QColor> backgrounds{Qt::black};
    for (const PaletteCase& palette : fusionPalettes()) {
        backgrounds << palette.palette.color(QPalette::Window)
                    << palette.palette.color(QPalette::Base);
    }
    for (const QColor& background : backgrounds) {
        for (const QColor& colour : designed) {
            SCOPED_TRACE(
                QStringLiteral("%1 on %2").arg(colour.name(), background.name()).toStdString());
            const QColor shown = ui::readableOn(colour, background);
            EXPECT_GE(ui::contrastRatio(shown, background), ui::readableContrast);
            // A colour that reads already is kept as designed; one that has
            // to change keeps its hue.
            if (ui::contrastRatio(colour, background) >= ui::readableContrast) {
                EXPECT_EQ(shown, colour);
            } else if (colour.hsvSaturation() > 0) {
                EXPECT_NEAR(shown.toHsl().hslHue(), colour.toHsl().hslHue(), 3);
            }
        }
    }
    // The ratio itself, on the known ends: black on white is 21:1, a colour
    // on itself 1:1, the sRGB middle grey on white about 4.48:1.
    EXPECT_NEAR(ui::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(QColor(0, 0, 192), QColor(0, 0, 192)), 1.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
}

TEST_F(AccessTest, TheLabelsAndLinksReadUnderTheLightAndTheDarkPalette)
{
    makeSet(QStringLiteral("Half"));
    makeSet(QStringLiteral("Other"));
    store(QStringLiteral("DefaultLogoSet"), QStringLiteral("Half"));
    for (const PaletteCase& palette : fusionPalettes()) {
        SCOPED_TRACE(palette.name);
        PaletteScope scope(palette.palette);
        ui::MainWindow& w = open();
        for (const char* name : {"NumLogo", "DefaultLogo", "LogoType", "des0", "des1", "des2"}) {
            const auto* label = w.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_GE(textContrast(label), ui::readableContrast) << name;
        }
        // The same after the list shows the current setting (the labels
        // change their texts and colours).
        w.tool(QStringLiteral("ToolShowCurrent"))->trigger();
        for (const char* name : {"NumLogo", "DefaultLogo", "LogoType"}) {
            EXPECT_GE(textContrast(w.findChild<QLabel*>(QString::fromLatin1(name))),
                      ui::readableContrast)
                << name;
        }
        closeWindow();

        RecordingStarter links;
        ui::AboutDialog about(links);
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_GE(textContrast(label), ui::readableContrast)
                    << label->objectName().toStdString();
            }
        }
    }
}

TEST(Icons, DrawnIconsAreSharpAtTwiceTheDensity)
{
    // At 2x the drawing is made at 64 pixels for a 32-pixel place, not a
    // smaller image stretched.
    for (const QString& key : ui::imageListKeys()) {
        SCOPED_TRACE(key.toStdString());
        const QIcon icon = ui::imageListIcon(key);
        ASSERT_FALSE(icon.isNull());
        const QPixmap twice = icon.pixmap(QSize(32, 32), 2.0);
        EXPECT_EQ(twice.size(), QSize(64, 64));
        EXPECT_EQ(twice.devicePixelRatio(), 2.0);
        const QImage stretched = icon.pixmap(QSize(32, 32), 1.0).toImage().scaled(64, 64);
        EXPECT_NE(twice.toImage().convertToFormat(stretched.format()), stretched);
    }
    const QPixmap program = ui::programIcon().pixmap(QSize(64, 64), 2.0);
    EXPECT_EQ(program.size(), QSize(128, 128));
}

} // namespace
} // namespace vistamond::test
