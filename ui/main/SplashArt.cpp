// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SplashArt.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace vistamond::ui {

namespace {

// Paints a fixed picture into an image in memory, from back to front, so each layer covers part of
// the ones before it: sky, stars, sun, hills, monitors, lettering, frame. The helpers draw with
// the caller's painter; hills() leaves its pen and brush changed, while screen() restores what it
// found. The coordinates are written for this size, so a change here means moving the shapes as
// well.
constexpr int width = 580;
constexpr int height = 370;

void hills(QPainter& p, qreal base, qreal amplitude, qreal phase, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(0, height);
    path.lineTo(0, base);
    // The width is a multiple of the step, so the last of the 30 points falls on the right edge.
    // Otherwise the outline would slope from the last point to the bottom corner.
    for (int x = 0; x <= width; x += 20) {
        const qreal t = x / qreal(width);
        // The weights 0.6 and 0.4 add up to 1, so the line stays within amplitude of base. For
        // base 300, amplitude 16 and phase 0.1, x = 0 gives about 288.
        const qreal y = base - amplitude * (0.6 * std::sin(6.28 * (t * 1.3 + phase)) +
                                            0.4 * std::sin(6.28 * (t * 2.9 + phase * 2)));
        path.lineTo(x, y);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// One of the three screens: a monitor frame around a small picture.
void screen(QPainter& p, QRectF r, const QColor& top, const QColor& bottom, qreal angle)
{
    p.save();
    // The origin goes to the picture's centre and r is centred on it, so the rotation turns the
    // monitor in place instead of swinging it round the image's corner.
    p.translate(r.center());
    p.rotate(angle);
    r.moveCenter(QPointF(0, 0));
    p.setPen(QPen(QColor(20, 20, 40), 2));
    p.setBrush(QColor(210, 210, 220));
    p.drawRoundedRect(r.adjusted(-8, -8, 8, 8), 6, 6);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(r);
    p.setBrush(QColor(255, 214, 90));
    // The land drawn next hides most of this disc. In a 64 by 80 picture it spans y = 9.8 to 30.2,
    // and the land crosses its middle at 14.4.
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.25), r.width() * 0.16,
                  r.width() * 0.16);
    QPainterPath land;
    land.moveTo(r.left(), r.bottom());
    land.lineTo(r.left(), r.bottom() - r.height() * 0.2);
    land.quadTo(r.center().x(), r.bottom() - r.height() * 0.45, r.right(),
                r.bottom() - r.height() * 0.18);
    land.lineTo(r.right(), r.bottom());
    land.closeSubpath();
    p.setBrush(QColor(30, 70, 50));
    p.drawPath(land);
    p.restore();
}

} // namespace

QImage splashPicture()
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(12, 16, 58));
    sky.setColorAt(0.45, QColor(70, 36, 110));
    sky.setColorAt(0.72, QColor(214, 98, 70));
    sky.setColorAt(1.0, QColor(250, 190, 90));
    // A new QImage has undefined pixels, so this opaque fill of the whole area must come first.
    p.fillRect(image.rect(), sky);

    // A few stars in the high, dark part of the sky.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 230, 200));
    for (int i = 0; i < 60; ++i) {
        // The remainders scatter the stars the same way on every run and keep them inside the
        // image. Star 6 lands at 6.5, 40.5 with radius 1.3.
        const qreal x = (i * 97 % 577) + 1.5;
        const qreal y = (i * 53 % 140) + 2.5;
        const qreal r = (i % 3 == 0) ? 1.3 : 0.7;
        p.drawEllipse(QPointF(x, y), r, r);
    }

    QRadialGradient glow(QPointF(410, 300), 200);
    glow.setColorAt(0, QColor(255, 230, 150, 220));
    // Fully transparent at the rim and beyond it, so filling the whole image leaves no visible
    // edge.
    glow.setColorAt(1, QColor(255, 230, 150, 0));
    p.setBrush(glow);
    p.drawRect(image.rect());
    p.setBrush(QColor(255, 220, 120));
    p.drawEllipse(QPointF(410, 300), 58, 58);

    // Far to near: each range starts lower and is darker, and covers the foot of the one behind
    // and of the sun.
    hills(p, 300, 16, 0.1, QColor(120, 50, 80));
    hills(p, 322, 12, 0.6, QColor(70, 30, 70));
    hills(p, 345, 9, 0.3, QColor(30, 18, 45));

    screen(p, QRectF(40, 190, 64, 80), QColor(20, 40, 120), QColor(120, 170, 240), -8);
    screen(p, QRectF(118, 180, 64, 80), QColor(90, 30, 110), QColor(240, 140, 90), 0);
    screen(p, QRectF(196, 190, 64, 80), QColor(10, 10, 30), QColor(60, 60, 140), 8);

    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(64);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    const QRect titleBox(28, 50, 540, 90);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(titleBox.translated(3, 3), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vistamond"));
    QLinearGradient gold(0, 60, 0, 130);
    gold.setColorAt(0, QColor(255, 250, 220));
    gold.setColorAt(1, QColor(255, 190, 80));
    // Text is coloured by the pen, so the gradient has to be the pen's brush.
    p.setPen(QPen(QBrush(gold), 1));
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vistamond"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    p.setFont(subtitle);
    p.setPen(QColor(230, 225, 255));
    p.drawText(QRect(32, 138, 520, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate(
                   "SplashArt", "The start-up, wait and shut-down screens of Windows 95 and 98"));

    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel centres the line on the outermost row and column of pixels, which keeps it
    // sharp under antialiasing.
    p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    p.end();
    return image;
}

} // namespace vistamond::ui
