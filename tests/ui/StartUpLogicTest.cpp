/*
 * Tests the start-up decisions of the viewer by calling them directly, without starting it. These
 * are: whether the maker executable beside it has version 1.46, where an album appended to an
 * executable begins, which language flag the locale variables select, and how a title is cut from
 * a path. The later tests check how an album's setup record and a settings-file section are
 * clamped or parsed into BookSettings. Each test builds its input in memory or in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestFiles.h"
#include "app/AlbumSource.h"
#include "archive/AlbumSetupInfo.h"
#include "archive/LittleEndian.h"
#include "archive/VersionResource.h"
#include "book/BookSettings.h"
#include "platform/IniFile.h"
#include "platform/Language.h"

namespace pagora {
namespace {

TEST(StartUpLogic, MakerMustBeBesideTheViewerWithVersionExactly146) {
    test::TempDir dir;
    EXPECT_EQ(CheckMaker(dir.Path()), MakerCheck::MakerMissing);
    const std::string maker = dir.File("Quillsmith.exe");
    test::WriteFile(maker, MakeVersionedExecutable(1, 46, 3, 0));
    EXPECT_EQ(CheckMaker(dir.Path()), MakerCheck::Passed);
    for (auto [major, minor] : {std::pair{1, 45}, {1, 460}, {2, 46}}) {
        test::WriteFile(maker, MakeVersionedExecutable(major, minor));
        EXPECT_EQ(CheckMaker(dir.Path()), MakerCheck::WrongVersion) << major << "." << minor;
    }
    test::WriteFile(maker, test::TextBytes("not an executable"));
    // A file that exists but has no version data is refused as WrongVersion, not as MakerMissing.
    EXPECT_EQ(CheckMaker(dir.Path()), MakerCheck::WrongVersion);
}

TEST(StartUpLogic, OnlyAPlausibleTrailerNamesAnAppendedAlbum) {
    test::TempDir dir;
    const std::string exe = dir.File("viewer");
    test::Bytes viewer = test::NoiseBytes(10000);
    // The file's last 8 bytes hold a little-endian 64-bit offset at which the appended album would
    // start.
    auto withTrailer = [&](int64_t base) {
        test::Bytes bytes = viewer;
        bytes.resize(bytes.size() + 8);
        StoreI64(bytes.data() + bytes.size() - 8, base);
        return bytes;
    };
    test::WriteFile(exe, withTrailer(0));
    // A trailer of 0 yields 0, the answer for an executable with nothing appended.
    EXPECT_EQ(AppendedAlbumBase(exe), 0);
    test::Bytes album = test::PackAlbum({{"profile.dat", test::NoiseBytes(200)}});
    test::Bytes bundled = viewer;
    bundled.insert(bundled.end(), album.begin(), album.end());
    viewer = bundled;
    // With the album packed after the 10000 viewer bytes, the trailer 10000 points at the album's
    // first byte and is accepted.
    test::WriteFile(exe, withTrailer(10000));
    EXPECT_EQ(AppendedAlbumBase(exe), 10000);
    // A negative offset, one far past the end of the file (2^40), and one equal to the bundled
    // size, which points at the trailer itself, all fall back to 0.
    for (int64_t bad : {int64_t{-1}, int64_t{1} << 40, int64_t(bundled.size())}) {
        test::WriteFile(exe, withTrailer(bad));
        EXPECT_EQ(AppendedAlbumBase(exe), 0) << bad;
    }
    // A file that cannot be opened also gives 0 instead of failing.
    EXPECT_EQ(AppendedAlbumBase(dir.File("missing")), 0);
}

TEST(StartUpLogic, LanguageFollowsTheDesktopUnlessPagoraLanguageSays) {
    using Variables = std::map<std::string, std::string>;
    // From these cases, LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value is
    // skipped. For example, LANG=zh_CN with LC_MESSAGES=fr_FR.UTF-8 gives 1, but adding
    // LC_ALL=C.UTF-8 gives 0. A non-empty PAGORA_LANGUAGE overrides them all. C, POSIX and zh
    // locales give 0, and any other language gives 1.
    const struct {
        Variables Set;
        int Flag;
    } cases[] = {
        {{}, 0},
        {{{"LANG", "C"}}, 0},
        {{{"LANG", "C.UTF-8"}}, 0},
        {{{"LANG", "POSIX"}}, 0},
        {{{"LANG", "zh_CN.UTF-8"}}, 0},
        {{{"LANG", "zh_TW.Big5"}}, 0},
        {{{"LANG", "en_US.UTF-8"}}, 1},
        {{{"LANG", "de_DE@euro"}}, 1},
        {{{"LANG", "en_GB"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, 0},
        {{{"LANG", "zh_CN"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, 1},
        {{{"LANG", "zh_CN"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "C.UTF-8"}}, 0},
        {{{"LANG", "zh_CN"}, {"LC_ALL", "en_US.UTF-8"}}, 1},
        {{{"LANG", "en_US"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, 1},
        {{{"LANG", "en_US.UTF-8"}, {"PAGORA_LANGUAGE", "zh"}}, 0},
        {{{"LC_ALL", "zh_CN.UTF-8"}, {"PAGORA_LANGUAGE", "en"}}, 1},
        {{{"LANG", "en_US.UTF-8"}, {"PAGORA_LANGUAGE", ""}}, 1},
    };
    for (const auto& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.Set)
            described += name + "=" + value + " ";
        // The lookup answers like getenv: a name missing from the case yields nullptr, so unset
        // and empty variables can both be tested.
        const int flag = LanguageFlagFor([&](const char* name) -> const char* {
            const auto found = c.Set.find(name);
            return found == c.Set.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(flag, c.Flag) << described;
    }
}

TEST(StartUpLogic, TitleNameDropsFolderAndLastExtension) {
    // Only the folder and the last extension go: Album.2024.kfa keeps .2024, a name without an
    // extension stays whole, and a leading dot is not read as an extension.
    EXPECT_EQ(AlbumTitleName("/home/a/Summer.kfa"), "Summer");
    EXPECT_EQ(AlbumTitleName("Album.2024.kfa"), "Album.2024");
    EXPECT_EQ(AlbumTitleName("/opt/viewer"), "viewer");
    EXPECT_EQ(AlbumTitleName("/x/.hidden"), ".hidden");
}

TEST(BookSettingsTest, SetupRecordIsHeldToTheOptionsRanges) {
    MemoryStream stream;
    TAlbumSetupInfo1_1 record(&stream);
    record.TurnTime = 800;
    record.StayTime = 3000;
    record.ShowInfo = true;
    // The top byte of the colour is dropped, so 0x7F102030 becomes 0x102030.
    record.BackColor = int32_t(0x7F102030);
    BookSettings settings;
    ApplySetupRecord(settings, record);
    EXPECT_EQ(settings.TurnTime, 800);
    // The timer interval is turn time plus stay time: 800 + 3000 = 3800.
    EXPECT_EQ(settings.TimerInterval, 3800);
    EXPECT_TRUE(settings.ShowInfo);
    EXPECT_EQ(settings.BackColor, 0x102030u);

    // Both times are clamped to kMaxTurnTime and kMaxStayTime, and the expected interval is summed
    // in int64_t, so two int32 maxima do not wrap in the comparison.
    record.TurnTime = std::numeric_limits<int32_t>::max();
    record.StayTime = std::numeric_limits<int32_t>::max();
    ApplySetupRecord(settings, record);
    EXPECT_EQ(settings.TurnTime, kMaxTurnTime);
    EXPECT_EQ(settings.TimerInterval, int64_t{kMaxTurnTime} + kMaxStayTime);
    // Negative times clamp to 0, giving an interval of 0.
    record.TurnTime = -5;
    record.StayTime = -5;
    ApplySetupRecord(settings, record);
    EXPECT_EQ(settings.TurnTime, 0);
    EXPECT_EQ(settings.TimerInterval, 0);
}

TEST(BookSettingsTest, SettingsFileOverridesOnlyWithNumbers) {
    // Only the named section is read, so the [Other] TurnTime never reaches Trip. PlayTime sets
    // TimerInterval directly, and the flags are read whatever their letter case.
    const IniFile file = IniFile::FromText(
        "[Other]\nTurnTime=50\n"
        "[Trip]\nTurnTime=1200\nPlayTime=9000\nBackMusic=/m/a.mp3\nBackPic=/p/b.png\n"
        "BackMusicOn=FALSE\nBackRangOn=True\n"
        "[Bad]\nTurnTime=fast\nPlayTime=12x\n"
        "[Zero]\nTurnTime=0\nPlayTime=0\n");
    BookSettings trip;
    ApplySettingsFile(trip, file, "Trip");
    EXPECT_EQ(trip.TurnTime, 1200);
    EXPECT_EQ(trip.TimerInterval, 9000);
    EXPECT_EQ(trip.BackMusic, "/m/a.mp3");
    EXPECT_EQ(trip.BackPic, "/p/b.png");
    EXPECT_FALSE(trip.BackMusicOn);
    EXPECT_TRUE(trip.BackRangOn);

    // A section with non-numbers, one with zeros, and a missing one each leave the earlier times
    // and BackMusicOn untouched, so 0 is not accepted as a time.
    for (const char* section : {"Bad", "Zero", "Missing"}) {
        BookSettings kept;
        kept.TurnTime = 700;
        kept.TimerInterval = 2700;
        ApplySettingsFile(kept, file, section);
        EXPECT_EQ(kept.TurnTime, 700) << section;
        EXPECT_EQ(kept.TimerInterval, 2700) << section;
        EXPECT_TRUE(kept.BackMusicOn) << section;
    }
}

TEST(BookSettingsTest, IntegersAreWholeNumbersOnly) {
    int64_t value = 0;
    // Surrounding spaces are allowed. Empty text, inner spaces, hex, exponents, a lone sign, and
    // values beyond the int64_t range are rejected.
    EXPECT_TRUE(ParseInteger(" 42 ", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(ParseInteger("-7", value));
    EXPECT_EQ(value, -7);
    for (const char* bad : {"", " ", "4 2", "0x10", "1e3", "99999999999999999999", "+"})
        EXPECT_FALSE(ParseInteger(bad, value)) << bad;
}

}  // namespace
}  // namespace pagora
