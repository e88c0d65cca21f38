#pragma once
// What the user and other programs have set: the environment, INI files and the regional settings.

#include <string>
#include <string_view>

namespace sorvex {

class Settings {
public:
    virtual ~Settings() = default;

    // Empty when the variable is unset; names are found without regard to letter case.
    virtual std::string environment(std::string_view name) = 0;

    // INI files, read with the platform's own rules (trimming, quotes).
    virtual int iniInteger(std::string_view file, std::string_view section, std::string_view key,
                           int fallback) = 0;
    virtual std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                                std::string_view fallback) = 0;

    // The user's locale's decimal separator, for the figures the windows show.
    virtual std::string decimalSeparator() { return "."; }
};

}  // namespace sorvex
