/*
 * Implements Form and PaintBox, whose Qt event overrides pass events on to virtual Form handlers
 * or to PaintBox callbacks. Key, mouse, wheel and close handlers run under Guarded, and positions
 * are converted to device pixels through Scale() first. Wheel events go through a WheelGesture
 * that turns raw deltas into whole notches and swipes. PaintBox keeps a ClickRecognizer, so
 * OnClick fires only for a left press and release inside it.
 */
#include "platform/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/Stage.h"

namespace pagora {

Form::Form(QWidget* owner) : BufferedWidget(owner) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Form::ShowFullScreen() {
    // With a stage, the form becomes its shown page, not a window of its own.
    if (MainStage != nullptr) {
        MainStage->ShowPage(*this);
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
    raise();
}

void Form::ShowCentred(int width, int height) {
    resize(width, height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // A 400 by 300 form on a 1920 by 1080 screen at the origin lands at (760, 390).
        move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }
    show();
}

void Form::keyPressEvent(QKeyEvent* event) {
    Guarded([&] { FormKeyDown(event->key(), event->modifiers()); });
}

QPoint Form::GlobalFromDevice(QPoint device) const {
    return mapToGlobal(Scale().LogicalPoint(device));
}

void Form::mousePressEvent(QMouseEvent* event) {
    // The time is stored before the handler runs, so PointerTime reports when this event happened.
    pointerTime_ = int64_t(event->timestamp());
    const QPoint at = Scale().DevicePoint(event->position());
    Guarded([&] { FormMouseDown(event->button(), at.x(), at.y()); });
}

void Form::mouseMoveEvent(QMouseEvent* event) {
    pointerTime_ = int64_t(event->timestamp());
    const QPoint at = Scale().DevicePoint(event->position());
    Guarded([&] { FormMouseMove(at.x(), at.y()); });
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
    pointerTime_ = int64_t(event->timestamp());
    const QPoint at = Scale().DevicePoint(event->position());
    Guarded([&] { FormMouseUp(event->button(), at.x(), at.y()); });
}

void Form::wheelEvent(QWheelEvent* event) {
    const QPointingDevice* device = event->pointingDevice();
    const WheelMoves moves =
        wheel_.Feed({event->angleDelta(), event->pixelDelta(), event->phase(),
                     device != nullptr && device->type() == QInputDevice::DeviceType::TouchPad,
                     event->timestamp()});
    const QPoint at = Scale().DevicePoint(event->position());
    // N notches of either sign become N calls of +1 or -1; zero notches make no call.
    const int notch = moves.Notches > 0 ? 1 : -1;
    for (int i = 0; i < std::abs(moves.Notches); ++i)
        Guarded([&] { FormMouseWheel(notch, at.x(), at.y()); });
    if (moves.Swipe != 0)
        Guarded([&] { FormSwipe(moves.Swipe); });
    event->accept();
}

void Form::closeEvent(QCloseEvent* event) {
    bool close = true;
    // If FormCloseQuery throws, close stays true and the window closes.
    Guarded([&] { close = FormCloseQuery(); });
    if (close)
        event->accept();
    else
        event->ignore();
}

PaintBox::PaintBox(QWidget* parent) : BufferedWidget(parent) {
    setMouseTracking(true);
}

void PaintBox::PaintContent() {
    if (OnPaint)
        OnPaint();
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
    // The press is recorded even when the event is then ignored, so a later left release over the
    // box can still complete a click.
    click_.Press(event->button());
    // Taken only with a mouse-down handler, or with a click handler for the left button; anything
    // else passes to the parent.
    if (!OnMouseDown && !(OnClick && event->button() == Qt::LeftButton)) {
        event->ignore();
        return;
    }
    const QPoint at = Scale().DevicePoint(event->position());
    // Copies, since a handler may replace itself.
    if (const auto handler = OnMouseDown)
        Guarded([&] { handler(event->button(), at.x(), at.y()); });
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
    if (!OnMouseMove) {
        event->ignore();
        return;
    }
    const QPoint at = Scale().DevicePoint(event->position());
    const auto handler = OnMouseMove;
    Guarded([&] { handler(at.x(), at.y()); });
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !OnClick) {
        event->ignore();
        return;
    }
    // The release point, in logical pixels, is tested against rect(), which is in the same units.
    if (click_.Release(event->button(), rect().contains(event->position().toPoint()))) {
        const auto handler = OnClick;
        Guarded(handler);
    }
}

}  // namespace pagora
