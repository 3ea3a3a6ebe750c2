// The opening animation: its thread on a bare canvas (order of the copies,
// clipping at every edge, termination), and the real book window's opening at
// 1024 x 768, watched each time the waiting UI thread shows what was drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "BookWindow.h"
#include "book/TBootFlash.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "platform/Messages.h"

namespace pagora {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

// A bitmap with a canvas over it, as the thread sees a window's buffer; the
// rectangles it reports are kept with the index being revealed.
struct Target {
    // The canvas keeps a pointer to Image, so Image is filled first and Surface made over it.
    // Surface is declared after Image, so it is destroyed before the bitmap it points into.
    Target(int width, int height, QRgb colour) : Image(NewBitmap24(width, height)) {
        Image.fill(colour);
        Surface = std::make_unique<Canvas>(&Image);
    }
    // The hook runs on the animation thread, so each report is appended under Mutex. CurrentIndex
    // is read at the moment of the report, which ties every rectangle to the picture then being
    // revealed. The flash is captured by reference and must outlive every report.
    void Watch(const TBootFlash& flash) {
        Surface->SetChangeHook([this, &flash](const QRect& rect) {
            std::lock_guard lock(Mutex);
            Reports.emplace_back(flash.CurrentIndex(), rect);
        });
    }
    // The bitmap the flash draws into; tests compare it whole against the expected result.
    QImage Image;
    std::unique_ptr<Canvas> Surface;
    std::mutex Mutex;
    // Pairs of the picture index being revealed and the rectangle reported, in the order the
    // thread reported them; read only under Mutex while the thread may run.
    std::vector<std::pair<int, QRect>> Reports;
};

// Every pixel depends on its position, so a row or square copied to the wrong place shows up in a
// comparison. The seed shifts all three channels, so gradients with different seeds differ. For
// example, seed 1 at (2, 3) gives red (14+1)%256=15, green (15+3)%256=18, blue 1.
QImage Gradient(int width, int height, int seed) {
    QImage image = NewBitmap24(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5 + seed * 3) % 256, seed % 256));
    return image;
}

// Blocks until the thread has ended, so the canvas and reports can be read afterwards without the
// lock.
void RunToEnd(TBootFlash& flash) {
    flash.StartAnimation();
    flash.WaitFor();
    EXPECT_FALSE(flash.Running());
}

// Three pictures are added, but only the first two must reach the canvas, even though the index
// still ends at 2.
TEST(BootFlashTest, PicturesComeInTurnRowsByPassesThenFromTheTopAndAThirdNeverShows) {
    Target target(60, 40, qRgb(0, 0, 0));
    const QImage back = Gradient(60, 40, 1), book = Plain(10, 8, qRgb(0, 200, 0)),
                 third = Plain(10, 8, qRgb(0, 0, 200));
    TBootFlash flash(*target.Surface);
    target.Watch(flash);
    flash.SetSeed(11);
    flash.AddPicture(&back, {0, 0});
    flash.AddPicture(&book, {5, 5});
    flash.AddPicture(&third, {40, 20});
    RunToEnd(flash);
    EXPECT_EQ(flash.CurrentIndex(), 2);

    // Rows come from the background's reports and tops from the book's reports.
    std::vector<int> rows, tops;
    for (const auto& [index, rect] : target.Reports) {
        EXPECT_LT(index, 2) << "the third picture was drawn";
        if (index == 0) {
            // Each background report is one whole row, 60 pixels wide and 1 high.
            EXPECT_EQ(rect, QRect(0, rect.y(), 60, 1));
            rows.push_back(rect.y());
        } else {
            // Book reports may be smaller than the book, but they never leave its 10 x 8 rectangle
            // at (5, 5).
            EXPECT_TRUE(QRect(5, 5, 10, 8).contains(rect)) << rect.x() << "," << rect.y();
            tops.push_back(rect.y());
        }
    }
    // The line reveal visits rows in 16 passes, each stepping by 16 from the pass number. For 40
    // rows, pass 0 gives 0, 16, 32, pass 1 gives 1, 17, 33, and pass 8 gives only 8 and 24. That
    // makes 40 rows in all, each once.
    std::vector<int> expected;
    for (int pass = 0; pass < 16; ++pass)
        for (int r = pass; r < 40; r += 16)
            expected.push_back(r);
    EXPECT_EQ(rows, expected);
    // The book fills in from the top, so the tops of its reports never go back up.
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    // The end state is the background with the book over it and no trace of the third picture.
    QImage want = back.copy();
    Canvas(&want).Draw(5, 5, book);
    EXPECT_EQ(target.Image, want);
}

// Two 200-row pictures keep the thread busy long enough to be stopped partway through the first
// one.
TEST(BootFlashTest, ATerminationMidwayStopsTheCopiesAndClearsRunning) {
    Target target(200, 200, qRgb(0, 0, 0));
    const QImage back = Gradient(200, 200, 3);
    TBootFlash flash(*target.Surface);
    target.Watch(flash);
    flash.AddPicture(&back, {0, 0});
    flash.AddPicture(&back, {0, 0});
    flash.StartAnimation();
    EXPECT_TRUE(flash.Running());
    // The deadline keeps a stalled thread from hanging the test; 20 reports means the reveal has
    // begun.
    const auto end = Clock::now() + std::chrono::seconds(30);
    auto reported = [&] {
        std::lock_guard lock(target.Mutex);
        return target.Reports.size();
    };
    while (reported() < 20 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    flash.Terminate();
    flash.WaitFor();
    EXPECT_FALSE(flash.Running());
    // After WaitFor, neither the reports nor the pixels may change during the next 100 ms. This
    // shows no copy is made once the thread has ended.
    const size_t count = reported();
    const QImage shown = target.Image.copy();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reported(), count);
    EXPECT_EQ(target.Image, shown);
    // Stopped partway, the background was never fully revealed.
    EXPECT_NE(target.Image, back);
}

// No pictures are added, and Terminate comes before StartAnimation; the thread must still reach
// Finished and WaitFor must return.
TEST(BootFlashTest, AThreadTerminatedBeforeItRanFinishesWithoutRunning) {
    Target target(4, 4, qRgb(0, 0, 0));
    TBootFlash flash(*target.Surface);
    flash.Terminate();
    flash.StartAnimation();
    flash.WaitFor();
    EXPECT_TRUE(flash.Finished());
}

// Sizes of the canvas and the picture, the picture's top-left corner on the canvas (negative
// values lie off the left or top), and the seed given to the flash.
struct DissolveCase {
    const char* Name;
    QSize Canvas, Picture;
    QPoint At;
    uint32_t Seed;
};

// Makes gtest print only the case's name when a parameter is shown in a failure.
void PrintTo(const DissolveCase& c, std::ostream* out) {
    *out << c.Name;
}

class DissolveTest : public testing::TestWithParam<DissolveCase> {};

// Squares picked at the picture's last column and rows, and the bands above
// its top, reach past both bitmaps; only what lies inside both is copied.
TEST_P(DissolveTest, CopiesOnlyWhatLiesInsideBothBitmaps) {
    const DissolveCase& c = GetParam();
    // The empty first picture leaves the canvas at its fill colour, so every pixel outside the
    // second picture must still be (1, 2, 3).
    const QImage empty, picture = Gradient(c.Picture.width(), c.Picture.height(), 9);
    Target target(c.Canvas.width(), c.Canvas.height(), qRgb(1, 2, 3));
    TBootFlash flash(*target.Surface);
    flash.SetSeed(c.Seed);
    flash.AddPicture(&empty, {0, 0});
    flash.AddPicture(&picture, c.At);
    RunToEnd(flash);
    for (int y = 0; y < c.Canvas.height(); ++y)
        for (int x = 0; x < c.Canvas.width(); ++x) {
            // The pixel's position in picture coordinates. With At (3, 2), canvas pixel (5, 3)
            // maps to (2, 1) inside a 5 x 3 picture and must be copied. Canvas pixel (2, 1) maps
            // to (-1, -1) outside it and keeps the fill.
            const QPoint p = QPoint(x, y) - c.At;
            const QRgb want = picture.rect().contains(p) ? picture.pixel(p) : qRgb(1, 2, 3);
            EXPECT_EQ(target.Image.pixel(x, y), want) << x << "," << y;
        }
}

// A 5 x 3 picture at (3, 2) on a 6 x 4 canvas covers columns 3..5 and rows 2..3, so it is cut at
// the right and bottom. At (-2, -1) it covers columns 0..2 and rows 0..1.
INSTANTIATE_TEST_SUITE_P(
    Opening, DissolveTest,
    testing::Values(DissolveCase{"OnePixel", {3, 3}, {1, 1}, {1, 1}, 1},
                    DissolveCase{"FiveByThreePastTheRightAndBottom", {6, 4}, {5, 3}, {3, 2}, 2},
                    DissolveCase{"FiveByThreeBeforeTheLeftAndTop", {6, 4}, {5, 3}, {-2, -1}, 3}),
    [](const testing::TestParamInfo<DissolveCase>& info) { return std::string(info.param.Name); });

// --- The book's opening ----------------------------------------------------

class OpeningTest : public BookWindowTest {
  protected:
    // The whole suite shares one four-page book whose page data starts with the page number.
    static void SetUpTestSuite() {
        SetUpBook(4, [](int page) { return Bytes{uint8_t(page), 0, 0, 0}; });
    }
    static void TearDownTestSuite() { TearDownBook(); }
};

// Compares width pixels of row ya from column xa with row yb from column xb. It assumes 4 bytes
// per pixel in both images.
bool SameRow(const QImage& a, int ya, int xa, const QImage& b, int yb, int xb, int width) {
    return std::memcmp(a.constScanLine(ya) + xa * 4, b.constScanLine(yb) + xb * 4,
                       size_t(width) * 4) == 0;
}

// What one look at the screen during the opening saw.
struct Look {
    int BackgroundPrefix = -1;  // rows shown in the line reveal's order; -1: not that phase
    int SolidBookRows = -1;     // leading rows of the closed book shown; -1: not that phase
    // True when the screen matched one of the two phases; every look must match one.
    bool Valid = false;
};

TEST_F(OpeningTest, TheScreenThenTheBackgroundPassByPassThenTheBookFromTheTop) {
    // Open plays the opening only while this flag is set.
    playOpening_ = true;
    // A magenta screen shot marks every row the background has not yet covered.
    const QImage shot = Plain(1024, 768, qRgb(255, 0, 255));
    std::vector<Look> looks;
    QImage last;
    // The line reveal's order of rows.
    std::vector<int> order;
    for (int pass = 0; pass < 16; ++pass)
        for (int r = pass; r < 768; r += 16)
            order.push_back(r);
    // Runs before the window shows, while the screen shot can still be checked and replaced.
    beforeShow_ = [&](TVudadezErozNew& b) {
        // Offscreen no screen can be taken: the album's colour stands in.
        ASSERT_EQ(b.ScreenShot.size(), QSize(1024, 768));
        EXPECT_EQ(b.ScreenShot.pixel(500, 400), b.Settings.BackColor.rgb());
        b.ScreenShot = shot;
        // Called each time the UI thread shows what the thread drew; it classifies that screen as
        // a Look.
        b.OpeningShown = [&](const QImage& screen) {
            const QImage& back = b.Pictures.Background;
            const QImage& closed = b.ClosedBook;
            const QRect area(QPoint(b.Layout().RightPageX, b.Layout().PageY), closed.size());
            Look look;
            // The background coming in over the screen as it was.
            bool rowsKnown = true;
            // Prefix counts the rows, in reveal order, that already show the background. The rest
            // must still show the shot, so a valid look is exactly a prefix of the order.
            int prefix = 0;
            while (prefix < 768 && SameRow(screen, order[prefix], 0, back, order[prefix], 0, 1024))
                ++prefix;
            for (int i = prefix; i < 768 && rowsKnown; ++i)
                rowsKnown = SameRow(screen, order[i], 0, shot, order[i], 0, 1024);
            if (rowsKnown) {
                look.BackgroundPrefix = prefix;
                look.Valid = true;
            }
            // The book coming in over the background, solid from the top, the
            // squares at most 19 rows ahead.
            if (prefix == 768 || !rowsKnown) {
                // Every pixel outside the book area must be background. Rows the area spans are
                // compared only to the left of the area.
                bool outside = true;
                for (int y = 0; y < 768 && outside; ++y) {
                    if (y < area.top() || y > area.bottom())
                        outside = SameRow(screen, y, 0, back, y, 0, 1024);
                    else
                        outside = SameRow(screen, y, 0, back, y, 0, area.left());
                }
                // The leading rows of the area that already equal the closed book.
                int solid = 0;
                while (solid < area.height() && SameRow(screen, area.top() + solid, area.left(),
                                                        closed, solid, 0, area.width()))
                    ++solid;
                // Rows from solid+20 onward must still be background, while the 20 rows below the
                // solid part may hold scattered squares. For example, with solid 100, rows 120 and
                // later must be untouched.
                bool ahead = true;
                for (int r = solid + 20; r < area.height() && ahead; ++r)
                    ahead = SameRow(screen, area.top() + r, area.left(), back, area.top() + r,
                                    area.left(), area.width());
                if (outside && ahead) {
                    look.SolidBookRows = solid;
                    look.Valid = true;
                }
            }
            looks.push_back(look);
            last = screen.copy();
        };
    };
    Open(4, 0);
    // FirstPaint clears once the opening is over and the book has been painted.
    ASSERT_TRUE(WaitUntil([&] { return !book->FirstPaint; }));

    ASSERT_FALSE(looks.empty());
    int prefix = 0, solid = 0;
    bool partialLines = false, partialBook = false, bookBegun = false;
    for (size_t i = 0; i < looks.size(); ++i) {
        const Look& look = looks[i];
        ASSERT_TRUE(look.Valid) << "look " << i;
        // The book counts as begun once rows of it are solid, or once a look matched only the book
        // phase. A look with the full background and no book rows counts as background.
        if (look.SolidBookRows > 0 || (look.SolidBookRows == 0 && look.BackgroundPrefix < 0))
            bookBegun = true;
        if (!bookBegun) {
            EXPECT_GE(look.BackgroundPrefix, prefix) << "look " << i;
            prefix = look.BackgroundPrefix;
            // At least one look must catch the background halfway.
            partialLines |= prefix > 0 && prefix < 768;
        } else {
            ASSERT_GE(look.SolidBookRows, solid) << "look " << i;
            solid = look.SolidBookRows;
            // The closed book's full height is the page height plus the right stack.
            partialBook |= solid > 0 && solid < book->Layout().PageHeight + book->Turn.RightStack;
        }
    }
    EXPECT_TRUE(partialLines);
    EXPECT_TRUE(partialBook);
    EXPECT_EQ(solid, book->Layout().PageHeight + book->Turn.RightStack);

    // The opening ends on exactly the book that every paint shows.
    const QImage opened = book->GetCanvas().Image().copy();
    // The last screen of the opening must be identical to what the book paints afterwards.
    EXPECT_EQ(last, opened);
    // The screen shot and the closed book are released once the opening is over.
    EXPECT_TRUE(book->ScreenShot.isNull());
    EXPECT_TRUE(book->ClosedBook.isNull());

    // Shown again, the book is painted at once, without a thread.
    const size_t seen = looks.size();
    // Showing the window again must not call OpeningShown, so the count of looks stays the same.
    book->hide();
    ProcessMessages();
    book->ShowFullScreen();
    ProcessMessages();
    EXPECT_EQ(looks.size(), seen);
    EXPECT_EQ(book->GetCanvas().Image(), opened);
}

}  // namespace
}  // namespace pagora
