/*
 * Keeps registry keys in a map keyed by root, view and folded path, and hands out copies of their
 * values. Writing and opening must fold paths alike, or lookups miss. Opening tries the 32-bit
 * view before the 64-bit one.
 */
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

// Owns a copy of the values, so a key that is already open does not see later setRegistryValue
// calls.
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

TestRegistry::Place TestRegistry::PlaceOf(RegistryRoot root, RegistryView view, std::string_view keyPath) {
    // The current user's keys are the same in both views.
    return {root, root == RegistryRoot::CurrentUser ? RegistryView::Bit32 : view, FoldedKeyPath(keyPath)};
}

void TestRegistry::addRegistryKey(RegistryRoot root, std::string_view keyPath, RegistryView view) {
    // The subscript alone creates a key without values; a key that already exists keeps its
    // values.
    keys_[PlaceOf(root, view, keyPath)];
}

void TestRegistry::setRegistryValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                                    std::string_view text, RegistryView view) {
    keys_[PlaceOf(root, view, keyPath)][FoldCase(valueName)] = std::string(text);
}

std::unique_ptr<RegistryKey> TestRegistry::openIn(RegistryRoot root, RegistryView view,
                                                  const std::string& foldedPath) const {
    const auto exact = keys_.find({root, view, foldedPath});
    if (exact != keys_.end()) return std::make_unique<MemoryKey>(exact->second);
    // A parent key exists once something lies below it: with only "SOFTWARE\X\Y" added,
    // "SOFTWARE\X" opens without values. The appended backslash keeps a sibling such as
    // "SOFTWARE\XY" from counting.
    const bool holdsAKey = std::any_of(keys_.begin(), keys_.end(), [&](const auto& key) {
        return key.first.root == root && key.first.view == view && key.first.path.starts_with(foldedPath + "\\");
    });
    return holdsAKey ? std::make_unique<MemoryKey>(Values{}) : nullptr;
}

std::unique_ptr<RegistryKey> TestRegistry::openRegistryKey(RegistryRoot root, std::string_view keyPath) {
    const std::string path = FoldedKeyPath(keyPath);
    if (auto found = openIn(root, RegistryView::Bit32, path)) return found;
    // PlaceOf files current-user keys under Bit32 whatever view was given, so a Bit64 search could
    // find nothing more.
    if (root == RegistryRoot::CurrentUser) return nullptr;
    return openIn(root, RegistryView::Bit64, path);
}

}  // namespace sorvex::test
