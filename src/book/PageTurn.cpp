// The page turns of the book window: bookkeeping, the two-phase curl and the
// page stacks around them.
#include <QRect>
#include <functional>
#include <string>
#include <thread>

#include "book/PageCurl.h"
#include "book/TVudadezEroz.h"
#include "gfx/BlockCopy.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/ScopedFlag.h"
#include "platform/ScreenCursor.h"
#include "platform/Tick.h"

namespace pagora {

namespace {

int Since(uint32_t start) {
    return int(GetTickCount() - start);
}

}  // namespace

void TVudadezEroz::WaitForLoader() {
    // Blocks until the loader reports idle; without a loader nothing waits.
    if (Loader)
        WaitUntil([this] { return Loader->Idle(); }, Loader.get());
}

void TVudadezEroz::QueuePages(int32_t page, PageDirection direction) {
    if (!Loader)
        return;
    // Waits first, so that no new request is made while an earlier load is still running.
    WaitForLoader();
    Loader->Request(page, direction);
}

void TVudadezEroz::SetTurnStacks() {
    // Recomputed from the new CurrentPage, so the stacks drawn after the turn match the spread now
    // shown.
    const StackWidths stacks = TurnStacks(Turn.CurrentPage, Turn.PageCount, layout_.ScreenW);
    Turn.LeftStack = stacks.Left;
    Turn.RightStack = stacks.Right;
}

void TVudadezEroz::DrawLeftStack() {
    pagora::DrawLeftStack(GetCanvas(), Scene(), Turn.LeftStack);
}

void TVudadezEroz::DrawRightStack(Canvas& canvas) {
    pagora::DrawRightStack(canvas, Scene(), Turn.RightStack);
}

// The phase passed to FrameShown is 0 for lift frames, 1 for the page standing on its edge and 2
// for fall frames.
void TVudadezEroz::ShowFrame(const QRect& written, int phase) {
    GetCanvas().Changed(written);
    if (FrameShown)
        FrameShown(phase);
}

void TVudadezEroz::TurnForward() {
    // A book without pages stays closed at its cover.
    if (Turn.PageCount <= 0 || Turn.CurrentPage > Turn.PageCount)
        return;
    // Requests the spread being turned to before CurrentPage steps; from spread 4 it requests 6,
    // and CurrentPage then becomes 6.
    QueuePages(Turn.CurrentPage + 2, PageDirection::Forward);
    Turn.CurrentPage += 2;
    SetTurnStacks();
    // Turning past the last spread shows the back cover on the left and skips EndTurnForward, so
    // neither stack is redrawn and nothing more is queued.
    if (Turn.CurrentPage > Turn.PageCount) {
        Paste(Pictures.LeftPageBmp, 0, 0, Pictures.BackCover);
        AnimateTurnForward();
        return;
    }
    AnimateTurnForward();
    // An exit during the animation skips the closing redraw.
    if (exiting_)
        return;
    EndTurnForward();
}

void TVudadezEroz::EndTurnForward() {
    // After the turn, the spread beyond the one now shown is requested ahead of time.
    QueuePages(Turn.CurrentPage + 2, PageDirection::Forward);
    DrawRightStack(GetCanvas());
    DrawLeftStack();
}

void TVudadezEroz::TurnBack() {
    // At the front cover, page 0, there is nothing to turn back to.
    if (Turn.PageCount <= 0 || Turn.CurrentPage <= 0)
        return;
    QueuePages(Turn.CurrentPage - 2, PageDirection::Backward);
    // When leaving the back cover, or when Turn.Tag is -1, the right page bitmap is reset to plain
    // paper before the curl.
    if (Turn.CurrentPage > Turn.PageCount || Turn.Tag == -1)
        Paste(Pictures.RightPageBmp, 0, 0, Pictures.RightPaper);
    Turn.CurrentPage -= 2;
    SetTurnStacks();
    AnimateTurnBack();
    if (exiting_)
        return;
    EndTurnBack();
}

void TVudadezEroz::EndTurnBack() {
    // After the turn, the spread before the one now shown is requested ahead of time.
    QueuePages(Turn.CurrentPage - 2, PageDirection::Backward);
    DrawLeftStack();
    DrawRightStack(GetCanvas());
}

void TVudadezEroz::StartCurl() {
    // Hidden before the screen is captured, so no balloon is carried along.
    if (BookHint)
        BookHint->HideHint();
}

// Runs the first half of TurnTime and returns the width passed to the last frame it showed, or
// PageWidth if none was shown. Each frame receives the previous width w together with the new curl
// width c.
int TVudadezEroz::Lift(const std::function<bool(int w, int c, int t)>& frame) {
    const int PW = layout_.PageWidth, T = Settings.TurnTime / 2;
    const uint32_t t0 = GetTickCount();
    // The 100 ms pause counts toward the half, because t is measured from t0, which is taken
    // before the pause.
    Sleep(100);
    PlayTurnSound();
    int t = Since(t0);
    int w = PW, c = PW;
    while (t < T && !exiting_) {
        w = c;
        c = LiftWidth(PW, T, t);
        if (!frame(w, c, t))
            break;
        Sleep(30);
        t = Since(t0);
    }
    return w;
}

// Timing continues from the t0 that StandOnEdge returns, so the standing pause uses up part of the
// fall's half.
void TVudadezEroz::Fall(uint32_t t0, const std::function<void(int width)>& frame) {
    const int PW = layout_.PageWidth, T = Settings.TurnTime / 2;
    int t;
    while ((t = Since(t0)) < T && !exiting_) {
        frame(FallWidth(PW, T, t));
        Sleep(30);
    }
}

// Shows two phase-1 frames: first the edge-on face, then, after 30 ms, the flat picture with no
// curl columns. It returns the tick count taken between the two frames, which becomes Fall's
// start.
uint32_t TVudadezEroz::StandOnEdge(QPoint at, int width, int underX, const QImage& face,
                                   const QImage& flat) {
    Canvas& screen = GetCanvas();
    const int height = layout_.CurlLift + layout_.PageHeight;
    {
        // The lock is held only while a frame is composed and announced, and is released during
        // the sleep.
        CanvasLock lock(screen);
        ShowFrame(
            ComposeEdgeFrame(screen.Image(), at, width, height, Pictures.CurlUnder, underX, face),
            1);
    }
    const uint32_t t0 = GetTickCount();
    Sleep(30);
    {
        CanvasLock lock(screen);
        ShowFrame(ComposeCurlFrame(screen.Image(), at, width, height, Pictures.CurlUnder, underX,
                                   flat, layout_.CurlLift, {}),
                  1);
    }
    return t0;
}

// The landed page goes below CurlSaved's L lift rows and is drawn at PageY - L, so the lift strip
// is restored as well. The page that was uncovered is then copied out of CurlUnder's page area.
void TVudadezEroz::LandCurl(int x, const QImage& landed, QImage& uncovered) {
    const int L = layout_.CurlLift;
    Paste(Pictures.CurlSaved, 0, L, landed);
    GetCanvas().Draw(x, layout_.PageY - L, Pictures.CurlSaved);
    CopyPixels(uncovered, {0, 0}, Pictures.CurlUnder,
               QRect(0, L, layout_.PageWidth, layout_.PageHeight));
}

void TVudadezEroz::AnimateTurnForward() {
    // Closing means this turn lands on the back cover.
    const bool closing = Turn.CurrentPage > Turn.PageCount;
    const int PW = layout_.PageWidth, L = layout_.CurlLift;
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY;
    const int curlHeight = L + layout_.PageHeight;
    Canvas& screen = GetCanvas();
    ScopedFlag turning(Turn.Turning);
    StartCurl();
    {
        WaitCursor hourglass;
        if (closing) {
            // When closing, only background lies beneath, so the whole curl area comes from it.
            CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background,
                       QRect(Xr, Y - L, PW, curlHeight));
        } else {
            // Otherwise only the lift strip comes from the background; below it goes the new right
            // page, made of paper plus the slot 3 picture.
            CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background, QRect(Xr, Y - L, PW, L));
            Paste(Pictures.CurlUnder, 0, L, Pictures.RightPaper);
            // Slot 3 must be fully delivered before it is pasted.
            WaitForLoader();
            Paste(Pictures.CurlUnder, layout_.RightPicX, L + layout_.PicY, PageSlots[3].Picture);
        }
        RightInfo = PageSlots[3].Info;
        {
            CanvasLock lock(screen);
            // Saves the screen's current left page together with its lift strip; fall frames draw
            // over this and LandCurl rebuilds from it.
            CopyPixels(Pictures.CurlSaved, {0, 0}, screen.Image(),
                       QRect(Xl, Y - L, PW, curlHeight));
        }
        if (!closing) {
            // The back of the turning page is paper plus the slot 2 picture; when closing,
            // TurnForward has already pasted the back cover here.
            Paste(Pictures.LeftPageBmp, 0, 0, Pictures.LeftPaper);
            WaitForLoader();
            Paste(Pictures.LeftPageBmp, layout_.LeftPicX, layout_.PicY, PageSlots[2].Picture);
        }
        LeftInfo = PageSlots[2].Info;
    }

    // Lift: the right page rises from its free edge and narrows to the spine.
    const int w = Lift([&](int w, int c, int t) {
        try {
            CanvasLock lock(screen);
            ShowFrame(
                ComposeCurlFrame(screen.Image(), {Xr, Y - L}, w, curlHeight, Pictures.CurlUnder, 0,
                                 Pictures.RightPageBmp, L, ForwardLiftColumns(PW, c)),
                0);
        } catch (const std::exception&) {
            // A frame that fails shows the elapsed time and ends the lift early; the stand and the
            // fall still run.
            ShowMessage(QString::number(t));
            return false;
        }
        ProcessMessages();
        return true;
    });
    if (exiting_)
        return;

    // The page stands on its edge at the spine for a moment.
    const uint32_t t0 =
        StandOnEdge({Xr, Y - L}, w, 0, Pictures.RightPageBmp, Pictures.RightPageBmp);

    // Fall: its other face unfolds on the left, right edge at the spine.
    Fall(t0, [&](int l) {
        {
            CanvasLock lock(screen);
            // The frame keeps its right edge at the spine; with PW = 300 and l = 100 it starts at
            // Xl + 200 and reads CurlSaved from -200.
            ShowFrame(ComposeCurlFrame(screen.Image(), {Xl + PW - l, Y - L}, l, curlHeight,
                                       Pictures.CurlSaved, l - PW, Pictures.LeftPageBmp, L,
                                       ForwardFallColumns(PW, l)),
                      2);
        }
        ProcessMessages();
    });
    if (exiting_)
        return;
    // The left bitmap stays on screen, and RightPageBmp takes the page uncovered from CurlUnder.
    LandCurl(Xl, Pictures.LeftPageBmp, Pictures.RightPageBmp);
}

void TVudadezEroz::EraseLeftStack() {
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY,
              PH = layout_.PageHeight;
    Canvas& screen = GetCanvas();
    // Clears a 30-pixel strip left of the left page and a 30-pixel band under both pages.
    screen.CopyRect(QRect(Xl - 30, Y, 30, PH + 30), Pictures.Background,
                    QRect(Xl - 30, Y, 30, PH + 30));
    screen.CopyRect(QRect(Xl - 30, Y + PH, Xr - Xl + 30, 30), Pictures.Background,
                    QRect(Xl - 30, Y + PH, Xr - Xl + 30, 30));
}

void TVudadezEroz::AnimateTurnBack() {
    // CurrentPage has already been decremented, so 0 means this turn lands on the front cover.
    const bool closing = Turn.CurrentPage == 0;
    const int PW = layout_.PageWidth, PH = layout_.PageHeight, L = layout_.CurlLift;
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY;
    const int curlHeight = L + PH;
    Canvas& screen = GetCanvas();
    ScopedFlag turning(Turn.Turning);
    StartCurl();
    {
        WaitCursor hourglass;
        {
            CanvasLock lock(screen);
            // Saves the right page area, which the fall draws over.
            CopyPixels(Pictures.CurlSaved, {0, 0}, screen.Image(),
                       QRect(Xr, Y - L, PW, curlHeight));
        }
        if (!closing) {
            CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background, QRect(Xl, Y - L, PW, L));
            Paste(Pictures.CurlUnder, 0, L, Pictures.LeftPaper);
            WaitForLoader();
            // Slot 0 is the page uncovered on the left, and slot 1 is the face that lands on the
            // right.
            Paste(Pictures.CurlUnder, layout_.LeftPicX, L + layout_.PicY, PageSlots[0].Picture);
            LeftInfo = PageSlots[0].Info;
            Paste(Pictures.RightPageBmp, layout_.RightPicX, layout_.PicY, PageSlots[1].Picture);
            RightInfo = PageSlots[1].Info;
        } else {
            CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background,
                       QRect(Xl, Y - L, PW, curlHeight));
            LeftInfo.reset();
            // When closing, the right side receives the shaded cover and neither side keeps any
            // info.
            Paste(Pictures.RightPageBmp, 0, 0, Pictures.CoverCopy);
            RightInfo.reset();
        }
    }
    // When closing, no left page remains, so its stack area is cleared before the lift.
    if (closing)
        EraseLeftStack();
    // Lift on the left, right-aligned at the spine; no messages meanwhile.
    const int w = Lift([&](int w, int c, int) {
        // When the curl is under 20 pixels wide, the thread yields before it takes the lock.
        if (c < 20)
            std::this_thread::yield();
        CanvasLock lock(screen);
        ShowFrame(ComposeCurlFrame(screen.Image(), {Xl + PW - w, Y - L}, w, curlHeight,
                                   Pictures.CurlUnder, w - PW, Pictures.LeftPageBmp, L,
                                   BackLiftColumns(PW, w, c)),
                  0);
        return true;
    });
    if (exiting_)
        return;

    const uint32_t t0 =
        StandOnEdge({Xl + PW - w, Y - L}, w, w - PW, Pictures.RightPageBmp, Pictures.LeftPageBmp);

    // Fall on the right, from the spine outward.
    Fall(t0, [&](int b) {
        CanvasLock lock(screen);
        // The fall grows outward from the spine at Xr, reading CurlSaved from its own left edge.
        ShowFrame(ComposeCurlFrame(screen.Image(), {Xr, Y - L}, b, curlHeight, Pictures.CurlSaved,
                                   0, Pictures.RightPageBmp, L, BackFallColumns(PW, b)),
                  2);
    });
    if (exiting_)
        return;
    // RightPageBmp lands on the right, and LeftPageBmp takes the uncovered page from CurlUnder.
    LandCurl(Xr, Pictures.RightPageBmp, Pictures.LeftPageBmp);
}

}  // namespace pagora
