#pragma once
// The log a scheduled clean appends its report to: one JSON document a line, the file kept small
// by starting afresh once it would pass kRunLogRotateBytes, the older lines kept in FILE.1.

#include "platform/Schedule.h"

#include <cstdint>
#include <string>

namespace sorvex::cli {

inline constexpr std::int64_t kRunLogRotateBytes = 1 << 20;

// Appends `line` to the log `path`; the log before it goes to `path`.1 (replacing the one there)
// when the line would take it past kRunLogRotateBytes. False when the line could not be written.
bool AppendRunLogLine(RunLog& log, const std::string& path, const std::string& line);

}  // namespace sorvex::cli
