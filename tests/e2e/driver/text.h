#pragma once
// The one pair of conversions between the driver's UTF-8 texts and the UTF-16 of the Win32 calls.

#include <string>
#include <string_view>

namespace e2e {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace e2e
