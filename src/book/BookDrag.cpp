// A page turned by hand: taken by its outer part, it follows the pointer with
// the curl's own frames, and when let go it goes over or falls back.
#include <QFocusEvent>
#include <QHideEvent>
#include <QScreen>
#include <algorithm>

#include "book/PageCurl.h"
#include "book/TVudadezEroz.h"
#include "gfx/BlockCopy.h"
#include "platform/Messages.h"
#include "platform/ScopedFlag.h"
#include "platform/Tick.h"

namespace pagora {

namespace {

// The frames follow the pointer no faster than the screen shows them.
int RefreshPeriodMs(const QWidget& window) {
    // Falls back to 60 Hz when the window has no screen, and clamps the rate to at least 1 Hz so
    // the division cannot be by zero. For example, 60 Hz gives 1000 / 60 = 16 ms and 144 Hz gives
    // 6 ms, and the result is never below 1 ms.
    const QScreen* screen = window.screen();
    const double hz = screen != nullptr ? screen->refreshRate() : 60;
    return std::max(1, int(1000 / std::max(hz, 1.0)));
}

}  // namespace

// Takes the press only on a grab part or a hot spot; a false return leaves the press to the
// caller. A right-side press turns forward. CanTurn records whether the press was on a grab part,
// so a hot-spot press can still end as a click. Click.Press is registered here so that FormMouseUp
// can report the click.
bool TVudadezEroz::HoldPress(int x, int y) {
    const BookZone zone = ZoneAt(x, y);
    if (!zone.Grab && zone.Zone != HotZone::HotSpot)
        return false;
    const TurnWay way = zone.Side == PageSide::Right ? TurnWay::Forward : TurnWay::Back;
    hand_.Drag.emplace(way, layout_.RightPageX, layout_.PageWidth, x, y, PointerTime());
    hand_.CanTurn = zone.Grab;
    hand_.Click.Press(Qt::LeftButton);
    return true;
}

void TVudadezEroz::HandMove(int x, int y) {
    // Started is read before Move, so the first move that starts the drag can be told apart from
    // later ones.
    const bool started = hand_.Drag->Started();
    if (!hand_.Drag->Move(x, y, PointerTime()))
        return;
    if (!started) {
        // Moved from inside a picture: neither a click nor a turn.
        if (!hand_.CanTurn) {
            hand_.Drag.reset();
            return;
        }
        // The images are prepared once, on the move that starts the drag. Later moves only draw
        // poses.
        StartHandTurn();
    }
    ShowHandPose();
}

void TVudadezEroz::StartHandTurn() {
    const bool forward = hand_.Drag->Way() == TurnWay::Forward;
    const int PW = layout_.PageWidth, L = layout_.CurlLift;
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY;
    const int curlHeight = L + layout_.PageHeight;
    // Busy stays set until EndHand. The slide show timer's old state is kept in TimerHeld, so
    // EndHand re-enables the timer only if it was on.
    Turn.Busy = 1;
    hand_.TimerHeld = SlideShow.BookTimer.Enabled();
    SlideShow.BookTimer.SetEnabled(false);
    StartCurl();
    setCursor(Qt::ClosedHandCursor);
    // Forward turns close the book once the next spread would pass the last page: with PageCount
    // 10, CurrentPage 10 gives 12 > 10. Back turns close the book only from page 2.
    hand_.Closing = forward ? Turn.CurrentPage + 2 > Turn.PageCount : Turn.CurrentPage == 2;
    // The pages under the turning one are usually preloaded; otherwise the
    // loader is asked at once and not waited for, and paper shows meanwhile.
    const int page = Turn.CurrentPage + (forward ? 2 : -2);
    const int slot = forward ? 2 : 0;
    // Going forward from page 4 asks for page 6 in slot 2. No request is made only if the loader
    // is idle and slots 2 and 3 already hold pages 5 and 6.
    if (Loader && !(Loader->Idle() && SlotPages[slot] == page - 1 && SlotPages[slot + 1] == page))
        Loader->Request(page, forward ? PageDirection::Forward : PageDirection::Backward);

    Canvas& screen = GetCanvas();
    {
        CanvasLock lock(screen);
        // RestScreen holds both pages plus the L-row band above them, so FallBackHand can redraw
        // the spread exactly. CurlSaved holds the turning page as it was on screen.
        hand_.RestScreen = screen.Image().copy(QRect(Xl, Y - L, 2 * PW, curlHeight));
        CopyPixels(Pictures.CurlSaved, {0, 0}, screen.Image(),
                   QRect(forward ? Xl : Xr, Y - L, PW, curlHeight));
    }
    const int underX = forward ? Xr : Xl;
    // CurlUnder is what the lifting page uncovers. When closing, it is background for the full
    // height. Otherwise it is background for the L rows above the page and paper below them.
    if (hand_.Closing) {
        CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background,
                   QRect(underX, Y - L, PW, curlHeight));
    } else {
        CopyPixels(Pictures.CurlUnder, {0, 0}, Pictures.Background, QRect(underX, Y - L, PW, L));
        Paste(Pictures.CurlUnder, 0, L, forward ? Pictures.RightPaper : Pictures.LeftPaper);
    }
    // The turning page's other face: the one that lands.
    QImage& face = forward ? Pictures.LeftPageBmp : Pictures.RightPageBmp;
    // The face is painted over with paper or a cover just below, so the copy is what FallBackHand
    // puts back.
    hand_.RestFace = face.copy();
    if (forward)
        Paste(face, 0, 0, hand_.Closing ? Pictures.BackCover : Pictures.LeftPaper);
    else
        Paste(face, 0, 0, hand_.Closing ? Pictures.CoverCopy : Pictures.RightPaper);
    // The lifting side shows the page lying flat, the landing side as it was.
    hand_.LiftDrawn = PW;
    hand_.FallDrawn = 0;
    // When closing, PagesIn starts true, so PasteHandPages pastes no pictures onto the covers or
    // onto the bare side.
    hand_.PagesIn = hand_.Closing;
    PasteHandPages();

    // The timer is made once and reused by later drags. It draws only while HandTurning() holds
    // and no animated turn is running, because a running turn draws its own frames.
    if (!hand_.FrameTimer) {
        hand_.FrameTimer = new QTimer(this);
        hand_.FrameTimer->setSingleShot(true);
        connect(hand_.FrameTimer, &QTimer::timeout, this, [this] {
            if (HandTurning() && !Turn.Turning)
                ShowHandPose();
        });
    }
}

bool TVudadezEroz::PasteHandPages() {
    // Returns false when the pictures are already in or while the loader still works. A true
    // return makes ShowHandPose draw even if the pose is unchanged.
    if (hand_.PagesIn || (Loader && !Loader->Idle()))
        return false;
    const int L = layout_.CurlLift, picY = layout_.PicY;
    if (hand_.Drag->Way() == TurnWay::Forward) {
        // Forward turns use slots 3 and 2, back turns slots 0 and 1. Pictures on CurlUnder sit L
        // rows lower, because that image starts L rows above the page.
        Paste(Pictures.CurlUnder, layout_.RightPicX, L + picY, PageSlots[3].Picture);
        Paste(Pictures.LeftPageBmp, layout_.LeftPicX, picY, PageSlots[2].Picture);
    } else {
        Paste(Pictures.CurlUnder, layout_.LeftPicX, L + picY, PageSlots[0].Picture);
        Paste(Pictures.RightPageBmp, layout_.RightPicX, picY, PageSlots[1].Picture);
    }
    hand_.PagesIn = true;
    hand_.LiftDrawn = layout_.PageWidth;  // what the page uncovers changed
    return true;
}

void TVudadezEroz::ShowHandPose() {
    // Pages that arrived meanwhile show in a new frame even if the pointer rests.
    const bool arrived = PasteHandPages();
    const CurlPose pose = hand_.Drag->Pose();
    const uint32_t now = GetTickCount();
    // One frame a screen refresh at most, and never more than half the
    // window thread's time: a slow frame waits as long again.
    const int gap = std::max(RefreshPeriodMs(*this), 2 * hand_.FrameCost);
    // Unsigned subtraction keeps the elapsed time right across a tick counter wrap.
    const int since = int(now - hand_.LastFrame);
    if (arrived || hand_.Shown != pose) {
        if (since < gap) {
            hand_.FrameTimer->start(gap - since);
            return;
        }
        DrawHandPose(pose);
        hand_.LastFrame = now;
        // FrameCost is the time DrawHandPose took, which doubles the next gap's floor.
        hand_.FrameCost = int(GetTickCount() - now);
    }
    // Paper until the loader is done: look again shortly.
    if (!hand_.PagesIn)
        hand_.FrameTimer->start(gap);
}

// Each side remembers the width it last drew. A frame covers the wider of the old and new widths,
// so columns the page has left are repainted. For example, a lift from 200 to 150 columns repaints
// 200 columns. When the phase changes, the other side is redrawn bare at its old width and its
// width is zeroed.
void TVudadezEroz::DrawHandPose(CurlPose pose) {
    const bool forward = hand_.Drag->Way() == TurnWay::Forward;
    const int PW = layout_.PageWidth, L = layout_.CurlLift;
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY;
    const int H = L + layout_.PageHeight;
    Canvas& screen = GetCanvas();
    CanvasLock lock(screen);
    QImage& image = screen.Image();
    // A side's frame spans w columns out from the spine: the page's own and
    // those the side's last frame covered, as the animation's frames do. A
    // width below 0 draws the side bare.
    const auto liftFrame = [&](int w, int c) {
        if (w <= 0)
            return QRect();
        if (forward)
            return ComposeCurlFrame(image, {Xr, Y - L}, w, H, Pictures.CurlUnder, 0,
                                    Pictures.RightPageBmp, L,
                                    c < 0 ? CurlColumns{} : ForwardLiftColumns(PW, c));
        return ComposeCurlFrame(image, {Xl + PW - w, Y - L}, w, H, Pictures.CurlUnder, w - PW,
                                Pictures.LeftPageBmp, L,
                                c < 0 ? CurlColumns{} : BackLiftColumns(PW, w, c));
    };
    const auto fallFrame = [&](int w, int l) {
        if (w <= 0)
            return QRect();
        if (forward) {
            CurlColumns columns;
            if (l >= 0) {
                columns = ForwardFallColumns(PW, l);
                columns.FirstColumn += w - l;  // the page's right edge at the spine
            }
            return ComposeCurlFrame(image, {Xl + PW - w, Y - L}, w, H, Pictures.CurlSaved, w - PW,
                                    Pictures.LeftPageBmp, L, columns);
        }
        return ComposeCurlFrame(image, {Xr, Y - L}, w, H, Pictures.CurlSaved, 0,
                                Pictures.RightPageBmp, L,
                                l < 0 ? CurlColumns{} : BackFallColumns(PW, l));
    };
    QRect written;
    if (pose.Phase == CurlPose::Lift) {
        written |= fallFrame(hand_.FallDrawn, -1);
        written |= liftFrame(std::max(hand_.LiftDrawn, pose.Width), pose.Width);
        hand_.FallDrawn = 0;
        hand_.LiftDrawn = pose.Width;
    } else {
        written |= liftFrame(hand_.LiftDrawn, -1);
        written |= fallFrame(std::max(hand_.FallDrawn, pose.Width), pose.Width);
        hand_.LiftDrawn = 0;
        hand_.FallDrawn = pose.Width;
        // The turn sound plays once per drag, the first time the page falls past the spine.
        // EndHand clears the flag.
        if (!hand_.SoundPlayed) {
            hand_.SoundPlayed = true;
            PlayTurnSound();
        }
    }
    hand_.Shown = pose;
    ShowFrame(written, pose.Phase == CurlPose::Lift ? 0 : 2);
}

// Calls the frame function with t starting at from and moving toward to by the elapsed
// milliseconds. It stops once t reaches or passes to, or when exiting_ is set, so the end value
// itself is never drawn. From 100 to 0, t = 100 − elapsed. When from equals to, no frame is drawn.
// Messages are handled between frames, each followed by a 30 ms sleep.
void TVudadezEroz::Pace(int from, int to, const std::function<void(int t)>& frame) {
    const uint32_t start = GetTickCount();
    const int step = to >= from ? 1 : -1;
    for (int t = from; (to - t) * step > 0 && !exiting_;
         t = from + step * int(GetTickCount() - start)) {
        frame(t);
        ProcessMessages();
        Sleep(30);
    }
}

void TVudadezEroz::FormMouseUp(Qt::MouseButton button, int x, int y) {
    // Only a left-button release of a live drag counts. During an animated turn the release is
    // ignored.
    if (button != Qt::LeftButton || !hand_.Drag || Turn.Turning)
        return;
    const bool inside = x >= 0 && y >= 0 && x < GetCanvas().Width() && y < GetCanvas().Height();
    if (!hand_.Drag->Started()) {
        // Never moved: the click it always was.
        hand_.Drag.reset();
        if (hand_.Click.Release(button, inside))
            ActOnZone();
        return;
    }
    // After a real drag the click's result is dropped: a moved press is never a click. Released
    // outside the canvas, the page always falls back.
    hand_.Click.Release(button, inside);
    if (inside && hand_.Drag->Release(x, PointerTime()))
        FinishHandTurn();
    else
        FallBackHand(true);
    // EndHand clears Drag first, so FormMouseMove refreshes the cursor and balloon for the release
    // point instead of moving a page.
    EndHand();
    if (!exiting_)
        FormMouseMove(x, y);
}

void TVudadezEroz::FinishHandTurn() {
    const bool forward = hand_.Drag->Way() == TurnWay::Forward;
    const int PW = layout_.PageWidth, T = Settings.TurnTime / 2, L = layout_.CurlLift;
    const int Xl = layout_.LeftPageX, Xr = layout_.RightPageX, Y = layout_.PageY;
    CurlPose pose = hand_.Drag->Pose();
    ScopedFlag turning(Turn.Turning);
    Hover.HotZone = forward ? HotZone::BackCorner : HotZone::NextCorner;
    // The page counter and stacks change before the remaining frames, so the spread's info below
    // is read from the new slots.
    Turn.CurrentPage += forward ? 2 : -2;
    SetTurnStacks();
    // If the pages were not in yet, this waits for the loader and redraws the current pose with
    // the pictures before animating.
    if (!hand_.PagesIn) {
        WaitForLoader();
        if (PasteHandPages())
            DrawHandPose(pose);
    }
    // Closing backward leaves the book shut at the front: no spot info on either side, and the
    // left stack erased.
    if (hand_.Closing && !forward) {
        LeftInfo.reset();
        RightInfo.reset();
        EraseLeftStack();
    } else {
        RightInfo = PageSlots[forward ? 3 : 1].Info;
        LeftInfo = PageSlots[forward ? 2 : 0].Info;
    }

    // The start is set back by the time that matches the current fall width, so Fall continues
    // from where the hand let go.
    uint32_t fallStart = GetTickCount() - FallTimeAt(PW, T, pose.Width);
    // From the lift phase, the page first rises to width 0 at time T and plays the sound if it has
    // not played yet. It then stands on its edge, and StandOnEdge supplies the fall's start time.
    if (pose.Phase == CurlPose::Lift) {
        Pace(LiftTimeAt(PW, T, pose.Width), T, [&](int t) {
            DrawHandPose({CurlPose::Lift, LiftWidth(PW, T, t)});
        });
        if (exiting_)
            return;
        DrawHandPose({CurlPose::Lift, 0});
        if (!hand_.SoundPlayed) {
            hand_.SoundPlayed = true;
            PlayTurnSound();
        }
        // On its edge at the spine for a moment.
        fallStart =
            forward ? StandOnEdge({Xr, Y - L}, 3, 0, Pictures.RightPageBmp, Pictures.RightPageBmp)
                    : StandOnEdge({Xr - 3, Y - L}, 3, 3 - PW, Pictures.RightPageBmp,
                                  Pictures.LeftPageBmp);
    }
    Fall(fallStart, [&](int width) {
        DrawHandPose({CurlPose::Fall, width});
        ProcessMessages();
    });
    if (exiting_)
        return;
    if (forward) {
        LandCurl(Xl, Pictures.LeftPageBmp, Pictures.RightPageBmp);
        // Closing forward skips EndTurnForward.
        if (!hand_.Closing)
            EndTurnForward();
        ShowSpreadForward();
    } else {
        LandCurl(Xr, Pictures.RightPageBmp, Pictures.LeftPageBmp);
        EndTurnBack();
        ShowSpreadBack();
    }
}

// Reverses the pose: a falling page is paced back up to width 0 of the lift, then the lift is
// paced back to time 0. Unanimated, only the saved images are put back. If the window is exiting,
// nothing is restored.
void TVudadezEroz::FallBackHand(bool animated) {
    const int PW = layout_.PageWidth, T = Settings.TurnTime / 2;
    if (animated) {
        ScopedFlag turning(Turn.Turning);
        CurlPose pose = hand_.Drag->Pose();
        if (pose.Phase == CurlPose::Fall) {
            Pace(FallTimeAt(PW, T, pose.Width), 0, [&](int t) {
                DrawHandPose({CurlPose::Fall, FallWidth(PW, T, t)});
            });
            pose = {CurlPose::Lift, 0};
        }
        Pace(LiftTimeAt(PW, T, pose.Width), 0, [&](int t) {
            DrawHandPose({CurlPose::Lift, LiftWidth(PW, T, t)});
        });
        if (exiting_)
            return;
    }
    // The book as it lay, to the pixel.
    (hand_.Drag->Way() == TurnWay::Forward ? Pictures.LeftPageBmp : Pictures.RightPageBmp) =
        hand_.RestFace;
    GetCanvas().Draw(layout_.LeftPageX, layout_.PageY - layout_.CurlLift, hand_.RestScreen);
}

// Does nothing during an animated turn. A drag that never started is just discarded: it gives no
// click, and there is no state to end.
void TVudadezEroz::DropHand(bool animated) {
    if (!hand_.Drag || Turn.Turning)
        return;
    if (hand_.Drag->Started()) {
        FallBackHand(animated);
        EndHand();
        setCursor(Qt::ArrowCursor);
    }
    hand_.Drag.reset();
}

// Undoes StartHandTurn: stops the frame timer, clears Busy, releases the saved images, and
// re-enables the slide show timer only if it was on when the turn began.
void TVudadezEroz::EndHand() {
    if (hand_.FrameTimer)
        hand_.FrameTimer->stop();
    hand_.Drag.reset();
    hand_.Shown.reset();
    hand_.FrameCost = 0;
    hand_.SoundPlayed = false;
    hand_.RestScreen = QImage();
    hand_.RestFace = QImage();
    Turn.Busy = 0;
    if (hand_.TimerHeld)
        SlideShow.BookTimer.SetEnabled(true);
    hand_.TimerHeld = false;
}

void TVudadezEroz::focusOutEvent(QFocusEvent* event) {
    Form::focusOutEvent(event);
    // Losing focus or hiding drops the drag without animation; Escape uses the animated drop
    // instead.
    DropHand(false);
}

void TVudadezEroz::hideEvent(QHideEvent* event) {
    Form::hideEvent(event);
    DropHand(false);
}

}  // namespace pagora
