// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

namespace vistamond::ui {

// Shows the busy pointer over the whole program for as long as it lives, so
// that an operation restores the normal pointer on every way out of it.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// Holds back the painting of a widget (and its children) for as long as it
// lives; the widget is painted once, whole, when it ends.
class PaintingHeldBack {
public:
    explicit PaintingHeldBack(QWidget* widget);
    ~PaintingHeldBack();
    PaintingHeldBack(const PaintingHeldBack&) = delete;
    PaintingHeldBack& operator=(const PaintingHeldBack&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = true;
};

} // namespace vistamond::ui
