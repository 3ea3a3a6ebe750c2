/*
 * Runs the kfa command-line program as a child process and checks its exit status, standard
 * output, standard error and the files it leaves, for the subcommands pack, list, extract, info
 * and thumbnail. The KfaTool fixture puts KFA_PATH before the arguments and keeps a temporary
 * directory. In that directory Put writes inputs, and SampleAlbum builds a four-member album
 * through pack itself, which most tests then read back. The cases show status 0 for success, 1 for
 * a member or cover that is not there, and 2 for an unreadable album or a usage mistake.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "HostileAlbums.h"
#include "PictureWriters.h"
#include "SyntheticPhoto.h"
#include "TestFiles.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumProfile.h"
#include "archive/AlbumSetupInfo.h"
#include "archive/LittleEndian.h"
#include "gfx/PictureFile.h"

namespace pagora {
namespace {

using test::Bytes;
using test::RunProgram;

class KfaTool : public ::testing::Test {
  protected:
    // Puts the program path first, so callers pass only the subcommand and its options.
    test::ProcessResult Kfa(std::vector<std::string> args) {
        args.insert(args.begin(), KFA_PATH);
        return RunProgram(args);
    }
    // Writes the bytes as name inside the temporary directory and returns the full path; where
    // name holds a subdirectory, the tests create it first.
    std::string Put(const std::string& name, const Bytes& bytes) {
        std::string path = dir_.File(name);
        test::WriteFile(path, bytes);
        return path;
    }
    // An album with a profile, a setup record, a picture and a GBK-named member.
    std::string SampleAlbum() {
        // These are the values the info test expects back: pages 4, pictures 1, music song.mp3,
        // the GBK album name and the password pw.
        ProfileMember profile;
        profile.Profile = {4, 1, "song.mp3", "\xC2\xC3\xD0\xD0", "", "pw"};  // 旅行
        profile.MusicList = {"tune.mid"};
        MemoryStream setup;
        // Save serialises the setup record into the in-memory stream, whose bytes are packed as
        // AlbumProInfo.dat; BackColor 0x00112233 is later printed by info as #332211.
        TAlbumSetupInfo1_1 info(&setup);
        info.TurnTime = 1200;
        info.StayTime = 3000;
        info.BackColor = 0x00112233;
        info.Save();
        std::vector<std::string> files = {
            Put("profile.dat", WriteProfile(profile)), Put("AlbumProInfo.dat", setup.Bytes()),
            Put("PIC1.jpg", test::NoiseBytes(5000)), Put("封面.jpg", test::TextBytes("cover"))};
        std::string album = dir_.File("album.kfa");
        std::vector<std::string> args = {"pack", "-o", album};
        args.insert(args.end(), files.begin(), files.end());
        // The number is given in lower case, yet list shows it on PIC1.jpg, so --number matches
        // member names without regard to case.
        args.insert(args.end(), {"--number", "pic1.jpg=7"});
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a
        // value; a failed pack still returns the path and the caller's checks then fail.
        EXPECT_EQ(Kfa(args).Status, 0);
        return album;
    }
    test::TempDir dir_;
};

TEST_F(KfaTool, ListShowsMembersInDirectoryOrder) {
    auto r = Kfa({"list", SampleAlbum()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> names;
    // Each newline-terminated line contributes the text before its first tab, the member name, so
    // the directory order can be compared as a whole.
    for (size_t at = 0; at < r.Out.size(); at = r.Out.find('\n', at) + 1)
        names.push_back(r.Out.substr(at, r.Out.find('\t', at) - at));
    EXPECT_EQ(names, (std::vector<std::string>{"AlbumProInfo.dat", "PIC1.jpg", "profile.dat",
                                               "封面.jpg"}));
    // Fields are name, number, size and storage method, separated by tabs; the 5000 noise bytes
    // stay raw while at least one member is zlib-compressed.
    EXPECT_NE(r.Out.find("PIC1.jpg\t7\t5000\traw\n"), std::string::npos);
    EXPECT_NE(r.Out.find("\tzlib\n"), std::string::npos);
    // The GBK member name comes back in UTF-8, and a member given no number shows 0.
    EXPECT_NE(r.Out.find("封面.jpg\t0\t5\traw\n"), std::string::npos);
}

TEST_F(KfaTool, ExtractToStandardOutputOrFile) {
    std::string album = SampleAlbum();
    // Lookup ignores case here too, and without -o the member's bytes go to standard output.
    auto r = Kfa({"extract", album, "封面.JPG"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "cover");
    std::string out = dir_.File("pic.jpg");
    ASSERT_EQ(Kfa({"extract", album, "pic1.jpg", "-o", out}).Status, 0);
    EXPECT_EQ(test::ReadFile(out), test::NoiseBytes(5000));
}

TEST_F(KfaTool, MissingMemberExitsOneAndWritesNothing) {
    std::string album = SampleAlbum(), out = dir_.File("none");
    // A missing member gives status 1, puts its name in the error, and creates no output file.
    auto r = Kfa({"extract", album, "PIC2.jpg", "-o", out});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("PIC2.jpg"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
    // A name that cannot be converted to GBK cannot match any member; it counts as missing (status
    // 1), not as a usage mistake.
    EXPECT_EQ(Kfa({"extract", album, "a name that GBK cannot hold: \xF0\x9F\x98\x80"}).Status, 1);
}

TEST_F(KfaTool, InfoAsTextAndJson) {
    std::string album = SampleAlbum();
    auto text = Kfa({"info", album});
    ASSERT_EQ(text.Status, 0) << text.Err;
    // Pages, pictures, name, music and password come from profile.dat, and the setup line from
    // AlbumProInfo.dat; the profile's own music file is listed before the MusicList entries.
    EXPECT_EQ(text.Out,
              "base: 0\nmembers: 4\npages: 4\npictures: 1\nname: 旅行\nmusic: song.mp3 tune.mid\n"
              "password: yes\nsetup: version 2, turn time 1200 ms, stay time 3000 ms, show info "
              "no, back colour #332211\n");
    auto json = Kfa({"info", album, "--json"});
    EXPECT_EQ(json.Out,
              "{\"base\": 0, \"members\": 4, \"profile\": {\"pageCount\": 4, \"pictureCount\": 1, "
              "\"albumName\": \"旅行\", \"music\": [\"song.mp3\", \"tune.mid\"], "
              "\"hasPassword\": true}, \"setup\": {\"version\": 2, \"turnTime\": 1200, "
              "\"stayTime\": 3000, \"showInfo\": false, \"backColor\": \"#332211\"}}\n");
    // Only whether there is a password may appear, never the password itself.
    EXPECT_EQ(json.Out.find("pw\""), std::string::npos);
}

TEST_F(KfaTool, NamesFromStrangersPrintEscapedOneLineEach) {
    const std::string album = dir_.File("names.kfa");
    // Writes an album whose member names, album name and music name hold control bytes, a
    // backslash and a GBK byte pair that does not decode.
    test::WriteNamesWithControlChars(album);
    auto list = Kfa({"list", album});
    ASSERT_EQ(list.Status, 0) << list.Err;
    // Exactly eight lines show that a newline or tab inside a name is escaped and cannot forge an
    // extra member line.
    EXPECT_EQ(std::count(list.Out.begin(), list.Out.end(), '\n'), 8) << list.Out;
    // Control bytes become \xNN, a backslash is doubled, and the undecodable pair becomes one
    // substitute character; each expected text must start a line.
    for (const char* line :
         {"\\x1b[2J\\x1b[H.dat\t0\t", "forged\\x0aPIC9.jpg\\x097\\x095\\x09raw\t",
          "cr\\x0dover.jpg\t", "del\\x7f.jpg\t", "back\\\\slash.jpg\t", "tab\\x09here.jpg\t",
          "\xEF\xBF\xBD"
          "1.jpg\t"})  // GBK cannot decode 9B 31
        EXPECT_NE(("\n" + list.Out).find(std::string("\n") + line), std::string::npos)
            << line << "\n"
            << list.Out;
    auto text = Kfa({"info", album});
    EXPECT_NE(text.Out.find("name: \\x1b]0;owned\\x07\nmusic: \\x1b[2J.mp3\n"), std::string::npos)
        << text.Out;
    auto json = Kfa({"info", album, "--json"});
    EXPECT_NE(
        json.Out.find("\"albumName\": \"\\u001b]0;owned\\u0007\", \"music\": [\"\\u001b[2J.mp3\"]"),
        std::string::npos)
        << json.Out;
}

TEST_F(KfaTool, InfoWithoutRecordsSaysNull) {
    std::string album = dir_.File("bare.kfa");
    // An album holding only an empty x.dat has neither a profile nor a setup record, so JSON shows
    // both as null.
    ASSERT_EQ(Kfa({"pack", "-o", album, Put("x.dat", {})}).Status, 0);
    EXPECT_EQ(Kfa({"info", album, "--json"}).Out,
              "{\"base\": 0, \"members\": 1, \"profile\": null, \"setup\": null}\n");
}

TEST_F(KfaTool, AlbumAppendedToAnExecutableIsFoundByItsTrailer) {
    Bytes album = test::ReadFile(SampleAlbum());
    Bytes exe = test::TextBytes(
        "\x7f"
        "ELF pretend viewer");
    // Padding the pretend executable to 777 bytes places the album at offset 777.
    exe.resize(777, 0);
    Bytes bundled = exe;
    bundled.insert(bundled.end(), album.begin(), album.end());
    // The file's last 8 bytes, where the tool finds the album's start, are overwritten with 777 in
    // little-endian order.
    StoreI64(bundled.data() + bundled.size() - 8, 777);
    std::string path = Put("viewer", bundled);
    auto r = Kfa({"info", path, "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // rfind from position 0 is a prefix test: the JSON must begin with base 777 and 4 members.
    EXPECT_EQ(r.Out.rfind("{\"base\": 777, \"members\": 4", 0), 0u) << r.Out;
    EXPECT_EQ(Kfa({"extract", path, "封面.jpg"}).Out, "cover");
    // A wrong base given by hand is obeyed and fails cleanly.
    EXPECT_EQ(Kfa({"list", path, "--base", "0"}).Status, 2);
    // Giving the true base 777 by hand reads the album just as the trailer lookup does.
    EXPECT_EQ(Kfa({"list", path, "--base", "777"}).Status, 0);
}

TEST_F(KfaTool, UnreadableAlbumsExitTwoWithOneLine) {
    Bytes broken = test::ReadFile(SampleAlbum());
    // Overwriting the album's first 8 bytes with 2^30 leaves a file that no longer reads as an
    // album.
    StoreI64(broken.data(), 1 << 30);
    // A missing file, plain text, the damaged album and a directory must each give status 2 with
    // nothing on standard output, for both list and info.
    for (const std::string& path :
         {dir_.File("missing.kfa"), Put("text.kfa", test::TextBytes("not an album")),
          Put("broken.kfa", broken), dir_.Path()}) {
        for (const char* command : {"list", "info"}) {
            auto r = Kfa({command, path});
            EXPECT_EQ(r.Status, 2) << command << " " << path;
            EXPECT_TRUE(r.Out.empty());
        }
    }
}

TEST_F(KfaTool, DamagedProfileMakesInfoFail) {
    std::string album = dir_.File("short.kfa");
    // Pack accepts 100 zero bytes as profile.dat, but info must reject them as a profile and name
    // the member.
    ASSERT_EQ(Kfa({"pack", "-o", album, Put("profile.dat", Bytes(100, 0))}).Status, 0);
    auto r = Kfa({"info", album});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("profile.dat"), std::string::npos);
}

TEST_F(KfaTool, HelpAndUsageMistakes) {
    EXPECT_EQ(Kfa({"--help"}).Status, 0);
    for (const char* command : {"list", "extract", "info", "pack"}) {
        auto r = Kfa({command, "--help"});
        EXPECT_EQ(r.Status, 0);
        EXPECT_NE(r.Out.find(std::string("Usage: kfa ") + command), std::string::npos);
    }
    // No subcommand, an unknown one, list without an album, a negative base, pack without -o, and
    // a --number naming a file that is not being packed each count as a usage mistake (status 2);
    // the last leaves no o.kfa behind.
    EXPECT_EQ(Kfa({}).Status, 2);
    EXPECT_EQ(Kfa({"frobnicate"}).Status, 2);
    EXPECT_EQ(Kfa({"list"}).Status, 2);
    EXPECT_EQ(Kfa({"list", "a", "--base", "-1"}).Status, 2);
    EXPECT_EQ(Kfa({"pack", Put("a.dat", {})}).Status, 2);
    EXPECT_EQ(
        Kfa({"pack", "-o", dir_.File("o.kfa"), Put("b.dat", {}), "--number", "c.dat=1"}).Status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("o.kfa")));
}

TEST_F(KfaTool, PackRefusesDuplicateAndOverlongNamesLeavingNoFile) {
    std::string out = dir_.File("dup.kfa");
    std::filesystem::create_directory(dir_.File("sub"));
    // a.dat and sub/A.DAT differ only in directory and case, so they would give the same member
    // name, and the error says it appears twice.
    auto r = Kfa({"pack", "-o", out, Put("a.dat", {}), Put("sub/A.DAT", {})});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("twice"), std::string::npos);
    // A 40-character member name is refused as too long.
    EXPECT_EQ(Kfa({"pack", "-o", out, Put(std::string(40, 'n'), {})}).Status, 2);
    // Only a.dat, sub and the long-named input remain, so neither refused pack left dup.kfa
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 3);
}

// What a file manager gets for each album: the cover fitted into the box, or
// an exit status and why, with OUT as it was and no file left beside it.
TEST_F(KfaTool, ThumbnailIsTheCoverFittedIntoTheBoxOrAClearRefusal) {
    const std::string sample = std::string(SAMPLE_ALBUM_DIR) + "/sample.kfa";
    // The sample album's cover, extracted with a 64 MiB length limit, is the picture its thumbnail
    // is compared with.
    const Bytes sampleCover = *AlbumArchive(sample, 0).Extract("Cover.jpg", 1 << 26);
    QImage plain(300, 100, QImage::Format_RGB32);
    plain.fill(qRgb(200, 60, 30));
    const Bytes wide = EncodeJpeg(plain, 90);
    // Packs a profile of noise together with the given bytes as Cover.jpg.
    auto album = [&](const std::string& name, const Bytes& cover) {
        return Put(name,
                   test::PackAlbum({{"profile.dat", test::NoiseBytes(200)}, {"Cover.jpg", cover}}));
    };
    auto padded = [&](int64_t length) {
        Bytes cover = wide;
        cover.resize(static_cast<size_t>(length), 0);  // after the end marker, never read
        return cover;
    };
    auto declared = [](int width, int height, int scans) {
        return test::DeclaredProgressive(test::MakeGreyJpeg(16, 16, true).Data, width, height,
                                         scans);
    };
    // The same layout as the trailer test, an album appended to a 777-byte pretend executable,
    // here with the 300x100 picture as its cover.
    Bytes bundled = test::TextBytes(
        "\x7f"
        "ELF pretend viewer");
    bundled.resize(777, 0);
    const Bytes packed = test::ReadFile(album("inner.kfa", wide));
    bundled.insert(bundled.end(), packed.begin(), packed.end());
    StoreI64(bundled.data() + bundled.size() - 8, 777);
    const std::string loop = dir_.File("chain-loop.kfa");
    // The directory chain of this album comes back to a block already read, and the tool must
    // refuse it with an error about that block.
    test::WriteDirectoryChainRevisitsBlock(loop);
    constexpr int64_t kMiB = 1 << 20;

    // Expected: the thumbnail's size, or the exit status and a piece of the one line.
    const struct {
        const char* What;
        std::string Album;
        const char* Side;  // --size, or null for the default
        std::string Expected;
        const Bytes* Cover = nullptr;  // what the thumbnail shows, when known
    } cases[] = {
        {"the sample", sample, nullptr, "256x237", &sampleCover},
        {"a self-contained album", Put("bundled", bundled), "128", "128x43", &wide},
        {"a cover smaller than the box", album("small.kfa", wide), "1024", "300x100", &wide},
        {"no cover", Put("bare.kfa", test::PackAlbum({{"profile.dat", {}}})), nullptr,
         "1: no cover"},
        {"no album", Put("noise.kfa", test::NoiseBytes(20000)), nullptr, "2: noise.kfa"},
        {"a damaged directory", loop, nullptr, "2: returns to block"},
        {"a cover that is no JPEG", album("garbage.kfa", test::NoiseBytes(3000)), nullptr,
         "2: Cover.jpg"},
        {"a box too large", sample, "1025", "2: --size"},
        {"an empty box", sample, "0", "2: --size"},
        {"a cover at its length bound", album("long.kfa", padded(16 * kMiB)), "64", "64x21", &wide},
        {"a cover past its length bound", album("longer.kfa", padded(16 * kMiB + 1)), nullptr,
         "2: bound"},
        {"a cover at its area bound", album("area.kfa", declared(4096, 4096, 1)), nullptr,
         "256x256"},
        {"a cover past its area bound", album("larger.kfa", declared(4096, 4097, 1)), nullptr,
         "2: Cover.jpg"},
        {"a cover of endless scans", album("scans.kfa", declared(16, 16, 501)), nullptr,
         "2: scans"},
    };
    std::filesystem::create_directory(dir_.File("out"));
    const std::string out = dir_.File("out/thumbnail.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // OUT is reset to "old" before each run, so a failed run can be seen to leave it
        // untouched.
        test::WriteFile(out, test::TextBytes("old"));
        std::vector<std::string> args = {"thumbnail", c.Album, out};
        if (c.Side)
            args.insert(args.end(), {"--size", c.Side});
        const test::ProcessResult r = Kfa(args);
        // Exactly one entry in out/, whether the run succeeds or fails: no temporary file is left
        // beside OUT.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.File("out")), {}), 1);
        // A colon at index 1 marks a refusal. Sizes 0 and 1025 are refused, so the box runs from 1
        // to 1024. A 16 MiB cover passes and one byte more fails. A declared 4096x4096 passes but
        // 4096x4097 fails, and 501 scans are refused.
        if (c.Expected[1] == ':') {
            EXPECT_EQ(r.Status, c.Expected[0] - '0') << r.Err;
            EXPECT_NE(r.Err.find(c.Expected.substr(3)), std::string::npos) << r.Err;
            EXPECT_EQ(test::ReadFile(out), test::TextBytes("old"));
            continue;
        }
        ASSERT_EQ(r.Status, 0) << r.Err;
        // Read explicitly as PNG, then reduced to RGB32 for comparison.
        const QImage thumbnail =
            QImage(QString::fromStdString(out), "PNG").convertToFormat(QImage::Format_RGB32);
        // The cover keeps its aspect ratio inside a square box of --size (default 256) and is
        // never enlarged. For 300x100, a box of 128 gives 128x43 (42.67 rounded), 64 gives 64x21,
        // and 1024 leaves it at 300x100.
        ASSERT_EQ(std::to_string(thumbnail.width()) + "x" + std::to_string(thumbnail.height()),
                  c.Expected);
        // The reference is the cover decoded and smoothly scaled to the thumbnail's size; a PSNR
        // above 30 dB shows the thumbnail is that cover, not just a picture of the right size.
        if (c.Cover)
            EXPECT_GT(test::Psnr(thumbnail, DecodeJpeg(*c.Cover, "cover")
                                                .scaled(thumbnail.size(), Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation)),
                      30.0);
    }
}

}  // namespace
}  // namespace pagora
