#include "cleanup/ProtectedFolders.h"

#include "base/PathText.h"
#include "cleanup/WalkPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sorvex {

using walk::IdentityOf;
using walk::IsRootPath;
using walk::IsSameOrAbove;
using walk::Resolved;

namespace {

// A resolved folder and every folder above it, up to its drive or share root.
void AddSelfAndAbove(std::string_view resolved, std::vector<std::string>& places) {
    while (!resolved.empty()) {
        const bool known = std::any_of(places.begin(), places.end(),
                                       [&](const std::string& p) { return SameTextIgnoringCase(p, resolved); });
        if (!known) places.emplace_back(resolved);
        const auto slash = resolved.find_last_of('\\');
        if (IsRootPath(resolved) || slash == std::string_view::npos) break;
        resolved = resolved.substr(0, slash);
    }
}

}  // namespace

namespace walk {

bool IsProtectedResolved(FileSystem& sys, std::string_view resolved, const std::optional<FolderIdentity>& candidate) {
    if (resolved.empty() || IsRootPath(resolved)) return true;
    // A folder that holds a known folder is refused as well: emptying C:\Users empties the profile.
    const auto known = sys.protectedFolders();
    if (std::any_of(known.begin(), known.end(), [&](const std::string& k) { return IsSameOrAbove(resolved, k); }))
        return true;
    // The texts compare spellings; a spelling the platform does not resolve to the known name (an
    // administrative share such as \\localhost\C$\Windows, a link it reports as spelled) still
    // names the same folder, which the file system knows by its identity.
    if (!candidate) return false;
    std::vector<std::string> places;
    for (const std::string& k : known) AddSelfAndAbove(Resolved(sys, k), places);
    return std::any_of(places.begin(), places.end(), [&](const std::string& p) { return IdentityOf(sys, p) == candidate; });
}

}  // namespace walk

bool IsProtectedFolder(FileSystem& sys, std::string_view folder) {
    const std::string resolved = Resolved(sys, folder);
    return walk::IsProtectedResolved(sys, resolved, IdentityOf(sys, resolved));
}

bool IsWithinFolder(FileSystem& sys, std::string_view folder, std::string_view outer) {
    const std::string inner = Resolved(sys, folder);
    const std::string resolvedOuter = Resolved(sys, outer);
    return !inner.empty() && !resolvedOuter.empty() && IsSameOrAbove(resolvedOuter, inner);
}

}  // namespace sorvex
