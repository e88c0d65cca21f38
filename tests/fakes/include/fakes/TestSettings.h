#pragma once
// The environment of the test provider as a table, found without regard to letter case, and INI
// files read from its disk with Windows' rules (IniReader).

#include "platform/Settings.h"
#include "fakes/TestDisk.h"

#include <map>
#include <string>
#include <string_view>

namespace sorvex::test {

class TestSettings : public virtual Settings {
public:
    // The INI files are read from `disk`, which outlives this.
    explicit TestSettings(const TestDisk& disk) : disk_(disk) {}

    void setEnvironment(std::string_view name, std::string_view value);

    std::string environment(std::string_view name) override;
    int iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) override;
    std::string iniText(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view fallback) override;

private:
    const TestDisk& disk_;
    std::map<std::string, std::string> environment_;  // by folded name
};

}  // namespace sorvex::test
