#pragma once
// The one crossing between the program's UTF-8 texts and the UTF-16 of the Win32 wide APIs.
// Invalid sequences become U+FFFD rather than failing: a name the system gave us is always shown.

#include <string>
#include <string_view>

namespace win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace win32
