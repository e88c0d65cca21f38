#include "app/UResStr.h"

namespace sorvex::UResStr {

std::string Format(std::string_view pattern, std::string_view argument) {
    const auto at = pattern.find("%s");
    if (at == std::string_view::npos) return std::string(pattern);
    std::string text(pattern.substr(0, at));
    text += argument;
    text += pattern.substr(at + 2);
    return text;
}

std::string Welcome(Services& sys, std::string_view appTitle) { return Format(sys.loadString(WelcomeText), appTitle); }

}  // namespace sorvex::UResStr
