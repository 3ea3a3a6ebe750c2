#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

namespace pagora::bench {

// Best of a few runs, in milliseconds: the machine is shared and noisy.
inline double BestMs(const std::function<void()>& work, int runs = 5) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        auto elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, std::chrono::duration<double, std::milli>(elapsed).count());
    }
    return best;
}

// The same in CPU time of this process (user and system): on a machine that
// other work shares, waiting for a core does not count.
inline double BestCpuMs(const std::function<void()>& work, int runs = 5) {
    const auto now = [] {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = now();
        work();
        best = std::min(best, now() - start);
    }
    return best;
}

}  // namespace pagora::bench
