#pragma once
// The program's resource strings, loaded from the string table of Sorvex.exe.

#include "platform/Services.h"

#include <string>
#include <string_view>

namespace sorvex::UResStr {

// Five lines joined by a lone carriage return; %s receives the title.
inline constexpr unsigned WelcomeText = 65288;

// The pattern with its one %s replaced by the argument.
std::string Format(std::string_view pattern, std::string_view argument);

// WelcomeText formatted with the title.
std::string Welcome(Services& sys, std::string_view appTitle);

}  // namespace sorvex::UResStr
