// A page taken by hand, as a plain model: where the pointer holds it, and
// whether it goes over when let go.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "book/PageCurl.h"
#include "book/PageDrag.h"

namespace pagora {
namespace {

// The book at 1024 x 768: the spine at 512, pages 493 wide.
constexpr int kSpine = 512, PW = 493;

struct Step {
    int X, Y;
    int64_t Time;
};

struct DragCase {
    const char* Name;
    TurnWay Way;
    Step Press;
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
    PageDrag drag(c.Way, kSpine, PW, c.Press.X, c.Press.Y, c.Press.Time);
    for (const Step& s : c.Moves)
        drag.Move(s.X, s.Y, s.Time);
    EXPECT_EQ(drag.Started(), c.Started);
    EXPECT_EQ(drag.Pose(), c.Pose);
    EXPECT_EQ(drag.Release(c.Release.X, c.Release.Time), c.GoesOver);
}

constexpr CurlPose Lift(int width) {
    return {CurlPose::Lift, width};
}
constexpr CurlPose Fall(int width) {
    return {CurlPose::Fall, width};
}
const auto F = TurnWay::Forward;
const auto B = TurnWay::Back;
constexpr int kThreshold = PageDrag::kThreshold;

INSTANTIATE_TEST_SUITE_P(
    Book, PageDragTest,
    testing::Values(
        // A press that never leaves the threshold stays a click.
        DragCase{"ZeroLength", F, {1000, 300, 0}, {}, {1000, 300, 50}, false, Lift(488), false},
        DragCase{"WithinTheThreshold",
                 F,
                 {1000, 300, 0},
                 {{1000 - kThreshold, 300 + kThreshold, 40}},
                 {1000, 300, 500},
                 false,
                 Lift(488),
                 false},
        DragCase{"JustPastTheThresholdUpward",
                 F,
                 {1000, 300, 0},
                 {{1000, 300 - kThreshold - 1, 40}},
                 {1000, 300, 500},
                 true,
                 Lift(488),
                 false},
        // The free edge follows the pointer; let go slowly before the spine it falls back.
        DragCase{"HeldAtThreeQuarters",
                 F,
                 {1000, 300, 0},
                 {{900, 300, 100}, {512 + 370, 320, 200}},
                 {512 + 370, 320, 600},
                 true,
                 Lift(370),
                 false},
        DragCase{"OnTheSpine",
                 F,
                 {1000, 300, 0},
                 {{512, 300, 900}},
                 {512, 300, 1500},
                 true,
                 Lift(0),
                 false},
        DragCase{"PastTheSpineGoesOver",
                 F,
                 {1000, 300, 0},
                 {{400, 300, 900}},
                 {400, 300, 1500},
                 true,
                 Fall(112),
                 true},
        DragCase{"ClampedOutside",
                 F,
                 {1000, 300, 0},
                 {{1020, 300, 900}},
                 {1020, 300, 1500},
                 true,
                 Lift(PW),
                 false},
        DragCase{"ClampedPastTheOtherPage",
                 F,
                 {1000, 300, 0},
                 {{-50, 300, 900}},
                 {-50, 300, 1500},
                 true,
                 Fall(PW),
                 true},
        // A throw toward the spine goes over from anywhere; one away from it does not.
        DragCase{"Flick",
                 F,
                 {1000, 300, 0},
                 {{980, 300, 600}, {940, 300, 630}},
                 {920, 300, 640},
                 true,
                 Lift(428),
                 true},
        DragCase{"SlowDragIsNoFlick",
                 F,
                 {1000, 300, 0},
                 {{990, 300, 600}, {980, 300, 700}},
                 {975, 300, 760},
                 true,
                 Lift(468),
                 false},
        DragCase{"FlickThenRest",
                 F,
                 {1000, 300, 0},
                 {{940, 300, 30}},
                 {940, 300, 30 + PageDrag::kSpeedWindowMs + 1},
                 true,
                 Lift(428),
                 false},
        DragCase{"FlickAwayFromTheSpine",
                 F,
                 {700, 300, 0},
                 {{760, 300, 20}, {820, 300, 40}},
                 {840, 300, 50},
                 true,
                 Lift(308),
                 false},
        // Back: the mirror image about the spine.
        DragCase{"BackHeld",
                 B,
                 {25, 300, 0},
                 {{512 - 370, 300, 400}},
                 {512 - 370, 300, 900},
                 true,
                 Lift(370),
                 false},
        DragCase{"BackPastTheSpine",
                 B,
                 {25, 300, 0},
                 {{600, 300, 400}},
                 {600, 300, 900},
                 true,
                 Fall(88),
                 true},
        DragCase{
            "BackClamped", B, {25, 300, 0}, {{0, 300, 400}}, {0, 300, 900}, true, Lift(PW), false},
        DragCase{"BackFlick",
                 B,
                 {25, 300, 0},
                 {{60, 300, 500}, {110, 300, 520}},
                 {130, 300, 530},
                 true,
                 Lift(402),
                 true}),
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
