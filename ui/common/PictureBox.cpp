// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vistamond::ui {

namespace {
constexpr int frameWidth = 2;
}

PictureBox::PictureBox(QWidget* parent, Fit fit) : QWidget(parent), fit_(fit)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    if (fit_ == Fit::ActualSize && !picture_.isNull()) {
        const int border = framed_ ? 2 * frameWidth : 0;
        setFixedSize(picture_.size() + QSize(border, border));
    }
    update();
}

void PictureBox::clear()
{
    picture_ = QImage();
    update();
}

void PictureBox::setFramed(bool framed)
{
    framed_ = framed;
    update();
}

QRect PictureBox::drawingArea() const
{
    const int border = framed_ ? frameWidth : 0;
    return rect().adjusted(border, border, -border, -border);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area = drawingArea();
    if (!picture_.isNull()) {
        if (fit_ == Fit::ActualSize) {
            painter.drawImage(area.topLeft(), picture_);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, picture_);
        }
    }
    if (framed_) {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = frameWidth;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.frameShape = QFrame::StyledPanel;
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT mouseReleased(event->button(), event->buttons(), event->position().toPoint());
        if (event->button() == Qt::LeftButton)
            Q_EMIT clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vistamond::ui
