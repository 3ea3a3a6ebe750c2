/*
 * Checks ComputeBookLayout one figure at a time. Each LayoutCase names a screen size, a pointer to
 * one int member of BookLayout and the value expected there, so a single parameterised test body
 * can check any field and still report each figure under its own name. A separate plain test
 * checks that degenerate and portrait screens keep the pages on the screen.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "layout/BookLayout.h"

namespace pagora {
namespace {

// One figure of the layout on one screen.
struct LayoutCase {
    // Doubles as the generated test name, so each must be distinct and made only of letters,
    // digits and underscores.
    const char* Name;
    int ScreenW, ScreenH;
    // Pointer to the one BookLayout member this case compares; the test body applies it with .* to
    // the computed layout.
    int BookLayout::*Field;
    int Expected;
};

// gtest uses this to show the parameter in its messages; printing the name keeps the member
// pointer out of the output.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.Name;
}

class BookLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BookLayoutTest, FigureOnScreen) {
    const LayoutCase& c = GetParam();
    // The layout is computed afresh for every case and only the selected member is compared, so
    // one case failing leaves the others unaffected.
    EXPECT_EQ(ComputeBookLayout(c.ScreenW, c.ScreenH).*c.Field, c.Expected);
}

// The naming lambda reuses each case's Name. 1024 / 768 is about 1.33 and 1400 / 1000 is exactly
// 1.4, so both fall on the narrow side, while 1920 / 1080 is about 1.78 and falls on the wide
// side.
INSTANTIATE_TEST_SUITE_P(
    Screens, BookLayoutTest,
    testing::Values(
        // 4:3 takes the 640 x 480 reference page.
        LayoutCase{"FourThreePageWidth", 1024, 768, &BookLayout::PageWidth, 493},
        LayoutCase{"FourThreePageHeight", 1024, 768, &BookLayout::PageHeight, 608},
        LayoutCase{"FourThreePageY", 1024, 768, &BookLayout::PageY, 80},
        LayoutCase{"FourThreeRightPageX", 1024, 768, &BookLayout::RightPageX, 512},
        LayoutCase{"FourThreeLeftPageX", 1024, 768, &BookLayout::LeftPageX, 19},
        LayoutCase{"FourThreeRightStack", 1024, 768, &BookLayout::RightStack, 16},
        LayoutCase{"FourThreeShadeDepth", 1024, 768, &BookLayout::ShadeDepth, 5},
        LayoutCase{"FourThreeEdgeStep", 1024, 768, &BookLayout::EdgeStep, 3},
        LayoutCase{"FourThreeSpineShade", 1024, 768, &BookLayout::SpineShade, 13},
        LayoutCase{"FourThreeCurlLift", 1024, 768, &BookLayout::CurlLift, 77},
        LayoutCase{"FourThreePicWidth", 1024, 768, &BookLayout::PicWidth, 451},
        LayoutCase{"FourThreePicHeight", 1024, 768, &BookLayout::PicHeight, 579},
        LayoutCase{"FourThreePicY", 1024, 768, &BookLayout::PicY, 14},
        LayoutCase{"FourThreeLeftPicX", 1024, 768, &BookLayout::LeftPicX, 14},
        LayoutCase{"FourThreeRightPicX", 1024, 768, &BookLayout::RightPicX, 28},
        LayoutCase{"FourThreeLabelTop", 1024, 768, &BookLayout::LabelTop, 726},
        LayoutCase{"FourThreeUpLabelLeft", 1024, 768, &BookLayout::UpLabelLeft, 804},
        LayoutCase{"FourThreeDownLabelLeft", 1024, 768, &BookLayout::DownLabelLeft, 854},
        LayoutCase{"FourThreePageLabelLeft", 1024, 768, &BookLayout::PageLabelLeft, 904},
        // Wide screens take the 1280 x 800 one; halves round to even.
        LayoutCase{"WidePageWidthOfAHalf", 1920, 1080, &BookLayout::PageWidth, 922},
        LayoutCase{"WidePageHeight", 1920, 1080, &BookLayout::PageHeight, 855},
        LayoutCase{"WidePicWidth", 1920, 1080, &BookLayout::PicWidth, 845},
        LayoutCase{"WidePicHeight", 1920, 1080, &BookLayout::PicHeight, 814},
        // A ratio of exactly 1.4 is still narrow: round(673.75), round(791.67).
        LayoutCase{"OnePointFourPageWidth", 1400, 1000, &BookLayout::PageWidth, 674},
        LayoutCase{"OnePointFourPageHeight", 1400, 1000, &BookLayout::PageHeight, 792},
        // Sizes below 1 count as 1.
        LayoutCase{"NoScreenWidth", 0, -5, &BookLayout::ScreenW, 1},
        LayoutCase{"NoScreenHeight", 0, -5, &BookLayout::ScreenH, 1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

// ComputeBookLayout(0, -5) is clamped to a 1 x 1 screen, and the page width must still not be
// negative. On the 1080-pixel-wide portrait screen, two pages together may reach 1081 pixels,
// which leaves one pixel for rounding.
TEST(BookLayoutBounds, DegenerateAndPortraitScreensKeepTheBookOnTheScreen) {
    EXPECT_GE(ComputeBookLayout(0, -5).PageWidth, 0);
    const BookLayout portrait = ComputeBookLayout(1080, 1920);
    EXPECT_LT(portrait.PageWidth * 2, 1080 + 2);
}

}  // namespace
}  // namespace pagora
