/*
 * The book window. It builds the menu and labels, then shows a splash with progress while it loads
 * settings, the turn sound and music, the page pictures and the background. It then starts the
 * page loader and the picture views. FormPaint draws the background and each visible page with its
 * stack, using the buffers from CreateBuffers and LoadBookPictures. ShutDown releases everything
 * in a fixed order: views, hint, workers, helper library, player and finally the archive. It runs
 * from the destructor and also when FormCreate throws.
 */
#include "book/TVudadezEroz.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <utility>

#include "archive/AlbumSetupInfo.h"
#include "archive/HelperLibrary.h"
#include "archive/MemberLimits.h"
#include "archive/MemberNames.h"
#include "book/BackgroundTile.h"
#include "book/CoverShade.h"
#include "book/MusicFiles.h"
#include "book/PageStacks.h"
#include "book/ViewSwitch.h"
#include "gfx/Bitmap.h"
#include "gfx/Draw.h"
#include "gfx/PictureError.h"
#include "gfx/PictureFile.h"
#include "platform/Application.h"
#include "platform/Automation.h"
#include "platform/Folders.h"
#include "platform/GbkText.h"
#include "platform/Globals.h"
#include "platform/IniFile.h"
#include "platform/MenuIcons.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "platform/SectionName.h"
#include "shell/TfrmFlash.h"
#include "shell/TfrmToolbar.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {

namespace {

// The splash pictures are shown at their own size in a box of about 558 x 278;
// anything far larger is not a splash picture.
constexpr int64_t kMaxSplashArea = int64_t{1} << 24;

QColor FromColorRef(uint32_t value) {
    // Red is the low byte, then green, then blue; 0x00FF8000 gives red 0, green 0x80 and blue
    // 0xFF.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

TVudadezEroz::TVudadezEroz(Form* owner, int32_t baseLow, int32_t baseHigh,
                           const AlbumProfile* profile, std::unique_ptr<AlbumArchive> archive,
                           QString albumPath)
    : Form(owner),
      lblDown(this),
      lblUP(this),
      lblPage(this),
      Profile(*profile),
      Archive(std::move(archive)) {
    AlbumPath = std::move(albumPath);
    // The high word goes into the top 32 bits; baseHigh 1 with baseLow 0 gives 2^32. Each half is
    // cast through uint32 so that a negative baseLow cannot sign-extend into the high half.
    ArchiveBase = static_cast<int64_t>((uint64_t(uint32_t(baseHigh)) << 32) | uint32_t(baseLow));
    setWindowTitle(QStringLiteral("-"));
    CreateComponents();
    // A constructor that throws never reaches the destructor, so ShutDown here releases whatever
    // FormCreate had started before the exception is passed on.
    try {
        FormCreate();
    } catch (...) {
        ShutDown();
        throw;
    }
}

TVudadezEroz::~TVudadezEroz() {
    ShutDown();
}

void TVudadezEroz::CreateComponents() {
    // Wraps a member handler into a callable for the menu items.
    const auto run = [this](void (TVudadezEroz::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    PopupMenu = BuildPopupMenu(
        this, {{&NAllScreen, QStringLiteral("全屏观赏"), QStringLiteral("Full Screen"),
                kIconFullScreen, Qt::Key_F12, run(&TVudadezEroz::NAllScreenClick)},
               {&NSmallPic, QStringLiteral("缩略图浏览"), QStringLiteral("Thumbnails"),
                kIconThumbnails, Qt::Key_F11, run(&TVudadezEroz::NSmallPicClick)},
               {&N1, {}, {}},
               {&NUpPage, QStringLiteral("上一页"), QStringLiteral("Back"), kIconBack,
                Qt::Key_PageUp, run(&TVudadezEroz::NUpPageClick)},
               {&NDownPage, QStringLiteral("下一页"), QStringLiteral("Next"), kIconNext,
                Qt::Key_PageDown, run(&TVudadezEroz::NDownPageClick)},
               {&N2, {}, {}},
               // The menu has ticked the item already; the command ticks it itself.
               {&NPlay,
                QStringLiteral("自动播放"),
                QStringLiteral("Start Slide Show"),
                -1,
                ctrl(Qt::Key_P),
                [this] {
                    // Undoes the tick the menu has just made, so the state is back to what it was
                    // before the click.
                    NPlay->setChecked(!NPlay->isChecked());
                    NPlayClick();
                },
                {},
                true},
               {&N3, {}, {}},
               {&NOut,
                QStringLiteral("导出"),
                QStringLiteral("Export"),
                -1,
                {},
                {},
                {},
                false,
                {{&NBmp, QStringLiteral("位图图片（Bmp）"), QStringLiteral("Bitmap Image"),
                  kIconExportBitmap, ctrl(Qt::Key_B), run(&TVudadezEroz::NBmpClick)},
                 {&NJpg, QStringLiteral("压缩图片（Jpg）"), QStringLiteral("JPEG Image"),
                  kIconExportJpeg, ctrl(Qt::Key_J), run(&TVudadezEroz::NJpgClick)}}},
               {&NOption, QStringLiteral("配置"), QStringLiteral("Options .."), kIconOptions,
                ctrl(Qt::Key_O), run(&TVudadezEroz::NOptionClick)},
               {&N6, {}, {}},
               {&NExit, QStringLiteral("退出"), QStringLiteral("Exit"), kIconExit, Qt::Key_Escape,
                run(&TVudadezEroz::NExitClick)}});
    NOutMenu = NOut->menu();
    // The book opens at the cover, so there is no page to go back to.
    NUpPage->setEnabled(false);
    NOut->setEnabled(false);
    SetMenuImages(PopupMenu, MenuIcons());
    SlideShow.BookTimer.OnTimer = [this] { TimerTimer(); };

    // The labels never take keyboard focus, so keys stay with the form.
    for (TStrongLabel* label : {&lblUP, &lblDown, &lblPage}) {
        label->SetVisible(true);
        label->setFocusPolicy(Qt::NoFocus);
    }
    for (TStrongLabel* label : {&lblUP, &lblDown})
        label->setCursor(Qt::PointingHandCursor);
    lblUP.OnClick = [this] { lblUPClick(); };
    lblDown.OnClick = [this] { lblDownClick(); };

    SavePictureDialog.DialogKind = FileDialogRequest::Kind::Save;
    SavePictureDialog.Filter = QStringLiteral("JPEG|*.jpg|Btimap|*.Bmp");
}

void TVudadezEroz::Progress(TfrmFlash& flash, int percent) {
    flash.SetProgress(percent);
    // The elapsed time is recorded with each step only when automation is active.
    if (automation::Active())
        automation::Record("progress " + std::to_string(percent) + " " +
                           std::to_string(automation::Elapsed()));
}

void TVudadezEroz::FormCreate() {
    // The book is laid out and decoded in the screen's device pixels.
    const QSize screen = ScreenDeviceSize();

    TfrmFlash flash(this, LanguageFlag);
    // The splash picture is optional: without it the flash uses its small layout. Decoding is
    // capped at kMaxSplashArea pixels.
    if (auto picture = Archive->Extract(kSplashMember, kMaxPreviewLength))
        flash.MainPicture = DecodeJpeg(*picture, kSplashMember, kMaxSplashArea);
    else
        flash.SetSmallLayout();
    if (auto film = Archive->Extract(kFilmStripMember, kMaxPreviewLength))
        flash.FilmPicture = DecodeJpeg(*film, kFilmStripMember, kMaxSplashArea);
    flash.ShowSplash();
    flash.repaint();
    // Lets the splash be drawn before the loading below blocks the thread.
    ProcessMessages();

    Hover.HotZone = HotZone::Nothing;
    LoadSettings();
    const QString albumName = FromGbk(Profile.AlbumName);
    // Appending the screen width gives a different key for each screen width.
    ViewKey = albumName + QString::number(screen.width());

    PicViewForm = new TPicView(this, ArchiveBase, ViewKey, AlbumPath);
    madeViewer_ = PicViewForm;
    PicViewForm->SetColor(Settings.BackColor);
    PicViewForm->SetMenuImages(&MenuIcons());
    PicViewForm->SetPictureCount(PictureCount());
    PicViewForm->SetLinks(MakeViewLinks());

    WorkFolder = ::pagora::WorkFolder();
    // A damaged sound or track is as good as a missing one: silence.
    const std::string soundFile = TurnSoundPath();
    // The turn sound is extracted only when it is switched on and not already on disk.
    if (Settings.BackRangOn && !FileExists(soundFile))
        ExtractOptional(*Archive, kTurnSoundMember, soundFile, kMaxTurnSoundLength);

    Music.Player = std::make_unique<MediaPlayer>();
    if (!Profile.MusicName.empty()) {
        const std::string path = MusicPath(Profile.MusicName);
        Music.Player->FileName = QString::fromStdString(path);
        // Extraction is optional; a missing track leaves no file, and StartMusic then plays
        // nothing.
        ExtractOptional(*Archive, Profile.MusicName, path, kMaxMusicLength);
    } else {
        Music.Player->FileName = QString::fromLatin1(kNoMusic);
    }
    Music.Player->OnNotify = [this] { MediaplayerEnd(); };
    Music.MusicThread =
        std::make_unique<TPlaythread>(Music.Player.get(), Settings.BackMusic, Settings.BackMusicOn,
                                      Archive.get(), Profile.MusicName);

    Progress(flash, 0);
    // Clamped to the archive's member count; a profile claiming 500 pages in an archive of 120
    // members gives 120.
    Turn.PageCount = std::clamp(Profile.PageCount, 0, Archive->MemberCount());
    Turn.CurrentPage = 0;
    Progress(flash, 2);
    // Must come before CreateBuffers, which sizes every buffer from layout_.
    LayoutBook(screen);
    ProcessMessages();
    Progress(flash, 20);
    CreateBuffers();
    Progress(flash, 40);
    // The album's own helper library is never loaded; the built-in services are.
    LoadHelperLibrary(kHelperLibraryMember);
    ProcessMessages();
    Progress(flash, 60);
    LoadBookPictures();
    Progress(flash, 75);
    ProcessMessages();
    try {
        // Loaded after LoadSettings has filled Settings.BackPic.
        LoadBackground(Settings.BackPic);
    } catch (const std::exception& error) {
        // A picture of the user's that no longer decodes leaves the album's
        // own background, so the album still opens and the options can mend it.
        if (Settings.BackPic.empty())
            throw;
        ShowMessage(QString::fromUtf8(error.what()));
        LoadBackground({});
    }
    Progress(flash, 90);
    // Waits for StartMusic to return Tag to 0.
    WaitUntil([this] { return Music.Player->Tag != 1; }, Music.MusicThread.get());
    // Made only after CreateBuffers has sized PageSlots' pictures to PicWidth x PicHeight, which
    // the loader fills. Delivered records which page each slot now holds.
    Loader =
        std::make_unique<TLoadThread>(*Archive, PageSlots, layout_.PicWidth, layout_.PicHeight);
    Loader->Delivered = [this](int slot, int64_t page) { SlotPages[slot] = page; };
    // Asks for spread 2 ahead of time, the first spread after the cover.
    QueuePages(2, PageDirection::Forward);
    Progress(flash, 100);

    // LanguageFlag 1 selects the English caption.
    lblPage.SetCaption(LanguageFlag == 1
                           ? QString::number(Turn.PageCount) + QStringLiteral(" Pages ")
                           : QStringLiteral("共") + QString::number(Turn.PageCount) +
                                 QStringLiteral("页 "));
    lblUP.Repaint();
    lblDown.Repaint();

    RowseForm = new TfrmRowse(this, PictureCount(), Archive.get());
    madeBrowser_ = RowseForm;
    RowseForm->SetMenuImages(&MenuIcons());
    RowseForm->SetColor(Settings.BackColor);
    RowseForm->SetLinks(MakeViewLinks());
    if (ToolbarForm != nullptr) {
        ToolbarForm->SetTargets(ToolbarCommands());
        ToolbarForm->ShowToolbar();
    }
    if (PictureCount() == 0) {
        for (QAction* item : {NAllScreen, NSmallPic}) {
            item->setEnabled(false);
            item->setVisible(false);
        }
    }
    if (automation::Active())
        RecordCaptions();
    // A touchpad turns the book by its sideways swipes, never by scrolling.
    SetTouchPadNotches(false);
    // The application-wide filter is removed again in ShutDown.
    qApp->installEventFilter(this);
}

void TVudadezEroz::RecordCaptions() const {
    QStringList menu;
    for (const QAction* item :
         {NAllScreen, NSmallPic, NUpPage, NDownPage, NPlay, NOut, NBmp, NJpg, NOption, NExit})
        if (item->isVisible())
            menu << item->text();
    automation::Record("menu " + menu.join('|').toStdString());
    automation::Record(
        ("labels " + lblUP.Caption() + "|" + lblDown.Caption() + "|" + lblPage.Caption())
            .toStdString());
}

int TVudadezEroz::PictureCount() const {
    // Clamped between 0 and the member count; with no archive, as after ShutDown, the count is 0.
    return std::clamp(Profile.PictureCount, 0, Archive ? Archive->MemberCount() : 0);
}

void TVudadezEroz::LayoutBook(QSize screen) {
    layout_ = ComputeBookLayout(screen.width(), screen.height(),
                                [scale = Scale()](int pixels) { return scale.Scaled(pixels); });
    // The initial stack widths come from the layout until the first turn recomputes them.
    Turn.LeftStack = layout_.LeftStack;
    Turn.RightStack = layout_.RightStack;

    lblUP.SetPosition(layout_.UpLabelLeft, layout_.LabelTop);
    lblDown.SetPosition(layout_.DownLabelLeft, layout_.LabelTop);
    lblPage.SetPosition(layout_.PageLabelLeft, layout_.LabelTop);
    lblUP.SetCaption(NormalCaption(false));
    // The back label stays hidden while the book is at its cover.
    lblUP.SetVisible(false);
    lblDown.SetCaption(NormalCaption(true));
    if (automation::Active())
        automation::Record("layout PageWidth=" + std::to_string(layout_.PageWidth) +
                           " PageHeight=" + std::to_string(layout_.PageHeight) +
                           " PageY=" + std::to_string(layout_.PageY) +
                           " LeftPageX=" + std::to_string(layout_.LeftPageX) +
                           " RightPageX=" + std::to_string(layout_.RightPageX) +
                           " RightStack=" + std::to_string(Turn.RightStack) +
                           " ShadeDepth=" + std::to_string(layout_.ShadeDepth) +
                           " PicWidth=" + std::to_string(layout_.PicWidth) +
                           " PicHeight=" + std::to_string(layout_.PicHeight) +
                           " LabelTop=" + std::to_string(layout_.LabelTop));
}

void TVudadezEroz::CreateBuffers() {
    // Every pixel of the background is tiled over, so it need not start black.
    if (!PictureSizeAllowed(layout_.ScreenW, layout_.ScreenH))
        throw PictureError("The screen is too large for the background");
    Pictures.Background = QImage(layout_.ScreenW, layout_.ScreenH, kBitmapFormat);
    const int curlHeight = layout_.PageHeight + layout_.CurlLift;
    // Both curl buffers are CurlLift rows taller than a page, to hold the strip above the page.
    for (QImage* curl : {&Pictures.CurlUnder, &Pictures.CurlSaved})
        *curl = NewBitmap24(layout_.PageWidth, curlHeight);
    // The covers and papers are decoded at this size by LoadBookPictures.
    Pictures.LeftPageBmp = NewBitmap24(layout_.PageWidth, layout_.PageHeight);
    for (PageSlot& slot : PageSlots)
        slot.Picture = NewBitmap24(layout_.PicWidth, layout_.PicHeight);
    // The hint draws on this canvas; ShutDown releases it before the workers.
    BookHint = std::make_unique<TCanvasHint>(GetCanvas());
}

QImage TVudadezEroz::LoadPagePicture(const char* member, bool halftone) {
    const auto bytes = Archive->Extract(member, kMaxPagePictureLength);
    if (!bytes)
        throw PictureError(std::string(member) + ": the album has no such picture");
    // Each page picture is decoded to the PageWidth x PageHeight box.
    return DecodeJpegToBox(*bytes, member, layout_.PageWidth, layout_.PageHeight, !halftone, true);
}

void TVudadezEroz::LoadBookPictures() {
    // The shaded cover starts on the right page. CoverCopy is an independent copy that stays
    // unchanged while RightPageBmp is pasted over, and the stacks and closing turns draw from it.
    Pictures.RightPageBmp = LoadPagePicture(kCoverMember, true);
    ShadeCover(Pictures.RightPageBmp, layout_.ShadeDepth, layout_.SpineShade);
    Pictures.CoverCopy = Pictures.RightPageBmp.copy();
    Pictures.LeftPaper = LoadPagePicture(kLeftPaperMember, false);
    Pictures.BackCover = LoadPagePicture(kCoverBackMember, false);
    ShadeBackCover(Pictures.BackCover, layout_.ShadeDepth);
    Pictures.RightPaper = LoadPagePicture(kRightPaperMember, false);
}

void TVudadezEroz::LoadBackground(const std::string& path) {
    QImage picture;
    // An empty path means the album's own background picture.
    if (!path.empty()) {
        LoadPictureFile(picture, path);
    } else {
        const auto bytes = Archive->Extract(kBackgroundMember, kMaxPagePictureLength);
        if (!bytes)
            throw PictureError(std::string(kBackgroundMember) + ": the album has no such picture");
        picture = DecodeJpeg(*bytes, kBackgroundMember);
    }
    TileBackground(Pictures.Background, picture);
}

void TVudadezEroz::LoadSettings() {
    // Starts from the timer's current interval, then applies the album's setup record and then the
    // ini file's section for this album, in that order.
    BookSettings settings;
    settings.TimerInterval = SlideShow.BookTimer.Interval();
    if (auto record = Archive->Extract(kSetupMember, TAlbumSetupInfo1_1::kMaxLength)) {
        MemoryStream stream(std::move(*record));
        TAlbumSetupInfo1_1 info(&stream);
        info.Load();
        ApplySetupRecord(settings, info);
    }
    const IniFile file(WindowsFolder() + "/Leafhall.ini");
    ApplySettingsFile(settings, file, EscapeSectionName(FromGbk(Profile.AlbumName).toStdString()));
    Settings.TurnTime = settings.TurnTime;
    SlideShow.BookTimer.SetInterval(settings.TimerInterval);
    Settings.ShowInfo = settings.ShowInfo ? 1 : 0;
    Settings.BackColor = FromColorRef(settings.BackColor);
    Settings.BackMusic = settings.BackMusic;
    Settings.BackPic = settings.BackPic;
    Settings.BackMusicOn = settings.BackMusicOn ? 1 : 0;
    Settings.BackRangOn = settings.BackRangOn ? 1 : 0;
    if (automation::Active())
        automation::Record("settings TurnTime=" + std::to_string(Settings.TurnTime) +
                           " Interval=" + std::to_string(SlideShow.BookTimer.Interval()));
}

StackScene TVudadezEroz::Scene() const {
    // Holds references to layout_ and Pictures, so the scene must not outlive this form.
    return StackScene{layout_, Pictures.Background, Pictures.CoverCopy, Pictures.LeftPaper,
                      Pictures.RightPaper};
}

void TVudadezEroz::DrawLeftPage() {
    pagora::DrawLeftPage(GetCanvas(), Scene(), Turn.LeftStack, Pictures.LeftPageBmp);
}

void TVudadezEroz::DrawRightPage() {
    pagora::DrawRightPage(GetCanvas(), Scene(), Turn.RightStack, Pictures.RightPageBmp);
}

void TVudadezEroz::FormPaint() {
    // Painting before CreateBuffers draws nothing.
    if (Pictures.Background.isNull())
        return;
    Canvas& canvas = GetCanvas();
    {
        CanvasBatch batch(canvas);
        canvas.Draw(0, 0, Pictures.Background);
        // The left page appears only after the cover has been turned, and the right page only
        // until the book passes its last spread.
        if (Turn.CurrentPage != 0)
            DrawLeftPage();
        if (Turn.CurrentPage <= Turn.PageCount)
            DrawRightPage();
    }
    // Painted fires only on the first paint.
    if (!painted_) {
        painted_ = true;
        if (Painted)
            Painted();
    }
}

void TVudadezEroz::NExitClick() {
    if (ProgramStopped())
        return;
    // Setting exiting_ ends any running lift or fall loop.
    exiting_ = true;
    BlindsToBlack(GetCanvas(), GetCanvas().Width(), GetCanvas().Height());
    automation::Record("exit");
    EndProgram(0);
}

void TVudadezEroz::Stop(int status) {
    exiting_ = true;
    StopProgram(status);
}

void TVudadezEroz::ShutDown() {
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    if (ToolbarForm != nullptr)
        ToolbarForm->SetTargets({});
    // The views' loaders and transitions go before anything they use: the
    // browser reads this archive.
    if (PicViewForm != nullptr && PicViewForm == madeViewer_)
        PicViewForm->ShutDown();
    if (RowseForm != nullptr && RowseForm == madeBrowser_)
        RowseForm->ShutDown();
    BookHint.reset();
    // Workers go first: they read the archive and deliver into the buffers.
    Loader.reset();
    Music.MusicThread.reset();
    FreeHelperLibrary();
    // The player is closed before it is destroyed.
    if (Music.Player)
        Music.Player->Close();
    Music.Player.reset();
    // The archive goes last of the members, after everything that reads it.
    Archive.reset();
    if (PicViewForm != nullptr && PicViewForm == madeViewer_)
        PicViewForm = nullptr;
    if (RowseForm != nullptr && RowseForm == madeBrowser_)
        RowseForm = nullptr;
    // Exchanging with nullptr means each view is deleted only once, even if ShutDown runs again.
    delete std::exchange(madeViewer_, nullptr);
    delete std::exchange(madeBrowser_, nullptr);
}

}  // namespace pagora
