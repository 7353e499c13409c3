// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshots of docs/screenshots: opens each window on the
// offscreen platform, on a demo machine in a temporary folder, and saves
// what the window shows as a PNG.
#include "core/FileServices.h"
#include "core/Program.h"
#include "core/StartUp.h"
#include "install/MainState.h"
#include "library/LibraryContext.h"
#include "library/ListWindow.h"
#include "library/SetList.h"
#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "ui/browser/PictureActions.h"
#include "ui/browser/SelPictureForm.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/FrmAboutReg.h"
#include "ui/dialogs/FrmOptions.h"
#include "ui/dialogs/FrmView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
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

class NoPictureActions : public ui::PictureActions {
public:
    void runDefaultAction(QWidget*) override {}
    void showOpenWith(QWidget*) override {}
};

// A logo of horizontal bands in the colours given, for the browser's sets.
QByteArray bandedLogo(std::initializer_list<QRgb> colours)
{
    std::vector<quint8> indices(pictures::logoWidth * pictures::logoHeight);
    std::vector<quint8> palette(pictures::logoColours * 4, 0);
    const int bands = int(colours.size());
    int i = 0;
    for (QRgb colour : colours) {
        palette[i * 4] = quint8(qBlue(colour));
        palette[i * 4 + 1] = quint8(qGreen(colour));
        palette[i * 4 + 2] = quint8(qRed(colour));
        ++i;
    }
    for (int y = 0; y < pictures::logoHeight; ++y) {
        std::fill_n(indices.begin() + y * pictures::logoWidth, pictures::logoWidth,
                    quint8(y * bands / pictures::logoHeight));
    }
    return pictures::encodeColormappedBmp(indices, pictures::logoWidth, pictures::logoHeight,
                                          pictures::logoBits, pictures::logoColours, palette);
}

// The logo browser over a small library: a set loaded, a photo previewed
// and placed into the start-up slot.
bool saveBrowser(const QString& folder)
{
    QTemporaryDir dir;
    auto machine = platform::Machine::open(dir.filePath(QStringLiteral("machine")));
    if (!machine) {
        return false;
    }
    core::Program program(machine.value());
    core::establishFolders(program);
    program.settings.LogoPath = QStringLiteral("C:\\Logos\\");
    const QString pictures = QStringLiteral("C:\\My Pictures");
    program.settings.SearchLogoPath = pictures;
    auto write = [&](const QString& path, const QByteArray& bytes) {
        if (auto host = machine->hostPath(path)) {
            QFile file(*host);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
            }
        }
    };
    for (const QString& path :
         {program.settings.LogoPath, program.settings.LogoPath + QStringLiteral("Autumn"),
          program.settings.LogoPath + QStringLiteral("Sunrise.sls"), pictures,
          pictures + QStringLiteral("\\Holidays")}) {
        core::createFolder(program, path);
    }
    const QString autumn = program.settings.LogoPath + QStringLiteral("Autumn\\");
    write(autumn + QStringLiteral("LOGO.SYS"), bandedLogo({0xff8a3b12, 0xffc9641e, 0xffe8a33d}));
    write(autumn + QStringLiteral("LOGOW.SYS"), bandedLogo({0xff5b2a0e, 0xff8a3b12}));
    write(autumn + QStringLiteral("LOGOS.SYS"), bandedLogo({0xff2b1a0a, 0xffc9641e}));
    write(pictures + QStringLiteral("\\Night sky.sys"), bandedLogo({0xff0a1030, 0xff1a2a60}));
    QString photo;
    const QString corpus = qEnvironmentVariable("VISTAMOND_TESTDATA");
    if (QFile source(QDir(corpus).filePath(QStringLiteral("photos/iptc.jpg")));
        !corpus.isEmpty() && source.open(QIODevice::ReadOnly)) {
        photo = QStringLiteral("Harbour.jpg");
        write(pictures + QStringLiteral("\\") + photo, source.readAll());
    }

    library::SetList list;
    list.setItems({{QStringLiteral("Autumn"), QStringLiteral("multilogo")},
                   {QStringLiteral("Sunrise.sls"), QStringLiteral("singlelogo")}});
    list.selectItem(0);
    library::NoListWindow window;
    platform::Trash trash(dir.filePath(QStringLiteral("trash")));
    ui::MessageBoxPrompter prompter;
    library::LibraryContext context{program, list, window, prompter, trash};
    NoPictureActions actions;
    ui::SelPictureForm browser(context, prompter, actions, nullptr);
    browser.Form_Activate();
    if (!photo.isEmpty()) {
        auto* view = browser.findChild<QListWidget*>(QStringLiteral("LogoList"));
        const auto items = view->findItems(photo, Qt::MatchExactly);
        if (!items.isEmpty()) {
            view->setCurrentItem(items.first());
            browser.LogoList_ItemClick(items.first());
            browser.model().AddButton_Click(0);
        }
    }
    return save(&browser, folder, QStringLiteral("browser.png"));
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
    ok &= saveBrowser(folder);

    return ok ? 0 : 1;
}
