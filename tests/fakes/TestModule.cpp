/*
 * Answers version and string lookups from in-memory maps, with file versions keyed by normalised,
 * case-folded path.
 */
#include "fakes/TestModule.h"

#include "fakes/WindowsRules.h"

namespace sorvex::test {

void TestModule::setFileVersion(std::string_view path, FileVersion version) {
    versions_[FoldCase(NormalWindowsPath(path))] = version;
}

std::optional<FileVersion> TestModule::fileVersion(std::string_view path) {
    const auto found = versions_.find(FoldCase(NormalWindowsPath(path)));
    // A path that NormalWindowsPath rejects, such as a relative one, becomes the empty key, which
    // must not match.
    if (found == versions_.end() || found->first.empty()) return std::nullopt;
    return found->second;
}

std::string TestModule::loadString(unsigned id) {
    const auto found = strings_.find(id);
    return found == strings_.end() ? std::string() : found->second;
}

}  // namespace sorvex::test
