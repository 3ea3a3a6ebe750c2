#pragma once

#include <cstdint>
#include <deque>

namespace pagora {

// Which way a page turns: forward lifts the right page, back the left one.
enum class TurnWay : uint8_t { Forward, Back };

// A frame of the curl: in the lift the page is Width columns wide on its own
// side of the spine, in the fall Width columns wide on the other side.
struct CurlPose {
    enum Phase : uint8_t { Lift, Fall } Phase = Lift;
    int Width = 0;

    bool operator==(const CurlPose&) const = default;
};

// The pose of a page held at screen column x: its free edge follows the
// pointer, clamped to the page's width on either side of the spine.
CurlPose PoseAt(TurnWay way, int spineX, int pageWidth, int x);

// A page taken by hand: a press on its outer part, then the pointer. Times
// are in milliseconds on any clock that only goes forward.
class PageDrag {
  public:
    // How far the pointer goes from the press, in pixels on either axis,
    // before the press becomes a turn by hand rather than a click.
    static constexpr int kThreshold = 8;
    // A throw toward the spine: this many page widths a second.
    static constexpr double kFlickPagesPerSecond = 1.5;
    // The speed at release is the pointer's over this last stretch of time;
    // a pointer that rested longer has none.
    static constexpr int kSpeedWindowMs = 100;

    PageDrag(TurnWay way, int spineX, int pageWidth, int x, int y, int64_t time);

    // The pointer moved; true once the press has become a turn by hand.
    bool Move(int x, int y, int64_t time);
    bool Started() const { return started_; }
    TurnWay Way() const { return way_; }
    // The page as the pointer holds it now.
    CurlPose Pose() const { return PoseAt(way_, spine_, pageWidth_, x_); }
    // The pointer let go at x: true when the page goes over, having passed
    // the spine or been thrown toward it; a press that never became a turn
    // goes nowhere.
    bool Release(int x, int64_t time);

  private:
    struct Sample {
        int X;
        int64_t Time;
    };
    // Pixels a second toward the spine over the last stretch up to time.
    double SpeedTowardSpine(int64_t time) const;

    TurnWay way_;
    int spine_, pageWidth_;
    int pressX_, pressY_;
    int x_;
    bool started_ = false;
    std::deque<Sample> recent_;
};

}  // namespace pagora
