#pragma once
// The task `schedule add` registers: its name, the clean it runs (sorvex-cli's own command line)
// and its definition as the scheduler's XML, with its trigger and conditions.

#include "cli/CommandLine.h"

#include <string>
#include <vector>

namespace sorvex::cli {

// How long a scheduled clean may run before the scheduler stops it.
inline constexpr std::string_view kTaskTimeLimit = "PT1H";

// "qq2008-daily-1200", "qq2009-weekly-mon-0300", "qqlive-logon": one task per product and time.
std::string TaskName(const Request& request);

// The words after the program's name: `clean PRODUCT <the choice> --yes --summary --json --quiet`
// and `--log FILE` when a log was named.
std::vector<std::string> ScheduledCleanArguments(const Request& request, const std::string& log);

struct TaskDefinition {
    std::string program;  // sorvex-cli's own path
    std::vector<std::string> arguments;
    const ScheduleTime* when = nullptr;
    std::string user;  // "DOMAIN\user": the one whose logon starts a logon task
};

// The definition: the trigger; on AC power only, while the user is logged on, without elevation,
// stopped after kTaskTimeLimit, a run not started while one still runs; the action the program
// with its arguments quoted.
std::string TaskXml(const TaskDefinition& task);

}  // namespace sorvex::cli
