#pragma once
// What a command line asks sorvex-cli to do, parsed with CLI11. Nothing here looks at the machine:
// product and category names are checked against the products once a command runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvex::cli {

enum class Command { Products, Analyze, Clean, ScheduleAdd, ScheduleList, ScheduleRemove, ScheduleRun };

// The four products, named on the command line as qq2008, qq2009, qqgame and qqlive.
enum class ProductId { Qq2008, Qq2009, QqGame, QqLive };

// When a scheduled clean runs.
struct ScheduleTime {
    enum class Trigger { Daily, Weekly, AtLogon };
    Trigger trigger = Trigger::Daily;
    int weekday = 0;  // for Weekly: 0 Monday ... 6 Sunday
    int hour = 12;
    int minute = 0;
};

// The weekdays as the command line and the scheduler's XML name them, Monday first.
inline constexpr const char* kWeekdayWords[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

struct Request {
    Command command = Command::Products;
    std::optional<ProductId> product;      // analyze and clean
    std::vector<std::string> categories;   // --category, as given: a name or a number
    bool recommended = false;
    bool all = false;
    bool dryRun = false;
    bool yes = false;
    bool json = false;
    bool quiet = false;    // no progress and no plain report: the exit code (and --json) tell
    bool summary = false;  // per-category figures, no list of every file
    std::optional<std::int64_t> failAbove;  // analyze: the bytes a plan may free before it is a finding
    std::string log;                        // clean --log, schedule add --log: the run's log file
    ScheduleTime when;                      // schedule add
    std::string taskName;                   // schedule remove and run
};

// The outcome of parsing: a request, or the text to show: help or the version (asked for, exit
// 0), or a usage error (exit 2), whose text is a sentence and the usage line of its command.
struct Parsed {
    enum class Kind { Request, Help, Version, UsageError };
    Kind kind = Kind::Request;
    std::optional<Request> request;
    std::string text;
    // For a usage error: the sentence alone, the command it was in ("" when none was named) and
    // whether the words asked for JSON, which then reports the error too.
    std::string problem;
    std::string command;
    bool json = false;
};

// The program's version, from the project's.
std::string_view ProgramVersion();

// `arguments` are the command line's words after the program name, in UTF-8.
Parsed ParseCommandLine(const std::vector<std::string>& arguments);

// The name a product is given on the command line ("qq2008").
const char* CommandLineName(ProductId product);

}  // namespace sorvex::cli
