#include "book/BookZones.h"

#include <algorithm>

#include "layout/HotSpotScale.h"

namespace pagora {

namespace {

// How far in from a page's free edge its corner reaches.
constexpr int kCornerStrip = 16;
// The outer part of a page that a drag takes, as a share of its width.
constexpr int kGrabShare = 5;

bool Inside(int64_t left, int64_t top, int64_t width, int64_t height, int x, int y) {
    return left <= x && x <= left + width && top <= y && y <= top + height;
}

// The first spot containing the point (px, py) of a page's picture.
int SpotAt(std::span<const HotSpotRecord> spots, int screenW, int px, int py) {
    for (size_t i = 0; i < spots.size(); ++i) {
        const HotSpotRecord& spot = spots[i];
        if (Inside(HotSpotToScreen(spot.Left, screenW), HotSpotToScreen(spot.Top, screenW),
                   HotSpotToScreen(spot.Width, screenW), HotSpotToScreen(spot.Height, screenW), px,
                   py))
            return int(i);
    }
    return -1;
}

// The sheets of the right stack are spread over its thickness; an odd sheet
// leads two spreads further where the book allows.
int RightStackTarget(int current, int count, int n) {
    if (n % 2 != 0) {
        if (current + n + 3 <= count)
            return current + n + 3;
        return current + n + 1 <= count ? current + n + 1 : current + n - 1;
    }
    return current + n + 2 <= count ? current + n + 2 : current + n;
}

int LeftStackTarget(int current, int n) {
    if (n % 2 != 0)
        return n - 1 == current ? n - 3 : n - 1;
    return n == current ? n - 2 : n;
}

// One page's hot spots at (px, py) of its picture, then both stacks at the
// pointer's (x, y); a stack wins over a spot it covers.
BookZone HitTestPage(const BookScene& scene, PageSide side, int px, int py, int x, int y) {
    const BookLayout& b = scene.Layout;
    BookZone zone;
    zone.Side = side;
    zone.Spot =
        SpotAt(side == PageSide::Left ? scene.LeftSpots : scene.RightSpots, b.ScreenW, px, py);
    if (zone.Spot >= 0)
        zone.Zone = HotZone::HotSpot;

    // The stacks take the page's inner rows only.
    const bool stackRows = y > b.PageY && y < b.PageY + b.PageHeight;
    const int rightEdge = b.RightPageX + b.PageWidth;
    if (stackRows && x >= rightEdge && x <= rightEdge + scene.RightStack && scene.RightStack != 0) {
        const int n =
            int(int64_t{scene.PageCount - scene.CurrentPage} * (x - rightEdge) / scene.RightStack);
        zone.Zone = HotZone::Stack;
        zone.Side = PageSide::Right;
        zone.JumpPage = RightStackTarget(scene.CurrentPage, scene.PageCount, n);
    } else if (stackRows && x >= b.LeftPageX - scene.LeftStack && x <= b.LeftPageX &&
               scene.LeftStack != 0) {
        const int n =
            int(int64_t{x - b.LeftPageX + scene.LeftStack} * scene.CurrentPage / scene.LeftStack);
        zone.Zone = HotZone::Stack;
        zone.Side = PageSide::Left;
        zone.JumpPage = LeftStackTarget(scene.CurrentPage, n);
    }
    return zone;
}

}  // namespace

int GrabBand(int pageWidth) {
    return std::max(kCornerStrip, pageWidth / kGrabShare);
}

BookZone FindZone(const BookScene& scene, int x, int y) {
    const BookLayout& b = scene.Layout;
    if (scene.CurrentPage > scene.PageCount)
        return {};
    const bool left = x <= b.RightPageX;
    const int picX = left ? b.LeftPageX + b.LeftPicX : b.RightPageX + b.RightPicX;
    BookZone zone = HitTestPage(scene, left ? PageSide::Left : PageSide::Right, x - picX,
                                y - b.PageY - b.PicY, x, y);
    if (zone.Zone == HotZone::Stack)
        return zone;

    // How far in from the free edge of the page under the point; none where
    // no page could turn that way.
    const bool pageRows = y >= b.PageY && y <= b.PageY + b.PageHeight;
    const int rightEdge = b.RightPageX + b.PageWidth;
    int inward = -1;
    if (left && scene.CurrentPage > 0 && pageRows && x >= b.LeftPageX)
        inward = x - b.LeftPageX;
    else if (!left && scene.CurrentPage != scene.PageCount && pageRows && x <= rightEdge)
        inward = rightEdge - x;
    zone.Grab = inward >= 0 && inward <= GrabBand(b.PageWidth);
    if (zone.Zone != HotZone::Nothing)
        return zone;
    if (inward >= 0 && inward <= kCornerStrip) {
        zone.Zone = left ? HotZone::BackCorner : HotZone::NextCorner;
        return zone;
    }
    for (size_t i = 0; i < scene.Labels.size(); ++i) {
        const ZoneRect& r = scene.Labels[i];
        if (Inside(r.Left, r.Top, r.Width - 1, r.Height - 1, x, y)) {
            zone.Zone = HotZone::Label;
            zone.Label = int(i);
            return zone;
        }
    }
    return zone;
}

}  // namespace pagora
