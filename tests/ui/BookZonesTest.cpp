// What the pointer finds on the book, point by point: the corners, the hot
// spots, the stacks and where their jumps lead, the labels, and nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "book/BookZones.h"

namespace pagora {
namespace {

// The book on a 1024 x 768 screen: pages 493 x 608 at (19, 80) and (512, 80),
// pictures at (14, 14) and (28, 14) inside them; hot-spot units are pixels.
const BookLayout kLayout = ComputeBookLayout(1024, 768);
constexpr int kEdge = 512 + 493;  // the right page's free edge
constexpr int kMiddle = 380;      // a row half way down the pages

struct Scene {
    BookLayout Layout = kLayout;
    int CurrentPage = 10, PageCount = 20, LeftStack = 10, RightStack = 10;
    std::vector<HotSpotRecord> Left, Right;
    std::vector<ZoneRect> Labels;
};

HotSpotRecord Spot(int left, int top, int width, int height) {
    HotSpotRecord spot;
    spot.Left = left;
    spot.Top = top;
    spot.Width = width;
    spot.Height = height;
    return spot;
}

BookZone Zone(HotZone zone, PageSide side, int spot = -1, int jump = 0, int label = -1) {
    return {zone, side, spot, jump, label};
}
// The same on a page's outer part, which a drag takes.
BookZone Grab(BookZone zone) {
    zone.Grab = true;
    return zone;
}

struct ZoneCase {
    const char* Name;
    std::function<void(Scene&)> Change;
    int X, Y;
    BookZone Expected;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.Name;
}

class BookZoneTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(BookZoneTest, PointFindsItsZone) {
    const ZoneCase& c = GetParam();
    Scene s;
    s.Left = {Spot(10, 20, 100, 80)};
    s.Right = {Spot(10, 20, 100, 80), Spot(50, 50, 100, 100)};
    s.Labels = {{804, 726, 40, 20}, {854, 726, 40, 20}};
    if (c.Change)
        c.Change(s);
    const BookScene scene{s.Layout,     s.CurrentPage, s.PageCount, s.LeftStack,
                          s.RightStack, s.Left,        s.Right,     s.Labels};
    const BookZone found = FindZone(scene, c.X, c.Y);
    EXPECT_EQ(int(found.Zone), int(c.Expected.Zone));
    EXPECT_EQ(int(found.Side), int(c.Expected.Side));
    EXPECT_EQ(found.Spot, c.Expected.Spot);
    EXPECT_EQ(found.JumpPage, c.Expected.JumpPage);
    EXPECT_EQ(found.Label, c.Expected.Label);
    EXPECT_EQ(found.Grab, c.Expected.Grab);
}

const auto L = PageSide::Left;
const auto R = PageSide::Right;
// Screen points of the pictures' points.
constexpr int RightPic(int px) {
    return 512 + 28 + px;
}
constexpr int LeftPic(int px) {
    return 19 + 14 + px;
}
constexpr int PicRow(int py) {
    return 80 + 14 + py;
}

INSTANTIATE_TEST_SUITE_P(
    Book, BookZoneTest,
    testing::Values(
        // Corners: 16 pixels in from the free edges, all the page's rows.
        ZoneCase{"NextCornerEndsInclusive",
                 {},
                 kEdge - 16,
                 80 + 608,
                 Grab(Zone(HotZone::NextCorner, R))},
        ZoneCase{"NextCornerStripLeftOfIt", {}, kEdge - 17, 85, Grab(Zone(HotZone::Nothing, R))},
        // The outer fifth of a page is taken by a drag.
        ZoneCase{"GrabBandInnerEdge", {}, kEdge - 493 / 5, 300, Grab(Zone(HotZone::Nothing, R))},
        ZoneCase{"PastTheGrabBand", {}, kEdge - 493 / 5 - 1, 300, Zone(HotZone::Nothing, R)},
        ZoneCase{"GrabBandNotBelowThePage", {}, kEdge - 30, 80 + 609, Zone(HotZone::Nothing, R)},
        ZoneCase{"LeftGrabBand", {}, 19 + 493 / 5, 300, Grab(Zone(HotZone::Nothing, L))},
        ZoneCase{"NoLeftGrabBandAtTheCover", [](Scene& s) { s.CurrentPage = 0; }, 19 + 40, 300,
                 Zone(HotZone::Nothing, L)},
        ZoneCase{"BackCorner", {}, 19 + 16, 80, Grab(Zone(HotZone::BackCorner, L))},
        ZoneCase{"NoBackCornerAtTheCover", [](Scene& s) { s.CurrentPage = 0; }, 19 + 16, 80,
                 Zone(HotZone::Nothing, L)},
        ZoneCase{"NoNextCornerAtTheLastSpread", [](Scene& s) { s.CurrentPage = 20; }, kEdge - 5,
                 200, Zone(HotZone::Nothing, R)},
        ZoneCase{"ClosedAtTheBackCoverNothing", [](Scene& s) { s.CurrentPage = 22; }, RightPic(60),
                 PicRow(60), Zone(HotZone::Nothing, L)},
        // Hot spots: edges inside, the first stored of overlapping ones wins.
        ZoneCase{"FirstStoredSpotWins", {}, RightPic(60), PicRow(60), Zone(HotZone::HotSpot, R, 0)},
        ZoneCase{
            "SecondSpotToItsEdge", {}, RightPic(150), PicRow(150), Zone(HotZone::HotSpot, R, 1)},
        ZoneCase{"PastTheSpotsEdge", {}, RightPic(151), PicRow(150), Zone(HotZone::Nothing, R)},
        ZoneCase{"LeftPagesSpotInTheGrabBand",
                 {},
                 LeftPic(20),
                 PicRow(30),
                 Grab(Zone(HotZone::HotSpot, L, 0))},
        ZoneCase{"SpotOverTheCornerWins", [](Scene& s) { s.Right = {Spot(440, 0, 40, 600)}; },
                 kEdge - 5, 200, Grab(Zone(HotZone::HotSpot, R, 0))},
        // On a screen 2048 wide a spot's units are two pixels; its picture
        // lies at (1024 + 55, 160 + 29).
        ZoneCase{"SpotScaledWithTheScreen",
                 [](Scene& s) {
                     s.Layout = ComputeBookLayout(2048, 1536);
                     s.Right = {Spot(0, 0, 10, 10)};
                 },
                 1024 + 55 + 15, 160 + 29 + 5, Zone(HotZone::HotSpot, R, 0)},
        // Stacks: their sheets spread over the thickness lead to spreads.
        ZoneCase{"RightStackOddSheet", {}, kEdge + 3, kMiddle, Zone(HotZone::Stack, R, -1, 16)},
        ZoneCase{"RightStackFarSideHeldToTheEnd",
                 {},
                 kEdge + 10,
                 kMiddle,
                 Zone(HotZone::Stack, R, -1, 20)},
        ZoneCase{"RightStackOddSheetNearTheEnd",
                 [](Scene& s) {
                     s.CurrentPage = 18;
                     s.PageCount = 21;
                 },
                 kEdge + 10, kMiddle, Zone(HotZone::Stack, R, -1, 20)},
        ZoneCase{
            "LeftStackOuterSideIsTheCover", {}, 19 - 10, kMiddle, Zone(HotZone::Stack, L, -1, 0)},
        ZoneCase{"LeftStackOddSheet", {}, 19 - 5, kMiddle, Zone(HotZone::Stack, L, -1, 4)},
        ZoneCase{
            "LeftStackAtThePageIsTheSpreadBefore", {}, 19, kMiddle, Zone(HotZone::Stack, L, -1, 8)},
        ZoneCase{"StackNotOnThePagesTopRow", {}, kEdge + 3, 80, Zone(HotZone::Nothing, R)},
        ZoneCase{
            "StackTakesTheEdgesLastColumn", {}, kEdge, kMiddle, Zone(HotZone::Stack, R, -1, 12)},
        ZoneCase{"StackOfNoThicknessIsTheCorner", [](Scene& s) { s.RightStack = 0; }, kEdge,
                 kMiddle, Grab(Zone(HotZone::NextCorner, R))},
        ZoneCase{"StackOverAStretchedSpotKeepsIt",
                 [](Scene& s) { s.Left = {Spot(-60, 0, 200, 600)}; }, 19 - 10, kMiddle,
                 Zone(HotZone::Stack, L, 0, 0)},
        // Labels: under the book, their right and bottom edges outside.
        ZoneCase{"SecondLabel", {}, 854, 730, Zone(HotZone::Label, R, -1, 0, 1)},
        ZoneCase{"PastTheLabel", {}, 844, 730, Zone(HotZone::Nothing, R)},
        ZoneCase{"OffTheBook", {}, 0, 0, Zone(HotZone::Nothing, L)}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace pagora
