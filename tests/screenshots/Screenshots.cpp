// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshots of docs/screenshots: opens each window on the
// offscreen platform, on a demo machine in a temporary folder, and saves
// what the window shows as a PNG.
#include "core/Program.h"
#include "core/StartUp.h"
#include "install/MainState.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/FrmAboutReg.h"
#include "ui/dialogs/FrmOptions.h"
#include "ui/dialogs/FrmView.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace vistamond;

namespace {

class NoStarter : public platform::ProgramStarter {
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override
    {
        return false;
    }
};

// A window's picture with its frame, as a desktop would draw a plain title
// bar over it: the offscreen platform draws no decorations of its own.
bool save(QWidget* window, const QString& folder, const QString& name)
{
    window->show();
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    const QString path = QDir(folder).filePath(name);
    const bool ok = picture.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << "\n";
    return ok;
}

class NoOwner : public ui::PreferencesOwner {
public:
    void setCustomProgramCaption(const QString&) override {}
    void rebuildSetList() override {}
};

// The four pages of the Preferences dialog, over a demo machine.
bool savePreferences(const QString& folder)
{
    QTemporaryDir machineFolder;
    auto machine = platform::Machine::open(machineFolder.filePath(QStringLiteral("machine")));
    if (!machine)
        return false;
    core::Program program(machine.value());
    core::establishFolders(program);
    core::Settings& settings = program.settings;
    settings.LogoPath = program.programFolder;
    settings.StartUpDrive = QStringLiteral("C:\\");
    settings.CustomProgName = QStringLiteral("GIMP");
    settings.CustomProgPath = QStringLiteral("Z:\\usr\\bin\\gimp");
    settings.ShowSplashScreen = 1;
    settings.DeleteInTheRecycleBin = 1;
    settings.ConfirmLogosetDelete = 1;
    settings.ConfirmLogoTypeChange = 1;
    install::MainState state;
    ui::MessageBoxPrompter prompter;
    NoOwner owner;
    ui::FrmOptions dialog(ui::PreferencesContext{program, state, prompter, owner, nullptr});
    bool ok = true;
    const char* names[] = {"preferences-general.png", "preferences-confirmations.png",
                           "preferences-images.png", "preferences-startup.png"};
    for (int page = 0; page < 4; ++page) {
        dialog.show();
        dialog.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(page);
        ok &= save(&dialog, folder, QString::fromLatin1(names[page]));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: screenshots OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;

    NoStarter starter;
    ui::FrmAboutReg about(starter);
    ok &= save(&about, folder, QStringLiteral("about.png"));
    ok &= savePreferences(folder);

    return ok ? 0 : 1;
}
