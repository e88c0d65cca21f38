#pragma once
// The one form in which paths reach the file APIs: absolute, and verbatim (\\?\) when long, so
// trees deeper than MAX_PATH are measured and swept like any other.

#include <string>
#include <string_view>

namespace sorvex::longpath {

// The absolute form GetFullPathNameW gives; empty when it cannot resolve the path.
std::wstring FullPathOf(std::wstring_view path);

// A full path as the file APIs take it: unchanged while short, otherwise with \\?\ in front
// (\\?\UNC\ for a share). Paths already verbatim or naming a device stay as they are.
std::wstring WithLongPathPrefix(std::wstring fullPath);

// A \\?\ or \\.\ path: the file APIs hand it to the system as written, so nothing may normalise it.
bool IsVerbatimOrDevice(std::wstring_view path);

// The absolute form of a path: a verbatim one as it is, any other as FullPathOf gives it.
std::wstring AbsolutePathOf(std::wstring_view path);

// AbsolutePathOf and WithLongPathPrefix of a UTF-8 path; empty for an empty or unresolvable path.
std::wstring ApiPath(std::string_view path);

}  // namespace sorvex::longpath
