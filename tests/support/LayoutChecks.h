// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checks that a window's texts fit their controls and that no two controls'
// contents overlap, with the fonts of the machine the tests run on.
// Header-only, for the widget test programs alone.

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace vistamond::test {

// Where a control shows its content: a label's text from its top left
// corner (labels are aligned to the top, so the rest of the box is empty),
// the whole box for any other control.
inline QRect contentRect(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->pixmap().isNull()) {
            QSize text = label->sizeHint().boundedTo(label->size());
            QRect r(label->geometry().topLeft(), text);
            if (label->alignment() & Qt::AlignRight)
                r.moveRight(label->geometry().right());
            else if (label->alignment() & Qt::AlignHCenter)
                r.moveLeft(label->geometry().center().x() - text.width() / 2);
            return r;
        }
    }
    return control->geometry();
}

inline std::string nameOf(const QWidget* control)
{
    return control->objectName().isEmpty() ? control->metaObject()->className()
                                           : control->objectName().toStdString();
}

// The visible direct children of parent: each label's text fits its label,
// each control lies inside parent, and no two contents overlap.
inline void expectTextsFitWithoutOverlap(const QWidget* parent)
{
    const QList<QWidget*> controls = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QWidget*> shown;
    for (QWidget* control : controls) {
        if (control->isHidden() || control->isWindow())
            continue;
        shown.append(control);
        if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
            EXPECT_GE(label->width(), label->sizeHint().width())
                << nameOf(label) << " clips its text \"" << label->text().toStdString() << "\"";
            EXPECT_GE(label->height(), label->sizeHint().height())
                << nameOf(label) << " clips its text \"" << label->text().toStdString() << "\"";
        }
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(
                                           QString(button->text()).remove(QLatin1Char('&'))))
                << nameOf(button) << " clips its text";
        }
        EXPECT_TRUE(parent->rect().contains(control->geometry()))
            << nameOf(control) << " reaches outside " << nameOf(parent);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(contentRect(shown[i]).intersects(contentRect(shown[j])))
                << nameOf(shown[i]) << " overlaps " << nameOf(shown[j]);
        }
    }
}

// No text of a window's shown labels and buttons is cut off: each is at
// least as wide as its text needs (a check box's or option's with its box;
// a push button's text alone, as its frame may give up its margins). A
// label that wraps its words is left out: it is as wide as it is laid out.
inline void expectNoTextCutOff(const QWidget* window)
{
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible())
            continue;
        const auto* label = qobject_cast<const QLabel*>(control);
        if (label && (label->wordWrap() || !label->pixmap().isNull() || label->text().isEmpty()))
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        if (!label && !button)
            continue;
        const auto* push = qobject_cast<const QPushButton*>(control);
        const int needed = push ? push->fontMetrics().horizontalAdvance(
                                      QString(push->text()).remove(QLatin1Char('&')))
                                : control->sizeHint().width();
        EXPECT_GE(control->width(), needed) << nameOf(control) << " cuts off its text";
    }
}

} // namespace vistamond::test
