#pragma once
// The chooser's welcome text, loaded from the string table of Sorvex.exe.

#include "platform/Services.h"

#include <string>
#include <string_view>

namespace sorvex {

// Five lines joined by a lone carriage return; %s receives the title.
inline constexpr unsigned kWelcomeTextString = 65288;

// The pattern with its one %s replaced by the argument.
std::string FormatText(std::string_view pattern, std::string_view argument);

// The welcome text formatted with the title.
std::string WelcomeText(Services& sys, std::string_view appTitle);

}  // namespace sorvex
