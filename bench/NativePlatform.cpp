// The benchmark's worker on Linux: the folder tools through the test provider, the provider the
// native build has, beside du -sb and rm -rf.

#include "HostProcess.h"
#include "Median.h"
#include "Subject.h"
#include "fakes/TestServices.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace sorvex::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kStartupSamples = 7;

double SecondsOf(const std::vector<std::string>& command) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunProgram(command, false)) throw std::runtime_error("failed: " + command.front() + " " + command.back());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

class NativePlatform final : public Platform {
public:
    // `root` is the provider's disk: the trees lie in its C:\bench.
    explicit NativePlatform(const std::string& root) : root_(root), sys_(root) {
        sys_.recordNoRemovals();
        // Its walks run as the windows' do on Windows: off the calling thread.
        sys_.allowWorkerThreads();
        // Found before any task is timed, on an empty folder made for it.
        const std::string empty = root_ + "/.empty-" + std::to_string(::getpid());
        duStartup_ = MedianOnEmpty(empty, [](const std::string& folder) { return SecondsOf({"du", "-sb", folder}); });
        rmStartup_ = MedianOnEmpty(empty, [](const std::string& folder) { return SecondsOf({"rm", "-rf", folder}); });
    }

    Outcome run(Task task, const std::string& tree) override {
        const std::string folder = std::string(kTop) + "\\" + tree;
        const std::string host = sys_.hostPath(folder);
        switch (task) {
        case Task::MeasureOurs:
        case Task::MeasureParallel:
            return {true, MeasureScope(FolderWalk(sys_, sys_, MeasuringThreadsOf(task)), folder)};
        case Task::MeasureReference:
            return {RunProgram({"du", "-sb", host}, false).has_value(), std::nullopt, duStartup_};
        case Task::SweepOurs: return {ClearFolder(sys_, folder, false), std::nullopt};
        case Task::SweepReference:
            return {RunProgram({"rm", "-rf", host}, false).has_value(), std::nullopt, rmStartup_};
        }
        return {false, std::nullopt};
    }

    Totals windowRun(const std::string& tree) override {
        return WindowRun(sys_, std::string(kTop) + "\\" + tree);
    }

    std::uint64_t peakMemory() override {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux gives KiB
    }

private:
    static constexpr std::string_view kTop = "C:\\bench";

    // The median time `timeOn` takes on an empty folder made afresh for every sample.
    template <typename TimeOn>
    static double MedianOnEmpty(const std::string& empty, TimeOn timeOn) {
        std::vector<double> samples;
        for (int i = 0; i < kStartupSamples; ++i) {
            fs::create_directories(empty);
            samples.push_back(timeOn(empty));
        }
        fs::remove_all(empty);
        return Median(samples);
    }

    std::string root_;
    test::TestServices sys_;
    double duStartup_ = 0;  // what du -sb and rm -rf cost before they reach the tree
    double rmStartup_ = 0;
};

}  // namespace

std::unique_ptr<Platform> MakePlatform(const std::string& root) { return std::make_unique<NativePlatform>(root); }

}  // namespace sorvex::bench
