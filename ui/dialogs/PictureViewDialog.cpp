// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/PictureViewDialog.h"

#include "ui/common/PictureBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vistamond::ui {

namespace {
// The size m_picture has before a picture is loaded into it, which is also
// the size the window keeps when the picture cannot be loaded.
constexpr QSize designSize(320, 400);
} // namespace

PictureViewDialog::PictureViewDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmView"));
    setModal(true);
    m_picture = new PictureBox(this, PictureBox::Fit::PictureGivesSize);
    m_picture->setObjectName(QStringLiteral("Preview"));
    m_picture->setAccessibleName(tr("Logo at its actual size"));
    m_picture->setFramed(false);
    m_picture->setToolTip(tr("Click or press a key to close"));
    m_picture->canvas().setDrawingSize(designSize);
    m_picture->move(0, 0);
    connect(m_picture, &PictureBox::clicked, this, &PictureViewDialog::onPictureClicked);
    fitToPreview();
}

void PictureViewDialog::fitToPreview()
{
    setFixedSize(m_picture->size());
}

void PictureViewDialog::onPictureClicked()
{
    close();
}

void PictureViewDialog::keyPressEvent(QKeyEvent* event)
{
    // The window sees every key before its picture box does, and any key
    // closes it, Escape and Enter included.
    event->accept();
    close();
}

void PictureViewDialog::showEvent(QShowEvent* event)
{
    fitToPreview();
    if (QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

} // namespace vistamond::ui
