// The book's commands besides turning: the popup menu, the slide show, the
// other views, the options and the export of the picture under the pointer.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <memory>

#include "book/PictureExport.h"
#include "book/TVudadezEroz.h"
#include "book/ViewSwitch.h"
#include "platform/FileDialog.h"
#include "platform/GbkText.h"
#include "platform/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Stage.h"
#include "shell/TfrmOption.h"
#include "shell/TfrmToolbar.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {

// Returns 0 for a name shorter than 8, any non-digit, or a number outside 1..PictureCount. For
// example, "PIC12.jpg" has size 9, so mid(3, 2) is "12", which gives 12 when the album has at
// least 12 pictures.
int TVudadezEroz::HotPictureNumber() const {
    // "PIC12.jpg": three letters, the number, four letters of extension.
    const QString& name = Hover.HotPicture;
    if (name.size() < 8)
        return 0;
    const QString digits = name.mid(3, name.size() - 7);
    int number = 0;
    for (QChar c : digits) {
        // Stopping once number exceeds 100000000 keeps number*10+9 below the int32 maximum.
        if (c < u'0' || c > u'9' || number > 100000000)
            return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number >= 1 && number <= PictureCount() ? number : 0;
}

void TVudadezEroz::FormMouseDown(Qt::MouseButton button, int x, int y) {
    // Another button while the left one holds a page, or may, does nothing.
    if (Turn.Busy || Turn.Turning || hand_.Drag)
        return;
    // When Turn.Tag is 0, the hover state is first refreshed from the press position, so the menu
    // and ActOnZone see the zone under the press.
    if (Turn.Tag == 0)
        FormMouseMove(x, y);
    if (button == Qt::RightButton) {
        // NOut is enabled only when the press lands on a hot spot.
        NOut->setEnabled(Hover.HotZone == HotZone::HotSpot);
        PopupMenu->popup(GlobalFromDevice(QPoint(x, y)));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // A press that may take the page acts when it is let go without moving.
    if (Turn.Tag == 0 && HoldPress(x, y))
        return;
    // Only a left press reaches this point, since the right button has already returned.
    ActOnZone();
}

void TVudadezEroz::ActOnZone() {
    switch (Hover.HotZone) {
        case HotZone::BackCorner:
            lblUPClick();
            break;
        case HotZone::NextCorner:
            lblDownClick();
            break;
        case HotZone::HotSpot:
            // A hot spot whose name does not give a valid picture number is cleared rather than
            // opened.
            if (const int n = HotPictureNumber())
                OpenPicture(n);
            else
                Hover.HotZone = HotZone::Nothing;
            break;
        case HotZone::Stack:
            JumpToPage();
            break;
        default:
            break;
    }
}

void TVudadezEroz::OpenPicture(int n) {
    if (Turn.Busy || Turn.Turning || PicViewForm == nullptr)
        return;
    // The timer's state is saved as 0 or 1 and the timer is stopped. ReturnToBook restores the
    // state from TimerWasOn.
    SlideShow.TimerWasOn = SlideShow.BookTimer.Enabled() ? 1 : 0;
    SlideShow.BookTimer.SetEnabled(false);
    ShowViewerView(n, ViewerOrigin::Book);
}

void TVudadezEroz::NAllScreenClick() {
    // Without pictures there is nothing to show full screen.
    if (PictureCount() == 0)
        return;
    // Off a hot spot, or when the hot picture's name does not parse, the viewer opens on picture
    // 1.
    const int n = Hover.HotZone == HotZone::HotSpot ? HotPictureNumber() : 1;
    OpenPicture(n != 0 ? n : 1);
}

void TVudadezEroz::NSmallPicClick() {
    if (PictureCount() == 0 || RowseForm == nullptr || Turn.Turning)
        return;
    DropHand(false);
    // The show turns the hidden book on, and is as it was on the way back.
    SlideShow.TimerWasOn = SlideShow.BookTimer.Enabled() ? 1 : 0;
    // Unlike OpenPicture, this does not stop the book timer; it only records its state.
    ShowBrowserView();
}

// These callbacks are handed to the other views. ShowBook, ShowInfo and ShowOptions capture this
// book, and the rest go through the global forms.
ViewLinks TVudadezEroz::MakeViewLinks() {
    ViewLinks links;
    links.ShowBook = [this] { ReturnToBook(); };
    links.ShowViewer = [](int n) { ShowViewerView(n, ViewerOrigin::Browser); };
    links.ShowBrowser = [] { ShowBrowserView(); };
    links.MagnifierDown = [] { return ToolbarForm != nullptr && ToolbarForm->MagnifierDown(); };
    links.PlayingChanged = [](bool playing) {
        if (ToolbarForm != nullptr)
            ToolbarForm->ShowPlaying(playing);
    };
    links.ShowInfo = [this] { return Settings.ShowInfo != 0; };
    links.ShowOptions = [this](QWidget* owner) { ShowOptions(owner); };
    return links;
}

void TVudadezEroz::ReturnToBook() {
    // This restores the timer state saved by OpenPicture or NSmallPicClick.
    SlideShow.BookTimer.SetEnabled(SlideShow.TimerWasOn != 0);
    // The menu's tick follows, so the next tick or Ctrl+P finds the two agreeing.
    NPlay->setChecked(SlideShow.TimerWasOn != 0);
    ShowBookView(*this);
}

void TVudadezEroz::NPlayClick() {
    // The tick is flipped by hand and the timer follows it. Switching the show on turns a page at
    // once instead of waiting for the first tick.
    NPlay->setChecked(!NPlay->isChecked());
    SlideShow.BookTimer.SetEnabled(NPlay->isChecked());
    if (SlideShow.BookTimer.Enabled())
        lblDownClick();
}

void TVudadezEroz::TimerTimer() {
    // At the last page, the show stops through NPlayClick, which flips the tick and the timer
    // together.
    if (Turn.CurrentPage < Turn.PageCount)
        lblDownClick();
    else
        NPlayClick();
}

void TVudadezEroz::NOptionClick() {
    if (Turn.Turning)
        return;
    ShowOptions(this);
}

ToolbarTargets TVudadezEroz::ToolbarCommands() {
    ToolbarTargets targets;
    targets.BookUp = [this] { NUpPageClick(); };
    targets.BookDown = [this] { NDownPageClick(); };
    // Through the globals: the views may be gone at shutdown, the toolbar outlives them.
    const auto viewer = [](void (TPicView::*handler)()) {
        return [handler] {
            if (PicViewForm != nullptr)
                (PicViewForm->*handler)();
        };
    };
    const auto browser = [](void (TfrmRowse::*handler)()) {
        return [handler] {
            if (RowseForm != nullptr)
                (RowseForm->*handler)();
        };
    };
    targets.ViewerUp = viewer(&TPicView::NUpPageClick);
    targets.ViewerDown = viewer(&TPicView::NDownPageClick);
    targets.ViewerAlbum = viewer(&TPicView::NAlbumRowseClick);
    targets.ViewerThumbnails = viewer(&TPicView::NSmallPicClick);
    targets.ViewerPlay = viewer(&TPicView::ToolBtnPlayClick);
    // This reports whether the viewer's own slide timer runs, and gives false when there is no
    // viewer.
    targets.ViewerPlaying = [] { return PicViewForm != nullptr && PicViewForm->Timer.Enabled(); };
    targets.BrowserUp = browser(&TfrmRowse::NUpPageClick);
    targets.BrowserDown = browser(&TfrmRowse::NDownPageClick);
    // Exiting only sets a flag on the book.
    targets.Exiting = [this] { exiting_ = true; };
    return targets;
}

OptionTarget TVudadezEroz::Options() {
    OptionTarget target;
    // The profile keeps the album name as GBK bytes, so it is converted before the dialog sees it.
    target.AlbumName = FromGbk(Profile.AlbumName).toStdString();
    // The dialog receives pointers into Settings, SlideShow and the player, so its changes act on
    // the book directly.
    target.TurnTime = &Settings.TurnTime;
    target.BookTimer = &SlideShow.BookTimer;
    target.BackMusicOn = &Settings.BackMusicOn;
    target.BackRangOn = &Settings.BackRangOn;
    target.Player = Music.Player.get();
    target.NoMusic = QStringLiteral("NoMusicKKKK");
    target.LoadBackground = [this](const std::string& path) { LoadBackground(path); };
    target.Repaint = [this] { Invalidate(); };
    return target;
}

void TVudadezEroz::ShowOptions(QWidget* owner) {
    // The dialog is destroyed when ShowModal returns.
    auto dialog = std::make_unique<TfrmOption>(owner, Options());
    dialog->ShowModal();
}

void TVudadezEroz::NBmpClick() {
    ExportHotPicture(ExportKind::Bmp);
}

void TVudadezEroz::NJpgClick() {
    ExportHotPicture(ExportKind::Jpg);
}

void TVudadezEroz::ExportHotPicture(ExportKind kind) {
    const bool bmp = kind == ExportKind::Bmp;
    // The proposed file name is built from the program's path and the hovered picture's member
    // name.
    SavePictureDialog.FileName =
        ProposedExportName(QCoreApplication::applicationFilePath(), Hover.HotPicture);
    SavePictureDialog.Filter = bmp ? QStringLiteral("Bitmap|*.Bmp") : QStringLiteral("JPEG|*.jpg");
    const std::optional<QString> chosen = RunFileDialog(SavePictureDialog);
    if (!chosen)
        return;
    // A LanguageFlag of 1 gives the English messages; any other value gives the Chinese ones.
    const bool english = LanguageFlag == 1;
    try {
        // Any std::exception from the export becomes a failure message instead of leaving this
        // handler.
        ExportPicture(*Archive, Hover.HotPictureMember, ExportTarget(chosen->toStdString(), kind),
                      kind);
    } catch (const std::exception&) {
        ShowMessage(english ? QStringLiteral("Export the picture failure!")
                            : QStringLiteral("导出图片失败！"));
        return;
    }
    ShowMessage(english ? QStringLiteral("Export complete!") : QStringLiteral("导出成功！"));
}

bool TVudadezEroz::eventFilter(QObject* watched, QEvent* event) {
    // Keys typed while another of the program's windows or pages has them
    // reach the view on show; never those meant for a dialog, a message box
    // or a menu, which alone see them.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr)
        return false;
    // Keys in pop-ups, dialogs, sheets and tool tips are left to them, even when no modal or popup
    // widget is active.
    const Qt::WindowType type = static_cast<QWidget*>(watched)->window()->windowType();
    if (type == Qt::Popup || type == Qt::Dialog || type == Qt::Sheet || type == Qt::ToolTip)
        return false;
    QWidget* window = PageOrWindow(static_cast<QWidget*>(watched));
    auto* key = static_cast<QKeyEvent*>(event);
    // In book view, a key from another window goes straight to FormKeyDown inside Guarded. In the
    // picture viewer, a fresh copy of the event is sent to PicViewForm.
    if (ViewMode == View::Book && window != this) {
        activateWindow();
        setFocus();
        Guarded([&] { FormKeyDown(key->key(), key->modifiers()); });
    } else if (ViewMode == View::PictureViewer && PicViewForm != nullptr && window != PicViewForm) {
        PicViewForm->activateWindow();
        PicViewForm->setFocus();
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(PicViewForm, &copy);
    }
    // This returns false in every case, so the original event still goes on to the watched object.
    return false;
}

}  // namespace pagora
