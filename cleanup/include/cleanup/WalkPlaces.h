#pragma once
// How the walks of cleanup/ (measuring, sweeping, the protected folders) reach and compare what
// they walk: the top folder from a folder text, every folder below it from the open folder that
// listed it, and the resolved names they compare. Shown here so the units share them and the rules
// that keep a walk inside its top folder can be driven on their own (tests/fuzz/), not for other
// callers.

#include "platform/FileSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sorvex::walk {

// "." and "..", which every listing gives and no walk enters.
bool IsDotEntry(const std::string& name);

// "C:\" and "\\server\share\": emptying one loses a whole disk.
bool IsRootPath(std::string_view path);

// True when `outer` is `inner` itself or one of the folders above it.
bool IsSameOrAbove(std::string_view outer, std::string_view inner);

// A name the platform resolved, in the form the walks compare: without the long-path prefix and a
// final backslash ("C:" for the root).
std::string Plain(std::string_view resolved);

// The platform's name for a path: absolute, normalised, links followed where the entry exists;
// empty when unresolvable.
std::string Resolved(FileSystem& files, std::string_view path);

// The identity of a resolved folder, addressed exactly as resolved ("C:" as the root "\\?\C:\").
std::optional<FolderIdentity> IdentityOf(FileSystem& files, std::string_view resolved);

// A name that names one entry of its folder: a listing on a share served by another system can
// give names Windows would read as a path, and a NUL would end the name early at a system call.
bool IsPlainName(std::string_view name);

// The plain path of a folder's parent and its own name: "C:\a\b" gives "C:\a" and "b".
std::pair<std::string_view, std::string_view> SplitLast(std::string_view resolved);

// A resolved folder's text as the platform is given it: verbatim, ending in a backslash.
std::string FolderText(std::string_view resolved);

// The name the platform resolves for a folder text of the registry, a settings file or a caller,
// trimmed and resolved once, without a final backslash. Nothing for a relative or unresolvable text.
std::optional<std::string> TopName(FileSystem& files, std::string_view folder);

// The folder of a resolved name, opened by that name; null when it cannot be opened.
std::unique_ptr<OpenFolder> OpenTop(FileSystem& files, std::string_view resolved);

// The entry `name` of an open folder, opened relative to it as a folder, never through a link;
// NotFolder for a name that is not one plain name.
OpenedChild Enter(OpenFolder& folder, std::string_view name);

}  // namespace sorvex::walk
