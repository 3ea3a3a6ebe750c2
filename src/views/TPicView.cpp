/*
 * Runs the full-screen viewer. Every way of moving (keys, wheel, swipe, the auto-play timer) ends
 * in Navigate, which holds stepping_ while it either reloads the current picture outright or steps
 * into a prefetched slot. The loader fills PrevSlot and NextSlot and hands each result back
 * through Deliver. Step waits for the loader to go idle before it touches the slots, so they are
 * not exchanged while a load is running. Present either draws the composed screen on the form or
 * renders it into frame_ for a TPicShow transition. closing_, set by ShutDown or by exit, cuts
 * waits short and keeps late deliveries off the screen.
 */
#include "views/TPicView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <chrono>

#include "archive/MemberNames.h"
#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Draw.h"
#include "platform/Application.h"
#include "platform/Automation.h"
#include "platform/Globals.h"
#include "platform/MenuIcons.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/ScopedFlag.h"
#include "platform/ScreenCursor.h"
#include "platform/ScreenScale.h"
#include "views/PictureInfoText.h"
#include "views/ViewMenu.h"

namespace pagora {

namespace {

// The interval the auto-play timer is given; each tick steps forward once.
constexpr int kAutoPlayInterval = 5000;
// 10 points on the 96-dpi screen the album was made for.
constexpr int kInfoFontPixels = 13;
const QColor kInfoColor(255, 187, 0);

}  // namespace

// Construction order matters: the menu and PicShow exist before the loader starts, and the loader
// borrows *Archive, which this viewer owns. Delivered is set just after the thread starts. No
// delivery can come before that, because requests are only made by Reload and Step.
TPicView::TPicView(QWidget* owner, int64_t archiveBase, QString viewKey, QString albumPath)
    : Form(owner),
      Archive(AlbumArchive::OpenAt(albumPath.toStdString(), archiveBase)),
      archiveBase_(archiveBase),
      viewKey_(std::move(viewKey)),
      albumPath_(std::move(albumPath)) {
    setWindowTitle(QStringLiteral("-"));
    Timer.SetInterval(kAutoPlayInterval);
    Timer.OnTimer = [this] { TimerTimer(); };
    CreateMenu();
    FormCreate();
    // The loader fits each picture to the same device-pixel screen size that LoadCurrent uses, so
    // a prefetched slot matches a picture decoded here.
    Loader = std::make_unique<TLoadImageThread>(*Archive, ScreenSize());
    Loader->Delivered = [this](PicSlotSide slot, PicSlot picture) {
        Deliver(slot, std::move(picture));
    };
}

// The owner may already have called ShutDown. Resetting an empty Loader a second time does
// nothing.
TPicView::~TPicView() {
    ShutDown();
}

void TPicView::CreateMenu() {
    // Wraps a member-function pointer in a callable that captures this, so every table entry can
    // name its handler directly.
    const auto run = [this](void (TPicView::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    // Steps take their keys with any shift keys held.
    commands_ = {
        AlbumModeItem(&NAlbumRowse, run(&TPicView::NAlbumRowseClick)),
        {&NSmallPic,
         QStringLiteral("缩略图浏览"),
         QStringLiteral("Thumbnails"),
         kIconThumbnails,
         Qt::Key_F11,
         run(&TPicView::NSmallPicClick),
         {AnyShifts(Qt::Key_F11)}},
        {&N5, {}, {}},
        BackItem(&NUpPage, run(&TPicView::NUpPageClick),
                 {AnyShifts(Qt::Key_PageUp), AnyShifts(Qt::Key_Left), AnyShifts(Qt::Key_Up)}),
        NextItem(&NDownPage, run(&TPicView::NDownPageClick),
                 {AnyShifts(Qt::Key_Return), AnyShifts(Qt::Key_Enter), AnyShifts(Qt::Key_Space),
                  AnyShifts(Qt::Key_PageDown), AnyShifts(Qt::Key_Right), AnyShifts(Qt::Key_Down)}),
        {&N6, {}, {}},
        OptionsItem(&NOption, run(&TPicView::NOptionClick)),
        {&N3, {}, {}},
        ExitItem(&NExit, run(&TPicView::NExitClick)),
        // The toolbar's auto-play button names this key.
        {nullptr, {}, {}, -1, QKeySequence(Qt::CTRL | Qt::Key_P), run(&TPicView::ToolBtnPlayClick)},
        {nullptr, {}, {}, -1, {}, [this] { GoToPicture(1); }, {AnyShifts(Qt::Key_Home)}},
        {nullptr, {}, {}, -1, {}, [this] { GoToPicture(PictureCount); }, {AnyShifts(Qt::Key_End)}},
    };
    // The popup menu is built from the same table the keys run through, so a menu item and its
    // keys share one handler.
    PopupMenu = BuildPopupMenu(this, commands_);
}

void TPicView::SetMenuImages(const std::vector<QIcon>* images) {
    if (images != nullptr)
        pagora::SetMenuImages(PopupMenu, *images);
}

void TPicView::FormCreate() {
    PicShow = new TPicShow(this);
    PicShow->SetAlign(TAlign::alClient);
    PicShow->setGeometry(rect());
    PicShow->OnComplete = [this](TCustomPicShow*) { TransitionDone(); };
    PicShow->hide();
    // The seed is the clock's tick count cut to 32 bits. It is only used to pick transition
    // styles.
    random_.seed(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

QSize TPicView::ScreenSize() const {
    return ScreenDeviceSize();
}

// closing_ goes first, so any delivery served while the loader stops returns from Deliver without
// presenting. The timer goes off next, so no tick starts a step. The loader is destroyed last.
void TPicView::ShutDown() {
    closing_ = true;
    Timer.SetEnabled(false);
    LensDown();
    if (PicShow != nullptr)
        PicShow->Stop();
    // Deliveries still waiting are served while the loader stops; closing_
    // keeps them from presenting.
    Loader.reset();
}

// The form goes full screen only when GoToPicture accepted the number.
void TPicView::ShowPicture(int n) {
    if (GoToPicture(n) && !closing_)
        ShowFullScreen();
}

bool TPicView::GoToPicture(int n) {
    if (PictureCount <= 0 || closing_ || stepping_)
        return false;
    // Out-of-range numbers are pulled in rather than refused. With 10 pictures, n = 0 shows 1 and
    // n = 15 shows 10.
    PictureNo = std::clamp(n, 1, PictureCount);
    WaitCursor hourglass;
    Navigate(TStep::Reload);
    return true;
}

void TPicView::FormSwipe(int direction) {
    // The swipe direction is negated into a wheel delta, so direction 1 becomes delta -1, which
    // FormMouseWheel turns into a forward step.
    FormMouseWheel(-direction, 0, 0);
}

int TPicView::PreviousNumber() const {
    // Wraps around. With 10 pictures, picture 1's previous is 10. With one picture, both
    // neighbours are picture 1 itself.
    return PictureNo < 2 ? PictureCount : PictureNo - 1;
}

int TPicView::NextNumber() const {
    return PictureNo < PictureCount ? PictureNo + 1 : 1;
}

bool TPicView::WaitForLoader() {
    if (!Loader)
        return false;
    // The predicate also checks closing_, so a wait during which the viewer shuts down or exits
    // ends at once. The false result tells the caller to drop its remaining steps.
    WaitUntil([this] { return closing_ || Loader->Idle(); }, Loader.get());
    return !closing_;
}

void TPicView::Navigate(TStep step) {
    if (stepping_ || closing_ || PictureCount <= 0 || !Loader)
        return;
    // stepping_ stays set until this call returns. A wheel, key or timer step that arrives during
    // a wait returns at the first check.
    ScopedFlag busy(stepping_);
    // The lens holds a copy of the picture under it, so it comes down before the picture changes.
    LensDown();
    if (step == TStep::Reload) {
        Reload();
        return;
    }
    WaitCursor hourglass;
    Step(step == TStep::Next);
}

// A reload decodes the current picture here and draws it at once, with no transition. Both slots
// are then marked not ready, so a stale prefetch cannot be taken. The next and previous pictures
// are requested one at a time, waiting in between. Without that wait, the Previous request could
// replace the Next one before the thread took it.
void TPicView::Reload() {
    CurrentName = PictureName(PictureNo);
    LoadCurrent();
    Present(true);
    PrevSlot.Ready = 0;
    NextSlot.Ready = 0;
    if (!WaitForLoader())
        return;
    Loader->RequestLoad(PictureName(NextNumber()), PicSlotSide::Next);
    if (!WaitForLoader())
        return;
    Loader->RequestLoad(PictureName(PreviousNumber()), PicSlotSide::Previous);
}

// For a forward step from picture 4 of 10: picture 4 goes into PrevSlot, picture 5 is taken from
// NextSlot if it holds it, NextSlot is marked not ready, and picture 6 is requested for NextSlot.
// A backward step mirrors this.
void TPicView::Step(bool forward) {
    // The step before has delivered its prefetch once the loader is idle.
    if (!WaitForLoader())
        return;
    PicSlot& behind = forward ? PrevSlot : NextSlot;
    PicSlot& ahead = forward ? NextSlot : PrevSlot;
    behind = Current;
    behind.Ready = HasPicture;
    behind.Name = CurrentName;
    PictureNo = forward ? NextNumber() : PreviousNumber();
    CurrentName = PictureName(PictureNo);
    // The ahead slot must be read before it is marked not ready below.
    TakeCurrent(ahead);
    Present(false);
    ahead.Ready = 0;
    Loader->RequestLoad(PictureName(forward ? NextNumber() : PreviousNumber()),
                        forward ? PicSlotSide::Next : PicSlotSide::Previous);
}

void TPicView::TakeCurrent(const PicSlot& slot) {
    // A slot counts only when it is ready and names the picture now wanted. Any other slot falls
    // back to decoding the picture synchronously. FullBitmap is cleared because it belonged to the
    // previous picture.
    if (slot.Ready && SameMemberName(slot.Name, CurrentName)) {
        Current = slot;
        FullBitmap = QImage();
        HasPicture = 1;
    } else {
        LoadCurrent();
    }
}

void TPicView::LoadCurrent() {
    std::string failed;
    Current = LoadPicSlot(*Archive, CurrentName, ScreenSize(), &failed);
    if (!failed.empty() && automation::Active())
        automation::Record("viewer " + failed);
    // The picture is marked ready and held even when loading reported a failure. The failure is
    // recorded only while automation is active.
    Current.Ready = 1;
    FullBitmap = QImage();
    HasPicture = 1;
}

// Every delivery is stored in its slot as ready. It also becomes the shown picture when it is the
// current one. For example, in a one-picture album both prefetches name the current picture. The
// slot keeps a copy, and Current takes the moved original.
void TPicView::Deliver(PicSlotSide slot, PicSlot picture) {
    picture.Ready = 1;
    (slot == PicSlotSide::Previous ? PrevSlot : NextSlot) = picture;
    if (closing_ || !SameMemberName(picture.Name, CurrentName))
        return;
    Current = std::move(picture);
    FullBitmap = QImage();
    HasPicture = 1;
    Present(false);
}

void TPicView::Compose(Canvas& canvas) {
    const QRect screen(0, 0, canvas.Width(), canvas.Height());
    const QImage& picture = Current.ScreenBitmap;
    // The picture is centred. A 1440×1080 picture on a 1920×1080 screen lands at (240, 0), and the
    // subtracted region is the two 240-pixel side bands. A null picture leaves the whole screen to
    // the fill.
    const QRect shown = picture.isNull() ? QRect()
                                         : QRect((screen.width() - picture.width()) / 2,
                                                 (screen.height() - picture.height()) / 2,
                                                 picture.width(), picture.height());
    canvas.PenColor = BackColor;
    canvas.BrushColor = BackColor;
    canvas.BrushClear = false;
    // Only the album's colour around the picture: the picture covers the rest.
    for (const QRect& band : QRegion(screen).subtracted(shown))
        canvas.FillRect(band);
    if (!picture.isNull())
        canvas.Draw(shown.left(), shown.top(), picture);
    DrawInfo(canvas);
}

void TPicView::DrawInfo(Canvas& canvas) {
    // Text is drawn only when the ShowInfo link exists and returns true, and the current picture
    // carries Info.
    if (!links_.ShowInfo || !links_.ShowInfo() || !Current.Info)
        return;
    const std::vector<InfoLine> lines =
        PictureInfoLines(*Current.Info, CurrentName, LanguageFlag == 1);
    if (lines.empty())
        return;
    QFont font(LanguageFlag == 1 ? QStringLiteral("Courier New") : QStringLiteral("宋体"));
    // The font size and every position go through Scaled, so the text keeps its proportions on a
    // scaled screen.
    font.setPixelSize(Scaled(kInfoFontPixels));
    font.setBold(true);
    canvas.Font = font;
    canvas.FontColor = kInfoColor;
    canvas.BrushClear = true;
    for (const InfoLine& line : lines)
        canvas.TextOut(Scaled(kInfoLeft), Scaled(line.Top), line.Text);
    // The clear brush is only for the text. Fills elsewhere expect BrushClear to be false.
    canvas.BrushClear = false;
}

// A direct present paints the form's canvas inside a CanvasBatch. Otherwise the screen is composed
// into frame_ and played in through a transition. When a transition is already running, the newer
// picture waits: TransitionDone invalidates the form, and FormPaint then presents it directly.
void TPicView::Present(bool direct) {
    if (!HasPicture || closing_)
        return;
    LensDown();
    if (direct) {
        Canvas& canvas = GetCanvas();
        CanvasBatch batch(canvas);
        Compose(canvas);
        return;
    }
    if (InTransition())
        return;  // the running one finishes, then the form shows the newest picture
    // Kept between transitions: a new screen-sized bitmap each step costs its page faults.
    if (frame_.size() != GetCanvas().Image().size())
        frame_ = QImage(GetCanvas().Image().size(), kBitmapFormat);
    Canvas canvas(&frame_);
    Compose(canvas);
    StartTransition(frame_);
}

void TPicView::StartTransition(const QImage& frame) {
    // From what the screen shows: the control's own last picture (black
    // before its first) may be long gone from it.
    PicShow->setGeometry(rect());
    if (PicShow->BackBuffer().size() != PicShow->DeviceSize()) {
        // A hidden child hears of its size only when shown; its buffer must fit now.
        QResizeEvent resized(PicShow->size(), PicShow->size());
        QApplication::sendEvent(PicShow, &resized);
        // Painted once, its buffer is what a transition starts from.
        PicShow->Invalidate();
    }
    // PicShow starts from what the form shows now, so the transition runs from the old screen to
    // frame_.
    PicShow->GetCanvas().Draw(0, 0, GetCanvas().Image());
    PicShow->SetPicture(frame);
    // The style is drawn uniformly from 1 to 127 inclusive.
    PicShow->SetStyle(std::uniform_int_distribution<int>(1, 127)(random_));
    PicShow->Execute();
    PicShow->show();
    PicShow->raise();
}

// Invalidating the form leads to FormPaint, which draws whatever picture is current by now. That
// includes a step taken while the transition ran.
void TPicView::TransitionDone() {
    PicShow->hide();
    PicShow->Stop();
    // The frame is ours again, to be drawn over in place next time.
    PicShow->SetPicture(QImage());
    Invalidate();
}

bool TPicView::InTransition() const {
    return PicShow != nullptr && PicShow->Busy();
}

bool TPicView::Settled() const {
    // The loader counts as settled when there is none.
    return !stepping_ && !InTransition() && (!Loader || Loader->Idle());
}

void TPicView::FormPaint() {
    // While a transition covers the form, painting beneath it would be wasted. TransitionDone
    // repaints afterwards.
    if (InTransition())
        return;
    Present(true);
}

bool TPicView::MagnifierDown() const {
    return links_.MagnifierDown && links_.MagnifierDown();
}

bool TPicView::LensIsUp() const {
    return Magnifier != nullptr;
}

// The lens is a quarter of the screen each way, so a 1920×1080 screen gives a 480×270 lens.
void TPicView::LensUp(int x, int y) {
    if (Magnifier || !HasPicture)
        return;
    Canvas& canvas = GetCanvas();
    const int width = canvas.Width(), height = canvas.Height();
    // A picture scaled down to the screen is magnified from its own pixels.
    const bool scaledDown =
        !Current.JpegSize.isEmpty() && Current.ScreenBitmap.width() < Current.JpegSize.width();
    // The full-size bitmap is decoded only on the first lens over this picture. It is then kept
    // until the current picture changes.
    if (scaledDown && FullBitmap.isNull()) {
        WaitCursor hourglass;
        FullBitmap = DecodeFullBitmap(Current);
    }
    // If decoding gave no bitmap, the lens magnifies the screen canvas instead.
    if (scaledDown && !FullBitmap.isNull())
        Magnifier = std::make_unique<TMagnifier>(canvas, FullBitmap, width, height, BackColor);
    else
        Magnifier = std::make_unique<TMagnifier>(canvas, width, height);
    Magnifier->SetLensWidth(width / 4);
    Magnifier->SetLensHeight(height / 4);
    Magnifier->MoveTo(x, y);
}

void TPicView::LensMove(int x, int y) {
    if (Magnifier)
        Magnifier->MoveTo(x, y);
}

void TPicView::LensDown() {
    Magnifier.reset();
}

void TPicView::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    RunKey(commands_, key, modifiers);
}

void TPicView::FormMouseWheel(int delta, int /*x*/, int /*y*/) {
    // The hourglass means a picture change is under way.
    if (ScreenCursor() == Qt::WaitCursor)
        return;
    // A negative delta steps forward; any other delta, including zero, steps back.
    Navigate(delta < 0 ? TStep::Next : TStep::Previous);
}

void TPicView::FormMouseDown(Qt::MouseButton button, int x, int y) {
    // A step under way gets its picture on screen first.
    if (stepping_ || InTransition())
        return;
    if (button == Qt::RightButton) {
        // Mouse positions arrive in device pixels, while the menu is placed in global coordinates.
        PopupMenu->popup(GlobalFromDevice(QPoint(x, y)));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // A left click while the magnifier control is down raises the lens instead of leaving the
    // viewer.
    if (MagnifierDown()) {
        if (!LensIsUp())
            LensUp(x, y);
        return;
    }
    ReturnToOrigin();
}

void TPicView::FormMouseMove(int x, int y) {
    if (LensIsUp() && MagnifierDown())
        LensMove(x, y);
}

void TPicView::FormMouseUp(Qt::MouseButton /*button*/, int /*x*/, int /*y*/) {
    // Any button's release drops the lens.
    LensDown();
}

void TPicView::focusOutEvent(QFocusEvent* event) {
    Form::focusOutEvent(event);
    // A release that goes to another window never reaches FormMouseUp, so losing focus drops the
    // lens too.
    LensDown();
}

void TPicView::ToolBtnPlayClick() {
    // Toggles auto-play based on the timer's current state.
    SetAutoPlay(!Timer.Enabled());
}

void TPicView::SetAutoPlay(bool on) {
    Timer.SetEnabled(on);
    // The link lets the owner keep its play button in step with the timer.
    if (links_.PlayingChanged)
        links_.PlayingChanged(on);
}

void TPicView::TimerTimer() {
    // The lens keeps a copy of the picture under it; a step would leave it stale.
    if (LensIsUp())
        return;
    Navigate(TStep::Next);
}

// Auto-play is stopped so no tick steps the viewer while it is hidden.
void TPicView::Leave() {
    LensDown();
    SetAutoPlay(false);
}

void TPicView::ReturnToOrigin() {
    // Only a viewer opened from the book returns there. Both None and Browser go to the browser.
    if (Tag == ViewerOrigin::Book) {
        NAlbumRowseClick();
        return;
    }
    ShowBrowser();
}

void TPicView::NAlbumRowseClick() {
    Leave();
    if (links_.ShowBook)
        links_.ShowBook();
}

void TPicView::NSmallPicClick() {
    ShowBrowser();
}

void TPicView::ShowBrowser() {
    // Without a browser link, nothing happens at all.
    if (!links_.ShowBrowser)
        return;
    Leave();
    links_.ShowBrowser();
}

void TPicView::NOptionClick() {
    if (links_.ShowOptions)
        links_.ShowOptions(this);
}

void TPicView::NExitClick() {
    if (ProgramStopped())
        return;
    Leave();
    // The wipe runs on the form's canvas, which the transition covers.
    PicShow->Stop();
    PicShow->hide();
    BlindsToBlack(GetCanvas(), GetCanvas().Width(), GetCanvas().Height());
    automation::Record("exit");
    // closing_ is set only after the wipe, which presumably still needs the viewer's drawing.
    closing_ = true;
    EndProgram(0);
}

}  // namespace pagora
