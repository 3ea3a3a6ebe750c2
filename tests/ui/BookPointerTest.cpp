// The book window answering the pointer and the menu keys: hover zones and
// cursors, hot spots and their balloons, page-edge jumps, the popup menu's
// export entry, the slide show, the other views and the export itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "BookWindow.h"
#include "archive/HotSpotRecord.h"
#include "book/ViewSwitch.h"
#include "gfx/PictureFile.h"
#include "platform/FileDialog.h"
#include "platform/Globals.h"
#include "platform/MessageBox.h"
#include "shell/TfrmOption.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {
namespace {

using namespace test;

// Spot fills in only what the hover and balloon code is tested on: the rectangle in picture
// pixels, the picture it names and the description. The title and shoot time are the same for
// every spot.
HotSpotRecord Spot(int left, int top, int width, int height, const std::string& picture,
                   const std::string& description = "A quiet lake") {
    HotSpotRecord spot;
    spot.Left = left;
    spot.Top = top;
    spot.Width = width;
    spot.Height = height;
    spot.PictureName = picture;
    spot.Title = "Lake";
    spot.Description = description;
    spot.ShootTime = 38288.5;
    return spot;
}

// Odd pages carry one spot without a balloon; even pages two overlapping ones.
Bytes PageSpots(int page) {
    // The even pages' spots cover 10..110 by 20..100 and 50..150 by 50..150, so both hold the
    // block 50..110 by 50..100. The odd pages' single spot has the first of those rectangles.
    if (page % 2 == 1)
        return WriteHotSpots({Spot(10, 20, 100, 80, "PIC1.jpg", "SYSTEMSETNO")});
    return WriteHotSpots({Spot(10, 20, 100, 80, "PIC2.jpg"), Spot(50, 50, 100, 100, "PIC3.jpg")});
}

// Every test reads the one twenty-page album written once for the suite and opens its own window
// with Open. A spread such as 2 shows odd page 1 on the left and even page 2 on the right.
class BookPointerTest : public BookWindowTest {
  protected:
    static void SetUpTestSuite() { SetUpBook(20, PageSpots); }
    static void TearDownTestSuite() { TearDownBook(); }
    // The seams are cleared before the window goes, since the export test's lambdas hold
    // references to that test's locals and must not be called after it returns.
    void TearDown() override {
        SetFileDialogSeam({});
        SetMessageSink({});
        BookWindowTest::TearDown();
    }

    // A move reports no held button. The event is sent, not posted, so the window has handled it
    // by the time Mouse returns.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::NoButton) {
        QMouseEvent event(type, QPointF(x, y), QPointF(x, y), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(book.get(), &event);
    }
    void Move(int x, int y) { Mouse(QEvent::MouseMove, x, y); }
    // Press and release land on one point with no move between them.
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, x, y, button);
        Mouse(QEvent::MouseButtonRelease, x, y, button);
    }
    // Screen positions of a point of the right page's and the left page's picture.
    int RightX(int px) const { return book->Layout().RightPageX + book->Layout().RightPicX + px; }
    int LeftX(int px) const { return book->Layout().LeftPageX + book->Layout().LeftPicX + px; }
    int PicY(int py) const { return book->Layout().PageY + book->Layout().PicY + py; }
    Qt::CursorShape Cursor() const { return book->cursor().shape(); }
};

TEST_F(BookPointerTest, CornersAndHotSpotsSetZoneCursorAndBalloon) {
    Open(20, 0);
    Key(Qt::Key_Space);
    ASSERT_EQ(book->Turn.CurrentPage, 2);
    const int right = book->Layout().RightPageX + book->Layout().PageWidth,
              top = book->Layout().PageY, bottom = book->Layout().PageY + book->Layout().PageHeight;

    Move(right - 16, bottom);  // the strip's ends are inclusive
    EXPECT_EQ(book->Hover.HotZone, HotZone::NextCorner);
    EXPECT_EQ(Cursor(), Qt::DragMoveCursor);
    // This point is one pixel further in than the strip's inner end and off the bottom row, so
    // nothing is hovered and the arrow comes back.
    Move(right - 17, top + 5);
    EXPECT_EQ(book->Hover.HotZone, HotZone::Nothing);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    // The back corner is the mirror strip, 16 pixels in from the left page's outer edge, reached
    // here on the page's top row.
    Move(book->Layout().LeftPageX + 16, top);
    EXPECT_EQ(book->Hover.HotZone, HotZone::BackCorner);

    // Overlapping spots: the first stored wins; edges count as inside.
    Move(RightX(60), PicY(60));
    EXPECT_EQ(book->Hover.HotZone, HotZone::HotSpot);
    EXPECT_EQ(book->Hover.HotPicture, QStringLiteral("PIC2.jpg"));
    EXPECT_EQ(Cursor(), Qt::PointingHandCursor);
    // (150, 150) is the far corner of the second spot only, and x = 151 is one past it.
    Move(RightX(150), PicY(150));
    EXPECT_EQ(book->Hover.HotPicture, QStringLiteral("PIC3.jpg"));
    Move(RightX(151), PicY(150));
    EXPECT_EQ(book->Hover.HotZone, HotZone::Nothing);

    // The balloon: drawn 1.1 s after the pointer rests, gone 8.1 s after.
    const QImage before = book->GetCanvas().Image().copy();
    // (20, 30) is inside PIC2's spot, which has an ordinary description, so resting there arms the
    // balloon timer.
    Move(RightX(20), PicY(30));
    TCanvasHint& hint = *book->BookHint;
    EXPECT_TRUE(hint.TimerActive());
    // Ten ticks leave the balloon unshown (ShownAtX is -1); the eleventh draws it at the pointer's
    // x.
    for (int tick = 0; tick < 10; ++tick)
        hint.Tick();
    EXPECT_EQ(hint.ShownAtX(), -1);
    hint.Tick();
    EXPECT_EQ(hint.ShownAtX(), RightX(20));
    EXPECT_NE(book->GetCanvas().Image(), before);
    Move(RightX(200), PicY(300));  // moving on hides it at once
    EXPECT_EQ(hint.ShownAtX(), -1);
    EXPECT_EQ(book->GetCanvas().Image(), before);

    // A turn takes a drawn balloon away before anything moves.
    Move(RightX(20), PicY(30));
    for (int tick = 0; tick < 11; ++tick)
        hint.Tick();
    ASSERT_NE(hint.ShownAtX(), -1);
    // The area compared after the turns is 300 by 120 from the balloon's corner.
    const QRect balloon(hint.ShownAtX(), hint.ShownAtY(), 300, 120);
    // Space goes on to spread 4 and Return comes back to 2, so the balloon's area must show spread
    // 2's own pixels again.
    Key(Qt::Key_Space);
    Key(Qt::Key_Return);
    EXPECT_EQ(hint.ShownAtX(), -1);
    EXPECT_EQ(book->GetCanvas().Image().copy(balloon), before.copy(balloon));

    // "SYSTEMSETNO": the hand and the zone, but no balloon.
    Move(LeftX(20), PicY(30));
    EXPECT_EQ(book->Hover.HotZone, HotZone::HotSpot);
    EXPECT_EQ(book->Hover.HotPicture, QStringLiteral("PIC1.jpg"));
    EXPECT_FALSE(hint.TimerActive());
}

TEST_F(BookPointerTest, WithoutPicturesSpotsOnlyTell) {
    // The profile's picture count is 0 here: a spot still arms the balloon timer, but it is no hot
    // zone, and neither view key leaves the book.
    Open(20, 0, BookPath(), 0);
    Key(Qt::Key_Space);
    Move(RightX(20), PicY(30));
    EXPECT_EQ(book->Hover.HotZone, HotZone::Nothing);
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_TRUE(book->BookHint->TimerActive());
    Key(Qt::Key_F12);
    Key(Qt::Key_F11);
    EXPECT_EQ(ViewMode, View::Book) << "no picture view without pictures";
}

TEST_F(BookPointerTest, PageEdgeStacksJumpWithOneTurn) {
    Open(20, 0);
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Space);
    ASSERT_EQ(book->Turn.CurrentPage, 10);
    const int edge = book->Layout().RightPageX + book->Layout().PageWidth,
              y = book->Layout().PageY + 300;
    // The arithmetic with stacks of 10 on either side.
    book->Turn.RightStack = book->Turn.LeftStack = 10;
    // With stacks of 10, the test expects page 16 three pixels past the right edge and 20, the
    // last page, ten pixels out. On the left it expects 8 at the page's own edge and 0 ten pixels
    // out, so far jumps stop at the book's ends.
    Move(edge + 3, y);
    EXPECT_EQ(book->Hover.HotZone, HotZone::Stack);
    EXPECT_EQ(book->Hover.JumpPage, 16);
    EXPECT_EQ(Cursor(), Qt::DragCopyCursor);
    Move(edge + 10, y);
    EXPECT_EQ(book->Hover.JumpPage, 20);
    Move(book->Layout().LeftPageX - 10, y);
    EXPECT_EQ(book->Hover.JumpPage, 0);
    Move(book->Layout().LeftPageX, y);
    EXPECT_EQ(book->Hover.JumpPage, 8);
    Move(edge + 3, book->Layout().PageY);  // the page's top row is not the stack
    EXPECT_NE(book->Hover.HotZone, HotZone::Stack);

    book->Turn.RightStack = book->Turn.LeftStack = 8;  // what spread 10 really has
    // With stacks of 8, a click four pixels out on the right lands on spread 18 in one turn.
    Click(edge + 4, y);
    EXPECT_EQ(book->Turn.CurrentPage, 18);
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("第18页/共20页"));
    // The left stack's outermost sheet takes the book back to the cover, page 0, where lblUP is
    // hidden.
    Click(book->Layout().LeftPageX - book->Turn.LeftStack, y);
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_FALSE(book->lblUP.Visible());
}

TEST_F(BookPointerTest, TheMenuOffersExportOnlyOnAPicture) {
    Open(20, 0);
    Key(Qt::Key_Space);
    // A right click on PIC2's spot enables the export entry; one at (300, 400), clear of both
    // spots, disables it.
    Click(RightX(20), PicY(30), Qt::RightButton);
    EXPECT_TRUE(book->NOut->isEnabled());
    book->PopupMenu->hide();
    Click(RightX(300), PicY(400), Qt::RightButton);
    EXPECT_FALSE(book->NOut->isEnabled());
    book->PopupMenu->hide();
    EXPECT_EQ(book->Turn.CurrentPage, 2) << "a right click turns nothing";
}

TEST_F(BookPointerTest, SlideShowStopsOnTheLastSpreadAndStartsFromTheBackCover) {
    // With six pages the spreads are 2, 4 and 6, and 8 is the back cover.
    Open(6, 0);
    Key(Qt::Key_Space);
    Key(Qt::Key_Space);
    Key(Qt::Key_Space);
    ASSERT_EQ(book->Turn.CurrentPage, 6);
    Key(Qt::Key_P, Qt::ControlModifier);  // on the last spread it closes the book at once
    EXPECT_EQ(book->Turn.CurrentPage, 8);
    EXPECT_TRUE(book->SlideShow.BookTimer.Enabled());
    // The next tick finds nothing to turn to, stops the timer and unchecks the menu entry.
    book->TimerTimer();
    EXPECT_FALSE(book->SlideShow.BookTimer.Enabled());
    EXPECT_FALSE(book->NPlay->isChecked());

    book->NPlayClick();  // from the back cover: home first, then on
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    EXPECT_TRUE(book->NPlay->isChecked());
    // Two ticks turn 2 to 4 and 4 to 6; a third, on the last spread, turns nothing and stops the
    // timer.
    book->TimerTimer();
    book->TimerTimer();
    EXPECT_EQ(book->Turn.CurrentPage, 6);
    book->TimerTimer();
    EXPECT_EQ(book->Turn.CurrentPage, 6) << "the show never closes the book";
    EXPECT_FALSE(book->SlideShow.BookTimer.Enabled());
}

TEST_F(BookPointerTest, KeysOpenTheOtherViewsAndTheOptions) {
    Open(20, 0);
    Key(Qt::Key_Space);
    Move(RightX(20), PicY(30));
    book->SlideShow.BookTimer.SetEnabled(true);
    Key(Qt::Key_F12);  // on a picture: that one
    EXPECT_EQ(PicViewForm->PictureNo, 2);
    EXPECT_EQ(PicViewForm->Tag, ViewerOrigin::Book);
    EXPECT_EQ(book->SlideShow.TimerWasOn, 1);
    EXPECT_FALSE(book->SlideShow.BookTimer.Enabled());
    EXPECT_EQ(ViewMode, View::PictureViewer);
    EXPECT_EQ(ActiveCanvas, &PicViewForm->GetCanvas());
    // The viewer is left open, so ViewMode is set back by hand before each further key.
    ViewMode = View::Book;
    Move(RightX(300), PicY(400));
    Key(Qt::Key_F12);  // elsewhere: the first
    EXPECT_EQ(PicViewForm->PictureNo, 1);
    ViewMode = View::Book;
    Key(Qt::Key_F11);
    EXPECT_TRUE(RowseForm->isVisible());
    EXPECT_EQ(ViewMode, View::Thumbnails);
    const int options = TfrmOption::ShownCount();
    // The dialog is modal: Esc from inside its loop closes it.
    QTimer::singleShot(0, [] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::activeModalWidget(), &escape);
    });
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(TfrmOption::ShownCount(), options + 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(TfrmOption::ShownCount(), options + 1);

    // A click on a picture opens it; a hot spot naming no picture opens nothing.
    ViewMode = View::Book;
    Click(RightX(150), PicY(150));
    EXPECT_EQ(PicViewForm->PictureNo, 3);
    // None of these names one of the album's pictures: the list mixes a number out of range, a
    // non-number, zero, a negative, a bare name and a wrong extension.
    for (const char* name : {"PIC9.jpg", "PICab.jpg", "PIC0.jpg", "PIC-1.jpg", "x", "PIC1.jp"}) {
        ViewMode = View::Book;
        book->Hover.HotPicture = QString::fromLatin1(name);  // nothing of the album's three
        book->Hover.HotZone = HotZone::HotSpot;
        book->Turn.Tag = -1;  // click without a new hover test
        Click(0, 0);
        book->Turn.Tag = 0;
        EXPECT_EQ(book->Hover.HotZone, HotZone::Nothing) << name;
        EXPECT_EQ(ViewMode, View::Book) << name;
    }
}

TEST_F(BookPointerTest, ADragFromInsideAPictureOpensNothing) {
    Open(20, 0);
    Key(Qt::Key_Space);
    ViewMode = View::Book;
    const int opened = PicViewForm->PictureNo;
    // The pointer is pressed inside PIC2's spot and dragged 100 pixels: that opens no viewer and
    // turns no page.
    QTest::mousePress(book.get(), Qt::LeftButton, {}, {RightX(60), PicY(60)});
    QTest::mouseMove(book.get(), {RightX(160), PicY(90)});
    QTest::mouseRelease(book.get(), Qt::LeftButton, {}, {RightX(160), PicY(90)});
    EXPECT_EQ(ViewMode, View::Book);
    EXPECT_EQ(PicViewForm->PictureNo, opened);
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    // From a picture on the page's outer part the drag takes the page instead.
    QTest::mousePress(book.get(), Qt::LeftButton, {}, {LeftX(20), PicY(30)});
    QTest::mouseMove(book.get(), {LeftX(20) + 600, PicY(30)});
    // Held 300 ms before release, this is no throw, and 600 pixels to the right carries the left
    // page over, back to the cover.
    QTest::mouseRelease(book.get(), Qt::LeftButton, {}, {LeftX(20) + 600, PicY(30)}, 300);
    EXPECT_EQ(ViewMode, View::Book);
    EXPECT_EQ(book->Turn.CurrentPage, 0);
}

TEST_F(BookPointerTest, KeysInOtherWindowsReachTheBookButNotThoseInDialogs) {
    Open(20, 0);
    ViewMode = View::Book;
    // Space sent to a plain top-level window still turns the book from 0 to 2.
    QWidget other;
    other.show();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&other, &space);
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QApplication::sendEvent(&dialog, &space);
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    dialog.hide();
}

TEST_F(BookPointerTest, ExportWritesTheHotPictureOrSaysItFailed) {
    Open(20, 0, BookPath());
    Key(Qt::Key_Space);
    TempDir out;
    std::vector<QString> messages;
    SetMessageSink([&](const QString& text) { messages.push_back(text); });
    // The file dialog seam records the request and returns answer, a path with no extension.
    std::optional<QString> answer = QString::fromStdString(out.File("photo"));
    FileDialogRequest asked;
    SetFileDialogSeam([&](const FileDialogRequest& request) {
        asked = request;
        return answer;
    });
    Move(RightX(20), PicY(30));
    book->NJpgClick();
    EXPECT_EQ(asked.Filter, QStringLiteral("JPEG|*.jpg"));
    EXPECT_TRUE(asked.FileName.endsWith(QStringLiteral("_PIC2")));
    // The extension is added to the answered name, and the JPEG written is the member's bytes
    // unchanged.
    EXPECT_EQ(ReadFile(out.File("photo.jpg")), Find("PIC2.jpg"));
    book->NBmpClick();
    EXPECT_EQ(asked.Filter, QStringLiteral("Bitmap|*.Bmp"));
    const QImage bmp(QString::fromStdString(out.File("photo.bmp")));
    // The bitmap is a decode of the same member, so only its size is compared.
    EXPECT_EQ(bmp.size(), DecodeJpeg(Find("PIC2.jpg"), "PIC2.jpg").size());
    EXPECT_EQ(messages,
              (std::vector<QString>{QStringLiteral("导出成功！"), QStringLiteral("导出成功！")}));

    // A path in a directory that does not exist makes the write fail.
    answer = QString::fromStdString(out.File("missing/photo"));
    book->NJpgClick();
    EXPECT_EQ(messages.back(), QStringLiteral("导出图片失败！"));
    answer.reset();  // cancelled: nothing said
    book->NBmpClick();
    EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
}  // namespace pagora
