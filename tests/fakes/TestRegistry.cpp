#include "fakes/TestRegistry.h"

#include "fakes/WindowsRules.h"

#include <algorithm>

namespace sorvex::test {

namespace {

// A leading backslash anchors the path at the root key, so "\SOFTWARE\X" is "SOFTWARE\X".
std::string FoldedKeyPath(std::string_view keyPath) {
    if (keyPath.starts_with('\\')) keyPath.remove_prefix(1);
    return FoldCase(keyPath);
}

class MemoryKey final : public RegistryKey {
public:
    explicit MemoryKey(TestRegistry::Values values) : values_(std::move(values)) {}

    std::string readText(std::string_view valueName) const override {
        const auto found = values_.find(FoldCase(valueName));
        return found == values_.end() ? std::string() : found->second;
    }

private:
    TestRegistry::Values values_;
};

}  // namespace

void TestRegistry::addRegistryKey(RegistryRoot root, std::string_view keyPath) { keys_[{root, FoldedKeyPath(keyPath)}]; }

void TestRegistry::setRegistryValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                                    std::string_view text) {
    keys_[{root, FoldedKeyPath(keyPath)}][FoldCase(valueName)] = std::string(text);
}

std::unique_ptr<RegistryKey> TestRegistry::openRegistryKey(RegistryRoot root, std::string_view keyPath) {
    const std::string path = FoldedKeyPath(keyPath);
    const auto exact = keys_.find({root, path});
    if (exact != keys_.end()) return std::make_unique<MemoryKey>(exact->second);
    const bool holdsAKey = std::any_of(keys_.begin(), keys_.end(), [&](const auto& key) {
        return key.first.first == root && key.first.second.starts_with(path + "\\");
    });
    return holdsAKey ? std::make_unique<MemoryKey>(Values{}) : nullptr;
}

}  // namespace sorvex::test
