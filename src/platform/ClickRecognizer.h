#pragma once

#include <Qt>
#include <functional>

class QMouseEvent;
class QWidget;

namespace pagora {

// A click: the left button pressed on a control and released inside it. A
// release of the left button ends the press wherever it is; other buttons
// neither start nor end one.
class ClickRecognizer {
  public:
    // True when the press is the left button's, and so the control's.
    bool Press(Qt::MouseButton button) {
        if (button != Qt::LeftButton)
            return false;
        pressed_ = true;
        return true;
    }
    // True when this release ends a click.
    bool Release(Qt::MouseButton button, bool inside) {
        if (button != Qt::LeftButton)
            return false;
        const bool click = pressed_ && inside;
        pressed_ = false;
        return click;
    }
    // Between the left button's press and its release.
    bool Pressed() const { return pressed_; }

    // The same for a control's own mouse events: the left button's are
    // accepted, so they never reach what lies beneath; others are ignored.
    // A click runs the handler, guarded.
    void PressEvent(QMouseEvent* event);
    void ReleaseEvent(QMouseEvent* event, const QWidget& control,
                      const std::function<void()>& onClick);

  private:
    bool pressed_ = false;
};

}  // namespace pagora
