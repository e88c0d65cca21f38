#pragma once
// sorvex-cli: parses the command line, runs the command on the machine `sys` gives, writes the
// report on `console` and gives the exit code.

#include "platform/Console.h"
#include "platform/Schedule.h"
#include "platform/Services.h"

#include <chrono>
#include <string>
#include <vector>

namespace sorvex::cli {

// How often at most the progress line on a console screen is drawn again during a run.
inline constexpr std::chrono::milliseconds kProgressEvery{250};

// What running with nobody there takes: the scheduler for `schedule`, the log for `clean --log`.
struct Unattended {
    TaskScheduler& scheduler;
    RunLog& log;
};

// Every walk runs on the calling thread (cleanup/WalkThreads.h): a console has no windows that
// need a worker, the progress line reads the run between its entries, and Ctrl-C stops it at the
// next one.
int RunCli(const std::vector<std::string>& arguments, Services& sys, Console& console, const Unattended& unattended,
           std::chrono::milliseconds progressEvery = kProgressEvery);

}  // namespace sorvex::cli
