// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/Icons.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>

namespace vistamond::ui {

namespace {

using Drawing = std::function<void(QPainter&)>;

// Each picture is drawn on a 16 by 16 grid. The engine draws it afresh at
// the size and the device pixel ratio it is asked for, so that the icon is
// as sharp on a high density screen (or under QT_SCALE_FACTOR) as at 1x.
class DrawnIconEngine : public QIconEngine {
public:
    // The name is also the engine's part of the pixmap cache key, so two drawings must never share
    // a name: the second would be shown with the pixmaps of the first. The image list keys and the
    // tool names used below don't overlap.
    DrawnIconEngine(QString name, Drawing draw) : m_name(std::move(name)), m_draw(std::move(draw))
    {
    }

    // Works in device pixels and hands the result back to a place given in logical ones. A 16 by
    // 16 rect on a device of ratio 2 asks pixmap() for 32 by 32 pixels, which then fill the 16 by
    // 16 place without being enlarged.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        // The pixmap shares its data with the one in QPixmapCache. Setting the ratio detaches this
        // copy, so the cached one keeps ratio 1 for the next caller.
        drawn.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, drawn);
    }

    // The size is in device pixels: QIcon asks for the place's size times
    // the pixel ratio and marks the ratio on what it gets.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Must come before any painting, since a pixmap without pixels can't be painted on. A zero
        // or negative side counts as empty.
        if (size.isEmpty()) {
            return {};
        }
        // QPixmapCache is shared by the whole application, hence the prefix. The key holds
        // everything the result is made from here: the drawing's name, the size and the mode, such
        // as "vistamond-icon:sys:32x32:0" for the normal mode. The state is left out because it
        // has no effect on the drawing.
        const QString key = QStringLiteral("vistamond-icon:%1:%2x%3:%4")
                                .arg(m_name)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached)) {
            return cached;
        }
        QPixmap pixmap(size);
        // A new pixmap holds undefined pixels, and the drawings leave parts of the grid unpainted.
        pixmap.fill(Qt::transparent);
        {
            // The grid keeps its square shape and is centred along the longer side. For 48 by 32
            // pixels the side is 32, the origin moves 8 to the right and 0 down, and one grid unit
            // becomes 2 pixels.
            const qreal side = std::min(size.width(), size.height());
            // The painter lives only in this block: it has to let go of the pixmap before the
            // style reads it and the cache takes it.
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            // Moving comes before scaling, so that the offset counts in pixels and not in grid
            // units.
            painter.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            painter.scale(side / 16.0, side / 16.0);
            m_draw(painter);
        }
        // Normal and Active icons stay as drawn; the style derives the other two from the finished
        // picture. Without a QApplication there is no style to ask, and the plain picture is used
        // for these modes too.
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                pixmap = app->style()->generatedIconPixmap(mode, pixmap, &option);
            }
        }
        // Stored after the mode has been applied, so a hit needs no further work. The cache may
        // drop entries when it is full, in which case the picture is simply drawn again.
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    // A drawing fills whatever size is asked for, so the answer isn't limited to the sizes listed
    // below.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QString iconName() override { return m_name; }
    // The copy keeps the name and therefore finds the pixmaps its original has already put in the
    // cache.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_name, m_draw); }

private:
    QString m_name;
    Drawing m_draw;
};

// The QIcon takes ownership of the engine. The drawing is copied into it and may run long after
// this call, whenever a new size or mode is needed, so it must not refer to locals of its caller.
QIcon drawnIcon(const QString& name, const Drawing& draw)
{
    return QIcon(new DrawnIconEngine(name, draw));
}

const QColor ink(40, 40, 60);

// Draws a framed landscape: sky over the whole rectangle, then a hill whose height follows the
// rectangle. With top 2.5 and height 11 the hill starts at 9.65 on the left, ends at 10.2 on the
// right and is pulled up towards 6.35 between them. The painter is left with the ink pen and no
// brush.
void screen(QPainter& p, const QRectF& r, const QColor& sky, const QColor& land)
{
    p.setPen(QPen(ink, 0.8));
    p.setBrush(sky);
    p.drawRect(r);
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    hill.lineTo(r.left(), r.top() + r.height() * 0.65);
    hill.quadTo(r.center().x(), r.top() + r.height() * 0.35, r.right(), r.top() + r.height() * 0.7);
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(land);
    p.drawPath(hill);
    // The hill reaches the edges of the rectangle and covers the inner half of the first outline,
    // so the frame is drawn again on top, this time without a fill.
    p.setPen(QPen(ink, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// Has to follow screen(), whose sky would cover it. It leaves the painter without a pen.
void sun(QPainter& p, QPointF centre, qreal radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(centre, radius, radius);
}

void folder(QPainter& p, bool open)
{
    p.setPen(QPen(QColor(140, 100, 10), 0.8));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    // Only the fill changes; the front keeps the outline pen set for the back.
    p.setBrush(QColor(255, 224, 120));
    // The open front leans: its top edge runs from 3.5 to 15.5 and its bottom edge from 1.5 to
    // 13.5, two units further left. The closed one is upright and starts one unit higher, so less
    // of the back shows.
    if (open) {
        QPolygonF front({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
        p.drawPolygon(front);
    } else {
        p.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void document(QPainter& p)
{
    p.setPen(QPen(ink, 0.8));
    p.setBrush(Qt::white);
    QPolygonF page({{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}});
    p.drawPolygon(page);
    // The fold of the cut corner. A polyline is neither closed nor filled, so just the two inner
    // edges are added to the page.
    p.drawPolyline(QPolygonF({{10, 1.5}, {10, 4}, {12.5, 4}}));
}

} // namespace

// imageListIcon() accepts only what is listed here, so a new image needs its key in this list and
// a branch in drawnImageListIcon().
QStringList imageListKeys()
{
    return {QStringLiteral("singlelogo"), QStringLiteral("multilogo"), QStringLiteral("im"),
            QStringLiteral("sys"), QStringLiteral("closed")};
}

namespace {

QIcon drawnImageListIcon(const QString& key)
{
    if (key == QLatin1String("singlelogo")) {
        return drawnIcon(key, [](QPainter& p) {
            screen(p, QRectF(2.5, 2.5, 11, 11), QColor(110, 170, 240), QColor(60, 150, 70));
            sun(p, QPointF(10, 6), 1.8);
        });
    }
    if (key == QLatin1String("multilogo")) {
        return drawnIcon(key, [](QPainter& p) {
            // Three screens of the same size, each 3 units further left and lower than the one
            // before, painted from back to front so that the last one lies on top.
            screen(p, QRectF(6.5, 0.5, 9, 9), QColor(40, 40, 110), QColor(90, 60, 140));
            screen(p, QRectF(3.5, 3.5, 9, 9), QColor(240, 150, 80), QColor(150, 80, 40));
            screen(p, QRectF(0.5, 6.5, 9, 9), QColor(110, 170, 240), QColor(60, 150, 70));
            sun(p, QPointF(6.5, 9.5), 1.4);
        });
    }
    if (key == QLatin1String("im")) {
        return drawnIcon(key, [](QPainter& p) {
            p.setPen(QPen(QColor(120, 80, 30), 1.0));
            p.setBrush(QColor(200, 160, 100));
            p.drawRect(QRectF(1, 2, 14, 12));
            // The picture sits 2 units inside the 14 by 12 frame on every side, which leaves 10 by
            // 8.
            screen(p, QRectF(3, 4, 10, 8), QColor(150, 200, 250), QColor(80, 160, 80));
            sun(p, QPointF(10.5, 6), 1.3);
        });
    }
    if (key == QLatin1String("sys")) {
        return drawnIcon(key, [](QPainter& p) {
            document(p);
            // document() leaves the ink pen set, which would outline the bars. They are 1.6 high
            // and start 2.8 apart, leaving gaps of 1.2.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 90, 200));
            p.drawRect(QRectF(5, 6, 6, 1.6));
            p.setBrush(QColor(220, 80, 40));
            p.drawRect(QRectF(5, 8.8, 6, 1.6));
            p.setBrush(QColor(60, 160, 60));
            p.drawRect(QRectF(5, 11.6, 6, 1.6));
        });
    }
    if (key == QLatin1String("closed")) {
        return drawnIcon(key, [](QPainter& p) { folder(p, false); });
    }
    return {};
}

} // namespace

QIcon imageListIcon(const QString& key)
{
    // Each image is drawn once and shared: the set list asks for an icon
    // every time it paints an item. The cache lives until the process ends
    // (never destroyed, so no pixmap outlives the application object in a
    // destructor); only the keys of the image list are kept.
    static auto* const cache = new QHash<QString, QIcon>;
    if (const auto found = cache->constFind(key); found != cache->cend()) {
        return found.value();
    }
    // Tested before anything is stored, so asking for unknown keys can't make the hash grow.
    if (!imageListKeys().contains(key)) {
        return {};
    }
    const QIcon icon = drawnImageListIcon(key);
    cache->insert(key, icon);
    return icon;
}

namespace {

// The null icon at the end is how toolIcon() learns that a tool has no picture.
QIcon drawnToolIcon(const QString& toolName)
{
    if (toolName == QLatin1String("ToolRename")) {
        return drawnIcon(toolName, [](QPainter& p) {
            p.setPen(QPen(ink, 1.0));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 9.5, 13, 5));
            p.drawLine(QPointF(3.5, 11), QPointF(3.5, 13));
            p.setPen(QPen(QColor(60, 60, 60), 0.8));
            p.setBrush(QColor(250, 190, 40));
            // The shaft and the tip share the edge from (6, 9) to (8, 11), so they join without a
            // gap. They are drawn after the text box and overlap it.
            QPolygonF pencil({{6, 9}, {13, 2}, {15, 4}, {8, 11}});
            p.drawPolygon(pencil);
            p.setBrush(QColor(240, 200, 160));
            p.drawPolygon(QPolygonF({{6, 9}, {8, 11}, {5, 12}}));
        });
    }
    if (toolName == QLatin1String("ToolDelete")) {
        return drawnIcon(toolName, [](QPainter& p) {
            // The round caps add half the pen's width, 1.5 units, at each end: the strokes reach
            // from 2 to 14 and stay inside the grid.
            p.setPen(QPen(QColor(200, 30, 30), 3.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        });
    }
    if (toolName == QLatin1String("ToolSetDefault")) {
        return drawnIcon(toolName, [](QPainter& p) {
            screen(p, QRectF(0.5, 1.5, 12, 10), QColor(110, 170, 240), QColor(60, 150, 70));
            // The tick is drawn twice along the same points. The white stroke of 4.0 under the
            // green one of 2.2 leaves a rim of 0.9 on either side, which sets the tick off from
            // the picture behind it.
            p.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{6.5, 10}, {9.5, 13.5}, {15, 6.5}}));
            p.setPen(QPen(QColor(20, 140, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({{6.5, 10}, {9.5, 13.5}, {15, 6.5}}));
        });
    }
    if (toolName == QLatin1String("ToolBrowser")) {
        return drawnIcon(toolName, [](QPainter& p) {
            screen(p, QRectF(0.5, 0.5, 11, 9), QColor(240, 150, 80), QColor(150, 80, 40));
            p.setPen(QPen(ink, 1.4));
            // The lens is partly transparent, so the screen drawn before it still shows through.
            p.setBrush(QColor(220, 240, 255, 200));
            p.drawEllipse(QPointF(9.5, 9.5), 3.5, 3.5);
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
        });
    }
    if (toolName == QLatin1String("ToolExplore")) {
        return drawnIcon(toolName, [](QPainter& p) { folder(p, true); });
    }
    if (toolName == QLatin1String("ToolRefresh")) {
        return drawnIcon(toolName, [](QPainter& p) {
            p.setPen(QPen(QColor(30, 120, 50), 2.0, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arcs run from 30 to 180 and from 210 to 360 degrees, leaving two gaps of 30
            // degrees. An arrow head covers the start of each arc; the second head is the first
            // turned half round the centre (8, 8).
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 120, 50));
            p.drawPolygon(QPolygonF({{10.5, 0.5}, {15, 4.5}, {9.5, 6}}));
            p.drawPolygon(QPolygonF({{5.5, 15.5}, {1, 11.5}, {6.5, 10}}));
        });
    }
    if (toolName == QLatin1String("ToolShowCurrent")) {
        return drawnIcon(toolName, [](QPainter& p) {
            screen(p, QRectF(0.5, 0.5, 15, 11), QColor(40, 40, 110), QColor(90, 60, 140));
            p.setPen(QPen(ink, 1.0));
            p.setBrush(QColor(180, 180, 190));
            p.drawRect(QRectF(5.5, 11.5, 5, 2));
            p.drawRect(QRectF(3.5, 13.5, 9, 2));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 6), 4.5, 2.6);
            p.setBrush(QColor(30, 90, 200));
            p.drawEllipse(QPointF(8, 6), 2, 2);
        });
    }
    if (toolName == QLatin1String("ToolRandom")) {
        return drawnIcon(toolName, [](QPainter& p) {
            p.setPen(QPen(ink, 1.0));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2.5, 2.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            // The dots lie at the centre, 8, and 3.2 units away from it in both directions, at 4.8
            // and 11.2.
            for (QPointF dot : {QPointF(4.8, 4.8), QPointF(8, 8), QPointF(11.2, 11.2),
                                QPointF(11.2, 4.8), QPointF(4.8, 11.2)}) {
                p.drawEllipse(dot, 1.4, 1.4);
            }
        });
    }
    if (toolName == QLatin1String("ToolContents")) {
        return drawnIcon(toolName, [](QPainter& p) {
            p.setPen(QPen(ink, 0.8));
            p.setBrush(QColor(30, 90, 170));
            p.drawRect(QRectF(2.5, 1.5, 11, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 9, 11));
            QFont font;
            // A pixel size is scaled by the painter like every other length, so the character
            // keeps its share of the icon: 10 units become 20 pixels in a 32 pixel icon. A point
            // size would also depend on the resolution of the device.
            font.setPixelSize(10);
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(30, 90, 170));
            p.drawText(QRectF(4.5, 1.5, 9, 11), Qt::AlignCenter, QStringLiteral("?"));
        });
    }
    if (toolName == QLatin1String("ToolAbout")) {
        return drawnIcon(toolName, [](QPainter& p) {
            p.setPen(QPen(QColor(20, 60, 150), 0.8));
            p.setBrush(QColor(50, 110, 220));
            p.drawEllipse(QRectF(1, 1, 14, 14));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 4.6), 1.3, 1.3);
            p.drawRoundedRect(QRectF(6.8, 6.8, 2.4, 6.4), 0.8, 0.8);
        });
    }
    return {};
}

} // namespace

QIcon toolIcon(const QString& toolName)
{
    // The desktop's icon theme has its own pictures for most tools, under
    // the freedesktop names; where it has none, or there is no theme, the
    // tool keeps its drawing.
    static const std::pair<const char*, const char*> themeNames[] = {
        {"ToolRename", "edit-rename"},        {"ToolDelete", "edit-delete"},
        {"ToolSetDefault", "emblem-default"}, {"ToolBrowser", "document-new"},
        {"ToolExplore", "folder-open"},       {"ToolRefresh", "view-refresh"},
        {"ToolShowCurrent", "video-display"}, {"ToolRandom", "media-playlist-shuffle"},
        {"ToolContents", "help-contents"},    {"ToolAbout", "help-about"},
    };
    // The drawing serves twice: as the test whether the tool has an icon at all, and as the
    // fallback for the theme. A row in the table alone is therefore not enough; a tool without a
    // drawing gets a null icon even if the theme could supply one.
    const QIcon drawn = drawnToolIcon(toolName);
    if (drawn.isNull()) {
        return drawn;
    }
    for (const auto& [tool, themeName] : themeNames) {
        if (toolName == QLatin1String(tool)) {
            return QIcon::fromTheme(QString::fromLatin1(themeName), drawn);
        }
    }
    return drawn;
}

QIcon programIcon()
{
    // The installed icon under the desktop entry's name, which a theme may
    // replace; otherwise the same drawings from 16 to 256 pixels, carried in
    // the program.
    QIcon own;
    // Each file adds one more size to the same icon, and QIcon picks the one that suits the size
    // asked for.
    for (const QString& file : resources::programIconFiles()) {
        own.addFile(file);
    }
    const QString themeName = QGuiApplication::desktopFileName();
    return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
}

QCursor linkCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

} // namespace vistamond::ui
