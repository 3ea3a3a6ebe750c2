#pragma once

#include <cstdint>
#include <span>

#include "archive/HotSpotRecord.h"
#include "layout/BookLayout.h"

namespace pagora {

// What lies under a point of the book, and so what a click there does.
enum class HotZone : uint8_t {
    BackCorner,  // the left page's free edge: turns one spread back
    NextCorner,  // the right page's free edge: turns one spread forward
    HotSpot,     // a picture placed on a page
    Nothing,
    Stack,  // a page-edge stack: jumps to a spread with one turn
    Label,  // one of the captions under the book
};

enum class PageSide : uint8_t { Left, Right };

// A rectangle on the screen, edges at Left and Left + Width inclusive.
struct ZoneRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The book as the pointer finds it: where it lies, the spread it shows, its
// stacks' thickness and the hot spots of its two pages.
struct BookScene {
    BookLayout Layout;
    int CurrentPage = 0;
    int PageCount = 0;
    int LeftStack = 0, RightStack = 0;
    std::span<const HotSpotRecord> LeftSpots, RightSpots;
    // The captions' rectangles, in any order; a point on no other zone over
    // one of them is on that label.
    std::span<const ZoneRect> Labels;
};

struct BookZone {
    HotZone Zone = HotZone::Nothing;
    // The page (corner, hot spot) or stack the point is on.
    PageSide Side = PageSide::Left;
    // The hot spot under the point, an index into Side's spots, or -1; a
    // stack that a stretched spot reaches over keeps it.
    int Spot = -1;
    // For a stack, the spread the jump shows.
    int JumpPage = 0;
    // For a label, its index in the scene's labels.
    int Label = -1;
    // On the outer part of Side's page, where a drag takes the page.
    bool Grab = false;

    bool operator==(const BookZone&) const = default;
};

// The outer part of a page that a drag takes: its free edge's band, a fifth
// of the page, never narrower than the corner.
int GrabBand(int pageWidth);

// The zone at screen point (x, y). A book closed at its back cover has none;
// a corner that would turn past either cover is nothing; stacks win over hot
// spots, hot spots over corners, the first stored spot over later ones.
BookZone FindZone(const BookScene& scene, int x, int y);

}  // namespace pagora
