#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/BufferedWidget.h"
#include "platform/ClickRecognizer.h"
#include "platform/WheelGesture.h"

namespace pagora {

// A window of the viewer, or a page of its one window (platform/Stage.h):
// frameless, and full screen unless it is a dialog-sized one. Key and mouse
// handlers are guarded: an exception reaches the message box and never
// leaves a Qt handler. Pointer positions reach the handlers in device
// pixels, the canvas's own.
class Form : public BufferedWidget {
  public:
    explicit Form(QWidget* owner = nullptr);

    // On the stage, when there is one, as its page shown; else a window of
    // its own, raised and activated.
    void ShowFullScreen();
    // Centred on the primary screen at the given client size, in logical
    // pixels: a window of fixed size keeps its physical size on any scale.
    void ShowCentred(int width, int height);
    // A position on the canvas (device pixels) on the desktop, for placing
    // Qt's own windows such as menus.
    QPoint GlobalFromDevice(QPoint device) const;

  protected:
    virtual void FormPaint() {}
    virtual void FormKeyDown(int /*key*/, Qt::KeyboardModifiers /*modifiers*/) {}
    virtual void FormMouseDown(Qt::MouseButton /*button*/, int /*x*/, int /*y*/) {}
    virtual void FormMouseMove(int /*x*/, int /*y*/) {}
    virtual void FormMouseUp(Qt::MouseButton /*button*/, int /*x*/, int /*y*/) {}
    // One call per notch of the wheel: delta 1 turned away from the user, -1 towards.
    virtual void FormMouseWheel(int /*delta*/, int /*x*/, int /*y*/) {}
    // One call per sideways swipe: 1 pushing the content toward the left, -1 toward the right.
    virtual void FormSwipe(int /*direction*/) {}
    // Off: a touchpad's vertical scroll makes no notches, only its swipes count.
    void SetTouchPadNotches(bool on) { wheel_.SetTouchPadNotches(on); }
    // Return false to keep the window open.
    virtual bool FormCloseQuery() { return true; }
    // When the mouse event being handled happened, in milliseconds of the
    // event clock: for pointer speeds, unaffected by how late it is handled.
    int64_t PointerTime() const { return pointerTime_; }

    void PaintContent() override { FormPaint(); }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    WheelGesture wheel_;
    int64_t pointerTime_ = 0;
};

// A child area with its own canvas and painter, such as a splash's picture box.
// Its mouse handlers are guarded and get positions in its device pixels; a
// button it has no handler for reaches its parent.
class PaintBox : public BufferedWidget {
  public:
    explicit PaintBox(QWidget* parent);
    std::function<void()> OnPaint;
    std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseMove;
    // The left button pressed and released over the box.
    std::function<void()> OnClick;

  protected:
    void PaintContent() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    ClickRecognizer click_;
};

}  // namespace pagora
