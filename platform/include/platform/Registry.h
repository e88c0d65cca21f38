#pragma once
// The registry, read-only: keys are opened and never created.

#include <memory>
#include <string>
#include <string_view>

namespace sorvex {

enum class RegistryRoot { LocalMachine, CurrentUser };

// An opened registry key, read-only; closed when destroyed.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The raw text of a string value; empty when the value is missing or not text.
    virtual std::string readText(std::string_view valueName) const = 0;
};

// Key paths and value names are found without regard to letter case.
class Registry {
public:
    virtual ~Registry() = default;
    // Null when the key does not exist. Machine-wide keys are looked for in the 32-bit view first.
    virtual std::unique_ptr<RegistryKey> openRegistryKey(RegistryRoot root, std::string_view path) = 0;
};

}  // namespace sorvex
