// The real book window, in this process on a 1024 x 768 offscreen screen,
// turned by its commands and keys; the window's buffer is checked after each
// turn against pages of flat, distinct colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "BookWindow.h"
#include "archive/HotSpotRecord.h"
#include "archive/MemberNames.h"
#include "platform/Globals.h"
#include "platform/Messages.h"

namespace pagora {
namespace {

using namespace test;

// One hot spot per page, its left edge the page number.
Bytes PageInfo(int page) {
    HotSpotRecord spot;
    spot.Left = page;
    return WriteHotSpots({spot});
}

int SpotsPage(const std::shared_ptr<const std::vector<HotSpotRecord>>& spots) {
    return spots && spots->size() == 1 ? spots->front().Left : -1;
}

class BookTurnTest : public BookWindowTest {
  protected:
    static void SetUpTestSuite() { SetUpBook(20, PageInfo); }
    static void TearDownTestSuite() { TearDownBook(); }

    // The middle of the picture area of each page.
    QRgb LeftPicture() {
        return Screen(
            book->Layout().LeftPageX + book->Layout().LeftPicX + book->Layout().PicWidth / 2,
            book->Layout().PageY + book->Layout().PicY + book->Layout().PicHeight / 2);
    }
    QRgb RightPicture() {
        return Screen(
            book->Layout().RightPageX + book->Layout().RightPicX + book->Layout().PicWidth / 2,
            book->Layout().PageY + book->Layout().PicY + book->Layout().PicHeight / 2);
    }
    QRgb Background(int x, int y) { return book->Pictures.Background.pixel(x, y); }
    void ExpectSpread(int page) {
        EXPECT_EQ(book->Turn.CurrentPage, page);
        EXPECT_TRUE(Near(LeftPicture(), PageColour(page - 1), 8)) << "spread " << page;
        EXPECT_TRUE(Near(RightPicture(), PageColour(page), 8)) << "spread " << page;
        EXPECT_EQ(SpotsPage(book->LeftInfo), page - 1);
        EXPECT_EQ(SpotsPage(book->RightInfo), page);
        // The picture's corner lies on the paper's place, exactly.
        const int x = book->Layout().RightPageX + book->Layout().RightPicX,
                  y = book->Layout().PageY + book->Layout().PicY;
        EXPECT_TRUE(Near(Screen(x, y), PageColour(page), 12));
        EXPECT_FALSE(Near(Screen(x - 1, y - 1), PageColour(page), 12));
    }
};

TEST_F(BookTurnTest, ReadingThroughTheBookAndBackWithoutAnimation) {
    Open(20, 0);
    const int cx = book->Layout().RightPageX + book->Layout().PageWidth / 2,
              cy = book->Layout().PageY + book->Layout().PageHeight / 2;
    const QRgb cover = Screen(cx, cy);
    EXPECT_FALSE(book->lblUP.Visible());
    EXPECT_FALSE(book->NUpPage->isEnabled());
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("共20页 "));

    Key(Qt::Key_Return);  // nothing before the cover
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    Key(Qt::Key_Space);
    ExpectSpread(2);
    EXPECT_TRUE(book->lblUP.Visible());
    EXPECT_TRUE(book->NUpPage->isEnabled());
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("第2页/共20页"));
    Key(Qt::Key_PageDown);
    ExpectSpread(4);
    EXPECT_EQ(book->Turn.LeftStack, 3);
    EXPECT_EQ(book->Turn.RightStack, 13);
    // The right stack's outermost sheet, and the background just beyond it.
    const int right = book->Layout().RightPageX + book->Layout().PageWidth,
              mid = book->Layout().PageY + 300;
    EXPECT_EQ(Screen(right + 13 + 1, mid), Background(right + 13 + 1, mid));
    EXPECT_NE(Screen(right + 13 - 1, mid), Background(right + 13 - 1, mid));

    for (int page = 6; page <= 20; page += 2) {
        book->lblDownClick();
        ExpectSpread(page);
    }
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("下一页 "));
    EXPECT_EQ(book->Turn.LeftStack, 16);
    EXPECT_EQ(book->Turn.RightStack, 0);

    // Past the last spread the book closes on its back cover.
    book->lblDownClick();
    EXPECT_EQ(book->Turn.CurrentPage, 22);
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("封面"));
    EXPECT_FALSE(book->NDownPage->isEnabled());
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("第20页/共20页"));
    EXPECT_TRUE(Near(Screen(book->Layout().LeftPageX + 100, cy), qRgb(20, 20, 160), 40));
    EXPECT_EQ(Screen(cx, cy), Background(cx, cy));
    Key(Qt::Key_Space);  // "Home": back to the first spread with one turn
    ExpectSpread(2);
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("下一页 "));
    EXPECT_TRUE(book->NDownPage->isEnabled());
    EXPECT_EQ(book->Turn.Tag, 0);
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("第2页/共20页"));

    Key(Qt::Key_PageUp);
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(Screen(cx, cy), cover);
    const int lx = book->Layout().LeftPageX + book->Layout().PageWidth / 2;
    EXPECT_EQ(Screen(lx, cy), Background(lx, cy));
    EXPECT_FALSE(book->lblUP.Visible());
    EXPECT_FALSE(book->NUpPage->isEnabled());
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("共20页 "));
    EXPECT_EQ(book->Turn.Turning, 0);
    EXPECT_EQ(book->Turn.Busy, 0);
}

TEST_F(BookTurnTest, AnimatedTurnsIgnoreInputUntilTheyEnd) {
    LanguageFlag = 1;
    Open(5, 400);
    // A key waiting when the turn starts is handled during its frames.
    QApplication::postEvent(book.get(),
                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    book->lblDownClick();
    ExpectSpread(2);
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("2/5"));
    ProcessMessages();
    EXPECT_EQ(book->Turn.CurrentPage, 2);

    book->lblDownClick();
    ExpectSpread(4);
    // Five pages: the next spread would hold page 5 alone, and is the back cover.
    book->lblDownClick();
    EXPECT_EQ(book->Turn.CurrentPage, 6);
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("Home"));
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("5/5"));
    book->lblUPClick();
    ExpectSpread(4);
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("Next"));
    book->lblUPClick();
    book->lblUPClick();
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("5 Pages"));
    LanguageFlag = 0;
}

TEST_F(BookTurnTest, EscapeInTheMiddleOfATurnEndsIt) {
    Open(20, 2000);
    int frames = 0;
    book->FrameShown = [&](int) {
        if (++frames == 3)
            QApplication::postEvent(
                book.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    book->lblDownClick();
    EXPECT_LT(frames, 6) << "the turn stopped drawing";
    EXPECT_EQ(book->Turn.Turning, 0);
    EXPECT_EQ(book->Turn.Busy, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(book->GetCanvas().Image().pixel(10, 10), 0xff000000u) << "the blinds closed";
}

// A page taken by its outer part and let go before the spine falls back to
// the book as it lay; past the spine it lands as a key's turn would.
struct HandCase {
    const char* Name;
    bool Forward;
    int Reach;  // where the pointer goes, in pixels from the spine toward the page's free edge
    bool TurnsOver;
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.Name;
}

class BookHandTest : public BookTurnTest, public testing::WithParamInterface<HandCase> {
  protected:
    QImage Shot() const { return book->GetCanvas().Image().copy(); }
    void Press(QPoint at) { QTest::mousePress(book.get(), Qt::LeftButton, {}, at); }
    // Held still long enough before letting go that it is no throw.
    void Release(QPoint at) { QTest::mouseRelease(book.get(), Qt::LeftButton, {}, at, 300); }
    // How wide the lifted page stands: its free edge rises above the page's
    // top row, where the background shows beyond it.
    int LiftedWidth(bool forward) const {
        const BookLayout& b = book->Layout();
        const int y = b.PageY - 2, spine = b.RightPageX;
        for (int d = b.PageWidth; d > 0; --d) {
            const int x = forward ? spine + d - 1 : spine - d;
            if (Screen(x, y) != book->Pictures.Background.pixel(x, y))
                return d;
        }
        return 0;
    }
};

TEST_P(BookHandTest, PageFollowsThePointerAndLandsOrFallsBack) {
    const HandCase& c = GetParam();
    Open(20, 0);
    Key(Qt::Key_Space);
    Key(Qt::Key_Space);
    // The spread a key turns to, and the one turned from, as keys leave them.
    const int forwardKey = c.Forward ? Qt::Key_Space : Qt::Key_PageUp;
    const int backKey = c.Forward ? Qt::Key_PageUp : Qt::Key_Space;
    Key(forwardKey);
    const QImage turned = Shot();
    Key(backKey);
    const QImage resting = Shot();
    ASSERT_EQ(book->Turn.CurrentPage, 4);
    book->Settings.TurnTime = 120;  // the page lands or falls back animated

    const BookLayout& b = book->Layout();
    const int spine = b.RightPageX, y = b.PageY + b.PageHeight - 20;
    const int side = c.Forward ? 1 : -1;
    Press({spine + side * (b.PageWidth - 5), y});
    EXPECT_EQ(book->Turn.CurrentPage, 4) << "a press alone turns nothing";
    const QPoint to(spine + side * c.Reach, y - 40);
    QTest::mouseMove(book.get(), to);
    EXPECT_TRUE(book->HandTurning());
    EXPECT_EQ(book->Turn.Busy, 1);
    EXPECT_EQ(book->cursor().shape(), Qt::ClosedHandCursor);
    if (c.Reach > 0) {
        EXPECT_NEAR(LiftedWidth(c.Forward), c.Reach, 2);
    }
    Key(c.Forward ? Qt::Key_PageUp : Qt::Key_Space);  // the commands wait
    Release(to);

    EXPECT_FALSE(book->HandTurning());
    EXPECT_EQ(book->Turn.Busy, 0);
    EXPECT_EQ(book->Turn.CurrentPage, c.TurnsOver ? 4 + 2 * side : 4);
    EXPECT_TRUE(Shot() == (c.TurnsOver ? turned : resting)) << "the spread is exactly the key's";
}

INSTANTIATE_TEST_SUITE_P(
    Book, BookHandTest,
    testing::Values(HandCase{"ForwardHeldAtThreeQuarters", true, 493 * 3 / 4, false},
                    HandCase{"ForwardPastTheSpine", true, -100, true},
                    HandCase{"BackHeldAtThreeQuarters", false, 493 * 3 / 4, false},
                    HandCase{"BackPastTheSpine", false, -100, true}),
    [](const testing::TestParamInfo<HandCase>& info) { return std::string(info.param.Name); });

TEST_F(BookHandTest, AClickStillTurnsAndADragEndsCleanly) {
    Open(20, 0);
    const BookLayout& b = book->Layout();
    const QPoint corner(b.RightPageX + b.PageWidth - 5, b.PageY + 300);
    QTest::mouseClick(book.get(), Qt::LeftButton, {}, corner);
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    book->SlideShow.BookTimer.SetEnabled(true);
    const QImage resting = Shot();

    // Losing the focus lets go of the page at once.
    Press(corner);
    QTest::mouseMove(book.get(), corner - QPoint(200, 0));
    EXPECT_FALSE(book->SlideShow.BookTimer.Enabled()) << "the slide show waits";
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(book.get(), &out);
    EXPECT_FALSE(book->HandTurning());
    EXPECT_TRUE(Shot() == resting);
    EXPECT_TRUE(book->SlideShow.BookTimer.Enabled());
    book->SlideShow.BookTimer.SetEnabled(false);

    // Let go outside the window: it falls back.
    Press(corner);
    QTest::mouseMove(book.get(), {b.LeftPageX + 40, b.PageY});
    Release({-10, b.PageY});
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    EXPECT_TRUE(Shot() == resting);

    // One finger does what the mouse does.
    static QPointingDevice* finger = QTest::createTouchDevice();
    QTest::touchEvent(book.get(), finger).press(0, corner);
    QTest::touchEvent(book.get(), finger).move(0, corner - QPoint(100, 0));
    QTest::touchEvent(book.get(), finger).move(0, {b.LeftPageX + 100, b.PageY + 300});
    QTest::touchEvent(book.get(), finger).release(0, {b.LeftPageX + 100, b.PageY + 300});
    EXPECT_EQ(book->Turn.CurrentPage, 4);

    // Esc: the page falls back, then the program leaves as ever.
    Press(corner);
    QTest::mouseMove(book.get(), corner - QPoint(100, 0));
    Key(Qt::Key_Escape);
    EXPECT_EQ(book->Turn.CurrentPage, 4);
    EXPECT_EQ(book->Turn.Busy, 0);
    EXPECT_EQ(book->GetCanvas().Image().pixel(10, 10), 0xff000000u) << "the blinds closed";
    QTest::mouseRelease(book.get(), Qt::LeftButton, {}, corner);
}

TEST_F(BookTurnTest, ABookWithoutPagesStaysClosed) {
    Open(0, 0);
    const QImage before = book->GetCanvas().Image().copy();
    Key(Qt::Key_Space);
    book->lblUPClick();
    EXPECT_EQ(book->Turn.CurrentPage, 0);
    EXPECT_EQ(book->lblDown.Caption(), QStringLiteral("下一页 "));
    EXPECT_EQ(book->lblPage.Caption(), QStringLiteral("共0页 "));
    EXPECT_EQ(book->GetCanvas().Image(), before);
}

}  // namespace
}  // namespace pagora
