// Extraction speed of a large raw and a large compressed member, beside
// reading the same bytes with cat and inflating them with plain zlib.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <utility>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "HostileAlbums.h"
#include "TestFiles.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumWriter.h"
#include "archive/LittleEndian.h"
#include "archive/Stream.h"

// Declared so that posix_spawnp can hand the child this process's own environment.
extern char** environ;

namespace {

using pagora::bench::BestMs;

// Each call runs a whole cat process on the file, with its output thrown away, and waits for it to
// exit, so BestMs times the start of the process, the read and the exit. If the spawn fails,
// nothing is waited for and the call returns at once.
void Cat(const std::string& path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptor 1 is opened on /dev/null, so cat still writes every byte but the
    // terminal sees none of it.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"cat", path.c_str(), nullptr};
    pid_t pid;
    // The cast is needed only because posix_spawnp takes a char* const array; the strings
    // themselves are not changed.
    if (posix_spawnp(&pid, "cat", &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
        int status;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Pseudo-random bytes from a fixed seed, so every run gets the same data and zlib can barely
// shrink it, as with a JPEG.
std::vector<uint8_t> Photo(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        // A linear congruential step that wraps modulo 2^32 through unsigned overflow.
        x = x * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat with short periods.
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

// Compresses about 4 : 1, like the records and sounds of an album.
std::vector<uint8_t> Document(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t x = 777;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        // When the state's top four bits are below 3 (3 of 16 cases, about 19%), the byte is
        // random; otherwise it comes from a 23-letter cycle of 'a' to 'w'. For example, i = 25
        // gives 'a' + 2 = 'c'.
        bytes[i] =
            (x >> 28) < 3 ? static_cast<uint8_t>(x >> 20) : static_cast<uint8_t>('a' + i % 23);
    }
    return bytes;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The most memory the work adds to this process, in MiB: measured in a child,
// whose peak is reset first, so that runs before leave no trace.
double PeakMiB(const std::function<void()>& work) {
    // Returns the number after the last line of the status file that starts with the field, in kB,
    // or 0 if the field or the file is missing. It is called in the child, so /proc/self is the
    // child.
    const auto kib = [](const char* field) {
        FILE* status = std::fopen("/proc/self/status", "r");
        char line[256];
        long value = 0;
        while (status && std::fgets(line, sizeof line, status))
            if (std::strncmp(line, field, std::strlen(field)) == 0)
                value = std::strtol(line + std::strlen(field), nullptr, 10);
        if (status)
            std::fclose(status);
        return value;
    };
    // The child sends its one long result to the parent through this pipe.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Writing 5 to clear_refs resets the child's peak resident size (VmHWM) to its current
        // size, so the peak copied from the parent does not count.
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        // Taken after the reset, so grown is only what the work adds on top of the memory the
        // child already has.
        const long before = kib("VmRSS:");
        work();
        const long grown = kib("VmHWM:") - before;
        ::write(pipe[1], &grown, sizeof grown);
        // _exit skips atexit handlers and the flushing of stdio buffers copied from the parent, so
        // nothing is printed twice.
        _exit(0);
    }
    ::close(pipe[1]);
    // Stays -1 if the child sent no full value, which makes the result -1/1024 MiB.
    long grown = -1;
    if (::read(pipe[0], &grown, sizeof grown) != sizeof grown)
        grown = -1;
    ::close(pipe[0]);
    int status;
    waitpid(pid, &status, 0);
    // kB to MiB: 51200 kB gives 50.0.
    return grown / 1024.0;
}

// MB/s is bytes / ms / 1000, in decimal MB: 52428800 bytes in 20 ms gives about 2621 MB/s. The
// last column is the time over the baseline's.
void Row(const char* what, double ms, double baseline, size_t bytes) {
    std::printf("  %-34s %9.1f ms %8.0f MB/s   x%.2f\n", what, ms, bytes / ms / 1000.0,
                ms / baseline);
}

}  // namespace

int main(int argc, char** argv) {
    // Member size in MiB, 50 by default.
    size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    // Shifting by 20 turns MiB into bytes: 50 gives 52428800.
    size_t size = mib << 20;
    std::string dir = std::filesystem::temp_directory_path() / "pagora-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in the string in place, which works because data() gives
    // writable characters.
    if (!mkdtemp(dir.data()))
        return 1;
    std::string albumPath = dir + "/album.kfa", rawPath = dir + "/photo.jpg",
                zipPath = dir + "/document.z";

    std::vector<uint8_t> photo = Photo(size), document = Document(size);
    {
        // The album is built in memory and then written out, so the file holds both members.
        pagora::MemoryStream out;
        pagora::AlbumWriter writer(out, 0);
        writer.Add("photo.jpg", photo);
        writer.Add("document.dat", document);
        writer.Finish();
        Write(albumPath, out.Bytes());
    }
    Write(rawPath, photo);
    // The member in its stored form; its last 8 bytes are left out whenever it is inflated with
    // zlib below.
    std::vector<uint8_t> stored = pagora::EncodeMember("document.dat", document);
    Write(zipPath, stored);

    // Opened once, so every timed extraction below reuses the same open archive.
    pagora::AlbumArchive album(albumPath, 0);
    std::printf("archive extraction, %zu MiB members (best of 5)\n", mib);
    std::printf("raw member\n");
    double cat = BestMs([&] { Cat(rawPath); });
    Row("cat of the same bytes (baseline)", cat, cat, size);
    Row("ExtractToStream, discarding", BestMs([&] {
            pagora::DiscardStream sink;
            album.ExtractToStream("photo.jpg", sink, pagora::AlbumArchive::kAnyLength);
        }),
        cat, size);
    // The floor for extraction into memory: the same bytes copied into fresh pages.
    Row("memcpy into fresh memory (floor)", BestMs([&] {
            // A new vector on each run, so the page faults of fresh memory are counted, as they
            // are when extracting into memory.
            std::vector<uint8_t> copy(size);
            std::memcpy(copy.data(), photo.data(), size);
        }),
        cat, size);
    Row("ExtractToStream into memory", BestMs([&] {
            pagora::MemoryStream sink;
            album.ExtractToStream("photo.jpg", sink, pagora::AlbumArchive::kAnyLength);
        }),
        cat, size);

    // Frees the raw member's pages now that its runs are over, so the forked children below start
    // smaller.
    photo.clear();
    photo.shrink_to_fit();

    std::printf("zlib member (%.1f MiB stored)\n", stored.size() / 1048576.0);
    // Allocated once, outside the timing, so this baseline leaves out the page faults that the
    // fresh lambda below includes.
    std::vector<uint8_t> inflated(size);
    double inflate = BestMs([&] {
        uLongf length = inflated.size();
        // length goes in as the room available and comes back as the bytes written.
        uncompress(inflated.data(), &length, stored.data(), stored.size() - 8);
    });
    Row("zlib uncompress in memory (baseline)", inflate, inflate, size);
    Row("ExtractToStream, discarding", BestMs([&] {
            pagora::DiscardStream sink;
            album.ExtractToStream("document.dat", sink, pagora::AlbumArchive::kAnyLength);
        }),
        inflate, size);
    // Compared with the inflate baseline, with its MB/s counted on the stored size.
    Row("cat of the stored bytes", BestMs([&] { Cat(zipPath); }), inflate, stored.size());

    // The zlib member as the viewer takes it: to a file (music) and into memory
    // (records, pictures), beside plain uncompress into fresh memory.
    std::printf("zlib member, CPU time (best of 5) and peak memory added\n");
    const std::string out = dir + "/out.dat";
    const auto fresh = [&] {
        std::vector<uint8_t> target(size);
        uLongf length = target.size();
        uncompress(target.data(), &length, stored.data(), stored.size() - 8);
    };
    const auto toFile = [&] {
        album.ExtractToFile("document.dat", out, pagora::AlbumArchive::kAnyLength);
    };
    const auto toMemory = [&] { album.Extract("document.dat", pagora::AlbumArchive::kAnyLength); };
    double plain = 0;
    // The first entry's time becomes plain, so the baseline itself prints x1.00 and the others are
    // ratios to it.
    for (auto [what, work] : {std::pair<const char*, std::function<void()>>{
                                  "uncompress into fresh memory (baseline)", fresh},
                              {"ExtractToFile", toFile},
                              {"Extract into memory", toMemory}}) {
        // Only this process's CPU time counts, so time spent waiting for the disk does not.
        const double ms = pagora::bench::BestCpuMs(work);
        if (plain == 0)
            plain = ms;
        // PeakMiB runs the work once more, in a forked child.
        std::printf("  %-40s %9.1f ms   x%.2f   peak +%.1f MiB\n", what, ms, ms / plain,
                    PeakMiB(work));
    }

    // A directory of 100,000 entries: opened (read whole, sorted once) beside
    // reading the same file into memory.
    const std::string crowded = dir + "/crowded.kfa";
    pagora::test::WriteDirectory100000Entries(crowded);
    std::printf("directory of 100,000 entries\n");
    const double read = BestMs([&] { pagora::test::ReadFile(crowded); });
    std::printf("  %-40s %9.1f ms\n", "reading the file (baseline)", read);
    // A temporary archive is built and destroyed on each run, so its teardown is timed too.
    const double open = BestMs([&] { pagora::AlbumArchive(crowded, 0); });
    std::printf("  %-40s %9.1f ms   x%.1f\n", "AlbumArchive open", open, open / read);

    // Removes every file the benchmark wrote.
    std::filesystem::remove_all(dir);
    return 0;
}
