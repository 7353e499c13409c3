// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/BootScreen.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

class QLabel;

namespace vistamond::platform {
class Machine;
}

namespace vistamond::ui {

class BootScreenView;

// The boot preview: a logo file as the PC shows it, black around a 4:3
// picture whose width is doubled, pixels scaled by nearest neighbour, and
// the palette rotation running for a file with an animated range. The
// status line under the picture says whether it moves and, for a file
// whose animation cannot run, why it is still. A click or any key closes
// it, as the full-size view does.
class BootPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // title names the file in the caption.
    explicit BootPreviewDialog(pictures::BootScreen screen, const QString& title,
                               QWidget* parent = nullptr);
    ~BootPreviewDialog() override;

    QString statusText() const;
    // The rotation step shown now (0 for a still picture).
    qint64 step() const { return m_step; }
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onTick();

    pictures::BootScreen m_screen;
    BootScreenView* m_view = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_timer;
    // Steps follow the clock rather than counting ticks, so a busy desktop
    // that delays a tick does not slow the bar down.
    QElapsedTimer m_clock;
    qint64 m_step = 0;
};

// The black area with the picture: it scales the indices once per size and
// then only swaps the colour table at each step.
class BootScreenView : public QWidget {
    Q_OBJECT
public:
    BootScreenView(const pictures::BootScreen& screen, QWidget* parent);

    void showStep(qint64 step);
    // Where the picture lies in the view, in its own coordinates.
    QRect pictureRect() const { return pictures::bootDisplayRect(size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rescale();

    const pictures::BootScreen& m_screen;
    QImage m_scaled;
    qint64 m_step = 0;
};

// The caption of the command that shows a logo as the PC would, in the
// language the program shows.
QString bootPreviewCaption();

// Shows the logo file at the drive path in the boot preview, modal over
// owner, with title in its caption (the file's own name when empty); a file
// that cannot be read shows there with the reason.
void showBootPreview(const platform::Machine& machine, const QString& path, QWidget* owner,
                     const QString& title = {});

} // namespace vistamond::ui
