#pragma once

#include <QPoint>
#include <Qt>
#include <cstdint>

namespace pagora {

// One wheel event in plain numbers.
struct WheelInput {
    QPoint Angle;   // eighths of a degree; 120 is a notch
    QPoint Pixels;  // what a touchpad scrolled; none from a wheel
    Qt::ScrollPhase Phase = Qt::NoScrollPhase;
    bool TouchPad = false;  // the device says so
    uint64_t Time = 0;      // milliseconds
};

// What a wheel event amounts to.
struct WheelMoves {
    // Whole notches of the vertical wheel: 1 away from the user, -1 towards.
    int Notches = 0;
    // A sideways swipe just completed: 1 when it pushes the content toward the
    // left (the fingers' way under natural scrolling, a wheel tilted right),
    // -1 toward the right. The content's way, not the fingers': the platform
    // does not always say whether scrolling is natural.
    int Swipe = 0;
};

// Adds up wheel events: vertical movement into whole notches, and each
// gesture of a touchpad (or of a tilting wheel) into at most one swipe.
class WheelGesture {
  public:
    static constexpr int kNotch = 120;
    // How far a gesture goes sideways before it is a swipe.
    static constexpr int kSwipePixels = 80;
    static constexpr int kSwipeAngle = 2 * kNotch;
    // Sideways must exceed this many times the vertical movement, so a
    // vertical scroll that drifts never swipes.
    static constexpr int kSwipeDominance = 2;
    // Events without a phase belong to one gesture until this quiet gap.
    static constexpr uint64_t kGestureGapMs = 300;

    // Whether a touchpad's vertical scroll makes notches, as a wheel's does.
    explicit WheelGesture(bool touchPadNotches = true) : touchPadNotches_(touchPadNotches) {}
    void SetTouchPadNotches(bool on) { touchPadNotches_ = on; }

    WheelMoves Feed(const WheelInput& input);

  private:
    void StartGesture();

    bool touchPadNotches_;
    int notchRest_ = 0;
    // The gesture under way.
    bool inGesture_ = false;
    bool swiped_ = false;
    bool hasPixels_ = false;
    QPoint pixels_, angle_;
    uint64_t last_ = 0;
};

}  // namespace pagora
