// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <array>

class QPushButton;
class QFrame;

namespace vistamond::platform {
class ProgramStarter;
}

namespace vistamond::ui {

class FormLayout;

// A label that acts as a link: blue, underlined, with the hand pointer; a
// left click on it reports itself. Like the labels it stands for, it takes
// no focus, so Enter always reaches the box's OK button.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The About box: the program's title, version and notice, the author's two
// mail addresses and two web pages as links, and OK, which Enter and Escape
// both press.
class FrmAboutReg : public QDialog {
    Q_OBJECT
public:
    FrmAboutReg(platform::ProgramStarter& starter, QWidget* parent = nullptr);
    ~FrmAboutReg() override;

    QLabel* Image1;
    QLabel* LblTitProgram;
    QLabel* LblVersion;
    QLabel* LblNotice;
    QLabel* Label4;
    QLabel* Label5;
    std::array<LinkLabel*, 4> LblInternet;
    QFrame* Line1;
    QLabel* LblComments;
    QPushButton* BtnOK;

    void LblInternet_Click(int Index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();

    platform::ProgramStarter& starter_;
    FormLayout* layout_;
};

} // namespace vistamond::ui
