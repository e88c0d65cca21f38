#include "cli/ScheduleCommand.h"

#include "cli/ArgumentQuoting.h"
#include "cli/Products.h"
#include "cli/Report.h"
#include "cli/ScheduledClean.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <vector>

namespace sorvex::cli {

namespace {

using nlohmann::ordered_json;

const char* CommandName(Command command) {
    switch (command) {
    case Command::ScheduleAdd: return "schedule add";
    case Command::ScheduleList: return "schedule list";
    case Command::ScheduleRemove: return "schedule remove";
    default: return "schedule run";
    }
}

struct ScheduleReport {
    std::string command;
    ExitCode exitCode = ExitCode::Done;
    std::string message;
    std::vector<ScheduledTask> tasks;
    std::string commandLine;  // add: the program and its arguments, as the task runs them
};

ordered_json Optional(const std::string& text) { return text.empty() ? ordered_json() : ordered_json(text); }

std::string Json(const ScheduleReport& report) {
    ordered_json json = {{"command", report.command}, {"exitCode", static_cast<int>(report.exitCode)}};
    if (!report.message.empty()) json["message"] = report.message;
    ordered_json tasks = ordered_json::array();
    for (const ScheduledTask& task : report.tasks) {
        ordered_json line = {{"name", task.name}, {"folder", std::string(kTaskFolder) + "\\"}};
        if (report.command == "schedule add") line["commandLine"] = report.commandLine;
        if (report.command == "schedule list") {
            line["nextRun"] = Optional(task.nextRun);
            line["lastRun"] = Optional(task.lastRun);
            line["lastResult"] = task.lastResult ? ordered_json(*task.lastResult) : ordered_json();
        }
        tasks.push_back(line);
    }
    json["tasks"] = tasks;
    return json.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

std::string Text(const ScheduleReport& report) {
    std::ostringstream out;
    for (const ScheduledTask& task : report.tasks) {
        out << kTaskFolder << "\\" << task.name;
        if (report.command == "schedule list") {
            out << "  下次：" << (task.nextRun.empty() ? "-" : task.nextRun) << "  上次："
                << (task.lastRun.empty() ? "-" : task.lastRun) << "  结果："
                << (task.lastResult ? std::to_string(*task.lastResult) : "-");
        }
        out << "\n";
        if (!report.commandLine.empty()) out << "  " << report.commandLine << "\n";
    }
    if (!report.message.empty()) out << report.message << "\n";
    return out.str();
}

class ScheduleRun {
public:
    ScheduleRun(const Request& request, Services& sys, TaskScheduler& scheduler)
        : request_(request), sys_(sys), scheduler_(scheduler) {
        report_.command = CommandName(request.command);
    }

    ScheduleReport run() {
        switch (request_.command) {
        case Command::ScheduleAdd: add(); break;
        case Command::ScheduleList: tell(scheduler_.listTasks(report_.tasks), ""); break;
        case Command::ScheduleRemove: tell(scheduler_.removeTask(request_.taskName), "已删除。"); break;
        default: tell(scheduler_.runTask(request_.taskName), "已启动；结果见任务的日志文件。"); break;
        }
        return report_;
    }

private:
    // Names are checked against the product before anything reaches the scheduler.
    void add() {
        const std::unique_ptr<Product> product = OpenProduct(sys_, *request_.product);
        const std::vector<CategoryChoice> choices = product->categories();
        const Choice choice = ChosenCategories(choices, request_);
        if (choice.unknown) {
            fail(ExitCode::BadUsage, UnknownCategoryText(product->find().name, choices, *choice.unknown));
            return;
        }
        // The task runs in the system's folder, so a log named relative to this one is made absolute.
        const std::string log = request_.log.empty() ? "" : sys_.fullPath(request_.log);
        TaskDefinition task{sys_.executablePath(), ScheduledCleanArguments(request_, log), &request_.when, CurrentUser()};
        const std::string name = TaskName(request_);
        report_.commandLine = CommandLineOf({task.program}) + " " + CommandLineOf(task.arguments);
        report_.tasks.push_back({name, "", "", "", std::nullopt});
        tell(scheduler_.registerTask(name, TaskXml(task)), "已登记。");
    }

    std::string CurrentUser() {
        const std::string domain = sys_.environment("USERDOMAIN");
        const std::string user = sys_.environment("USERNAME");
        return domain.empty() ? user : domain + "\\" + user;
    }

    void tell(const SchedulerAnswer& answer, const char* done) {
        switch (answer.kind) {
        case SchedulerAnswer::Kind::Done:
            if (request_.command == Command::ScheduleRemove || request_.command == Command::ScheduleRun)
                report_.tasks.push_back({request_.taskName, "", "", "", std::nullopt});
            report_.message = done;
            return;
        case SchedulerAnswer::Kind::NoSuchTask:
            fail(ExitCode::BadUsage, "没有这个任务：" + std::string(kTaskFolder) + "\\" + request_.taskName);
            return;
        case SchedulerAnswer::Kind::Failed:
            report_.tasks.clear();
            report_.commandLine.clear();
            fail(ExitCode::SchedulerFailed, "任务计划程序拒绝了这个操作，或者不支持它（" + answer.error + "）。");
            return;
        }
    }

    void fail(ExitCode code, std::string message) {
        report_.exitCode = code;
        report_.message = std::move(message);
    }

    const Request& request_;
    Services& sys_;
    TaskScheduler& scheduler_;
    ScheduleReport report_;
};

}  // namespace

int RunScheduleCommand(const Request& request, Services& sys, TaskScheduler& scheduler, Console& console) {
    const ScheduleReport report = ScheduleRun(request, sys, scheduler).run();
    const bool failed = report.exitCode != ExitCode::Done;
    bool written = true;
    if (request.json) {
        written = console.writeData(Json(report));
        if (failed) console.writeError("sorvex-cli: " + report.message + "\n");
    } else if (failed) {
        console.writeError("sorvex-cli: " + report.message + "\n");
    } else {
        written = console.writeOut(Text(report));
    }
    if (written) return static_cast<int>(report.exitCode);
    console.writeError("sorvex-cli: 无法写出报告（标准输出已关闭、磁盘已满或管道已断开）。\n");
    return static_cast<int>(ExitCode::OutputLost);
}

std::string ScheduleUsageJson(const std::string& command, const std::string& message) {
    return Json({command, ExitCode::BadUsage, message, {}, ""});
}

}  // namespace sorvex::cli
