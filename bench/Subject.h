#pragma once
// What the benchmark times on every platform: the product's own measuring and sweeping, through
// the provider that platform's build has, beside a minimal walk and a minimal delete loop that
// bound them from below.

#include "platform/Services.h"
#include "cleanup/Measure.h"
#include "cleanup/Sweep.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvex::bench {

struct Totals {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
};

// Measuring one scope folder as a checklist run does it before and after its sweep: the file count
// and the byte total the windows show.
inline Totals MeasureScope(const FolderWalk& walk, std::string_view folder) {
    const FolderFigures figures = MeasureFolder(walk, folder);
    return {figures.files, figures.bytes};
}

// A checklist window's run on one scope folder, as the window makes it, off the calling thread:
// measured, swept by a run that keeps totals only, measured again; the totals of the first
// measurement. The memory figure.
inline Totals WindowRun(Services& sys, std::string_view folder) {
    const Totals before = MeasureScope(sys, folder);
    SweepRun sweeping(sys, SweepRun::Mode::Deleting, SweepRun::Record::Totals);
    sweeping.clearFolder(folder, false, {}, 0);
    MeasureScope(sys, folder);
    return before;
}

// MeasureOurs lists on one thread, the floor's own terms; MeasureParallel on the workers the
// windows' walks list on (WalkThreads::OffTheCallingThread).
enum class Task { MeasureOurs, MeasureParallel, MeasureReference, SweepOurs, SweepReference };

// Where a measuring task lists: MeasureOurs on the calling thread, which pumps at every entry.
inline WalkThreads MeasuringThreadsOf(Task task) {
    return task == Task::MeasureParallel ? WalkThreads::OffTheCallingThread() : WalkThreads::CallingThread();
}

std::string_view TaskName(Task task);
std::optional<Task> TaskNamed(std::string_view name);

// What one task gave. Totals are those the task itself reported; a reference that reports none
// (an outside program) leaves them unset.
struct Outcome {
    bool ok = true;
    std::optional<Totals> totals;
    // What starting an outside program cost, which an in-process walk never pays; taken off the time.
    double startupSeconds = 0;
};

// The trees of one benchmark run: named folders below one root, as this platform spells paths.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Outcome run(Task task, const std::string& tree) = 0;
    // WindowRun of the tree.
    virtual Totals windowRun(const std::string& tree) = 0;
    // The peak resident memory of this process so far, in bytes.
    virtual std::uint64_t peakMemory() = 0;
};

// The platform this build runs on, with its trees below `root`.
std::unique_ptr<Platform> MakePlatform(const std::string& root);

// The worker's command line, shared by both builds (the driver starts it as a child):
//   run ROOT TASK TREE [TASK TREE]...   one line per task: "result TASK TREE SECONDS OK FILES BYTES"
//   peak ROOT TREE                       a window's run on the tree (deleting it): "peak BYTES FILES TOTAL"
// Returns the process's exit code, or nothing when the arguments are not a worker command.
std::optional<int> RunWorker(int argc, const std::string* argv);

}  // namespace sorvex::bench
