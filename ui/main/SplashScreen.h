// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace vistamond::ui {

// The splash screen: a borderless window in the middle of the screen that
// shows the splash picture and, over it, the version in the label m_versionLabel.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    QLabel* m_versionLabel;

    const QImage& picture() const { return m_picture; }

    // Paints the whole window at once, before the long loading that follows.
    void repaintNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initialize();

    QImage m_picture;
};

} // namespace vistamond::ui
