// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshots of docs/screenshots: opens each window on the
// offscreen platform, on a demo machine in a temporary folder, and saves
// what the window shows as a PNG.
#include "platform/Shell.h"
#include "ui/common/PictureBox.h"
#include "ui/dialogs/FrmAboutReg.h"
#include "ui/dialogs/FrmView.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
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

    return ok ? 0 : 1;
}
