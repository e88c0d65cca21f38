#pragma once
// sorvex-cli: parses the command line, runs the command on the machine `sys` gives, writes the
// report on `console` and gives the exit code.

#include "platform/Console.h"
#include "platform/Services.h"

#include <string>
#include <vector>

namespace sorvex::cli {

int RunCli(const std::vector<std::string>& arguments, Services& sys, Console& console);

}  // namespace sorvex::cli
