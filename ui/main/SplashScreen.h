// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace vistamond::ui {

// The splash screen: a borderless window in the middle of the screen that
// shows the splash picture and, over it, the version in its label.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    QLabel* versionLabel() const { return m_versionLabel; }
    const QImage& picture() const { return m_picture; }

    // Paints the whole window at once, before the long loading that follows.
    void repaintNow();

    // Keeps the window up for the milliseconds given and returns then. The
    // wait is a timer on a local event loop, so the window goes on painting
    // (a desktop that uncovers it gets it drawn again); the user's input
    // waits until the main window is there to take it.
    void holdFor(qint64 milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initialize();

    QLabel* m_versionLabel;
    QImage m_picture;
};

} // namespace vistamond::ui
