#pragma once
// Windows' rules for paths and names, applied on Linux, so the test provider resolves paths the
// way the real platform does and never lets a path reach outside its drive.

#include "base/PathText.h"

#include <string>
#include <string_view>

namespace sorvex::test {

// The normal form of an absolute Windows path, as GetFullPathNameW gives it: forward slashes
// become backslashes, doubled separators and "." components go, ".." removes the component before
// it but never climbs above the drive ("C:") or the share ("\\server\share"), the last name loses
// its trailing blanks and dots and any other name one trailing dot, the drive letter is upper
// case, and a trailing backslash is kept. A long-path form ("\\?\C:\x") stays as it is. Empty for
// a relative path ("a\b", "\a", "C:a"), which the real platform would resolve against the
// working folder.
std::string NormalWindowsPath(std::string_view path);

// The host path below `root` that stands for a Windows path: "C:\a\b" is root/C/a/b and
// "\\Server\Share\x" is root/UNC/server/share/x (server and share are found without letter
// case, like the drive letter). A long-path form ("\\?\C:\a \b.") names
// exactly what it spells, as on Windows; any other path is normalised first, so "C:\a \b." is
// root/C/a /b. Empty for a relative path, and for one that still holds a "." or ".." name
// (which no entry is named by, and which would climb on the host).
std::string HostPathFor(const std::string& root, std::string_view windowsPath);

}  // namespace sorvex::test
