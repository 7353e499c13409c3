// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace vistamond::ui {

// The splash screen: a borderless window in the middle of the screen that
// shows the splash picture and, over it, the version in the label VerInfo.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* VerInfo;

    const QImage& picture() const { return picture_; }

    // Paints the whole window at once, before the long loading that follows.
    void repaintNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();

    QImage picture_;
};

} // namespace vistamond::ui
