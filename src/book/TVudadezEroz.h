#pragma once

#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/AlbumArchive.h"
#include "archive/AlbumProfile.h"
#include "archive/HotSpotRecord.h"
#include "archive/Stream.h"
#include "book/BookSettings.h"
#include "book/BookZones.h"
#include "book/LoadThread.h"
#include "book/PageDrag.h"
#include "book/PageSlot.h"
#include "book/PageStacks.h"
#include "book/PictureExport.h"
#include "book/TCanvasHint.h"
#include "book/TPlaythread.h"
#include "book/TStrongLabel.h"
#include "layout/BookLayout.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "platform/MediaPlayer.h"
#include "platform/SoundEffect.h"
#include "platform/Timer.h"
#include "shell/OptionTarget.h"
#include "shell/TfrmToolbar.h"
#include "views/ViewLinks.h"

namespace pagora {

class TfrmFlash;

// The book window: the album as a book lying open on a tiled background.
class TVudadezEroz : public Form {
  public:
    // Runs the whole start-up; throws when the album cannot be shown, after
    // its workers have been stopped.
    TVudadezEroz(Form* owner, int32_t baseLow, int32_t baseHigh, const AlbumProfile* profile,
                 std::unique_ptr<AlbumArchive> archive, QString albumPath);
    ~TVudadezEroz() override;

    void NExitClick();
    // True once the program is ending: the turns stop drawing.
    bool Exiting() const { return exiting_; }
    // Ends the program from outside (a signal): every loop of the book ends
    // as for Esc, without the closing wipe, and the status is kept.
    void Stop(int status);

    // The profile's count, held to what the album can hold.
    int PictureCount() const;

    // Called after each frame of a turn reaches the screen, with the frame's
    // phase (0 lift, 1 edge, 2 fall); for measuring and watching the curl.
    std::function<void(int phase)> FrameShown;
    // Called once, when the book is first painted whole.
    std::function<void()> Painted;

    // The pointer moved to, or pressed at, a point of the canvas.
    void PointAt(int x, int y) { FormMouseMove(x, y); }
    void PressAt(Qt::MouseButton button, int x, int y) { FormMouseDown(button, x, y); }
    void ReleaseAt(Qt::MouseButton button, int x, int y) { FormMouseUp(button, x, y); }
    // A page is held by hand and follows the pointer.
    bool HandTurning() const { return hand_.Drag && hand_.Drag->Started(); }

    // The page commands.
    void lblDownClick();
    void lblUPClick();
    void NPlayClick();
    void TimerTimer();
    // What the floating toolbar's buttons do in the views.
    ToolbarTargets ToolbarCommands();
    void NBmpClick();
    void NJpgClick();

    // Where the book lies on the screen.
    const BookLayout& Layout() const { return layout_; }

    // The spread shown and the turn under way.
    struct TurnState {
        int CurrentPage = 0;
        int PageCount = 0;
        // The page-edge stacks' thickness at this spread.
        int LeftStack = 0, RightStack = 0;
        uint8_t Turning = 0;
        uint8_t Busy = 0;
        int Tag = 0;  // -1 while the start command runs
    } Turn;

    // What the pointer last found, and what a click acts on.
    struct HoverState {
        pagora::HotZone HotZone = pagora::HotZone::Nothing;
        int JumpPage = 0;
        QString HotPicture;
        std::string HotPictureMember;  // the member's stored name
    } Hover;

    // The book's settings: the album's, then the user's.
    struct SettingsState {
        int32_t TurnTime = 0;
        uint8_t ShowInfo = 0;
        uint8_t BackRangOn = 0;
        uint8_t BackMusicOn = 0;
        QColor BackColor;
        std::string BackMusic;
        std::string BackPic;
    } Settings;

    // The slide show, and whether it ran when another view was opened.
    struct SlideShowState {
        Timer BookTimer;
        uint8_t TimerWasOn = 0;
    } SlideShow;

    struct MusicState {
        std::unique_ptr<MediaPlayer> Player;
        SoundEffect TurnSound;
        std::unique_ptr<TPlaythread> MusicThread;
    } Music;

    // The pictures the spreads and the curl are composed of.
    struct PictureState {
        QImage LeftPageBmp, RightPageBmp;
        QImage LeftPaper, RightPaper, CoverCopy, BackCover, Background;
        // The curl's frames are composed straight into the window's buffer.
        QImage CurlUnder, CurlSaved;
    } Pictures;
    std::shared_ptr<const std::vector<HotSpotRecord>> LeftInfo, RightInfo;

    // Components.
    QMenu* PopupMenu = nullptr;
    QAction *NAllScreen = nullptr, *NSmallPic = nullptr, *N1 = nullptr, *NUpPage = nullptr,
            *NDownPage = nullptr, *N2 = nullptr, *NPlay = nullptr, *N3 = nullptr, *NOut = nullptr,
            *NBmp = nullptr, *NJpg = nullptr, *NOption = nullptr, *N6 = nullptr, *NExit = nullptr;
    QMenu* NOutMenu = nullptr;
    TStrongLabel lblDown, lblUP, lblPage;
    std::unique_ptr<TLoadThread> Loader;
    std::unique_ptr<TCanvasHint> BookHint;

  protected:
    void FormPaint() override;
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    void FormMouseDown(Qt::MouseButton button, int x, int y) override;
    void FormMouseMove(int x, int y) override;
    void FormMouseWheel(int delta, int x, int y) override;
    void FormSwipe(int direction) override;
    void FormMouseUp(Qt::MouseButton button, int x, int y) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void DrawRightStack(Canvas& canvas);
    void DrawLeftStack();

  private:
    // The views this book made: it takes them down, also once they are
    // pages of the stage rather than its children.
    QWidget* madeViewer_ = nullptr;
    QWidget* madeBrowser_ = nullptr;

    void NUpPageClick() { lblUPClick(); }
    void NDownPageClick() { lblDownClick(); }
    void NAllScreenClick();
    void NSmallPicClick();
    void NOptionClick();
    // The book's settings as the options dialog reaches them, and the dialog
    // shown modally over the owner (any of the views).
    OptionTarget Options();
    void ShowOptions(QWidget* owner);
    // The music: the player's notify handler, and the track after the one
    // that ended.
    void MediaplayerEnd();
    void NextTrack();
    // Turning pages: one spread forward or back, with the curl; what follows
    // a turn once the page has landed (preload, stacks); and the labels and
    // counter after it.
    void TurnForward();
    void TurnBack();
    void EndTurnForward();
    void EndTurnBack();
    void ShowSpreadForward();
    void ShowSpreadBack();
    // A closing turn back takes the left stack with the last page.
    void EraseLeftStack();
    void LayoutBook(QSize screen);
    void CreateBuffers();
    void LoadBookPictures();
    void LoadBackground(const std::string& path);
    void LoadSettings();
    void DrawLeftPage();
    void DrawRightPage();
    void AnimateTurnForward();
    void AnimateTurnBack();
    // The parts both curls share: the balloon put away; the lift's frames
    // from the rustle on, until its half of the turn is over or frame
    // returns false, giving the width last drawn; the page shown on its edge
    // and then flat, giving the time of that; the fall's frames; and the
    // curl's box put back with the page landed.
    void StartCurl();
    int Lift(const std::function<bool(int w, int c, int t)>& frame);
    uint32_t StandOnEdge(QPoint at, int width, int underX, const QImage& face, const QImage& flat);
    void Fall(uint32_t t0, const std::function<void(int width)>& frame);
    void LandCurl(int x, const QImage& landed, QImage& uncovered);
    // Hands the loader its next job once it has finished the last one.
    void QueuePages(int32_t page, PageDirection direction);
    void FormCreate();
    void CreateComponents();
    void Progress(TfrmFlash& flash, int percent);
    // The member decoded as JPEG at exactly the page size.
    QImage LoadPagePicture(const char* member, bool halftone);
    void ShutDown();
    void RecordCaptions() const;
    StackScene Scene() const;
    void WaitForLoader();
    // A frame of the curl, composed in place on the window's buffer, is shown.
    void ShowFrame(const QRect& written, int phase);
    void SetTurnStacks();
    // What a left click does on the zone the hover test found.
    void ActOnZone();
    BookZone ZoneAt(int x, int y) const;

    // A page taken by hand (BookDrag.cpp): a press on a page's outer part or
    // a hot spot waits to see whether it becomes a drag or stays a click.
    bool HoldPress(int x, int y);
    void HandMove(int x, int y);
    void StartHandTurn();
    // The page at a pose, drawn with the curl's own frames.
    void DrawHandPose(CurlPose pose);
    void ShowHandPose();
    // The pages under the turning one, once the loader has them.
    bool PasteHandPages();
    void FinishHandTurn();
    void FallBackHand(bool animated);
    // Lets go of the page: it falls back, animated or at once.
    void DropHand(bool animated);
    void EndHand();
    // Frames of one phase for the times from `from` toward `to`, at the
    // animation's pace.
    void Pace(int from, int to, const std::function<void(int t)>& frame);
    struct HandState {
        std::optional<PageDrag> Drag;
        bool CanTurn = false;  // pressed on a page's outer part
        ClickRecognizer Click;
        bool Closing = false;  // the turn would close the book
        bool PagesIn = false;
        bool SoundPlayed = false;
        bool TimerHeld = false;
        std::optional<CurlPose> Shown;
        // Columns out from the spine that each side's next frame repaints.
        int LiftDrawn = 0, FallDrawn = 0;
        uint32_t LastFrame = 0;
        int FrameCost = 0;  // ms the last frame took
        // The screen under the curl and the page picture the curl's other
        // face replaces, as the book lay before the page was taken.
        QImage RestScreen, RestFace;
        QTimer* FrameTimer = nullptr;
    } hand_;

    // Returns to spread 2 from the back cover with one turn.
    void StartCommand();
    void JumpToPage();
    // One jump turn to a spread, 0 for the closed front cover.
    void JumpTurn(int target);
    // The spread number of the book closed on its back cover.
    int ClosedBackPage() const;
    // A turn by the wheel or a swipe; what the wheel sends meanwhile is dropped.
    void WheelTurn(bool forward);
    // The picture number in HotPicture, or 0 when it names no picture.
    int HotPictureNumber() const;
    void OpenPicture(int n);
    HintText PictureHint(const HotSpotRecord& spot) const;
    void ShowJumpHint(int X, int Y, int target, const QString& indent);
    void ExportHotPicture(ExportKind kind);
    // What the other views are handed of the book and the shell.
    ViewLinks MakeViewLinks();
    // Back from another view: the slide show as it was when the book was left.
    void ReturnToBook();
    // The visible captions, as zones.
    std::vector<ZoneRect> LabelRects() const;
    // The cursor, balloon and hot zone of the zone under the pointer.
    void ShowZone(const BookZone& zone, const HotSpotRecord* spot, int x, int y);
    QString NormalCaption(bool next) const;
    QString SpreadText(int page) const;
    QString ClosedText() const;
    bool exiting_ = false;

    // The file a music member is extracted to, and the turn sound's file.
    std::string MusicPath(const std::string& member) const;
    std::string TurnSoundPath() const;
    // The rustle at the start of a turn, when switched on.
    void PlayTurnSound();
    bool turnSoundTried_ = false;
    // Tracks in a row that ended as soon as they began.
    int shortPlays_ = 0;

    BookLayout layout_;
    bool painted_ = false;

    int64_t ArchiveBase = 0;
    QString ViewKey;
    QString AlbumPath;
    std::string WorkFolder;
    AlbumProfile Profile;
    PageSlot PageSlots[4];
    // The page each slot last received, -1 before any.
    int64_t SlotPages[4] = {-1, -1, -1, -1};
    FileDialogRequest SavePictureDialog;
    std::unique_ptr<AlbumArchive> Archive;
};

}  // namespace pagora
