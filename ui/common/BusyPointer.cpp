// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/BusyPointer.h"

#include <QGuiApplication>

namespace vistamond::ui {

BusyPointer::BusyPointer()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

PaintingHeldBack::PaintingHeldBack(QWidget* widget) : widget_(widget)
{
    if (widget_) {
        wasEnabled_ = widget_->updatesEnabled();
        widget_->setUpdatesEnabled(false);
    }
}

PaintingHeldBack::~PaintingHeldBack()
{
    if (widget_) {
        widget_->setUpdatesEnabled(wasEnabled_);
        if (wasEnabled_)
            widget_->update();
    }
}

} // namespace vistamond::ui
