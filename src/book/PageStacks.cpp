/*
 * Draws the thickness of sheets under the two open pages by stretching thin strips of the cover
 * and paper pictures into stepped lines beside and below each page. Before drawing, each stack
 * restores the background wherever a wider stack could have been. TurnStacks splits a fixed total
 * width between the left and right stacks according to how far into the book the current spread
 * lies. The stack functions draw at that width, and the page functions draw a stack and then lay
 * the page picture over it. Every picture copy goes through Copy, which drops empty rectangles.
 */
#include "book/PageStacks.h"

#include <QRect>
#include <cstdint>

#include "gfx/Canvas.h"
#include "gfx/Draw.h"

namespace pagora {

namespace {

// Rectangles are given as (x1, y1)-(x2, y2), right and bottom excluded.
QRect Edges(int x1, int y1, int x2, int y2) {
    // Converts exclusive corners into a width and height; for example (10, 20)-(15, 30) becomes a
    // 5 x 10 rectangle, and crossed corners give a negative size.
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

// The source rectangle stretched onto the destination; both are clipped by
// the canvas copy, so rectangles off the screen or the picture are safe.
void Copy(Canvas& canvas, const QImage& source, const QRect& from, const QRect& to) {
    // Rectangles of zero or negative size, such as those Edges gives for crossed corners when a
    // stack is thin, are dropped here and never reach CopyRect.
    if (from.width() <= 0 || from.height() <= 0 || to.width() <= 0 || to.height() <= 0)
        return;
    canvas.CopyRect(to, source, from);
}

void Restore(Canvas& canvas, const StackScene& scene, const QRect& rect) {
    // The background is screen-sized, so the same rectangle serves as both source and destination.
    Copy(canvas, scene.Background, rect, rect);
}

QColor PixelOrBlack(const Canvas& canvas, int x, int y) {
    const QImage& image = canvas.Image();
    // A point outside the image reads as black instead of being read from outside the image.
    return image.valid(x, y) ? QColor(image.pixel(x, y)) : QColor(Qt::black);
}

}  // namespace

StackWidths TurnStacks(int currentPage, int pageCount, int screenW) {
    if (pageCount <= 0)
        return {};
    // The tenths of the book are truncated before scaling, so the left width moves in whole steps;
    // page 6 of 20 on a 1280-wide screen gives 6*10/20 = 3, then 3*1280/640 = 6. The arithmetic is
    // 64-bit so the products cannot overflow an int.
    const int64_t left = int64_t{currentPage} * 10 / pageCount * screenW / 640;
    // On a 1280-wide screen the total is 20, so the example above leaves 14 for the right stack;
    // the right stack is always whatever the left one leaves of the total.
    const int64_t total = int64_t{screenW} * 10 / 640;
    return {int(left), int(total - left)};
}

void DrawLeftStack(Canvas& canvas, const StackScene& scene, int leftStack) {
    // S is the stack thickness, E the edge step and G the spine shade, all in pixels.
    const int S = leftStack, E = scene.Layout.EdgeStep, G = scene.Layout.SpineShade;
    const int PW = scene.Layout.PageWidth, PH = scene.Layout.PageHeight;
    const int Xl = scene.Layout.LeftPageX, Xr = scene.Layout.RightPageX, Y = scene.Layout.PageY;
    const QImage& cover = scene.CoverCopy;
    const QImage& paper = scene.LeftPaper;
    CanvasBatch batch(canvas);

    // Clears a strip left of the page and a band under it, reaching 20 pixels past S + E, so that
    // a thinner stack leaves none of an earlier, thicker one behind.
    Restore(canvas, scene, Edges(Xl - S - E - 20, Y + S - 2, Xl, Y + PH + S + 3));
    Restore(canvas, scene, Edges(Xl - S - 20, Y + PH, Xr, Y + PH + S + E + 20));
    // A stack thinner than one edge step shows only the restored background.
    if (S < E)
        return;
    // The cover's left and bottom edges under the stack.
    Copy(canvas, cover, Edges(0, 0, E, PH), Edges(Xl - S, Y + S - 2, Xl + E - S, Y + PH + S - 1));
    // The cover's bottom strip, from x = 4, is laid under the page, shifted down and left by the
    // stack's thickness.
    Copy(canvas, cover, Edges(4, PH - E, PW, PH),
         Edges(Xl - S + 2, Y + PH + S - E - 1, Xl + PW - S + 2, Y + PH + S - 1));
    // Closes the stack's corner at the spine, in the colour of the bottom
    // strip just drawn, as the right stack does.
    const QColor corner = PixelOrBlack(canvas, Xl - S + 2, Y + PH + S - E - 1);
    // A 4-pixel line runs from the page's bottom-right corner at the spine diagonally down to the
    // stack's bottom corner.
    DrawLine(canvas, corner, 4, Xl + PW - 1, Y + PH, Xl + PW - S + 1, Y + PH + S - 3);
    // One step for each two pixels of thickness beyond E; with S = 14 and E = 4 that is five
    // steps, A = 2 to 10. Each step draws a 2-pixel paper column left of the page, a cover speck
    // at the spine end and a 2-pixel paper row along the bottom.
    for (int k = 1; k <= (S - E) / 2; ++k) {
        const int A = 2 * k;
        Copy(canvas, paper, Edges(0, 0, 2, PH), Edges(Xl - A, Y + E + A, Xl - A + 2, Y + PH + A));
        // A 2 x 2 piece of the cover at (2G, PH - S) is stretched to 4 x 2 at the sheet's spine
        // end.
        Copy(canvas, cover, Edges(2 * G, PH - S, 2 * G + 2, PH - S + 2),
             Edges(Xl + PW - A - 2, Y + PH + A - 2, Xl + PW - A + 2, Y + PH + A));
        Copy(canvas, paper, Edges(0, PH - 2, PW, PH),
             Edges(Xl - A - 2, Y + PH + A - 2, Xl + PW - A - 2, Y + PH + A));
    }
}

void DrawRightStack(Canvas& canvas, const StackScene& scene, int rightStack) {
    const int S = rightStack, E = scene.Layout.EdgeStep, G = scene.Layout.SpineShade;
    const int PW = scene.Layout.PageWidth, PH = scene.Layout.PageHeight;
    const int Xr = scene.Layout.RightPageX, Y = scene.Layout.PageY;
    const QImage& cover = scene.CoverCopy;
    const QImage& paper = scene.RightPaper;
    CanvasBatch batch(canvas);

    // Mirrors the left stack: the cleared strip lies right of the page and the band below it,
    // again 20 pixels past S + E.
    Restore(canvas, scene, Edges(Xr + PW + S, Y + S - 3, Xr + PW + S + E + 20, Y + PH + S + 3));
    Restore(canvas, scene, Edges(Xr + S - 1, Y + PH + S, Xr + PW + S + 20, Y + PH + S + E + 20));
    if (S < E)
        return;
    // The cover's right-edge strip, E + 2 pixels wide, stands for the sheets' outer edges.
    Copy(canvas, cover, Edges(PW - E - 2, 0, PW, PH),
         Edges(Xr + PW + S - E - 2, Y + S - 2, Xr + PW + S, Y + PH + S - 1));
    Copy(canvas, cover, Edges(4, PH - E, PW, PH),
         Edges(Xr + S - 2, Y + PH + S - E - 1, Xr + PW + S, Y + PH + S - 1));
    // The corner line takes the colour of the bottom strip just drawn.
    const QColor corner = PixelOrBlack(canvas, Xr + S - 2, Y + PH + S - E - 1);
    // The corner line is 2 pixels wide and runs from the spine at the page's bottom down to the
    // stack's corner.
    DrawLine(canvas, corner, 2, Xr + 1, Y + PH, Xr + S - 2, Y + PH + S - 3);
    // Steps move right and down from the spine; the spine-end cover speck is stretched to 3 x 2
    // here, and the bottom row starts E pixels in.
    for (int k = 1; k <= (S - E) / 2; ++k) {
        const int B = 2 * k;
        Copy(canvas, paper, Edges(PW - 2, 0, PW, PH),
             Edges(Xr + PW + B - 2, Y + E + B, Xr + PW + B, Y + PH + B));
        Copy(canvas, cover, Edges(2 * G, PH - S, 2 * G + 2, PH - S + 2),
             Edges(Xr + B, Y + PH + B - 2, Xr + B + 3, Y + PH + B));
        Copy(canvas, paper, Edges(0, PH - 2, PW, PH),
             Edges(Xr + B + E, Y + PH + B - 2, Xr + PW + B, Y + PH + B));
    }
}

void DrawLeftPage(Canvas& canvas, const StackScene& scene, int leftStack,
                  const QImage& leftPageBmp) {
    CanvasBatch batch(canvas);
    DrawLeftStack(canvas, scene, leftStack);
    // The page is drawn after its stack so that it covers the stack's inner end.
    canvas.Draw(scene.Layout.LeftPageX, scene.Layout.PageY, leftPageBmp);
}

void DrawRightPage(Canvas& canvas, const StackScene& scene, int rightStack,
                   const QImage& rightPageBmp) {
    CanvasBatch batch(canvas);
    DrawRightStack(canvas, scene, rightStack);
    canvas.Draw(scene.Layout.RightPageX, scene.Layout.PageY, rightPageBmp);
}

}  // namespace pagora
