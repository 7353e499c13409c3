// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace vistamond::ui {

// A picture box: shows one picture scaled into its drawing area (or at its
// own size, for the full-size view), keeps a tag (the path of the file it
// shows) and reports each released mouse button. An empty box shows only its
// sunken frame and background.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    enum class Fit { ScaleToBox, ActualSize };

    explicit PictureBox(QWidget* parent = nullptr, Fit fit = Fit::ScaleToBox);

    void setPicture(const QImage& picture);
    void clear();
    const QImage& picture() const { return picture_; }
    bool isEmpty() const { return picture_.isNull(); }

    void setTag(const QString& tag) { tag_ = tag; }
    const QString& tag() const { return tag_; }

    // The inner area a picture is drawn into (inside the frame).
    QRect drawingArea() const;
    QSize drawingSize() const { return drawingArea().size(); }

    // Whether the sunken frame is drawn; the full-size view has none.
    void setFramed(bool framed);

Q_SIGNALS:
    // A mouse button was released over the box: the button released and the
    // buttons still held, as the handlers of the windows need both.
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons stillHeld, QPoint position);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Fit fit_;
    bool framed_ = true;
    QImage picture_;
    QString tag_;
};

} // namespace vistamond::ui
