// Every hostile album is read as the program reads it, in a child process
// under a memory and a time limit: each ends with a clear error or a bounded
// result, never by running out of memory or time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HostileAlbums.h"
#include "Sanitizers.h"
#include "TestFiles.h"
#include "archive/AlbumArchive.h"
#include "archive/AlbumError.h"
#include "archive/AlbumProfile.h"
#include "archive/AlbumSetupInfo.h"
#include "archive/ArchiveTrailer.h"
#include "archive/HotSpotRecord.h"
#include "archive/MemberLimits.h"
#include "archive/MemberNames.h"
#include "archive/NameFold.h"

namespace pagora {
namespace {

// Sanitizers reserve terabytes of address space: under them only the alarm holds.
#if defined(PAGORA_UNDER_ASAN) || defined(PAGORA_UNDER_TSAN)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif

// A few hundred MB for the readers beyond the libraries' address space.
constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
constexpr unsigned kSeconds = 60;

void LimitThisProcess() {
    if (kLimitAddressSpace) {
        rlimit limit{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ::alarm(kSeconds);
}

// Every reader of the program on the album, with the bound the program gives
// it; the messages of the errors they raised.
std::string ReadAsTheProgramDoes(const std::string& path, const std::string& work) {
    std::string said;
    const auto attempt = [&](const std::function<void()>& read) {
        try {
            read();
        } catch (const AlbumError& e) {
            if (said.size() < 4096)
                said += std::string(e.what()) + "\n";
        }
    };
    std::unique_ptr<AlbumArchive> album;
    attempt([&] { album = AlbumArchive::OpenAt(path, FindArchiveBase(path)); });
    if (!album)
        return said;
    attempt([&] {
        if (auto bytes = album->Extract(kProfileMember, ProfileMember::kMaxLength))
            for (const std::string& music : ReadProfile(*bytes).PlayOrder())
                attempt([&] { album->ExtractToFile(music, work + "/music", kMaxMusicLength); });
    });
    attempt([&] {
        MemoryStream stream;
        if (album->ExtractToStream(kSetupMember, stream, TAlbumSetupInfo1_1::kMaxLength)) {
            stream.Seek(0);
            TAlbumSetupInfo1_1(&stream).Load();
        }
    });
    attempt([&] { album->ExtractToFile(kTurnSoundMember, work + "/turn", kMaxTurnSoundLength); });
    for (const ArchiveEntry& entry : album->DirectoryOrder()) {
        const std::string name = FoldName(entry.Name);
        int64_t limit = 0;
        const bool records = name.starts_with("image") && name.ends_with(".dat");
        if (records)
            limit = HotSpotRecord::kMaxMemberLength;
        else if (name.starts_with("smallpic"))
            limit = kMaxPreviewLength;
        else if (name.starts_with("pic"))
            limit = kMaxFullPictureLength;
        else if (name.ends_with(".jpg"))
            limit = kMaxPagePictureLength;
        if (limit > 0)
            attempt([&] {
                if (auto bytes = album->Extract(entry.Name, limit); bytes && records)
                    ReadHotSpots(*bytes);
            });
    }
    return said;
}

struct Outcome {
    bool Ended = false;  // by itself, not by a signal or the memory limit
    std::string Out;
};

// Runs work in a child under the limits; what it printed, and whether it ended well.
Outcome InChild(const std::function<std::string()>& work) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        LimitThisProcess();
        int code = 0;
        try {
            const std::string said = work();
            ::write(pipe[1], said.data(), said.size());
        } catch (const std::bad_alloc&) {
            code = 3;
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    ::close(pipe[1]);
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        outcome.Out.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// kfa as a process under the same limits: its exit status (or 128 + signal) and output.
std::pair<int, std::string> LimitedKfa(const std::vector<std::string>& args,
                                       const std::string& outPath) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        ::dup2(null, 2);
        LimitThisProcess();
        std::vector<char*> argv = {const_cast<char*>(KFA_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(KFA_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const test::Bytes out = test::ReadFile(outPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            std::string(out.begin(), out.end())};
}

struct HostileCase {
    const char* File;
    void (*Write)(const std::string& path);
    const char* ReadersSay;  // a piece of the readers' errors; "": none, a bounded result
    int Lines;               // lines kfa list prints; -1: it refuses the album
};

const HostileCase kCases[] = {
    {"zlib-bomb-image.kfa", test::WriteZlibBombImage,
     "bytes compressed, more than its bound of 725000", 2},
    {"zlib-bomb-stating-little.kfa", test::WriteZlibBombStatingLittle, "", 2},
    {"zlib-bomb-music.kfa", test::WriteZlibBombMusic, "more than its bound of 268435456", 2},
    {"zlib-bomb-shared-by-1000-entries.kfa", test::WriteSharedZlibBomb, "more than its bound",
     1001},
    {"setup-record-bomb.kfa", test::WriteSetupRecordBomb,
     "bytes compressed, more than its bound of 4400", 2},
    {"profile-many-music-names.kfa", test::WriteProfileManyMusicNames,
     "bytes compressed, more than its bound of 274718", 1},
    {"picture-beyond-its-bound.kfa", test::WritePictureBeyondItsBound,
     "more than its bound of 268435456", 2},
    {"directory-100000-entries.kfa", test::WriteDirectory100000Entries, "", 100001},
    {"directory-beyond-its-bound.kfa", test::WriteDirectoryBeyondItsBound,
     "more than its bound of 18874372", -1},
    {"directory-chain-revisits-block.kfa", test::WriteDirectoryChainRevisitsBlock,
     "directory: damaged: its block chain returns to block", -1},
    {"chain-revisits-block.kfa", test::WriteChainRevisitsBlock, "returns to block", 2},
    {"names-with-control-chars.kfa", test::WriteNamesWithControlChars, "", 8},
};

class HostileAlbum : public ::testing::TestWithParam<HostileCase> {
  protected:
    test::TempDir dir_;
};

bool HoldsControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F)
            return true;
    return false;
}

TEST_P(HostileAlbum, EndsWithAClearErrorOrABoundedResult) {
    const HostileCase& c = GetParam();
    const std::string path = dir_.File(c.File);
    c.Write(path);

    const Outcome readers = InChild([&] { return ReadAsTheProgramDoes(path, dir_.Path()); });
    ASSERT_TRUE(readers.Ended) << readers.Out;
    if (*c.ReadersSay)
        EXPECT_NE(readers.Out.find(c.ReadersSay), std::string::npos) << readers.Out;
    else
        EXPECT_EQ(readers.Out, "");
    EXPECT_FALSE(std::filesystem::exists(dir_.File("music")));

    const auto [listed, list] = LimitedKfa({"list", path}, dir_.File("list.txt"));
    EXPECT_EQ(listed, c.Lines < 0 ? 2 : 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), std::max(c.Lines, 0));
    EXPECT_FALSE(HoldsControlCharacters(list)) << list;
    for (const std::vector<std::string>& info :
         {std::vector<std::string>{"info", path},
          std::vector<std::string>{"info", path, "--json"}}) {
        const auto [status, out] = LimitedKfa(info, dir_.File("info.txt"));
        EXPECT_TRUE(status == 0 || status == 2) << info.back() << " " << status;
        EXPECT_FALSE(HoldsControlCharacters(out)) << out;
    }
    // As a file manager runs it on every album it lists: no cover, or a refusal.
    const std::string cover = dir_.File("cover.png");
    const int thumbnailed = LimitedKfa({"thumbnail", path, cover}, dir_.File("cover.txt")).first;
    EXPECT_TRUE(thumbnailed == 1 || thumbnailed == 2) << thumbnailed;
    EXPECT_FALSE(std::filesystem::exists(cover));
}

INSTANTIATE_TEST_SUITE_P(Albums, HostileAlbum, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.File;
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace
}  // namespace pagora
