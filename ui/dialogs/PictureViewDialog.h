// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace vistamond::ui {

class PictureBox;

// The full-size view: a window without border or caption that is exactly as
// large as its one picture box, m_picture, at its top left corner. A click on
// the picture or any key closes it.
class PictureViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PictureViewDialog(QWidget* parent = nullptr);

    PictureBox* m_picture;

    // Makes the window as wide and as high as m_picture.
    void fitToPreview();

    void onPictureClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace vistamond::ui
