/*
 * Unit tests for the book's drawing routines: shading the covers, drawing the page stacks on
 * either side of the spine, and tiling the background. The stack tests use a Book fixture. In it,
 * the stale screen, cover, papers and page are each a distinct solid colour, and the background
 * differs at every pixel. So each sampled screen pixel shows which source it was copied from. Each
 * stack test draws through the fixture's Canvas onto its screen image, then checks named points or
 * searches rectangles for a colour. The tiling tests compare TileBackground with a painter that
 * draws the tile repeatedly, and require every empty tile to be refused with a PictureError.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <tuple>

#include "book/BackgroundTile.h"
#include "book/CoverShade.h"
#include "book/PageStacks.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/PictureError.h"
#include "layout/BookLayout.h"

namespace pagora {
namespace {

// A 24-bit bitmap of one colour, used both as a source picture and as the expected result of a
// whole-image comparison.
QImage Solid(int w, int h, QRgb colour) {
    QImage image = NewBitmap24(w, h);
    image.fill(colour);
    return image;
}

// x, y and the grey value there.
void ExpectGreys(const QImage& image, std::span<const std::array<int, 3>> xyv) {
    // Each triple unpacks as x, y and grey, and a mismatch reports its coordinates so the failing
    // ring or groove can be located.
    for (auto [x, y, v] : xyv)
        EXPECT_EQ(image.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
}

TEST(CoverShadeTest, RingsGrooveClampingAndDepthBeyondTheBitmap) {
    QImage cover = Solid(20, 16, qRgb(100, 100, 100));
    ShadeCover(cover, 3, 4);  // rings of 90, 60, 30; grooves in columns 4-5, 5-6, 6-7
    // The 20x16 cover's corners and edges: the top-left brightens toward 255, the bottom-right
    // falls to 0, and the other two corners keep 100; row 8 samples the grooves around columns 3
    // to 7.
    const std::array<int, 3> rings[] = {{0, 0, 255},  {19, 0, 100}, {0, 15, 100}, {19, 15, 0},
                                        {19, 8, 0},   {18, 8, 10},  {1, 1, 220},  {2, 13, 100},
                                        {10, 13, 70}, {4, 0, 130},  {4, 8, 40},   {5, 8, 30},
                                        {6, 8, 60},   {7, 8, 90},   {3, 8, 100}};
    ExpectGreys(cover, rings);
    // Away from the rings and grooves the cover is unchanged: the 9x10 block at (8,3) still equals
    // the original grey.
    EXPECT_EQ(cover.copy(8, 3, 9, 10), Solid(9, 10, qRgb(100, 100, 100)));

    QImage back = Solid(3, 3, qRgb(100, 100, 100));
    ShadeBackCover(back, 5);  // inner rings run backwards: nothing
    // A depth of 5 on a 3x3 bitmap reaches past its middle; these values pin down how the rings
    // clamp at 0 and 255 there.
    const std::array<int, 3> backRings[] = {{0, 0, 255}, {1, 0, 250}, {2, 0, 100},
                                            {0, 1, 250}, {1, 1, 120}, {2, 1, 0},
                                            {0, 2, 150}, {1, 2, 0},   {2, 2, 0}};
    ExpectGreys(back, backRings);
}

// Expect swaps kBackground for the background's pixel at the sampled point, so no sample can ask
// for literal black.
constexpr QRgb kStale = qRgb(128, 128, 128), kCover = qRgb(255, 0, 0),
               kCoverEdge = qRgb(255, 0, 255), kLeftPaper = qRgb(255, 255, 0),
               kRightPaper = qRgb(0, 160, 0), kPen = qRgb(0, 255, 255), kPage = qRgb(1, 2, 3),
               kBackground = 0;  // stands for the background's own pixel there

using Sample = std::tuple<int, int, QRgb>;  // x, y, colour there

// Solid pictures, so each screen pixel tells where it came from; the cover's
// bottom rows differ from the rest, the background differs at every pixel.
struct Book {
    // The screen starts all kStale, so pixels no draw touched stay recognisable; the background's
    // x%251, y%241 pattern means a restore from a wrong offset shows up.
    Book(int w, int h) : layout(ComputeBookLayout(w, h)), screen(Solid(w, h, kStale)) {
        const int PW = layout.PageWidth, PH = layout.PageHeight;
        background = NewBitmap24(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                background.setPixel(x, y, qRgb(x % 251, y % 241, 200));
        cover = Solid(PW, PH, kCover);
        // Only the last EdgeStep rows become kCoverEdge; if EdgeStep exceeds PH the start is
        // negative and the loop stops at once.
        for (int y = PH - layout.EdgeStep; y >= 0 && y < PH; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(cover.scanLine(y)), PW, kCoverEdge);
        // The pen gets its own colour so the tests can prove the stacks never draw with it.
        canvas.PenColor = kPen;
    }
    StackScene Scene() const { return {layout, background, cover, leftPaper, rightPaper}; }
    void Expect(std::span<const Sample> samples) const {
        for (auto [x, y, c] : samples)
            EXPECT_EQ(screen.pixel(x, y), c == kBackground ? background.pixel(x, y) : c)
                << x << "," << y;
    }
    // The area is scanned inclusively, and valid() skips points off the screen, so areas may run
    // past the edges.
    bool Finds(QRgb colour, QRect area) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (screen.valid(x, y) && screen.pixel(x, y) == colour)
                    return true;
        return false;
    }

    BookLayout layout;
    QImage background, cover, screen;
    // layout is declared before these members, so their sizes read the already computed layout.
    QImage leftPaper = Solid(layout.PageWidth, layout.PageHeight, kLeftPaper);
    QImage rightPaper = Solid(layout.PageWidth, layout.PageHeight, kRightPaper);
    QImage page = Solid(layout.PageWidth, layout.PageHeight, kPage);
    // The canvas draws into screen, which is declared earlier and therefore exists when the canvas
    // is built.
    Canvas canvas{&screen};
};

TEST(PageStacksTest, StacksAt1024x768TakeEachPixelFromItsPicture) {
    Book book(1024, 768);
    // The sample coordinates below assume the 16-pixel right stack of a 1024x768 layout.
    ASSERT_EQ(book.layout.RightStack, 16);
    int flushes = 0;
    // Counts change notifications; each page draw must report exactly one.
    book.canvas.SetChangeHook([&](const QRect&) { ++flushes; });
    DrawRightPage(book.canvas, book.Scene(), 16, book.page);
    EXPECT_EQ(flushes, 1);
    // Restores (one past the screen's edge), the cover's side and bottom,
    // the first sheet's side, bottom and corner, the page.
    const Sample right[] = {
        {1023, 100, kBackground}, {700, 710, kBackground}, {600, 730, kStale},
        {1018, 300, kCover},      {800, 701, kCoverEdge},  {1005, 400, kRightPaper},
        {700, 688, kRightPaper},  {514, 688, kCover},      {512, 80, kPage}};
    book.Expect(right);
    // The corner line takes the bottom strip's colour, never the pen's.
    EXPECT_TRUE(book.Finds(kCoverEdge, QRect(512, 688, 16, 12)));
    EXPECT_FALSE(book.Finds(kPen, book.screen.rect()));

    DrawLeftPage(book.canvas, book.Scene(), 16, book.page);
    EXPECT_EQ(flushes, 2);
    const Sample left[] = {{0, 100, kBackground},  {6, 400, kBackground},  {300, 720, kBackground},
                           {4, 400, kCover},       {300, 701, kCoverEdge}, {10, 400, kLeftPaper},
                           {300, 688, kLeftPaper}, {509, 688, kCover},     {19, 80, kPage}};
    book.Expect(left);
    EXPECT_TRUE(book.Finds(kCoverEdge, QRect(495, 686, 18, 17)));
    EXPECT_FALSE(book.Finds(kPen, book.screen.rect()));
}

TEST(PageStacksTest, ThinStacksDrawOnlyWhatTheirThicknessAllows) {
    for (int S : {2, 3}) {  // E is 3: below it only restores, at it no sheets yet
        Book book(1024, 768);
        DrawRightStack(book.canvas, book.Scene(), S);
        DrawLeftStack(book.canvas, book.Scene(), S);
        const Sample restored[] = {{600, 710, kBackground}, {0, 300, kBackground}};
        book.Expect(restored);
        // Cover pixels appear only at thickness 3, the edge step; at 2 the stacks just restore the
        // background.
        EXPECT_EQ(book.Finds(kCover, book.screen.rect()), S == 3);
        EXPECT_FALSE(book.Finds(kPen, book.screen.rect()));
        EXPECT_FALSE(book.Finds(kLeftPaper, book.screen.rect()));
        EXPECT_FALSE(book.Finds(kRightPaper, book.screen.rect()));
    }
}

TEST(PageStacksTest, EveryCopyStaysOnScreensOfAnySize) {
    for (QSize size : {QSize(640, 480), QSize(1024, 768), QSize(1920, 1080), QSize(3840, 2160),
                       QSize(1080, 1920), QSize(100, 80), QSize(8, 6), QSize(1, 1)}) {
        Book book(size.width(), size.height());
        const BookLayout& b = book.layout;
        // Thicknesses from zero through the edge step and the stack, up to three page heights far
        // beyond any screen, must keep every copy inside the bitmap.
        for (int S : {0, b.EdgeStep, b.RightStack, size.width() * 10 / 640, 3 * b.PageHeight}) {
            DrawLeftPage(book.canvas, book.Scene(), S, book.page);
            DrawRightPage(book.canvas, book.Scene(), S, book.page);
        }
        // Drawing must not have resized or replaced the screen image.
        ASSERT_EQ(book.screen.size(), size);
        // Tiny screens can give zero-width pages, which have no corner pixel to sample.
        if (b.PageWidth > 0) {
            const Sample pages[] = {{b.LeftPageX, b.PageY, kPage}, {b.RightPageX, b.PageY, kPage}};
            book.Expect(pages);
        }
    }
}

TEST(BackgroundTileTest, OneFillEqualsTileByTileDrawing) {
    QImage tile = NewBitmap24(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            tile.setPixel(x, y, qRgb(x * 30, y * 50, 99));
    // The same tile in its own format, in RGB888, enlarged past the 100x61 target, and cut down to
    // a single pixel.
    for (const QImage& t : {tile, tile.convertToFormat(QImage::Format_RGB888),
                            tile.scaled(300, 200), tile.copy(2, 1, 1, 1)}) {
        QImage background = NewBitmap24(100, 61), naive = NewBitmap24(100, 61);
        TileBackground(background, t);
        QPainter painter(&naive);
        // Each loop goes one tile past the quotient so the partial tiles at the right and bottom
        // edges are drawn; for example, 100/7 = 14 gives tiles 0..14, reaching x 104.
        for (int j = 0; j <= 61 / t.height(); ++j)
            for (int i = 0; i <= 100 / t.width(); ++i)
                painter.drawImage(i * t.width(), j * t.height(), t);
        EXPECT_EQ(background, naive) << t.width() << "x" << t.height();
    }
    // A 1x1 tile filling a 3840x2160 screen must still reach every pixel.
    QImage screen = NewBitmap24(3840, 2160);
    TileBackground(screen, Solid(1, 1, qRgb(12, 34, 56)));
    EXPECT_EQ(screen, Solid(3840, 2160, qRgb(12, 34, 56)));
}

TEST(BackgroundTileTest, EmptyTileIsRefused) {
    QImage background = Solid(4, 4, kStale);
    // A null image, a zero-size bitmap, and one of zero width with five rows all count as empty.
    for (const QImage& empty : {QImage(), NewBitmap24(0, 0), QImage(0, 5, kBitmapFormat)}) {
        try {
            TileBackground(background, empty);
            ADD_FAILURE() << "an empty tile was accepted";
        } catch (const PictureError& e) {
            // The refusal's message must contain the word "empty".
            EXPECT_NE(std::string(e.what()).find("empty"), std::string::npos) << e.what();
        }
    }
    // No refusal may have touched the background.
    EXPECT_EQ(background, Solid(4, 4, kStale));
}

}  // namespace
}  // namespace pagora
