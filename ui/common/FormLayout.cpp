// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/FormLayout.h"

#include "ui/common/Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace vistamond::ui {

namespace {

// Lays out a form designed in twips and enlarges it when texts outgrow their boxes. place records
// the controls; apply derives one factor for each axis from the Fixed entries, then sets the
// geometries and the form's size. rect, point, x and y convert with the factors apply last set, so
// they follow the layout only after it has run.
int scaled(int twipsValue, double scale)
{
    // 15 twips make a pixel: 1335 at a scale of 1.2 is 1602 / 15 = 106.8, rounded to 107.
    return int(std::lround(twipsValue * scale / 15.0));
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a visible one, so it is parked as \x01 while the single
    // markers go: "Save && E&xit" becomes "Save & Exit".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

} // namespace

FormLayout::FormLayout(QWidget* form) : m_form(form) {}

void FormLayout::place(QWidget* control, int left, int top, int width, int height, Sizing sizing)
{
    m_entries.append({control, QRect(left, top, width, height), sizing});
}

QSize FormLayout::neededSize(const QWidget* control)
{
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        const QFontMetrics metrics(button->font());
        return QSize(metrics.horizontalAdvance(withoutMnemonic(button->text())) + 16,
                     metrics.height() + 8);
    }
    if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control) ||
        qobject_cast<const QRadioButton*>(control)) {
        return control->sizeHint();
    }
    // An invalid size, -1 by -1, exceeds no design size, so other kinds of control never enlarge
    // the form.
    return {};
}

void FormLayout::apply(int clientWidth, int clientHeight)
{
    // The factors only grow below, so without this reset a second call would keep the enlargement
    // of the first.
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    for (const Entry& entry : m_entries) {
        if (!entry.control || entry.sizing != Sizing::Fixed) {
            continue;
        }
        const QSize needed = neededSize(entry.control);
        const QSize design(twips(entry.design.width()), twips(entry.design.height()));
        // A text needing 120 pixels in a box of 100 asks for 1.2, and the largest request wins. A
        // design width of 0 is passed over, as it would divide by zero.
        if (needed.width() > design.width() && design.width() > 0) {
            m_scaleX = std::max(m_scaleX, double(needed.width()) / design.width());
        }
        if (needed.height() > design.height() && design.height() > 0) {
            m_scaleY = std::max(m_scaleY, double(needed.height()) / design.height());
        }
    }
    for (const Entry& entry : m_entries) {
        if (!entry.control) {
            continue;
        }
        entry.control->setGeometry(rect(entry.design.left(), entry.design.top(),
                                        entry.design.width(), entry.design.height()));
        if (entry.sizing == Sizing::ToText) {
            fitToText(entry.control);
        }
    }
    m_form->setFixedSize(scaled(clientWidth, m_scaleX), scaled(clientHeight, m_scaleY));
}

QRect FormLayout::rect(int left, int top, int width, int height) const
{
    const int l = scaled(left, m_scaleX);
    const int t = scaled(top, m_scaleY);
    // Both edges are rounded, not the width, so that neighbours meet: at scale 1, left 100 and
    // width 100 run from 7 to 13, where the next box at 200 begins.
    return QRect(l, t, scaled(left + width, m_scaleX) - l, scaled(top + height, m_scaleY) - t);
}

QPoint FormLayout::point(int px, int py) const
{
    return QPoint(scaled(px, m_scaleX), scaled(py, m_scaleY));
}

int FormLayout::x(int twipsValue) const
{
    return scaled(twipsValue, m_scaleX);
}

int FormLayout::y(int twipsValue) const
{
    return scaled(twipsValue, m_scaleY);
}

void FormLayout::fitToText(QWidget* control)
{
    for (const Entry& entry : m_entries) {
        if (entry.control != control || entry.sizing != Sizing::ToText) {
            continue;
        }
        const QRect box = rect(entry.design.left(), entry.design.top(), entry.design.width(),
                               entry.design.height());
        const QSize needed = control->sizeHint();
        const int width = needed.width();
        // The width follows the text either way, but the height never falls below the design's.
        const int height = std::max(box.height(), needed.height());
        Qt::Alignment alignment = Qt::AlignLeft;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            alignment = label->alignment();
        }
        int left = box.left();
        if (alignment & Qt::AlignHCenter) {
            // QRect's centre and right edge lie one pixel short, hence the + 1: a box at 10 of
            // width 100 has its centre at 59, and a text 40 wide starts at 60 - 20 = 40.
            left = box.center().x() + 1 - width / 2;
        } else if (alignment & Qt::AlignRight) {
            left = box.right() + 1 - width;
        }
        control->setGeometry(left, box.top(), width, height);
        return;
    }
}

} // namespace vistamond::ui
