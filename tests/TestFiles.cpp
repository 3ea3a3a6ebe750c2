/*
 * Test helpers for files, albums and child processes. TempDir makes a unique directory that is
 * removed with its contents on destruction, and the byte helpers read, write or make repeatable
 * data. PackAlbum builds an album in memory through AlbumWriter. RunProgram spawns a program with
 * stdin from /dev/null and its output captured through files, optionally killing it at a timeout,
 * and DeclaredProgressive reshapes a JPEG's frame header and scans.
 */
#include "TestFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "archive/AlbumWriter.h"

extern char** environ;

namespace pagora::test {

TempDir::TempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/pagora-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place and creates the directory, so path_ holds the unique
    // name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors are ignored, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes NoiseBytes(size_t count, uint32_t seed) {
    Bytes bytes(count);
    // This is a xorshift generator: the +1 starts seed 0 at 1, since a zero state yields only
    // zeros, and each byte is the low byte of the next state.
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return bytes;
}

Bytes PackAlbum(const Members& members) {
    MemoryStream stream;
    AlbumWriter writer(stream, 0);
    for (const auto& [name, content] : members)
        writer.Add(name, content);
    // Finish must come before TakeBytes so the writer's closing data is in the stream.
    writer.Finish();
    return stream.TakeBytes();
}

namespace {

ProcessResult Spawn(const std::vector<std::string>& argv, char* const* environment,
                    int timeoutSeconds, const std::function<void(int)>& whileRunning) {
    // Output files live in this TempDir, which is removed on return after both are read.
    // posix_spawn takes argv[0] as a path, without searching.
    TempDir dir;
    std::string outPath = dir.File("out"), errPath = dir.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    ProcessResult result;
    int status = 0;
    rusage usage{};
    if (timeoutSeconds <= 0) {
        ::wait4(pid, &status, 0, &usage);
    } else {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        // This polls every 10 ms, calling whileRunning with the pid each round; past the deadline
        // it kills the child and reaps it, so status and usage are filled.
        while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::wait4(pid, &status, 0, &usage);
                result.TimedOut = true;
                break;
            }
            if (whileRunning)
                whileRunning(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Linux reports ru_maxrss in kilobytes.
    result.PeakKb = usage.ru_maxrss;
    // A child ended by a signal reports 128 plus the signal's number, so SIGKILL from a timeout
    // gives 137.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    auto bytes = [](const std::string& p) {
        Bytes b = ReadFile(p);
        return std::string(b.begin(), b.end());
    };
    result.Out = bytes(outPath);
    result.Err = bytes(errPath);
    return result;
}

}  // namespace

ProcessResult RunProgram(const std::vector<std::string>& argv) {
    return Spawn(argv, environ, 0, {});
}

ProcessResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, int timeoutSeconds,
                         const std::function<void(int)>& whileRunning) {
    // The given strings replace the environment rather than add to it, and they outlive Spawn, so
    // these pointers stay valid.
    std::vector<char*> variables;
    for (const std::string& v : environment)
        variables.push_back(const_cast<char*>(v.c_str()));
    variables.push_back(nullptr);
    return Spawn(argv, variables.data(), timeoutSeconds, whileRunning);
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        variables.emplace_back(*v);
    return variables;
}

// This keeps the bytes before the first FF DA scan marker and writes height and width big-endian
// into an FF C2 frame header at offsets 5 to 8, so height 600 becomes 0x02, 0x58. With scans 0
// only the first scan's marker and header follow, with no data or end marker. Otherwise the first
// scan is repeated scans times and FF D9 is added, and markers.at(1) throws when there is only one
// scan.
Bytes DeclaredProgressive(const Bytes& jpeg, int width, int height, int scans) {
    std::vector<size_t> markers;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda)
            markers.push_back(i);
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(markers.at(0)));
    for (size_t i = 0; i + 8 < out.size(); ++i)
        if (out[i] == 0xff && out[i + 1] == 0xc2) {
            out[i + 5] = uint8_t(height >> 8), out[i + 6] = uint8_t(height);
            out[i + 7] = uint8_t(width >> 8), out[i + 8] = uint8_t(width);
            break;
        }
    const auto scan = jpeg.begin() + static_cast<ptrdiff_t>(markers[0]);
    if (scans == 0) {
        out.insert(out.end(), scan, scan + 2 + jpeg[markers[0] + 3]);
        return out;
    }
    for (int i = 0; i < scans; ++i)
        out.insert(out.end(), scan, jpeg.begin() + static_cast<ptrdiff_t>(markers.at(1)));
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

}  // namespace pagora::test
