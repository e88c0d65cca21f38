#pragma once
// The driver's UTF-8 texts cross to UTF-16 at the Win32 calls through the program's own pair.

#include "win32/Utf16.h"

#include <string>
#include <string_view>

namespace e2e {

inline std::wstring widen(std::string_view utf8) { return win32::Widen(utf8); }
inline std::string narrow(std::wstring_view utf16) { return win32::Narrow(utf16); }

}  // namespace e2e
