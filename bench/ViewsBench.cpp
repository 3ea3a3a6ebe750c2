// The picture viewer and the thumbnail browser on a 1920 x 1080 screen.
//  1. Photos of 6000 x 4000: a Next step whose neighbour the loader has
//     delivered, from the key to the start of the transition (its first frame,
//     of a style drawn at random, included), beside one cold decode of the
//     photo into the screen (goal: at most a tenth of it).
//  2. The browser over 5000 pictures beside 40: a cold page change (to page
//     250, and to page 2) until the page is full, and the window thread's
//     longest pause meanwhile, beside one preview decode (goals: within 1.2
//     times the small album's; no pause as long as one decode).
//
//   build/bench/bench_views
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchTimer.h"
#include "OffscreenScreen.h"
#include "SyntheticPhoto.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumWriter.h"
#include "archive/HotSpotRecord.h"
#include "archive/MemberNames.h"
#include "archive/Stream.h"
#include "gfx/Orientation.h"
#include "gfx/PictureFile.h"
#include "platform/Globals.h"
#include "platform/Messages.h"
#include "views/BrowserGrid.h"
#include "views/TPicView.h"
#include "views/TfrmRowse.h"

using pagora::bench::BestMs;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void WriteAlbum(const std::string& path,
                const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    pagora::MemoryStream stream;
    pagora::AlbumWriter writer(stream, 0);
    int64_t number = 1;
    for (const auto& [name, bytes] : members)
        writer.Add(name, bytes, number++);
    writer.Finish();
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void Step(QWidget* viewer) {
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(viewer, &space);
}

void ViewerStep(const std::string& folder) {
    using namespace pagora;
    std::printf("Picture viewer, photos of 6000 x 4000 on a %d x %d screen\n", kScreenW, kScreenH);
    const std::vector<uint8_t> photo = EncodeJpeg(test::SyntheticPhoto(6000, 4000, 5), 90);
    const double cold = BestMs(
        [&] { DecodeUprightJpegToBox(photo, "PIC1.jpg", kScreenW, kScreenH, false, false); }, 3);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
    for (int k = 1; k <= 3; ++k)
        members.push_back({PictureName(k), photo});
    const std::string path = folder + "/photos.kfa";
    WriteAlbum(path, members);

    TPicView viewer(nullptr, 0, QStringLiteral("bench"), QString::fromStdString(path));
    viewer.SetPictureCount(3);
    viewer.Tag = ViewerOrigin::Book;
    viewer.ShowPicture(1);
    std::vector<double> steps;
    for (int run = 0; run < 15; ++run) {
        WaitUntil([&] { return viewer.Settled(); });
        const auto start = Clock::now();
        Step(&viewer);
        steps.push_back(Ms(Clock::now() - start));
    }
    WaitUntil([&] { return viewer.Settled(); });
    std::sort(steps.begin(), steps.end());
    std::printf("  one cold decode into the screen   %8.2f ms\n", cold);
    std::printf(
        "  Next, key to transition start     %8.2f ms (median of %zu random styles; best %.2f, "
        "worst %.2f)  = %.3f of the decode (goal <= 0.1)\n",
        steps[steps.size() / 2], steps.size(), steps.front(), steps.back(),
        steps[steps.size() / 2] / cold);
}

struct PageFill {
    double Change = 0;  // the page command itself
    double Filled = 0;  // until the loader has made the whole page
    double Pause = 0;   // the window thread's longest time away from its messages
};

PageFill BrowserPage(const std::string& path, int pictures, int toPage) {
    using namespace pagora;
    AlbumArchive archive(path, 0);
    TfrmRowse browser(nullptr, pictures, &archive);
    browser.ShowBrowser();
    WaitUntil([&] { return browser.Loader->Idle(); });
    browser.ThumbPage.store(toPage - 1);
    PageFill fill;
    const auto start = Clock::now();
    browser.lblDownClick();
    fill.Change = fill.Pause = Ms(Clock::now() - start);
    // The window thread's pauses are its turns at the messages (the cells'
    // repaints among them); the poll's own sleep is no pause.
    while (!browser.Loader->Idle()) {
        const auto turn = Clock::now();
        ProcessMessages();
        fill.Pause = std::max(fill.Pause, Ms(Clock::now() - turn));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    fill.Filled = Ms(Clock::now() - start);
    return fill;
}

void BrowserPages(const std::string& folder) {
    using namespace pagora;
    std::printf("Thumbnail browser on a %d x %d screen\n", kScreenW, kScreenH);
    const BrowserGrid grid(kScreenW, kScreenH, [](int pixels) { return pixels; });
    const QSize box = grid.PreviewBox();
    const std::vector<uint8_t> preview =
        EncodeJpeg(test::SyntheticPhoto(box.width(), box.height() * 3 / 4, 7), 80);
    const double decode = BestMs(
        [&] {
            DecodeUprightJpegToBox(preview, "SmallPIC1.jpg", box.width(), box.height(), false,
                                   false);
        },
        9);
    for (int count : {40, 5000}) {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
        for (int k = 1; k <= count; ++k)
            members.push_back({SmallPictureName(k), preview});
        WriteAlbum(folder + "/previews" + std::to_string(count) + ".kfa", members);
    }
    const auto best = [&](int count, int page) {
        PageFill best{1e300, 1e300, 1e300};
        for (int run = 0; run < 7; ++run) {
            const PageFill f =
                BrowserPage(folder + "/previews" + std::to_string(count) + ".kfa", count, page);
            best.Change = std::min(best.Change, f.Change);
            best.Filled = std::min(best.Filled, f.Filled);
            best.Pause = std::min(best.Pause, f.Pause);
        }
        return best;
    };
    const PageFill small = best(40, 2), large = best(5000, 250);
    std::printf("  one preview decode (%d x %d box)   %8.2f ms\n", box.width(), box.height(),
                decode);
    std::printf(
        "  40 pictures, page 2:     command %6.2f ms, filled %8.2f ms, longest pause %6.2f ms\n",
        small.Change, small.Filled, small.Pause);
    std::printf(
        "  5000 pictures, page 250: command %6.2f ms, filled %8.2f ms, longest pause %6.2f ms\n",
        large.Change, large.Filled, large.Pause);
    std::printf(
        "  large / small filled %.2f (goal <= 1.2); longest pause / one decode %.2f (goal < 1)\n",
        large.Filled / small.Filled, std::max(small.Pause, large.Pause) / decode);
}

}  // namespace

int main(int argc, char** argv) {
    const QString config = pagora::bench::UseOffscreenScreen("bench-views", kScreenW, kScreenH);
    QApplication app(argc, argv);
    const QString folder = QDir::tempPath() + "/bench-views";
    QDir().mkpath(folder);
    BrowserPages(folder.toStdString());
    ViewerStep(folder.toStdString());
    QDir(folder).removeRecursively();
    QFile::remove(config);
    return 0;
}
