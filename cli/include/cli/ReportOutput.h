#pragma once
// The two forms of a report: one JSON document for scripts (the schema is docs/cli.md), and plain
// lines for people. Both are UTF-8; the console decides how they reach the screen.

#include "cli/Report.h"

#include <string>

namespace sorvex::cli {

std::string ReportJson(const Report& report);
// The same document on one line, ended by "\n": one line of a run log.
std::string ReportJsonLine(const Report& report);

// `withFiles` lists every planned file under its category (clean --dry-run); otherwise only the
// figures of each category are shown.
std::string ReportText(const Report& report, bool withFiles);

}  // namespace sorvex::cli
