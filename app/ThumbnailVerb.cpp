// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "thumbnail": the desktop's thumbnailer for logo files (see
// data/vistamond.thumbnailer). A file manager runs it as
// `vistamond thumbnail IN OUT SIZE` and shows the PNG it writes: the picture
// as the PC shows it at boot, its width doubled, on a 4:3 screen SIZE pixels
// wide. It opens no machine and writes nothing but OUT.
#include "app/Verb.h"
#include "pictures/AnimatedPng.h"
#include "pictures/BootScreen.h"

#include <QSaveFile>

namespace vistamond::app {

namespace {

// Larger thumbnails than this are not asked for by any file manager; the
// limit keeps a typing error from allocating without bound.
constexpr int maxThumbnailWidth = 4096;

} // namespace

int thumbnailVerb(VerbContext& context)
{
    if (context.arguments.size() != 3) {
        context.err << "vistamond: thumbnail takes a logo file, the PNG to write and its size\n";
        return 2;
    }
    const QString& in = context.arguments[0];
    const QString& out = context.arguments[1];
    bool number = false;
    const int width = context.arguments[2].toInt(&number);
    if (!number || width < 4 || width > maxThumbnailWidth) {
        context.err << "vistamond: the size must be a number from 4 to " << maxThumbnailWidth
                    << "\n";
        return 2;
    }
    const pictures::BootScreen screen = pictures::BootScreen::fromFile(in);
    if (!screen.hasPicture()) {
        context.err << "vistamond: cannot make a thumbnail of " << in << ": " << screen.failure()
                    << "\n";
        return 1;
    }
    // The thumbnailer's size is the larger side; the screen is 4:3.
    const QSize size(width, std::max(1, width * 3 / 4));
    // A single frame is a plain PNG.
    const QByteArray png =
        pictures::encodeAnimatedPng({screen.frameAt(0, size)}, pictures::bootStepMilliseconds);
    if (png.isEmpty()) {
        context.err << "vistamond: cannot make a thumbnail of " << in
                    << ": there is not enough memory for the picture\n";
        return 1;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
        context.err << "vistamond: cannot write " << out << ": " << file.errorString() << "\n";
        return 1;
    }
    return 0;
}

} // namespace vistamond::app
