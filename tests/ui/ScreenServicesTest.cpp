/*
 * Checks the screen services against Qt's application override cursor. SetScreenCursor and
 * ScreenCursor set and read a chosen shape. ShowCursor keeps a show count that blanks the cursor
 * while the count is below zero. Each WaitCursor shows the wait shape for its scope and puts the
 * chosen shape back when the scope ends, also when an exception unwinds it. The fixture requires
 * an empty override stack before each test and resets to the arrow after it, so every cursor test
 * starts and ends with no override. A last test checks that CaptureScreen returns a bitmap of the
 * screen's size in kBitmapFormat at pixel ratio 1.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

#include "gfx/Bitmap.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenCursor.h"

namespace pagora {
namespace {

// The override cursor's shape; Qt::ArrowCursor when there is none.
Qt::CursorShape Shown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // With no override Qt shows its default arrow, so the helper reports Qt::ArrowCursor and tests
    // can compare shapes without a null check.
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

class ScreenCursorTest : public testing::Test {
  protected:
    void SetUp() override {
        // These checks stop the test early if an earlier test left an override behind, because
        // every expectation below assumes an empty stack.
        ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
        ASSERT_EQ(ScreenCursor(), Qt::ArrowCursor);
    }
    void TearDown() override {
        SetScreenCursor(Qt::ArrowCursor);
        // Nothing of ours is left on Qt's override stack.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
};

TEST_F(ScreenCursorTest, SetsAndRestoresTheApplicationCursor) {
    SetScreenCursor(Qt::PointingHandCursor);
    EXPECT_EQ(ScreenCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(Shown(), Qt::PointingHandCursor);
    SetScreenCursor(Qt::DragMoveCursor);
    EXPECT_EQ(Shown(), Qt::DragMoveCursor);
    SetScreenCursor(Qt::ArrowCursor);
    // Choosing the arrow removes the override altogether rather than pushing an arrow shape.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenCursorTest, ShowCountHidesBelowZero) {
    // Each call returns the new count: false subtracts one and true adds one, so from 0 the calls
    // false, false, true, true give -1, -2, -1, 0.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(Shown(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(false), -2);
    SetScreenCursor(Qt::WaitCursor);  // still hidden
    EXPECT_EQ(Shown(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_EQ(Shown(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(true), 0);
    // Back at 0 the shape chosen while hidden appears, so SetScreenCursor records a shape even
    // while the blank one is shown.
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    SetScreenCursor(Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The count may rise above zero, and with the arrow chosen neither 1 nor the return to 0
    // pushes anything.
    EXPECT_EQ(ShowCursor(true), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShowCursor(false), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenCursorTest, WaitCursorNestsAndRestores) {
    SetScreenCursor(Qt::PointingHandCursor);
    {
        WaitCursor outer;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            WaitCursor inner;
            EXPECT_EQ(Shown(), Qt::WaitCursor);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    // Leaving both scopes restores the shape chosen before the outer one, not the arrow, so each
    // WaitCursor remembers the shape in force when it was made.
    EXPECT_EQ(ScreenCursor(), Qt::PointingHandCursor);
    EXPECT_EQ(Shown(), Qt::PointingHandCursor);
    SetScreenCursor(Qt::ArrowCursor);
    { WaitCursor wait; }
    // A WaitCursor over the arrow leaves no override behind once it ends.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenCursorTest, WaitCursorRestoresOnException) {
    auto work = [] {
        WaitCursor wait;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        throw std::runtime_error("failed");
    };
    EXPECT_THROW(work(), std::runtime_error);
    EXPECT_EQ(ScreenCursor(), Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScreenCursorTest, WaitCursorWhileHidden) {
    EXPECT_EQ(ShowCursor(false), -1);
    {
        WaitCursor wait;
        // Below zero the wait shape stays invisible, and raising the count to 0 inside the scope
        // shows it at once.
        EXPECT_EQ(Shown(), Qt::BlankCursor);
        EXPECT_EQ(ShowCursor(true), 0);
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ScreenCapture, TheScreenSizeAsABitmap) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    for (const QColor fill : {QColor(Qt::black), QColor(40, 90, 160)}) {
        QImage capture = CaptureScreen(fill);
        EXPECT_EQ(capture.size(), screen->size());
        EXPECT_EQ(capture.format(), kBitmapFormat);
        EXPECT_EQ(capture.devicePixelRatio(), 1.0);
        // Pixel contents are only checked on the offscreen platform, where the whole capture must
        // equal the fill; elsewhere only size, format and ratio are compared.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // The offscreen platform gives nothing to capture: the fill.
            for (int y = 0; y < capture.height(); ++y)
                for (int x = 0; x < capture.width(); ++x)
                    ASSERT_EQ(capture.pixel(x, y), fill.rgb()) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace pagora
