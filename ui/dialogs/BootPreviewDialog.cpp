// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/BootPreviewDialog.h"

#include "pictures/drawing/PictureImages.h"
#include "platform/FileOps.h"
#include "platform/Machine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace vistamond::ui {
namespace {

// The view starts at the size of the 4:3 VGA screen, or smaller where the
// desktop has less room.
constexpr QSize startSize(800, 600);

// Shows a boot logo in a modal black dialog and runs its palette rotation. showBootPreview loads
// the file into a BootScreen, which the dialog owns and its view reads by reference. Showing the
// dialog resets the step and, for an animated file, starts the clock and timer; onTick then
// derives the step from the elapsed time and passes it to the view, which recolours its scaled
// image. Hiding stops the timer.
QString describeMotion(const pictures::BootScreen& screen)
{
    if (!screen.hasPicture()) {
        return QCoreApplication::translate("BootPreviewDialog", "Nothing to show: %1.")
            .arg(screen.failure());
    }
    if (screen.isAnimated()) {
        return QCoreApplication::translate(
                   "BootPreviewDialog",
                   "Animated: palette entries %1-255 rotate, one step every %2 ms.")
            .arg(screen.firstAnimated())
            .arg(pictures::bootStepMilliseconds);
    }
    // A reason is given only for a file whose animation cannot run; an empty one falls through to
    // the plain still-picture text.
    if (!screen.stillReason().isEmpty()) {
        return QCoreApplication::translate("BootPreviewDialog", "Still picture: %1.")
            .arg(screen.stillReason());
    }
    return QCoreApplication::translate("BootPreviewDialog",
                                       "Still picture (the file has no animated palette range).");
}

} // namespace

BootScreenView::BootScreenView(const pictures::BootScreen& screen, QWidget* parent)
    : QWidget(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("BootScreen"));
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
}

// The step is stored even while there is no image, so that rescale can apply it later.
void BootScreenView::showStep(qint64 step)
{
    m_step = step;
    if (!m_scaled.isNull()) {
        const pictures::Palette palette = m_screen.paletteAt(step);
        m_scaled.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
    }
    update(pictureRect());
}

void BootScreenView::rescale()
{
    // Scaled to the device's own pixels, so that a high-density screen
    // does not stretch (and smooth) the picture once more when drawing it.
    const qreal ratio = devicePixelRatioF();
    const QRect area = pictureRect();
    // With a 640x480 area and a ratio of 1.5 the image is made 960x720; setting the ratio on it
    // below makes it draw as 640x480 again.
    m_scaled = pictures::indexedImage(
        m_screen, QSize(qRound(area.width() * ratio), qRound(area.height() * ratio)));
    if (!m_scaled.isNull()) {
        m_scaled.setDevicePixelRatio(ratio);
    }
    // The new image needs the colours of the current step, or a resize during the animation would
    // show the wrong palette.
    showStep(m_step);
}

void BootScreenView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rescale();
}

void BootScreenView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_scaled.isNull()) {
        painter.drawImage(pictureRect().topLeft(), m_scaled);
    }
}

BootPreviewDialog::BootPreviewDialog(pictures::BootScreen screen, const QString& title,
                                     QWidget* parent)
    : QDialog(parent), m_screen(std::move(screen))
{
    setObjectName(QStringLiteral("BootPreview"));
    setWindowTitle(tr("Boot preview - %1").arg(title));
    setModal(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, QColor(170, 170, 170));
    setPalette(black);
    setAutoFillBackground(true);

    // The view must get the member, not the screen parameter, which has been moved from. As a
    // child widget it is deleted after m_screen is gone, so its destructor must not use the
    // screen.
    m_view = new BootScreenView(m_screen, this);
    m_view->setToolTip(tr("Click or press a key to close"));
    m_status = new QLabel(describeMotion(m_screen), this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(8, 4, 8, 6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    QSize size = startSize;
    if (const QScreen* desktop = QGuiApplication::primaryScreen()) {
        // Each side is capped at nine tenths of the free desktop: 800x560 gives 720x504, while a
        // large desktop leaves 800x600.
        size = size.boundedTo(desktop->availableGeometry().size() * 9 / 10);
    }
    resize(size.width(), size.height() + m_status->sizeHint().height());

    m_timer.setInterval(pictures::bootStepMilliseconds);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BootPreviewDialog::onTick);
}

BootPreviewDialog::~BootPreviewDialog() = default;

QString BootPreviewDialog::statusText() const
{
    return m_status->text();
}

void BootPreviewDialog::onTick()
{
    // A tick that comes three intervals late moves three steps on at once; one that falls within
    // the same step repaints nothing.
    const qint64 step = m_clock.elapsed() / pictures::bootStepMilliseconds;
    if (step == m_step) {
        return;
    }
    m_step = step;
    m_view->showStep(step);
}

void BootPreviewDialog::keyPressEvent(QKeyEvent* event)
{
    // Every key closes the preview, Escape and Enter included.
    event->accept();
    close();
}

// Clicks on the picture or the status line arrive here too, since neither child handles the press
// and Qt passes it to the parent.
void BootPreviewDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}

void BootPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rotation starts from the file's own palette each time the
    // preview is shown, as at each start of the PC.
    m_step = 0;
    m_view->showStep(0);
    // A still picture never starts the timer, so isAnimating stays false and the step stays 0.
    if (m_screen.isAnimated()) {
        m_clock.start();
        m_timer.start();
    }
}

void BootPreviewDialog::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QDialog::hideEvent(event);
}

QString bootPreviewCaption()
{
    // The text belongs to the "PictureActions" context, not the dialog's, so a translation must be
    // filed there.
    return QCoreApplication::translate("PictureActions", "&Boot preview");
}

void showBootPreview(const platform::Machine& machine, const QString& path, QWidget* owner,
                     const QString& title)
{
    // A path that cannot be resolved becomes an empty one, so the dialog still opens. With no
    // title, the part after the last backslash is used: "C:\LOGO.SYS" gives "LOGO.SYS".
    const platform::Result<QString> host = platform::readableHostPath(machine, path);
    BootPreviewDialog dialog(pictures::BootScreen::fromFile(host ? host.value() : QString()),
                             title.isEmpty() ? path.section(QLatin1Char('\\'), -1) : title, owner);
    dialog.exec();
}

} // namespace vistamond::ui
