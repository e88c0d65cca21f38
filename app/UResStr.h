#pragma once
// The program's resource strings, loaded from the string table of Sorvex.exe.

#include "app/services.h"

#include <string>
#include <string_view>

namespace sorvex::UResStr {

inline constexpr unsigned SelectQQ2008Folder = 65287;
// Five lines joined by a lone carriage return; %s receives AppTitle.
inline constexpr unsigned WelcomeText = 65288;

// The pattern with its one %s replaced by the argument.
std::string Format(std::string_view pattern, std::string_view argument);

// WelcomeText formatted with AppTitle.
std::string Welcome(Services& sys, std::string_view appTitle);

}  // namespace sorvex::UResStr
