// Runs of the viewer without a person, for tests and benchmarks: a whole
// reading of the book, or a walk through the other views, each ending with
// Esc at a moment that tests stopping in the middle of work.
#include "app/BookWalks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <string>

#include "book/TVudadezEroz.h"
#include "book/ViewSwitch.h"
#include "platform/Automation.h"
#include "platform/Globals.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

namespace pagora {

namespace {

void PressKey(QWidget* window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
}

// The view in front, as the walk's lines write it.
std::string Mode() {
    return std::to_string(static_cast<int>(ViewMode));
}

void PostEscape(QObject* window) {
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// The pointer over the corners, the pictures, the stacks and past the book,
// resting long enough at each for the balloon.
void HoverSpread(TVudadezEroz& book) {
    const BookLayout& b = book.Layout();
    const int y = b.PageY + b.PageHeight / 2;
    const int picY = b.PageY + b.PicY + b.PicHeight / 2;
    const int points[][2] = {{b.LeftPageX + 8, y},
                             {b.RightPageX + b.PageWidth - 8, y},
                             {b.LeftPageX + b.LeftPicX + b.PicWidth / 2, picY},
                             {b.RightPageX + b.RightPicX + b.PicWidth / 2, picY},
                             {b.RightPageX + b.PageWidth + book.Turn.RightStack / 2, y},
                             {b.LeftPageX - book.Turn.LeftStack / 2, y},
                             {0, 0},
                             {b.ScreenW - 1, b.ScreenH - 1}};
    for (const auto& [x, yy] : points) {
        book.PointAt(x, yy);
        if (book.BookHint)
            for (int tick = 0; tick < 12; ++tick)
                book.BookHint->Tick();
    }
}

// Every spread turned to forward and back, the pointer over each, jumps along
// both stacks, and Esc in the middle of a last turn.
void ReadThrough(TVudadezEroz& book) {
    const TVudadezEroz::TurnState& turn = book.Turn;
    int turns = 0;
    HoverSpread(book);
    while (turn.CurrentPage <= turn.PageCount && turn.PageCount > 0 && !book.Exiting()) {
        book.lblDownClick();
        HoverSpread(book);
        ++turns;
    }
    automation::Record("read forward " + std::to_string(turns) + " " +
                       std::to_string(turn.CurrentPage));
    turns = 0;
    while (turn.CurrentPage > 0 && !book.Exiting()) {
        book.lblUPClick();
        HoverSpread(book);
        ++turns;
    }
    automation::Record("read back " + std::to_string(turns) + " " +
                       std::to_string(turn.CurrentPage));

    // Jumps: out along the right stack, back along the left one.
    book.lblDownClick();
    const BookLayout& b = book.Layout();
    const int y = b.PageY + b.PageHeight / 2;
    book.PressAt(Qt::LeftButton, b.RightPageX + b.PageWidth + turn.RightStack - 1, y);
    const int forward = turn.CurrentPage;
    book.PressAt(Qt::LeftButton, b.LeftPageX - turn.LeftStack, y);
    automation::Record("read jumps " + std::to_string(forward) + " " +
                       std::to_string(turn.CurrentPage));

    // Esc while the page is in the air ends the program at once.
    PostEscape(&book);
    book.lblDownClick();
}

// The picture viewer and its steps, the thumbnail browser and its pages, a
// picture opened from a cell, back to the book, and Esc while both loaders work.
void WalkViews(TVudadezEroz& book) {
    TPicView* viewer = PicViewForm;
    TfrmRowse* browser = RowseForm;
    if (viewer == nullptr || browser == nullptr || book.PictureCount() == 0) {
        automation::Record("views none");
        book.NExitClick();
        return;
    }
    const auto ending = [viewer] { return viewer->Closing(); };
    const auto settle = [&] {
        WaitUntil([&] { return ending() || viewer->Settled(); });
        WaitUntil([&] { return ending() || !browser->Loader || browser->Loader->Idle(); });
    };
    const auto shown = [viewer] { return std::to_string(viewer->PictureNo); };
    // Every frame of each transition, without the pause between them.
    viewer->PicShow->SetDelay(0);

    PressKey(&book, Qt::Key_F12);
    settle();
    std::string line = "views open " + shown() + " mode " + Mode();
    automation::Record(line);
    line = "views steps";
    for (int i = 0; i <= book.PictureCount() && !ending(); ++i) {
        PressKey(viewer, Qt::Key_Space);
        settle();
        line += " " + shown();
    }
    for (int i = 0; i < 2 && !ending(); ++i) {
        PressKey(viewer, Qt::Key_PageUp);
        settle();
        line += " " + shown();
    }
    automation::Record(line);

    PressKey(viewer, Qt::Key_F11);
    settle();
    line = "views browser mode " + Mode() + " " + browser->lblTotalPage->text().toStdString();
    browser->lblDownClick();
    settle();
    line += " " + browser->lblTotalPage->text().toStdString();
    browser->lblUpClick();
    settle();
    line += " " + browser->lblTotalPage->text().toStdString();
    automation::Record(line);

    const int cell = std::min(1, book.PictureCount() - 1);
    browser->CellMouseMove(cell);
    browser->CellClick(cell);
    settle();
    automation::Record("views cell " + shown() + " mode " + Mode());
    PressKey(viewer, Qt::Key_F10);
    automation::Record("views back mode " + Mode());

    // Esc reaches the viewer while it waits for its loader and the browser's
    // loader makes the second page.
    PressKey(&book, Qt::Key_F11);
    browser->lblDownClick();
    PostEscape(viewer);
    browser->CellClick(0);
}

// The view drawn as it shows, without the toolbar, then held until the
// driver lets the next step through; false when the program ends meanwhile.
bool Hold(QWidget& view, const char* name, int step) {
    view.grab().toImage().save(
        QString::fromStdString(automation::FileBeside(std::string(".") + name + ".png")));
    automation::Record(std::string("tour ") + name);
    QEventLoop loop;
    bool let = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (automation::StepsLetThrough() >= step) {
            let = true;
            loop.quit();
        }
    });
    poll.start(20);
    // Ending the program ends this loop too.
    loop.exec();
    return let;
}

// Each view held in turn for a look from outside, then Esc.
void Tour(TVudadezEroz& book) {
    if (!Hold(book, "book", 1))
        return;
    TPicView* viewer = PicViewForm;
    TfrmRowse* browser = RowseForm;
    if (viewer == nullptr || browser == nullptr || book.PictureCount() == 0) {
        PostEscape(&book);
        return;
    }
    PressKey(&book, Qt::Key_F12);
    WaitUntil([&] { return viewer->Closing() || viewer->Settled(); });
    if (!Hold(*viewer, "viewer", 2))
        return;
    PressKey(viewer, Qt::Key_F11);
    WaitUntil([&] { return !browser->Loader || browser->Loader->Idle(); });
    if (!Hold(*browser, "browser", 3))
        return;
    PostEscape(browser);
}

}  // namespace

void AutomateBook(TVudadezEroz& book) {
    book.Painted = [&book] {
        automation::Record("painted " + std::to_string(automation::Elapsed()));
        if (const std::string path = automation::SnapshotPath(); !path.empty())
            book.GetCanvas().Image().save(QString::fromStdString(path));
        const std::string then = automation::Then();
        if (then == "escape")
            PostEscape(&book);
        else if (then == "read")
            QTimer::singleShot(0, &book, [&book] { Guarded([&book] { ReadThrough(book); }); });
        else if (then == "views")
            QTimer::singleShot(0, &book, [&book] { Guarded([&book] { WalkViews(book); }); });
        else if (then == "tour")
            QTimer::singleShot(0, &book, [&book] { Guarded([&book] { Tour(book); }); });
    };
}

}  // namespace pagora
