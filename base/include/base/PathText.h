#pragma once
// Windows' rules for folder texts and names, on UTF-8 bytes: trimming, the trailing backslash,
// the long-path forms and comparing without letter case. Pure text; nothing here asks the system.

#include <string>
#include <string_view>

namespace sorvex {

// Removes bytes 0 to 32 at both ends; bytes above 127 are never trimmed.
std::string Trim(std::string_view text);

// The trimmed text with one backslash appended, unless it is empty or already ends in one.
std::string AddPathSlash(std::string_view path);

// True when the trimmed text is a non-empty run of the digits 0 to 9.
bool IsNumeric(std::string_view text);

// A drive path ("C:\...") or a share path ("\\server\share..."). Anything else would be resolved
// against the working folder, so the tools below leave it alone.
bool IsAbsolutePath(std::string_view path);

// The text with ASCII letters in lower case: Windows compares paths, key and value names, INI
// sections and keys and environment names without regard to letter case. The known folders are
// ASCII on every system language, and a name outside ASCII is written with the case it was given.
std::string FoldCase(std::string_view text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// The path without its final backslashes (and forward slashes).
std::string_view WithoutTrailingSlashes(std::string_view path);

// "\\?\C:\x" is "C:\x" and "\\?\UNC\server\share" is "\\server\share": the long-path forms name
// the same entries, so they are compared without the prefix. Other paths stay.
std::string WithoutLongPathPrefix(std::string_view path);

// The other way: "C:\x" is "\\?\C:\x" and "\\server\share" is "\\?\UNC\server\share", the form the
// file APIs take as written, whatever its length. `absolute` is a full path without the prefix.
std::string WithLongPathPrefix(std::string_view absolute);

}  // namespace sorvex
