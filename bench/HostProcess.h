#pragma once
// Starting a host program and waiting for it (Linux).

#include <optional>
#include <string>
#include <vector>

namespace sorvex::bench {

// Runs `command` (found on PATH when it holds no slash) and waits for it. Its output comes back when
// `capture` is set and goes to /dev/null otherwise; its error output stays the caller's. Nothing
// when it could not start or did not exit with 0.
std::optional<std::string> RunProgram(const std::vector<std::string>& command, bool capture);

}  // namespace sorvex::bench
