// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/PictureBox.h"

#include "pictures/drawing/PictureImages.h"
#include "ui/common/MenuKeys.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vistamond::ui {

namespace {
// Shows the picture of a canvas inside an optional frame and turns mouse, keyboard and screen
// reader input into signals. Depending on the fit, a resize sets the canvas's drawing size, or a
// change of the drawing size fixes the widget's size; both add or subtract the same border. The
// focus policy is the one record of whether keyboard actions are on, and the key, context menu and
// accessibility code all go by it.
constexpr int frameWidth = 2;
}

PictureBox::PictureBox(QWidget* parent, Fit fit) : QWidget(parent), m_fit(fit)
{
    installAccessibility();
    // Qt no longer clears the background before painting, so paintEvent must cover the whole
    // widget, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_canvas, &pictures::PictureCanvas::pictureChanged, this,
            qOverload<>(&QWidget::update));
    // Connected for this fit alone: followPictureSize sets a fixed size, which would stop a layout
    // from resizing a box that gives the size itself.
    if (m_fit == Fit::PictureGivesSize) {
        connect(&m_canvas, &pictures::PictureCanvas::drawingSizeChanged, this,
                &PictureBox::followPictureSize);
    }
}

int PictureBox::border() const
{
    return m_framed ? frameWidth : 0;
}

// The border changes, so one of the two sizes must be worked out again. A drawing size of 100 by
// 80 makes the widget 104 by 84 with the frame and 100 by 80 without; in the other fit the widget
// stays and the drawing area changes.
void PictureBox::setFramed(bool framed)
{
    m_framed = framed;
    if (m_fit == Fit::PictureGivesSize) {
        followPictureSize(m_canvas.drawingSize());
    } else {
        m_canvas.setDrawingSize(drawingArea().size());
    }
    update();
}

QRect PictureBox::drawingArea() const
{
    const int b = border();
    return rect().adjusted(b, b, -b, -b);
}

void PictureBox::followPictureSize(QSize size)
{
    setFixedSize(size + QSize(2 * border(), 2 * border()));
}

// Does nothing when the picture gives the size, since the widget then follows the canvas.
void PictureBox::syncDrawingSize()
{
    if (m_fit == Fit::WidgetGivesSize) {
        m_canvas.setDrawingSize(drawingArea().size());
    }
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    syncDrawingSize();
    QWidget::resizeEvent(event);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area = drawingArea();
    const QImage picture = pictures::imageOf(m_canvas.picture());
    if (!picture.isNull()) {
        // The picture operations paint at the drawing area's size; a picture
        // kept from before a resize is fitted to the new area.
        if (picture.size() == area.size()) {
            painter.drawImage(area.topLeft(), picture);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(area, picture);
        }
    }
    if (m_framed) {
        QStyleOptionFrame option;
        option.initFrom(this);
        // The same width that border() leaves free around the drawing area.
        option.lineWidth = frameWidth;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        option.frameShape = QFrame::StyledPanel;
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
    if (hasFocus()) {
        // The focus shows as a frame in the highlight colour, which stands
        // out from the sunken frame and from any picture.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 to each side of its path, so an inset of 1 keeps the whole line
        // inside the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

// TabFocus leaves out focus by clicking, so a mouse click does not move the focus to the box.
void PictureBox::setKeyboardActions(bool on)
{
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void PictureBox::pressFromAssistant()
{
    if (hasKeyboardActions()) {
        Q_EMIT activated();
    }
}

void PictureBox::showMenuFromAssistant()
{
    if (hasKeyboardActions()) {
        Q_EMIT menuRequested(mapToGlobal(rect().center()));
    }
}

namespace {

// The base class gets a role when the object is made, but role and actionNames ask the box on each
// call, because setKeyboardActions can change the answer later.
class AccessiblePictureBox : public QAccessibleWidget {
public:
    explicit AccessiblePictureBox(PictureBox* box)
        : QAccessibleWidget(box,
                            box->hasKeyboardActions() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        return box()->hasKeyboardActions() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        return box()->hasKeyboardActions()
                   ? QStringList{pressAction(), showMenuAction(), setFocusAction()}
                   : QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction()) {
            box()->pressFromAssistant();
        } else if (actionName == showMenuAction()) {
            box()->showMenuFromAssistant();
        } else {
            // Other names, the focus action among them, are carried out by the base class.
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

// Qt passes class names as the meta-object gives them, with namespaces, so renaming or moving the
// class means changing this text too. Null tells Qt that this factory has no interface for the
// object.
QAccessibleInterface* pictureBoxAccessibility(const QString& className, QObject* object)
{
    if (className == QLatin1String("vistamond::ui::PictureBox") && object &&
        object->isWidgetType()) {
        return new AccessiblePictureBox(static_cast<PictureBox*>(object));
    }
    return nullptr;
}

} // namespace

void PictureBox::installAccessibility()
{
    // A local static is initialised once, so further boxes do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(pictureBoxAccessibility);
        return true;
    }();
    (void)installed;
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    if (focusPolicy() != Qt::NoFocus) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The Enter key of the number pad carries KeypadModifier and still counts. With
            // another modifier, such as Ctrl+Enter, the key goes on to the base class.
            if (event->modifiers() & ~Qt::KeypadModifier) {
                break;
            }
            Q_EMIT activated();
            event->accept();
            return;
        default:
            break;
        }
        if (isMenuKey(*event)) {
            Q_EMIT menuRequested(mapToGlobal(rect().center()));
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click is reported with the released button, as the windows
    // want it, and the keys when they are pressed (keyPressEvent). A
    // request without a key press (a screen reader's "show menu") opens the
    // pop-up here; the request Qt makes after the keys, while the pop-up they
    // opened is up, does not open it twice.
    if (focusPolicy() != Qt::NoFocus && event->reason() == QContextMenuEvent::Keyboard) {
        if (!menuIsOpen()) {
            Q_EMIT menuRequested(mapToGlobal(rect().center()));
        }
        // Accepted even when no signal was sent, so that the request does not go on to the parent
        // widget.
        event->accept();
        return;
    }
    // A right click, or a request to a box without keyboard actions, is left to the parent widget.
    event->ignore();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A button pressed on the box but released outside it gives no signal, so the user can still
    // drag away from a click. Inside, a left release sends mouseReleased first and then clicked.
    if (rect().contains(event->position().toPoint())) {
        Q_EMIT mouseReleased(event->button(), event->buttons(), event->position().toPoint());
        if (event->button() == Qt::LeftButton) {
            Q_EMIT clicked();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vistamond::ui
