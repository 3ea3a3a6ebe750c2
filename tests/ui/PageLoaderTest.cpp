/*
 * Checks the background loader that decodes page pictures and hot-spot records from an album on
 * disk into a four-slot page cache, reporting each delivery as a slot and a page. The Loader
 * fixture writes the album, opens it, starts the thread on its cache at a target size and records
 * deliveries in the order they arrive. Its Queue waits for idle before each request, as the window
 * does, while direct Request calls land during a running job. The tests cover slot placement,
 * missing and damaged members, merging of requests made during a job, many rapid requests, and
 * destruction mid-job.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ViewerHarness.h"
#include "archive/AlbumArchive.h"
#include "archive/HotSpotRecord.h"
#include "archive/MemberNames.h"
#include "book/LoadThread.h"
#include "gfx/PictureFile.h"
#include "platform/Messages.h"

namespace pagora {
namespace {

using test::Album;
using test::Bytes;
using test::Plain;
using test::TempDir;
using test::TextBytes;

// A flat page colour per page number, far apart so JPEG keeps them apart.
QRgb PageColour(int page) {
    // Page 2, for example, gives qRgb(140, 84, 150): 140, then 340 % 256, then 150.
    return qRgb((page * 70) % 256, (page * 150 + 40) % 256, (page * 30 + 90) % 256);
}

// One hot spot per page, its left edge the page number.
Bytes PageSpots(int page) {
    // Only Left is set, so a parsed record can be traced back to its page by that one field.
    HotSpotRecord spot;
    spot.Left = page;
    return WriteHotSpots({spot});
}

// The slot's parsed hot spots are those of the page.
bool SpotsOf(const PageSlot& slot, int page) {
    // Info is tested first because a page with no hot-spot member leaves it empty. A page's list
    // must hold exactly one record.
    return slot.Info && slot.Info->size() == 1 && slot.Info->front().Left == page;
}

// Pages are numbered from 1. Each page adds a picture member and a hot-spot member, and JPEG
// quality 95 keeps the centre colour within Holds' tolerance.
Album Pages(int count, int size = 64) {
    Album album;
    for (int page = 1; page <= count; ++page) {
        album.push_back(
            {PagePictureName(page), EncodeJpeg(Plain(size, size, PageColour(page)), 95), 0});
        album.push_back({PageInfoName(page), PageSpots(page), 0});
    }
    return album;
}

// A loader over an album written to disk, and what it delivered, in order.
class Loader {
  public:
    // Waiting for idle here means every test starts with no pending work. The 40 x 30 default is
    // the size Holds expects.
    explicit Loader(const Album& album, int width = 40, int height = 30) {
        test::WriteAlbum(dir_.File("pages.kfa"), album);
        archive_ = AlbumArchive::OpenAt(dir_.File("pages.kfa"), 0);
        thread_ = std::make_unique<TLoadThread>(*archive_, cache, width, height);
        // Deliveries are recorded in the order the callback fires, which is what the Deliveries
        // comparisons check.
        thread_->Delivered = [this](int slot, int64_t page) {
            deliveries.emplace_back(slot, page);
        };
        WaitIdle();
    }
    void WaitIdle() {
        ASSERT_TRUE(WaitUntil([this] { return thread_->Idle(); }, thread_.get()));
    }
    // The window's way: wait until idle, then ask.
    void Queue(int page, PageDirection direction) {
        WaitIdle();
        thread_->Request(page, direction);
    }
    TLoadThread& Thread() { return *thread_; }
    bool Holds(int slot, int page) const {
        // The centre pixel (20, 15) is compared with a tolerance of 6 to allow for JPEG error.
        const QImage& picture = cache[slot].Picture;
        return picture.size() == QSize(40, 30) &&
               test::Near(picture.pixel(20, 15), PageColour(page), 6) && SpotsOf(cache[slot], page);
    }

    // Slots are indexed 0 to 3. A forward request for page p fills slot 3 with p and slot 2 with p
    // - 1; a backward one fills slots 1 and 0.
    PageSlot cache[4];
    std::vector<std::pair<int, int64_t>> deliveries;

  private:
    TempDir dir_;
    std::unique_ptr<AlbumArchive> archive_;
    std::unique_ptr<TLoadThread> thread_;
};

using Deliveries = std::vector<std::pair<int, int64_t>>;
constexpr PageDirection kForward = PageDirection::Forward, kBackward = PageDirection::Backward;

// Queue(2, forward) delivers {3, 2} before {2, 1}: the right page comes first.
TEST(PageLoaderTest, JobsFillTheirSlotsRightPageFirst) {
    Loader loader(Pages(6));
    EXPECT_TRUE(loader.Thread().Idle());
    loader.Queue(2, kForward);
    EXPECT_FALSE(loader.Thread().Idle()) << "a request is work from the moment it is made";
    loader.WaitIdle();
    EXPECT_EQ(loader.deliveries, (Deliveries{{3, 2}, {2, 1}}));
    EXPECT_TRUE(loader.Holds(3, 2));
    EXPECT_TRUE(loader.Holds(2, 1));
    EXPECT_EQ(loader.cache[3].Picture.format(), kBitmapFormat);

    loader.Queue(2, kBackward);
    loader.Queue(6, kForward);
    loader.WaitIdle();
    EXPECT_EQ(loader.deliveries, (Deliveries{{3, 2}, {2, 1}, {1, 2}, {0, 1}, {3, 6}, {2, 5}}));
    EXPECT_TRUE(loader.Holds(1, 2));
    EXPECT_TRUE(loader.Holds(0, 1));
    EXPECT_TRUE(loader.Holds(3, 6));
}

TEST(PageLoaderTest, MissingMembersLeaveSlotsOrHotSpotsEmpty) {
    // Five pages: the spread beyond the last has no right page.
    Album album = test::Without(Pages(5), PageInfoName(3));
    album.push_back({PageInfoName(9), {}, 0});
    album.push_back({PagePictureName(9), EncodeJpeg(Plain(8, 8, PageColour(9)), 90), 0});
    Loader loader(album);
    loader.Queue(4, kForward);
    loader.Queue(6, kForward);
    loader.WaitIdle();
    // With five pages, page 6 does not exist, so the request for 6 delivers only {2, 5}.
    EXPECT_EQ(loader.deliveries, (Deliveries{{3, 4}, {2, 3}, {2, 5}}));
    EXPECT_TRUE(loader.Holds(3, 4)) << "the missing page 6 leaves the slot as it was";
    EXPECT_TRUE(loader.Holds(2, 5));

    loader.Queue(4, kForward);
    loader.WaitIdle();
    EXPECT_FALSE(loader.cache[2].Info) << "page 3 has no hot-spot member";
    EXPECT_FALSE(loader.cache[2].Picture.isNull());

    loader.Queue(10, kForward);   // a member of zero length
    // Pages -2 and -3 do not exist, so the last delivery is still page 9 and slot 0 stays null.
    loader.Queue(-2, kBackward);  // before the first spread: nothing at all
    loader.WaitIdle();
    ASSERT_TRUE(loader.cache[2].Info);
    EXPECT_TRUE(loader.cache[2].Info->empty());
    EXPECT_EQ(loader.deliveries.back(), std::make_pair(2, int64_t{9}));
    EXPECT_TRUE(loader.cache[0].Picture.isNull());
}

// Page 2 holds text bytes and page 1 is cut to a third of its length; neither decodes.
TEST(PageLoaderTest, ACorruptPageIsBarePaperAndTheLoaderGoesOn) {
    Album album = Pages(4);
    album = test::With(album, PagePictureName(2), TextBytes("not a picture at all"));
    Bytes truncated = album[0].Content;  // page 1
    truncated.resize(truncated.size() / 3);
    album = test::With(album, PagePictureName(1), truncated);
    Loader loader(album);
    loader.Queue(4, kForward);
    loader.Queue(2, kForward);
    loader.WaitIdle();
    EXPECT_TRUE(loader.cache[3].Picture.isNull()) << "a page that does not decode shows paper";
    EXPECT_TRUE(SpotsOf(loader.cache[3], 2)) << "its hot spots still come";
    loader.Queue(4, kForward);
    loader.WaitIdle();
    EXPECT_TRUE(loader.Holds(3, 4));
    EXPECT_TRUE(loader.Thread().FailureMessage().empty());
    EXPECT_FALSE(loader.Thread().Finished());
}

// While the job for 2 runs, two requests arrive; only the later one (8, backward) is served,
// filling slots 1 and 0 with pages 8 and 7.
TEST(PageLoaderTest, OnlyTheNewestOfTheRequestsMadeDuringAJobIsServed) {
    Loader loader(Pages(8));
    loader.Queue(2, kForward);
    // Once the job has started, its first delivery needs this thread, so it
    // cannot finish before the next two requests are in.
    while (!loader.Thread().Serving())
        std::this_thread::yield();
    loader.Thread().Request(4, kForward);
    loader.Thread().Request(8, kBackward);
    loader.WaitIdle();
    EXPECT_EQ(loader.deliveries, (Deliveries{{3, 2}, {2, 1}, {1, 8}, {0, 7}}));
}

TEST(PageLoaderTest, NoWakeUpIsLostUnderManyQuickRequests) {
    Loader loader(Pages(8, 8), 4, 4);
    // The fixed seed makes the run repeatable; requested pages are always even, from 2 to 8.
    std::mt19937 random(7);
    int last = 0;
    for (int i = 0; i < 2000; ++i) {
        last = 2 * int(random() % 4 + 1);
        const PageDirection direction = random() % 2 ? kForward : kBackward;
        if (random() % 3 == 0)
            loader.Queue(last, direction);  // after the last job
        else
            loader.Thread().Request(last, direction);  // while it may still run
        if (random() % 5 == 0)
            ProcessMessages();
        if (i % 500 == 0)
            loader.WaitIdle();
    }
    loader.WaitIdle();
    ASSERT_GE(loader.deliveries.size(), 2u);
    // The last delivery of a request is its left page, so the newest request for page last ends
    // with last - 1.
    EXPECT_EQ(loader.deliveries.back().second, last - 1);
    EXPECT_TRUE(loader.Thread().Idle());
}

TEST(PageLoaderTest, ALoaderStoppedInTheMiddleOfAJobEnds) {
    // 512-pixel pictures make the job slow enough that reset comes while it runs. The test passes
    // if destruction returns.
    auto loader = std::make_unique<Loader>(Pages(4, 512));
    loader->Thread().Request(2, kForward);
    loader->Thread().Request(4, kForward);
    loader.reset();  // serves the pending delivery while it waits
}

}  // namespace
}  // namespace pagora
