// The floating toolbar over the real book: its tabs cut from the window, the
// shape each view switch gives it, its buttons by view, its hints, and the
// exit and minimise it offers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "BookWindow.h"
#include "archive/HotSpotRecord.h"
#include "book/ViewSwitch.h"
#include "platform/Globals.h"
#include "platform/MenuIcons.h"
#include "platform/Messages.h"
#include "platform/Stage.h"
#include "platform/ToolbarPictures.h"
#include "shell/TPaintBoxXp.h"
#include "shell/TfrmToolbar.h"
#include "shell/ToolbarShape.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {
namespace {

using namespace test;

// One probe point, with whether it falls inside the left tab and inside the right tab.
struct MaskPoint {
    const char* Name;
    QPoint At;
    bool Left;   // inside with the left tab shown
    bool Right;  // inside the right tab, on a screen 1024 wide
};

class ToolbarMask : public testing::TestWithParam<MaskPoint> {};

// ToolbarRegion takes (left tab, right tab, screen width). A point must be inside the region with
// both tabs exactly when it is in either tab, and inside each one-tab region only for its own tab.
TEST_P(ToolbarMask, PointsAreInsideTheirTabsOnly) {
    const MaskPoint& p = GetParam();
    EXPECT_EQ(ToolbarRegion(true, true, 1024).contains(p.At), p.Left || p.Right);
    EXPECT_EQ(ToolbarRegion(false, true, 1024).contains(p.At), p.Right);
    EXPECT_EQ(ToolbarRegion(true, false, 1024).contains(p.At), p.Left);
}

// With the screen width fixed at 1024, these points bound the tabs' shapes. The left strip holds
// (10, 10) but not (10, 21). The right curve holds (960, 2) but not (960, 15) or (950, 2). (600,
// 10), at the image on the right, lies in neither tab.
INSTANTIATE_TEST_SUITE_P(Toolbar, ToolbarMask,
                         testing::Values(MaskPoint{"LeftStrip", {10, 10}, true, false},
                                         MaskPoint{"BelowLeftStrip", {10, 21}, false, false},
                                         MaskPoint{"LeftCurve", {170, 5}, true, false},
                                         MaskPoint{"BelowLeftCurve", {170, 18}, false, false},
                                         MaskPoint{"PastLeftCurve", {186, 2}, false, false},
                                         MaskPoint{"RightStrip", {1010, 10}, false, true},
                                         MaskPoint{"RightCurve", {960, 2}, false, true},
                                         MaskPoint{"BelowRightCurve", {960, 15}, false, false},
                                         MaskPoint{"BeforeRightCurve", {950, 2}, false, false},
                                         MaskPoint{"ImageRight", {600, 10}, false, false}),
                         [](const testing::TestParamInfo<MaskPoint>& info) {
                             return std::string(info.param.Name);
                         });

// Each glyph is drawn at 16 and compared with every earlier one, so all pairs must differ. The
// exit and previous glyphs must match the menu icons pixel for pixel.
TEST(ToolbarGlyphs, NineDistinctGlyphsSharingTheMenusDrawings) {
    ASSERT_EQ(ToolbarGlyphs().size(), size_t(kToolbarGlyphCount));
    std::vector<QImage> glyphs;
    for (int i = 0; i < kToolbarGlyphCount; ++i) {
        glyphs.push_back(DrawToolbarGlyph(i, 16));
        EXPECT_FALSE(ToolbarGlyphs()[i].isNull()) << i;
        for (int k = 0; k < i; ++k)
            EXPECT_NE(glyphs[k], glyphs[i]) << k << " and " << i;
    }
    EXPECT_EQ(glyphs[kGlyphExit], DrawMenuIcon(kIconExit, 16));
    EXPECT_EQ(glyphs[kGlyphPrevious], DrawMenuIcon(kIconBack, 16));
    EXPECT_EQ(DrawToolbarPicture(ToolbarPicture::CoolBarLeft, ScreenScale(2)).size(),
              QSize(410, 52));
}

// Ignores its argument and writes an empty hot-spot record, so the suite's book has no hot spots.
Bytes NoSpots(int) {
    return WriteHotSpots({});
}

class ToolbarTest : public BookWindowTest {
  protected:
    // The six-page book is built once per suite, while the stage and toolbar are built again for
    // each test.
    static void SetUpTestSuite() { SetUpBook(6, NoSpots); }
    static void TearDownTestSuite() { TearDownBook(); }

    // As the program has them: the views pages of the one window, the
    // toolbar over them.
    void SetUp() override {
        ClearEndedLoops();
        stage = std::make_unique<Stage>();
        // The stage is the toolbar's parent, as the first view-switch test checks.
        toolbar = std::make_unique<TfrmToolbar>(stage.get());
        // The global ToolbarForm points at this toolbar while the test runs.
        ToolbarForm = toolbar.get();
        Open(6, 0);
    }
    void TearDown() override {
        BookWindowTest::TearDown();
        // The global is cleared and the toolbar is freed before its parent stage. Deleting a Qt
        // child detaches it from its parent, so the stage's later deletion does not free the
        // toolbar a second time. LanguageFlag is reset because a test below sets it to 1.
        ToolbarForm = nullptr;
        toolbar.reset();
        stage.reset();
        LanguageFlag = 0;
    }

    std::unique_ptr<Stage> stage;
    std::unique_ptr<TfrmToolbar> toolbar;
};

// What happens to the program's windows: each shown, activated, raised or
// lowered, by name.
class WindowWatch : public QObject {
  public:
    // The filter is installed application-wide for as long as the object lives, so each step's
    // watch sees only that step's events.
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    std::vector<std::string> Seen;

  protected:
    // Records top-level widgets that are shown, activated or reordered, as "ClassName type".
    // Returning false lets every event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
            (type == QEvent::Show || type == QEvent::WindowActivate ||
             type == QEvent::ZOrderChange))
            Seen.push_back(watched->metaObject()->className() + std::string(" ") +
                           std::to_string(int(type)));
        return false;
    }
};

int VisibleWindows() {
    int visible = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        visible += widget->isVisible();
    return visible;
}

// A lone key press is handled before the call returns, and no release is sent.
void Press(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Sends a left press, then a release, at the widget's centre. The buttons held are Left on the
// press and none on the release.
void Click(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

TEST_F(ToolbarTest, ViewSwitchesShowPagesOfTheOneWindowAndRaiseNone) {
    ASSERT_EQ(stage->CurrentPage(), book.get());
    ASSERT_NE(PicViewForm, nullptr);
    ASSERT_NE(RowseForm, nullptr);
    EXPECT_TRUE(stage->isVisible());
    EXPECT_EQ(VisibleWindows(), 1);
    EXPECT_EQ(toolbar->parentWidget(), stage.get());
    // Makes a step that presses k on whatever page is current when the step runs, not when the
    // table is built.
    const auto key = [this](int k) { return [this, k] { Press(stage->CurrentPage(), k); }; };
    struct Step {
        const char* What;
        std::function<void()> Do;
        QWidget* Page;
    };
    const std::vector<Step> steps = {
        {"F12 on the book", key(Qt::Key_F12), PicViewForm},
        {"the toolbar's thumbnails", [this] { toolbar->ToolButton8->click(); }, RowseForm},
        {"a click on a cell", [] { Click(RowseForm->Cells[0]); }, PicViewForm},
        {"the toolbar's album", [this] { toolbar->ToolButton7->click(); }, book.get()},
        {"F11 on the book", key(Qt::Key_F11), RowseForm},
        {"F10 in the browser", key(Qt::Key_F10), book.get()},
        // A key the window itself gets reaches the page shown.
        {"F11 to the window", [this] { Press(stage.get(), Qt::Key_F11); }, RowseForm},
    };
    // The active window is taken once, and no step may change it.
    const QWidget* active = QApplication::activeWindow();
    // The right tab's point is 14 pixels from the screen's right edge. The left tab's point must
    // reach the toolbar only while the viewer is in front.
    const QPoint rightTab(1024 - 14, 10), leftTab(10, 10);
    const auto onToolbar = [this](QPoint at) {
        QWidget* hit = stage->childAt(at);
        return hit != nullptr && (hit == toolbar.get() || toolbar->isAncestorOf(hit));
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        WindowWatch watch;
        // Each step must add no new top-level widget; the loop below checks this against the list
        // taken here.
        const QWidgetList before = QApplication::topLevelWidgets();
        step.Do();
        ProcessMessages();
        EXPECT_EQ(stage->CurrentPage(), step.Page);
        EXPECT_TRUE(step.Page->isVisible());
        EXPECT_EQ(step.Page->window(), stage.get());
        for (QWidget* page : {static_cast<QWidget*>(book.get()), static_cast<QWidget*>(PicViewForm),
                              static_cast<QWidget*>(RowseForm)})
            EXPECT_EQ(page->isVisible(), page == step.Page);
        EXPECT_EQ(stage->focusWidget(), step.Page);
        const bool viewer = step.Page == PicViewForm;
        EXPECT_EQ(ViewMode, viewer                   ? View::PictureViewer
                            : step.Page == RowseForm ? View::Thumbnails
                                                     : View::Book);
        // Each page is a Form, and the one in front must own the active canvas.
        EXPECT_EQ(ActiveCanvas, &static_cast<Form*>(step.Page)->GetCanvas());
        EXPECT_EQ(toolbar->mask(), ToolbarRegion(viewer, true, 1024));
        EXPECT_TRUE(onToolbar(rightTab));
        EXPECT_EQ(onToolbar(leftTab), viewer);
        EXPECT_TRUE(watch.Seen.empty()) << watch.Seen.front();
        EXPECT_EQ(VisibleWindows(), 1);
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_TRUE(before.contains(window)) << window->metaObject()->className();
        EXPECT_EQ(QApplication::activeWindow(), active);
    }
    // A key on the page shown is handled once, not again for its window.
    ShowBookView(*book);
    const int page = book->Turn.CurrentPage;
    Press(book.get(), Qt::Key_PageDown);
    EXPECT_EQ(book->Turn.CurrentPage, page + 2);
}

TEST_F(ToolbarTest, TheBookShowsItAndEachViewSwitchShapesIt) {
    EXPECT_TRUE(toolbar->Shown());
    EXPECT_EQ(toolbar->geometry(), QRect(0, 0, 1024, 23));
    EXPECT_EQ(toolbar->CoolbarRight->geometry(), QRect(1024 - 117, -4, 125, 28));
    EXPECT_EQ(toolbar->CoolBarLeft->geometry(), QRect(-6, -5, 205, 26));
    EXPECT_EQ(toolbar->ImageRight->geometry(), QRect(567, 0, 121, 27));
    // The right-hand image sits outside every part of the toolbar's mask.
    EXPECT_FALSE(toolbar->mask().intersects(toolbar->ImageRight->geometry()));
    EXPECT_FALSE(toolbar->LeftTab());
    EXPECT_EQ(toolbar->mask(), ToolbarRegion(false, true, 1024));

    Key(Qt::Key_F12);  // the book opens the picture viewer
    EXPECT_EQ(ViewMode, View::PictureViewer);
    EXPECT_TRUE(toolbar->LeftTab());
    EXPECT_TRUE(toolbar->RightTab());
    EXPECT_EQ(toolbar->mask(), ToolbarRegion(true, true, 1024));

    // ViewMode is set back to Book by assignment alone. F11 must still bring the thumbnails and
    // drop the left tab.
    ViewMode = View::Book;
    Key(Qt::Key_F11);  // the book's thumbnails
    EXPECT_EQ(ViewMode, View::Thumbnails);
    EXPECT_FALSE(toolbar->LeftTab());
    EXPECT_EQ(toolbar->mask(), ToolbarRegion(false, true, 1024));
}

TEST_F(ToolbarTest, PageButtonsActOnTheViewInFront) {
    ASSERT_EQ(book->Turn.CurrentPage, 0);
    // With no view in front, the page buttons do nothing.
    ViewMode = View::None;
    toolbar->ToolBtnDown->click();
    EXPECT_EQ(book->Turn.CurrentPage, 0) << "no view in front";
    ViewMode = View::Book;
    // In the book, each button moves one spread of two pages.
    toolbar->ToolBtnDown->click();
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    toolbar->ToolBtnDown->click();
    EXPECT_EQ(book->Turn.CurrentPage, 4);
    toolbar->ToolbtnUp->click();
    EXPECT_EQ(book->Turn.CurrentPage, 2);
    // The other views' commands are theirs; the book's spread stays.
    for (const View mode : {View::PictureViewer, View::Thumbnails}) {
        ViewMode = mode;
        toolbar->ToolBtnDown->click();
        toolbar->ToolbtnUp->click();
        EXPECT_EQ(book->Turn.CurrentPage, 2);
    }
}

TEST_F(ToolbarTest, NeitherTheOverlayNorItsButtonsTakeTheFocus) {
    EXPECT_FALSE(toolbar->isWindow());
    EXPECT_EQ(toolbar->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(toolbar->testAttribute(Qt::WA_ShowWithoutActivating));
    // The toolbar must hold ten tool buttons, and none of them may take the focus.
    const auto buttons = toolbar->findChildren<QToolButton*>();
    EXPECT_EQ(buttons.size(), 10);
    for (QToolButton* button : buttons)
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->toolTip().toStdString();
    book->activateWindow();
    book->setFocus();
    ProcessMessages();
    QWidget* focused = QApplication::focusWidget();
    ViewMode = View::Book;
    toolbar->ToolBtnDown->click();
    // Clicking a toolbar button leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_TRUE(toolbar->tbtnMagnifier->isCheckable());
    toolbar->tbtnMagnifier->click();
    EXPECT_TRUE(toolbar->MagnifierDown());
}

TEST_F(ToolbarTest, HintsInBothLanguagesKeepTheMagnifiersChinese) {
    const std::vector<std::tuple<QToolButton*, const char*, const char*>> hints = {
        {toolbar->ToolButton1, "最小化", "Minimized"},
        {toolbar->ToolButton2, "退出相册", "Exit"},
        {toolbar->ToolButton7, "相册浏览（F10）", "Album rowse(F10)"},
        {toolbar->ToolButton8, "缩略图浏览（F11）", "Small Pic Rowse(F11)"},
        {toolbar->tbtnMagnifier, "放大镜", "放大镜"},
        {toolbar->ToolbtnUp, "上一页（PgUp）", "Previous(PgUp)"},
        {toolbar->ToolBtnDown, "下一页（PgDn）", "Next(PgDn)"},
        {toolbar->ToolBtnPlay, "自动播放（Ctrl-P）", "Auto Play(Ctrl - P)"},
    };
    for (const auto& [button, chinese, english] : hints)
        EXPECT_EQ(button->toolTip().toStdString(), chinese);
    // The English hints are read from a second toolbar built after the flag is set; TearDown
    // resets the flag.
    LanguageFlag = 1;
    TfrmToolbar english;
    const std::vector<QToolButton*> buttons = {
        english.ToolButton1,   english.ToolButton2, english.ToolButton7, english.ToolButton8,
        english.tbtnMagnifier, english.ToolbtnUp,   english.ToolBtnDown, english.ToolBtnPlay};
    // The buttons are listed in the same order as hints, so index i pairs each button with its
    // English text.
    for (size_t i = 0; i < hints.size(); ++i)
        EXPECT_EQ(buttons[i]->toolTip().toStdString(), std::get<2>(hints[i]));
    // ToolButton4 is disabled and has no hint.
    EXPECT_FALSE(english.ToolButton4->isEnabled());
    EXPECT_TRUE(english.ToolButton4->toolTip().isEmpty());
}

TEST_F(ToolbarTest, ThePlayButtonShowsWhetherTheViewersShowRuns) {
    bool playing = false;
    int toggles = 0;
    // The book's commands are kept, and only the viewer's play and playing callbacks are replaced
    // by counters over the locals.
    ToolbarTargets targets = book->ToolbarCommands();
    targets.ViewerPlay = [&] {
        playing = !playing;
        ++toggles;
    };
    targets.ViewerPlaying = [&] { return playing; };
    toolbar->SetTargets(targets);
    toolbar->ToolBtnPlay->click();
    EXPECT_EQ(toggles, 1);
    // After the click, the button's checked state follows ViewerPlaying.
    EXPECT_TRUE(toolbar->ToolBtnPlay->isChecked());
    // Leaving the viewer stops its show; the next shape shows it off.
    playing = false;
    // SetToolbarShape with only the right tab reads the viewer's state again and unchecks the
    // button.
    toolbar->SetToolbarShape(false, true);
    EXPECT_FALSE(toolbar->ToolBtnPlay->isChecked());
}

TEST_F(ToolbarTest, ExitWipesTheViewInFrontAndEndsWithStatusZero) {
    Form mainForm;
    mainForm.show();
    // Exit works on the global MainForm and ActiveCanvas, so both are set to objects of this test
    // and cleared afterwards.
    MainForm = &mainForm;
    ActiveCanvas = &book->GetCanvas();
    // The click is queued to run once the loop below is running. Exit must end that loop with
    // status 0.
    QTimer::singleShot(0, [this] { toolbar->ToolButton2->click(); });
    QEventLoop loop;
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_FALSE(mainForm.isVisible());
    const QImage& screen = book->GetCanvas().Image();
    // Three points, the corners and the centre, must all be black after the wipe.
    for (const QPoint p : {QPoint(0, 0), QPoint(512, 384), QPoint(1023, 767)})
        EXPECT_EQ(screen.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    MainForm = nullptr;
    ClearEndedLoops();
}

TEST_F(ToolbarTest, MinimisingTakesTheOneWindowAndItsOverlay) {
    // Minimising acts on the stage, and the book stays one of its pages.
    toolbar->ToolButton1->click();
    ProcessMessages();
    EXPECT_TRUE(stage->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(book->window(), stage.get());
    // Showing the stage full screen again clears the minimised state and brings back the toolbar
    // and the book.
    stage->showFullScreen();
    ProcessMessages();
    EXPECT_FALSE(stage->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(book->isVisible());
}

}  // namespace
}  // namespace pagora
