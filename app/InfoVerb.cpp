// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "info": what the logo browser shows of a picture (its kind and
// width x height x colours) and whether the file is in the logo format. The
// path is a host path.
#include "app/Verb.h"
#include "pictures/BootScreen.h"
#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureOperations.h"

#include <QFile>

namespace vistamond::app {
namespace {

// 2 raised to bits, as the browser writes the colour count.
QString colourCount(qint16 bits)
{
    if (bits >= 0 && bits <= 62) {
        return QString::number(qint64(1) << bits);
    }
    return QStringLiteral("2^%1").arg(bits);
}

} // namespace

int infoVerb(VerbContext& context)
{
    if (context.arguments.size() != 1) {
        context.err << "vistamond: info takes one picture file\n";
        return 2;
    }
    const QString& path = context.arguments[0];
    const pictures::PictureInfo info = pictures::describePicture(path);
    if (!info.readable) {
        context.err << "vistamond: cannot read " << path << ": " << info.failure << "\n";
        return 1;
    }
    QFile file;
    QByteArray head;
    if (pictures::imaging::openPictureFile(path, file) == pictures::imaging::KitError::None) {
        head = file.read(qint64(pictures::logoFileSize) * 4);
    }
    const QString problem = pictures::logoFormatProblem(head);
    QTextStream& out = context.out;
    out << "Kind=" << pictures::kindName(pictures::pictureKind(path)) << "\n";
    out << "Picture=" << info.width << " x " << info.height << " x " << colourCount(info.bits)
        << "\n";
    out << "LogoFormat=" << (problem.isEmpty() ? QStringLiteral("yes") : "no: " + problem) << "\n";
    const pictures::AnimationRange animation = pictures::animationRange(head);
    out << "Animation="
        << (animation.first != 0          ? QStringLiteral("%1-255").arg(animation.first)
            : animation.problem.isEmpty() ? QStringLiteral("none")
                                          : "none: " + animation.problem)
        << "\n";
    return 0;
}

} // namespace vistamond::app
