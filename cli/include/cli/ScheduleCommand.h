#pragma once
// `schedule add/list/remove/run`: the current user's scheduled cleans, in the scheduler's folder
// \Sorvex\. A task is registered only once its product and categories are known names.

#include "cli/CommandLine.h"
#include "platform/Console.h"
#include "platform/Schedule.h"
#include "platform/Services.h"

#include <string>

namespace sorvex::cli {

int RunScheduleCommand(const Request& request, Services& sys, TaskScheduler& scheduler, Console& console);

// The document of a schedule command that was refused before it ran: `command` ("schedule add"),
// exit 2 and the sentence.
std::string ScheduleUsageJson(const std::string& command, const std::string& message);

}  // namespace sorvex::cli
