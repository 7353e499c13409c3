// SPDX-License-Identifier: GPL-3.0-or-later
// The verb "preview": a logo file as the PC shows it at start-up, in the
// boot preview window, its first frames written as PNG files so that they
// can be looked at without a display, or one whole turn of its animation as
// an animated PNG to share. The paths are host paths.
#include "app/PreviewVerb.h"

#include "app/Verb.h"
#include "pictures/AnimatedPng.h"
#include "pictures/BootScreen.h"
#ifndef VISTAMOND_WINDOWLESS
#include "ui/dialogs/BootPreviewDialog.h"

#include <QApplication>
#endif
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vistamond::app {
namespace {

// More frames than this would be over two hours of rotation; a request
// for them is a typing error rather than a wish.
constexpr int maxFrames = 9999;

struct PreviewRequest {
    QString file;
    int frames = 0; // 0: open the window
    QString out;
    QString animation; // the animated PNG to write, with --animation
    QString error;     // why the words are not a request
};

PreviewRequest parseRequest(const QStringList& words)
{
    PreviewRequest request;
    bool framesGiven = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == u"--frames" || word == u"--out" || word == u"--animation") {
            if (i + 1 >= words.size()) {
                request.error = QStringLiteral("%1 needs a value").arg(word);
                return request;
            }
            const QString& value = words[++i];
            if (word == u"--out") {
                request.out = value;
                continue;
            }
            if (word == u"--animation") {
                request.animation = value;
                continue;
            }
            bool number = false;
            request.frames = value.toInt(&number);
            framesGiven = true;
            if (!number || request.frames < 1 || request.frames > maxFrames) {
                request.error =
                    QStringLiteral("--frames needs a number from 1 to %1").arg(maxFrames);
                return request;
            }
        } else if (request.file.isEmpty()) {
            request.file = word;
        } else {
            request.error = QStringLiteral("preview takes one logo file");
            return request;
        }
    }
    if (request.file.isEmpty()) {
        request.error = QStringLiteral("preview takes one logo file");
    } else if (framesGiven != !request.out.isEmpty()) {
        request.error = QStringLiteral("--frames and --out go together");
    } else if (framesGiven && !request.animation.isEmpty()) {
        request.error = QStringLiteral("--animation writes one file; --frames writes many");
    }
    return request;
}

QString animationText(const pictures::BootScreen& screen)
{
    if (screen.isAnimated()) {
        return QStringLiteral("%1-255").arg(screen.firstAnimated());
    }
    if (!screen.stillReason().isEmpty()) {
        return "none: " + screen.stillReason();
    }
    return QStringLiteral("none");
}

int writeFrames(VerbContext& context, const pictures::BootScreen& screen,
                const PreviewRequest& request)
{
    QDir out(request.out);
    if (!out.mkpath(QStringLiteral("."))) {
        context.err << "vistamond: cannot make the folder " << request.out << "\n";
        return 1;
    }
    for (int step = 0; step < request.frames; ++step) {
        const QString name = QStringLiteral("frame-%1.png").arg(step, 4, 10, QLatin1Char('0'));
        const QByteArray png =
            pictures::encodeAnimatedPng({screen.frameAt(step)}, pictures::bootStepMilliseconds);
        QSaveFile file(out.filePath(name));
        if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size() ||
            !file.commit()) {
            context.err << "vistamond: cannot write " << out.filePath(name) << "\n";
            return 1;
        }
    }
    const QSize size = pictures::bootFrameSize;
    context.out << "Frames=" << request.frames << "\n";
    context.out << "FrameSize=" << size.width() << " x " << size.height() << "\n";
    context.out << "StepMilliseconds=" << pictures::bootStepMilliseconds << "\n";
    context.out << "Animation=" << animationText(screen) << "\n";
    return 0;
}

int writeAnimation(VerbContext& context, const pictures::BootScreen& screen,
                   const PreviewRequest& request)
{
    const QList<pictures::imaging::RgbBlock> frames = pictures::bootAnimationFrames(screen);
    const QByteArray png = pictures::encodeAnimatedPng(frames, pictures::bootStepMilliseconds);
    QSaveFile file(request.animation);
    if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size() ||
        !file.commit()) {
        context.err << "vistamond: cannot write " << request.animation << ": " << file.errorString()
                    << "\n";
        return 1;
    }
    const QSize size = pictures::bootFrameSize;
    context.out << "Frames=" << frames.size() << "\n";
    context.out << "FrameSize=" << size.width() << " x " << size.height() << "\n";
    context.out << "StepMilliseconds=" << pictures::bootStepMilliseconds << "\n";
    context.out << "Animation=" << animationText(screen) << "\n";
    return 0;
}

} // namespace

bool verbOpensWindow(const CommandLine& commandLine)
{
    if (commandLine.verb != u"preview") {
        return false;
    }
    // Wrong words are answered on the terminal, with or without a display.
    const PreviewRequest request = parseRequest(commandLine.arguments);
    return request.error.isEmpty() && request.frames == 0 && request.animation.isEmpty();
}

QString windowUnavailableReason()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return QStringLiteral(
            "there is no display to open the preview on; --frames N --out DIR writes its "
            "frames as PNG files instead");
    }
    return {};
}

int previewVerb(VerbContext& context)
{
    const PreviewRequest request = parseRequest(context.arguments);
    if (!request.error.isEmpty()) {
        context.err << "vistamond: " << request.error << "\n";
        return 2;
    }
    const pictures::BootScreen screen = pictures::BootScreen::fromFile(request.file);
    if (!screen.hasPicture()) {
        context.err << "vistamond: cannot preview " << request.file << ": " << screen.failure()
                    << "\n";
        return 1;
    }
    if (request.frames > 0) {
        return writeFrames(context, screen, request);
    }
    if (!request.animation.isEmpty()) {
        return writeAnimation(context, screen, request);
    }
#ifdef VISTAMOND_WINDOWLESS
    // The verbs' part hands a request for the window to the windows' part
    // before it starts, so this is never reached there.
    context.err << "vistamond: the preview window needs the windows' part\n";
    return 1;
#else
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        context.err << "vistamond: the preview window needs a windowing application\n";
        return 1;
    }
    ui::BootPreviewDialog dialog(screen, QFileInfo(request.file).fileName());
    dialog.exec();
    return 0;
#endif
}

} // namespace vistamond::app
