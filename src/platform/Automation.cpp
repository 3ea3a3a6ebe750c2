/*
 * Reads the automation settings from the environment and serves them to the program: a recorder
 * file, a queue of dialog answers, and the snapshot, follow-up and opening switches. The file name
 * and the answers are read once, on first use, and the answer queue and recording share one mutex.
 */
#include "platform/Automation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace pagora::automation {

namespace {

// Taken when the program's statics are initialised, so Elapsed counts from about its start.
const auto startTime = std::chrono::steady_clock::now();

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct State {
    std::mutex Mutex;
    std::string File = Env("PAGORA_AUTOMATION");
    std::deque<std::string> Answers;
    State() {
        std::istringstream lines(Env("PAGORA_ANSWERS"));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                Answers.push_back(line);
    }
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

bool Active() {
    return !Get().File.empty();
}

void Record(const std::string& line) {
    State& state = Get();
    if (state.File.empty())
        return;
    std::lock_guard lock(state.Mutex);
    // The file is opened and closed for each line, so every recorded line is written out before
    // Record returns; a file that cannot be opened drops the line.
    if (FILE* out = std::fopen(state.File.c_str(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

std::optional<std::string> NextAnswer(const std::string& dialog) {
    State& state = Get();
    std::lock_guard lock(state.Mutex);
    const std::string prefix = dialog + ":";
    // The first answer for this dialog is taken and removed, and answers for other dialogs keep
    // their places: "password:abc" answers "password" with "abc".
    for (auto it = state.Answers.begin(); it != state.Answers.end(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) {
            std::string answer = it->substr(prefix.size());
            state.Answers.erase(it);
            return answer;
        }
    }
    return std::nullopt;
}

double Elapsed() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startTime)
        .count();
}

std::string SnapshotPath() {
    return Env("PAGORA_SNAPSHOT");
}
std::string Then() {
    return Env("PAGORA_THEN");
}
bool SkipOpening() {
    return Env("PAGORA_OPENING") == "skip";
}
std::string FileBeside(const std::string& suffix) {
    return Active() ? Get().File + suffix : std::string();
}
int StepsLetThrough() {
    std::error_code error;
    const auto size = std::filesystem::file_size(FileBeside(".next"), error);
    // A missing file gives 0, and more than 1000 bytes count as 1000.
    return error ? 0 : static_cast<int>(std::min<std::uintmax_t>(size, 1000));
}

}  // namespace pagora::automation
