// The real viewer against albums built to exhaust it, and against signals:
// each run ends by itself, within a bounded memory, leaving no work folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImageWriter>
#include <csignal>
#include <string>
#include <vector>

#include "BookWindow.h"
#include "archive/AlbumProfile.h"
#include "archive/HotSpotRecord.h"
#include "archive/LittleEndian.h"
#include "archive/MemberNames.h"
#include "gfx/PictureFile.h"

namespace pagora {
namespace {

using namespace test;

constexpr int kPages = 6;

// Far above what the base album needs (under 100 MB), far below what the
// unbounded decoders took (gigabytes).
constexpr int64_t kPeakKb = 600 * 1024;

// A colour progressive picture declaring 16384 x 16384 pixels with its first
// scan repeated 500 times, a few KB in all.
Bytes ProgressiveBomb() {
    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(Plain(16, 16, qRgb(90, 120, 200))))
        throw std::runtime_error("Qt cannot write a progressive JPEG");
    return DeclaredProgressive(Bytes(written.begin(), written.end()), 16384, 16384, 500);
}

// Tens of thousands of hot spots behind a count that claims two billion.
Bytes HotSpotBomb() {
    HotSpotRecord spot;
    spot.Width = spot.Height = 1;
    spot.Description = std::string(255, 'x');
    Bytes bytes = WriteHotSpots(std::vector<HotSpotRecord>(20000, spot));
    StoreI32(bytes.data(), INT32_MAX);
    return bytes;
}

class HostileRunTest : public ViewerTest {
  protected:
    static void SetUpTestSuite() {
        MakeBaseAlbum();
        Album album = *base_;
        for (int page = 1; page <= kPages; ++page) {
            album =
                Put(album, PagePictureName(page), EncodeJpeg(Plain(64, 48, PageColour(page)), 90));
            album = Put(album, PageInfoName(page), HotSpotBomb());
        }
        album = Put(album, PagePictureName(3), ProgressiveBomb());
        ProfileMember profile = ReadProfile(Find(kProfileMember));
        profile.Profile.PageCount = kPages;
        album = With(album, kProfileMember, WriteProfile(profile));
        WriteAlbum(Path("bombs.kfa"), album);
    }
    static void TearDownTestSuite() { DropBaseAlbum(); }
};

// Each mouse move reads the parsed hot spots; the bomb page shows paper.
TEST_F(HostileRunTest, ReadingThroughHotSpotAndPictureBombsEnds) {
    Launch launch;
    launch.Then = "read";
    launch.Settings = "[Test album]\nTurnTime=40\n";
    const ViewerRun run = Open(Path("bombs.kfa"), launch);
    ExpectCleanEnd(run);
    EXPECT_EQ(run.Process.Status, 0) << run.Log();
    EXPECT_EQ(run.Values("read").size(), 3u) << run.Log();
    EXPECT_LT(run.Process.PeakKb, kPeakKb);
    ExpectNoWorkFolderLeft(run);
}

// The book's own pictures are refused as undecodable ones are, at once.
TEST_F(HostileRunTest, ProgressiveBombBookPicturesAreRefused) {
    for (const char* member : {"Cover.jpg", "CoverBack.jpg", "back.jpg"}) {
        SCOPED_TRACE(member);
        const ViewerRun run = Open(Variant(std::string("bomb-") + member + ".kfa",
                                           With(*base_, member, ProgressiveBomb())));
        ExpectCleanEnd(run);
        EXPECT_NE(run.Process.Status, 0) << run.Log();
        const auto messages = run.Values("message");
        ASSERT_EQ(messages.size(), 1u) << run.Log();
        EXPECT_NE(messages[0].find(member), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("coefficients"), std::string::npos) << messages[0];
        EXPECT_LT(run.Process.PeakKb, kPeakKb);
    }
}

struct SignalCase {
    const char* Name;
    int Signal;
    const char* Then;  // what the book is doing when the signal comes
};

class StopSignalTest : public ViewerTest, public testing::WithParamInterface<SignalCase> {
  protected:
    // With music, so that the run has a work folder to remove.
    static void SetUpTestSuite() {
        MakeBaseAlbum();
        ProfileMember profile = ReadProfile(Find(kProfileMember));
        profile.Profile.MusicName = "tune.wav";
        Album album = With(*base_, kProfileMember, WriteProfile(profile));
        WriteAlbum(Path("music.kfa"), With(album, "tune.wav", ToneWav(5)));
    }
    static void TearDownTestSuite() { DropBaseAlbum(); }
};

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(SignalCase{"SIGTERM_idle", SIGTERM, ""},
                                         SignalCase{"SIGINT_idle", SIGINT, ""},
                                         SignalCase{"SIGHUP_idle", SIGHUP, ""},
                                         SignalCase{"SIGTERM_reading", SIGTERM, "read"},
                                         SignalCase{"SIGINT_in_the_views", SIGINT, "views"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Sent once the book is shown, with its music playing from the work folder,
// idle or in the middle of reading it through; the folder a killed run left
// is gone too.
TEST_P(StopSignalTest, EndsTheViewerAndRemovesItsWorkFolder) {
    const int signal = GetParam().Signal;
    bool sent = false;
    Launch launch;
    launch.Then = GetParam().Then;
    launch.Prepare = [&](const std::string& temp) {
        ASSERT_EQ(mkdir((temp + "/pagora-killed").c_str(), 0700), 0);
        WriteFile(temp + "/pagora-killed/.owner", {});
    };
    launch.WhileRunning = [&](int pid, const std::string& log) {
        if (!sent && log.find("painted") != std::string::npos) {
            sent = true;
            kill(pid, signal);
        }
    };
    const ViewerRun run = Open(Path("music.kfa"), launch);
    EXPECT_TRUE(sent) << run.Log();
    EXPECT_FALSE(run.Process.TimedOut) << run.Log();
    EXPECT_EQ(run.Process.Status, 128 + signal) << run.Log();
    EXPECT_EQ(run.Values("signal"), std::vector<std::string>{std::to_string(signal)}) << run.Log();
    EXPECT_FALSE(run.Has("exit")) << "no closing wipe";
    EXPECT_TRUE(run.Has("ended")) << run.Log();
    EXPECT_TRUE(std::any_of(run.TempEntries.begin(), run.TempEntries.end(),
                            [](const std::string& e) { return e.rfind("pagora-", 0) == 0; }))
        << "the run made no work folder";
    ExpectNoWorkFolderLeft(run);
}

}  // namespace
}  // namespace pagora
