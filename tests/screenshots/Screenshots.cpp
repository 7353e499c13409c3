// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshots of docs/screenshots: opens each window on the
// offscreen platform, on a demo machine in a temporary folder, and saves
// what the window shows as a PNG.
#include "core/FileServices.h"
#include "core/Locations.h"
#include "core/Program.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "install/Installing.h"
#include "install/MainState.h"
#include "library/LogoLibrary.h"
#include "library/SetListModel.h"
#include "library/SetListing.h"
#include "pictures/AnimatedLogo.h"
#include "pictures/BootScreen.h"
#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureOperations.h"
#include "pictures/drawing/PictureImages.h"
#include "platform/AttachedMachines.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"
#include "platform/Shell.h"
#include "platform/Trash.h"
#include "resources/Resources.h"
#include "ui/browser/LogoBrowserDialog.h"
#include "ui/common/MessageBoxPrompter.h"
#include "ui/common/PictureBox.h"
#include "ui/common/Translations.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/BootPreviewDialog.h"
#include "ui/dialogs/MachineChooserDialog.h"
#include "ui/dialogs/PictureActionRunner.h"
#include "ui/dialogs/PictureViewDialog.h"
#include "ui/dialogs/PreferencesDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SplashScreen.h"

#include "tests/support/DarkPalette.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

using namespace vistamond;

namespace {

// The main window and the About dialog ask for a starter. This one launches nothing and reports
// failure, so taking pictures never opens another program.
class NoStarter : public platform::ProgramStarter {
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override
    {
        return false;
    }
};

// The offscreen platform draws no window decorations, so a window that has
// a frame gets a plain one drawn around it, with its title, as a desktop
// would show it; borderless windows are saved as they are.
QImage withFrame(QWidget* window, const QPixmap& client)
{
    if (window->windowFlags() & Qt::FramelessWindowHint) {
        return client.toImage();
    }
    const int border = 1;
    const int titleHeight = 24;
    // Under a scale factor (QT_SCALE_FACTOR=2) the grab has more pixels than
    // the window has points; the frame is drawn at the same density.
    const qreal density = client.devicePixelRatio();
    // The grab's size is in pixels: 1120 x 840 at density 2 is a window of 560 x 420 points.
    const QSize points = (QSizeF(client.size()) / density).toSize();
    const int width = points.width() + 2 * border;
    // The title bar stands in for the top border, so the height grows by 24 + 1 and the width by 1
    // on each side. A window of 560 x 420 points gives 562 x 445 points, or 1124 x 890 pixels at
    // density 2.
    QImage framed(QSize(width, points.height() + titleHeight + border) * density,
                  QImage::Format_RGB32);
    // Has to be set before the painter begins; from then on the coordinates below are points,
    // whatever the density.
    framed.setDevicePixelRatio(density);
    // This fill is what shows as title bar and border, since the client picture covers the rest.
    framed.fill(QColor(60, 64, 72));
    QPainter painter(&framed);
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, width - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window->windowTitle());
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(QRect(8, 0, width - 16, titleHeight), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("\u2715"));
    painter.drawPixmap(border, titleHeight, client);
    return framed;
}

bool save(QWidget* window, const QString& folder, const QString& name)
{
    // The window stays shown afterwards, so a caller can change it and save it again under another
    // name.
    window->show();
    // Handles the pending show and layout events, so the grab sees the window in its final state.
    QApplication::processEvents();
    const QImage picture = withFrame(window, window->grab());
    const QString path = QDir(folder).filePath(name);
    // The format follows from the ending of the name, hence the .png in the names passed in.
    const bool ok = picture.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << "\n";
    return ok;
}

// A picture for the sample library: a sky, a sun over hills and a title.
QByteArray samplePicture(const QString& title, QColor top, QColor bottom, QColor land)
{
    QImage image(320, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 100));
    p.drawEllipse(QPointF(220, 250), 46, 46);
    // Runs from the bottom left corner up to the skyline, along one curve to the right edge and
    // back down. It is filled after the sun, so the land hides the sun's lower edge.
    QPainterPath hill;
    hill.moveTo(0, 400);
    hill.lineTo(0, 280);
    hill.cubicTo(90, 230, 200, 330, 320, 270);
    hill.lineTo(320, 400);
    hill.closeSubpath();
    p.setBrush(land);
    p.drawPath(hill);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRect(0, 40, 320, 60), Qt::AlignCenter, title);
    // Ends the drawing before the image is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer, unlike a file, has no ending to take it from.
    image.save(&buffer, "BMP");
    return bytes;
}

// A demo machine with a small library: every set holds its three screens.
struct SampleMachine {
    // Declared first so that it is destroyed last: the trash, the program and the machine go
    // before the folder their files are in is deleted.
    QTemporaryDir folder;
    // Empty until make() has opened the machine, as are the two pointers below.
    std::optional<platform::Machine> machine;
    std::unique_ptr<core::Program> program;
    std::unique_ptr<platform::Trash> trash;

    // A logo file made from a picture the way the logo browser makes one.
    void writeLogo(const QString& path, const QByteArray& picture)
    {
        // Each logo passes through this same file: the picture is written over the one before and
        // converted at once. The path needs the program's Windows folder, so make() must have
        // created the program first.
        const QString source = program->windowsFolder + QStringLiteral("TEMP\\sample.bmp");
        (void)platform::writeFile(*machine, source, picture);
        pictures::convertToLogo(*machine, source, path);
    }

    // Gives false only when the machine can't be opened. The steps build on each other: the
    // program needs the machine, and the logos need the program's folders.
    bool make()
    {
        auto opened = platform::Machine::open(folder.filePath(QStringLiteral("machine")));
        if (!opened) {
            return false;
        }
        machine.emplace(std::move(opened).value());
        program = std::make_unique<core::Program>(*machine);
        core::establishFolders(*program);
        trash = std::make_unique<platform::Trash>(folder.filePath(QStringLiteral("Trash")));
        (void)platform::writeFile(*machine, program->helpFile, resources::helpDocument());
        struct Sample {
            const char* name;
            QColor top, bottom, land;
        };
        // The name becomes the set's folder, and the three colours are shared by its three
        // screens.
        const Sample samples[] = {
            {"Aurora", QColor(10, 20, 60), QColor(40, 160, 130), QColor(20, 40, 40)},
            {"Desert Dawn", QColor(90, 40, 120), QColor(250, 170, 90), QColor(180, 110, 50)},
            {"Harbour Night", QColor(5, 5, 30), QColor(40, 50, 120), QColor(15, 15, 30)},
            {"Meadow", QColor(90, 160, 240), QColor(200, 230, 255), QColor(60, 150, 60)},
            {"Original Logos", QColor(20, 60, 160), QColor(120, 180, 250), QColor(40, 90, 60)},
        };
        const char* members[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
        const char* screens[] = {"Starting", "Please wait", "Goodbye"};
        for (const Sample& sample : samples) {
            for (int slot = 0; slot < 3; ++slot) {
                // The path is the set's folder and the member's name, such as Aurora\LOGO.SYS
                // below the program folder. The part before the last backslash is the folder,
                // which has to exist before the logo is written.
                const QString path = program->programFolder + QString::fromLatin1(sample.name) +
                                     QLatin1Char('\\') + QString::fromLatin1(members[slot]);
                (void)platform::createFolders(*machine, path.left(path.lastIndexOf('\\')));
                // The factors are 100, 140 and 180, where 100 leaves a colour as it is. The
                // brightness of 240 in Meadow's sky falls to about 171 and then 133, which sets
                // the three screens of a set apart.
                QColor top = sample.top.darker(100 + 40 * slot);
                writeLogo(path, samplePicture(QString::fromLatin1(screens[slot]), top,
                                              sample.bottom, sample.land));
            }
        }
        // A single-logo set, with the logo folder's shared screens.
        const QString single = program->programFolder + QStringLiteral("Sunflower.sls\\");
        (void)platform::createFolders(*machine, single.left(single.size() - 1));
        // LOGO.SYS is the only file this set gets of its own.
        writeLogo(single + QStringLiteral("LOGO.SYS"),
                  samplePicture(QStringLiteral("Sunflower"), QColor(250, 200, 40),
                                QColor(255, 240, 180), QColor(90, 140, 30)));
        return true;
    }
};

// The main window in list and report view, and the full-size view of the
// start-up screen, over the sample library with "Aurora" installed.
// With dark set, only the list view under the name main-window-dark.png.
bool saveMainWindow(const QString& folder, bool dark = false)
{
    // Declared before the window so that it outlives it: the window works on the sample's program
    // and trash.
    SampleMachine sample;
    if (!sample.make()) {
        return false;
    }
    NoStarter starter;
    ui::MainWindow window(*sample.program, starter, *sample.trash);
    // The window gets an empty callback for ending the program, as this process has more pictures
    // to take.
    window.setEndProgram([] {});
    window.initialize();
    window.show();
    QApplication::processEvents();
    // installSelected() takes no name and works on the selection, so the set is selected first.
    window.library().selectByName(QStringLiteral("Aurora"));
    window.installer().installSelected();
    if (dark) {
        return save(&window, folder, QStringLiteral("main-window-dark.png"));
    }
    bool ok = save(&window, folder, QStringLiteral("main-window-list.png"));
    window.applyViewMode(1);
    window.library().selectByName(QStringLiteral("Desert Dawn"));
    // A failed picture makes the result false but doesn't stop the ones after it.
    ok &= save(&window, folder, QStringLiteral("main-window-report.png"));

    ui::PictureViewDialog view;
    // The file comes from the tag of the window's first preview, so the window has to be set up
    // before this view can be filled.
    pictures::loadFullSize(*sample.machine, window.previews()[0]->tag(), view.picture()->canvas());
    view.fitToPreview();
    ok &= save(&view, folder, QStringLiteral("full-size-view.png"));
    return ok;
}

// Plays both parts the Preferences dialog needs behind it, which is why the context below is given
// the same object twice. There is no main window here to pass a change on to.
class NoOwner : public ui::PreferencesOwner, public core::PictureActionCaption {
public:
    void setCustomProgramCaption(const QString&) override {}
    void rebuildSetList() override {}
};

// The four pages of the Preferences dialog, over a demo machine.
bool savePreferences(const QString& folder)
{
    // A bare machine is enough, since no page here needs the sample library.
    QTemporaryDir machineFolder;
    auto machine = platform::Machine::open(machineFolder.filePath(QStringLiteral("machine")));
    if (!machine) {
        return false;
    }
    core::Program program(machine.value());
    core::establishFolders(program);
    // A reference into the program, so these values are in place when the dialog is built from it
    // further down.
    core::Settings& settings = program.settings;
    settings.logoPath = program.programFolder;
    settings.startUpDrive = QStringLiteral("C:\\");
    settings.customProgramName = QStringLiteral("GIMP");
    settings.customProgramPath = QStringLiteral("Z:\\usr\\bin\\gimp");
    settings.showSplashScreen = true;
    settings.deleteInTheRecycleBin = true;
    settings.confirmSetDelete = true;
    settings.confirmKindChange = true;
    install::MainState state;
    ui::MessageBoxPrompter prompter;
    NoOwner owner;
    ui::PreferencesDialog dialog(
        ui::PreferencesContext{program, state, prompter, owner, owner, nullptr});
    bool ok = true;
    const char* names[] = {"preferences-general.png", "preferences-confirmations.png",
                           "preferences-images.png", "preferences-startup.png"};
    // The page number is the index of both the tab and the file name, so the names must stay in
    // the order of the tabs.
    for (int page = 0; page < 4; ++page) {
        dialog.show();
        // The tabs are found by object name and the pointer is used unchecked; renaming TabStrip1
        // in the dialog means changing it here and in saveMachineChooser().
        dialog.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(page);
        ok &= save(&dialog, folder, QString::fromLatin1(names[page]));
    }
    return ok;
}

// A mounted Windows 98 drive in a folder: MSDOS.SYS naming the Windows
// folder, and WIN.COM in it.
QString makeWindows98Drive(const QString& root)
{
    // mkpath() creates the folders above as well, so WINDOWS exists when WIN.COM is written into
    // it.
    QDir().mkpath(root + QStringLiteral("/WINDOWS/Start Menu/Programs/StartUp"));
    QFile boot(root + QStringLiteral("/MSDOS.SYS"));
    if (!boot.open(QIODevice::WriteOnly)) {
        // An empty path tells the caller that the drive could not be made; otherwise the root
        // comes back as it was given.
        return {};
    }
    boot.write("[Paths]\r\nWinDir=C:\\WINDOWS\r\nWinBootDir=C:\\WINDOWS\r\n"
               "HostWinBootDrv=C\r\n\r\n[Options]\r\nBootGUI=1\r\nLogo=1\r\n");
    QFile win(root + QStringLiteral("/WINDOWS/WIN.COM"));
    if (!win.open(QIODevice::WriteOnly)) {
        return {};
    }
    // Both files are closed, and so written out, when the function returns, which is before the
    // caller attaches the drive.
    win.write("MZ");
    return root;
}

// The machine chooser with two attached drives, and the start-up page of
// the Preferences dialog on one of them, where the sibling tools are not
// inside that Windows.
bool saveMachineChooser(const QString& folder)
{
    QTemporaryDir home;
    // Both variables point into the temporary folder while this function runs, so the demo drives
    // are not registered among the user's own machines. They have to be changed before the first
    // call that attaches or looks up a machine.
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    bool ok = true;
    for (const char* name : {"WIN98", "WIN95-CF"}) {
        const QString drive = makeWindows98Drive(home.filePath(QString::fromLatin1(name)));
        // A drive that could not be made is not attached. No name is passed, and the code below
        // finds the machine under WIN98, the name of its folder.
        ok &= !drive.isEmpty() && platform::attachMachine(drive, {}, core::settingsKeyPath).ok();
    }
    ui::MessageBoxPrompter prompter;
    {
        // The block ends the chooser before one of its machines is opened below.
        ui::MachineChooserDialog chooser(platform::Machine::defaultMachineFolder(), prompter);
        chooser.selectMachine(QStringLiteral("WIN98"));
        ok &= save(&chooser, folder, QStringLiteral("machine-chooser.png"));
    }
    auto machine =
        platform::Machine::open(platform::attachedMachineFolder(QStringLiteral("WIN98")));
    if (machine) {
        core::Program program(machine.value());
        core::establishFolders(program);
        // savePreferences() doesn't set this folder; here it is looked up in the attached Windows,
        // after the program's folders are established.
        program.startupFolder = core::startupFolder(program);
        program.settings.startUpDrive = QStringLiteral("C:\\");
        install::MainState state;
        NoOwner owner;
        ui::PreferencesDialog dialog(
            ui::PreferencesContext{program, state, prompter, owner, owner, nullptr});
        dialog.show();
        // Page 3 is the start-up page, as in the list of names in savePreferences().
        dialog.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(3);
        ok &= save(&dialog, folder, QStringLiteral("preferences-startup-attached.png"));
    } else {
        ok = false;
    }
    // The pictures after this one, and the German round, have to start from the user's environment
    // again. A variable that wasn't set comes back empty, which the XDG rules treat the same.
    qputenv("XDG_DATA_HOME", savedData);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    return ok;
}

// The browser needs an object for its picture actions; none is triggered while the pictures are
// taken.
class NoPictureActions : public ui::PictureActions {
public:
    void runDefaultAction(QWidget*) override {}
    void showOpenWith(QWidget*, const QList<QAction*>&, std::optional<QPoint>) override {}
};

// A logo of horizontal bands in the colours given, for the browser's sets.
QByteArray bandedLogo(std::initializer_list<QRgb> colours)
{
    // One byte for each pixel, holding the number of its band, which is also the number of its
    // palette entry.
    std::vector<quint8> indices(pictures::logoWidth * pictures::logoHeight);
    // Four bytes for each colour. Entries beyond the bands stay black, and there may be no more
    // bands than logoColours.
    std::vector<quint8> palette(pictures::logoColours * 4, 0);
    const int bands = int(colours.size());
    int i = 0;
    for (QRgb colour : colours) {
        // A BMP palette stores blue, green, red and a spare byte, so the order is turned round
        // here. The alpha of the colours passed in is dropped.
        palette[i * 4] = quint8(qBlue(colour));
        palette[i * 4 + 1] = quint8(qGreen(colour));
        palette[i * 4 + 2] = quint8(qRed(colour));
        ++i;
    }
    for (int y = 0; y < pictures::logoHeight; ++y) {
        // Integer division spreads the rows evenly: with a height of 400 and three bands, rows 0
        // to 133 get 0, rows 134 to 266 get 1 and the rest 2. The last row stays below the number
        // of bands.
        std::fill_n(indices.begin() + y * pictures::logoWidth, pictures::logoWidth,
                    quint8(y * bands / pictures::logoHeight));
    }
    return pictures::imaging::encodeColormappedBmp(indices, pictures::logoWidth,
                                                   pictures::logoHeight, pictures::logoBits,
                                                   pictures::logoColours, palette);
}

// The logo browser over a small library: a set loaded, a photo previewed
// and placed into the start-up slot with the moving bar; and the boot
// preview of that slot, as its pop-up's "Boot preview" opens it. With dark
// set, only the browser under the name browser-dark.png.
bool saveBrowser(const QString& folder, bool dark = false)
{
    QTemporaryDir dir;
    auto machine = platform::Machine::open(dir.filePath(QStringLiteral("machine")));
    if (!machine) {
        return false;
    }
    core::Program program(machine.value());
    core::establishFolders(program);
    program.settings.logoPath = QStringLiteral("C:\\Logos\\");
    const QString pictures = QStringLiteral("C:\\My Pictures");
    program.settings.searchLogoPath = pictures;
    // Takes a path of the machine and writes to the host file behind it. A path that can't be
    // mapped or opened is passed over without a message, and opening a file doesn't create its
    // folder, so the folders are made before the first call.
    auto write = [&](const QString& path, const QByteArray& bytes) {
        if (auto host = machine->hostPath(path)) {
            QFile file(*host);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
            }
        }
    };
    // Parents are listed before the folders inside them.
    for (const QString& path :
         {program.settings.logoPath, program.settings.logoPath + QStringLiteral("Autumn"),
          program.settings.logoPath + QStringLiteral("Sunrise.sls"), pictures,
          pictures + QStringLiteral("\\Holidays")}) {
        platform::createFolder(program.machine, path);
    }
    const QString autumn = program.settings.logoPath + QStringLiteral("Autumn\\");
    write(autumn + QStringLiteral("LOGO.SYS"), bandedLogo({0xff8a3b12, 0xffc9641e, 0xffe8a33d}));
    write(autumn + QStringLiteral("LOGOW.SYS"), bandedLogo({0xff5b2a0e, 0xff8a3b12}));
    write(autumn + QStringLiteral("LOGOS.SYS"), bandedLogo({0xff2b1a0a, 0xffc9641e}));
    write(pictures + QStringLiteral("\\Night sky.sys"), bandedLogo({0xff0a1030, 0xff1a2a60}));
    QString photo;
    // The photo is optional. Without the test data the browser is saved with just the loaded set,
    // and its boot preview is left out.
    const QString corpus = qEnvironmentVariable("VISTAMOND_TESTDATA");
    // The test for an empty corpus comes before the open, since the path would otherwise be
    // relative to the working folder.
    if (QFile source(QDir(corpus).filePath(QStringLiteral("photos/iptc.jpg")));
        !corpus.isEmpty() && source.open(QIODevice::ReadOnly)) {
        photo = QStringLiteral("Harbour.jpg");
        write(pictures + QStringLiteral("\\") + photo, source.readAll());
    }

    platform::Trash trash(dir.filePath(QStringLiteral("trash")));
    ui::MessageBoxPrompter prompter;
    library::LogoLibrary context(program, prompter, trash);
    // The list is filled by hand instead of being read from the folders, so names and kinds have
    // to match what was created above.
    context.model().setItems({{QStringLiteral("Autumn"), QStringLiteral("multilogo")},
                              {QStringLiteral("Sunrise.sls"), QStringLiteral("singlelogo")}});
    // Selected before the browser is built and activated, so that Autumn is the set it loads.
    context.select(0);
    NoPictureActions actions;
    ui::LogoBrowserDialog browser(context, prompter, actions, nullptr);
    browser.activate();
    if (!photo.isEmpty()) {
        auto* view = browser.findChild<QListView*>(QStringLiteral("LogoList"));
        // Negative when the browser doesn't list the photo; the slots then keep the logos of the
        // set.
        const int row = browser.model().files().rowOf(photo);
        if (row >= 0) {
            // The view and the model are both told: this marks the row in the list, and
            // previewEntry() loads the picture. Placing takes what is previewed, and the motion
            // applies to the slot just filled, so the order matters.
            view->setCurrentIndex(view->model()->index(row, 0));
            browser.model().previewEntry(row);
            browser.model().placePreview(0);
            browser.model().chooseStartupMotion(pictures::LogoMotion::AnimatedBar);
        }
    }
    if (dark) {
        return save(&browser, folder, QStringLiteral("browser-dark.png"));
    }
    bool ok = save(&browser, folder, QStringLiteral("browser.png"));
    // Read only now, because placing the photo may have given the slot another file.
    const QString startup = browser.model().slot(0).file;
    if (auto host = machine->hostPath(startup); host && !photo.isEmpty()) {
        ui::BootPreviewDialog preview(pictures::BootScreen::fromFile(*host),
                                      QStringLiteral("LOGO.SYS"), &browser);
        // The height is 420 plus what the preferred height has over the minimum: hints of 500 and
        // 460 give 460.
        preview.resize(560, 420 + preview.sizeHint().height() - preview.minimumSizeHint().height());
        ok &= save(&preview, folder, QStringLiteral("browser-boot-preview.png"));
    }
    return ok;
}

// The boot preview of a start-up screen given the moving bar, and a strip
// of the bottom of its first frames, one above the other, to show the bar
// travelling.
bool saveBootPreview(const QString& folder)
{
    const QImage picture =
        QImage::fromData(samplePicture(QStringLiteral("Vistamond"), QColor(40, 60, 150),
                                       QColor(230, 140, 90), QColor(40, 90, 50)));
    const pictures::LogoFile logo = pictures::animatedLogoFromPicture(pictures::blockOf(picture));
    // The bytes are used only after this check, as a failed conversion has no logo to show.
    if (!logo.ok()) {
        return false;
    }
    const pictures::BootScreen screen = pictures::BootScreen::fromBytes(logo.bytes);
    ui::BootPreviewDialog dialog(screen, QStringLiteral("LOGO.SYS"));
    dialog.resize(560, 420 + dialog.sizeHint().height() - dialog.minimumSizeHint().height());
    bool ok = save(&dialog, folder, QStringLiteral("boot-preview.png"));

    const int frames = 5;
    const int band = 48;
    const int gap = 4;
    // Five bands with four gaps between them: 5 * 48 + 4 * 4 = 256 rows.
    QImage strip(pictures::bootFrameSize.width(), frames * band + (frames - 1) * gap,
                 QImage::Format_RGB32);
    // Shows through as the grey lines between the bands.
    strip.fill(QColor(128, 128, 128));
    QPainter painter(&strip);
    for (int i = 0; i < frames; ++i) {
        // Takes every second frame, 0, 2, 4, 6 and 8, so the bar moves further from one band to
        // the next.
        const QImage frame = pictures::imageOf(screen.frameAt(i * 2));
        // Copies the lowest 48 rows of the frame. The bands start at 0, 52, 104, 156 and 208, and
        // the last one ends exactly at 256.
        painter.drawImage(QPoint(0, i * (band + gap)),
                          frame.copy(0, frame.height() - band, frame.width(), band));
    }
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("boot-preview-frames.png"));
    const bool written = strip.save(path);
    // The strip is an image and not a window, so it can't go through save() and reports its result
    // here in the same words.
    QTextStream(stdout) << (written ? "wrote " : "could not write ") << path << "\n";
    return ok && written;
}

} // namespace

// Returns 0 when every picture was written, 1 when something failed and 2 for wrong arguments.
int main(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first. It also
    // replaces a value set by the user.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool dark = arguments.contains(QStringLiteral("--palette=dark"));
    // Arguments that start with a dash don't count as folders: "--palette=dark out" leaves just
    // "out". None or several folders lead to the usage line.
    const QStringList folders = arguments.filter(QRegularExpression(QStringLiteral("^[^-]")));
    if (folders.size() != 1) {
        std::fputs("usage: screenshots [--palette=dark] OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = folders.first();
    QDir().mkpath(folder);
    bool ok = true;

    if (dark) {
        // The main window and the logo browser under a dark desktop theme.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Set after the style, so that these colours apply over the style's own, and before any
        // window is built.
        QApplication::setPalette(test::darkFusionPalette());
        ok &= saveMainWindow(folder, true);
        ok &= saveBrowser(folder, true);
        return ok ? 0 : 1;
    }

    // Declared before the dialog that uses it, so it is still there when the dialog is destroyed.
    NoStarter starter;
    ui::AboutDialog about(starter);
    ok &= save(&about, folder, QStringLiteral("about.png"));
    ui::SplashScreen splash;
    ok &= save(&splash, folder, QStringLiteral("splash.png"));
    ok &= saveMainWindow(folder);
    ok &= savePreferences(folder);
    ok &= saveMachineChooser(folder);
    ok &= saveBrowser(folder);
    ok &= saveBootPreview(folder);

    // The same windows in German, whose longer words show whether every
    // text still fits its control.
    if (ui::installTranslations(QLocale(QLocale::German, QLocale::Germany))) {
        // The German pictures keep their file names and are told apart by this subfolder. The
        // translation is installed before the windows are built, so they are created with German
        // texts.
        const QString german = folder + QStringLiteral("/de");
        QDir().mkpath(german);
        ok &= saveMainWindow(german);
        ok &= savePreferences(german);
        ok &= saveMachineChooser(german);
        ok &= saveBrowser(german);
        ui::removeTranslations();
    } else {
        // A missing translation makes the run fail, but the English pictures have been written by
        // then.
        std::fputs("screenshots: the German translation is missing\n", stderr);
        ok = false;
    }

    return ok ? 0 : 1;
}
