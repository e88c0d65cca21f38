#pragma once
// Running with nobody there: the current user's tasks in a folder of the system's scheduler that
// is the program's own, and the log file a scheduled run appends its report to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex {

// The folder of the scheduler the tasks live in.
inline constexpr std::string_view kTaskFolder = "\\Sorvex";

struct ScheduledTask {
    std::string name;
    std::string xml;       // the definition, as the scheduler keeps it
    std::string nextRun;   // local time, "2027-01-04T12:00:00"; empty when there is none or it is not known
    std::string lastRun;   // empty when it has not run, or that is not known
    std::optional<std::int64_t> lastResult;  // the last run's exit code, when known
};

// What the scheduler answered.
struct SchedulerAnswer {
    enum class Kind { Done, NoSuchTask, Failed };
    Kind kind = Kind::Done;
    std::string error;  // for Failed: the call that failed and the system's code, "RegisterTaskDefinition: 0x80070005"
};

class TaskScheduler {
public:
    virtual ~TaskScheduler() = default;
    // Registers the task `name` in kTaskFolder from its XML definition, replacing one of that
    // name, for the current user and without elevation; makes the folder when it is not there.
    virtual SchedulerAnswer registerTask(std::string_view name, std::string_view xml) = 0;
    // Every task in kTaskFolder, in the scheduler's order; none when the folder is not there.
    virtual SchedulerAnswer listTasks(std::vector<ScheduledTask>& tasks) = 0;
    virtual SchedulerAnswer removeTask(std::string_view name) = 0;
    // Starts the task now, as its trigger would.
    virtual SchedulerAnswer runTask(std::string_view name) = 0;
};

// A file that lines are appended to, for the report of each scheduled run.
class RunLog {
public:
    virtual ~RunLog() = default;
    // The file's size in bytes; nothing when it is not there.
    virtual std::optional<std::int64_t> size(std::string_view path) = 0;
    // Renames the file `path` to `to`, replacing a file there; false when that failed.
    virtual bool replace(std::string_view path, std::string_view to) = 0;
    // Appends `text` to the file, made when it is not there; false when not all of it was written.
    virtual bool append(std::string_view path, std::string_view text) = 0;
};

}  // namespace sorvex
