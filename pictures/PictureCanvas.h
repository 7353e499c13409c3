// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/ImagingKit.h"

#include <QObject>
#include <QSize>
#include <QString>

namespace vistamond::pictures {

// What the picture operations draw into: the size of its drawing area in
// pixels, the picture it keeps (what survives a repaint; empty when it shows
// nothing) and its tag (the path of the file it shows). A window shows a
// canvas through a picture box widget (ui::PictureBox) that draws picture()
// and follows the signals; the operations and their tests need no window,
// nor Qt Gui: the picture is an RGB block, which the box shows as a QImage
// without copying it.
class PictureCanvas : public QObject {
    Q_OBJECT
public:
    explicit PictureCanvas(QSize drawingSize = {}, QObject* parent = nullptr);

    // The drawing area ("scale width" and "scale height") in pixels.
    QSize drawingSize() const { return m_drawingSize; }
    int scaleWidth() const { return m_drawingSize.width(); }
    int scaleHeight() const { return m_drawingSize.height(); }
    void setDrawingSize(QSize size);

    // The kept picture; an empty block when the box is empty.
    const imaging::RgbBlock& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isEmpty(); }
    void setPicture(const imaging::RgbBlock& picture);
    void clearPicture() { setPicture(imaging::RgbBlock()); }

    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag);

Q_SIGNALS:
    void pictureChanged();
    void drawingSizeChanged(QSize size);
    void tagChanged(const QString& tag);

private:
    QSize m_drawingSize;
    imaging::RgbBlock m_picture;
    QString m_tag;
};

} // namespace vistamond::pictures
