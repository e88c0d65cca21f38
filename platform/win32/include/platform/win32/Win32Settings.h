#pragma once
// The environment, INI files through the platform's own reader, and the user's regional settings.

#include "platform/Settings.h"

namespace sorvex {

class Win32Settings : public virtual Settings {
public:
    std::string environment(std::string_view name) override;
    int iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) override;
    std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) override;
    // As the user set it in the regional settings, which may differ from the locale's own.
    std::string decimalSeparator() override;
};

}  // namespace sorvex
