// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace vistamond::ui {

// Places the controls of a window at the positions of its design, given in
// twips (15 to a pixel at 96 dots per inch). The design was drawn for a
// small bitmap font; with the fonts of this desktop a text may need more
// room, so the whole design is stretched, across and down separately, by the
// least factor that lets every text fit its control. Stretching the design as
// a whole keeps every control's order, alignment and distance to the others,
// so nothing that was apart in the design can overlap.
class FormLayout {
public:
    // How a control's size follows its text.
    enum class Sizing {
        // The design's size, which the text must fit (the design stretches).
        Fixed,
        // Sized to its text (a label), keeping its left edge, centre or right
        // edge as its alignment asks; it does not stretch the design.
        ToText,
        // Holds no text that must fit: lists, pictures, frames.
        Free,
    };

    explicit FormLayout(QWidget* form);

    void place(QWidget* control, int left, int top, int width, int height,
               Sizing sizing = Sizing::Fixed);

    // Works out the stretch for a client area of the given twips, places
    // every control and gives the form that client size. Runs again after
    // texts change, so the form always fits its current texts.
    void apply(int clientWidth, int clientHeight);

    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    // A rectangle of the design in pixels of the stretched form.
    QRect rect(int left, int top, int width, int height) const;
    QPoint point(int x, int y) const;
    int x(int twipsValue) const;
    int y(int twipsValue) const;

    // Resizes a label placed with Sizing::ToText after its text changed.
    void fitToText(QWidget* control);

    // What a control's text needs: its size hint for labels, check boxes and
    // option buttons; the text and a small margin for push buttons.
    static QSize neededSize(const QWidget* control);

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect design;
        Sizing sizing;
    };

    QWidget* m_form;
    QList<Entry> m_entries;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

} // namespace vistamond::ui
