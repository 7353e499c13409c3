// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/PictureCanvas.h"

namespace vistamond::pictures {

// Holds a drawing size, a picture and a tag, and stores each new value before emitting its signal,
// so that a slot reading the canvas sees the new state.
PictureCanvas::PictureCanvas(QSize drawingSize, QObject* parent)
    : QObject(parent), m_drawingSize(drawingSize.expandedTo(QSize(0, 0)))
{
}

void PictureCanvas::setDrawingSize(QSize size)
{
    size = size.expandedTo(QSize(0, 0));
    if (size == m_drawingSize) {
        return;
    }
    m_drawingSize = size;
    Q_EMIT drawingSizeChanged(size);
}

void PictureCanvas::setPicture(const imaging::RgbBlock& picture)
{
    // Pictures are not compared: only empty over empty stays silent.
    if (picture.isEmpty() && m_picture.isEmpty()) {
        return;
    }
    m_picture = picture;
    Q_EMIT pictureChanged();
}

void PictureCanvas::setTag(const QString& tag)
{
    if (tag == m_tag) {
        return;
    }
    m_tag = tag;
    Q_EMIT tagChanged(tag);
}

} // namespace vistamond::pictures
