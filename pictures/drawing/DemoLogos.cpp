// SPDX-License-Identifier: GPL-3.0-or-later
// The demo machine's three screens: a day sky for the start-up, a dusk for
// the wait and a night for the shut-down, each with its caption. They are
// painted with shapes only, and the captions with a small dot font of our
// own, so that drawing them needs no font files and no display: the verbs
// run with a plain QCoreApplication.
#include "pictures/drawing/DemoLogos.h"

#include "pictures/ImagingKit.h"
#include "pictures/LogoFormat.h"
#include "pictures/PictureOperations.h"
#include "pictures/drawing/PictureImages.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace vistamond::pictures {
namespace {

// Paints three fixed pictures and stores them as logo files on a machine's drives. writeDemoLogos
// runs the work: for each screen drawDemoScreen paints an image, blockOf turns it into pixels,
// logoFileFromPicture reduces those to file bytes and platform::writeFile stores them. Each scene
// is painted from back to front, sky first and captions last, because later shapes cover earlier
// ones. The helpers share one QPainter, and those that need a pen or brush set their own, so none
// relies on what an earlier one left behind.
constexpr int screenWidth = 640;
// The scenes place their lights, clouds and captions by fixed coordinates meant for this size;
// only the sky, the ridges' outer edges and the spread of the stars follow these constants.
constexpr int screenHeight = 480;

// The dot font: each glyph is 9 rows of 5 columns ('#' is a dot); rows 0-6
// hold capitals and ascenders, the baseline is row 6, rows 7-8 hold
// descenders. Empty columns at either side are trimmed, so the font is
// proportional.
struct Glyph {
    char letter;
    // Each string needs at least 5 characters, because the loops read columns 0 to 4 without
    // checking the length.
    std::array<const char*, 9> rows;
};

// clang-format off
constexpr Glyph glyphs[] = {
    {'S', {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###.", ".....", "....."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#", ".....", "....."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#....", ".....", "....."}},
    {'I', {"###..", ".#...", ".#...", ".#...", ".#...", ".#...", "###..", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###.", ".....", "....."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####", ".....", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#...", ".....", "....."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'i', {".#...", ".....", "##...", ".#...", ".#...", ".#...", "###..", ".....", "....."}},
    {'l', {"##...", ".#...", ".#...", ".#...", ".#...", ".#...", "###..", ".....", "....."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#", ".....", "....."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", ".....", "....."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##.", ".....", "....."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....", "....."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#.", ".....", "....."}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", "##...", "##...", ".....", "....."}},
    {'\'', {"#....", "#....", "#....", ".....", ".....", ".....", ".....", ".....", "....."}},
};
// clang-format on

constexpr int glyphRows = 9;
constexpr int spaceColumns = 3;

// Matches by exact case. Whatever the table lacks, a space included, gives null, which both
// callers turn into a blank, so a caption with a new letter needs a new glyph or shows a gap
// there.
const Glyph* findGlyph(QChar letter)
{
    for (const Glyph& glyph : glyphs) {
        if (QChar(QLatin1Char(glyph.letter)) == letter) {
            return &glyph;
        }
    }
    return nullptr;
}

// The used columns [first, last] of a glyph.
std::pair<int, int> glyphColumns(const Glyph& glyph)
{
    // The range starts out inverted so that the first '#' sets both ends. A glyph needs at least
    // one: {5, -1} would make its advance, last - first + 2, come to -4.
    int first = 5;
    int last = -1;
    for (const char* row : glyph.rows) {
        for (int c = 0; c < 5; ++c) {
            if (row[c] == '#') {
                first = std::min(first, c);
                last = std::max(last, c);
            }
        }
    }
    return {first, last};
}

// The caption's width in dots, with one dot between letters.
int captionColumns(const QString& text)
{
    int columns = 0;
    for (const QChar letter : text) {
        const Glyph* glyph = findGlyph(letter);
        if (!glyph) {
            columns += spaceColumns;
            continue;
        }
        const auto [first, last] = glyphColumns(*glyph);
        columns += last - first + 2;
    }
    // The gap after the last letter does not count: "It's" adds 4 + 6 + 2 + 6 = 18 and measures
    // 17. An empty text would give -1, hence the floor of 0.
    return std::max(0, columns - 1);
}

// Paints with the painter's current brush, origin being the top left of row 0. It must advance x
// by the same amounts as captionColumns counts, since drawCaption centres the text by that count.
void paintDots(QPainter& painter, const QString& text, QPointF origin, qreal dot)
{
    qreal x = origin.x();
    for (const QChar letter : text) {
        const Glyph* glyph = findGlyph(letter);
        if (!glyph) {
            x += spaceColumns * dot;
            continue;
        }
        const auto [first, last] = glyphColumns(*glyph);
        for (int r = 0; r < glyphRows; ++r) {
            for (int c = first; c <= last; ++c) {
                if (glyph->rows[r][c] != '#') {
                    continue;
                }
                const QRectF cell(x + (c - first) * dot, origin.y() + r * dot, dot, dot);
                painter.drawRoundedRect(
                    cell.adjusted(0.08 * dot, 0.08 * dot, -0.08 * dot, -0.08 * dot), 0.3 * dot,
                    0.3 * dot);
            }
        }
        x += (last - first + 2) * dot;
    }
}

// A caption centred on a point (the middle of its cap height), with a soft
// shadow below and to the right.
void drawCaption(QPainter& painter, const QString& text, QPointF centre, qreal dot,
                 const QColor& colour, const QColor& shadow)
{
    // Capitals are 7 rows high, so their top is 3.5 dots above the centre. "Starting Windows..."
    // is 97 dots wide; with a dot of 3 and a centre x of 320 it starts at 320 - 145.5 = 174.5.
    const QPointF origin(centre.x() - captionColumns(text) * dot / 2, centre.y() - 3.5 * dot);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    paintDots(painter, text, origin + QPointF(dot * 0.6, dot * 0.6), dot);
    painter.setBrush(colour);
    paintDots(painter, text, origin, dot);
    painter.restore();
}

// A stop is a fraction of the screen's height, so 0.45 lies at y 216. The fill covers the whole
// screen and has to come first in a scene.
void fillSky(QPainter& painter, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient sky(0, 0, 0, screenHeight);
    for (const auto& [at, colour] : stops) {
        sky.setColorAt(at, colour);
    }
    painter.fillRect(QRect(0, 0, screenWidth, screenHeight), sky);
}

// A rolling ridge across the screen: base is its mean height, the waves
// (amplitude, wavelength in pixels, phase) shape its top.
void drawRidge(QPainter& painter, qreal base, std::initializer_list<std::array<qreal, 3>> waves,
               const QColor& top, const QColor& bottom)
{
    QPainterPath ridge(QPointF(0, screenHeight));
    // The step must divide the width for the last point to fall on the right edge: 640 / 4 gives
    // 161 points, the last at x 640.
    for (int x = 0; x <= screenWidth; x += 4) {
        qreal y = base;
        for (const auto& wave : waves) {
            // y grows downwards, so a positive sum lowers the ridge. With base 340 and the waves
            // {14, 520, 0.4} and {6, 190, 1.7} the left edge lies at about 340 + 5.45 + 5.95 =
            // 351.4.
            y += wave[0] * std::sin(2 * M_PI * x / wave[1] + wave[2]);
        }
        ridge.lineTo(x, y);
    }
    ridge.lineTo(screenWidth, screenHeight);
    ridge.closeSubpath();
    // The shading begins 40 pixels above the base, higher than any crest here: the largest
    // amplitudes add up to 23.
    QLinearGradient shade(0, base - 40, 0, screenHeight);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    painter.fillPath(ridge, shade);
}

// A solid disc and its fading halo in a single gradient. With radius 190 the core colour holds to
// about 34 pixels, has become the halo by 46 and reaches zero alpha at the rim, so no edge shows.
void drawGlow(QPainter& painter, QPointF centre, qreal radius, const QColor& core,
              const QColor& halo)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, core);
    glow.setColorAt(0.18, core);
    glow.setColorAt(0.24, halo);
    QColor clear = halo;
    clear.setAlpha(0);
    glow.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

void drawCloud(QPainter& painter, QPointF at, qreal size, const QColor& light, const QColor& shade)
{
    // Overlapping puffs joined into one outline, lit from above.
    const std::array<std::array<qreal, 3>, 6> puffs = {{{-1.3, 0.15, 0.55},
                                                        {-0.6, -0.2, 0.75},
                                                        {0.2, -0.35, 0.85},
                                                        {0.95, -0.1, 0.7},
                                                        {1.5, 0.2, 0.5},
                                                        {0.1, 0.25, 0.7}}};
    QPainterPath outline;
    // Winding fill keeps the overlaps solid; the default odd-even rule would leave holes where two
    // puffs cross.
    outline.setFillRule(Qt::WindingFill);
    for (const auto& puff : puffs) {
        const QPointF centre = at + QPointF(puff[0] * size, puff[1] * size);
        outline.addEllipse(centre, puff[2] * size, puff[2] * size * 0.8);
    }
    const QRectF bounds = outline.boundingRect();
    QLinearGradient body(0, bounds.top(), 0, bounds.bottom());
    body.setColorAt(0, light);
    body.setColorAt(0.55, light);
    body.setColorAt(1, shade);
    // The puffs are merged and filled once, so the translucent colours do not build up where they
    // overlap.
    painter.fillPath(outline.simplified(), body);
}

void drawStars(QPainter& painter, int count, qreal belowY)
{
    // A fixed sequence, so the sky is the same on every machine.
    quint32 seed = 0x5eed1995u;
    const auto next = [&seed] {
        // The unsigned arithmetic wraps around at 32 bits; the upper 24 bits then give a number
        // from 0 up to, but not including, 1.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(next() * screenWidth, next() * belowY);
        // Multiplying two draws favours small values and so faint stars. The result, from 0.35 to
        // 1, serves as the alpha and scales the radius, which stays between 0.6 and 1.8.
        const qreal brightness = 0.35 + 0.65 * next() * next();
        const qreal radius = 0.6 + 1.2 * brightness * next();
        painter.setBrush(QColor::fromRgbF(0.85 + 0.15 * next(), 0.9, 1.0, brightness));
        painter.drawEllipse(at, radius, radius);
    }
}

// The near ridge is drawn second, over the far one. Its top dips no lower than y 408 (385 + 23),
// so the caption, whose letters begin at 425.5, lies wholly on it.
void drawStartup(QPainter& painter)
{
    fillSky(painter, {{0.0, QColor(18, 52, 138)},
                      {0.45, QColor(62, 128, 210)},
                      {0.72, QColor(170, 212, 246)},
                      {1.0, QColor(225, 240, 252)}});
    drawGlow(painter, QPointF(470, 120), 190, QColor(255, 250, 225), QColor(255, 236, 170, 150));
    drawCloud(painter, QPointF(150, 110), 42, QColor(255, 255, 255, 235),
              QColor(200, 214, 236, 220));
    drawCloud(painter, QPointF(330, 190), 30, QColor(255, 255, 255, 220),
              QColor(196, 210, 232, 200));
    drawCloud(painter, QPointF(560, 250), 24, QColor(255, 255, 255, 210),
              QColor(205, 218, 238, 190));
    drawRidge(painter, 340, {{14, 520, 0.4}, {6, 190, 1.7}}, QColor(86, 150, 92),
              QColor(40, 96, 52));
    drawRidge(painter, 385, {{18, 700, 2.2}, {5, 150, 0.3}}, QColor(52, 118, 58),
              QColor(18, 62, 30));
    drawCaption(painter, QStringLiteral("Starting Windows..."), QPointF(320, 436), 3.0,
                QColor(255, 255, 255), QColor(0, 30, 10, 150));
}

void drawWait(QPainter& painter)
{
    fillSky(painter, {{0.0, QColor(26, 20, 72)},
                      {0.4, QColor(92, 52, 120)},
                      {0.66, QColor(214, 104, 96)},
                      {0.78, QColor(246, 168, 98)},
                      {1.0, QColor(250, 206, 140)}});
    // The glow's centre is level with the base of the first ridge, which is drawn later and hides
    // the lower part.
    drawGlow(painter, QPointF(320, 372), 220, QColor(255, 226, 160), QColor(255, 160, 90, 140));
    drawCloud(painter, QPointF(130, 150), 30, QColor(250, 170, 150, 150),
              QColor(120, 70, 120, 150));
    drawCloud(painter, QPointF(500, 110), 36, QColor(250, 170, 150, 140),
              QColor(110, 60, 116, 140));
    drawRidge(painter, 372, {{12, 610, 1.1}, {5, 170, 2.9}}, QColor(70, 40, 78),
              QColor(40, 22, 52));
    drawRidge(painter, 410, {{16, 480, 0.2}, {4, 130, 1.3}}, QColor(36, 20, 44), QColor(14, 8, 20));
    // This caption is 228 dots wide: a dot of 2 makes 456 pixels, while the 3 of the other screens
    // would need 684 and run off both sides.
    drawCaption(painter, QStringLiteral("Please wait while your computer shuts down."),
                QPointF(320, 448), 2.0, QColor(255, 236, 210), QColor(0, 0, 0, 170));
}

void drawShutdown(QPainter& painter)
{
    fillSky(painter,
            {{0.0, QColor(2, 3, 12)}, {0.6, QColor(8, 16, 44)}, {1.0, QColor(22, 40, 82)}});
    // The stars stop at y 330, clear of the ridge, whose crest cannot rise above 392 - 14 = 378.
    drawStars(painter, 170, 330);
    // A faint halo, and the crescent: the moon's disc less an offset disc.
    QRadialGradient halo(QPointF(500, 110), 90);
    halo.setColorAt(0, QColor(170, 190, 255, 70));
    halo.setColorAt(1, QColor(170, 190, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(QPointF(500, 110), 90, 90);
    QPainterPath moon;
    moon.addEllipse(QPointF(500, 110), 22, 22);
    // This disc lies 11 pixels right of the moon's centre and 8 above it, and reaches past the
    // moon's edge, so a crescent remains rather than a ring. Subtracting it, instead of painting
    // over the moon, keeps the halo and sky visible in the gap.
    QPainterPath shadow;
    shadow.addEllipse(QPointF(511, 102), 19, 19);
    painter.fillPath(moon.subtracted(shadow), QColor(250, 244, 214));
    drawRidge(painter, 392, {{10, 560, 2.4}, {4, 160, 0.9}}, QColor(12, 18, 34), QColor(6, 8, 16));
    drawCaption(painter, QStringLiteral("It's now safe to turn off"), QPointF(320, 214), 3.0,
                QColor(255, 156, 46), QColor(0, 0, 0, 200));
    drawCaption(painter, QStringLiteral("your computer."), QPointF(320, 256), 3.0,
                QColor(255, 156, 46), QColor(0, 0, 0, 200));
}

} // namespace

QImage drawDemoScreen(DemoScreen screen)
{
    QImage image(screenWidth, screenHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (screen) {
    case DemoScreen::Startup:
        drawStartup(painter);
        break;
    case DemoScreen::Wait:
        drawWait(painter);
        break;
    case DemoScreen::Shutdown:
        drawShutdown(painter);
        break;
    }
    // Painting ends before the image is handed out, so no painter is still active on it at the
    // return.
    painter.end();
    return image;
}

platform::Status writeDemoLogos(const platform::Machine& machine)
{
    QString windows = machine.windowsFolder();
    if (!windows.endsWith(QLatin1Char('\\'))) {
        windows += QLatin1Char('\\');
    }
    const std::array<std::pair<DemoScreen, QString>, 3> screens = {{
        {DemoScreen::Startup, QStringLiteral("C:\\LOGO.SYS")},
        {DemoScreen::Wait, windows + QStringLiteral("LOGOW.SYS")},
        {DemoScreen::Shutdown, windows + QStringLiteral("LOGOS.SYS")},
    }};
    for (const auto& [screen, path] : screens) {
        // The screens are made and written one after the other, so a failure at a later one leaves
        // the earlier files on the drive.
        const LogoFile logo = logoFileFromPicture(blockOf(drawDemoScreen(screen)));
        if (!logo.ok()) {
            return platform::Status::failure(
                platform::FileError::Other,
                QStringLiteral("Cannot make the demo logo %1: %2").arg(path, logo.failure));
        }
        if (const platform::Status written = platform::writeFile(machine, path, logo.bytes);
            !written) {
            return written;
        }
    }
    return platform::Status::success();
}

} // namespace vistamond::pictures
