/*
 * Tests AlbumArchive by building album bytes with AlbumWriter or test::PackAlbum, saving them in a
 * temporary directory through the fixture and opening them. The tests cover lookups, raw and
 * compressed storage, block chains, directory order, the trailer that locates an album inside a
 * larger file, and extraction to files and from several threads. Two parameter tables make one
 * change each to known byte offsets of a good album, or cap the extraction length, and check that
 * the AlbumError text names the path, the member and the cause. Offsets in the saved bytes equal
 * file offsets because these albums use base 0.
 */
#include "archive/AlbumArchive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "HostileAlbums.h"
#include "TestFiles.h"
#include "archive/AlbumError.h"
#include "archive/AlbumWriter.h"
#include "archive/ArchiveTrailer.h"
#include "archive/LittleEndian.h"

namespace pagora {
namespace {

using test::Bytes;
using test::TempDir;

constexpr int64_t kBlock = AlbumArchive::kBlockSize;
// Passed as the length limit wherever a test does not probe the bound.
constexpr int64_t kAny = AlbumArchive::kAnyLength;
// Where the writer puts directory entry i (entries sorted by folded name).
constexpr size_t EntryOffset(int i) {
    // The directory starts with an 8-byte length and a 4-byte count, then 72-byte entries;
    // EntryOffset(1) is 8 + 4 + 72 = 84.
    return 8 + 4 + 72 * i;
}

class ArchiveTest : public ::testing::Test {
  protected:
    std::string Save(const Bytes& bytes, const std::string& name = "album.kfa") {
        std::string path = dir_.File(name);
        test::WriteFile(path, bytes);
        return path;
    }
    TempDir dir_;
};

// Member numbers come from the writer's third argument; a member added without one reads as 0, and
// an absent name gives nullopt and an empty extraction.
TEST_F(ArchiveTest, MembersRoundTripWithTheirNumbers) {
    MemoryStream stream;
    AlbumWriter writer(stream, 0);
    Bytes photo = test::NoiseBytes(10000, 7), text = test::TextBytes(std::string(20000, 'x'));
    writer.Add("PIC1.jpg", photo, 42);
    writer.Add("Image42.dat", text);
    writer.Add("song.MP3", test::NoiseBytes(5, 3));
    writer.Finish();
    AlbumArchive album(Save(stream.Bytes()), 0);

    EXPECT_EQ(album.MemberCount(), 3);
    EXPECT_EQ(album.Extract("PIC1.jpg", kAny), photo);
    EXPECT_EQ(album.Extract("Image42.dat", kAny), text);
    EXPECT_EQ(album.Extract("song.mp3", kAny), test::NoiseBytes(5, 3));
    EXPECT_EQ(album.MemberNumber("pic1.JPG"), 42);
    EXPECT_EQ(album.MemberNumber("Image42.dat"), 0);
    EXPECT_EQ(album.MemberNumber("PIC2.jpg"), std::nullopt);
    EXPECT_FALSE(album.Extract("PIC2.jpg", kAny));
}

TEST_F(ArchiveTest, NamesAreFoundInAnyLetterCase) {
    AlbumArchive album(Save(test::PackAlbum({{"profile.dat", test::TextBytes("p")},
                                             {"Cover.jpg", test::TextBytes("c")}})),
                       0);
    // Lookups fold letter case. A name that differs in length from a stored name, including one
    // longer than the 39-byte name field, is not found.
    for (const char* name : {"profile.dat", "PROFILE.DAT", "Profile.Dat", "pRoFiLe.dAt"})
        EXPECT_TRUE(album.Contains(name)) << name;
    EXPECT_FALSE(album.Contains("profile.da"));
    EXPECT_FALSE(album.Contains("profile.datx"));
    EXPECT_FALSE(album.Contains(std::string(40, 'a')));
}

// A name is raw when it ends in jpg or mp3 in any case, even with no dot before it; ".jpeg" and a
// trailing ".dat" are not raw.
TEST(ArchiveNames, RawMembersAreThoseEndingInJpgOrMp3) {
    for (const char* raw : {"a.jpg", "B.JPG", "c.Jpg", "d.mp3", "E.MP3", "jpg", "xjpg"})
        EXPECT_TRUE(AlbumArchive::IsRawName(raw)) << raw;
    for (const char* packed : {"a.jpeg", "profile.dat", "SndEffect.wav", "BaseFunction.dll",
                               "a.mid", "pg", "", "a.jpg.dat"})
        EXPECT_FALSE(AlbumArchive::IsRawName(packed)) << packed;
}

// Nine thousand equal bytes shrink below 100 bytes when compressed, so the stored length tells the
// two storage kinds apart.
TEST_F(ArchiveTest, RawMembersAreStoredAsTheyAreAndOthersCompressed) {
    Bytes content(9000, 'z');
    AlbumArchive album(Save(test::PackAlbum({{"a.JPG", content}, {"a.jpeg", content}})), 0);
    for (const ArchiveEntry& e : album.Entries()) {
        if (e.Name == "a.JPG")
            EXPECT_EQ(e.StoredLength, 9000);
        else
            EXPECT_LT(e.StoredLength, 100);
    }
    EXPECT_EQ(album.Extract("a.jpeg", kAny), content);
}

TEST_F(ArchiveTest, LengthsAroundWholeBlocksExtractExactly) {
    test::Members members;
    // Each block carries 4080 bytes of content, so these lengths sit just under, at and over one
    // and two full blocks, for both a raw and a compressed member.
    for (size_t n : {0, 1, 4079, 4080, 4081, 8160, 8161, 3 * 4080}) {
        members.push_back({"raw" + std::to_string(n) + ".jpg", test::NoiseBytes(n, n)});
        members.push_back({"zip" + std::to_string(n) + ".dat", test::NoiseBytes(n, n)});
    }
    Bytes bytes = test::PackAlbum(members);
    AlbumArchive album(Save(bytes), 0);
    for (const auto& [name, content] : members)
        EXPECT_EQ(album.Extract(name, kAny), content) << name;

    // A member filling its last block exactly ends the chain with link -1.
    const ArchiveEntry* full = nullptr;
    for (const ArchiveEntry& e : album.Entries())
        if (e.Name == "raw8160.jpg")
            full = &e;
    ASSERT_NE(full, nullptr);
    // A block keeps its back link in its first 8 bytes and its forward link in its last 8, at
    // 4088; 8160 bytes fill exactly two blocks, so the second block links onward to -1.
    int64_t second = LoadI64(bytes.data() + full->FirstBlock + 4088);
    EXPECT_EQ(LoadI64(bytes.data() + second), full->FirstBlock);  // back link
    EXPECT_EQ(LoadI64(bytes.data() + second + 4088), -1);
}

TEST_F(ArchiveTest, EmptyAndNegativeDirectoriesOpenWithNoMembers) {
    // The count is the int32 at offset 8; zero and negative counts give an empty album rather than
    // an error.
    for (int32_t count : {0, -1, INT32_MIN}) {
        Bytes bytes = test::PackAlbum({{"a.dat", test::TextBytes("x")}});
        StoreI32(bytes.data() + 8, count);
        AlbumArchive album(Save(bytes), 0);
        EXPECT_EQ(album.MemberCount(), 0);
        EXPECT_FALSE(album.Contains("a.dat"));
        EXPECT_EQ(album.MemberNumber("a.dat"), std::nullopt);
    }
}

TEST_F(ArchiveTest, EqualNamesAreBothKeptAndDirectoryOrderIsKept) {
    Bytes bytes = test::PackAlbum({{"b.dat", test::TextBytes("1")},
                                   {"a.dat", test::TextBytes("2")},
                                   {"c.dat", test::TextBytes("3")}});
    // Reverse the stored order and make the last name equal to the first.
    std::swap_ranges(bytes.begin() + EntryOffset(0), bytes.begin() + EntryOffset(1),
                     bytes.begin() + EntryOffset(2));
    bytes[EntryOffset(2) + 1] = 'C';
    AlbumArchive album(Save(bytes), 0);
    ASSERT_EQ(album.MemberCount(), 3);
    std::vector<std::string> sorted, stored;
    for (const ArchiveEntry& e : album.Entries())
        sorted.push_back(e.Name);
    for (const ArchiveEntry& e : album.DirectoryOrder())
        stored.push_back(e.Name);
    // Entries() returns the sorted view, with C.dat ahead of c.dat; DirectoryOrder() returns the
    // entries as they are stored.
    EXPECT_EQ(sorted, (std::vector<std::string>{"b.dat", "C.dat", "c.dat"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"c.dat", "b.dat", "C.dat"}));
}

TEST_F(ArchiveTest, ManyMembersNeedALongerDirectoryAndStaySorted) {
    test::Members members;
    // Three hundred 72-byte entries take 21600 bytes, more than one directory block, and they are
    // added in descending order so that the sort is exercised.
    for (int i = 300; i > 0; --i)
        members.push_back({"image" + std::to_string(i) + ".dat", {}});
    AlbumArchive album(Save(test::PackAlbum(members)), 0);
    EXPECT_EQ(album.MemberCount(), 300);
    for (int i = 1; i <= 300; ++i)
        EXPECT_TRUE(album.Contains("IMAGE" + std::to_string(i) + ".DAT"));
    // All names are lowercase, so plain string order matches the folded order the archive sorts
    // by.
    for (size_t i = 1; i < album.Entries().size(); ++i)
        EXPECT_LT(album.Entries()[i - 1].Name, album.Entries()[i].Name);
}

TEST_F(ArchiveTest, ContainerBeyondFourGibibytesIsFoundByItsTrailer) {
    // A base above 4 GiB needs 64-bit offsets; the three bytes written first put the album after
    // foreign data.
    const int64_t base = (int64_t{5} << 30) + 123;
    std::string path = dir_.File("big.bin");
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        FileStream file(fd, path);
        file.Write("ELF", 3);
        AlbumWriter writer(file, base);
        writer.Add("PIC1.jpg", test::NoiseBytes(9000, 1), 7);
        writer.Add("profile.dat", test::TextBytes("profile"));
        writer.Finish();
    }
    ASSERT_EQ(FindArchiveBase(path), base);
    AlbumArchive album(path, base);
    EXPECT_EQ(album.Extract("PIC1.jpg", kAny), test::NoiseBytes(9000, 1));
    EXPECT_EQ(album.Extract("profile.dat", kAny), test::TextBytes("profile"));
    EXPECT_EQ(album.MemberNumber("PIC1.jpg"), 7);
}

TEST_F(ArchiveTest, TrailerNamingNoPlausibleBaseMeansZero) {
    Bytes bytes = test::PackAlbum({{"a.dat", {}}});
    EXPECT_EQ(FindArchiveBase(Save(bytes)), 0);
    // The last 8 bytes are the trailer. A negative base, a base far beyond the file and a base
    // equal to the file size all fall back to 0, as does a file too short to hold a trailer.
    for (int64_t trailer : {int64_t{-1}, int64_t{1} << 40, static_cast<int64_t>(bytes.size())}) {
        StoreI64(bytes.data() + bytes.size() - 8, trailer);
        EXPECT_EQ(FindArchiveBase(Save(bytes)), 0) << trailer;
    }
    EXPECT_EQ(FindArchiveBase(Save(Bytes(5, 0))), 0);
}

TEST_F(ArchiveTest, ExtractToFileWritesTheMemberOrLeavesNoFile) {
    AlbumArchive album(Save(test::PackAlbum({{"SndEffect.wav", test::TextBytes("RIFF")}})), 0);
    std::string target = dir_.File("sound.wav");
    album.ExtractToFile("sndeffect.WAV", target, kAny);
    EXPECT_EQ(test::ReadFile(target), test::TextBytes("RIFF"));

    // Extracting a missing member removes a file already at the target. Afterwards the directory
    // holds only the album, so no partial or temporary file is left behind.
    album.ExtractToFile("missing.wav", target, kAny);  // an old file goes too
    EXPECT_FALSE(std::filesystem::exists(target));
    album.ExtractToFile("missing.wav", target, kAny);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(ArchiveTest, ExtractToFileReplacesAPlantedLinkWithoutFollowingIt) {
    AlbumArchive album(Save(test::PackAlbum({{"SndEffect.wav", test::TextBytes("RIFF")}})), 0);
    std::string victim = dir_.File("victim"), link = dir_.File("sound.wav");
    test::WriteFile(victim, test::TextBytes("precious"));
    // The target is a symbolic link to another file; extraction must replace the link with a
    // regular file and leave the linked file's content as it was.
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    album.ExtractToFile("SndEffect.wav", link, kAny);
    EXPECT_EQ(test::ReadFile(victim), test::TextBytes("precious"));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ(test::ReadFile(link), test::TextBytes("RIFF"));
}

TEST_F(ArchiveTest, ThreadsExtractFromOneObjectAtOnce) {
    test::Members members;
    for (int i = 0; i < 8; ++i)
        members.push_back({"m" + std::to_string(i) + (i % 2 ? ".jpg" : ".dat"),
                           test::NoiseBytes(30000 + i * 977, i)});
    AlbumArchive album(Save(test::PackAlbum(members)), 0);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    // Four threads share one archive object for 20 rounds each, and the threads start at different
    // members. Members alternate between raw and compressed and span several blocks.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const auto& [name, content] = members[(t + round) % members.size()];
                if (album.Extract(name, kAny) != content)
                    ++wrong;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

// Damaged containers: each is a good album with one thing broken.
struct Damage {
    const char* Name;
    std::function<void(Bytes&)> Break;
    // When Member is null, the damage must make the constructor throw.
    const char* Member;   // extracted after opening; nullptr: opening itself fails
    const char* Message;  // a piece of the error's text
};

// Members: "a.dat" (compressed, one block at 4096), "b.jpg" (raw, 3 blocks at 8192).
Bytes GoodAlbum() {
    return test::PackAlbum({{"a.dat", test::TextBytes(std::string(5000, 'a'))},
                            {"b.jpg", test::NoiseBytes(10000, 2)}});
}
// In an entry, offset 56 holds the stored length and offset 64 holds the first block.
constexpr size_t kA = EntryOffset(0), kB = EntryOffset(1);

const Damage kDamages[] = {
    {"DirectoryLongerThanFile", [](Bytes& b) { StoreI64(b.data(), 1 << 30); }, nullptr,
     "not an album container"},
    {"DirectoryLengthNegative", [](Bytes& b) { StoreI64(b.data(), -100); }, nullptr,
     "not an album container"},
    {"DirectoryTooShortForItsCount", [](Bytes& b) { StoreI64(b.data(), 3); }, nullptr,
     "not an album container"},
    {"CountBeyondDirectory", [](Bytes& b) { StoreI32(b.data() + 8, 1000000); }, nullptr,
     "damaged directory"},
    {"DirectoryLinkOutsideFile",
     [](Bytes& b) {
         // A directory longer than one block's content must follow the link at 4088, which points
         // far past the file.
         StoreI64(b.data(), 5000);  // a second directory block is needed
         StoreI64(b.data() + 4088, int64_t{1} << 50);
     },
     nullptr, "outside the album"},
    {"MemberLinkOutsideFile", [](Bytes& b) { StoreI64(b.data() + 8192 + 4088, 1 << 30); }, "b.jpg",
     "outside the album"},
    {"MemberLinkNegative", [](Bytes& b) { StoreI64(b.data() + 8192 + 4088, -4096); }, "b.jpg",
     "outside the album"},
    {"MemberLinkMisaligned", [](Bytes& b) { StoreI64(b.data() + 8192 + 4088, 100); }, "b.jpg",
     "outside the album"},
    {"FirstBlockOutsideFile", [](Bytes& b) { StoreI64(b.data() + kB + 64, 1 << 30); }, "b.jpg",
     "outside the album"},
    {"FirstBlockOverflows", [](Bytes& b) { StoreI64(b.data() + kB + 64, INT64_MAX); }, "b.jpg",
     "outside the album"},
    {"FirstBlockNegative", [](Bytes& b) { StoreI64(b.data() + kB + 64, INT64_MIN); }, "b.jpg",
     "outside the album"},
    {"StoredLengthLargerThanFile", [](Bytes& b) { StoreI64(b.data() + kB + 56, 1 << 30); }, "b.jpg",
     "larger than the album"},
    {"StoredLengthNegative", [](Bytes& b) { StoreI64(b.data() + kB + 56, -5); }, "b.jpg",
     "larger than the album"},
    {"ChainLoopsLongerThanFile",
     [](Bytes& b) {
         // The stored length is set to the file size less 8, which is more than the file's block
         // contents can hold. Combined with a self-link, the expected message is therefore the one
         // about length, not the one about revisiting a block.
         StoreI64(b.data() + kB + 56, static_cast<int64_t>(b.size()) - 8);
         StoreI64(b.data() + 8192 + 4088, 8192);
     },
     "b.jpg", "larger than the album"},
    {"ChainRevisitsABlock", [](Bytes& b) { StoreI64(b.data() + 8192 + 4088, 8192); }, "b.jpg",
     "returns to block 8192"},
    {"UncompressedLengthBeyondDeflate",
     [](Bytes& b) {
         int64_t stored = LoadI64(b.data() + kA + 56);
         // A compressed member ends with its 8-byte uncompressed length, which lies at 4096 + 8 +
         // stored - 8. A length of 1033 times the deflate data is more than deflate can expand to,
         // since its expansion is limited to about 1032 to 1.
         StoreI64(b.data() + 4096 + 8 + stored - 8, (stored - 8) * 1033);
     },
     "a.dat", "damaged"},
    {"UncompressedLengthTwoGibibytes",
     [](Bytes& b) {
         // 2 GiB is refused as a stated length.
         StoreI64(b.data() + 4096 + 8 + LoadI64(b.data() + kA + 56) - 8, int64_t{1} << 31);
     },
     "a.dat", "damaged"},
    {"UncompressedLengthNegative",
     [](Bytes& b) { StoreI64(b.data() + 4096 + 8 + LoadI64(b.data() + kA + 56) - 8, -1); }, "a.dat",
     "damaged"},
    {"UncompressedLengthTooLong",
     [](Bytes& b) { StoreI64(b.data() + 4096 + 8 + LoadI64(b.data() + kA + 56) - 8, 5001); },
     "a.dat", "5000 of 5001 bytes"},
    {"CompressedDataCorrupt", [](Bytes& b) { b[4096 + 8 + 2] ^= 0xFF; }, "a.dat", "damaged"},
    {"CompressedMemberShorterThanItsLength", [](Bytes& b) { StoreI64(b.data() + kA + 56, 5); },
     "a.dat", "too short"},
};

class DamagedArchive : public ArchiveTest, public ::testing::WithParamInterface<Damage> {};

// Opening must throw when Member is null; otherwise opening succeeds and extracting Member must
// throw. The error text has to contain the path, the expected fragment and, when a member is
// given, its name.
TEST_P(DamagedArchive, FailsWithAMessageNamingAlbumAndMember) {
    Bytes bytes = GoodAlbum();
    GetParam().Break(bytes);
    std::string path = Save(bytes);
    try {
        AlbumArchive album(path, 0);
        ASSERT_NE(GetParam().Member, nullptr) << "opening should have failed";
        album.Extract(GetParam().Member, kAny);
        FAIL() << "extraction should have failed";
    } catch (const AlbumError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Message), std::string::npos) << message;
        if (GetParam().Member) {
            EXPECT_NE(message.find(GetParam().Member), std::string::npos) << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, DamagedArchive, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.Name); });

// A zlib stream of the content padded with empty stored blocks, five bytes
// each: longer than any encoder writes it.
Bytes PaddedStream(const Bytes& content, int emptyBlocks) {
    // 0x78 0x01 is a zlib header. Each empty stored block is a non-final header byte, LEN 0 and
    // NLEN 0xFFFF, so it adds five bytes and no output.
    Bytes out = {0x78, 0x01};
    for (int i = 0; i < emptyBlocks; ++i)
        out.insert(out.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
    const auto n = static_cast<uint8_t>(content.size());
    // The final stored block sets only the low byte of LEN, so the content must be shorter than
    // 256 bytes.
    out.insert(out.end(), {0x01, n, 0x00, static_cast<uint8_t>(~n), 0xFF});
    out.insert(out.end(), content.begin(), content.end());
    // zlib ends with the Adler-32 checksum in big-endian order; the archive's own 8-byte length
    // follows in little-endian order.
    const uLong sum = adler32(1, content.data(), static_cast<uInt>(content.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(sum >> shift));
    Bytes length(8);
    StoreI64(length.data(), static_cast<int64_t>(content.size()));
    out.insert(out.end(), length.begin(), length.end());
    return out;
}

struct LimitCase {
    const char* Name;
    const char* Member;
    Bytes Stored;         // stored as it is under Member, which names a raw member
    const char* Renamed;  // the same length, read as compressed; nullptr: stays raw
    int64_t Limit;        // inside the bound, the content's length
    const char* Error;    // a piece of the message; nullptr: extracts whole
};

class ExtractionLimit : public ArchiveTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ExtractionLimit, HoldsAtItsEdge) {
    const LimitCase& c = GetParam();
    Bytes bytes = test::PackAlbum({{c.Member, c.Stored}});
    // PackAlbum stores a .jpg member verbatim. Overwriting its name in place with a .dat name of
    // the same length makes the reader decompress a stream built by hand.
    if (c.Renamed)
        std::memcpy(bytes.data() + EntryOffset(0) + 1, c.Renamed, std::strlen(c.Renamed));
    AlbumArchive album(Save(bytes), 0);
    const char* name = c.Renamed ? c.Renamed : c.Member;
    // Each case runs both through Extract and through ExtractToFile. A refusal must name the
    // member and must leave no output file.
    for (bool toFile : {false, true}) {
        const std::string target = dir_.File("out");
        try {
            if (toFile)
                album.ExtractToFile(name, target, c.Limit);
            else
                EXPECT_EQ(album.Extract(name, c.Limit)->size(), static_cast<size_t>(c.Limit));
            EXPECT_EQ(c.Error, nullptr) << "extraction should have failed";
        } catch (const AlbumError& e) {
            ASSERT_NE(c.Error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

const Bytes kText = test::TextBytes(std::string(5000, 't'));
// The member is the encoding of 5000 bytes, whose stated length of 5000 is checked against the
// limit before anything is inflated.
const Bytes kStatedText = EncodeMember("t.dat", kText);
// 2 + 5 x 819 + 5 + 10 + 4 + 8 bytes: exactly the longest stream 10 bytes may take.
const Bytes kLongestStream = PaddedStream(Bytes(10, 'p'), 819);

const LimitCase kLimitCases[] = {
    {"RawAtItsBound", "r.jpg", test::NoiseBytes(5000), nullptr, 5000, nullptr},
    {"RawOneBeyond", "r.jpg", test::NoiseBytes(5000), nullptr, 4999,
     "5000 bytes, more than its bound of 4999"},
    {"StatedAtItsBound", "t.jpg", kStatedText, "t.dat", 5000, nullptr},
    {"StatedOneBeyond", "t.jpg", kStatedText, "t.dat", 4999,
     "5000 bytes stated, more than its bound of 4999"},
    {"StoredAtItsBound", "p.jpg", kLongestStream, "p.dat", 10, nullptr},
    {"StoredOneBeyond", "p.jpg", PaddedStream(Bytes(9, 'p'), 819), "p.dat", 9,
     "4115 bytes compressed, more than its bound of 4114"},
};

INSTANTIATE_TEST_SUITE_P(Archive, ExtractionLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ArchiveTest, DirectoryHoldsItsBoundOfEntries) {
    const std::string path = dir_.File("full.kfa");
    // An album holding exactly kMaxEntries entries still opens.
    test::WriteDirectoryOfEntries(path, AlbumArchive::kMaxEntries);
    EXPECT_EQ(AlbumArchive(path, 0).MemberCount(), AlbumArchive::kMaxEntries);
    // One entry more needs a longer directory, beyond its bound: the
    // directory-beyond-its-bound album of the hostile albums.
}

TEST_F(ArchiveTest, NameLongerThanItsFieldDropsOnlyThatEntry) {
    Bytes bytes = GoodAlbum();
    // The first byte of an entry is the name's length. 40 is one more than the 39-byte field, so
    // the reader drops only that entry and keeps the rest of the directory.
    bytes[kA] = 40;
    AlbumArchive album(Save(bytes), 0);
    EXPECT_EQ(album.MemberCount(), 1);
    EXPECT_EQ(album.Extract("b.jpg", kAny), test::NoiseBytes(10000, 2));
    bytes[kA] = 39;  // the longest name is still a name
    EXPECT_EQ(AlbumArchive(Save(bytes), 0).MemberCount(), 2);
}

TEST_F(ArchiveTest, FilesThatAreNoContainerAreRefused) {
    std::string fifo = dir_.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The inputs are empty, text, noise, a missing file, a directory and a FIFO; each must throw
    // an error naming its path rather than open or block.
    for (const std::string& path :
         {Save({}, "empty"), Save(test::TextBytes("hello"), "text"),
          Save(test::NoiseBytes(20000), "noise"), dir_.File("missing"), dir_.Path(), fifo}) {
        try {
            AlbumArchive album(path, 0);
            ADD_FAILURE() << path << " opened";
        } catch (const AlbumError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // The good album opened at a negative base or one byte off also throws.
    EXPECT_THROW(AlbumArchive(Save(GoodAlbum()), -4096), AlbumError);
    EXPECT_THROW(AlbumArchive(Save(GoodAlbum()), 1), AlbumError);
}

TEST_F(ArchiveTest, WriterRefusesNamesTheDirectoryCannotHold) {
    MemoryStream stream;
    AlbumWriter writer(stream, 0);
    writer.Add("a.dat", {});
    // The writer refuses a name equal to an earlier one when case is folded, an empty name and a
    // name longer than 39 bytes; a name of exactly 39 bytes is accepted.
    EXPECT_THROW(writer.Add("A.DAT", {}), AlbumError);
    EXPECT_THROW(writer.Add("", {}), AlbumError);
    EXPECT_THROW(writer.Add(std::string(40, 'n'), {}), AlbumError);
    writer.Add(std::string(39, 'n'), {});
}

}  // namespace
}  // namespace pagora
