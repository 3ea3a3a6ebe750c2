/*
 * Runs the kfa program's make, bundle and list commands as a child process and reads what they
 * write back through the archive readers. KfaMadeAlbum makes one album in SetUpTestSuite, from a
 * list file, a PNG on the command line and three music files. Each of its tests then checks one
 * part of that album: the profile and setup record, the music members, the picture sizes, the turn
 * sound, the page records and where the hot spots lie. KfaMake and KfaBundle give each test its
 * own temporary folder of small photos, to check usage errors (exit status 2 and no album left),
 * limits on texts and names, --no-pictures, and a viewer that carries an album. Album opens an
 * archive and throws on any missing member, so a lookup that fails stops the test with the
 * member's name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QImage>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

#include "ExifPhoto.h"
#include "TestFiles.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumProfile.h"
#include "archive/AlbumSetupInfo.h"
#include "archive/DateText.h"
#include "archive/Gbk.h"
#include "archive/HotSpotRecord.h"
#include "archive/LittleEndian.h"
#include "archive/MemberNames.h"
#include "gfx/PictureFile.h"

namespace pagora {
namespace {

using test::Bytes;
using test::ExifSegment;
using test::Jpeg;

// Three far-apart colours that Near, at 40 per channel, still tells apart after JPEG loss: kRed
// and kBlue differ by 200 in red and 190 in blue.
const QRgb kRed = qRgb(220, 20, 30);
const QRgb kBlue = qRgb(20, 40, 220);
const QRgb kGreen = qRgb(20, 170, 40);

// One fill leaves the image without edges, so a pixel sampled away from any border should decode
// close to the colour.
QImage Solid(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Upright: red above blue, 80 x 120. Stored turned a quarter counter-clockwise,
// which EXIF orientation 6 turns back.
QImage UprightTwoTone() {
    // Rows 0 to 59 stay red and the blue half starts at row 60; tests sample rows 10 and 110 to
    // stay clear of that edge.
    QImage picture = Solid(80, 120, kRed);
    for (int y = 60; y < 120; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, kBlue);
    return picture;
}

// Each channel is checked on its own rather than as a sum: (220,20,30) is near (200,50,30) at 40,
// but not near (150,20,30), whose red is off by 70.
bool Near(QRgb a, QRgb b, int tolerance = 40) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The expected value for a file time: localtime_r gives local calendar fields, with tm_year
// counted from 1900 and tm_mon from 0, hence the +1900 and +1. The result follows the time zone
// the test runs in.
double LocalTimeValue(time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return DateTimeValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec);
}

struct Album {
    // Offset 0 opens a plain album file, not one carried inside a bundle; the profile is read at
    // once so every test can use Profile directly.
    explicit Album(const std::string& path) : Archive(std::make_unique<AlbumArchive>(path, 0)) {
        Profile = ReadProfile(Member(kProfileMember));
    }
    // Throws rather than returning empty bytes, so a missing member stops the test with its name
    // instead of failing a comparison.
    Bytes Member(const std::string& name) const {
        auto bytes = Archive->Extract(name, pagora::AlbumArchive::kAnyLength);
        if (!bytes)
            throw std::runtime_error("no member " + name);
        return *bytes;
    }
    QImage Picture(const std::string& name) const { return DecodeJpeg(Member(name), name); }
    std::vector<HotSpotRecord> Records(const std::string& name) const {
        return ReadHotSpots(Member(name));
    }
    std::unique_ptr<AlbumArchive> Archive;
    ProfileMember Profile;
};

// Prepends KFA_PATH as the program to run; args is taken by value, so the insert never changes the
// caller's vector.
test::ProcessResult Kfa(std::vector<std::string> args) {
    args.insert(args.begin(), KFA_PATH);
    return test::RunProgram(args);
}

// Only the files a test put there: no album, no temporary file left behind.
std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the list independent of directory order, so two listings of an unchanged
    // folder compare equal.
    std::sort(names.begin(), names.end());
    return names;
}

// One album made from a list and a photo on the command line, shared by the
// tests that read it back:
//   1. green.jpg   from the list: Chinese title, a description, a time
//   2. turned.jpg  from the list with an empty title: EXIF orientation 6,
//                  DateTimeOriginal and ImageDescription
//   3. plain.png   on the command line: no EXIF, a sidecar description, the file time
class KfaMadeAlbum : public ::testing::Test {
  protected:
    // Runs once for the suite. An ASSERT here only leaves this function, so SetUp checks result_
    // again and every test then fails with the program's stderr.
    static void SetUpTestSuite() {
        dir_ = new test::TempDir;
        // Captures nothing, since dir_ is static; it writes the file and returns its full path.
        auto put = [](const std::string& name, const Bytes& bytes) {
            test::WriteFile(dir_->File(name), bytes);
            return dir_->File(name);
        };
        greenJpeg_ = Jpeg(Solid(120, 90, kGreen));
        put("green.jpg", greenJpeg_);
        // Rotating by -90 makes the 80 x 120 picture 120 x 80. The EXIF orientation 6 written with
        // it must bring it back to 80 x 120.
        put("turned.jpg", Jpeg(UprightTwoTone().transformed(QTransform().rotate(-90)),
                               ExifSegment(6, "2021:07:15 14:30:05", "Harbour at noon")));
        QImage plain = Solid(90, 90, kBlue);
        ASSERT_TRUE(plain.save(QString::fromStdString(dir_->File("plain.png")), "PNG"));
        // The two lines and the trailing newline are expected back as one line, "A square in
        // blue.", in page 3's record.
        put("plain.png.txt", test::TextBytes("A square\nin blue.\n"));
        plainTime_ = 1500000000;  // 2017-07-14 02:40:00 UTC
        // A PNG carries no EXIF, so this file time is the only date plain.png has.
        struct timeval times[2] = {{plainTime_, 0}, {plainTime_, 0}};
        ASSERT_EQ(::utimes(dir_->File("plain.png").c_str(), times), 0);
        // The # line and the blank line must be passed over, leaving two listed photos.
        // turned.jpg's empty title, description and time leave those to its EXIF.
        put("list.txt", test::TextBytes("# photo\ttitle\tdescription\ttime\n"
                                        "\n"
                                        "green.jpg\t绿色的田野\tFields in June\t2020-06-01 08:15\n"
                                        "turned.jpg\t\t\t\n"));
        // MusicIsStoredAsItsNameSays makes these bytes again with the same lengths and seeds and
        // compares them to the members.
        put("tune.mp3", test::NoiseBytes(3000, 5));
        put("rain.wav", test::NoiseBytes(2000, 6));
        put("song.mid", test::NoiseBytes(100, 7));

        path_ = dir_->File("trip.kfa");
        result_ = new test::ProcessResult(Kfa({"make",        dir_->File("plain.png"),
                                               "--list",      dir_->File("list.txt"),
                                               "-o",          path_,
                                               "--name",      "夏天 Summer",
                                               "--password",  "secret",
                                               "--music",     dir_->File("tune.mp3"),
                                               "--music",     dir_->File("rain.wav"),
                                               "--music",     dir_->File("song.mid"),
                                               "--turn-time", "700",
                                               "--stay-time", "2500",
                                               "--show-info", "--back-color",
                                               "102030"}));
    }
    static void TearDownTestSuite() {
        delete result_;
        delete dir_;
    }
    // A new Album reader per test over the same file, so no reader state carries from one test to
    // the next.
    void SetUp() override {
        ASSERT_NE(result_, nullptr);
        ASSERT_EQ(result_->Status, 0) << result_->Err;
        album_ = std::make_unique<Album>(path_);
    }

    // Raw static pointers: the folder and the result must outlive every test, are made in
    // SetUpTestSuite and are deleted in TearDownTestSuite.
    static test::TempDir* dir_;
    static test::ProcessResult* result_;
    static std::string path_;
    static Bytes greenJpeg_;
    static time_t plainTime_;
    std::unique_ptr<Album> album_;
};

test::TempDir* KfaMadeAlbum::dir_ = nullptr;
test::ProcessResult* KfaMadeAlbum::result_ = nullptr;
std::string KfaMadeAlbum::path_;
Bytes KfaMadeAlbum::greenJpeg_;
time_t KfaMadeAlbum::plainTime_ = 0;

TEST_F(KfaMadeAlbum, ProfileAndSetupRecord) {
    const AlbumProfile& p = album_->Profile.Profile;
    // Three photos give 4 pages here, while ABadPhotoStopsTheRunAndLeavesNoAlbum expects two
    // photos to give 2.
    EXPECT_EQ(p.PageCount, 4);  // three photos and a blank back page
    EXPECT_EQ(p.PictureCount, 3);
    EXPECT_EQ(GbkToUtf8(p.AlbumName), "夏天 Summer");
    EXPECT_EQ(p.Password, "secret");
    EXPECT_EQ(p.MusicName, "tune.mp3");
    // The first --music becomes MusicName; the others keep their command-line order in MusicList.
    EXPECT_EQ(album_->Profile.MusicList, (std::vector<std::string>{"rain.wav", "song.mid"}));

    // The setup member is parsed from its bytes through a MemoryStream; Load must run before any
    // field is read.
    MemoryStream stream(album_->Member(kSetupMember));
    TAlbumSetupInfo1_1 setup(&stream);
    setup.Load();
    EXPECT_EQ(setup.StoredVersion(), 2);
    EXPECT_EQ(setup.TurnTime, 700);
    EXPECT_EQ(setup.StayTime, 2500);
    EXPECT_TRUE(setup.ShowInfo);
    // "102030" comes back byte-reversed: 0x10 sits in the lowest byte and 0x30 in the highest.
    EXPECT_EQ(setup.BackColor, 0x302010);
}

TEST_F(KfaMadeAlbum, MusicIsStoredAsItsNameSays) {
    EXPECT_EQ(album_->Member("tune.mp3"), test::NoiseBytes(3000, 5));
    EXPECT_EQ(album_->Member("rain.wav"), test::NoiseBytes(2000, 6));
    // Only tune.mp3's stored length is checked against its 3000 bytes. For rain.wav and song.mid
    // the test checks that IsRawName does not count them raw.
    for (const ArchiveEntry& e : album_->Archive->Entries()) {
        if (e.Name == "tune.mp3") {
            EXPECT_EQ(e.StoredLength, 3000);  // raw
        } else if (e.Name == "rain.wav" || e.Name == "song.mid") {
            EXPECT_FALSE(AlbumArchive::IsRawName(e.Name));
        }
    }
}

TEST_F(KfaMadeAlbum, BookPicturesHaveTheirSizes) {
    // The page pictures of a 1920 x 1080 screen: pages 922 x 855, picture area 845 x 814.
    for (const char* name : {"Cover.jpg", "CoverBack.jpg", "LeftPage.jpg", "RightPage.jpg"}) {
        QSize size = JpegSize(album_->Member(name), name);
        EXPECT_EQ(size, QSize(922, 855)) << name;
    }
    // Four page pictures, the blank back page included.
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(JpegSize(album_->Member(PagePictureName(page)), "page"), QSize(845, 814));
    EXPECT_EQ(JpegSize(album_->Member("Albumflash.jpg"), "splash"), QSize(558, 234));
    QSize strip = JpegSize(album_->Member("FilmBarPhoto.jpg"), "strip");
    EXPECT_EQ(strip.height(), 112);
    EXPECT_GE(strip.width(), 558);  // the splash box it scrolls through
    QImage tile = album_->Picture("back.jpg");
    ASSERT_EQ(tile.size(), QSize(256, 256));
    // Tiles meet without a seam: the colour changes across the tile's edge
    // about as much as between neighbours inside it.
    auto step = [&](QPoint a, QPoint b) {
        QRgb p = tile.pixel(a), q = tile.pixel(b);
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    };
    // Each sum adds, over all 256 rows or columns, the colour step across the wrap-around edge
    // (255 to 0) or between the middle pair (127 to 128).
    double acrossX = 0, insideX = 0, acrossY = 0, insideY = 0;
    for (int i = 0; i < 256; ++i) {
        acrossX += step({255, i}, {0, i});
        insideX += step({127, i}, {128, i});
        acrossY += step({i, 255}, {i, 0});
        insideY += step({i, 127}, {i, 128});
    }
    // The seam may be up to twice as rough as the middle, plus 256, one level per line; a tile
    // whose inside sums are 0 still passes small steps at its edge.
    EXPECT_LT(acrossX, 2 * insideX + 256);
    EXPECT_LT(acrossY, 2 * insideY + 256);
}

TEST_F(KfaMadeAlbum, TheTurnSoundIsAShortWave) {
    // Reads the standard 44-byte WAV header: the format code sits at byte 20, the byte rate at 28,
    // the bits per sample at 34 and the data length at 40.
    Bytes wav = album_->Member("SndEffect.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LoadLE(wav.data() + 20, 2), 1u);   // PCM
    EXPECT_EQ(LoadLE(wav.data() + 34, 2), 16u);  // bits
    // Data length over byte rate is the duration: at 22050 Hz mono 16-bit the byte rate is 44100,
    // so 22050 data bytes last 0.5 s.
    double seconds = static_cast<double>(LoadI32(wav.data() + 40)) / LoadI32(wav.data() + 28);
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 0.8);
    int peak = 0;
    // Reads the samples as signed 16-bit values; at + 1 < size leaves out an odd trailing byte.
    for (size_t at = 44; at + 1 < wav.size(); at += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(LoadLE(wav.data() + at, 2))));
    EXPECT_GT(peak, 8000);  // audible, not clipped silence
    // Below 32767, so no sample reaches full scale.
    EXPECT_LT(peak, 32767);
}

TEST_F(KfaMadeAlbum, PicturesCarryNumbersOfTheirOwnInformation) {
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        auto number = album_->Archive->MemberNumber(PictureName(k));
        ASSERT_TRUE(number);
        // "Image" + K + ".dat" must not be a page's "image" + N + ".dat".
        EXPECT_GT(*number, album_->Profile.Profile.PageCount);
        // One record is expected under the picture's own number, and it must equal the first
        // record of the picture's page.
        auto info = album_->Records(PictureInfoName(*number));
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0].PictureName, PictureName(k));
        EXPECT_EQ(info[0], album_->Records(PageInfoName(k)).at(0));
        QImage preview = album_->Picture(SmallPictureName(k));
        // The bounds work out to (1920 - 48) / 5 - 4 = 370 and (1080 - 112) / 4 - 4 = 238 pixels.
        EXPECT_LE(preview.width(), (1920 - 48) / 5 - 4);
        EXPECT_LE(preview.height(), (1080 - 112) / 4 - 4);
    }
    // Page 4 is the blank back page: it has no records and there is no fourth picture.
    EXPECT_TRUE(album_->Records(PageInfoName(4)).empty());
    EXPECT_FALSE(album_->Archive->Contains(PictureName(4)));
}

TEST_F(KfaMadeAlbum, PagesFollowTheListThenTheCommandLine) {
    // An upright JPEG keeps its own bytes.
    EXPECT_EQ(album_->Member(PictureName(1)), greenJpeg_);
    // The listed photos come first, although plain.png came before --list on the command line.
    QImage turned = album_->Picture(PictureName(2));
    ASSERT_EQ(turned.size(), QSize(80, 120));  // upright: portrait
    EXPECT_TRUE(Near(turned.pixel(40, 10), kRed));
    EXPECT_TRUE(Near(turned.pixel(40, 110), kBlue));
    // plain.png lands on page 3, after both list entries.
    QImage square = album_->Picture(PictureName(3));
    EXPECT_EQ(square.size(), QSize(90, 90));
    EXPECT_TRUE(Near(square.pixel(45, 45), kBlue));
}

TEST_F(KfaMadeAlbum, TextsAndTimesComeFromListExifSidecarAndFile) {
    // The title is stored as GBK, so it is checked both decoded and as raw GBK bytes.
    HotSpotRecord green = album_->Records(PageInfoName(1)).at(0);
    EXPECT_EQ(GbkToUtf8(green.Title), "绿色的田野");
    EXPECT_EQ(green.Title, Utf8ToGbk("绿色的田野"));
    EXPECT_EQ(green.Description, "Fields in June");
    // The list time gives only minutes, 2020-06-01 08:15, and reads as 08:15:00.
    EXPECT_DOUBLE_EQ(green.ShootTime, DateTimeValue(2020, 6, 1, 8, 15, 0));

    HotSpotRecord turned = album_->Records(PageInfoName(2)).at(0);
    // With the list fields empty, EXIF ImageDescription becomes the title rather than the
    // description, and DateTimeOriginal gives the time.
    EXPECT_EQ(turned.Title, "Harbour at noon");
    EXPECT_EQ(turned.Description, "");
    EXPECT_DOUBLE_EQ(turned.ShootTime, DateTimeValue(2021, 7, 15, 14, 30, 5));

    HotSpotRecord plain = album_->Records(PageInfoName(3)).at(0);
    // With no list entry and no EXIF, the title is the file's stem and the time is the file time
    // set in SetUpTestSuite.
    EXPECT_EQ(plain.Title, "plain");
    EXPECT_EQ(plain.Description, "A square in blue.");
    EXPECT_NEAR(plain.ShootTime, LocalTimeValue(plainTime_), 1.0 / 86400);
}

// Scaled as the viewer scales it on the screen the album was made for, each
// hot spot lies on its photo in the page picture, and the photo ends near it.
TEST_F(KfaMadeAlbum, HotSpotsLieOnThePhotos) {
    // The expected colours of each photo's upper and lower quarter; only the turned photo differs,
    // red above blue.
    const QRgb colours[][2] = {{kGreen, kGreen}, {kRed, kBlue}, {kBlue, kBlue}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        HotSpotRecord r = album_->Records(PageInfoName(k)).at(0);
        // Record units times 1.875, rounded to nearest, give page-picture pixels: a Width of 200
        // becomes 375.
        auto screen = [](int units) { return static_cast<int>(std::nearbyint(units * 1.875)); };
        QRect spot(screen(r.Left), screen(r.Top), screen(r.Width), screen(r.Height));
        QImage page = album_->Picture(PagePictureName(k));
        ASSERT_TRUE(page.rect().contains(spot));
        EXPECT_GT(spot.width(), 300);
        // Inside each edge; the corners lie under the print's corner mounts.
        QRgb top = colours[k - 1][0], bottom = colours[k - 1][1];
        int inset = 4, cx = spot.center().x();
        // A quarter of the height in from the top and from the bottom stays clear of the red-blue
        // edge in the middle of the turned photo.
        int upper = spot.top() + spot.height() / 4, lower = spot.bottom() - spot.height() / 4;
        EXPECT_TRUE(Near(page.pixel(spot.left() + inset, upper), top));
        EXPECT_TRUE(Near(page.pixel(spot.right() - inset, upper), top));
        EXPECT_TRUE(Near(page.pixel(cx, spot.top() + inset), top));
        EXPECT_TRUE(Near(page.pixel(spot.left() + inset, lower), bottom));
        EXPECT_TRUE(Near(page.pixel(spot.right() - inset, lower), bottom));
        EXPECT_TRUE(Near(page.pixel(cx, spot.bottom() - inset), bottom));
        // A few pixels beyond each edge the print's white border begins.
        int out = 6;
        for (QPoint p : {QPoint(spot.left() - out, spot.center().y()),
                         QPoint(spot.right() + out, spot.center().y()),
                         QPoint(cx, spot.top() - out), QPoint(cx, spot.bottom() + out)})
            EXPECT_TRUE(Near(page.pixel(p), qRgb(250, 250, 245), 25))
                << p.x() << "," << p.y() << " is " << std::hex << page.pixel(p);
    }
}

TEST_F(KfaMadeAlbum, NoTemporaryFileStaysBehind) {
    // Any name containing .tmp fails, whichever step of the run left it.
    for (const std::string& name : FileNames(dir_->Path()))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

class KfaMake : public ::testing::Test {
  protected:
    // Each test has its own TempDir, so no file carries over between tests.
    std::string Put(const std::string& name, const Bytes& bytes) {
        test::WriteFile(dir_.File(name), bytes);
        return dir_.File(name);
    }
    test::TempDir dir_;
};

TEST_F(KfaMake, ABadPhotoStopsTheRunAndLeavesNoAlbum) {
    std::string good = Put("good.jpg", Jpeg(Solid(60, 40, kGreen)));
    Bytes damaged = Jpeg(Solid(60, 40, kRed));
    // A third of a JPEG is a file the program must reject while reading it.
    damaged.resize(damaged.size() / 3);
    std::string bad = Put("torn.jpg", damaged);
    // Listed before the run, so the failed run can be shown to leave the folder exactly as it was.
    std::vector<std::string> before = FileNames(dir_.Path());

    auto r = Kfa({"make", good, bad, good, "-o", dir_.File("a.kfa"), "--screen", "1024x768"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("torn.jpg"), std::string::npos) << r.Err;
    EXPECT_EQ(FileNames(dir_.Path()), before);

    // With --skip-bad the run succeeds but still names the torn file on stderr.
    r = Kfa(
        {"make", good, bad, good, "-o", dir_.File("a.kfa"), "--screen", "1024x768", "--skip-bad"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("torn.jpg"), std::string::npos) << r.Err;
    Album album(dir_.File("a.kfa"));
    EXPECT_EQ(album.Profile.Profile.PictureCount, 2);
    // Two photos give two pages, so no blank back page is added.
    EXPECT_EQ(album.Profile.Profile.PageCount, 2);
    EXPECT_TRUE(album.Archive->Contains(PictureName(2)));
    EXPECT_FALSE(album.Archive->Contains(PictureName(3)));
    // Made for 1024 x 768: page pictures 451 x 579, hot spots in screen pixels.
    QImage page = album.Picture(PagePictureName(1));
    EXPECT_EQ(page.size(), QSize(451, 579));
    HotSpotRecord r1 = album.Records(PageInfoName(1)).at(0);
    // At 1024 x 768 the record values are used as pixels directly, unlike the 1.875 scale in
    // HotSpotsLieOnThePhotos.
    QRect spot(r1.Left, r1.Top, r1.Width, r1.Height);
    EXPECT_TRUE(Near(page.pixel(spot.center()), kGreen));
    EXPECT_TRUE(Near(page.pixel(spot.left() + 3, spot.center().y()), kGreen));
    EXPECT_TRUE(Near(page.pixel(spot.right() - 3, spot.center().y()), kGreen));
    EXPECT_TRUE(Near(page.pixel(spot.center().x(), spot.top() + 3), kGreen));
    EXPECT_TRUE(Near(page.pixel(spot.center().x(), spot.bottom() - 3), kGreen));
    // Five pixels left of the spot must no longer be green, so the spot does not end short of the
    // photo's edge.
    EXPECT_FALSE(Near(page.pixel(spot.left() - 5, spot.center().y()), kGreen));
}

TEST_F(KfaMake, OnlyBadPhotosMakeNoAlbumEvenWhenSkipped) {
    // An empty file counts as bad. Once it is skipped nothing is left, and that is still exit
    // status 2 with no album.
    std::string bad = Put("empty.jpg", {});
    auto r = Kfa({"make", bad, "-o", dir_.File("a.kfa"), "--skip-bad"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a.kfa")));
}

TEST_F(KfaMake, TextsGbkCannotHoldAreErrorsNamingPhotoAndText) {
    std::string photo = Put("cat.jpg", Jpeg(Solid(40, 30, kRed)));
    // The four bytes are one UTF-8 character outside GBK; the error must quote the text as it was
    // given.
    Put("list.txt", test::TextBytes("cat.jpg\tSmile \xF0\x9F\x98\x80\n"));  // an emoji
    auto r = Kfa({"make", "--list", dir_.File("list.txt"), "-o", dir_.File("a.kfa")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("cat.jpg"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("Smile \xF0\x9F\x98\x80"), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a.kfa")));
}

TEST_F(KfaMake, LongTextsAreCutAtACharacter) {
    std::string photo = Put("long.jpg", Jpeg(Solid(40, 30, kRed)));
    std::string title;
    for (int i = 0; i < 20; ++i)
        title += "山";  // 40 bytes in GBK
    Put("list.txt", test::TextBytes("long.jpg\ta" + title + "\n"));
    auto r = Kfa({"make", "--list", dir_.File("list.txt"), "-o", dir_.File("a.kfa")});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Err.find("shortened"), std::string::npos);
    HotSpotRecord record = Album(dir_.File("a.kfa")).Records(PageInfoName(1)).at(0);
    // "a" plus 15 characters makes 1 + 30 = 31 GBK bytes, and a sixteenth character would make 33,
    // so the cut falls between characters. Each 山 is 3 bytes in UTF-8, hence substr(0, 45).
    EXPECT_EQ(record.Title, Utf8ToGbk("a" + title.substr(0, 15 * 3)));  // 31 bytes
}

TEST_F(KfaMake, PagesOnlyWithoutPictures) {
    std::string photo = Put("one.jpg", Jpeg(Solid(50, 50, kBlue)));
    // The same photo given twice makes two pages; --no-pictures keeps the pages and their records
    // but stores no photo members.
    auto r = Kfa({"make", photo, photo, "-o", dir_.File("a.kfa"), "--no-pictures"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Album album(dir_.File("a.kfa"));
    EXPECT_EQ(album.Profile.Profile.PictureCount, 0);
    EXPECT_EQ(album.Profile.Profile.PageCount, 2);
    for (const ArchiveEntry& e : album.Archive->Entries()) {
        // rfind from position 0 matches only at the start, so these checks test prefixes.
        EXPECT_NE(e.Name.rfind("PIC", 0), 0u) << e.Name;
        EXPECT_NE(e.Name.rfind("SmallPIC", 0), 0u) << e.Name;
        EXPECT_NE(e.Name.rfind("Image", 0), 0u) << e.Name;
    }
    // The balloons still have their texts.
    EXPECT_EQ(album.Records(PageInfoName(2)).at(0).Title, "one");
}

TEST_F(KfaMake, MistakesInTheCallAreUsageErrors) {
    std::string photo = Put("p.jpg", Jpeg(Solid(20, 20, kRed)));
    Put("x.ogg", {1, 2, 3});
    Put("bad-list.txt", test::TextBytes("p.jpg\tT\tD\tyesterday\n"));
    // Each call has one mistake: no photos, no output, an .ogg music file, a screen without a
    // height, a 100 x 100 screen, a five-digit colour, a negative turn time, a 33-character
    // password, and a list time that cannot be read.
    const std::vector<std::vector<std::string>> calls = {
        {"make", "-o", dir_.File("a.kfa")},
        {"make", photo},
        {"make", photo, "-o", dir_.File("a.kfa"), "--music", dir_.File("x.ogg")},
        {"make", photo, "-o", dir_.File("a.kfa"), "--screen", "1920"},
        {"make", photo, "-o", dir_.File("a.kfa"), "--screen", "100x100"},
        {"make", photo, "-o", dir_.File("a.kfa"), "--back-color", "12345"},
        {"make", photo, "-o", dir_.File("a.kfa"), "--turn-time", "-1"},
        {"make", photo, "-o", dir_.File("a.kfa"), "--password", std::string(33, 'p')},
        {"make", "--list", dir_.File("bad-list.txt"), "-o", dir_.File("a.kfa")},
    };
    for (const auto& call : calls) {
        auto r = Kfa(call);
        // call.back() identifies the failing case in the message.
        EXPECT_EQ(r.Status, 2) << call.back();
        EXPECT_FALSE(r.Err.empty());
    }
    // Checked once after all the calls: none of them may have written the album.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("a.kfa")));
}

TEST_F(KfaMake, MusicNamesStayShortAndUnique) {
    std::string photo = Put("p.jpg", Jpeg(Solid(20, 20, kRed)));
    std::filesystem::create_directory(dir_.File("other"));
    // 44 characters in all; the stored name keeps 28 of the m's and the extension.
    std::string longName = std::string(40, 'm') + ".mp3";
    auto r = Kfa({"make", photo, "-o", dir_.File("a.kfa"), "--music", Put(longName, {1}), "--music",
                  Put("SndEffect.wav", {2}), "--music", Put("Song.MID", {3}), "--music",
                  Put("other/song.mid", {4})});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Album album(dir_.File("a.kfa"));
    EXPECT_EQ(album.Profile.Profile.MusicName, std::string(28, 'm') + ".mp3");
    // SndEffect.wav meets the turn sound's own member name and gets ~2. Song.MID and
    // other/song.mid clash when case is ignored, so the later one becomes song~2.mid.
    EXPECT_EQ(album.Profile.MusicList,
              (std::vector<std::string>{"SndEffect~2.wav", "Song.MID", "song~2.mid"}));
    EXPECT_EQ(album.Member(std::string(28, 'm') + ".mp3"), Bytes{1});
    EXPECT_EQ(album.Member("song~2.mid"), Bytes{4});
}

class KfaBundle : public KfaMake {
  protected:
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void, which a function that
    // returns a path cannot do.
    std::string MakeAlbum() {
        std::string photo = Put("p.jpg", Jpeg(Solid(30, 20, kGreen)));
        auto r = Kfa({"make", photo, "-o", dir_.File("a.kfa"), "--screen", "1024x768"});
        EXPECT_EQ(r.Status, 0) << r.Err;
        return dir_.File("a.kfa");
    }
    // A stand-in for the viewer: some bytes and the 8 zero bytes a viewer ends with.
    std::string Viewer() {
        Bytes bytes = test::NoiseBytes(5000, 9);
        bytes.insert(bytes.end(), 8, 0);
        return Put("viewer", bytes);
    }
};

TEST_F(KfaBundle, TheViewerCarriesTheAlbum) {
    std::string album = MakeAlbum(), viewer = Viewer();
    auto r = Kfa({"bundle", album, "-o", dir_.File("show"), "--viewer", viewer});
    ASSERT_EQ(r.Status, 0) << r.Err;
    Bytes bundle = test::ReadFile(dir_.File("show"));
    Bytes program = test::ReadFile(viewer);
    // The bundle must be longer than the viewer plus the 8-byte trailer, so some album bytes were
    // added.
    ASSERT_GT(bundle.size(), program.size() + 8);
    EXPECT_TRUE(std::equal(program.begin(), program.end(), bundle.begin()));
    // The last 8 bytes hold the viewer's length, which is also the offset at which the carried
    // archive is opened below.
    EXPECT_EQ(LoadI64(bundle.data() + bundle.size() - 8), static_cast<int64_t>(program.size()));
    struct stat info;
    ASSERT_EQ(::stat(dir_.File("show").c_str(), &info), 0);
    // The owner's execute bit must be set, so the bundle can be run directly.
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    auto listed = Kfa({"list", dir_.File("show")});
    ASSERT_EQ(listed.Status, 0) << listed.Err;
    // list must print the same for the bundle as for the plain album.
    EXPECT_EQ(listed.Out, Kfa({"list", album}).Out);
    AlbumArchive original(album, 0), carried(dir_.File("show"), program.size());
    for (const ArchiveEntry& e : original.Entries())
        EXPECT_EQ(carried.Extract(e.Name, pagora::AlbumArchive::kAnyLength),
                  original.Extract(e.Name, pagora::AlbumArchive::kAnyLength))
            << e.Name;

    // A bundle is no viewer for another album.
    r = Kfa({"bundle", album, "-o", dir_.File("twice"), "--viewer", dir_.File("show")});
    // A file that already carries an album is refused as a viewer, and no output file is written.
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("already"), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("twice")));
}

TEST_F(KfaBundle, AMissingViewerIsAClearError) {
    std::string album = MakeAlbum();
    // The error must name the missing path, and no bundle may be left behind.
    auto r = Kfa({"bundle", album, "-o", dir_.File("show"), "--viewer", dir_.File("nowhere")});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("nowhere"), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(dir_.File("show")));
}

}  // namespace
}  // namespace pagora
