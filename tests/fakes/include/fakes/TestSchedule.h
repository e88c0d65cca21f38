#pragma once
// The scheduler and the run log for native tests: tasks and files held in memory, each task with
// the XML it was registered with, and a scheduler that can be made to fail its next calls.

#include "platform/Schedule.h"

#include <map>
#include <string>

namespace sorvex::test {

class TestTaskScheduler final : public TaskScheduler {
public:
    SchedulerAnswer registerTask(std::string_view name, std::string_view xml) override {
        if (failing()) return failure("RegisterTaskDefinition");
        tasks[std::string(name)] = ScheduledTask{std::string(name), std::string(xml), "", "", std::nullopt};
        return {};
    }
    SchedulerAnswer listTasks(std::vector<ScheduledTask>& listed) override {
        if (failing()) return failure("GetTasks");
        for (const auto& [name, task] : tasks) listed.push_back(task);
        return {};
    }
    SchedulerAnswer removeTask(std::string_view name) override {
        if (failing()) return failure("DeleteTask");
        return tasks.erase(std::string(name)) == 1 ? SchedulerAnswer{} : SchedulerAnswer{SchedulerAnswer::Kind::NoSuchTask, ""};
    }
    SchedulerAnswer runTask(std::string_view name) override {
        if (failing()) return failure("Run");
        if (!tasks.contains(std::string(name))) return {SchedulerAnswer::Kind::NoSuchTask, ""};
        started.push_back(std::string(name));
        return {};
    }

    std::map<std::string, ScheduledTask> tasks;
    std::vector<std::string> started;
    bool fails = false;  // every call fails, as a scheduler lacking it does
    int calls = 0;

private:
    bool failing() {
        ++calls;
        return fails;
    }
    static SchedulerAnswer failure(const char* call) { return {SchedulerAnswer::Kind::Failed, std::string(call) + ": 0x80004001"}; }
};

class TestRunLog final : public RunLog {
public:
    std::optional<std::int64_t> size(std::string_view path) override {
        const auto file = files.find(std::string(path));
        if (file == files.end()) return std::nullopt;
        return static_cast<std::int64_t>(file->second.size());
    }
    bool replace(std::string_view path, std::string_view to) override {
        const auto file = files.find(std::string(path));
        if (file == files.end()) return false;
        files[std::string(to)] = file->second;
        files.erase(std::string(path));
        return true;
    }
    bool append(std::string_view path, std::string_view text) override {
        if (refuses) return false;
        files[std::string(path)] += text;
        return true;
    }

    std::map<std::string, std::string> files;
    bool refuses = false;  // a full disk, a folder not there
};

}  // namespace sorvex::test
