#include "Subject.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace sorvex::bench {

namespace {

constexpr std::pair<Task, std::string_view> TaskNames[] = {
    {Task::MeasureOurs, "measure-ours"},
    {Task::MeasureParallel, "measure-parallel"},
    {Task::MeasureReference, "measure-reference"},
    {Task::SweepOurs, "sweep-ours"},
    {Task::SweepReference, "sweep-reference"},
};

int Usage() {
    std::fputs("usage: run ROOT TASK TREE [TASK TREE]... | peak ROOT TREE\n", stderr);
    return 2;
}

// -1 for a figure the task did not report.
void PrintResult(Task task, const std::string& tree, double seconds, const Outcome& outcome) {
    const Totals totals = outcome.totals.value_or(Totals{-1, -1});
    std::printf("result %s %s %.9f %d %lld %lld\n", std::string(TaskName(task)).c_str(), tree.c_str(), seconds,
                outcome.ok ? 1 : 0, static_cast<long long>(totals.files), static_cast<long long>(totals.bytes));
    std::fflush(stdout);
}

}  // namespace

std::string_view TaskName(Task task) {
    for (const auto& [each, name] : TaskNames) {
        if (each == task) return name;
    }
    return {};
}

std::optional<Task> TaskNamed(std::string_view name) {
    for (const auto& [task, each] : TaskNames) {
        if (each == name) return task;
    }
    return std::nullopt;
}

std::optional<int> RunWorker(int argc, const std::string* argv) {
    if (argc < 2) return std::nullopt;
    const std::string& command = argv[1];
    if (command == "run") {
        if (argc < 5 || (argc - 3) % 2 != 0) return Usage();
        const auto platform = MakePlatform(argv[2]);
        for (int i = 3; i < argc; i += 2) {
            const auto task = TaskNamed(argv[i]);
            if (!task) return Usage();
            const auto start = std::chrono::steady_clock::now();
            const Outcome outcome = platform->run(*task, argv[i + 1]);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            PrintResult(*task, argv[i + 1], took.count() - outcome.startupSeconds, outcome);
        }
        return 0;
    }
    if (command == "peak") {
        if (argc != 4) return Usage();
        const auto platform = MakePlatform(argv[2]);
        const Totals totals = platform->windowRun(argv[3]);
        std::printf("peak %llu %lld %lld\n", static_cast<unsigned long long>(platform->peakMemory()),
                    static_cast<long long>(totals.files), static_cast<long long>(totals.bytes));
        return 0;
    }
    return std::nullopt;
}

}  // namespace sorvex::bench
