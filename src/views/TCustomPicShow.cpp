/*
 * Animates a new picture in over what the control last showed. Execute builds the old-content,
 * new-picture and display bitmaps, then the progress runs from one end to the other, driven by a
 * loop on the caller's stack or by a TAnimateThread whose synchronous calls step it on the UI
 * thread; each change composes a frame into Display and copies its changed part to the back
 * buffer. Any handler may stop, restart or destroy the control, so code after a handler call
 * checks a saved generation and a weak pointer to alive_. Ended threads wait in threads_ to be
 * joined outside their own calls.
 */
#include "views/TCustomPicShow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "gfx/Bitmap.h"
#include "gfx/BlockCopy.h"
#include "gfx/Fit.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Tick.h"
#include "views/PicShowFrame.h"
#include "views/PicShowStyles.h"

namespace pagora {

namespace {

// A thread whose control went away inside one of its synchronous calls: it
// cannot be joined there, so it is joined from the event loop once it ends.
void JoinLater(std::shared_ptr<TAnimateThread> thread) {
    // Reschedules itself every millisecond on the application's event loop until the thread has
    // finished; the lambda's copy of the shared pointer keeps the thread object alive until then.
    QTimer::singleShot(1, QCoreApplication::instance(), [thread] {
        if (!thread->Finished())
            JoinLater(thread);
    });
}

}  // namespace

TCustomPicShow::TCustomPicShow(QWidget* parent)
    : PaintBox(parent), color_(palette().color(QPalette::Window)) {
    resize(100, 100);
    setMouseTracking(true);
}

TCustomPicShow::~TCustomPicShow() {
    // destroying_ and stopping_ keep any completion from firing OnComplete and make Stop return at
    // once, and the expired alive_ tells code further up the stack, below a handler, that the
    // control is gone.
    destroying_ = true;
    alive_.reset();
    stopping_ = true;
    if (align_ == TAlign::alClient && parentWidget() != nullptr)
        parentWidget()->removeEventFilter(this);
    // Stops a running transition: no handler runs any more, and a thread that
    // is inside one of its calls (this destruction came from a handler there)
    // is joined once that call is over.
    for (auto& thread : threads_) {
        // Detached first, so the thread's last call, AnimationEnded, finds no owner and does
        // nothing.
        thread->Detach();
        thread->Terminate();
        // A thread inside its call is waiting for this UI thread to return, so it could not be
        // joined here; a shared pointer held by JoinLater takes it over.
        if (thread->InCall())
            JoinLater(std::shared_ptr<TAnimateThread>(thread.release()));
        else
            thread->WaitFor();
    }
    threads_.clear();
    running_ = nullptr;
    busy_ = false;
}

void TCustomPicShow::Execute() {
    if (busy_ || picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0)
        return;
    ReapThreads(false);
    busy_ = true;
    // A new generation, so a loop or frame of an earlier transition further down the stack sees it
    // was replaced.
    const uint64_t generation = ++generation_;
    loopRunning_ = false;
    failed_ = false;
    const std::weak_ptr<int> alive = alive_;
    try {
        Prepare();
    } catch (...) {
        // Cleanup only if no handler inside Prepare already destroyed the control or started
        // another transition; the error is rethrown either way.
        if (!alive.expired() && generation_ == generation) {
            oldPic_ = QImage();
            pic_ = QImage();
            busy_ = false;
        }
        throw;
    }
    // A handler fired by the first frame may have destroyed, restarted or stopped the control;
    // then there is nothing left to animate here.
    if (alive.expired() || generation_ != generation || !busy_)
        return;
    if (!manual_)
        Animate();
}

void TCustomPicShow::Stop() {
    // Returns when idle or when a Stop or the destructor is already under way further up the
    // stack.
    if (!busy_ || stopping_)
        return;
    const std::weak_ptr<int> alive = alive_;
    // stopping_ makes AnimationComplete skip OnComplete and makes the thread's next step report no
    // more.
    stopping_ = true;
    if (TAnimateThread* thread = running_) {
        thread->Terminate();
        if (thread->InCall()) {
            // Called from a handler inside the thread's own call: it cannot be
            // waited for here; it ends when the call returns.
            running_ = nullptr;
            QMetaObject::invokeMethod(
                this, [this] { ReapThreads(false); }, Qt::QueuedConnection);
            AnimationComplete();
        } else {
            // Serves the thread's pending calls; its end runs AnimationComplete.
            thread->WaitFor();
            if (alive.expired())
                return;
            // Completion runs here only if the thread's end call, served during the wait, did not
            // already do it.
            if (running_ == thread) {
                running_ = nullptr;
                AnimationComplete();
            }
            ReapThreads(false);
        }
    } else {
        AnimationComplete();
    }
    if (!alive.expired())
        stopping_ = false;
}

void TCustomPicShow::SetProgress(int value) {
    value = std::clamp(value, 0, 100);
    if (!busy_ || value == progress_)
        return;
    // Going back leaves drawn parts that the new frame does not repaint, so the next frame is
    // shown whole; during a paint PaintContent draws all of Display anyway.
    if (value < progress_ && !painting_)
        showAll_ = true;
    ApplyProgress(value);
}

void TCustomPicShow::ApplyProgress(int value) {
    const std::weak_ptr<int> alive = alive_;
    const uint64_t generation = generation_;
    progress_ = value;
    UpdateDisplay();
    // OnProgress is skipped when composing the frame let a handler destroy, restart or stop the
    // control.
    if (alive.expired() || generation_ != generation || !busy_)
        return;
    if (TNotifyEvent handler = OnProgress)
        handler(this);
}

void TCustomPicShow::SetStyle(TShowStyle style) {
    style_ = std::clamp(style, 0, kMaxShowStyle);
}

void TCustomPicShow::SetStep(int step) {
    step_ = std::clamp(step, 1, 100);
}

void TCustomPicShow::SetDelay(int ms) {
    delay_ = std::clamp(ms, 0, 65535);
}

void TCustomPicShow::SetReverse(bool reverse) {
    reverse_ = reverse;
}

void TCustomPicShow::SetManual(bool manual) {
    if (manual == manual_)
        return;
    manual_ = manual;
    // When idle the progress goes back to its starting end; mid-transition, leaving manual mode
    // restarts the animation unless a thread or a loop further up the stack still drives it.
    if (!busy_)
        progress_ = reverse_ ? 100 : 0;
    else if (!manual_ && running_ == nullptr && !loopRunning_)
        Animate();
}

void TCustomPicShow::SetPicture(const QImage& picture) {
    picture_ = picture;
    // The picture's pixels are device pixels; the control is sized in Qt's.
    if (autoSize_ && align_ == TAlign::alNone && !picture_.isNull())
        resize(Scale().LogicalCover(picture_.rect()).size());
    if (TNotifyEvent handler = OnChange)
        handler(this);
}

void TCustomPicShow::SetBgPicture(const QImage& picture) {
    bgPicture_ = picture;
    if (!bgPicture_.isNull())
        MakeBitmap24(bgPicture_);
    Repaint();
}

void TCustomPicShow::SetBgMode(TBackgroundMode mode) {
    bgMode_ = mode;
    Repaint();
}

void TCustomPicShow::SetCenter(bool center) {
    center_ = center;
    Repaint();
}

void TCustomPicShow::SetStretch(bool stretch) {
    stretch_ = stretch;
    Repaint();
}

void TCustomPicShow::SetStretchFine(bool fine) {
    stretchFine_ = fine;
    Repaint();
}

void TCustomPicShow::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
}

void TCustomPicShow::SetColor(const QColor& color) {
    color_ = color;
    Repaint();
}

void TCustomPicShow::SetAlign(TAlign align) {
    if (align == align_)
        return;
    QWidget* parent = parentWidget();
    // The filter is removed before the mode changes, so it is installed only while the control is
    // client-aligned; eventFilter then keeps the geometry on each parent resize.
    if (parent != nullptr && align_ == TAlign::alClient)
        parent->removeEventFilter(this);
    align_ = align;
    if (parent != nullptr && align_ == TAlign::alClient) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

bool TCustomPicShow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && align_ == TAlign::alClient)
        setGeometry(parentWidget()->rect());
    return PaintBox::eventFilter(watched, event);
}

void TCustomPicShow::Prepare() {
    const QSize size = picture_.size();
    if (display_.size() != size)
        display_ = NewBitmap24(size.width(), size.height());
    displayCanvas_.BrushColor = color_;
    UpdatePicRect();
    oldPic_ = NewBitmap24(size.width(), size.height());
    // Until the first paint the back buffer holds no picture, so OldPic keeps the fresh bitmap's
    // content.
    if (painted_) {
        const QImage& buffer = BackBuffer();
        const QRect from = stretch_ ? StretchRect() : picRect_;
        // A direct pixel copy when the shown area has the picture's size, e.g. unstretched;
        // otherwise it is scaled into OldPic.
        if (from.size() == size) {
            CopyPixels(oldPic_, QPoint(0, 0), buffer, from);
        } else {
            Canvas canvas(&oldPic_);
            canvas.CopyRect(oldPic_.rect(), buffer, from, true);
        }
    }
    pic_ = picture_;
    MakeBitmap24(pic_);
    lastChanged_ = QRect();
    showAll_ = true;
    // The first frame is composed even when the progress stands there already.
    ApplyProgress(reverse_ ? 100 : 0);
}

void TCustomPicShow::Animate() {
    if (!busy_ || running_ != nullptr || loopRunning_)
        return;
    if (threaded_) {
        threads_.push_back(std::make_unique<TAnimateThread>(static_cast<AnimationTarget*>(this)));
        // running_ points into threads_, which keeps ownership until ReapThreads joins and erases
        // the thread.
        running_ = threads_.back().get();
    } else {
        AnimateLoop();
    }
}

void TCustomPicShow::StepProgress() {
    // Forward values past 100 are left to SetProgress's clamp: 98 with step 4 gives 102, stored as
    // 100.
    SetProgress(reverse_ ? std::max(progress_ - step_, 0) : progress_ + step_);
}

void TCustomPicShow::AnimateLoop() {
    const std::weak_ptr<int> alive = alive_;
    const uint64_t generation = generation_;
    // False once a handler (or a message handled meanwhile) stopped, restarted
    // or destroyed the control: whoever did so finished this transition.
    const auto current = [&] { return !alive.expired() && generation_ == generation && busy_; };
    loopRunning_ = true;
    try {
        for (;;) {
            // The delay counts from the start of the step, so the time spent composing the frame
            // is part of it.
            const uint32_t start = GetTickCount();
            StepProgress();
            if (!current())
                break;
            if (AtEnd() || manual_ || stopping_)
                break;
            WaitUntil([&] {
                return !current() || manual_ || stopping_ ||
                       GetTickCount() - start > uint32_t(delay_);
            });
            if (!current() || manual_ || stopping_)
                break;
        }
    } catch (...) {
        // A handler failed: the transition ends without OnComplete and the
        // error goes to whoever started it.
        if (current()) {
            loopRunning_ = false;
            // stopping_ is held only around the completion so OnComplete is skipped, then cleared
            // so later Stop calls are not refused.
            stopping_ = true;
            AnimationComplete();
            stopping_ = false;
        }
        throw;
    }
    if (!current())
        return;
    // The loop is over before completion runs, so a handler or a later SetManual(false) may start
    // a new driver; in manual mode completion keeps the transition busy for SetProgress.
    loopRunning_ = false;
    AnimationComplete();
}

AnimationTarget::Step TCustomPicShow::AnimateStep(TAnimateThread& thread) {
    // An empty Step (More false) ends the thread's loop; it is returned for a thread that is not
    // the running one, or when the transition is no longer busy, is manual or is stopping.
    if (&thread != running_ || !busy_ || manual_ || stopping_)
        return {};
    const std::weak_ptr<int> alive = alive_;
    const uint64_t generation = generation_;
    try {
        StepProgress();
    } catch (const std::exception& error) {
        // There is no caller to pass it to: it is shown, and the transition ends.
        ReportException(error);
        // failed_ is set only when this thread still drives this transition, so a newer one is not
        // ended by it.
        if (!alive.expired() && generation_ == generation && running_ == &thread)
            failed_ = true;
        return {};
    }
    if (alive.expired() || generation_ != generation || running_ != &thread || !busy_)
        return {};
    return {!AtEnd() && !manual_ && !stopping_, delay_};
}

void TCustomPicShow::AnimationEnded(TAnimateThread& thread) {
    if (&thread != running_)
        return;
    running_ = nullptr;
    // The reap is queued, since this thread is inside its call; it joins the thread if finished by
    // then, and later calls to ReapThreads catch it otherwise.
    QMetaObject::invokeMethod(
        this, [this] { ReapThreads(false); }, Qt::QueuedConnection);
    if (failed_) {
        // A handler failed in a frame: the transition ends without OnComplete.
        failed_ = false;
        const bool stopping = stopping_;
        stopping_ = true;
        AnimationComplete();
        stopping_ = stopping;
        return;
    }
    if (busy_ && !stopping_ && !manual_ && !AtEnd()) {
        // Manual was switched on and off again before the thread noticed.
        Animate();
        return;
    }
    AnimationComplete();
}

void TCustomPicShow::AnimationComplete() {
    running_ = nullptr;
    // Manual mode keeps the transition busy at its current frame, bitmaps and all, unless it is
    // being stopped.
    if (!stopping_ && manual_)
        return;
    busy_ = false;
    pic_ = QImage();
    oldPic_ = QImage();
    if (destroying_ || stopping_)
        return;
    if (TNotifyEvent handler = OnComplete)
        handler(this);
}

void TCustomPicShow::UpdateDisplay() {
    if (!busy_ || display_.isNull() || pic_.isNull() || oldPic_.isNull())
        return;
    const std::weak_ptr<int> alive = alive_;
    const uint64_t generation = generation_;
    const auto current = [&] { return !alive.expired() && generation_ == generation && busy_; };
    DrawOldPicture(displayCanvas_, oldPic_);
    if (TCustomDrawEvent handler = OnBeforeNewFrame) {
        handler(this, pic_, display_);
        // Any handler may stop, restart or destroy the control, so current() is checked after each
        // one.
        if (!current())
            return;
    }
    QRect changed;
    if (style_ == 0) {
        if (TCustomDrawEvent handler = OnCustomDraw) {
            handler(this, pic_, display_);
            if (!current())
                return;
            if (progress_ == 100)
                CopyPixels(display_, QPoint(0, 0), pic_, pic_.rect());
        } else {
            // Nothing draws the frames between: the transition jumps to its end.
            if (!reverse_)
                CopyPixels(display_, QPoint(0, 0), pic_, pic_.rect());
            progress_ = reverse_ ? 0 : 100;
        }
        changed = display_.rect();
    } else {
        changed = DrawShowStyle(style_, progress_, step_, pic_, displayCanvas_, random_);
    }
    // Also what the last frame changed, which this one may have given back.
    const QRect shown = showAll_ ? display_.rect() : changed | lastChanged_;
    showAll_ = false;
    lastChanged_ = changed;
    if (TCustomDrawEvent handler = OnAfterNewFrame) {
        handler(this, pic_, display_);
        if (!current())
            return;
    }
    if (!painting_)
        ShowDisplayRect(shown);
}

void TCustomPicShow::UpdatePicRect() {
    const QSize client = DeviceSize();
    const QSize size = display_.isNull() ? picture_.size() : display_.size();
    picRect_ = QRect(QPoint(0, 0), size);
    // The offset is negative when the picture is larger, e.g. a 600-wide picture in a 400-wide
    // control sits at x = -100.
    if (center_)
        picRect_.moveTo((client.width() - size.width()) / 2, (client.height() - size.height()) / 2);
}

QRect TCustomPicShow::StretchRect() const {
    const QSize client = DeviceSize();
    const QSize fitted = AspectSize(display_.isNull() ? picture_.size() : display_.size(), client);
    if (!stretchFine_ || fitted.isEmpty())
        return QRect(QPoint(0, 0), client);
    // If AspectSize gives 400x300 for a 400x400 client, the picture sits at (0, 50).
    return QRect(
        QPoint((client.width() - fitted.width()) / 2, (client.height() - fitted.height()) / 2),
        fitted);
}

void TCustomPicShow::ShowDisplayRect(const QRect& rect) {
    if (rect.isEmpty() || display_.isNull())
        return;
    Canvas& canvas = GetCanvas();
    CanvasLock lock(canvas);
    if (!stretch_) {
        // The changed rect is moved into control coordinates, cut to the picture's place, and
        // moved back to read its source from Display.
        const QRect target = rect.translated(picRect_.topLeft()) & picRect_;
        canvas.CopyRect(target, display_, target.translated(-picRect_.topLeft()));
        return;
    }
    // The changed part of the stretched picture, widened to whole pixels; the
    // whole picture is drawn through it so the pixels match a full paint.
    const QRect dest = StretchRect();
    const double sx = double(dest.width()) / display_.width();
    const double sy = double(dest.height()) / display_.height();
    // Example: Display 100 wide drawn 200 wide gives sx = 2; changed columns 10..19 become 19..40
    // from dest's left, a pixel wider on the left and rounded out on the right.
    const QRect target = QRect(QPoint(dest.x() + int(std::floor(rect.left() * sx)) - 1,
                                      dest.y() + int(std::floor(rect.top() * sy)) - 1),
                               QPoint(dest.x() + int(std::ceil((rect.right() + 1) * sx)),
                                      dest.y() + int(std::ceil((rect.bottom() + 1) * sy)))) &
                         dest;
    canvas.SetClipRegion(target);
    canvas.CopyRect(dest, display_, display_.rect(), true);
    canvas.ClearClip();
}

void TCustomPicShow::Repaint() {
    if (isVisible())
        Invalidate();
}

void TCustomPicShow::PaintContent() {
    if (!IsUiThread() || painting_)
        return;
    painting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{painting_};
    Canvas& canvas = GetCanvas();
    CanvasLock lock(canvas);
    const QRect client(QPoint(0, 0), BackBuffer().size());
    UpdatePicRect();
    canvas.BrushColor = color_;
    canvas.FillRect(client);
    if (!bgPicture_.isNull()) {
        switch (bgMode_) {
            case bmTiled: {
                // The painter tiles the background with an image brush and writes past the Canvas,
                // so the change is reported to it by hand.
                QPainter painter(&canvas.Image());
                painter.fillRect(client, QBrush(bgPicture_));
                canvas.Changed(client);
                break;
            }
            case bmStretched:
                canvas.StretchDraw(client, bgPicture_, true);
                break;
            case bmCentered:
                canvas.Draw((client.width() - bgPicture_.width()) / 2,
                            (client.height() - bgPicture_.height()) / 2, bgPicture_);
                break;
            case bmNone:
                break;
        }
    }
    if (!display_.isNull()) {
        if (stretch_)
            canvas.StretchDraw(StretchRect(), display_, true);
        else
            canvas.Draw(picRect_.x(), picRect_.y(), display_);
    }
    painted_ = true;
}

void TCustomPicShow::ReapThreads(bool wait) {
    for (auto it = threads_.begin(); it != threads_.end();) {
        TAnimateThread* thread = it->get();
        // The running thread is still needed, and one inside its call cannot end while this thread
        // waits on it, so both are skipped.
        const bool joinable = thread != running_ && !thread->InCall();
        if (joinable && (wait || thread->Finished())) {
            thread->WaitFor();
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
}

void TCustomPicShow::enterEvent(QEnterEvent* event) {
    PaintBox::enterEvent(event);
    if (TNotifyEvent handler = OnMouseEnter)
        Guarded([&] { handler(this); });
}

void TCustomPicShow::leaveEvent(QEvent* event) {
    PaintBox::leaveEvent(event);
    if (TNotifyEvent handler = OnMouseLeave)
        Guarded([&] { handler(this); });
}

void TCustomPicShow::mousePressEvent(QMouseEvent* event) {
    click_.Press(event->button());
    const QPoint at = Scale().DevicePoint(event->position());
    if (TMouseEvent handler = OnMouseDown)
        Guarded([&] { handler(this, event->button(), at.x(), at.y()); });
}

void TCustomPicShow::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = Scale().DevicePoint(event->position());
    const bool click =
        click_.Release(event->button(), rect().contains(event->position().toPoint()));
    const std::weak_ptr<int> alive = alive_;
    if (TMouseEvent handler = OnMouseUp)
        Guarded([&] { handler(this, event->button(), at.x(), at.y()); });
    // OnMouseUp may destroy the control; then OnClick is not fired.
    if (alive.expired())
        return;
    if (click)
        if (TNotifyEvent handler = OnClick)
            Guarded([&] { handler(this); });
}

void TCustomPicShow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = Scale().DevicePoint(event->position());
    if (TMouseMoveEvent handler = OnMouseMove)
        Guarded([&] { handler(this, at.x(), at.y()); });
}

void TCustomPicShow::mouseDoubleClickEvent(QMouseEvent* event) {
    PaintBox::mouseDoubleClickEvent(event);
    if (TNotifyEvent handler = OnDblClick)
        Guarded([&] { handler(this); });
}

}  // namespace pagora
