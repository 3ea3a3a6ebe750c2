/*
 * Reads members out of an album container that starts at a base offset inside a file and is laid
 * out as linked blocks. Each block has 8 bytes ahead of its payload and an 8-byte link to the next
 * block after it. The constructor reads the directory chain from the base, parses its entries and
 * sorts them by folded name, so that Find can search them by halves. ExtractToStream finds an
 * entry and checks its stated lengths against the file and the caller's limit. It then copies jpg
 * and mp3 members as stored and inflates the others through ChainInflater; ReadChain walks each
 * chain, fetching adjacent blocks in batches and stopping loops with LoopGuard. Extract and
 * ExtractToFile send the same work into memory or into a file.
 */
#include "archive/AlbumArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "archive/AlbumError.h"
#include "archive/AtomicFile.h"
#include "archive/Gbk.h"
#include "archive/LittleEndian.h"
#include "archive/NameFold.h"

namespace pagora {
namespace {

// Adjacent blocks are fetched together, up to this many at a time.
constexpr int64_t kBlocksPerRead = 64;
// Size of each output piece handed to the destination, and of the input gathered before inflate
// runs: 256 KiB.
constexpr int64_t kInflatePiece = 256 * 1024;

// Folds the entry's name on each call. The result is negative when the entry sorts before the
// folded name and zero when they match.
int CompareEntry(const ArchiveEntry& entry, const std::string& folded) {
    return CompareFolded(FoldName(entry.Name), folded);
}

[[noreturn]] void ThrowBeyond(const std::string& what, int64_t length, const char* kind,
                              int64_t limit) {
    throw AlbumError(what + ": " + std::to_string(length) + " " + kind +
                     ", more than its bound of " + std::to_string(limit));
}

// A sparse file may state lengths near the int64 range.
int64_t SaturatingTimes(int64_t length, int64_t factor) {
    // On overflow the product is pinned to INT64_MAX rather than wrapped, so a bound built from a
    // huge length stays huge instead of turning negative.
    int64_t product;
    return __builtin_mul_overflow(length, factor, &product) ? INT64_MAX : product;
}

// Deflate spends at most 15 bits on a byte, so a stream more than twice as long
// as its content (plus room for headers) is no stream an encoder writes.
int64_t MaxCompressedLength(int64_t limit) {
    // For a limit of 1000 the bound is 2 * 1000 + 4096 = 6096. A limit so large that doubling it
    // would overflow yields INT64_MAX.
    return limit > (INT64_MAX - 4096) / 2 ? INT64_MAX : 2 * limit + 4096;
}

// Brent's cycle finding over the blocks of a chain: constant memory, and a
// chain that returns to a block is caught within twice its length.
class LoopGuard {
  public:
    // saved_ is the block that later blocks are compared with. It starts as the chain's first
    // block, so a link straight back to that block is caught on the first step.
    explicit LoopGuard(int64_t start) : saved_(start) {}
    void Step(int64_t block, const std::string& what) {
        if (block == saved_)
            throw AlbumError(what + ": damaged: its block chain returns to block " +
                             std::to_string(block));
        // After power_ steps the current block becomes the one compared with, and the window
        // doubles. For A, B, A, B... saved_ moves to B after one step, and B comes round again two
        // steps later, which throws.
        if (++steps_ == power_) {
            saved_ = block;
            power_ *= 2;
            steps_ = 0;
        }
    }

  private:
    int64_t saved_;
    int64_t power_ = 1;
    int64_t steps_ = 0;
};

// Writes to a destination whose room grows with what the data has proven,
// never to a stated length at once: first the room the stored bytes vouch
// for, then twice what came out.
class ProvenWriter {
  public:
    // origin_ is the destination's position at construction. Room is reserved up to the smaller of
    // the full length and what the stored bytes vouch for.
    ProvenWriter(Stream& destination, int64_t length, int64_t vouched)
        : destination_(destination),
          origin_(destination.Position()),
          length_(length),
          promised_(std::min(length, vouched)) {
        destination_.Reserve(origin_ + promised_);
    }
    void Write(const uint8_t* data, size_t size) {
        const int64_t after = written_ + static_cast<int64_t>(size);
        if (after > promised_) {
            // Growing room: with a length of 10 MiB, writes passing 1.5 MiB reserve min(10 MiB,
            // max(3 MiB, 1 MiB)) = 3 MiB. The reservation thus at least doubles each time and
            // never passes length.
            promised_ = std::min(length_, std::max(2 * after, 4 * kInflatePiece));
            destination_.Reserve(origin_ + promised_);
        }
        destination_.Write(data, size);
        written_ = after;
    }
    int64_t Written() const { return written_; }

  private:
    Stream& destination_;
    int64_t origin_;
    int64_t length_;
    int64_t written_ = 0;
    int64_t promised_ = 0;
};

// Compressed bytes present in the file vouch for this many times their
// length in room: photos and sounds barely shrink, records and text about 4 : 1.
constexpr int64_t kVouchedRatio = 8;

// Inflates a zlib stream, fed in pieces, to the destination, stopping after
// exactly length bytes; fewer is an error (Finish).
class ChainInflater {
  public:
    // out_ is vouched for SaturatingTimes(compressed, kVouchedRatio) bytes. piece_ holds at most
    // one output piece plus a byte, so it is never empty, even for a length of 0.
    ChainInflater(int64_t length, int64_t compressed, const std::string& what, Stream& destination)
        : length_(length),
          what_(what),
          out_(destination, length, SaturatingTimes(compressed, kVouchedRatio)),
          piece_(static_cast<size_t>(std::min<int64_t>(length, kInflatePiece) + 1)) {
        // z_ is zero-initialised, so zlib uses its default allocator. avail_out starts at 0, which
        // makes the first Feed flush an empty piece and then size the output window.
        if (inflateInit(&z_) != Z_OK)
            throw AlbumError(what + ": cannot start inflating");
        z_.next_out = piece_.data();
    }
    ~ChainInflater() { inflateEnd(&z_); }
    ChainInflater(const ChainInflater&) = delete;
    ChainInflater& operator=(const ChainInflater&) = delete;

    // Takes the next bytes of the stream; false once no more are wanted.
    // Block payloads are gathered first: inflate runs fastest on long input.
    bool Take(const uint8_t* data, size_t size) {
        // Returns true without inflating until at least kInflatePiece bytes have gathered. Once
        // inflation is done it returns false, which makes ReadChain stop walking the chain.
        input_.insert(input_.end(), data, data + size);
        if (static_cast<int64_t>(input_.size()) < kInflatePiece)
            return true;
        wanting_ = Feed(input_.data(), input_.size());
        input_.clear();
        return wanting_;
    }

    // Feeds whatever is still gathered unless inflation already finished, writes out the last
    // partial piece, then rejects output shorter than the stated length. Output can never be
    // longer, because avail_out never offers more than the bytes still owed.
    void Finish() {
        if (wanting_ && !input_.empty())
            Feed(input_.data(), input_.size());
        Flush();
        if (out_.Written() < length_)
            throw AlbumError(what_ + ": damaged: " + std::to_string(out_.Written()) + " of " +
                             std::to_string(length_) + " bytes inflated");
    }

  private:
    bool Feed(const uint8_t* data, size_t size) {
        z_.next_in = const_cast<uint8_t*>(data);
        z_.avail_in = static_cast<uInt>(size);
        if (length_ == 0) {
            // Nothing to make, but a damaged header still shows.
            Check(inflate(&z_, Z_NO_FLUSH));
            return false;
        }
        // Each pass refills the output window when it is full and runs inflate once. The loop ends
        // when the stated length is written, when the stream ends, or when all input is consumed
        // with output room left.
        for (;;) {
            // Output goes out a whole piece at a time, not per block of input.
            if (z_.avail_out == 0) {
                Flush();
                if (out_.Written() == length_)
                    return false;
                // The window offers only the bytes still owed, at most one piece: 300 KiB owed
                // gives 256 KiB, then 44 KiB. A stream that would run on therefore stops at
                // exactly length.
                z_.avail_out =
                    static_cast<uInt>(std::min<int64_t>(length_ - out_.Written(), kInflatePiece));
            }
            const int rc = inflate(&z_, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                return false;
            if (rc == Z_BUF_ERROR)
                return true;  // wants more input
            Check(rc);
            if (z_.avail_in == 0 && z_.avail_out > 0)
                return true;
        }
    }

    // Z_BUF_ERROR only means no progress for want of input or room, so it passes. Any code other
    // than Z_OK and Z_STREAM_END throws, with zlib's message when there is one.
    void Check(int rc) const {
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            throw AlbumError(what_ + ": damaged compressed data" +
                             (z_.msg ? std::string(": ") + z_.msg : ""));
    }

    void Flush() {
        out_.Write(piece_.data(), z_.next_out - piece_.data());
        z_.next_out = piece_.data();
    }

    z_stream z_{};
    int64_t length_;
    // Refers to the caller's description, which must outlive the inflater; ExtractToStream's local
    // what does.
    const std::string& what_;
    ProvenWriter out_;
    std::vector<uint8_t> piece_;
    std::vector<uint8_t> input_;
    bool wanting_ = true;
};

}  // namespace

AlbumArchive::AlbumArchive(std::string path, int64_t base) : path_(std::move(path)), base_(base) {
    // Non-blocking, so that a FIFO put in the album's place cannot hang the open.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        throw AlbumError(path_ + ": cannot open: " + std::strerror(errno));
    // Any throw from here on closes the descriptor before it leaves the constructor, since the
    // destructor does not run for a half-built object.
    try {
        struct stat st;
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
            throw AlbumError(path_ + ": not an album file");
        fileSize_ = st.st_size;
        const std::string& what = path_;
        // The base must leave room for at least one whole block before the end of the file.
        if (base_ < 0 || base_ > fileSize_ - kBlockSize)
            throw AlbumError(what + ": no container at offset " + std::to_string(base_) +
                             " (the file holds " + std::to_string(fileSize_) + " bytes)");

        // The first 8 bytes at the base, ahead of the first block's payload, state the directory's
        // length.
        uint8_t header[8];
        ReadAt(base_, header, sizeof header, what + ": directory");
        int64_t length = LoadI64(header);
        // The length must be at least 4 bytes, for the entry count, and no more than the file
        // holds after the base.
        if (length < 4 || length > fileSize_ - base_)
            throw AlbumError(what + ": not an album container (directory length " +
                             std::to_string(length) + ")");
        if (length > kMaxDirectoryLength)
            throw AlbumError(what + ": directory of " + std::to_string(length) +
                             " bytes, more than its bound of " +
                             std::to_string(kMaxDirectoryLength) + " (" +
                             std::to_string(kMaxEntries) + " entries)");
        std::vector<uint8_t> directory = ReadChain(base_, length, what + ": directory");

        // The stated count must fit the bytes read: a directory of 4 + 3 * kEntrySize bytes has
        // room for 3 entries.
        int32_t count = LoadI32(directory.data());
        if (count > 0 && static_cast<int64_t>(count) > (length - 4) / kEntrySize)
            throw AlbumError(what + ": damaged directory (" + std::to_string(count) +
                             " entries stated, room for " +
                             std::to_string((length - 4) / kEntrySize) + ")");
        // Sorted once; among equal names the later entry comes first, as if each
        // were inserted before its twin.
        std::vector<std::pair<std::string, ArchiveEntry>> keyed;
        const int32_t stated = std::max(count, 0);  // a negative count holds nothing
        keyed.reserve(stated);
        // Entries are taken last to first. stable_sort keeps equal keys in input order, so it puts
        // the later of two same-named entries first.
        for (int32_t i = stated - 1; i >= 0; --i) {
            const uint8_t* raw = directory.data() + 4 + int64_t{i} * kEntrySize;
            // raw[0] is the name's length and the name follows it. An entry whose length byte is
            // over kMaxNameLength is dropped, so Find can refuse longer names outright.
            if (raw[0] > kMaxNameLength)
                continue;  // cannot be a name: dropped
            ArchiveEntry entry;
            entry.Name.assign(reinterpret_cast<const char*>(raw + 1), raw[0]);
            entry.Number = LoadI64(raw + 40);
            entry.StoredLength = LoadI64(raw + 56);
            entry.FirstBlock = LoadI64(raw + 64);
            entry.DirectoryIndex = i;
            std::string folded = FoldName(entry.Name);
            keyed.emplace_back(std::move(folded), std::move(entry));
        }
        // Find's binary search relies on this order agreeing with CompareFolded on the same folded
        // keys.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        entries_.reserve(keyed.size());
        for (auto& [folded, entry] : keyed)
            entries_.push_back(std::move(entry));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

AlbumArchive::~AlbumArchive() {
    ::close(fd_);
}

std::string AlbumArchive::Describe(const std::string& member) const {
    return path_ + ": member \"" + GbkToUtf8(member) + "\"";
}

bool AlbumArchive::IsRawName(std::string_view name) {
    std::string tail = FoldName(name.size() < 3 ? name : name.substr(name.size() - 3));
    return tail == "jpg" || tail == "mp3";
}

const ArchiveEntry* AlbumArchive::Find(std::string_view name) const {
    // An empty directory, or a name longer than any kept entry, cannot match.
    if (entries_.empty() || name.size() > kMaxNameLength)
        return nullptr;
    const std::string folded = FoldName(name);
    // Both ends are compared first, so the search below can assume entries_[low] sorts before the
    // name and entries_[high] after it.
    int first = CompareEntry(entries_.front(), folded);
    if (first > 0)
        return nullptr;
    if (first == 0)
        return &entries_.front();
    int last = CompareEntry(entries_.back(), folded);
    if (last < 0)
        return nullptr;
    if (last == 0)
        return &entries_.back();
    size_t low = 0, high = entries_.size() - 1;
    // Halves the gap while an entry lies between low and high. When they are adjacent nothing lies
    // between them, and the name is absent.
    while (high - low > 1) {
        size_t middle = (low + high) / 2;
        int c = CompareEntry(entries_[middle], folded);
        if (c == 0)
            return &entries_[middle];
        if (c > 0)
            high = middle;
        else
            low = middle;
    }
    return nullptr;
}

std::optional<int64_t> AlbumArchive::MemberNumber(std::string_view name) const {
    const ArchiveEntry* entry = Find(name);
    if (!entry)
        return std::nullopt;
    return entry->Number;
}

// Returns a copy in the order the entries stood in the directory, undoing the name sort. Entries
// dropped at load are absent, and same-named twins are both present.
std::vector<ArchiveEntry> AlbumArchive::DirectoryOrder() const {
    std::vector<ArchiveEntry> ordered = entries_;
    std::sort(ordered.begin(), ordered.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) {
        return a.DirectoryIndex < b.DirectoryIndex;
    });
    return ordered;
}

void AlbumArchive::ReadAt(int64_t offset, void* buffer, size_t count,
                          const std::string& what) const {
    // Loops over short reads and retries on EINTR. A read of 0 means the file ended before count
    // bytes and throws.
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, count - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw AlbumError(what + ": cannot read: " + std::strerror(errno));
        if (n == 0)
            throw AlbumError(what + ": the file ends early");
        done += n;
    }
}

void AlbumArchive::CheckBlock(int64_t offset, const std::string& what) const {
    // Blocks lie at whole multiples of the block size from base, inside the file.
    if (offset < base_ || (offset - base_) % kBlockSize != 0 || offset > fileSize_ - kBlockSize)
        throw AlbumError(what + ": block link " + std::to_string(offset) +
                         " lies outside the album");
}

int64_t AlbumArchive::NextBlock(int64_t block, const std::string& what) const {
    uint8_t link[8];
    // The link follows the block's 8-byte head and its payload.
    ReadAt(block + 8 + kPayloadSize, link, sizeof link, what);
    return LoadI64(link);
}

template <typename Sink>
void AlbumArchive::ReadChain(int64_t start, int64_t length, const std::string& what,
                             Sink&& sink) const {
    if (length <= 0)
        return;
    // Every block holds 4080 bytes, so a chain needing more blocks than the
    // file has must loop back on itself.
    int64_t blocks = (length - 1) / kPayloadSize + 1;
    if (blocks > (fileSize_ - base_) / kBlockSize)
        throw AlbumError(what + ": length " + std::to_string(length) +
                         " is larger than the album holds");

    std::vector<uint8_t> window;
    int64_t windowStart = 0;
    int64_t block = start;
    int64_t produced = 0;
    LoopGuard guard(start);
    while (produced < length) {
        CheckBlock(block, what);
        // A new window is read only when the current block lies outside the one held. A chain laid
        // out in order thus costs one read per kBlocksPerRead blocks.
        if (block < windowStart || block + kBlockSize > windowStart + int64_t(window.size())) {
            int64_t remaining = (length - produced - 1) / kPayloadSize + 1;
            // The window holds no more blocks than the chain still needs or the file still has;
            // CheckBlock above guarantees at least one.
            int64_t count = std::min({kBlocksPerRead, remaining, (fileSize_ - block) / kBlockSize});
            window.resize(count * kBlockSize);
            windowStart = block;
            ReadAt(block, window.data(), window.size(), what);
        }
        const uint8_t* data = window.data() + (block - windowStart);
        // Every block but the last gives a full payload; the last gives only the remainder.
        int64_t take = std::min(kPayloadSize, length - produced);
        // A sink returning false ends the walk early, as ChainInflater does once inflation is
        // done.
        if (!sink(data + 8, static_cast<size_t>(take)))
            return;
        produced += take;
        // The last block's link is never read, so its contents do not matter.
        if (produced < length) {
            block = LoadI64(data + 8 + kPayloadSize);
            guard.Step(block, what);
        }
    }
}

std::vector<uint8_t> AlbumArchive::ReadChain(int64_t start, int64_t length,
                                             const std::string& what) const {
    std::vector<uint8_t> out;
    // Gathers the whole chain into memory; the constructor uses it for the directory, which is
    // bounded by kMaxDirectoryLength.
    ReadChain(start, length, what, [&](const uint8_t* p, size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    });
    return out;
}

// Reads the 8 bytes at logical offset at of the chain by following links alone. At 5000 with
// 4080-byte payloads, one link is followed and the bytes come from offset 920 of the second block.
int64_t AlbumArchive::ReadChainI64(int64_t start, int64_t at, const std::string& what) const {
    int64_t block = start;
    LoopGuard guard(start);
    for (int64_t skipped = kPayloadSize; skipped <= at; skipped += kPayloadSize) {
        block = NextBlock(block, what);
        guard.Step(block, what);
        CheckBlock(block, what);
    }
    uint8_t bytes[8];
    const int64_t inBlock = at % kPayloadSize;
    // Near a block's end the value is split: at 4076, 4 bytes come from this block and the other 4
    // from the start of the next block's payload.
    const int64_t first = std::min<int64_t>(8, kPayloadSize - inBlock);
    ReadAt(block + 8 + inBlock, bytes, static_cast<size_t>(first), what);
    if (first < 8) {
        block = NextBlock(block, what);
        guard.Step(block, what);
        CheckBlock(block, what);
        ReadAt(block + 8, bytes + first, static_cast<size_t>(8 - first), what);
    }
    return LoadI64(bytes);
}

bool AlbumArchive::ExtractToStream(std::string_view name, Stream& destination,
                                   int64_t limit) const {
    const ArchiveEntry* entry = Find(name);
    if (!entry)
        return false;
    const std::string what = Describe(entry->Name);
    // A stored length beyond the whole file cannot be real, and it would feed the bounds below.
    if (entry->StoredLength < 0 || entry->StoredLength > fileSize_)
        throw AlbumError(what + ": stored length " + std::to_string(entry->StoredLength) +
                         " is larger than the album");
    int64_t start = 0;
    // An empty member has no first block to check, so start stays 0. A raw member never reads it,
    // and a compressed one is rejected below for being under 8 bytes.
    if (entry->StoredLength > 0) {
        // FirstBlock is relative to the base; an addition that would overflow is rejected before
        // CheckBlock sees it.
        if (__builtin_add_overflow(base_, entry->FirstBlock, &start))
            throw AlbumError(what + ": first block lies outside the album");
        CheckBlock(start, what);
    }

    // jpg and mp3 members are stored uncompressed and copied byte for byte, bounded by the limit
    // directly.
    if (IsRawName(entry->Name)) {
        if (entry->StoredLength > limit)
            ThrowBeyond(what, entry->StoredLength, "bytes", limit);
        // Raw copies start at the destination's beginning; ProvenWriter then takes position 0 as
        // its origin.
        destination.Seek(0);
        // The file is at least this long (checked above).
        ProvenWriter out(destination, entry->StoredLength, entry->StoredLength);
        ReadChain(start, entry->StoredLength, what, [&](const uint8_t* p, size_t n) {
            out.Write(p, n);
            return true;
        });
        return true;
    }

    if (entry->StoredLength < 8)
        throw AlbumError(what + ": damaged: too short for its length");
    // A compressed member is its zlib stream followed by the 8-byte uncompressed length. A stored
    // length of 1008 gives a 1000-byte stream, with the length at chain offset 1000.
    int64_t compressed = entry->StoredLength - 8;
    if (compressed > MaxCompressedLength(limit))
        ThrowBeyond(what, compressed, "bytes compressed", MaxCompressedLength(limit));
    // The stated length trails the stream; the links lead to it without reading the data.
    int64_t length = ReadChainI64(start, compressed, what);
    // The stated length must be under kMaxUncompressedLength and within kMaxInflateRatio times the
    // stream. After that it must also be within the caller's limit.
    if (length < 0 || length >= kMaxUncompressedLength ||
        length > SaturatingTimes(compressed, kMaxInflateRatio))
        throw AlbumError(what + ": damaged: states " + std::to_string(length) + " bytes from " +
                         std::to_string(compressed) + " compressed");
    if (length > limit)
        ThrowBeyond(what, length, "bytes stated", limit);

    // The chain is walked only as far as inflation needs; Finish then rejects output short of the
    // stated length.
    ChainInflater inflater(length, compressed, what, destination);
    ReadChain(start, compressed, what,
              [&](const uint8_t* p, size_t n) { return inflater.Take(p, n); });
    inflater.Finish();
    return true;
}

std::optional<std::vector<uint8_t>> AlbumArchive::Extract(std::string_view name,
                                                          int64_t limit) const {
    // A missing member gives nullopt; a damaged or oversized one throws from ExtractToStream.
    MemoryStream stream;
    if (!ExtractToStream(name, stream, limit))
        return std::nullopt;
    return stream.TakeBytes();
}

void AlbumArchive::ExtractToFile(std::string_view name, const std::string& destinationPath,
                                 int64_t limit) const {
    // Any exception, from the extraction or from the file itself, unlinks the destination path
    // before it is rethrown.
    try {
        AtomicFile file(destinationPath);
        if (ExtractToStream(name, file.Out(), limit)) {
            file.Commit();
            return;
        }
    } catch (...) {
        ::unlink(destinationPath.c_str());
        throw;
    }
    // A missing member leaves no file of that name, not even an old one.
    if (::unlink(destinationPath.c_str()) != 0 && errno != ENOENT)
        throw AlbumError(destinationPath + ": cannot remove: " + std::strerror(errno));
}

}  // namespace pagora
