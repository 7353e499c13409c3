// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A dark palette for the Fusion style, of the kind desktop themes ship: light
// grey text on dark grey faces, near-black bases, a blue highlight.

#include <QColor>
#include <QPalette>

namespace vistamond::test {

// Builds a fresh palette and returns it by value, leaving the application untouched; the caller
// applies it, together with the Fusion style. Four shared greys fill most roles, and the remaining
// roles get colours of their own. The roles are first set for all states, then some are changed
// for disabled controls.
inline QPalette darkFusionPalette()
{
    QPalette dark;
    const QColor face(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor muted(127, 127, 127);
    dark.setColor(QPalette::Window, face);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, face);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, muted);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, face);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    // Light to Shadow fall in brightness, 80, 66, 40, 25 and 10, around the face grey of 53, so
    // raised edges still look raised.
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // setColor() without a group writes every group, so this loop has to come last or the muted
    // text would be overwritten.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, muted);
    return dark;
}

} // namespace vistamond::test
