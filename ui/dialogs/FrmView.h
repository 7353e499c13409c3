// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace vistamond::ui {

class PictureBox;

// The full-size view: a window without border or caption that is exactly as
// large as its one picture box, Preview, at its top left corner. A click on
// the picture or any key closes it.
class FrmView : public QDialog {
    Q_OBJECT
public:
    explicit FrmView(QWidget* parent = nullptr);

    PictureBox* Preview;

    // Makes the window as wide and as high as Preview.
    void fitToPreview();

    void Preview_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace vistamond::ui
