#pragma once
// The folders no sweep may empty, and whether one folder lies within another, both by the names
// the platform resolves.

#include "platform/FileSystem.h"

#include <optional>
#include <string_view>

namespace sorvex {

// A drive or share root, one of the system's known folders or a folder holding one
// (case-insensitively, by the names the platform resolves).
bool IsProtectedFolder(FileSystem& files, std::string_view folder);

// True when `folder` is `outer` or lies below it, by the names the platform resolves, compared
// without letter case on folder boundaries: C:\QQ\Users lies within c:\qq, C:\QQ数据 does not.
bool IsWithinFolder(FileSystem& files, std::string_view folder, std::string_view outer);

namespace walk {

// IsProtectedFolder of a name the platform already resolved (WalkPlaces.h), with the folder's
// identity when it is known: the sweep judges a folder it holds open.
bool IsProtectedResolved(FileSystem& files, std::string_view resolved, const std::optional<FolderIdentity>& candidate);

}  // namespace walk

}  // namespace sorvex
