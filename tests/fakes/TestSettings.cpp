/*
 * Serves environment variables from a map with folded names, and ini values by parsing text read
 * from disk_ on each call, with the caller's fallback passed on to the parser.
 */
#include "fakes/TestSettings.h"

#include "fakes/IniReader.h"
#include "fakes/WindowsRules.h"

namespace sorvex::test {

void TestSettings::setEnvironment(std::string_view name, std::string_view value) {
    environment_[FoldCase(name)] = std::string(value);
}

std::string TestSettings::environment(std::string_view name) {
    const auto found = environment_.find(FoldCase(name));
    // Unset and empty variables both read as empty text.
    return found == environment_.end() ? std::string() : found->second;
}

int TestSettings::iniInteger(std::string_view file, std::string_view section, std::string_view key, int fallback) {
    return IniInteger(disk_.readFile(file), section, key, fallback);
}

std::string TestSettings::iniText(std::string_view file, std::string_view section, std::string_view key,
                                  std::string_view fallback) {
    return IniText(disk_.readFile(file), section, key, fallback);
}

}  // namespace sorvex::test
