#pragma once
// How the walks of FolderTools address what they reach: the top folder from a folder text, and every
// subfolder from its parent and the name the listing gave. Shown here so the rules that keep a
// walk inside its top folder can be driven on their own (tests/fuzz/), not for other callers.

#include "platform/FileSystem.h"

#include <memory>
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

// A subfolder a listing gave, not opened yet: the folder's path plus the name exactly as listed,
// and the resolved name of that folder, strictly below which it must lie.
struct Subfolder {
    std::string path;
    std::string outer;
};

// A folder opened for a walk, with its listing; without one when it cannot be listed (another
// program holds it open without sharing, or it is gone), and then named by its path.
struct OpenFolder {
    Place place;
    std::unique_ptr<FolderListing> listing;
};

// The top folder of a walk from a folder text of the registry, a settings file or a caller:
// trimmed and resolved once. Nothing for a relative or unresolvable text.
std::optional<Place> TopPlace(FileSystem& files, std::string_view folder);

// The subfolder `name` of `folder`; nothing for a name that is not one plain name.
std::optional<Subfolder> Below(const Place& folder, const std::string& name);

// Opens a subfolder, entered only when the platform resolves the folder it opened strictly below
// the folder it was listed in, on folder boundaries; nothing otherwise.
std::optional<OpenFolder> Open(FileSystem& files, Subfolder subfolder);

// Below, then Open.
std::optional<OpenFolder> Enter(FileSystem& files, const Place& folder, const std::string& name);

}  // namespace sorvex::walk
