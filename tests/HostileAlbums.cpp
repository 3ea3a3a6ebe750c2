/*
 * Writes album files that break one rule each, for the hostile-album tests. HandMade lays out the
 * container by hand, one block at a time: an 8-byte header, then the payload, then an 8-byte link
 * to the next block, with -1 ending a chain. Member data is chained after block 0. Directory
 * entries are collected in memory and written as the chain starting at block 0 only by Finish,
 * which also gives the file its final length, so Finish must come last. ZlibBomb builds streams
 * that inflate to many MiB from a few KB while stating any length the caller chooses. Each Write
 * function combines these pieces.
 */
#include "HostileAlbums.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "TestFiles.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumProfile.h"
#include "archive/AlbumWriter.h"
#include "archive/LittleEndian.h"
#include "archive/MemberLimits.h"
#include "archive/MemberNames.h"

namespace pagora::test {
namespace {

// Byte offsets passed to Block are multiples of this size.
constexpr int64_t kBlock = AlbumArchive::kBlockSize;
constexpr int64_t kPayload = AlbumArchive::kPayloadSize;
constexpr int64_t kMiB = int64_t{1} << 20;

// A container put together block by block, as no honest writer would.
class HandMade {
  public:
    // The file is truncated on open, and a failure to create it throws before anything is written.
    explicit HandMade(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
        if (fd_ < 0)
            throw std::runtime_error(path + ": cannot create");
        // The first 4 bytes of the directory hold the entry count; Entry increments it.
        StoreI32(directory_.data(), 0);
    }
    ~HandMade() { ::close(fd_); }
    // Copying is deleted so the descriptor is closed exactly once, by the destructor.
    HandMade(const HandMade&) = delete;
    HandMade& operator=(const HandMade&) = delete;

    // Writes one whole block at byte offset at. size must not exceed kPayload, since memcpy is not
    // checked against it. Writing past the current end leaves a hole, which keeps far blocks
    // sparse. end_ is raised so later chains start after this block.
    void Block(int64_t at, int64_t header, const uint8_t* payload, size_t size, int64_t next) {
        Bytes block(kBlock, 0);
        StoreI64(block.data(), header);
        // Skipped for empty payloads, so callers may pass nullptr.
        if (size > 0)
            std::memcpy(block.data() + 8, payload, size);
        StoreI64(block.data() + 8 + kPayload, next);
        if (::pwrite(fd_, block.data(), block.size(), at) != kBlock)
            throw std::runtime_error(path_ + ": cannot write");
        end_ = std::max(end_, at + kBlock);
    }
    // The data as a chain of consecutive blocks after the last one; returns its first block.
    int64_t Chain(const Bytes& data) { return ChainAt(end_, data, -100); }
    // Entry layout: byte 0 holds the name length, the name starts at byte 1, the number sits at
    // 40, the stored length at 56 and the first block at 64. Names must therefore fit before byte
    // 40. Nothing stops two entries from sharing a first block or a name.
    void Entry(const std::string& name, int64_t stored, int64_t first, int64_t number = 0) {
        uint8_t raw[AlbumArchive::kEntrySize] = {};
        raw[0] = static_cast<uint8_t>(name.size());
        std::memcpy(raw + 1, name.data(), name.size());
        StoreI64(raw + 40, number);
        StoreI64(raw + 56, stored);
        StoreI64(raw + 64, first);
        directory_.insert(directory_.end(), raw, raw + sizeof raw);
        StoreI32(directory_.data(), LoadI32(directory_.data()) + 1);
    }
    // Encodes the content as the program stores members, unlike StoredMember, which writes the
    // bytes as given.
    void Member(const std::string& name, const Bytes& content, int64_t number = 0) {
        Bytes stored = EncodeMember(name, content);
        Entry(name, static_cast<int64_t>(stored.size()), Chain(stored), number);
    }
    // The directory from block 0; the file is at least size bytes long, holes
    // beyond the data, and ends in a zero trailer.
    void Finish(int64_t size = 0, bool directory = true) {
        // The directory's first header is its byte length, whereas chains made by Chain start with
        // -100.
        if (directory)
            ChainAt(0, directory_, static_cast<int64_t>(directory_.size()));
        // The file is at least end_ + 8 bytes, so its last 8 bytes are the zero trailer. Growing
        // it to size adds only holes.
        if (::ftruncate(fd_, std::max(end_ + 8, size)) != 0)
            throw std::runtime_error(path_ + ": cannot size");
    }

  private:
    // Chains of blocks are made with ceil(size / kPayload) blocks, and at least one, so empty data
    // still has a block. When appending (first == end_), each block links to the next one. When
    // starting elsewhere, as the directory does at 0, the second block goes to end_. Example: with
    // end_ = kBlock, three blocks land at kBlock, 2·kBlock and 3·kBlock, and the last links to -1.
    int64_t ChainAt(int64_t first, const Bytes& data, int64_t header) {
        const int64_t blocks = std::max<int64_t>(1, (data.size() + kPayload - 1) / kPayload);
        int64_t at = first, next = first == end_ ? end_ + kBlock : end_;
        for (int64_t i = 0; i < blocks; ++i) {
            const size_t from = static_cast<size_t>(i * kPayload);
            // The remainder of data from this block on, clamped to 0 for the single block of empty
            // data.
            const size_t size =
                std::min<size_t>(kPayload, data.size() - std::min(from, data.size()));
            const bool last = i + 1 == blocks;
            Block(at, i == 0 ? header : 0, data.data() + from, size, last ? -1 : next);
            at = next;
            // After Block has raised end_, this takes the next block at the end of the file rather
            // than over blocks already written.
            next = std::max(end_, at + kBlock);
        }
        return first;
    }

    std::string path_;
    int fd_;
    // Starts at kBlock so that block 0 stays free for the directory.
    int64_t end_ = kBlock;  // block 0 holds the directory
    Bytes directory_ = Bytes(4);
};

// A zlib member: the prefix, then `zeros` MiB of zero bytes, then `stated` as
// its length. About 1 KB per MiB: the zeros are one flushed deflate piece
// repeated, each piece beginning anew with a literal.
Bytes ZlibBomb(const Bytes& prefix, int64_t zeros, int64_t stated) {
    // Produces raw deflate (window bits -15, no header) ended by a sync flush and not finished.
    // This makes each output whole bytes that can be concatenated with the others.
    const auto deflated = [](const Bytes& data) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        // deflateBound plus a margin lets a single deflate call take all of the input.
        Bytes out(deflateBound(&z, data.size()) + 16);
        z.next_in = const_cast<uint8_t*>(data.data());
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_SYNC_FLUSH);
        out.resize(out.size() - z.avail_out);
        deflateEnd(&z);
        return out;
    };
    // One MiB of zeros is compressed once and then repeated zeros times.
    const Bytes piece = deflated(Bytes(kMiB, 0));
    // The two-byte zlib header, written by hand because deflated emits raw deflate only.
    Bytes out = {0x78, 0xDA};
    if (!prefix.empty()) {
        Bytes head = deflated(prefix);
        out.insert(out.end(), head.begin(), head.end());
    }
    for (int64_t i = 0; i < zeros; ++i)
        out.insert(out.end(), piece.begin(), piece.end());
    out.insert(out.end(), {0x03, 0x00});  // the final, empty block
    // For n zero bytes, Adler-32 keeps A = 1 while B adds 1 for each byte, giving ((n mod 65521)
    // << 16) | 1. For n = 1 MiB, 1048576 mod 65521 = 240. This is combined with the prefix's
    // checksum so the stream verifies.
    const int64_t zeroLength = zeros * kMiB;
    const uLong zeroSum = ((zeroLength % 65521) << 16) | 1;
    const uLong sum = adler32_combine64(adler32(1, prefix.data(), static_cast<uInt>(prefix.size())),
                                        zeroSum, zeroLength);
    // zlib's trailer stores the checksum most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(sum >> shift));
    // After the zlib stream comes the stated length, which may disagree with what the stream
    // inflates to.
    Bytes length(8);
    StoreI64(length.data(), stated);
    out.insert(out.end(), length.begin(), length.end());
    return out;
}

// Puts the bytes into the album unchanged, so a prebuilt zlib bomb becomes the member's stored
// form.
void StoredMember(HandMade& album, const std::string& name, const Bytes& stored) {
    album.Entry(name, static_cast<int64_t>(stored.size()), album.Chain(stored));
}

// A minimal profile; a non-empty musicName gives readers one music member to extract.
void Profile(HandMade& album, const std::string& musicName = "") {
    ProfileMember profile;
    profile.Profile = {2, 1, musicName, "hostile", "", ""};
    album.Member(kProfileMember, WriteProfile(profile));
}

}  // namespace

// 2047 MiB of zeros in one page-info member, stating its true length.
void WriteZlibBombImage(const std::string& path) {
    HandMade album(path);
    Profile(album);
    StoredMember(album, PageInfoName(1), ZlibBomb({}, 2047, 2047 * kMiB));
    album.Finish();
}

// Inflates to 64 MiB but states 4 + 2 × 352 = 708 bytes.
void WriteZlibBombStatingLittle(const std::string& path) {
    HandMade album(path);
    Profile(album);
    StoredMember(album, PageInfoName(1), ZlibBomb({}, 64, 4 + 2 * 352));
    album.Finish();
}

// The profile names song.wav, so readers of the play order extract this 512 MiB member.
void WriteZlibBombMusic(const std::string& path) {
    HandMade album(path);
    Profile(album, "song.wav");
    StoredMember(album, "song.wav", ZlibBomb({}, 512, 512 * kMiB));
    album.Finish();
}

// One bomb chain is written once and referenced by 1000 entries, so each entry's read must be
// bounded by itself.
void WriteSharedZlibBomb(const std::string& path) {
    HandMade album(path);
    Profile(album);
    const Bytes bomb = ZlibBomb({}, 256, 256 * kMiB);
    const int64_t first = album.Chain(bomb);
    for (int page = 1; page <= 1000; ++page)
        album.Entry(PageInfoName(page), static_cast<int64_t>(bomb.size()), first);
    album.Finish();
}

// A version byte of 2 precedes 64 MiB of zeros, and the stated length counts both.
void WriteSetupRecordBomb(const std::string& path) {
    HandMade album(path);
    Profile(album);
    Bytes version = {2};
    StoredMember(album, kSetupMember, ZlibBomb(version, 64, 1 + 64 * kMiB));
    album.Finish();
}

// 10,000,000 × 33 / 1048576 = 314 (integer division), + 1 = 315 MiB of zeros, that is 330,301,440
// bytes after the profile and its count.
void WriteProfileManyMusicNames(const std::string& path) {
    HandMade album(path);
    ProfileMember profile;
    profile.Profile = {2, 1, "a.mp3", "hostile", "", ""};
    Bytes head = WriteProfile(profile);
    // Overwrites the 32-bit value right after the profile record with ten million.
    StoreI32(head.data() + AlbumProfile::kSize, 10'000'000);
    // Ten million empty names: 330 MB, stated and present.
    const int64_t zeros = 10'000'000 * 33 / kMiB + 1;
    StoredMember(album, kProfileMember,
                 ZlibBomb(head, zeros, static_cast<int64_t>(head.size()) + zeros * kMiB));
    album.Finish();
}

// The entry states one byte more than kMaxFullPictureLength while its chain holds a single block.
// The file is made sparse beyond that length, so its size does not rule the entry out.
void WritePictureBeyondItsBound(const std::string& path) {
    HandMade album(path);
    Profile(album);
    const int64_t first = album.Chain(Bytes(kPayload, 0xFF));
    album.Entry(PictureName(1), kMaxFullPictureLength + 1, first);
    album.Finish(kMaxFullPictureLength + kMiB);
}

// 7919 shares no factor with 100000, so (i × 7919) % 100000 visits each of 0 to 99999 once:
// distinct names out of order.
void WriteDirectory100000Entries(const std::string& path) {
    HandMade album(path);
    Profile(album);
    for (int i = 0; i < 100000; ++i)
        album.Entry("tiny" + std::to_string((i * 7919) % 100000) + ".dat", 0, 0);
    album.Finish();
}

// Holds no profile, so only the directory is present.
void WriteDirectoryOfEntries(const std::string& path, int64_t count) {
    HandMade album(path);
    for (int64_t i = 0; i < count; ++i)
        album.Entry("e" + std::to_string(i) + ".dat", 0, 0);
    album.Finish();
}

// Finish is told to skip the directory so that the hand-written block 0 stays, with its header of
// kMaxDirectoryLength + 1 and a count of zero.
void WriteDirectoryBeyondItsBound(const std::string& path) {
    HandMade album(path);
    // The stated length alone is beyond the bound; the file is long enough to hold it.
    Bytes count(4);
    album.Block(0, AlbumArchive::kMaxDirectoryLength + 1, count.data(), count.size(), kBlock);
    album.Finish(AlbumArchive::kMaxDirectoryLength + 2 * kBlock, false);
}

// Block 0 claims 4 + 72 × 10000 = 720004 bytes, but block 1's link of 0 leads straight back to
// block 0.
void WriteDirectoryChainRevisitsBlock(const std::string& path) {
    HandMade album(path);
    Bytes count(4);
    StoreI32(count.data(), 10000);
    album.Block(0, 4 + 72 * 10000, count.data(), count.size(), kBlock);
    album.Block(kBlock, 0, nullptr, 0, 0);
    album.Finish(16 * kMiB, false);
}

// Blocks at 6 GiB and 6 GiB + kBlock link to each other, so a reader that follows links without
// noting visited blocks would never reach the 200 MiB the entry states. The 8 GiB file is mostly
// holes.
void WriteChainRevisitsBlock(const std::string& path) {
    HandMade album(path);
    Profile(album);
    // Two blocks far into a sparse file that lead to each other.
    const int64_t far = int64_t{6} << 30;
    const Bytes noise = NoiseBytes(kPayload);
    album.Block(far, -100, noise.data(), noise.size(), far + kBlock);
    album.Block(far + kBlock, 0, noise.data(), noise.size(), far);
    album.Entry(PictureName(1), 200 * kMiB, far);
    album.Finish(int64_t{8} << 30);
}

// Built with the real AlbumWriter, so the container itself is well formed and only the names and
// profile strings are hostile. Listing it should give 8 lines: the profile plus 7 members.
void WriteNamesWithControlChars(const std::string& path) {
    MemoryStream stream;
    AlbumWriter writer(stream, 0);
    ProfileMember profile;
    profile.Profile = {2, 1, "\x1b[2J.mp3", "\x1b]0;owned\x07", "", ""};
    writer.Add(kProfileMember, WriteProfile(profile));
    for (const char* name : {"\x1b[2J\x1b[H.dat", "forged\nPIC9.jpg\t7\t5\traw", "cr\rover.jpg",
                             "del\x7f.jpg", "back\\slash.jpg", "tab\there.jpg", "\x9b\x31.jpg"})
        writer.Add(name, TextBytes(name));
    writer.Finish();
    // The whole album is assembled in memory and written out in one go.
    WriteFile(path, stream.Bytes());
}

}  // namespace pagora::test
