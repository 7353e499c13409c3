// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "convert": turns a BMP, GIF or JPG picture into a logo file, as
// the logo browser does when a picture is placed in a slot. Paths are host
// paths; the source's kind is told by the last four characters of its name.
// With --animated-bar the start-up screen gets a moving bar.
#include "app/Verb.h"
#include "pictures/AnimatedLogo.h"
#include "pictures/ImagingKit.h"
#include "pictures/PictureOperations.h"

namespace vistamond::app {

int convertVerb(VerbContext& context)
{
    QStringList paths = context.arguments;
    const bool animated = paths.removeAll(QStringLiteral("--animated-bar")) > 0;
    if (paths.size() != 2) {
        context.err << "vistamond: convert takes a source picture and a destination file\n";
        return 2;
    }
    const QString& source = paths[0];
    const QString& destination = paths[1];
    const pictures::LogoFile logo = pictures::makeLogoFileWithMotion(
        source, source, animated ? pictures::LogoMotion::AnimatedBar : pictures::LogoMotion::Still);
    if (!logo.ok()) {
        context.err << "vistamond: cannot convert " << source << ": " << logo.failure << "\n";
        return 1;
    }
    QString failure;
    if (!pictures::imaging::writeFileReplacing(destination, logo.bytes, &failure)) {
        context.err << "vistamond: cannot write " << destination << ": " << failure << "\n";
        return 1;
    }
    return 0;
}

} // namespace vistamond::app
