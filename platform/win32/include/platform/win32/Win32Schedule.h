#pragma once
// The scheduler through the Task Scheduler 2.0 COM interfaces (ITaskService and its folders), and
// the run log as a file appended to.

#include "platform/Schedule.h"

namespace sorvex {

class Win32TaskScheduler final : public TaskScheduler {
public:
    SchedulerAnswer registerTask(std::string_view name, std::string_view xml) override;
    SchedulerAnswer listTasks(std::vector<ScheduledTask>& tasks) override;
    SchedulerAnswer removeTask(std::string_view name) override;
    SchedulerAnswer runTask(std::string_view name) override;
};

class Win32RunLog final : public RunLog {
public:
    std::optional<std::int64_t> size(std::string_view path) override;
    bool replace(std::string_view path, std::string_view to) override;
    bool append(std::string_view path, std::string_view text) override;
};

}  // namespace sorvex
