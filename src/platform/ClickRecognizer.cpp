/*
 * Connects ClickRecognizer to Qt mouse events: only left-button presses and releases are accepted,
 * and a completed click runs the handler under Guarded.
 */
#include "platform/ClickRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

#include "platform/MessageBox.h"

namespace pagora {

void ClickRecognizer::PressEvent(QMouseEvent* event) {
    event->setAccepted(Press(event->button()));
}

void ClickRecognizer::ReleaseEvent(QMouseEvent* event, const QWidget& control,
                                   const std::function<void()>& onClick) {
    const bool left = event->button() == Qt::LeftButton;
    event->setAccepted(left);
    // Release returns false for other buttons without touching the press, and the release point is
    // tested against the control's own rectangle.
    if (!Release(event->button(), control.rect().contains(event->position().toPoint())) || !onClick)
        return;
    // A copy, since the handler may well replace itself.
    const std::function<void()> handler = onClick;
    Guarded(handler);
}

}  // namespace pagora
