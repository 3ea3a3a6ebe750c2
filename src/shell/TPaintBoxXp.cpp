/*
 * Turns Qt mouse events into optional std::function handlers, each run through Guarded. A press
 * counts only when click_ accepts it; drag and release handlers fire only while that press is
 * held. A left release then runs OnMouseUp and, if it fell inside the box, OnClick.
 */
#include "shell/TPaintBoxXp.h"

#include <QMouseEvent>
#include <QPointer>

#include "platform/MessageBox.h"

namespace pagora {

namespace {
// An empty handler is skipped, so owners set only the handlers they need.
void Call(const std::function<void()>& handler) {
    if (handler)
        Guarded(handler);
}
void Call(const std::function<void(QPoint)>& handler, QPoint at) {
    if (handler)
        Guarded([&] { handler(at); });
}
}  // namespace

TPaintBoxXp::TPaintBoxXp(QWidget* parent) : PaintBox(parent) {}

void TPaintBoxXp::enterEvent(QEnterEvent*) {
    Call(OnMouseEnter);
}

void TPaintBoxXp::leaveEvent(QEvent*) {
    Call(OnMouseLeave);
}

void TPaintBoxXp::mousePressEvent(QMouseEvent* event) {
    // OnMouseDown runs only when click_.Press accepts the button.
    if (!click_.Press(event->button()))
        return;
    Call(OnMouseDown, event->globalPosition().toPoint());
}

void TPaintBoxXp::mouseMoveEvent(QMouseEvent* event) {
    if (click_.Pressed())
        Call(OnMouseDrag, event->globalPosition().toPoint());
}

void TPaintBoxXp::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !click_.Pressed())
        return;
    // Whether this is a click is decided before any handler runs: it depends on whether the
    // release point lies inside the box.
    const bool click =
        click_.Release(event->button(), rect().contains(event->position().toPoint()));
    // A handler may close the window and take this box with it.
    QPointer<TPaintBoxXp> alive(this);
    Call(OnMouseUp, event->globalPosition().toPoint());
    // OnClick follows OnMouseUp, and only if the box still exists.
    if (alive && click)
        Call(OnClick);
}

}  // namespace pagora
