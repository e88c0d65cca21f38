// The benchmark of the window's answers (Windows build, run under Wine on a display by
// scripts/bench.sh): the QQ2008 window probed through a sweep of 100,000 files, as the e2e
// responsiveness check probes it, with the wait of each probe reported as its median, its 99th
// percentile and its slowest. The check holds only the bound a hang breaks; these are the figures
// to read against the 100 ms within which a window feels alive.
//
//   sorvex_window_probe.exe [RUNS [FILES]]   (SORVEX_EXE: the Sorvex.exe to probe)

#include "window_probe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

constexpr int kFiles = 100'000;
constexpr int kFilesPerFolder = 125;
// Long enough that every probe is answered and timed, however loaded the machine.
constexpr std::chrono::milliseconds kWait{10'000};

double Milliseconds(std::chrono::microseconds waited) { return static_cast<double>(waited.count()) / 1000.0; }

// The answer time below which `share` of the probes lie (nearest rank).
std::chrono::microseconds Percentile(const std::vector<std::chrono::microseconds>& sorted, double share) {
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const int folders = std::max(1, (argc > 2 ? std::atoi(argv[2]) : kFiles) / kFilesPerFolder);
    try {
        std::printf("window answers through a sweep of %d files (WM_NULL every 5 ms):\n", folders * kFilesPerFolder);
        std::printf("%-6s %8s %10s %10s %10s %12s %8s\n", "run", "probes", "p50 ms", "p99 ms", "max ms", "bar still ms",
                    "busy s");
        for (int run = 1; run <= runs; ++run) {
            e2e::ProbedSweep probed = e2e::ProbeLargeSweep("C:\\ProbedQQ2008", folders, kFilesPerFolder, kWait);
            if (probed.answers.empty() || probed.unanswered > 0) {
                std::fprintf(stderr, "run %d: %d probes unanswered within %lld ms\n", run, probed.unanswered,
                             static_cast<long long>(kWait.count()));
                return 1;
            }
            std::sort(probed.answers.begin(), probed.answers.end());
            std::printf("%-6d %8zu %10.2f %10.2f %10.2f %12lld %8.1f\n", run, probed.answers.size(),
                        Milliseconds(Percentile(probed.answers, 0.50)), Milliseconds(Percentile(probed.answers, 0.99)),
                        Milliseconds(probed.answers.back()), static_cast<long long>(probed.longestStill.count()),
                        static_cast<double>(probed.busy.count()) / 1000.0);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sorvex_window_probe: %s\n", error.what());
        return 2;
    }
    return 0;
}
