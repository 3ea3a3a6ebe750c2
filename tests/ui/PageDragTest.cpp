// A page taken by hand, as a plain model: where the pointer holds it, and
// whether it goes over when let go.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "book/PageCurl.h"
#include "book/PageDrag.h"

namespace pagora {
namespace {

// The book at 1024 x 768: the spine at 512, pages 493 wide.
constexpr int kSpine = 512, PW = 493;

// A pointer position at a time; the row matters only to the threshold.
struct Step {
    int X;
    int64_t Time;
    int Y = 300;
};

struct DragCase {
    const char* Name;
    TurnWay Way;
    int PressX;  // at time 0
    std::vector<Step> Moves;
    Step Release;
    bool Started;
    CurlPose Pose;  // after the moves
    bool GoesOver;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.Name;
}

class PageDragTest : public testing::TestWithParam<DragCase> {};

TEST_P(PageDragTest, PointerHoldsAndReleases) {
    const DragCase& c = GetParam();
    PageDrag drag(c.Way, kSpine, PW, c.PressX, 300, 0);
    for (const Step& s : c.Moves)
        drag.Move(s.X, s.Y, s.Time);
    EXPECT_EQ(drag.Started(), c.Started);
    EXPECT_EQ(drag.Pose(), c.Pose);
    EXPECT_EQ(drag.Release(c.Release.X, c.Release.Time), c.GoesOver);
}

DragCase Case(const char* name, TurnWay way, int pressX, std::vector<Step> moves, Step release,
              bool started, CurlPose pose, bool goesOver) {
    return {name, way, pressX, std::move(moves), release, started, pose, goesOver};
}

constexpr CurlPose Lift(int width) {
    return {CurlPose::Lift, width};
}
constexpr CurlPose Fall(int width) {
    return {CurlPose::Fall, width};
}
const auto F = TurnWay::Forward;
const auto B = TurnWay::Back;
constexpr int kIn = PageDrag::kThreshold;
constexpr int kRest = PageDrag::kSpeedWindowMs + 1;

INSTANTIATE_TEST_SUITE_P(
    Book, PageDragTest,
    testing::Values(
        // A press that never leaves the threshold stays a click.
        Case("ZeroLength", F, 1000, {}, {1000, 50}, false, Lift(488), false),
        Case("WithinTheThreshold", F, 1000, {{1000 - kIn, 40, 300 + kIn}}, {1000, 500}, false,
             Lift(488), false),
        Case("PastTheThresholdUpward", F, 1000, {{1000, 40, 300 - kIn - 1}}, {1000, 500}, true,
             Lift(488), false),
        // The free edge follows the pointer; let go at rest before the spine it falls back.
        Case("HeldAtThreeQuarters", F, 1000, {{900, 100}, {512 + 370, 200, 320}},
             {512 + 370, 200 + kRest}, true, Lift(370), false),
        Case("OnTheSpine", F, 1000, {{512, 900}}, {512, 900 + kRest}, true, Lift(0), false),
        Case("PastTheSpineGoesOver", F, 1000, {{400, 900}}, {400, 900 + kRest}, true, Fall(112),
             true),
        Case("ClampedOutside", F, 1000, {{1020, 900}}, {1020, 900 + kRest}, true, Lift(PW), false),
        Case("ClampedPastTheOtherPage", F, 1000, {{-50, 900}}, {-50, 900 + kRest}, true, Fall(PW),
             true),
        // A throw toward the spine goes over from anywhere; one away from it does not.
        Case("Flick", F, 1000, {{980, 600}, {940, 630}}, {920, 640}, true, Lift(428), true),
        Case("SlowDragIsNoFlick", F, 1000, {{990, 600}, {980, 700}}, {975, 760}, true, Lift(468),
             false),
        Case("FlickThenRest", F, 1000, {{940, 30}}, {940, 30 + kRest}, true, Lift(428), false),
        Case("FlickAwayFromTheSpine", F, 700, {{760, 20}, {820, 40}}, {840, 50}, true, Lift(308),
             false),
        // Back: the mirror image about the spine.
        Case("BackHeld", B, 25, {{512 - 370, 400}}, {512 - 370, 400 + kRest}, true, Lift(370),
             false),
        Case("BackPastTheSpine", B, 25, {{600, 400}}, {600, 400 + kRest}, true, Fall(88), true),
        Case("BackClamped", B, 25, {{0, 400}}, {0, 400 + kRest}, true, Lift(PW), false),
        Case("BackFlick", B, 25, {{60, 500}, {110, 520}}, {130, 530}, true, Lift(402), true)),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.Name); });

// Where a page let go goes on from: the time of each phase at which the
// animation shows that width.
TEST(PageDragTimes, PhaseTimeAtAWidthGivesThatWidthBack) {
    const int T = 450;
    for (int width : {0, 1, 123, 246, 370, 492, PW}) {
        EXPECT_NEAR(LiftWidth(PW, T, LiftTimeAt(PW, T, width)), width, 2) << width;
        EXPECT_NEAR(FallWidth(PW, T, FallTimeAt(PW, T, width)), width, 4) << width;
    }
    EXPECT_EQ(LiftTimeAt(PW, T, PW + 10), 0);
    EXPECT_EQ(FallTimeAt(PW, T, PW + 10), FallTimeAt(PW, T, PW));
}

}  // namespace
}  // namespace pagora
