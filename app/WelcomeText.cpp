#include "app/WelcomeText.h"

namespace sorvex {

std::string FormatText(std::string_view pattern, std::string_view argument) {
    const auto at = pattern.find("%s");
    if (at == std::string_view::npos) return std::string(pattern);
    std::string text(pattern.substr(0, at));
    text += argument;
    text += pattern.substr(at + 2);
    return text;
}

std::string WelcomeText(Services& sys, std::string_view appTitle) {
    return FormatText(sys.loadString(kWelcomeTextString), appTitle);
}

}  // namespace sorvex
