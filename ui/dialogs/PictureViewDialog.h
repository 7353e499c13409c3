// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace vistamond::ui {

class PictureBox;

// The full-size view: a window without border or caption that is exactly as
// large as its one picture box, picture(), at its top left corner. A click on
// the picture or any key closes it.
class PictureViewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PictureViewDialog(QWidget* parent = nullptr);

    PictureBox* picture() const { return m_picture; }

    // Makes the window as wide and as high as its picture box.
    void fitToPreview();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void onPictureClicked();

private:
    PictureBox* m_picture;
};

} // namespace vistamond::ui
