#pragma once
// What a command found and did, as the plain and the JSON output both tell it: one value, so the
// two forms can never disagree.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sorvex::cli {

// The process's exit code.
enum class ExitCode : int {
    Done = 0,
    SomeFilesLeft = 1,     // some planned files could not be deleted
    BadUsage = 2,          // the command line, or an unconfirmed clean
    ProductNotFound = 3,
    ProductRunning = 4,
    RefusedAsUnsafe = 5,   // a folder was refused: a drive root, a system folder, a link
    Stopped = 6,           // Ctrl-C, Ctrl-Break or the console closed: the run stopped where it was
    OutputLost = 7,        // the report could not be written (output closed, disk full)
    AboveThreshold = 8,    // analyze --fail-above: the plan frees more than the threshold
    SchedulerFailed = 9,   // schedule: the system's scheduler refused or lacks the call
};

// One place a product keeps its files, and where the program read that from.
struct ProductPlace {
    std::string role;     // "installation", "userData", "cache" ...
    std::string folder;   // empty when it could not be found
    std::string foundBy;  // "registry", "settings file", "environment" ...
    std::string source;   // the key and value, or the settings file, section and key
};

struct ProductReport {
    std::string id;    // qq2008
    std::string name;  // QQ2008
    bool found = false;
    std::vector<ProductPlace> places;
    std::string problem;  // why it was not found
};

struct FileLine {
    std::string path;
    std::int64_t bytes = 0;
};

// A file or folder the plan keeps, or the sweep could not delete, and why.
struct LeftLine {
    std::string path;
    std::string reason;
};

struct Figures {
    std::int64_t files = 0;
    std::int64_t bytes = 0;
};

struct CategoryReport {
    int number = 0;  // as the command line takes it
    std::string name;
    // The plan's figures and files (with --summary, the figures alone); none until a plan was made.
    std::optional<Figures> planned;
    std::vector<FileLine> files;
    std::vector<LeftLine> kept;
};

// What a clean did, beside the plan.
struct SweepOutcome {
    Figures deleted;
    std::vector<LeftLine> left;
};

struct Report {
    std::string command;  // products, analyze, clean
    std::vector<ProductReport> products;
    std::vector<CategoryReport> categories;
    std::optional<Figures> planned;
    bool dryRun = false;
    std::optional<SweepOutcome> sweep;
    bool summary = false;  // the figures without the list of every file
    std::optional<std::int64_t> failAbove;  // the threshold analyze was given, in bytes
    std::string message;  // a sentence for the user: cancelled, running ...
    ExitCode exitCode = ExitCode::Done;
};

}  // namespace sorvex::cli
