// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/FrmView.h"

#include "ui/common/PictureBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vistamond::ui {

namespace {
// The size Preview has before a picture is loaded into it, which is also
// the size the window keeps when the picture cannot be loaded.
constexpr QSize designSize(320, 400);
} // namespace

FrmView::FrmView(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmView"));
    setModal(true);
    Preview = new PictureBox(this, PictureBox::Fit::PictureGivesSize);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFramed(false);
    Preview->setToolTip(QStringLiteral("Click or press a key to close"));
    Preview->box().setDrawingSize(designSize);
    Preview->move(0, 0);
    connect(Preview, &PictureBox::clicked, this, &FrmView::Preview_Click);
    fitToPreview();
}

void FrmView::fitToPreview()
{
    setFixedSize(Preview->size());
}

void FrmView::Preview_Click()
{
    close();
}

void FrmView::keyPressEvent(QKeyEvent* event)
{
    // The window sees every key before its picture box does, and any key
    // closes it, Escape and Enter included.
    event->accept();
    close();
}

void FrmView::showEvent(QShowEvent* event)
{
    fitToPreview();
    if (QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace vistamond::ui
