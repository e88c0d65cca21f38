#pragma once
// The version the chooser's title shows, from a program file's version block.

#include "platform/Module.h"

#include <string>
#include <string_view>

namespace sorvex {

// "major.minor.release.build" (full) or "major.minor.release"; empty without a version block.
std::string GetFileVersionText(Module& module, std::string_view fileName, bool full);

}  // namespace sorvex
