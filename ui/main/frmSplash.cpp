// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/frmSplash.h"

#include "ui/common/Twips.h"
#include "ui/main/SplashArt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace vistamond::ui {

// Sets up a borderless window with a version label, then fills in the text and picture through
// Form_Load(), so both are ready before the first paint. Once shown, the window centres itself,
// and repaintNow() draws it without waiting for the main event loop.
frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips(8685), twips(5550));

    VerInfo = new QLabel(this);
    VerInfo->setObjectName(QStringLiteral("VerInfo"));
    VerInfo->setGeometry(twipsRect(5970, 2600, 2415, 735));
    VerInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VerInfo->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    VerInfo->setFont(font);
    QPalette colours = VerInfo->palette();
    colours.setColor(QPalette::WindowText, QColor(255, 255, 128));
    VerInfo->setPalette(colours);

    Form_Load();
}

void frmSplash::Form_Load()
{
    VerInfo->setText(QStringLiteral("4.00 - BETA 2\n5th May 1998"));
    picture_ = splashPicture();
}

void frmSplash::repaintNow()
{
    repaint();
    // Lets pending window-system events through while user input stays queued.
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The picture is drawn unscaled from the top left corner; black stands in when it is null.
    if (picture_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, picture_);
}

void frmSplash::showEvent(QShowEvent* event)
{
    // On a 1920 by 1080 screen at 0, 0, a window of 580 by 370 goes to 670, 355.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QWidget::showEvent(event);
}

} // namespace vistamond::ui
