#include "book/PageDrag.h"

#include <algorithm>
#include <cstdlib>

namespace pagora {

CurlPose PoseAt(TurnWay way, int spineX, int pageWidth, int x) {
    // Measured from the spine toward the turning page's free edge.
    const int d = way == TurnWay::Forward ? x - spineX : spineX - x;
    if (d >= 0)
        return {CurlPose::Lift, std::min(d, pageWidth)};
    return {CurlPose::Fall, std::min(-d, pageWidth)};
}

PageDrag::PageDrag(TurnWay way, int spineX, int pageWidth, int x, int y, int64_t time)
    : way_(way), spine_(spineX), pageWidth_(pageWidth), pressX_(x), pressY_(y), x_(x) {
    recent_.push_back({x, time});
}

bool PageDrag::Move(int x, int y, int64_t time) {
    if (!started_ && std::abs(x - pressX_) <= kThreshold && std::abs(y - pressY_) <= kThreshold)
        return false;
    started_ = true;
    x_ = x;
    recent_.push_back({x, time});
    // Samples this old can never be in the window of a later release.
    while (recent_.front().Time < time - kSpeedWindowMs)
        recent_.pop_front();
    return true;
}

double PageDrag::SpeedTowardSpine(int64_t time) const {
    for (const Sample& first : recent_) {
        if (first.Time < time - kSpeedWindowMs)
            continue;
        if (time <= first.Time)
            return 0;
        const double pixels = way_ == TurnWay::Forward ? first.X - x_ : x_ - first.X;
        return pixels * 1000 / double(time - first.Time);
    }
    return 0;  // the pointer rested before it let go
}

bool PageDrag::Release(int x, int64_t time) {
    if (!started_)
        return false;
    x_ = x;
    if (Pose().Phase == CurlPose::Fall && Pose().Width > 0)
        return true;
    return SpeedTowardSpine(time) >= kFlickPagesPerSecond * pageWidth_;
}

}  // namespace pagora
