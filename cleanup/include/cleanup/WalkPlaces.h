#pragma once
// How the walks of FolderTools reach what they walk: the top folder from a folder text, and every
// folder below it from the open folder that listed it. Shown here so the rules that keep a walk
// inside its top folder can be driven on their own (tests/fuzz/), not for other callers.

#include "platform/FileSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorvex::walk {

// The name the platform resolves for a folder text of the registry, a settings file or a caller,
// trimmed and resolved once, without a final backslash. Nothing for a relative or unresolvable text.
std::optional<std::string> TopName(FileSystem& files, std::string_view folder);

// The folder of a resolved name, opened by that name; null when it cannot be opened.
std::unique_ptr<OpenFolder> OpenTop(FileSystem& files, std::string_view resolved);

// The entry `name` of an open folder, opened relative to it as a folder, never through a link;
// NotFolder for a name that is not one plain name.
OpenedChild Enter(OpenFolder& folder, std::string_view name);

}  // namespace sorvex::walk
