// The benchmark (Linux): lays synthetic cache trees, times the product's measuring and sweeping
// against their reference on each side (natively through the test provider against du -sb and
// rm -rf; under Wine through the Win32 provider against a minimal Win32 walk and delete loop), and
// prints one table of medians. Every timed task runs in a worker process of its side, which this
// program starts: itself natively, the Windows build of the worker under wine64.
//
//   sorvex_bench [--quick] [--sizes 10k,100k,300k] [--sweep-sizes 10k,100k] [--runs 5]
//                [--sweep-runs 3] [--work DIR] [--wine WORKER.exe [--wine-loader PATH]]
//
// Every size is measured; the sweeps, which must lay two fresh trees for every run and take a
// minute per 300k files under Wine, run on the sweep sizes. Peak memory compares the smallest and
// the largest size.
//
// scripts/bench.sh builds both sides, gives the Wine side a prefix and runs this.

#include "CacheTree.h"
#include "HostProcess.h"
#include "Median.h"
#include "Subject.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace sorvex::bench {

namespace {

namespace fs = std::filesystem;

struct Options {
    std::vector<std::int64_t> sizes{10'000, 100'000, 300'000};
    std::vector<std::int64_t> sweepSizes{10'000, 100'000};
    int runs = 5;
    int sweepRuns = 3;
    std::string workParent;
    std::string wineWorker;  // empty: native side only
    std::string wineLoader = "/usr/lib/wine/wine64";
};

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

std::int64_t ParseCount(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    std::string_view rest(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (error != std::errc{} || value <= 0) Fail("not a count: " + std::string(text));
    if (rest == "k") return value * 1000;
    if (rest == "m") return value * 1000'000;
    if (!rest.empty()) Fail("not a count: " + std::string(text));
    return value;
}

std::vector<std::int64_t> ParseCounts(const std::string& text) {
    std::vector<std::int64_t> counts;
    std::stringstream list(text);
    for (std::string count; std::getline(list, count, ',');) counts.push_back(ParseCount(count));
    return counts;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    const char* tmp = std::getenv("TMPDIR");
    options.workParent = tmp && *tmp ? tmp : "/tmp";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) Fail(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--quick") {
            options.sizes = {10'000, 100'000};
            options.sweepSizes = {10'000};
            options.runs = 3;
        } else if (arg == "--sizes") {
            options.sizes = ParseCounts(value());
        } else if (arg == "--sweep-sizes") {
            options.sweepSizes = ParseCounts(value());
        } else if (arg == "--runs") {
            options.runs = static_cast<int>(ParseCount(value()));
        } else if (arg == "--sweep-runs") {
            options.sweepRuns = static_cast<int>(ParseCount(value()));
        } else if (arg == "--work") {
            options.workParent = value();
        } else if (arg == "--wine") {
            options.wineWorker = fs::absolute(value()).string();
        } else if (arg == "--wine-loader") {
            options.wineLoader = value();
        } else {
            Fail("unknown option " + arg +
                 " (options: --quick, --sizes 10k,100k,300k, --sweep-sizes 10k,100k, --runs N, --sweep-runs N, "
                 "--work DIR, --wine WORKER.exe, --wine-loader PATH)");
        }
    }
    if (options.sizes.empty()) Fail("--sizes names no size");
    return options;
}

std::string Label(std::int64_t files) {
    if (files % 1000'000 == 0) return std::to_string(files / 1000'000) + "m";
    if (files % 1000 == 0) return std::to_string(files / 1000) + "k";
    return std::to_string(files);
}

// The trees' folder, removed with everything in it however the run ends.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& parent) {
        std::string pattern = fs::absolute(parent).string() + "/sorvex-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) Fail("cannot make a folder in " + parent);
        path_ = pattern;
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Where the worker of one side runs and how it names the trees' folder.
struct Side {
    std::string name;
    std::vector<std::string> command;  // the worker, with whatever starts it
    std::string root;
    std::string measureReference;
    std::string sweepReference;
};

struct Result {
    Task task = Task::MeasureOurs;
    double seconds = 0;
    std::int64_t files = -1;
    std::int64_t bytes = -1;
};

std::vector<std::string> WorkerOutput(const Side& side, std::vector<std::string> arguments) {
    std::vector<std::string> command = side.command;
    command.insert(command.end(), arguments.begin(), arguments.end());
    const auto output = RunProgram(command, true);
    if (!output) Fail(side.name + " worker failed: " + command.back());
    std::vector<std::string> lines;
    std::stringstream stream(*output);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a Windows console's line end
        lines.push_back(line);
    }
    return lines;
}

std::vector<Result> RunTasks(const Side& side, const std::vector<std::pair<Task, std::string>>& tasks) {
    std::vector<std::string> arguments{"run", side.root};
    for (const auto& [task, tree] : tasks) {
        arguments.emplace_back(TaskName(task));
        arguments.push_back(tree);
    }
    std::vector<Result> results;
    for (const std::string& line : WorkerOutput(side, arguments)) {
        std::istringstream fields(line);
        std::string word, name, tree;
        int ok = 0;
        Result result;
        fields >> word >> name >> tree >> result.seconds >> ok >> result.files >> result.bytes;
        if (!fields || word != "result") continue;
        const auto task = TaskNamed(name);
        if (!task) Fail("worker named an unknown task: " + line);
        if (ok != 1) Fail(side.name + " " + name + " failed on " + tree);
        result.task = *task;
        results.push_back(result);
    }
    if (results.size() != tasks.size()) Fail(side.name + " worker reported " + std::to_string(results.size()) + " of " +
                                              std::to_string(tasks.size()) + " tasks");
    return results;
}

// A measure that reports totals must give the tree's own: every file, every byte above 4 GiB too.
void CheckTotals(const Side& side, const Result& result, const TreeTotals& tree) {
    if (result.files < 0) return;
    if (result.files != tree.files || result.bytes != tree.bytes) {
        Fail(side.name + " " + std::string(TaskName(result.task)) + " gave " + std::to_string(result.files) + " files, " +
             std::to_string(result.bytes) + " bytes; the tree holds " + std::to_string(tree.files) + " files, " +
             std::to_string(tree.bytes) + " bytes");
    }
}

struct Row {
    std::string side;
    std::string task;
    std::string tree;
    std::int64_t entries = 0;
    double ours = 0;
    double reference = 0;
};

// Medians of ours and the reference over `runs` pairs, which take turns at going first. A pair on
// `warmUp` (a small tree) first brings the worker's code and heap in and is not counted.
Row TimeMeasure(const Side& side, Task oursTask, const std::string& warmUp, const std::string& tree,
                const TreeTotals& totals, int runs) {
    std::vector<std::pair<Task, std::string>> tasks{{oursTask, warmUp}, {Task::MeasureReference, warmUp}};
    for (int i = 0; i < runs; ++i) {
        const bool oursFirst = i % 2 == 0;
        tasks.emplace_back(oursFirst ? oursTask : Task::MeasureReference, tree);
        tasks.emplace_back(oursFirst ? Task::MeasureReference : oursTask, tree);
    }
    std::vector<double> ours, reference;
    const auto results = RunTasks(side, tasks);
    for (std::size_t i = 2; i < results.size(); ++i) {
        CheckTotals(side, results[i], totals);
        (results[i].task == oursTask ? ours : reference).push_back(results[i].seconds);
    }
    // The threads that list: the calling thread alone, or the workers.
    const std::string task = "measure" + std::to_string(std::max(MeasuringThreadsOf(oursTask).workers, 1u));
    return {side.name, task, Label(totals.files), totals.files + totals.folders, Median(ours), Median(reference)};
}

// Every run sweeps two fresh copies of the tree, one each; both must be left empty.
Row TimeSweep(const Side& side, const std::string& work, std::int64_t files, int runs) {
    std::vector<double> ours, reference;
    TreeTotals totals;
    for (int i = 0; i < runs; ++i) {
        const std::string oursTree = "sweep-ours", referenceTree = "sweep-reference";
        totals = LayCacheTree(work + "/" + oursTree, files);
        LayCacheTree(work + "/" + referenceTree, files);
        std::vector<std::pair<Task, std::string>> tasks{{Task::SweepOurs, oursTree}, {Task::SweepReference, referenceTree}};
        if (i % 2 == 1) std::swap(tasks[0], tasks[1]);
        for (const Result& result : RunTasks(side, tasks)) {
            (result.task == Task::SweepOurs ? ours : reference).push_back(result.seconds);
        }
        for (const std::string& tree : {oursTree, referenceTree}) {
            if (EntriesBelow(work + "/" + tree) != 0) Fail(side.name + " sweep left entries in " + tree);
            fs::remove_all(work + "/" + tree);
        }
    }
    return {side.name, "sweep", Label(files), totals.files + totals.folders, Median(ours), Median(reference)};
}

// The peak memory of a window's run (measure, sweep, measure) on a tree of `files` laid for it.
std::uint64_t PeakMemory(const Side& side, const std::string& work, std::int64_t files) {
    const std::string tree = "peak";
    const TreeTotals totals = LayCacheTree(work + "/" + tree, files);
    for (const std::string& line : WorkerOutput(side, {"peak", side.root, tree})) {
        std::istringstream fields(line);
        std::string word;
        unsigned long long peak = 0;
        Result result;
        fields >> word >> peak >> result.files >> result.bytes;
        if (!fields || word != "peak") continue;
        CheckTotals(side, result, totals);
        if (EntriesBelow(work + "/" + tree) != 0) Fail(side.name + " window run left entries in " + tree);
        fs::remove_all(work + "/" + tree);
        return peak;
    }
    Fail(side.name + " worker reported no peak memory");
}

std::string CpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
    }
    return "unknown CPU";
}

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}

std::string PerSecond(std::int64_t entries, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f k", seconds > 0 ? static_cast<double>(entries) / seconds / 1000 : 0.0);
    return text;
}

double MiBytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

int Benchmark(const Options& options, const std::string& self) {
    WorkFolder work(options.workParent);
    // The work folder is the native provider's disk, so the trees lie in its C:\bench; the Win32
    // provider reaches the same folder through Wine's drive Z:.
    const std::string treeFolder = work.path() + "/C/bench";
    fs::create_directories(treeFolder);
    std::vector<Side> sides{{"native", {self}, work.path(), "du -sb", "rm -rf"}};
    std::string wineVersion;
    if (!options.wineWorker.empty()) {
        std::string root = "Z:" + treeFolder;  // Wine's drive Z: is the host's root
        for (char& c : root) c = c == '/' ? '\\' : c;
        sides.push_back({"wine", {options.wineLoader, options.wineWorker}, root, "FindFirstFileExW walk",
                         "DeleteFileW/RemoveDirectoryW loop"});
        const auto version = RunProgram({options.wineLoader, "--version"}, true);
        wineVersion = version ? version->substr(0, version->find('\n')) : "unknown";
    }

    std::map<std::int64_t, TreeTotals> trees;
    std::vector<std::int64_t> sweepSizes = options.sweepSizes;
    std::sort(sweepSizes.begin(), sweepSizes.end());
    for (const std::int64_t files : options.sizes) {
        std::fprintf(stderr, "laying the %s tree\n", Label(files).c_str());
        trees[files] = LayCacheTree(treeFolder + "/" + Label(files), files);
    }

    std::vector<Row> rows;
    std::vector<std::string> memory;
    for (const Side& side : sides) {
        const std::int64_t smallFiles = trees.begin()->first;
        for (const auto& [files, totals] : trees) {
            std::fprintf(stderr, "%s: measuring the %s tree\n", side.name.c_str(), Label(files).c_str());
            for (const Task task : {Task::MeasureOurs, Task::MeasureParallel})
                rows.push_back(TimeMeasure(side, task, Label(smallFiles), Label(files), totals, options.runs));
        }
        for (const std::int64_t files : sweepSizes) {
            std::fprintf(stderr, "%s: sweeping %s trees\n", side.name.c_str(), Label(files).c_str());
            rows.push_back(TimeSweep(side, treeFolder, files, options.sweepRuns));
        }
        const std::int64_t largeFiles = trees.rbegin()->first;
        std::fprintf(stderr, "%s: a window's run on %s and %s trees\n", side.name.c_str(), Label(smallFiles).c_str(),
                     Label(largeFiles).c_str());
        const std::uint64_t smallPeak = PeakMemory(side, treeFolder, smallFiles);
        const std::uint64_t largePeak = PeakMemory(side, treeFolder, largeFiles);
        char line[200];
        std::snprintf(line, sizeof line, "%-7s %s tree %.1f MiB, %s tree %.1f MiB: %+.1f MiB", side.name.c_str(),
                      Label(smallFiles).c_str(), MiBytes(smallPeak), Label(largeFiles).c_str(), MiBytes(largePeak),
                      MiBytes(largePeak) - MiBytes(smallPeak));
        memory.emplace_back(line);
    }

    std::printf("Sorvex benchmark: %u cores, %s%s%s; medians of %d measures and %d sweeps, warm cache\n",
                std::thread::hardware_concurrency(), CpuModel().c_str(), wineVersion.empty() ? "" : ", ",
                wineVersion.c_str(), options.runs, options.sweepRuns);
    std::printf("measureN = MeasureFolder (count and size from one walk) listing on N threads; sweep = ClearFolder of "
                "the top folder\n");
    for (const Side& side : sides) {
        std::printf("reference %-7s measure: %s; sweep: %s\n", side.name.c_str(), side.measureReference.c_str(),
                    side.sweepReference.c_str());
    }
    std::printf("\n%-7s %-8s %-5s %8s %11s %11s %9s %15s %15s\n", "side", "task", "tree", "entries", "ours",
                "reference", "ours/ref", "ours entries/s", "ref entries/s");
    for (const Row& row : rows) {
        std::printf("%-7s %-8s %-5s %8lld %11s %11s %9.2f %15s %15s\n", row.side.c_str(), row.task.c_str(),
                    row.tree.c_str(), static_cast<long long>(row.entries), Milliseconds(row.ours).c_str(),
                    Milliseconds(row.reference).c_str(), row.reference > 0 ? row.ours / row.reference : 0.0,
                    PerSecond(row.entries, row.ours).c_str(), PerSecond(row.entries, row.reference).c_str());
    }
    std::printf("\npeak resident memory of a window's run: measure, sweep keeping totals, measure (a process of its own):\n");
    for (const std::string& line : memory) std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

}  // namespace sorvex::bench

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    try {
        if (const auto code = sorvex::bench::RunWorker(argc, args.data())) return *code;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        return sorvex::bench::Benchmark(sorvex::bench::ParseOptions(args), self);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sorvex_bench: %s\n", error.what());
        return 1;
    }
}
