/*
 * Turns wheel events into whole vertical notches and at most one sideways swipe per gesture.
 * notchRest_ carries the remainder of vertical movement from one event to the next. pixels_ and
 * angle_ sum the sideways movement of the gesture under way. A gesture starts at ScrollBegin, at
 * any event outside a gesture that is not momentum, or after a quiet gap when the events have no
 * phase.
 */
#include "platform/WheelGesture.h"

#include <cstdlib>

namespace pagora {

void WheelGesture::StartGesture() {
    inGesture_ = true;
    swiped_ = false;
    hasPixels_ = false;
    pixels_ = angle_ = QPoint();
}

WheelMoves WheelGesture::Feed(const WheelInput& input) {
    WheelMoves moves;
    const bool phased = input.Phase != Qt::NoScrollPhase;
    const bool momentum = input.Phase == Qt::ScrollMomentum;
    // Time going backwards is a new gesture too.
    const bool quiet = input.Time - last_ > kGestureGapMs;
    if (input.Phase == Qt::ScrollBegin || (!inGesture_ && !momentum) || (!phased && quiet))
        StartGesture();
    last_ = input.Time;

    // Pixels or a phase mark a touchpad, even when the device does not say so.
    const bool touch = input.TouchPad || phased || !input.Pixels.isNull();
    if (!touch || touchPadNotches_) {
        notchRest_ += input.Angle.y();
        // Angle 300 gives 2 notches and leaves 60 for the next event.
        while (notchRest_ >= kNotch || notchRest_ <= -kNotch) {
            const int notch = notchRest_ > 0 ? 1 : -1;
            notchRest_ -= notch * kNotch;
            moves.Notches += notch;
        }
    }

    // The fingers' own movement: the glide after they leave never swipes.
    if (inGesture_ && !swiped_ && !momentum) {
        hasPixels_ = hasPixels_ || !input.Pixels.isNull();
        pixels_ += input.Pixels;
        angle_ += input.Angle;
        // Pixels are used once any arrive. Otherwise tilt angles are used, with their own
        // threshold.
        const QPoint sum = hasPixels_ ? pixels_ : angle_;
        const int threshold = hasPixels_ ? kSwipePixels : kSwipeAngle;
        // Pixels (-90, 30): 90 >= 80 and 90 > 60, so Swipe is 1.
        if (std::abs(sum.x()) >= threshold &&
            std::abs(sum.x()) > kSwipeDominance * std::abs(sum.y())) {
            swiped_ = true;
            // Positive scrolls toward the content's left end, moving it right.
            moves.Swipe = sum.x() < 0 ? 1 : -1;
        }
    }
    // An ended gesture lets later momentum events add notches but never a swipe.
    if (input.Phase == Qt::ScrollEnd)
        inGesture_ = false;
    return moves;
}

}  // namespace pagora
