// The thumbnail browser in the real book window: pages of twenty, previews
// made once and shown cell by cell, a page changed during a pass, the hot
// cell's picture opened full screen, bad previews, and the book's show kept
// across the way there and back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "ExifPhoto.h"
#include "ViewsWindow.h"
#include "platform/Globals.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {
namespace {

using namespace test;

const QRgb kBright = qRgb(0, 170, 0);
const QRgb kDark = qRgb(0, 85, 0);

class ThumbnailBrowserTest : public ViewsTest {
  protected:
    // Opens the views with the given number of pictures and switches to the thumbnails with F11.
    // It then waits for the browser and asserts that the mode and the active canvas moved with it.
    // A failed ASSERT here returns from this helper only, so the calling test carries on.
    void ToBrowser(int pictures, const std::string& album = ViewsPath()) {
        OpenViews(pictures, album);
        Key(Qt::Key_F11);
        SettleBrowser();
        ASSERT_EQ(ViewMode, View::Thumbnails);
        ASSERT_EQ(ActiveCanvas, &Browser().GetCanvas());
    }
    // Sends a lone key press straight to the browser form through sendEvent. It is handled before
    // the call returns, and no release follows.
    void BrowserKey(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&Browser(), &press);
    }
    // The picture whose colour fills the cell's centre; 0 for the form's colour.
    int CellShows(int c) const {
        // Samples the centre pixel of the cell's back buffer and returns the first picture k whose
        // PageColour lies within 25 of it. If none matches, the pixel must be exactly the form's
        // colour; on failure the cell index is reported. For example, a cell showing picture 3
        // returns 3.
        const QImage& cell = Browser().Cells[c]->BackBuffer();
        const QRgb pixel = cell.pixel(cell.width() / 2, cell.height() / 2);
        for (int k = 1; k <= kViewsPictures; ++k)
            if (Near(pixel, PageColour(k), 25))
                return k;
        EXPECT_EQ(pixel, Browser().Color().rgb()) << "cell " << c;
        return 0;
    }
    // Reads all twenty cells in order, so the result lines up index for index with the vectors
    // from Pictures.
    std::vector<int> Page() const {
        std::vector<int> shown;
        for (int c = 0; c < 20; ++c)
            shown.push_back(CellShows(c));
        return shown;
    }
    // Builds the expected page: picture k lands in cell (k-1)%20 and every other cell is 0. For
    // example, Pictures(21, 30) puts 21..30 in cells 0..9 and leaves 10..19 empty, and
    // Pictures(21, 21) fills only cell 0.
    static std::vector<int> Pictures(int first, int last) {
        std::vector<int> shown(20, 0);
        for (int k = first; k <= last; ++k)
            shown[(k - 1) % 20] = k;
        return shown;
    }
    // Pixel (0, 0) lies on the frame drawn at the cell's edge, so it shows whether the cell is
    // hot.
    QRgb Frame(int c) const { return Browser().Cells[c]->BackBuffer().pixel(0, 0); }
    // The label reads "page/total", as the expected values "1/2" and "2/2" show.
    QString Counter() const { return Browser().lblTotalPage->text(); }
};

TEST_F(ThumbnailBrowserTest, TwentyPicturesMakeOnePage) {
    ToBrowser(20);
    EXPECT_EQ(Counter(), QStringLiteral("1/1"));
    EXPECT_TRUE(Browser().lblUp->isHidden());
    EXPECT_TRUE(Browser().lblDown->isHidden());
    EXPECT_FALSE(Browser().NUpPage->isEnabled());
    EXPECT_FALSE(Browser().NDownPage->isEnabled());
    EXPECT_EQ(Page(), Pictures(1, 20));
    // The toolbar may call the page commands whatever the links show.
    Browser().NDownPageClick();
    Browser().NUpPageClick();
    // The browser's page number is read with load(), and the direct calls must leave it at 1.
    EXPECT_EQ(Browser().ThumbPage.load(), 1);
    EXPECT_EQ(Counter(), QStringLiteral("1/1"));
}

TEST_F(ThumbnailBrowserTest, TwentyOnePicturesMakeTwoPagesAndPagingBackDecodesNothing) {
    ToBrowser(21);
    EXPECT_EQ(Counter(), QStringLiteral("1/2"));
    EXPECT_FALSE(Browser().lblDown->isHidden());
    // Keeps the addresses of page 1's previews. After paging back, equal addresses show that the
    // same images were reused and nothing was made again.
    std::vector<const QImage*> previews;
    for (int k = 0; k < 20; ++k)
        previews.push_back(Browser().PicRecs.Get(k));

    BrowserKey(Qt::Key_PageDown);
    EXPECT_EQ(Counter(), QStringLiteral("2/2"));
    EXPECT_FALSE(Browser().lblUp->isHidden());
    EXPECT_TRUE(Browser().lblDown->isHidden());
    EXPECT_TRUE(Browser().NUpPage->isEnabled());
    EXPECT_FALSE(Browser().NDownPage->isEnabled());
    // Page 2's previews are made during a pass, so the cells are read only once the browser has
    // settled.
    SettleBrowser();
    EXPECT_EQ(Page(), Pictures(21, 21));
    // Cells past the last picture: frames only, the arrow, no click.
    Mouse(Browser().Cells[7], QEvent::MouseMove, 20, 20);
    EXPECT_EQ(Browser().Cells[7]->cursor().shape(), Qt::ArrowCursor);
    Browser().CellClick(7);
    EXPECT_EQ(ViewMode, View::Thumbnails);
    Mouse(Browser().Cells[0], QEvent::MouseMove, 20, 20);
    EXPECT_EQ(Browser().Cells[0]->cursor().shape(), Qt::PointingHandCursor);

    // Back to page 1: its previews show at once, the very same ones.
    Browser().lblUpClick();
    // Read without settling: the stored previews must already be drawn.
    EXPECT_EQ(Page(), Pictures(1, 20));
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(Browser().PicRecs.Get(k), previews[k]) << k;
    EXPECT_EQ(Counter(), QStringLiteral("1/2"));
    EXPECT_TRUE(Browser().lblUp->isHidden());
    EXPECT_FALSE(Browser().NUpPage->isEnabled());
    // Lets the browser's outstanding work finish before the test ends.
    SettleBrowser();
}

TEST_F(ThumbnailBrowserTest, APageChangedDuringAPassIsFilledAndSoIsTheOldOne) {
    // The browser is not settled here, so paging down starts while the first page is still being
    // filled.
    OpenViews(30);
    Key(Qt::Key_F11);
    Browser().lblDownClick();  // the first page's pass has barely begun
    SettleBrowser();
    // Thirty pictures fill cells 0..9 of page 2 and leave the rest blank.
    EXPECT_EQ(Page(), Pictures(21, 30));
    Browser().lblUpClick();
    SettleBrowser();
    EXPECT_EQ(Page(), Pictures(1, 20));
}

TEST_F(ThumbnailBrowserTest, TheFrameFollowsThePointerAndStaysAcrossPages) {
    ToBrowser(30);
    // Before any hover, every cell's frame is dark.
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(Frame(c), kDark) << c;
    Mouse(Browser().Cells[3], QEvent::MouseMove, 10, 10);
    EXPECT_EQ(Frame(3), kBright);
    Mouse(Browser().Cells[7], QEvent::MouseMove, 10, 10);
    // Moving to another cell returns the old hot cell's frame to dark.
    EXPECT_EQ(Frame(3), kDark);
    EXPECT_EQ(Frame(7), kBright);
    Browser().lblDownClick();
    // Paging keeps the hot cell index, and the new page draws its frame bright.
    EXPECT_EQ(Browser().HotCell.load(), 7);
    EXPECT_EQ(Frame(7), kBright);
    // Frames at the cell's edges, the preview inside.
    const QImage& cell = Browser().Cells[0]->BackBuffer();
    // The bottom-right pixel (194, 163) is frame, while (1, 1) is already inside the frame and
    // shows the preview.
    EXPECT_EQ(cell.size(), QSize(195, 164));
    EXPECT_EQ(cell.pixel(194, 163), kDark);
    EXPECT_NE(cell.pixel(1, 1), kDark);
    SettleBrowser();
}

// One full-screen case: HoverPage and HoverCell pick the cell under the pointer, and Opened is the
// picture number the viewer must show.
struct HotCellCase {
    const char* Name;
    int Pictures;
    int HoverPage;  // 0: no hover at all
    int HoverCell;
    int Opened;
};

class FullScreenFromBrowserTest : public ThumbnailBrowserTest,
                                  public testing::WithParamInterface<HotCellCase> {};

TEST_P(FullScreenFromBrowserTest, OpensTheHotCellsPictureOrTheFirst) {
    const HotCellCase& c = GetParam();
    ToBrowser(c.Pictures);
    // Reaching page p takes p-1 clicks on the down link, and the hover then happens on that page.
    for (int page = 1; page < c.HoverPage; ++page)
        Browser().lblDownClick();
    if (c.HoverPage > 0)
        Mouse(Browser().Cells[c.HoverCell], QEvent::MouseMove, 10, 10);
    BrowserKey(Qt::Key_F12);
    Settle();
    EXPECT_EQ(ViewMode, View::PictureViewer);
    EXPECT_EQ(Viewer().Tag, ViewerOrigin::Browser);
    EXPECT_EQ(Viewer().PictureNo, c.Opened);
    EXPECT_EQ(ShownPicture(), c.Opened);
    // After the switch, the browser's loader is either absent or idle.
    EXPECT_TRUE(!Browser().Loader || Browser().Loader->Idle());
}

// The picture under a hover is (page-1)*20+cell+1. With 30 pictures, page 2 cell 5 gives 26. With
// 25 pictures the same cell would be 26, which does not exist, so picture 1 opens. Page 1 cell 19
// gives 20, and with no hover picture 1 opens.
INSTANTIATE_TEST_SUITE_P(Cells, FullScreenFromBrowserTest,
                         testing::Values(HotCellCase{"BeforeAnyHoverThePictureOne", 30, 0, 0, 1},
                                         HotCellCase{"CellFiveOfPageTwo", 30, 2, 5, 26},
                                         HotCellCase{"CellFiveOfPageTwoPastTheEnd", 25, 2, 5, 1},
                                         HotCellCase{"LastCellOfPageOne", 25, 1, 19, 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ThumbnailBrowserTest, BadPreviewsLeaveEmptyCellsThatAreNotTriedAgain) {
    // SmallPIC2 is dropped, SmallPIC3 becomes 3000 noise bytes, and SmallPIC4 becomes two leading
    // bytes, an EXIF segment and 300 noise bytes. Cells 1 to 3 are therefore expected to stay
    // blank.
    Album album = Without(ViewsAlbum(), "SmallPIC2.jpg");
    album = Replace(album, "SmallPIC3.jpg", NoiseBytes(3000));
    Bytes turnedNoise = {0xFF, 0xD8};
    const Bytes exif = ExifSegment(6, "", ""), noise = NoiseBytes(300);
    turnedNoise.insert(turnedNoise.end(), exif.begin(), exif.end());
    turnedNoise.insert(turnedNoise.end(), noise.begin(), noise.end());
    album = Replace(album, "SmallPIC4.jpg", turnedNoise);
    ToBrowser(6, Variant("bad-previews.kfa", album));
    EXPECT_EQ(Page(),
              (std::vector<int>{1, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Indices are zero-based here. A failed preview stays recorded as a null entry: Has is true
    // while Get gives nullptr.
    for (int k : {1, 2, 3}) {
        EXPECT_TRUE(Browser().PicRecs.Has(k)) << k;
        EXPECT_EQ(Browser().PicRecs.Get(k), nullptr) << k;
    }
    // Shown again: nothing is left to make.
    BrowserKey(Qt::Key_F10);
    Key(Qt::Key_F11);
    SettleBrowser();
    // Only cell 4 is sampled after the round trip through the book.
    EXPECT_EQ(CellShows(4), 5);
}

TEST_F(ThumbnailBrowserTest, TheBookShowRunsOnAndIsAsItWasOnTheWayBack) {
    OpenViews(5);
    // Starts the book's show before switching to the thumbnails.
    book->NPlayClick();
    Key(Qt::Key_F11);
    EXPECT_TRUE(book->SlideShow.BookTimer.Enabled()) << "the hidden book keeps turning";
    BrowserKey(Qt::Key_F10);
    EXPECT_EQ(ViewMode, View::Book);
    EXPECT_EQ(ActiveCanvas, &book->GetCanvas());
    EXPECT_TRUE(book->SlideShow.BookTimer.Enabled());
    EXPECT_TRUE(book->NPlay->isChecked());
    SettleBrowser();  // it parks after the preview in hand

    // The second click stops the show, and a round trip through the browser must not restart it.
    book->NPlayClick();
    Key(Qt::Key_F11);
    BrowserKey(Qt::Key_F10);
    EXPECT_FALSE(book->SlideShow.BookTimer.Enabled());
    EXPECT_FALSE(book->NPlay->isChecked());
}

TEST_F(ThumbnailBrowserTest, WithoutPicturesTheFirstPageIsEmpty) {
    OpenViews(0);
    // With no pictures, the browser is shown directly rather than through F11.
    Browser().ShowBrowser();
    SettleBrowser();
    EXPECT_EQ(Counter(), QStringLiteral("1/0"));
    EXPECT_TRUE(Browser().lblDown->isHidden());
    EXPECT_FALSE(Browser().NDownPage->isEnabled());
    // The down link, full screen and a cell click are all called directly, and none of them may
    // change the page or open a picture.
    Browser().lblDownClick();
    Browser().NAllScreenClick();
    Browser().CellClick(0);
    EXPECT_EQ(Browser().ThumbPage.load(), 1);
    EXPECT_EQ(Page(), std::vector<int>(20, 0));
    EXPECT_EQ(Viewer().HasPicture, 0);
}

TEST_F(ThumbnailBrowserTest, MenuCaptionsIconsAndKeys) {
    ToBrowser(3);
    // Empty strings stand for the menu entries that carry no text.
    const std::vector<QString> chinese = {"相册浏览", "全屏浏览", "", "上一个", "下一个",
                                          "",         "配置",     "", "退出"};
    std::vector<QString> texts;
    for (const QAction* action : Browser().PopupMenu->actions())
        texts.push_back(action->text());
    EXPECT_EQ(texts, chinese);
    EXPECT_FALSE(Browser().NAlbumRowse->icon().isNull());
    // A right-button press on a cell opens the popup, and hiding it leaves the browser in front.
    Mouse(Browser().Cells[4], QEvent::MouseButtonPress, 5, 5, Qt::RightButton);
    EXPECT_TRUE(Browser().PopupMenu->isVisible());
    Browser().PopupMenu->hide();
    EXPECT_EQ(ViewMode, View::Thumbnails);
    // The panel sits in the bottom-right corner.
    EXPECT_EQ(Browser().PnlBottom->geometry(), QRect(1024 - 425, 768 - 48, 425, 48));
}

}  // namespace
}  // namespace pagora
