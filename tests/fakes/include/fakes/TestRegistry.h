#pragma once
// The registry of the test provider: in-memory keys and text values, looked up the way Windows
// looks them up (key paths and value names without regard to letter case).

#include "platform/Registry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace sorvex::test {

class TestRegistry : public virtual Registry {
public:
    // Makes the key (and every key above it) exist, without values.
    void addRegistryKey(RegistryRoot root, std::string_view keyPath);
    void setRegistryValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          std::string_view text);
    // Null when neither the key nor any key below it was made.
    std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view keyPath) override;

    using Values = std::map<std::string, std::string>;  // by folded value name

private:
    std::map<std::pair<RegistryRoot, std::string>, Values> keys_;  // by folded key path
};

}  // namespace sorvex::test
