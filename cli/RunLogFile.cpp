#include "cli/RunLogFile.h"

namespace sorvex::cli {

bool AppendRunLogLine(RunLog& log, const std::string& path, const std::string& line) {
    const std::optional<std::int64_t> size = log.size(path);
    // A log that cannot be moved aside is written on: a line too many beats a line lost.
    if (size && *size > 0 && *size + static_cast<std::int64_t>(line.size()) > kRunLogRotateBytes) log.replace(path, path + ".1");
    return log.append(path, line);
}

}  // namespace sorvex::cli
