#pragma once
// How the walks of FolderTools address what they reach: the top folder from a folder text, and every
// subfolder from its parent and the name the listing gave. Shown here so the rules that keep a
// walk inside its top folder can be driven on their own (tests/fuzz/), not for other callers.

#include "platform/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>

namespace sorvex::walk {

// A folder a walk has reached: the verbatim path that addresses it, ending in a backslash, and
// the name the platform resolved for it, below which everything it holds must lie.
struct Place {
    std::string path;
    std::string resolved;
};

// The top folder of a walk from a folder text of the registry, a settings file or a caller:
// trimmed and resolved once. Nothing for a relative or unresolvable text.
std::optional<Place> TopPlace(FileSystem& files, std::string_view folder);

// The subfolder `name` of `folder`, entered only when the platform resolves it strictly below
// the folder. Its path is the folder's path plus the name exactly as listed.
std::optional<Place> Enter(FileSystem& files, const Place& folder, const std::string& name);

}  // namespace sorvex::walk
