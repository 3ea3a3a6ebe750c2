// Start-up of the real viewer at 1920 x 1080, offscreen: from process start to
// the first painted book and each start-up step, on the sample album and on an
// album of 500 pages of 6000 x 4000 photographs, beside opening the same
// album's directory and a memcpy of one screen of pixels in this process.
//
//   build/bench/bench_startup [RUNS]
//
// The large album is made once by kfa make into the build's bench-data folder;
// that takes some minutes the first time.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "Spawn.h"
#include "SyntheticPhoto.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumProfile.h"
#include "gfx/PictureFile.h"

// This is the inherited environment; RunViewer filters it and adds its own variables before
// handing it to the spawned viewer.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pagora::bench::BestMs;
using pagora::bench::Spawn;

constexpr int kPages = 500;
constexpr int kScreenW = 1920, kScreenH = 1080;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The album of 500 full-size photographs: one 6000 x 4000 JPEG on every page.
std::string LargeAlbum(const std::string& folder) {
    // The album is made only when it is missing; an existing file of this name is reused as it
    // stands.
    const std::string album = folder + "/pages500-6000x4000.kfa";
    if (fs::exists(album))
        return album;
    fs::create_directories(folder);
    const std::string photo = folder + "/photo-6000x4000.jpg";
    // The encoded photo is kept beside the album, so a later remake skips the encode.
    if (!fs::exists(photo)) {
        const std::vector<uint8_t> jpeg =
            pagora::EncodeJpeg(pagora::test::SyntheticPhoto(6000, 4000, 5), 90);
        std::ofstream(photo, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
    }
    // The list has one line per page: the shared photo's file name, a tab and the caption, e.g.
    // "photo-6000x4000.jpg<tab>Page 3".
    const std::string list = folder + "/pages500.txt";
    {
        std::ofstream out(list);
        for (int i = 1; i <= kPages; ++i)
            out << "photo-6000x4000.jpg\tPage " << i << "\n";
    }
    std::printf("making %s (once; kfa make of %d photos takes minutes)...\n", album.c_str(),
                kPages);
    std::fflush(stdout);
    const auto start = Clock::now();
    // Spawn reports success as true; any failure ends the whole bench with status 1, since every
    // later figure needs this album.
    if (!Spawn({KFA_PATH, "make", "--list", list, "-o", album, "--name", "Five hundred pages"})) {
        std::fprintf(stderr, "kfa make failed\n");
        std::exit(1);
    }
    std::printf("made in %.0f s\n", Ms(Clock::now() - start) / 1000);
    return album;
}

struct Timing {
    double Painted = 0;            // spawn to the "painted" line, outside clock
    double PaintedInside = 0;      // the program's own clock at its first paint
    double Exited = 0;             // spawn to exit, after Esc and the blinds
    std::vector<double> Progress;  // the program's clock at each progress line
};

// One run of the viewer: watched through its automation log with inotify, so
// the painted line is timed when it is written without polling.
bool RunViewer(const std::string& album, const std::string& screens, Timing& timing) {
    // A fresh home for each run keeps one run's config, temporary files and log apart from the
    // next; an empty path means mkdtemp failed.
    char pattern[] = "/tmp/pagora-bench-XXXXXX";
    const std::string home = mkdtemp(pattern) ? pattern : "";
    if (home.empty())
        return false;
    const std::string log = home + "/automation.log";
    fs::create_directories(home + "/config");
    // The log must exist before inotify_add_watch, which watches a path, and it starts empty so
    // only this run's lines are read.
    std::ofstream(log).close();
    const int watch = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(watch, log.c_str(), IN_MODIFY);

    const std::vector<std::string> env = {
        "QT_QPA_PLATFORM=offscreen:configfile=" + screens, "SDL_AUDIODRIVER=dummy",
        "XDG_CONFIG_HOME=" + home + "/config", "TMPDIR=" + home, "PAGORA_AUTOMATION=" + log,
        "PAGORA_ANSWERS=open:" + album, "PAGORA_THEN=escape",
        // Paced, not work: bench_opening times it.
        "PAGORA_OPENING=skip"};
    std::vector<char*> vars;
    std::vector<std::string> all;
    // Inherited PAGORA_ and QT_QPA_PLATFORM settings are dropped, so the child sees only the
    // values set above for those.
    for (char** v = environ; *v != nullptr; ++v)
        if (std::strncmp(*v, "PAGORA_", 7) != 0 && std::strncmp(*v, "QT_QPA_PLATFORM=", 16) != 0)
            all.emplace_back(*v);
    all.insert(all.end(), env.begin(), env.end());
    for (const std::string& v : all)
        vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdout and stderr go to /dev/null; the run is read only from the log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(PAGORA_PATH), nullptr};

    // The clock starts before the spawn, so Painted and Exited include exec and loading.
    const auto start = Clock::now();
    pid_t pid;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, vars.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    bool painted = false;
    std::string text;
    if (started) {
        // Every line is an append; the painted line comes before exit.
        char events[4096];
        std::ifstream in;
        while (!painted) {
            pollfd fds{watch, POLLIN, 0};
            // Only a 200 ms wait with no log change looks at the child; a waitpid result other
            // than 0 means it has ended or cannot be waited for, and the loop stops unpainted.
            if (poll(&fds, 1, 200) == 0 && waitpid(pid, nullptr, WNOHANG) != 0)
                break;  // ended (or crashed) without painting
            if (fds.revents & POLLIN)
                (void)!read(watch, events, sizeof events);
            std::ifstream file(log);
            text.assign(std::istreambuf_iterator<char>(file), {});
            // Because of the leading newline, a painted line is found only after an earlier line
            // of the log.
            painted = text.find("\npainted ") != std::string::npos;
        }
        if (painted)
            timing.Painted = Ms(Clock::now() - start);
    }
    int status = -1;
    // This blocks until the viewer ends, here after the Esc requested through PAGORA_THEN.
    if (started && waitpid(pid, &status, 0) > 0)
        timing.Exited = Ms(Clock::now() - start);
    close(watch);
    {
        // The log is read again after exit to get every line the viewer wrote, including any
        // written after the painted line was found.
        std::ifstream file(log);
        text.assign(std::istreambuf_iterator<char>(file), {});
    }
    fs::remove_all(home);

    timing.Progress.clear();
    std::istringstream lines(text);
    // Lines are read as "progress <percent> <ms>" and "painted <ms>"; the percent is skipped and
    // only the program's clock value is kept.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "progress") {
            int percent;
            double ms;
            words >> percent >> ms;
            timing.Progress.push_back(ms);
        } else if (word == "painted") {
            words >> timing.PaintedInside;
        }
    }
    // A run counts only if it painted, exited with 0 and wrote exactly 8 progress lines, the count
    // that Measure's seven intervals rely on.
    return painted && WIFEXITED(status) && WEXITSTATUS(status) == 0 && timing.Progress.size() == 8;
}

// Taken by value, so sorting leaves the caller's vector alone. For an even count it takes the
// upper middle: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 3.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double Painted, Directory;
};

Figures Measure(const char* name, const std::string& album, const std::string& screens, int runs) {
    // Opening the album reads its directory; the profile member, capped at kMaxLength, supplies
    // the page and picture counts printed below.
    pagora::AlbumArchive archive(album, 0);
    const auto profile =
        pagora::ReadProfile(*archive.Extract("profile.dat", pagora::ProfileMember::kMaxLength))
            .Profile;
    std::printf("\n%s: %s\n  %.1f MB, %d members, %d pages, %d pictures\n", name, album.c_str(),
                fs::file_size(album) / 1e6, archive.MemberCount(), profile.PageCount,
                profile.PictureCount);

    std::vector<Timing> timings;
    Timing warmUp;  // brings the program and the album's first blocks into the page cache
    // Its result is ignored, whether it failed or not.
    RunViewer(album, screens, warmUp);
    int failed = 0;
    // The loop stops after the requested number of good runs, or after three times as many
    // failures, e.g. at most 15 failures for 5 runs.
    while (static_cast<int>(timings.size()) < runs && failed < 3 * runs) {
        Timing t;
        if (RunViewer(album, screens, t))
            timings.push_back(t);
        else
            ++failed;
    }
    if (timings.empty()) {
        std::printf("  no run painted the book (%d failed)\n", failed);
        return {0, 0};
    }
    // This is the median of one field over the good runs; each column is its own median, so a
    // difference of two columns need not match any single run.
    auto column = [&](auto pick) {
        std::vector<double> values;
        for (const Timing& t : timings)
            values.push_back(pick(t));
        return Median(values);
    };
    std::printf("  %d runs (%d failed runs retried), median ms:\n", int(timings.size()), failed);
    const double painted = column([](const Timing& t) { return t.Painted; });
    const double inside = column([](const Timing& t) { return t.PaintedInside; });
    std::printf("  %-46s %8.1f\n", "process start to first painted book", painted);
    // The outside clock minus the program's own clock at paint, both as medians: the time that
    // passes before the program's clock begins.
    std::printf("  %-46s %8.1f\n", "  exec, loading, static set-up", painted - inside);
    std::printf("  %-46s %8.1f\n", "  program start to splash (album, profile, ...)",
                column([](const Timing& t) { return t.Progress[0]; }));
    // Labels for the gaps between successive progress values; the first Progress value is printed
    // above as the time to the splash.
    const char* steps[] = {"0-2     page count",
                           "2-20    LayoutBook",
                           "20-40   CreateBuffers",
                           "40-60   helper services",
                           "60-75   LoadBookPictures (covers, paper)",
                           "75-90   LoadBackground",
                           "90-100  music thread, page loader"};
    // Each step is Progress[i + 1] - Progress[i]; with 8 values, i from 0 to 6 gives the seven
    // gaps.
    for (int i = 0; i < 7; ++i)
        std::printf("  %-46s %8.1f\n", (std::string("  ") + steps[i]).c_str(),
                    column([i](const Timing& t) { return t.Progress[i + 1] - t.Progress[i]; }));
    std::printf("  %-46s %8.1f\n", "  100-paint  views, toolbar, show, first paint",
                column([](const Timing& t) { return t.PaintedInside - t.Progress[7]; }));
    std::printf("  %-46s %8.1f\n", "process start to exit (Esc, blinds)",
                column([](const Timing& t) { return t.Exited; }));

    // Best of 9 openings of the archive alone, so the directory read can be set beside the whole
    // start-up.
    const double directory = BestMs([&] { pagora::AlbumArchive open(album, 0); }, 9);
    // One screen of 4-byte pixels is 1920 * 1080 * 4 = 8,294,400 bytes, filled with 1 and copied
    // below.
    std::vector<uint8_t> from(size_t{kScreenW} * kScreenH * 4, 1), to(from.size());
    const double screen = BestMs([&] { std::memcpy(to.data(), from.data(), from.size()); }, 9);
    std::printf("  baseline, best of 9:\n");
    std::printf("  %-46s %8.2f\n", "  AlbumArchive construction (the directory)", directory);
    std::printf("  %-46s %8.2f\n", "  memcpy of one 1920x1080x4 screen", screen);
    return {painted, directory};
}

}  // namespace

int main(int argc, char** argv) {
    // RUNS defaults to 5; any value atoi reads as 0 or less, including a non-number, is raised to
    // 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string data = BENCH_DATA_DIR;
    fs::create_directories(data);
    const std::string screens = data + "/screen1920x1080.json";
    // The screen file is rewritten on each start; its path reaches the viewer through
    // QT_QPA_PLATFORM's configfile.
    std::ofstream(screens) << "{ \"screens\": [ { \"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": "
                           << kScreenW << ", \"height\": " << kScreenH
                           << ", \"logicalDpi\": 96, \"physicalWidth\": 508, "
                              "\"physicalHeight\": 286 } ] }\n";
    // The album is made, if needed, before any timing, so its minutes of work stay out of the
    // figures.
    const std::string large = LargeAlbum(data);

    std::printf("viewer start-up at %d x %d, offscreen\n", kScreenW, kScreenH);
    const Figures sample = Measure("sample album", SAMPLE_ALBUM_DIR "/sample.kfa", screens, runs);
    const Figures big = Measure("500 pages of 6000 x 4000 photos", large, screens, runs);
    std::printf("\nlarge minus sample: first paint %+.1f ms, directory %+.2f ms\n",
                big.Painted - sample.Painted, big.Directory - sample.Directory);
    return 0;
}
