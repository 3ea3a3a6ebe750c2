// The arrow keys, Home and End in the book and the views, the wheel and a
// touchpad's swipe over the book, and keys typed into an open popup menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>

#include "ViewsWindow.h"
#include "platform/Globals.h"
#include "platform/Messages.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {
namespace {

using namespace test;

class ViewKeysTest : public ViewsTest {
  protected:
    // Counts the book's turns: each shows two frames of the page on its edge.
    void CountTurns() {
        book->FrameShown = [this](int phase) { edgeFrames_ += phase == 1 ? 1 : 0; };
    }
    int Turns() {
        const int turns = edgeFrames_ / 2;
        edgeFrames_ = 0;
        return turns;
    }
    // A wheel event over the middle of the book.
    void BookWheel(QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF at(512, 384);
        QWheelEvent event(at, book->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          phase, false);
        QApplication::sendEvent(book.get(), &event);
    }
    // Two fingers moved sideways on a touchpad, step pixels an event; the
    // content moves left with a negative step.
    void Swipe(int step, int events = 10) {
        BookWheel({}, {}, Qt::ScrollBegin);
        for (int i = 0; i < events; ++i)
            BookWheel(QPoint(step * 3, 0), QPoint(step, 0), Qt::ScrollUpdate);
        BookWheel({}, {}, Qt::ScrollEnd);
    }
    static void SendKey(QWidget* to, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
    }
    int edgeFrames_ = 0;
};

// Rows run in order, each from where the one before left its view.
struct KeyRow {
    View In;
    int Key;
    int Position;  // the book's spread, the viewer's picture, the browser's page
    int Turns = -1;
    Qt::KeyboardModifiers Shifts = Qt::NoModifier;
};

TEST_F(ViewKeysTest, ArrowsHomeAndEndInTheBookTheViewerAndTheBrowser) {
    OpenViews(kViewsPictures);
    CountTurns();
    const QImage opened = book->GetCanvas().Image().copy();
    const int back = 32;  // thirty pages, then the back cover
    const KeyRow rows[] = {
        {View::Book, Qt::Key_Right, 2, 1},
        {View::Book, Qt::Key_Down, 4, 1},
        {View::Book, Qt::Key_Left, 2, 1},
        {View::Book, Qt::Key_Up, 0, 1},
        {View::Book, Qt::Key_Up, 0, 0},
        {View::Book, Qt::Key_End, back, 1},
        {View::Book, Qt::Key_End, back, 0},
        {View::Book, Qt::Key_Home, 0, 1},
        {View::Book, Qt::Key_Home, 0, 0},
        {View::Book, Qt::Key_Right, 2, 1},
        {View::Book, Qt::Key_Down, 4, 1},
        {View::Book, Qt::Key_End, back, 1},  // from the middle, one turn
        {View::Book, Qt::Key_Right, 2, 1},   // on the back cover: home to the first spread
        {View::Book, Qt::Key_PageDown, 4, 1},
        {View::Book, Qt::Key_Home, 0, 1},  // from the middle, one turn
        {View::PictureViewer, Qt::Key_Right, 2},
        {View::PictureViewer, Qt::Key_Down, 3},
        {View::PictureViewer, Qt::Key_Left, 2},
        {View::PictureViewer, Qt::Key_Up, 1},
        {View::PictureViewer, Qt::Key_Left, kViewsPictures},  // wrapping
        {View::PictureViewer, Qt::Key_Home, 1},
        {View::PictureViewer, Qt::Key_End, kViewsPictures},
        {View::PictureViewer, Qt::Key_Right, 1, -1, Qt::ShiftModifier},
        {View::Thumbnails, Qt::Key_Right, 2},
        {View::Thumbnails, Qt::Key_Right, 2},
        {View::Thumbnails, Qt::Key_Left, 1},
        {View::Thumbnails, Qt::Key_End, 2},
        {View::Thumbnails, Qt::Key_Home, 1},
        {View::Thumbnails, Qt::Key_PageDown, 2},
        {View::Thumbnails, Qt::Key_PageUp, 1},
        {View::Thumbnails, Qt::Key_Down, 1},  // no step in a grid of pages
        {View::Thumbnails, Qt::Key_Right, 1, -1, Qt::ShiftModifier},
    };
    QImage closedBack;
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(QKeySequence(row.Key | row.Shifts).toString().toStdString() + " to " +
                     std::to_string(row.Position));
        if (row.In == View::PictureViewer && ViewMode != View::PictureViewer) {
            Key(Qt::Key_F12);
            Settle();
        }
        if (row.In == View::Thumbnails && ViewMode != View::Thumbnails)
            ViewerKey(Qt::Key_F11);
        if (row.In == View::Book) {
            Key(row.Key, row.Shifts);
            EXPECT_EQ(book->Turn.CurrentPage, row.Position);
            EXPECT_EQ(Turns(), row.Turns);
            EXPECT_EQ(book->Turn.Tag, 0);
            EXPECT_EQ(book->lblUP.Visible(), row.Position > 0);
            EXPECT_EQ(book->NDownPage->isEnabled(), row.Position < back);
            EXPECT_EQ(book->lblDown.Caption() == QStringLiteral("封面"), row.Position == back);
            // A jump to a cover leaves the book as it lies closed, from anywhere.
            const QImage& shown = book->GetCanvas().Image();
            if (row.Key == Qt::Key_Home) {
                EXPECT_TRUE(shown == opened);
            } else if (row.Key == Qt::Key_End) {
                closedBack = closedBack.isNull() ? shown.copy() : closedBack;
                EXPECT_TRUE(shown == closedBack);
            }
        } else if (row.In == View::PictureViewer) {
            ViewerKey(row.Key, row.Shifts);
            Settle();
            EXPECT_EQ(Viewer().PictureNo, row.Position);
            EXPECT_EQ(ShownPicture(), row.Position);
        } else {
            QKeyEvent press(QEvent::KeyPress, row.Key, row.Shifts);
            QApplication::sendEvent(&Browser(), &press);
            EXPECT_EQ(Browser().ThumbPage.load(), row.Position);
            EXPECT_EQ(Browser().lblTotalPage->text(), QString::number(row.Position) + "/2");
            EXPECT_EQ(Browser().lblUp->isVisible(), row.Position > 1);
            EXPECT_EQ(Browser().lblDown->isVisible(), row.Position < 2);
            EXPECT_EQ(Browser().NDownPage->isEnabled(), row.Position < 2);
        }
    }
}

TEST_F(ViewKeysTest, TheWheelAndASwipeTurnOneSpreadAndAVerticalScrollNone) {
    OpenViews(kViewsPictures);
    CountTurns();
    BookWheel(QPoint(0, -120));  // a notch towards the user
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    BookWheel(QPoint(0, 120));
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(Turns(), 2);

    Swipe(-30);  // 300 pixels toward the left: one spread
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    Swipe(30);
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(Turns(), 2);
    // A touchpad's vertical scroll, however long, and a short sideways one.
    BookWheel({}, {}, Qt::ScrollBegin);
    for (int i = 0; i < 20; ++i)
        BookWheel(QPoint(9, -120), QPoint(3, -40), Qt::ScrollUpdate);
    BookWheel({}, {}, Qt::ScrollEnd);
    Swipe(-30, 2);
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(Turns(), 0);

    // Notches waiting while a page turns are dropped, not kept for later.
    book->FrameShown = [this](int phase) {
        if (phase != 1)
            return;
        for (int i = 0; i < 3; ++i) {
            const QPointF at(512, 384);
            QApplication::postEvent(
                book.get(),
                new QWheelEvent(at, book->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                                Qt::NoModifier, Qt::NoScrollPhase, false));
        }
    };
    BookWheel(QPoint(0, -120));
    ProcessMessages();
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    EXPECT_EQ(book->Turn.Busy, 0);
    book->FrameShown = nullptr;
    BookWheel(QPoint(0, -120));
    EXPECT_EQ(book->Turn.CurrentPage, 4);
}

TEST_F(ViewKeysTest, EscAndEnterInAnOpenMenuStayInTheMenu) {
    OpenViews(5);
    Key(Qt::Key_Space);
    Key(Qt::Key_Space);
    // The book's menu: Esc closes it, Enter chooses "Next" and turns no page back.
    Mouse(book.get(), QEvent::MouseButtonPress, 10, 10, Qt::RightButton);
    ASSERT_EQ(QApplication::activePopupWidget(), book->PopupMenu);
    SendKey(book->PopupMenu, Qt::Key_Escape);
    EXPECT_FALSE(book->PopupMenu->isVisible());
    EXPECT_FALSE(book->Exiting());
    EXPECT_EQ(book->Turn.CurrentPage, 4);
    Mouse(book.get(), QEvent::MouseButtonPress, 10, 10, Qt::RightButton);
    book->PopupMenu->setActiveAction(book->NDownPage);
    SendKey(book->PopupMenu, Qt::Key_Return);
    EXPECT_FALSE(book->PopupMenu->isVisible());
    EXPECT_EQ(book->Turn.CurrentPage, 6);

    // The viewer's: Enter on "Back" steps back only.
    Key(Qt::Key_F12);
    Settle();
    ASSERT_EQ(Viewer().PictureNo, 1);
    Mouse(&Viewer(), QEvent::MouseButtonPress, 100, 100, Qt::RightButton);
    ASSERT_EQ(QApplication::activePopupWidget(), Viewer().PopupMenu);
    SendKey(Viewer().PopupMenu, Qt::Key_Escape);
    EXPECT_FALSE(Viewer().PopupMenu->isVisible());
    EXPECT_FALSE(Viewer().Closing());
    EXPECT_EQ(ViewMode, View::PictureViewer);
    Mouse(&Viewer(), QEvent::MouseButtonPress, 100, 100, Qt::RightButton);
    Viewer().PopupMenu->setActiveAction(Viewer().NUpPage);
    SendKey(Viewer().PopupMenu, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Viewer().PictureNo, 5);
    EXPECT_EQ(book->Turn.CurrentPage, 6);
}

}  // namespace
}  // namespace pagora
