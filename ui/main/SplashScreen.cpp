// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SplashScreen.h"

#include "ui/common/Twips.h"
#include "ui/main/SplashArt.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace vistamond::ui {

// Puts up a fixed-size, frameless window that paints a ready-made picture with a version label
// over it. Text and picture are set during construction, so painting only copies an image. The
// caller shows the window, calls repaintNow() to get it drawn before blocking work, and may call
// holdFor() to keep it up longer.
SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips(8685), twips(5550));

    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("VerInfo"));
    m_versionLabel->setGeometry(twipsRect(5970, 2600, 2415, 735));
    m_versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_versionLabel->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    m_versionLabel->setFont(font);
    QPalette colours = m_versionLabel->palette();
    colours.setColor(QPalette::WindowText, QColor(255, 255, 128));
    m_versionLabel->setPalette(colours);

    initialize();
}

void SplashScreen::initialize()
{
    m_versionLabel->setText(QStringLiteral("4.00 - BETA 2\n5th May 1998"));
    m_picture = splashPicture();
}

// Needs the window shown first, since repaint() does nothing on a hidden widget. Pending window
// system events are then handled, while user input stays queued.
void SplashScreen::repaintNow()
{
    repaint();
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::holdFor(qint64 milliseconds)
{
    if (milliseconds <= 0) {
        return;
    }
    QEventLoop wait;
    // The local loop is the timer's context, so the call cannot outlive it.
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(0, 0, m_picture);
    }
}

void SplashScreen::showEvent(QShowEvent* event)
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the full screen area, task bar included. On a 1920 by 1080 screen at the origin, a
        // 580 by 370 window goes to 959 - 289 = 670 and 539 - 184 = 355.
        move(screen->geometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

} // namespace vistamond::ui
