#include "cleanup/WalkPlaces.h"

#include "base/PathText.h"

namespace sorvex::walk {

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool IsRootPath(std::string_view path) {
    if (!path.starts_with("\\\\")) {
        return path.size() >= 2 && path[1] == ':' && WithoutTrailingSlashes(path.substr(2)).empty();
    }
    // server\share with nothing below it
    const auto rest = WithoutTrailingSlashes(path.substr(2));
    const auto first = rest.find('\\');
    return first == std::string_view::npos || rest.find('\\', first + 1) == std::string_view::npos;
}

bool IsSameOrAbove(std::string_view outer, std::string_view inner) {
    outer = WithoutTrailingSlashes(outer);
    inner = WithoutTrailingSlashes(inner);
    if (inner.size() < outer.size()) return false;
    if (!SameTextIgnoringCase(outer, inner.substr(0, outer.size()))) return false;
    return inner.size() == outer.size() || inner[outer.size()] == '\\';
}

std::string Plain(std::string_view resolved) { return std::string(WithoutTrailingSlashes(WithoutLongPathPrefix(resolved))); }

std::string Resolved(FileSystem& sys, std::string_view path) { return Plain(sys.fullPath(path)); }

std::optional<FolderIdentity> IdentityOf(FileSystem& sys, std::string_view resolved) {
    return sys.folderIdentity(WithLongPathPrefix(resolved) + "\\");
}

bool IsPlainName(std::string_view name) {
    constexpr std::string_view kBreaking("\\/\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kBreaking) == std::string_view::npos;
}

std::pair<std::string_view, std::string_view> SplitLast(std::string_view resolved) {
    const auto slash = resolved.find_last_of('\\');
    if (slash == std::string_view::npos) return {{}, resolved};
    return {resolved.substr(0, slash), resolved.substr(slash + 1)};
}

std::string FolderText(std::string_view resolved) { return WithLongPathPrefix(resolved) + "\\"; }

std::optional<std::string> TopName(FileSystem& sys, std::string_view folder) {
    if (!IsAbsolutePath(folder)) return std::nullopt;
    std::string resolved = Resolved(sys, Trim(folder));
    if (resolved.empty()) return std::nullopt;
    return resolved;
}

std::unique_ptr<OpenFolder> OpenTop(FileSystem& sys, std::string_view resolved) { return sys.openFolder(FolderText(resolved)); }

OpenedChild Enter(OpenFolder& folder, std::string_view name) {
    // A listing on a share served by another system can give names Windows would read as a path.
    if (!IsPlainName(name)) return {OpenedChild::Found::NotFolder, nullptr};
    return folder.openFolder(name);
}

}  // namespace sorvex::walk
