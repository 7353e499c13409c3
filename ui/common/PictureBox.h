// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/PictureCanvas.h"

#include <QString>
#include <QWidget>

namespace vistamond::ui {

// A picture box on the screen: shows the picture of its canvas (what the
// picture operations painted into it), keeps the canvas's drawing area the
// size of its own inner area, and reports each released mouse button. An
// empty box shows only its sunken frame and background.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    // How the widget's size and the canvas's drawing area follow each other:
    // the widget gives the size (a preview), or the canvas does (the full-size
    // view, whose box takes the picture's own size).
    enum class Fit { WidgetGivesSize, PictureGivesSize };

    explicit PictureBox(QWidget* parent = nullptr, Fit fit = Fit::WidgetGivesSize);

    pictures::PictureCanvas& canvas() { return m_canvas; }
    const pictures::PictureCanvas& canvas() const { return m_canvas; }

    bool isEmpty() const { return !m_canvas.hasPicture(); }
    const QString& tag() const { return m_canvas.tag(); }
    void setTag(const QString& tag) { m_canvas.setTag(tag); }
    void clear() { m_canvas.clearPicture(); }

    // The inner area a picture is drawn into (inside the frame).
    QRect drawingArea() const;

    // Whether the sunken frame is drawn; the full-size view has none.
    void setFramed(bool framed);

    // Gives the canvas the drawing area of the box's current geometry. A
    // window that draws into its boxes before it is first shown calls this
    // once it has placed them, since a hidden widget learns of its size only
    // when it is shown.
    void syncDrawingSize();

    // Whether the box takes the focus from the Tab key and offers its
    // picture's actions from the keyboard: Enter or Space as a left click
    // (activated), the Menu key or Shift+F10 as a right click (menuRequested).
    void setKeyboardActions(bool on);
    bool hasKeyboardActions() const { return focusPolicy() != Qt::NoFocus; }

    // What a screen reader's "press" and "show menu" do: the same as Enter
    // and the Menu key.
    void pressFromAssistant();
    void showMenuFromAssistant();

    // Makes a screen reader meet each box as what it is: a button (it has
    // keyboard actions) or an image, named by its accessible name, rather
    // than as an unnamed filler. The first box installs it.
    static void installAccessibility();

Q_SIGNALS:
    // A mouse button was released over the box: the button released and the
    // buttons still held, as the handlers of the windows need both.
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons stillHeld, QPoint position);
    void clicked();
    void activated();
    // The pop-up menu is asked for from the keyboard; it opens at the given
    // point of the screen (the box's centre).
    void menuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int border() const;
    void followPictureSize(QSize size);

    pictures::PictureCanvas m_canvas;
    Fit m_fit;
    bool m_framed = true;
};

} // namespace vistamond::ui
